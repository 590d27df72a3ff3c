#include "core/util/log/Log.h"

#include <mutex>

#include "platform/util/log/SCLogCore.h"

namespace sonolink {

namespace corelog {

std::mutex& lineLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

std::string& storedLogPath() {
  static auto* path = new std::string();
  return *path;
}

}  // namespace corelog

#define SONOLINK_LOG_AT(level)   \
  va_list args;                  \
  va_start(args, format);        \
  log(level, tag, format, args); \
  va_end(args);                  \
  return 0

int Log::v(const char* tag, const char* format, ...) {
  SONOLINK_LOG_AT(VERBOSE);
}

int Log::d(const char* tag, const char* format, ...) {
  SONOLINK_LOG_AT(DEBUG);
}

int Log::i(const char* tag, const char* format, ...) {
  SONOLINK_LOG_AT(INFO);
}

int Log::w(const char* tag, const char* format, ...) {
  SONOLINK_LOG_AT(WARNING);
}

int Log::e(const char* tag, const char* format, ...) {
  SONOLINK_LOG_AT(ERROR);
}

#undef SONOLINK_LOG_AT

bool Log::isEnable(int level, const char* /*tag*/) {
  return level > DEFAULT;
}

int Log::log(int level, const char* tag, const char* format, va_list args) {
  // A line the console facility would drop is neither formatted nor waits for the lock.
  if (!SCLogCore::isKept(level))
    return 0;
  std::lock_guard guard(corelog::lineLock());
  SCLogCore::log(level, tag, format, args);
  return 0;
}

void Log::open() {}

void Log::close() {}

void Log::setLogPath(const std::string& path) {
  std::lock_guard guard(corelog::lineLock());
  corelog::storedLogPath() = path;
}

}  // namespace sonolink
