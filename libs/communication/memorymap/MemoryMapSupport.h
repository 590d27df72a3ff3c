// MemoryMapSupport: small helpers shared by the analyzer's source files: its log lines, its named
// errors and the typed reads of JSON maps (a value of the wrong JSON type counts as absent).
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "util/MBRTDebugLog.h"

namespace velmo::memorymap {

inline constexpr const char* kAnalyzerClass = "MBRTMemoryMapAnalyzer";

inline void logError(const LogMessage& msg,
                     std::source_location l = std::source_location::current()) {
  MBRTDebugLog::e(kAnalyzerClass, DebugLog::KIND_MESSAGE, msg, l);
}
inline void logError(const platform::Value& th,
                     const LogMessage& msg,
                     std::source_location l = std::source_location::current()) {
  MBRTDebugLog::e(kAnalyzerClass, DebugLog::KIND_MESSAGE, th, msg, l);
}
inline void logWarning(const LogMessage& msg,
                       std::source_location l = std::source_location::current()) {
  MBRTDebugLog::w(kAnalyzerClass, DebugLog::KIND_MESSAGE, msg, l);
}
// A debug line is never printed: its parts are taken as they are and no list of values is built.
inline void logDebug(DroppedLogMessage msg) {
  MBRTDebugLog::d(kAnalyzerClass, DebugLog::KIND_MESSAGE, msg);
}

// Raises the named error: its name is also its reason.
[[noreturn]] inline void raise(const char* name) {
  throw platform::Exception(name, name);
}

// Logs a caught named error with its reason.
inline void logCaught(const platform::Exception& e,
                      std::source_location l = std::source_location::current()) {
  logError(platform::Value(e.name()), {e.reason()}, l);
}

// The value under key in a dictionary value, read in place (no copy); nullptr when map is not
// a dictionary or has no such key.
inline const platform::Value* valueAt(const platform::Value& map, std::string_view key) {
  const platform::Dictionary* d = map.asDictionary();
  return d ? d->find(key) : nullptr;
}
inline std::optional<int64_t> number(const platform::Value& map, std::string_view key) {
  const platform::Value* v = valueAt(map, key);
  if (v == nullptr || !v->isNumber())
    return std::nullopt;
  return v->longLongValue();
}
inline int64_t number(const platform::Value& map, std::string_view key, int64_t fallback) {
  return number(map, key).value_or(fallback);
}
// True for a number whose integer part fits 32 bits (an unsigned one read as itself, not wrapped).
inline bool fitsInt32(const platform::Value& v) {
  if (v.kind() == platform::Value::Kind::UInt)
    return v.unsignedLongLongValue() <= uint64_t{INT32_MAX};
  return v.longLongValue() >= INT32_MIN && v.longLongValue() <= INT32_MAX;
}
inline std::optional<std::string> text(const platform::Value& map, std::string_view key) {
  const platform::Value* v = valueAt(map, key);
  if (v == nullptr || !v->isString())
    return std::nullopt;
  return *v->asString();
}
inline platform::Value mapAt(const platform::Value& map, std::string_view key) {
  const platform::Value* v = valueAt(map, key);
  return v && v->isDictionary() ? *v : platform::Value();
}
inline platform::Value listAt(const platform::Value& map, std::string_view key) {
  const platform::Value* v = valueAt(map, key);
  return v && v->isArray() ? *v : platform::Value();
}

// A hexadecimal text (digits and letters only, at most 16 digits) as a number.
std::optional<uint64_t> parseHex(std::string_view text);
// A double truncated toward zero, when it is finite and within 64 bits.
std::optional<int64_t> truncateToInt64(double value);
// Leading decimal digits with an optional sign, as the platform's string reads them (0 when
// there are none; saturated at the 64-bit limits).
int64_t leadingInteger(std::string_view text);
// Two's complement wrapping arithmetic for the calculation steps; nullopt for division or
// remainder by zero.
std::optional<int64_t> applyOperation(int64_t op, int64_t left, int64_t right);

}  // namespace velmo::memorymap
