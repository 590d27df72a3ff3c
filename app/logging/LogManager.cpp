#include "logging/LogManager.h"

#include <minizip/zip.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "base/Authentication.h"
#include "logging/CrashReporter.h"
#include "logging/LogFileLogger.h"
#include "logging/LogFileManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "ui/Localization.h"

namespace vantaline {

namespace logmanager {

const platform::Logger kLog(LogManager::tag);

struct State {
  std::mutex mutex;
  std::shared_ptr<LogFileLogger> fileLogger;
  std::atomic<bool> observing{false};
};

State& state() {
  static State* made = [] {
    auto* s = new State();
    platform::testing::registerReset("vantaline.LogManager", [s] {
      std::shared_ptr<LogFileLogger> logger;
      {
        std::lock_guard lock(s->mutex);
        logger = std::move(s->fileLogger);
      }
      if (logger) {
        platform::Log::removeSink(logger);
        logger->flush();
      }
      s->observing = false;
    });
    return s;
  }();
  return *made;
}

std::shared_ptr<LogFileLogger> makeLogger(const std::optional<std::filesystem::path>& folder) {
  return std::make_shared<LogFileLogger>(std::make_shared<LogFileManager>(folder), LogManager::tag);
}

// Writes the regular files given into a new zip archive at `archive`, each under its file name;
// false on any failure.
bool zipFiles(const std::vector<std::filesystem::path>& files,
              const std::filesystem::path& archive) {
  namespace fs = std::filesystem;
  zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
  if (!zip)
    return false;
  bool ok = true;
  for (const fs::path& file : files) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
      continue;
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      ok = false;
      break;
    }
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
      ok = false;
      break;
    }
    std::vector<char> buffer(64 * 1024);
    while (ok && in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      const auto got = static_cast<unsigned>(in.gcount());
      if (got > 0 && zipWriteInFileInZip(zip, buffer.data(), got) != ZIP_OK)
        ok = false;
    }
    if (in.bad())
      ok = false;
    if (zipCloseFileInZip(zip) != ZIP_OK)
      ok = false;
    if (!ok)
      break;
  }
  if (zipClose(zip, nullptr) != ZIP_OK)
    ok = false;
  return ok;
}

}  // namespace logmanager

LogManager& LogManager::shared() {
  static LogManager* instance = new LogManager();
  auto& s = logmanager::state();
  if (!s.observing.exchange(true)) {
    platform::NotificationCenter::defaultCenter().addObserver(
        instance, platform::ui::Application::didFinishLaunchingNotification, platform::Value(),
        nullptr, [](const platform::Notification&) { LogManager::shared().appLaunched(); });
  }
  return *instance;
}

void LogManager::addLog(std::string_view operation,
                        std::string_view logString,
                        const std::optional<std::string>& localName,
                        const std::optional<std::string>& uuid) {
  std::string line(operation);
  line += logString;
  if (localName && uuid) {
    line += " Local Name - ";
    line += *localName;
    line += " UUID - ";
    line += *uuid;
  }
  logmanager::kLog.verbose(line);
  CrashReporter::shared().log(line);
}

void LogManager::addError(const platform::Error& error, std::string_view message) {
  logmanager::kLog.verbose(error.description());
  CrashReporter::shared().log(message);
  CrashReporter::shared().recordError(error);
}

void LogManager::setUpLogging() {
  if (auto console = platform::Log::consoleSink())
    platform::Log::addSink(console);
  std::optional<std::filesystem::path> folder;
  const std::filesystem::path documents = platform::Sandbox::documents();
  if (!documents.empty())
    folder = documents / "Logs";
  auto logger = logmanager::makeLogger(folder);
  logger->setSendsToSystemLog(true);
  logger->setMaximumFileSize(1048576);
  logger->logFileManager()->setMaximumNumberOfLogFiles(2);
  std::shared_ptr<LogFileLogger> previous;
  {
    auto& s = logmanager::state();
    std::lock_guard lock(s.mutex);
    previous = std::exchange(s.fileLogger, logger);
  }
  if (previous)
    platform::Log::removeSink(previous);
  platform::Log::addSink(logger);
}

void LogManager::appLaunched() {
  if (!Authentication::isUserLoggedIn())
    return;
  const platform::Bundle& bundle = platform::Bundle::main();
  const platform::Value shortVersion =
      bundle.objectForInfoDictionaryKey("CFBundleShortVersionString");
  const platform::Value build = bundle.objectForInfoDictionaryKey("CFBundleVersion");
  if (!shortVersion.isString() || !build.isString())
    return;
  logmanager::kLog.verbose(localized("version_label_text") + " " + shortVersion.stringValue() +
                           " (" + build.stringValue() + ")");
}

std::shared_ptr<LogFileLogger> LogManager::fileLogger() {
  auto& s = logmanager::state();
  std::lock_guard lock(s.mutex);
  if (!s.fileLogger)
    s.fileLogger = logmanager::makeLogger(std::nullopt);
  return s.fileLogger;
}

std::filesystem::path LogManager::logsFolder() {
  return platform::Sandbox::documents() / "Logs";
}

std::vector<std::filesystem::path> LogManager::logFilePaths() {
  return LogFileManager(logsFolder()).sortedLogFilePaths();
}

std::string LogManager::archiveName() {
  return platform::Bundle::main().bundleIdentifier() + "_log.zip";
}

std::optional<platform::Data> LogManager::makeLogArchive() {
  const std::filesystem::path documents = platform::Sandbox::documents();
  const std::filesystem::path archive = documents / archiveName();
  fileLogger()->flush();
  if (!platform::files::remove(archive))
    return std::nullopt;
  // Only the app's own log files: whatever else lies in the folder stays on the phone.
  std::error_code folderError;
  // The logger names its files <bundle identifier><date>_log_file, with " <n>" after a clash.
  const std::string prefix = platform::Bundle::main().bundleIdentifier();
  const std::string marker = "_log_file";
  std::vector<std::filesystem::path> ours;
  for (const auto& path : logFilePaths()) {
    const std::string name = path.filename().string();
    const size_t at = name.rfind(marker);
    if (!name.starts_with(prefix) || at == std::string::npos || at < prefix.size())
      continue;
    const std::string rest = name.substr(at + marker.size());
    const bool numbered = rest.size() > 1 && rest[0] == ' ' &&
                          rest.find_first_not_of("0123456789", 1) == std::string::npos;
    if (rest.empty() || numbered)
      ours.push_back(path);
  }
  if (!std::filesystem::is_directory(logsFolder(), folderError) ||
      !logmanager::zipFiles(ours, archive)) {
    (void)platform::files::remove(archive);
    return std::nullopt;
  }
  auto bytes = platform::files::readFile(archive);
  if (!bytes)
    return std::nullopt;
  return *bytes;
}

void LogManager::rollLogFile() {
  std::shared_ptr<LogFileManager> manager = fileLogger()->logFileManager();
  fileLogger()->rollLogFile([manager] {
    auto paths = manager->sortedLogFilePaths();
    if (paths.empty())
      return;
    (void)platform::files::remove(paths.back());
  });
}

}  // namespace vantaline
