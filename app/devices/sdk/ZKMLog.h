// The device SDK's log output. Every class of the SDK logs through two functions, one with the
// source location (level, function, line) and a plain one; each line goes to the console log and
// into ZKMLogStore, whatever its level. Levels, most severe first: 0 "E", 1 "W", 2 "I", 3 "D",
// 4 "V". Messages are built with ZKMFormat from a fixed format and arguments: "%@" and "%s" take an
// argument's description, "%d" its decimal value, "%u" its unsigned decimal value, "%x" its
// hexadecimal value, "%f" its value with six decimals and "%%" is a percent sign. An argument's
// text is never read as a format.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {
class BluetoothUUID;
class Service;
class Characteristic;
class Descriptor;
}  // namespace platform::bluetooth

namespace vantaline::sdk {

enum class ZKMLogLevel : uint64_t {
  Error = 0,
  Warning = 1,
  Info = 2,
  Debug = 3,
  Verbose = 4,
};

// "E", "W", "I", "D" or "V"; "" for a level outside the table.
const char* ZKMLogLevelName(ZKMLogLevel level);

// One argument of a log message: its text, and its number when it is one.
class ZKMLogArgument {
 public:
  ZKMLogArgument(const char* text);
  ZKMLogArgument(std::string text) : text_(std::move(text)) {}
  ZKMLogArgument(std::string_view text) : text_(text) {}
  ZKMLogArgument(bool value) : text_(value ? "1" : "0"), number_(value ? 1.0 : 0.0) {}
  template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
      ZKMLogArgument(T value)
      : text_(numberText(value)), number_(static_cast<double>(value)) {
    if constexpr (std::is_integral_v<T>)
      integer_ = static_cast<int64_t>(value);
  }
  template <typename E>
  requires std::is_enum_v<E> ZKMLogArgument(E value)
      : ZKMLogArgument(static_cast<std::underlying_type_t<E>>(value)) {}
  ZKMLogArgument(const platform::Value& value);
  ZKMLogArgument(const platform::Dictionary& value);
  ZKMLogArgument(const platform::Data& value);
  ZKMLogArgument(const std::optional<platform::Data>& value);
  ZKMLogArgument(const platform::UUID& value) : text_(value.uuidString()) {}
  ZKMLogArgument(const std::optional<platform::UUID>& value);
  ZKMLogArgument(const std::optional<platform::Error>& error);
  ZKMLogArgument(const std::optional<std::string>& text);
  // A UUID reads as its name from "UUIDDescriptions" and its text: "Battery Service (180F)".
  ZKMLogArgument(const platform::bluetooth::BluetoothUUID& uuid);
  ZKMLogArgument(const std::optional<std::vector<platform::bluetooth::BluetoothUUID>>& uuids);
  // GATT objects read with their UUID's description: "<Service Battery Service (180F)>".
  ZKMLogArgument(const std::shared_ptr<platform::bluetooth::Service>& service);
  ZKMLogArgument(const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic);
  ZKMLogArgument(const std::shared_ptr<platform::bluetooth::Descriptor>& descriptor);
  template <typename T>
  requires std::is_base_of_v<platform::Object, T> ZKMLogArgument(const std::shared_ptr<T>& object)
      : text_(object ? object->description() : "(null)") {}
  // A closure reads as whether it is set.
  template <typename R, typename... A>
  ZKMLogArgument(const std::function<R(A...)>& block) : text_(block ? "<block>" : "(null)") {}

  const std::string& text() const { return text_; }
  std::string formatted(char specifier) const;

 private:
  template <typename T>
  static std::string numberText(T value) {
    if constexpr (std::is_floating_point_v<T>)
      return platform::Value(static_cast<double>(value)).stringValue();
    else
      return std::to_string(value);
  }

  std::string text_;
  std::optional<double> number_;
  std::optional<int64_t> integer_;
};

std::string ZKMFormat(std::string_view format, const std::vector<ZKMLogArgument>& arguments);
template <typename... Args>
std::string ZKMFormat(std::string_view format, const Args&... arguments) {
  return ZKMFormat(format, std::vector<ZKMLogArgument>{ZKMLogArgument(arguments)...});
}

// The source-located log function: stores "<level>/<bundle>[<pid>:<thread hex>] L<line>:<function>
// <message>" and writes "<level> L<line>:<function> <message>" to the console.
void ZKMLogWithLocation(ZKMLogLevel level,
                        const char* function,
                        int line,
                        std::string_view message);
// The plain log function: stores "<level>/<bundle>[<pid>:<thread hex>] <message>" and writes
// "<level> <message>" to the console.
void ZKMLogPlain(ZKMLogLevel level, std::string_view message);

// "Class::method" from a compiler's pretty function name (namespaces, return type, parameters
// and lambda suffixes dropped).
std::string ZKMFunctionName(std::string_view prettyFunction);

}  // namespace vantaline::sdk

#define ZKM_LOG_AT(level, ...)                                                         \
  ::vantaline::sdk::ZKMLogWithLocation(                                                \
      level, ::vantaline::sdk::ZKMFunctionName(__PRETTY_FUNCTION__).c_str(), __LINE__, \
      ::vantaline::sdk::ZKMFormat(__VA_ARGS__))
#define ZKMLogE(...) ZKM_LOG_AT(::vantaline::sdk::ZKMLogLevel::Error, __VA_ARGS__)
#define ZKMLogW(...) ZKM_LOG_AT(::vantaline::sdk::ZKMLogLevel::Warning, __VA_ARGS__)
#define ZKMLogI(...) ZKM_LOG_AT(::vantaline::sdk::ZKMLogLevel::Info, __VA_ARGS__)
#define ZKMLogD(...) ZKM_LOG_AT(::vantaline::sdk::ZKMLogLevel::Debug, __VA_ARGS__)
#define ZKMLogV(...) ZKM_LOG_AT(::vantaline::sdk::ZKMLogLevel::Verbose, __VA_ARGS__)
#define ZKMPlainLogD(...)                                             \
  ::vantaline::sdk::ZKMLogPlain(::vantaline::sdk::ZKMLogLevel::Debug, \
                                ::vantaline::sdk::ZKMFormat(__VA_ARGS__))
