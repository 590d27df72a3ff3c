// LogManager: the app's one logging entry. A line goes to the log facility at verbose level and
// to the crash reporter's log; errors are also recorded with the crash reporter as non-fatal.
// The app's log files live in the folder "Logs" of Documents.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"

namespace vantaline {

class LogManager {
 public:
  // operation + logString, followed by " Local Name - " <name> " UUID - " <uuid> only when both
  // are given.
  static void addLog(std::string_view operation,
                     std::string_view logString,
                     const std::optional<std::string>& localName = std::nullopt,
                     const std::optional<std::string>& uuid = std::nullopt);
  // Writes the error's text form, adds the message to the crash reporter's log and records the
  // error there as non-fatal.
  static void addError(const platform::Error& error, std::string_view message);

  static std::filesystem::path logsFolder();
  // The log files, newest first.
  static std::vector<std::filesystem::path> logFilePaths();
  // Closes the current log file so that the next line starts a new one; the completion runs when
  // that is done.
  static void rollLogFile(const std::function<void()>& completion);
  // Deletes the oldest log file; an empty list or a failed deletion is ignored.
  static void deleteOldestLogFile();
};

}  // namespace vantaline
