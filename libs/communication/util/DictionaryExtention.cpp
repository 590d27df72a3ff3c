#include "util/DictionaryExtention.h"

#include "platform/foundation/Error.h"
#include "util/ObjectCopy.h"

namespace velmo {

namespace {

platform::Value entry(const platform::Value& dictionary, std::string_view key) {
  const platform::Dictionary* d = dictionary.asDictionary();
  return d ? d->get(key) : platform::Value();
}

[[noreturn]] void illegalArgument() {
  throw platform::Exception("illegalArgumentException", "illegalArgumentException");
}

platform::Value requireNumber(const platform::Value& dictionary, std::string_view key) {
  platform::Value v = entry(dictionary, key);
  if (!v.isNumber())
    illegalArgument();
  return v;
}

}  // namespace

int64_t DictionaryExtention::exGetInteger(const platform::Value& dictionary, std::string_view key) {
  return requireNumber(dictionary, key).integerValue();
}

int64_t DictionaryExtention::exGetInteger(const platform::Value& dictionary,
                                          std::string_view key,
                                          int64_t defaultValue) {
  platform::Value v = entry(dictionary, key);
  return v.isNumber() ? v.integerValue() : defaultValue;
}

uint64_t DictionaryExtention::exGetUInteger(const platform::Value& dictionary,
                                            std::string_view key) {
  int64_t value = requireNumber(dictionary, key).integerValue();
  if (value < 0)
    illegalArgument();
  return static_cast<uint64_t>(value);
}

uint64_t DictionaryExtention::exGetUInteger(const platform::Value& dictionary,
                                            std::string_view key,
                                            uint64_t defaultValue) {
  platform::Value v = entry(dictionary, key);
  if (!v.isNumber() || v.integerValue() < 0)
    return defaultValue;
  return static_cast<uint64_t>(v.integerValue());
}

int64_t DictionaryExtention::exGetLongLong(const platform::Value& dictionary,
                                           std::string_view key) {
  return requireNumber(dictionary, key).longLongValue();
}

int64_t DictionaryExtention::exGetLongLong(const platform::Value& dictionary,
                                           std::string_view key,
                                           int64_t defaultValue) {
  platform::Value v = entry(dictionary, key);
  return v.isNumber() ? v.longLongValue() : defaultValue;
}

bool DictionaryExtention::exGetBoolean(const platform::Value& dictionary, std::string_view key) {
  return requireNumber(dictionary, key).boolValue();
}

bool DictionaryExtention::exGetBoolean(const platform::Value& dictionary,
                                       std::string_view key,
                                       bool defaultValue) {
  platform::Value v = entry(dictionary, key);
  return v.isNumber() ? v.boolValue() : defaultValue;
}

std::optional<std::string> DictionaryExtention::exGetString(const platform::Value& dictionary,
                                                            std::string_view key) {
  platform::Value v = entry(dictionary, key);
  if (const std::string* s = v.asString())
    return *s;
  return std::nullopt;
}

std::string DictionaryExtention::exGetString(const platform::Value& dictionary,
                                             std::string_view key,
                                             std::string_view defaultValue) {
  return exGetString(dictionary, key).value_or(std::string(defaultValue));
}

std::optional<platform::Dictionary> DictionaryExtention::exGetDictionary(
    const platform::Value& dictionary,
    std::string_view key) {
  platform::Value v = entry(dictionary, key);
  if (const platform::Dictionary* d = v.asDictionary())
    return *d;
  return std::nullopt;
}

platform::Dictionary DictionaryExtention::exGetDictionary(
    const platform::Value& dictionary,
    std::string_view key,
    const platform::Dictionary& defaultValue) {
  return exGetDictionary(dictionary, key).value_or(defaultValue);
}

std::optional<platform::Array> DictionaryExtention::exGetArray(const platform::Value& dictionary,
                                                               std::string_view key) {
  platform::Value v = entry(dictionary, key);
  if (const platform::Array* a = v.asArray())
    return *a;
  return std::nullopt;
}

platform::Array DictionaryExtention::exGetArray(const platform::Value& dictionary,
                                                std::string_view key,
                                                const platform::Array& defaultValue) {
  return exGetArray(dictionary, key).value_or(defaultValue);
}

bool DictionaryExtention::exIsEqualToDictionary(const platform::Value& a,
                                                const platform::Value& b) {
  platform::Array keysOfA, keysOfB;
  if (const platform::Dictionary* d = a.asDictionary())
    for (const auto& k : d->keys())
      keysOfA.emplace_back(k);
  if (const platform::Dictionary* d = b.asDictionary())
    for (const auto& k : d->keys())
      keysOfB.emplace_back(k);
  return ObjectCopy::SelectCopy(a, platform::Value(keysOfB)) ==
         ObjectCopy::SelectCopy(b, platform::Value(keysOfA));
}

}  // namespace velmo
