// DictionaryExtention: typed look-ups in the library's mixed dictionaries. A number (bool
// included) is read as the asked kind; a text is never read as a number. The forms without a
// default throw the exception "illegalArgumentException" (reason "illegalArgumentException") when
// the dictionary is missing or the entry is missing or of another kind; the forms with a default
// answer the default instead. The dictionary argument is a Value so that a missing dictionary
// (absent, or a value of another kind) can be passed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace velmo {

class DictionaryExtention {
 public:
  static int64_t exGetInteger(const platform::Value& dictionary, std::string_view key);
  static int64_t exGetInteger(const platform::Value& dictionary,
                              std::string_view key,
                              int64_t defaultValue);
  // A number whose integer value is 0 or more.
  static uint64_t exGetUInteger(const platform::Value& dictionary, std::string_view key);
  static uint64_t exGetUInteger(const platform::Value& dictionary,
                                std::string_view key,
                                uint64_t defaultValue);
  static int64_t exGetLongLong(const platform::Value& dictionary, std::string_view key);
  static int64_t exGetLongLong(const platform::Value& dictionary,
                               std::string_view key,
                               int64_t defaultValue);
  static bool exGetBoolean(const platform::Value& dictionary, std::string_view key);
  static bool exGetBoolean(const platform::Value& dictionary,
                           std::string_view key,
                           bool defaultValue);
  static std::optional<std::string> exGetString(const platform::Value& dictionary,
                                                std::string_view key);
  static std::string exGetString(const platform::Value& dictionary,
                                 std::string_view key,
                                 std::string_view defaultValue);
  static std::optional<platform::Dictionary> exGetDictionary(const platform::Value& dictionary,
                                                             std::string_view key);
  static platform::Dictionary exGetDictionary(const platform::Value& dictionary,
                                              std::string_view key,
                                              const platform::Dictionary& defaultValue);
  static std::optional<platform::Array> exGetArray(const platform::Value& dictionary,
                                                   std::string_view key);
  static platform::Array exGetArray(const platform::Value& dictionary,
                                    std::string_view key,
                                    const platform::Array& defaultValue);

  // Compares only the keys both dictionaries have; a key present in one only is ignored.
  static bool exIsEqualToDictionary(const platform::Value& a, const platform::Value& b);
};

}  // namespace velmo
