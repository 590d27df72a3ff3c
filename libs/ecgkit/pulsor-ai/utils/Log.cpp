/*
 * Builds each log line in a Log object's own stream and delivers it when the object is destroyed,
 * to the installed sink or else to standard error. The sink is process-wide and guarded by a
 * mutex. A FATAL line is delivered first and aborts the process afterwards.
 */
#include "pulsor-ai/utils/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <mutex>
#include <string>

#include "platform/testing/Reset.h"

namespace ritmova::zq {

int32_t global_log_level = ERROR;

namespace zq_log_detail {

void writeStandardError(std::string_view line) {
  // One write for the whole line, so lines of different threads do not interleave; a failed
  // write is ignored.
  const char* data = line.data();
  size_t left = line.size();
  // A write may take only part of the line; the loop sends the rest from where it stopped.
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written <= 0)
      return;
    data += written;
    left -= static_cast<size_t>(written);
  }
}

struct SinkHolder {
  std::mutex mutex;
  Log::Sink sink;
};

SinkHolder& sinkHolder() {
  // Never deleted, so a line logged while static objects are being destroyed still finds a live
  // mutex and sink.
  static SinkHolder* holder = [] {
    auto* made = new SinkHolder;
    platform::testing::registerReset("ritmova.zq.Log", [made] {
      std::lock_guard lock(made->mutex);
      made->sink = nullptr;
    });
    return made;
  }();
  return *holder;
}

void deliver(std::string_view line) {
  auto& holder = sinkHolder();
  Log::Sink sink;
  {
    // The sink is copied under the lock and called after its release, so a sink that logs or calls
    // setSink itself does not deadlock.
    std::lock_guard lock(holder.mutex);
    sink = holder.sink;
  }
  if (sink)
    sink(line);
  else
    writeStandardError(line);
}

}  // namespace zq_log_detail

Log::Log(LogLevel level) : fatal_(level == FATAL) {
  // The classic locale keeps numbers free of the global locale's digit grouping.
  stream_.imbue(std::locale::classic());
  stream_ << LogLevelToString(level) << ": ";
}

Log::~Log() {
  stream_ << stream_.widen('\n');
  stream_.flush();
  zq_log_detail::deliver(stream_.str());
  if (fatal_) {
    // The report of a failed assertion, then the process stops.
    std::string report = std::string(__FILE__) + ":" + std::to_string(__LINE__) +
                         ": ~Log: Assertion `!fatal_' failed.\n";
    // Goes straight to standard error, even when a sink is installed.
    zq_log_detail::writeStandardError(report);
    std::abort();
  }
}

const char* Log::LogLevelToString(LogLevel level) {
  switch (level) {
    case VERBOSE:
      return "VERBOSE";
    case INFO:
      return "INFO";
    case WARNING:
      return "WARNING";
    case ERROR:
      return "ERROR";
    case FATAL:
      return "FATAL";
  }
  return "";
}

void Log::setSink(Sink sink) {
  auto& holder = zq_log_detail::sinkHolder();
  std::lock_guard lock(holder.mutex);
  holder.sink = std::move(sink);
}

}  // namespace ritmova::zq
