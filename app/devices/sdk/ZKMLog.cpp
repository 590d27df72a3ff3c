#include "devices/sdk/ZKMLog.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <mutex>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMLogStore.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Service.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"

namespace vantaline::sdk {

namespace zkmlog {

// The application's bundle name, as the logs name the writer.
constexpr const char* kBundleName = "Vantaline";

const char* const kLevelNames[] = {"E", "W", "I", "D", "V"};

// What every line names: the bundle and the process, read once.
struct Context {
  std::string bundleName;
  int processIdentifier = 0;
};

const Context& context() {
  static const Context c{kBundleName, static_cast<int>(::getpid())};
  return c;
}

unsigned threadNumber() {
  return static_cast<unsigned>(::syscall(SYS_gettid));
}

platform::LogLevel consoleLevel(ZKMLogLevel level) {
  switch (level) {
    case ZKMLogLevel::Error:
      return platform::LogLevel::Error;
    case ZKMLogLevel::Warning:
      return platform::LogLevel::Warning;
    case ZKMLogLevel::Info:
      return platform::LogLevel::Info;
    case ZKMLogLevel::Debug:
      return platform::LogLevel::Debug;
    case ZKMLogLevel::Verbose:
      break;
  }
  return platform::LogLevel::Verbose;
}

std::string header(ZKMLogLevel level) {
  const Context& c = context();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "[%d:%x]", c.processIdentifier, threadNumber());
  return std::string(ZKMLogLevelName(level)) + "/" + c.bundleName + buffer;
}

void emit(ZKMLogLevel level, const std::string& stored, const std::string& console) {
  platform::Log::write(consoleLevel(level), "", console);
  ZKMLogStore::sharedStore().append(level, platform::Clock::now(), stored);
}

std::string describeValue(const platform::Value& value) {
  if (value.isAbsent())
    return "(null)";
  if (const std::string* s = value.asString())
    return *s;
  if (auto object = value.asObject())
    return object->description();
  return value.description();
}

}  // namespace zkmlog

const char* ZKMLogLevelName(ZKMLogLevel level) {
  auto index = static_cast<uint64_t>(level);
  return index < std::size(zkmlog::kLevelNames) ? zkmlog::kLevelNames[index] : "";
}

ZKMLogArgument::ZKMLogArgument(const char* text) : text_(text ? text : "(null)") {}

ZKMLogArgument::ZKMLogArgument(const platform::Value& value) : text_(zkmlog::describeValue(value)) {
  if (value.isNumber()) {
    number_ = value.doubleValue();
    if (!value.isDouble())
      integer_ = value.longLongValue();
  }
}

ZKMLogArgument::ZKMLogArgument(const platform::Dictionary& value)
    : text_(platform::Value(value).description()) {}

ZKMLogArgument::ZKMLogArgument(const platform::Data& value) : text_("<" + value.hex() + ">") {}

ZKMLogArgument::ZKMLogArgument(const std::optional<platform::Data>& value)
    : text_(value ? "<" + value->hex() + ">" : "(null)") {}

ZKMLogArgument::ZKMLogArgument(const std::optional<platform::UUID>& value)
    : text_(value ? value->uuidString() : "(null)") {}

ZKMLogArgument::ZKMLogArgument(const std::optional<platform::Error>& error)
    : text_(error ? error->description() : "(null)") {}

ZKMLogArgument::ZKMLogArgument(const std::optional<std::string>& text)
    : text_(text ? *text : "(null)") {}

ZKMLogArgument::ZKMLogArgument(const platform::bluetooth::BluetoothUUID& uuid)
    : text_(ZKMUUIDDescription(uuid)) {}

ZKMLogArgument::ZKMLogArgument(
    const std::optional<std::vector<platform::bluetooth::BluetoothUUID>>& uuids) {
  if (!uuids) {
    text_ = "(null)";
    return;
  }
  text_ = "(";
  for (size_t i = 0; i < uuids->size(); ++i)
    text_ += (i ? ", " : "") + ZKMUUIDDescription((*uuids)[i]);
  text_ += ")";
}

ZKMLogArgument::ZKMLogArgument(const std::shared_ptr<platform::bluetooth::Service>& service)
    : text_(service ? "<Service " + ZKMUUIDDescription(service->uuid()) + ">" : "(null)") {}

