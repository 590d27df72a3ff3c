/*
 * Passes log lines and errors on to the logger and the crash reporter, and looks after the files
 * in the logs folder. Deleting the oldest file relies on the newest-first order that
 * logFilePaths() produces.
 */
#include "analytics/LogManager.h"

#include <algorithm>
#include <string>

#include "analytics/CrashReporter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace vantaline {
namespace {
const platform::Logger kLog("[App]");
}

void LogManager::addLog(std::string_view operation,
                        std::string_view logString,
                        const std::optional<std::string>& localName,
                        const std::optional<std::string>& uuid) {
  // No separator is put between the two parts: "Sync" and "done" give "Syncdone", so callers
  // supply their own blank.
  std::string line(operation);
  line += logString;
  if (localName && uuid)
    line += " Local Name - " + *localName + " UUID - " + *uuid;
  kLog.verbose(line);
  CrashReporter::shared().log(line);
}

void LogManager::addError(const platform::Error& error, std::string_view message) {
  kLog.verbose(error.description());
  CrashReporter::shared().log(message);
  CrashReporter::shared().recordError(error);
}

std::filesystem::path LogManager::logsFolder() {
  return platform::Sandbox::documents() / "Logs";
}

std::vector<std::filesystem::path> LogManager::logFilePaths() {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  // A folder that cannot be opened sets ec and yields an empty list. The increment sets ec anew,
  // so a failed query on one entry does not end the walk.
  for (fs::directory_iterator it(logsFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec))
      found.emplace_back(it->last_write_time(ec), it->path());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // Files with equal times are ordered by descending path, which keeps the result stable: b.log
    // comes before a.log, and a.log is deleted first.
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<fs::path> paths;
  for (auto& entry : found)
    paths.push_back(std::move(entry.second));
  return paths;
}

void LogManager::rollLogFile(const std::function<void()>& completion) {
  // Lines are written whole, so there is no open file to close here.
  if (completion)
    completion();
}

void LogManager::deleteOldestLogFile() {
  auto paths = logFilePaths();
  if (paths.empty())
    return;
  (void)platform::files::remove(paths.back());
}

}  // namespace vantaline
