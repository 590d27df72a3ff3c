// KeyedCoding: how the device vital-data models are read from and written to keyed values (a
// dictionary of text keys, as a parsed JSON object or a device record gives it).
//
// A model lists its fields once, in key order, in a static member template
//   template <class Self, class Visit> static void codingFields(Self& self, Visit&& visit);
// that calls visit(key, field) for each keyed field. From that list:
//   - decoding opens the value as a dictionary (anything else fails), reads every key where it is
//     present: a missing key or a null leaves the field absent, a value of the wrong kind fails the
//     whole model with a type-mismatch error naming the coding path, keys outside the list are
//     ignored. Integers take integral numbers that fit 64 bits signed (a bool is no integer);
//     doubles take any number but a bool; texts take strings only; nested models take dictionaries;
//     lists take arrays whose every element decodes (a null element fails).
//   - encoding writes the present fields, in key order, and nothing for an absent field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

namespace keyed {

// Decoding errors are reported as the platform's decoders report them.
inline constexpr const char* ErrorDomain = "NSCocoaErrorDomain";
inline constexpr int64_t TypeMismatchError = 4864;

template <typename T>
concept Model = requires(T& model) {
  T::codingFields(model, [](std::string_view, auto&) {});
};

// The path of a nested key: "0001" then "measurement" gives "0001.measurement".
std::string joinPath(std::string_view path, std::string_view key);
std::string indexPath(std::string_view path, size_t index);
platform::Error typeMismatch(std::string_view path,
                             std::string_view expected,
                             const platform::Value& found);

platform::Result<int64_t> decodeValue(const platform::Value& value,
                                      const std::string& path,
                                      int64_t*);
platform::Result<double> decodeValue(const platform::Value& value,
                                     const std::string& path,
                                     double*);
platform::Result<std::string> decodeValue(const platform::Value& value,
                                          const std::string& path,
                                          std::string*);
template <Model T>
platform::Result<T> decodeValue(const platform::Value& value, const std::string& path, T*);
template <typename T>
platform::Result<std::vector<T>> decodeValue(const platform::Value& value,
                                             const std::string& path,
                                             std::vector<T>*);

inline platform::Value encodeValue(int64_t v) {
  return platform::Value(v);
}
inline platform::Value encodeValue(double v) {
  return platform::Value(v);
}
inline platform::Value encodeValue(const std::string& v) {
  return platform::Value(v);
}
template <Model T>
platform::Value encodeValue(const T& model);
template <typename T>
platform::Value encodeValue(const std::vector<T>& list);

// Reads the keys of one model; after the first failure every further read is skipped.
class Decoder {
 public:
  Decoder(const platform::Value& value, std::string path);

  const std::optional<platform::Error>& error() const { return error_; }

  template <typename T>
  void operator()(std::string_view key, std::optional<T>& field) {
    if (error_) {
      return;
    }
    const platform::Value* value = dictionary_ ? dictionary_->find(key) : nullptr;
    if (value == nullptr || value->isNull() || value->isAbsent()) {
      field.reset();
      return;
    }
    auto decoded = decodeValue(*value, joinPath(path_, key), static_cast<T*>(nullptr));
    if (!decoded) {
      error_ = decoded.error();
      return;
    }
    field = std::move(*decoded);
  }

 private:
  const platform::Dictionary* dictionary_ = nullptr;
  std::string path_;
  std::optional<platform::Error> error_;
};

// Decodes a model from keyed data; path names the model's place in an enclosing value.
template <Model T>
platform::Result<T> decode(const platform::Value& value, const std::string& path = "") {
  Decoder decoder(value, path);
  T model{};
  if (!decoder.error()) {
    T::codingFields(model, decoder);
  }
  if (decoder.error()) {
    return platform::fail(*decoder.error());
  }
  return model;
}

// Encodes the present fields of a model, in key order.
template <Model T>
platform::Dictionary encode(const T& model) {
  platform::Dictionary out;
  T::codingFields(model, [&](std::string_view key, const auto& field) {
    if (field) {
      out.set(key, encodeValue(*field));
    }
  });
  return out;
}

// The texts of a model's keys, in key order.
template <Model T>
std::vector<std::string> codingKeys() {
  std::vector<std::string> keys;
  T model{};
  T::codingFields(model, [&](std::string_view key, auto&) { keys.emplace_back(key); });
  return keys;
}

template <Model T>
platform::Result<T> decodeValue(const platform::Value& value, const std::string& path, T*) {
  return decode<T>(value, path);
}

template <typename T>
platform::Result<std::vector<T>> decodeValue(const platform::Value& value,
                                             const std::string& path,
                                             std::vector<T>*) {
  const platform::Array* array = value.asArray();
  if (array == nullptr) {
    return platform::fail(typeMismatch(path, "an array", value));
  }
  std::vector<T> out;
  out.reserve(array->size());
  for (size_t i = 0; i < array->size(); ++i) {
    auto element = decodeValue((*array)[i], indexPath(path, i), static_cast<T*>(nullptr));
    if (!element) {
      return platform::fail(element.error());
    }
    out.push_back(std::move(*element));
  }
  return out;
}

template <Model T>
platform::Value encodeValue(const T& model) {
  return platform::Value(encode(model));
}

template <typename T>
platform::Value encodeValue(const std::vector<T>& list) {
  platform::Array out;
  out.reserve(list.size());
  for (const T& element : list) {
    out.push_back(encodeValue(element));
  }
  return platform::Value(std::move(out));
}

}  // namespace keyed

}  // namespace vantaline
