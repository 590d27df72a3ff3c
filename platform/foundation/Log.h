// Log: the system's log facility. A line has a level, a tag naming who wrote it ("[MBRT]",
// "[BLE]", ...), a message and the time from platform::Clock. Lines below the global minimum
// level are dropped; the rest go to every attached sink. By default one sink writes to the
// console (standard error). Messages are plain text taken verbatim: nothing in them is ever read
// as a format ("{}" and "%s" come out as written). Any thread may log; sinks may be added and
// removed while others log.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"

namespace platform {

enum class LogLevel { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Fatal = 5 };

// "VERBOSE", "DEBUG", "INFO", "WARNING", "ERROR", "FATAL".
const char* logLevelName(LogLevel level);

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string tag;
  std::string message;
  Date date;

  // The tag, a space and the message ("[MBRT] connected"); the message alone when the tag is
  // empty. The tag is used as given: it carries its own brackets.
  std::string text() const;
  // The console form: ISO 8601 time, level name, then text().
  std::string line() const;
};

// Receives every line that passes the minimum level. write() may be called from several threads
// at once; an implementation guards its own state.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogRecord& record) = 0;
};

class Log {
 public:
  // Drops the line when level is below the minimum; otherwise stamps it with Clock's time and
  // hands it to every sink.
  static void write(LogLevel level, std::string_view tag, std::string_view message);
  static bool isEnabled(LogLevel level);

  static void setMinimumLevel(LogLevel level);
  static LogLevel minimumLevel();

  // Adding a sink twice has no further effect; removing one that is not attached does nothing.
  static void addSink(std::shared_ptr<LogSink> sink);
  static void removeSink(const std::shared_ptr<LogSink>& sink);
  // The console sink attached by default (it may be removed and added again).
  static std::shared_ptr<LogSink> consoleSink();
  // The lowest level the console sink writes (every level by default); the other sinks still
  // get every line that passes the minimum level.
  static void setConsoleMinimumLevel(LogLevel level);
  static LogLevel consoleMinimumLevel();

  // The default state: the console sink alone and every level let through, to the console too.
  // Registered as a test reset.
  static void restoreDefaults();
};

// A logger bound to one tag.
class Logger {
 public:
  explicit Logger(std::string tag) : tag_(std::move(tag)) {}
  const std::string& tag() const { return tag_; }

  void log(LogLevel level, std::string_view message) const { Log::write(level, tag_, message); }
  void verbose(std::string_view message) const { log(LogLevel::Verbose, message); }
  void debug(std::string_view message) const { log(LogLevel::Debug, message); }
  void info(std::string_view message) const { log(LogLevel::Info, message); }
  void warning(std::string_view message) const { log(LogLevel::Warning, message); }
  void error(std::string_view message) const { log(LogLevel::Error, message); }
  void fatal(std::string_view message) const { log(LogLevel::Fatal, message); }

 private:
  std::string tag_;
};

// Keeps every record it receives, for tests that assert on log lines.
class RecordingLogSink : public LogSink {
 public:
  void write(const LogRecord& record) override;

  std::vector<LogRecord> records() const;
  // text() of each record, in arrival order.
  std::vector<std::string> lines() const;
  // Whether some record's text() contains the fragment.
  bool contains(std::string_view fragment) const;
  size_t count() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

}  // namespace platform
