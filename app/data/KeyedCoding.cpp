/*
 * Turns single keyed values into integers, doubles and texts, and builds the coding paths and
 * mismatch errors that report a failure. The templates in the header call these overloads for each
 * field or list element, passing down a path that grows by one key or index per level. A value of
 * the wrong kind comes back as a failed result, which the Decoder keeps as its error and which
 * ends the decoding of the whole model.
 */
#include "data/KeyedCoding.h"

#include <cmath>
#include <limits>

namespace vantaline::keyed {

namespace {

std::string kindName(const platform::Value& value) {
  switch (value.kind()) {
    case platform::Value::Kind::Absent:
      return "nothing";
    case platform::Value::Kind::Null:
      return "null";
    case platform::Value::Kind::Bool:
      return "a bool";
    case platform::Value::Kind::Int:
    case platform::Value::Kind::UInt:
      return "an integer";
    case platform::Value::Kind::Double:
      return "a number";
    case platform::Value::Kind::String:
      return "a string";
    case platform::Value::Kind::Data:
      return "data";
    case platform::Value::Kind::Date:
      return "a date";
    case platform::Value::Kind::Array:
      return "an array";
    case platform::Value::Kind::Dictionary:
      return "a dictionary";
    case platform::Value::Kind::Object:
      return "an object";
  }
  return "an unknown value";
}

}  // namespace

// At the top level the path is empty and the key stands alone, without a leading dot.
std::string joinPath(std::string_view path, std::string_view key) {
  std::string out(path);
  if (!out.empty()) {
    out += '.';
  }
  out += key;
  return out;
}

// Index 2 under "readings" gives "readings[2]"; a list at the top level gives "[2]".
std::string indexPath(std::string_view path, size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

platform::Error typeMismatch(std::string_view path,
                             std::string_view expected,
                             const platform::Value& found) {
  std::string where = path.empty() ? std::string("the top level") : "\"" + std::string(path) + "\"";
  std::string text =
      "Expected " + std::string(expected) + " at " + where + " but found " + kindName(found) + ".";
  // The path is stored apart from the message too, so a caller can read it without parsing the
  // text; at the top level it is empty.
  platform::Dictionary info{{"NSLocalizedDescription", platform::Value(text)},
                            {"codingPath", platform::Value(std::string(path))}};
  return platform::Error(ErrorDomain, TypeMismatchError, platform::Value(std::move(info)));
}

// The unnamed pointer is never read: its type alone selects the overload, since overloads cannot
// differ only by their result.
platform::Result<int64_t> decodeValue(const platform::Value& value,
                                      const std::string& path,
                                      int64_t*) {
  switch (value.kind()) {
    case platform::Value::Kind::Int:
      return value.longLongValue();
    case platform::Value::Kind::UInt: {
      uint64_t u = value.unsignedLongLongValue();
      // Checked before the cast: 2^63 would otherwise turn into a negative number.
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return platform::fail(typeMismatch(path, "a 64-bit integer", value));
      }
      return static_cast<int64_t>(u);
    }
    case platform::Value::Kind::Double: {
      // An integral number written with a fraction part ("5.0") is still an integer; 2^63 is
      // the first double beyond the signed range.
      double d = value.doubleValue();
      // All tests must come before the cast, which is undefined for NaN, infinities and values out
      // of range. 5.0 gives 5 and -2^63 is accepted, while 5.5 and 2^63 fail.
      if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 ||
          d >= 9223372036854775808.0) {
        return platform::fail(typeMismatch(path, "a 64-bit integer", value));
      }
      return static_cast<int64_t>(d);
    }
    default:
      return platform::fail(typeMismatch(path, "a 64-bit integer", value));
  }
}

platform::Result<double> decodeValue(const platform::Value& value,
                                     const std::string& path,
                                     double*) {
  switch (value.kind()) {
    case platform::Value::Kind::Int:
    case platform::Value::Kind::UInt:
    case platform::Value::Kind::Double:
      // Integers beyond 2^53 may be rounded here, as a double cannot hold each of them exactly.
      return value.doubleValue();
    default:
      return platform::fail(typeMismatch(path, "a number", value));
  }
}

platform::Result<std::string> decodeValue(const platform::Value& value,
                                          const std::string& path,
                                          std::string*) {
  if (const std::string* text = value.asString()) {
    return *text;
  }
  return platform::fail(typeMismatch(path, "a string", value));
}

// Keeps a pointer into the value rather than a copy, so the value must outlive the decoder. When
// it is no dictionary the error is set at once, and decode() then visits no field.
Decoder::Decoder(const platform::Value& value, std::string path) : path_(std::move(path)) {
  dictionary_ = value.asDictionary();
  if (dictionary_ == nullptr) {
    error_ = typeMismatch(path_, "a dictionary", value);
  }
}

}  // namespace vantaline::keyed
