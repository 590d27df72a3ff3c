// LogFileLogger: the rolling file logger of the app's log facility, a sink of platform::Log that
// takes the lines of one tag (the app's own; other components' lines stay on the console). Lines
// are handed to a serial queue of their own and written there, so the caller never waits for file
// input and output. The logger appends each line to the current file of its LogFileManager and
// begins a new file when the current one has reached the maximum file size, when it is rolled, or
// for the first line; the manager keeps the number of files bounded. A system-log sink may ride
// on the same queue.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Log.h"

namespace platform {
class DispatchQueue;
}

namespace vantaline {

class LogFileManager;

class LogFileLogger : public platform::LogSink, public std::enable_shared_from_this<LogFileLogger> {
 public:
  // Takes the lines whose tag is `tag`.
  LogFileLogger(std::shared_ptr<LogFileManager> manager, std::string tag);
  ~LogFileLogger() override;

  void write(const platform::LogRecord& record) override;

  const std::shared_ptr<LogFileManager>& logFileManager() const { return manager_; }
  size_t maximumFileSize() const;
  void setMaximumFileSize(size_t bytes);
  // Also sends the lines to the system log (on the logger's queue).
  void setSendsToSystemLog(bool on);

  // On the logger's queue, after the lines written before: closes the current file, so that the
  // next line begins a new one, then runs the completion there.
  void rollLogFile(std::function<void()> completion);
  // Waits until the lines written before are in their file.
  void flush();
  // The file being written, when one is open.
  std::optional<std::filesystem::path> currentLogFile() const;

 private:
  struct Writer;
  std::shared_ptr<LogFileManager> manager_;
  std::string tag_;
  std::shared_ptr<Writer> writer_;
  std::shared_ptr<platform::DispatchQueue> queue_;
};

}  // namespace vantaline
