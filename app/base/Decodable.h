// Decodable and encodable values: how typed values are read from and written to a platform::Value
// (the form JSON and property-list decoders give). A type T is platform::Value itself, a type with
//   static platform::Result<T> decode(const platform::Value&)   (decoding)
//   platform::Value encode() const                               (encoding),
// or a std::vector of such a type (an array, element by element).
#pragma once

#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

namespace decoding {

// The error of a value of the wrong kind or a missing key, as the platform's decoders describe
// it.
platform::Error typeMismatch();
platform::Error keyNotFound(std::string_view key);

template <class T>
struct Encode {
  static platform::Value to(const T& value) { return value.encode(); }
};
template <>
struct Encode<platform::Value> {
  static platform::Value to(const platform::Value& value) { return value; }
};
template <class T>
struct Encode<std::vector<T>> {
  static platform::Value to(const std::vector<T>& values) {
    platform::Array out;
    out.reserve(values.size());
    for (const auto& value : values)
      out.push_back(Encode<T>::to(value));
    return out;
  }
};

template <class T>
struct Decode {
  static platform::Result<T> from(const platform::Value& value) { return T::decode(value); }
};
template <>
struct Decode<platform::Value> {
  static platform::Result<platform::Value> from(const platform::Value& value) { return value; }
};
template <class T>
struct Decode<std::vector<T>> {
  static platform::Result<std::vector<T>> from(const platform::Value& value) {
    const platform::Array* list = value.asArray();
    if (!list)
      return platform::fail(typeMismatch());
    std::vector<T> out;
    out.reserve(list->size());
    for (const auto& element : *list) {
      auto decoded = Decode<T>::from(element);
      if (!decoded)
        return platform::fail(decoded.error());
      out.push_back(std::move(*decoded));
    }
    return out;
  }
};

}  // namespace decoding

}  // namespace vantaline
