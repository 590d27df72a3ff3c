#include "platform/util/log/SCLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/util/log/SCDeviceInformation.h"

namespace sonolink {

namespace sclog {

::platform::LogLevel facilityLevel(int level) {
  switch (level) {
    case 2:
      return ::platform::LogLevel::Verbose;
    case 3:
      return ::platform::LogLevel::Debug;
    case 5:
      return ::platform::LogLevel::Warning;
    case 6:
      return ::platform::LogLevel::Error;
    case 7:
      return ::platform::LogLevel::Fatal;
    default:  // INFO and the levels without a name of their own
      return ::platform::LogLevel::Info;
  }
}

std::string formatMessage(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string formatMessage(const char* format, va_list args) {
  if (!format)
    return {};
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0)
    return {};
  if (static_cast<size_t>(length) < sizeof small)
    return std::string(small, static_cast<size_t>(length));
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

void writeLine(int level, const char* tag, const std::string& message) {
  std::string line = SCLog::priorityString(level);
  line += '/';
  line += tag ? tag : "";
  line += ": ";
  line += message;
  ::platform::Log::write(facilityLevel(level), "", line);
}

// Sets NAME to the text that fills "NAME=%s" within a buffer of `capacity` bytes, as the phone's
// fixed buffers cut it.
void publish(const char* name, const std::string& value, size_t capacity) {
  size_t room = capacity - std::strlen(name) - 2;  // "=" and the terminating NUL
  ::setenv(name, value.substr(0, room).c_str(), 1);
}

// Whether the calling thread is publishing the environment (the device lookup may log a warning,
// which must not wait for itself).
thread_local bool publishing = false;

}  // namespace sclog

void SCLog::initialize() {
  static std::once_flag once;
  if (sclog::publishing)
    return;
  std::call_once(once, [] {
    sclog::publishing = true;
    sclog::publish("EXTERNAL_STORAGE", (::platform::Sandbox::documents() / "qmv").string(), 1024);
    sclog::publish("IOS_DEVICE_MODEL", SCDeviceInformation::getName(), 256);
    sclog::publish("IOS_DEVICE_MANUFACTURER", MANUFACTURER, 256);
    sclog::publishing = false;
  });
}

void SCLog::log(int level, const char* tag, const char* format, ...) {
  initialize();
  if (!isEnableTag(level, tag) || !isKept(level))
    return;
  va_list args;
  va_start(args, format);
  std::string message = sclog::formatMessage(format, args);
  va_end(args);
  sclog::writeLine(level, tag, message);
}

void SCLog::logForCore(int level, const char* tag, const char* format, va_list args) {
  initialize();
  if (!isKept(level))
    return;
  sclog::writeLine(level, tag, sclog::formatMessage(format, args));
}

bool SCLog::isEnableTag(int level, const char* /*tag*/) {
  return level > 1;
}

const char* SCLog::priorityString(int level) {
  switch (level) {
    case 2:
      return "V";
    case 3:
      return "D";
    case 4:
      return "I";
    case 5:
      return "W";
    case 6:
      return "E";
    case 7:
      return "A";
    default:  // UNKNOWN, DEFAULT and any other number
      return "?";
  }
}

bool SCLog::isKept(int level) {
  return ::platform::Log::isEnabled(sclog::facilityLevel(level));
}

void SCLog::open() {}

void SCLog::close() {}

}  // namespace sonolink
