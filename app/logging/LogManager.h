// LogManager: the app's one diagnostic log. addLog() and addError() write a line at verbose level
// to the log facility (platform::Log under the app's tag: the console, and once set up, the
// system log and the rolling log files in the folder "Logs" of Documents) and pass it to the crash
// reporter's log; errors are also recorded there as non-fatal. Lines are built on the caller's
// thread and written to files on the file logger's own queue. The log folder can be packed into a
// zip archive for support, and the files are rolled at sign-out and when another user signs in.
// Secrets (tokens, e-mail addresses, user ids) are never passed to it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace vantaline {

class LogFileLogger;

class LogManager {
 public:
  // The facility tag of the app's lines.
  static constexpr const char* tag = "[App]";

  // The process-wide instance, made on first use; making it registers appLaunched() for the
  // application's did-finish-launching notification.
  static LogManager& shared();

  // operation + logString, followed by " Local Name - " <name> " UUID - " <uuid> only when both
  // are given.
  static void addLog(std::string_view operation,
                     std::string_view logString,
                     const std::optional<std::string>& localName = std::nullopt,
                     const std::optional<std::string>& uuid = std::nullopt);
  // Writes the error's full text form, adds the message to the crash reporter's log and records
  // the error there as non-fatal.
  static void addError(const platform::Error& error, std::string_view message);

  // Adds the console sink (when the facility offers one), the system log and a new rolling file
  // logger on the logs folder: files of at most 1,048,576 bytes, at most 2 files.
  static void setUpLogging();
  // For a signed-in user, writes one line with the localised "version_label_text", the app's
  // short version and its build number in parentheses; nothing when signed out or when either
  // version entry is missing. The facility only: no crash-reporter breadcrumb.
  void appLaunched();

  // The file logger: until setUpLogging() one with default settings that no line reaches.
  static std::shared_ptr<LogFileLogger> fileLogger();
  // Documents/Logs.
  static std::filesystem::path logsFolder();
  // The files of the logs folder, most recent first.
  static std::vector<std::filesystem::path> logFilePaths();
  // The bundle identifier (empty when none) + "_log.zip".
  static std::string archiveName();

  // Packs the app's log files (logFilePaths()) into Documents/<archiveName()>, a new archive each
  // time (an earlier one is removed first), and answers its bytes; nothing when packing or reading
  // fails, so that a stale archive is never handed out.
  static std::optional<platform::Data> makeLogArchive();
  // Rolls the file logger; once that is done, deletes the oldest log file (the only one when
  // there is one). A failed deletion is ignored.
  static void rollLogFile();

 private:
  LogManager() = default;
};

}  // namespace vantaline
