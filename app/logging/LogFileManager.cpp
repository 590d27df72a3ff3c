#include "logging/LogFileManager.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "base/FatalError.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace logfiles {

namespace fs = std::filesystem;

struct NameFormatter {
  std::mutex mutex;
  std::unique_ptr<platform::DateFormatter> formatter;
};

NameFormatter& nameFormatter() {
  static NameFormatter* shared = [] {
    auto* made = new NameFormatter();
    platform::testing::registerReset("vantaline.LogFileManager.nameFormatter", [made] {
      std::lock_guard lock(made->mutex);
      made->formatter.reset();
    });
    return made;
  }();
  return *shared;
}

bool usesTwelveHourClock() {
  platform::DateFormatter probe;
  probe.setLocale(platform::Locale::current());
  probe.setLocalizedDateFormatFromTemplate("j");
  return probe.dateFormat().find('a') != std::string::npos;
}

}  // namespace logfiles

LogFileManager::LogFileManager(const std::optional<std::filesystem::path>& logsDirectory)
    : directory_(logsDirectory ? *logsDirectory : platform::Sandbox::caches() / "Logs") {}

std::string LogFileManager::fileNameDate() {
  auto& shared = logfiles::nameFormatter();
  std::lock_guard lock(shared.mutex);
  if (!shared.formatter) {
    auto formatter = std::make_unique<platform::DateFormatter>();
    formatter->setLocale(platform::Locale("en_US_POSIX"));
    formatter->setDateFormat(logfiles::usesTwelveHourClock() ? "MMM d, yyyy, hh:mm a"
                                                             : "MMM d, yyyy, HH:mm a");
    shared.formatter = std::move(formatter);
  }
  return shared.formatter->string(platform::Clock::now());
}

std::string LogFileManager::newLogFileName() const {
  const std::string& identifier = platform::Bundle::main().bundleIdentifier();
  if (identifier.empty())
    fatalError("The main bundle has no identifier");
  return identifier + fileNameDate() + "_log_file";
}

bool LogFileManager::isLogFile(const std::string& /*fileName*/) const {
  return true;
}

size_t LogFileManager::maximumNumberOfLogFiles() const {
  std::lock_guard lock(mutex_);
  return maximumFiles_;
}

void LogFileManager::setMaximumNumberOfLogFiles(size_t count) {
  {
    std::lock_guard lock(mutex_);
    maximumFiles_ = count;
  }
}

std::optional<std::filesystem::path> LogFileManager::createNewLogFile() {
  namespace fs = std::filesystem;
  if (!platform::files::createDirectories(directory_))
    return std::nullopt;
  const std::string name = newLogFileName();
  fs::path path = directory_ / name;
  std::error_code ec;
  for (int n = 2; fs::exists(path, ec); ++n)
    path = directory_ / (name + " " + std::to_string(n));
  {
    std::ofstream made(path, std::ios::binary);
    if (!made)
      return std::nullopt;
  }
  {
    std::lock_guard lock(mutex_);
    created_.push_back(path);
  }
  deleteOldLogFiles();
  return path;
}

std::vector<std::filesystem::path> LogFileManager::sortedLogFilePaths() const {
  namespace fs = std::filesystem;
  std::vector<fs::path> created;
  {
    std::lock_guard lock(mutex_);
    created = created_;
  }
  std::vector<fs::path> ours;
  std::vector<std::pair<fs::file_time_type, fs::path>> others;
  std::error_code ec;
  for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind) || !isLogFile(it->path().filename().string()))
      continue;
    if (std::find(created.begin(), created.end(), it->path()) != created.end())
      ours.push_back(it->path());
    else
      others.emplace_back(it->last_write_time(kind), it->path());
  }
  // Ours, newest (last begun) first.
  std::sort(ours.begin(), ours.end(), [&](const fs::path& a, const fs::path& b) {
    return std::find(created.begin(), created.end(), a) >
           std::find(created.begin(), created.end(), b);
  });
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  for (auto& entry : others)
    ours.push_back(std::move(entry.second));
  return ours;
}

void LogFileManager::deleteOldLogFiles() {
  auto paths = sortedLogFilePaths();
  const size_t keep = maximumNumberOfLogFiles();
  for (size_t i = keep; i < paths.size(); ++i)
    (void)platform::files::remove(paths[i]);
}

}  // namespace vantaline
