#include "logging/LogFileLogger.h"

#include <spdlog/details/file_helper.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/syslog_sink.h>
#include <syslog.h>

#include <atomic>
#include <mutex>

#include "logging/LogFileManager.h"
#include "platform/dispatch/DispatchQueue.h"

namespace vantaline {

namespace logfilelogger {

// The file sink proper: appends each message as one line to the manager's current file and begins
// a new file once the current one has reached the maximum size or has been closed by a roll. Runs
// only on the logger's queue; spdlog's mutex is not needed there.
class RollingFileSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  explicit RollingFileSink(std::shared_ptr<LogFileManager> manager)
      : manager_(std::move(manager)) {}

  std::atomic<size_t> maximumFileSize{1024 * 1024};

  void roll() {
    file_.close();
    current_.reset();
    size_ = 0;
  }
  std::optional<std::filesystem::path> current() const { return current_; }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (!current_ || size_ >= maximumFileSize.load()) {
      roll();
      auto path = manager_->createNewLogFile();
      if (!path)
        return;  // the line is lost; the next one tries again
      try {
        file_.open(path->string(), false);
      } catch (const spdlog::spdlog_ex&) {
        return;
      }
      current_ = path;
    }
    spdlog::memory_buf_t line;
    line.append(msg.payload.data(), msg.payload.data() + msg.payload.size());
    line.push_back('\n');
    try {
      file_.write(line);
      size_ += line.size();
    } catch (const spdlog::spdlog_ex&) {
      roll();
    }
  }
  void flush_() override {
    if (current_) {
      try {
        file_.flush();
      } catch (const spdlog::spdlog_ex&) {
      }
    }
  }

 private:
  std::shared_ptr<LogFileManager> manager_;
  spdlog::details::file_helper file_;
  std::optional<std::filesystem::path> current_;
  size_t size_ = 0;
};

spdlog::level::level_enum levelOf(platform::LogLevel level) {
  switch (level) {
    case platform::LogLevel::Verbose:
      return spdlog::level::trace;
    case platform::LogLevel::Debug:
      return spdlog::level::debug;
    case platform::LogLevel::Info:
      return spdlog::level::info;
    case platform::LogLevel::Warning:
      return spdlog::level::warn;
    case platform::LogLevel::Error:
      return spdlog::level::err;
    case platform::LogLevel::Fatal:
      return spdlog::level::critical;
  }
  return spdlog::level::info;
}

}  // namespace logfilelogger

struct LogFileLogger::Writer {
  std::shared_ptr<logfilelogger::RollingFileSink> file;
  std::mutex systemLogMutex;
  std::shared_ptr<spdlog::sinks::syslog_sink_st> systemLog;
};

LogFileLogger::LogFileLogger(std::shared_ptr<LogFileManager> manager, std::string tag)
    : manager_(std::move(manager)),
      tag_(std::move(tag)),
      writer_(std::make_shared<Writer>()),
      queue_(platform::DispatchQueue::create("LogFileLogger")) {
  writer_->file = std::make_shared<logfilelogger::RollingFileSink>(manager_);
  writer_->file->set_pattern("%v");
}

LogFileLogger::~LogFileLogger() = default;

void LogFileLogger::write(const platform::LogRecord& record) {
  if (record.tag != tag_)
    return;
  queue_->async([writer = writer_, record] {
    const std::string line = record.line();
    spdlog::details::log_msg msg(spdlog::source_loc{}, "", logfilelogger::levelOf(record.level),
                                 spdlog::string_view_t(line.data(), line.size()));
    writer->file->log(msg);
    std::shared_ptr<spdlog::sinks::syslog_sink_st> systemLog;
    {
      std::lock_guard lock(writer->systemLogMutex);
      systemLog = writer->systemLog;
    }
    if (systemLog) {
      const std::string text = record.text();
      spdlog::details::log_msg plain(spdlog::source_loc{}, "", msg.level,
                                     spdlog::string_view_t(text.data(), text.size()));
      systemLog->log(plain);
    }
  });
}

size_t LogFileLogger::maximumFileSize() const {
  return writer_->file->maximumFileSize.load();
}

void LogFileLogger::setMaximumFileSize(size_t bytes) {
  writer_->file->maximumFileSize = bytes;
}

void LogFileLogger::setSendsToSystemLog(bool on) {
  std::lock_guard lock(writer_->systemLogMutex);
  if (!on) {
    writer_->systemLog.reset();
  } else if (!writer_->systemLog) {
    writer_->systemLog =
        std::make_shared<spdlog::sinks::syslog_sink_st>("vantaline", LOG_PID, LOG_USER, false);
    writer_->systemLog->set_pattern("%v");
  }
}

void LogFileLogger::rollLogFile(std::function<void()> completion) {
  queue_->async([writer = writer_, completion = std::move(completion)] {
    writer->file->flush();
    writer->file->roll();
    if (completion)
      completion();
  });
}

void LogFileLogger::flush() {
  queue_->sync([writer = writer_] { writer->file->flush(); });
}

std::optional<std::filesystem::path> LogFileLogger::currentLogFile() const {
  std::optional<std::filesystem::path> current;
  queue_->sync([&] { current = writer_->file->current(); });
  return current;
}

}  // namespace vantaline