ZKMLogArgument::ZKMLogArgument(
    const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic)
    : text_(characteristic ? "<Characteristic " + ZKMUUIDDescription(characteristic->uuid()) + ">"
                           : "(null)") {}

ZKMLogArgument::ZKMLogArgument(const std::shared_ptr<platform::bluetooth::Descriptor>& descriptor)
    : text_(descriptor ? "<Descriptor " + ZKMUUIDDescription(descriptor->uuid()) + ">" : "(null)") {
}

std::string ZKMLogArgument::formatted(char specifier) const {
  char buffer[64];
  switch (specifier) {
    case 'd':
      if (integer_)
        return std::to_string(*integer_);
      if (number_)
        return std::to_string(static_cast<int64_t>(*number_));
      return text_;
    case 'u':
      if (integer_)
        return std::to_string(static_cast<uint64_t>(*integer_));
      if (number_)
        return std::to_string(static_cast<uint64_t>(*number_));
      return text_;
    case 'x':
      if (integer_ || number_) {
        std::snprintf(buffer, sizeof buffer, "%" PRIx64,
                      static_cast<uint64_t>(integer_ ? *integer_ : static_cast<int64_t>(*number_)));
        return buffer;
      }
      return text_;
    case 'f':
      if (number_) {
        std::snprintf(buffer, sizeof buffer, "%f", *number_);
        return buffer;
      }
      return text_;
    default:
      return text_;
  }
}

std::string ZKMFormat(std::string_view format, const std::vector<ZKMLogArgument>& arguments) {
  std::string out;
  out.reserve(format.size() + 16 * arguments.size());
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 == format.size()) {
      out += c;
      continue;
    }
    char specifier = format[i + 1];
    if (specifier == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (specifier != '@' && specifier != 's' && specifier != 'd' && specifier != 'u' &&
        specifier != 'x' && specifier != 'f') {
      out += c;
      continue;
    }
    ++i;
    out += next < arguments.size() ? arguments[next].formatted(specifier) : "(null)";
    ++next;
  }
  return out;
}

void ZKMLogWithLocation(ZKMLogLevel level,
                        const char* function,
                        int line,
                        std::string_view message) {
  const std::string location = "L" + std::to_string(line) + ":" + (function ? function : "");
  const std::string text = location + " " + std::string(message);
  zkmlog::emit(level, zkmlog::header(level) + " " + text,
               std::string(ZKMLogLevelName(level)) + " " + text);
}

void ZKMLogPlain(ZKMLogLevel level, std::string_view message) {
  zkmlog::emit(level, zkmlog::header(level) + " " + std::string(message),
               std::string(ZKMLogLevelName(level)) + " " + std::string(message));
}

std::string ZKMFunctionName(std::string_view spelled) {
  // One compiler spells an unnamed namespace "(anonymous namespace)", whose parenthesis is not
  // the parameter list's.
  std::string normalised(spelled);
  static constexpr std::string_view kAnonymousNamespace = "(anonymous namespace)";
  for (size_t at = normalised.find(kAnonymousNamespace); at != std::string::npos;
       at = normalised.find(kAnonymousNamespace, at))
    normalised.replace(at, kAnonymousNamespace.size(), "{anonymous}");
  std::string_view pretty = normalised;
  // Cut at the parameter list of the function itself (a lambda's suffix follows it).
  size_t depth = 0;
  size_t cut = pretty.size();
  for (size_t i = 0; i < pretty.size(); ++i) {
    char c = pretty[i];
    if (c == '<')
      ++depth;
    else if (c == '>' && depth > 0)
      --depth;
    else if (c == '(' && depth == 0) {
      cut = i;
      break;
    }
  }
  std::string_view head = pretty.substr(0, cut);
  // Drop the return type: the name starts after the last blank outside template brackets.
  depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < head.size(); ++i) {
    char c = head[i];
    if (c == '<')
      ++depth;
    else if (c == '>' && depth > 0)
      --depth;
    else if (c == ' ' && depth == 0)
      start = i + 1;
  }
  std::string name(head.substr(start));
  for (std::string_view prefix : {"vantaline::sdk::", "vantaline::", "{anonymous}::"})
    if (name.rfind(prefix, 0) == 0)
      name.erase(0, prefix.size());
  return name;
}

}  // namespace vantaline::sdk
