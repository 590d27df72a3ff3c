// The log facility: line forms, file names in 12- and 24-hour locales, rolling past the size
// limit with at most two files (strays counted), rolling on demand, the support archive (and no
// stale archive after a failure) and the version line at launch.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "logging/CrashReporter.h"
#include "logging/LogFileLogger.h"
#include "logging/LogFileManager.h"
#include "logging/LogManager.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "platform/ui/Application.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using vantaline::LogManager;

// 3 March 2024, 09:07:00 UTC.
constexpr double kMarchThird0907 = 1709456820.0;

class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    root_ = platform::files::makeTemporaryDirectory("logmanager-test");
    platform::Sandbox::setRoot(root_);
    auto utc = platform::TimeZone::create("UTC");
    ASSERT_TRUE(utc);
    platform::TimeZone::setDefault(*utc);
    platform::Locale::setCurrent(platform::Locale("en_US"));
    clock_.emplace(platform::Date(kMarchThird0907));
    sink_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(sink_);
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::testing::resetAll();
    clock_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    fs::remove_all(root_);
  }
  // Set-up without the console, which would repeat every line on standard error.
  void setUpLogging() {
    LogManager::setUpLogging();
    platform::Log::removeSink(platform::Log::consoleSink());
  }
  std::vector<std::string> logFileNames() {
    LogManager::fileLogger()->flush();
    std::vector<std::string> names;
    for (const auto& path : LogManager::fileLogger()->logFileManager()->sortedLogFilePaths())
      names.push_back(path.filename().string());
    return names;
  }
  // Lines of 1,040 bytes in the file ("2024-03-03T09:07:00.000Z VERBOSE [App] ", 1,000 letters
  // and the line end) until the current file has just reached 1 MiB.
  void fillCurrentFile() {
    const std::string kilobyte(1000, 'x');
    for (int i = 0; i < (1048576 + 1039) / 1040; ++i)
      LogManager::addLog("", kilobyte);
  }
  // Every line then fills a file of its own.
  static void useTinyFiles() { LogManager::fileLogger()->setMaximumFileSize(1); }
  // Files are named on the logger's queue when their first line is written: the lines written
  // so far are in place before the time moves on.
  void advanceMinutes(int minutes) {
    LogManager::fileLogger()->flush();
    clock_->clock().setWallTime(
        platform::Date(clock_->clock().now().timeIntervalSince1970 + 60.0 * minutes));
  }
  static std::string name(const std::string& date) {
    return platform::Bundle::main().bundleIdentifier() + date + "_log_file";
  }

  fs::path root_;
  std::optional<platform::testing::VirtualClockScope> clock_;
  std::shared_ptr<platform::RecordingLogSink> sink_;
};

TEST_F(LogManagerTest, LinesCarryTheDeviceOnlyWithBothNameAndIdentifier) {
  struct Case {
    const char* operation;
    const char* text;
    std::optional<std::string> localName, uuid;
    const char* line;
  };
  const Case cases[] = {
      {"", "x", "Dev", "U1", "x Local Name - Dev UUID - U1"},
      {"", "x", "Dev", std::nullopt, "x"},
      {"", "x", std::nullopt, "U1", "x"},
      {"Connect to Device - ", "now", std::nullopt, std::nullopt, "Connect to Device - now"},
  };
  for (const Case& c : cases) {
    sink_->clear();
    vantaline::CrashReporter::shared().reset();
    LogManager::addLog(c.operation, c.text, c.localName, c.uuid);
    ASSERT_EQ(sink_->records().size(), 1u) << c.line;
    EXPECT_EQ(sink_->records()[0].message, c.line);
    EXPECT_EQ(sink_->records()[0].level, platform::LogLevel::Verbose);
    EXPECT_EQ(vantaline::CrashReporter::shared().breadcrumbs(), std::vector<std::string>{c.line});
  }
}

// A long-running app keeps only the latest breadcrumbs, as a crash report carries only those.
TEST_F(LogManagerTest, TheCrashReporterKeepsTheLatestBreadcrumbs) {
  platform::Log::removeSink(platform::Log::consoleSink());
  const size_t limit = vantaline::CrashReporter::maximumBreadcrumbs;
  for (size_t i = 0; i <= limit; ++i)
    LogManager::addLog("", "line " + std::to_string(i));
  auto crumbs = vantaline::CrashReporter::shared().breadcrumbs();
  ASSERT_EQ(crumbs.size(), limit);
  EXPECT_EQ(crumbs.front(), "line 1");
  EXPECT_EQ(crumbs.back(), "line " + std::to_string(limit));
}

TEST_F(LogManagerTest, FileNamesFollowTheClockStyleOfThePhonesLocale) {
  setUpLogging();
  LogManager::addLog("", "first");
  EXPECT_EQ(logFileNames(), std::vector<std::string>{name("Mar 3, 2024, 09:07 AM")});

  // A 24-hour locale at 21:07 keeps the AM/PM marker beside the 24-hour digits.
  platform::testing::resetAll();
  platform::Sandbox::setRoot(root_ / "second");
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  advanceMinutes(12 * 60);
  setUpLogging();
  LogManager::addLog("", "second");
  EXPECT_EQ(logFileNames(), std::vector<std::string>{name("Mar 3, 2024, 21:07 PM")});
}

