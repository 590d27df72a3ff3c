#include "platform/foundation/Log.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/testing/Reset.h"

namespace platform {

namespace {

constexpr LogLevel kDefaultMinimumLevel = LogLevel::Verbose;

spdlog::level::level_enum spdlogLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose:
      return spdlog::level::trace;
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Fatal:
      return spdlog::level::critical;
  }
  return spdlog::level::info;
}

// Our Date as spdlog's time point, clamped to what the time point can hold. Converting a value
// reads no clock.
spdlog::log_clock::time_point timePoint(Date date) {
  double seconds = date.timeIntervalSince1970;
  if (std::isnan(seconds))
    seconds = 0;
  seconds = std::clamp(seconds, -9.0e9, 9.0e9);
  return spdlog::log_clock::time_point(std::chrono::duration_cast<spdlog::log_clock::duration>(
      std::chrono::duration<double>(seconds)));
}

// Writes the finished line to standard error through spdlog's colour sink. The line is built
// here and handed over as the payload with the "%v" pattern, so spdlog neither formats the
// message nor stamps its own time.
std::atomic<int>& consoleMinimum() {
  static std::atomic<int> level{static_cast<int>(LogLevel::Verbose)};
  return level;
}

class ConsoleLogSink final : public LogSink {
 public:
  ConsoleLogSink() : sink_(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()) {
    sink_->set_pattern("%^%v%$");
    sink_->set_level(spdlog::level::trace);
  }

  void write(const LogRecord& record) override {
    if (static_cast<int>(record.level) < consoleMinimum().load(std::memory_order_relaxed))
      return;
    std::string line = record.line();
    spdlog::details::log_msg msg(timePoint(record.date), spdlog::source_loc{}, "",
                                 spdlogLevel(record.level),
                                 spdlog::string_view_t(line.data(), line.size()));
    sink_->log(msg);
    if (record.level >= LogLevel::Error)
      sink_->flush();
  }

 private:
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> sink_;
};

using SinkList = std::vector<std::shared_ptr<LogSink>>;

struct LogState {
  std::atomic<int> minimumLevel{static_cast<int>(kDefaultMinimumLevel)};
  std::shared_ptr<LogSink> console = std::make_shared<ConsoleLogSink>();
  std::mutex mutex;
  // Replaced, never changed in place, so a writer can use its snapshot without holding the lock.
  std::shared_ptr<const SinkList> sinks = std::make_shared<const SinkList>(SinkList{console});
};

LogState& state() {
  static LogState* s = [] {
    auto* created = new LogState();
    testing::registerReset("platform::Log", [] { Log::restoreDefaults(); });
    return created;
  }();
  return *s;
}

std::shared_ptr<const SinkList> snapshot() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.sinks;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose:
      return "VERBOSE";
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warning:
      return "WARNING";
    case LogLevel::Error:
      return "ERROR";
    case LogLevel::Fatal:
      return "FATAL";
  }
  return "UNKNOWN";
}

std::string LogRecord::text() const {
  if (tag.empty())
    return message;
  std::string out;
  out.reserve(tag.size() + 1 + message.size());
  out += tag;
  out += ' ';
  out += message;
  return out;
}

std::string LogRecord::line() const {
  std::string out = date.iso8601();
  out += ' ';
  out += logLevelName(level);
  out += ' ';
  out += text();
  return out;
}

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
  if (!isEnabled(level))
    return;
  auto sinks = snapshot();
  if (sinks->empty())
    return;
  LogRecord record{level, std::string(tag), std::string(message), Date::now()};
  for (const auto& sink : *sinks)
    sink->write(record);
}

bool Log::isEnabled(LogLevel level) {
  return static_cast<int>(level) >= state().minimumLevel.load(std::memory_order_relaxed);
}

void Log::setMinimumLevel(LogLevel level) {
  state().minimumLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

LogLevel Log::minimumLevel() {
  return static_cast<LogLevel>(state().minimumLevel.load(std::memory_order_relaxed));
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  if (!sink)
    return;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (std::find(s.sinks->begin(), s.sinks->end(), sink) != s.sinks->end())
    return;
  auto next = std::make_shared<SinkList>(*s.sinks);
  next->push_back(std::move(sink));
  s.sinks = std::move(next);
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto next = std::make_shared<SinkList>(*s.sinks);
  next->erase(std::remove(next->begin(), next->end(), sink), next->end());
  s.sinks = std::move(next);
}

std::shared_ptr<LogSink> Log::consoleSink() {
  return state().console;
}

void Log::setConsoleMinimumLevel(LogLevel level) {
  consoleMinimum().store(static_cast<int>(level), std::memory_order_relaxed);
}

LogLevel Log::consoleMinimumLevel() {
  return static_cast<LogLevel>(consoleMinimum().load(std::memory_order_relaxed));
}

void Log::restoreDefaults() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks = std::make_shared<const SinkList>(SinkList{s.console});
  s.minimumLevel.store(static_cast<int>(kDefaultMinimumLevel), std::memory_order_relaxed);
  consoleMinimum().store(static_cast<int>(LogLevel::Verbose), std::memory_order_relaxed);
}

void RecordingLogSink::write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<LogRecord> RecordingLogSink::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<std::string> RecordingLogSink::lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const auto& r : records_)
    out.push_back(r.text());
  return out;
}

bool RecordingLogSink::contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.text().find(fragment) != std::string::npos;
  });
}

size_t RecordingLogSink::count() const {
  std::lock_guard lock(mutex_);
  return records_.size();
}

void RecordingLogSink::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace platform
