// LogFileManager: the log files of the app's rolling file logger. It names a new file (the bundle
// identifier, the time it was begun and "_log_file"), counts every file of its folder as a log
// file, keeps at most maximumNumberOfLogFiles of them, and lists them most recent first: the files
// begun by this process, newest first, then any other file of the folder (files of earlier runs,
// or strays) by modification time, newest first. A manager is used from the logger's queue;
// every operation is also safe from other threads.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantaline {

class LogFileManager {
 public:
  // The folder of the files; without one, "Logs" in the sandbox's Caches folder.
  explicit LogFileManager(const std::optional<std::filesystem::path>& logsDirectory = std::nullopt);

  const std::filesystem::path& logsDirectory() const { return directory_; }

  // The name of a new log file: the main bundle's identifier (a bundle without one stops the
  // app), the current time in the file-name date format, and "_log_file".
  std::string newLogFileName() const;
  // Every name counts as a log file.
  bool isLogFile(const std::string& fileName) const;
  // The date text of a file name: Gregorian calendar, locale "en_US_POSIX", "MMM d, yyyy, hh:mm a"
  // when the phone's locale uses a 12-hour clock, otherwise "MMM d, yyyy, HH:mm a" (24-hour digits
  // with the AM/PM marker). The clock style is read once, on first use.
  static std::string fileNameDate();

  size_t maximumNumberOfLogFiles() const;
  void setMaximumNumberOfLogFiles(size_t count);

  // Makes a new empty file in the folder (made when missing) and deletes the oldest files beyond
  // the maximum, the new one counted. A name already taken gets " 2", " 3" ... appended. Nullopt
  // when the file cannot be made.
  std::optional<std::filesystem::path> createNewLogFile();
  // The regular files of the folder that count as log files, most recent first.
  std::vector<std::filesystem::path> sortedLogFilePaths() const;
  // Deletes the files beyond the maximum, oldest first; failures are ignored.
  void deleteOldLogFiles();

 private:
  std::filesystem::path directory_;
  mutable std::mutex mutex_;
  size_t maximumFiles_ = 5;
  // Files this manager began, oldest first.
  std::vector<std::filesystem::path> created_;
};

}  // namespace vantaline