TEST_F(LogManagerTest, PastOneMebibyteANewFileBeginsAndAThirdRemovesTheOldest) {
  setUpLogging();
  // A stray file of the folder counts as a log file.
  ASSERT_TRUE(platform::files::writeTextAtomically(LogManager::logsFolder() / "notes.txt", "x"));
  fillCurrentFile();
  EXPECT_EQ(logFileNames(), (std::vector<std::string>{name("Mar 3, 2024, 09:07 AM"), "notes.txt"}));
  EXPECT_GE(fs::file_size(LogManager::logsFolder() / name("Mar 3, 2024, 09:07 AM")), 1048576u);

  advanceMinutes(1);
  fillCurrentFile();
  EXPECT_EQ(logFileNames(), (std::vector<std::string>{name("Mar 3, 2024, 09:08 AM"),
                                                      name("Mar 3, 2024, 09:07 AM")}));
  advanceMinutes(1);
  LogManager::addLog("", "third file");
  EXPECT_EQ(logFileNames(), (std::vector<std::string>{name("Mar 3, 2024, 09:09 AM"),
                                                      name("Mar 3, 2024, 09:08 AM")}));
}

TEST_F(LogManagerTest, ARollDeletesTheOlderOfTwoFilesAndTheOnlyOneOfOne) {
  setUpLogging();
  useTinyFiles();
  LogManager::addLog("", "one");
  advanceMinutes(1);
  LogManager::addLog("", "two");
  ASSERT_EQ(logFileNames().size(), 2u);

  LogManager::rollLogFile();
  EXPECT_EQ(logFileNames(), std::vector<std::string>{name("Mar 3, 2024, 09:08 AM")});
  LogManager::rollLogFile();
  EXPECT_EQ(logFileNames(), std::vector<std::string>{});
  // The next line begins a new file.
  LogManager::addLog("", "three");
  EXPECT_EQ(logFileNames().size(), 1u);
}

std::vector<std::pair<std::string, std::string>> unzipEntries(const fs::path& archive) {
  std::vector<std::pair<std::string, std::string>> entries;
  unzFile zip = unzOpen64(archive.c_str());
  if (!zip)
    return entries;
  for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
    char entryName[512];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(zip, &info, entryName, sizeof entryName, nullptr, 0, nullptr, 0);
    std::string content(info.uncompressed_size, '\0');
    unzOpenCurrentFile(zip);
    unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
    unzCloseCurrentFile(zip);
    entries.emplace_back(entryName, content);
  }
  unzClose(zip);
  return entries;
}

TEST_F(LogManagerTest, TheArchiveHoldsBothFilesAndIsNeverStale) {
  setUpLogging();
  useTinyFiles();
  LogManager::addLog("", "in the first file");
  advanceMinutes(1);
  LogManager::addLog("", "in the second file");
  // The second file is begun on the logger's queue, and beginning a file prunes the folder with
  // strays counted: the stray goes in only once that is done.
  LogManager::fileLogger()->flush();
  // A file of the folder that is not one of the app's log files stays out of the archive.
  fs::create_directories(LogManager::logsFolder());
  std::ofstream(LogManager::logsFolder() / "notes.txt") << "a@b";
  ASSERT_TRUE(fs::exists(LogManager::logsFolder() / "notes.txt"));

  auto bytes = LogManager::makeLogArchive();
  ASSERT_TRUE(bytes);
  const fs::path archive = platform::Sandbox::documents() / LogManager::archiveName();
  EXPECT_EQ(LogManager::archiveName(), platform::Bundle::main().bundleIdentifier() + "_log.zip");
  EXPECT_EQ(fs::file_size(archive), bytes->size());
  auto entries = unzipEntries(archive);
  ASSERT_EQ(entries.size(), 2u);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries[0].first, name("Mar 3, 2024, 09:07 AM"));
  EXPECT_NE(entries[0].second.find("in the first file"), std::string::npos);
  EXPECT_EQ(entries[1].first, name("Mar 3, 2024, 09:08 AM"));
  EXPECT_NE(entries[1].second.find("in the second file"), std::string::npos);

  // Without a logs folder packing fails: nothing is answered and the earlier archive is gone.
  platform::testing::resetAll();
  ASSERT_TRUE(platform::files::remove(LogManager::logsFolder()));
  EXPECT_FALSE(LogManager::makeLogArchive());
  EXPECT_FALSE(fs::exists(archive));
}

TEST_F(LogManagerTest, ASignedInLaunchWritesOneVersionLine) {
  const auto versionLines = [&] {
    int n = 0;
    for (const auto& record : sink_->records())
      n += record.message.find(" (1)") != std::string::npos;
    return n;
  };
  LogManager::shared();
  platform::ui::Application::shared().launch();
  EXPECT_EQ(versionLines(), 0);  // signed out

  ASSERT_TRUE(
      platform::files::writeTextAtomically(platform::Sandbox::documents() / "userLoggedIn", ""));
  vantaline::CrashReporter::shared().reset();
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::Application::didFinishLaunchingNotification);
  ASSERT_EQ(versionLines(), 1);
  EXPECT_EQ(sink_->records().back().message,
            vantaline::localized("version_label_text") + " 1.0.0 (1)");
  EXPECT_TRUE(vantaline::CrashReporter::shared().breadcrumbs().empty());

  // Without a build number there is no line.
  ASSERT_TRUE(platform::files::writeTextAtomically(
      root_ / "bundle/Info.plist",
      "<plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key><string>1.0.0</string>"
      "</dict></plist>"));
  platform::Bundle::setResourceRoot(root_ / "bundle");
  LogManager::shared().appLaunched();
  EXPECT_EQ(versionLines(), 1);
}

}  // namespace
}  // namespace apptest
