/*
 * Drives the process-wide log and checks what arrives at its sinks: which levels pass, what a
 * record holds, that text is left alone, and that nothing is lost between threads. The fixture
 * resets the shared state, installs a stopped clock and puts a recording sink in place of the
 * console, so tests read records back instead of parsing output. Tests about the console attach it
 * again, or let a reset do so, and capture stderr around the writes. The last test reaches the log
 * from outside, through image lookups that fail.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ImageAsset.h"

using platform::Date;
using platform::Log;
using platform::Logger;
using platform::LogLevel;
using platform::RecordingLogSink;

namespace {

// A clock that stands still at a known time, so the time stamp of a line is predictable.
class FixedClock final : public platform::ClockSource {
 public:
  explicit FixedClock(Date date) : date_(date) {}
  Date now() override { return date_; }
  // The monotonic time stays at its initial value, so no interval measured on this clock ever
  // grows.
  platform::MonotonicTime monotonicNow() override { return {}; }
  // Returns at once: a real sleep would only delay the test, as this clock does not move anyway.
  void sleepFor(platform::Duration) override {}

 private:
  Date date_;
};

// 2023-11-14T22:13:20.250Z
constexpr Date kFixedDate(1700000000.25);

class LogTest : public ::testing::Test {
 protected:
  // The reset has to come first, because it detaches added sinks and brings the console back; done
  // later it would undo the two sink calls below.
  void SetUp() override {
    platform::testing::resetAll();
    platform::Clock::install(std::make_shared<FixedClock>(kFixedDate));
    Log::removeSink(Log::consoleSink());
    Log::addSink(recording);
  }
  void TearDown() override {
    platform::testing::resetAll();
    platform::Clock::installReal();
  }

  // A new one for each test, as the framework builds a new fixture every time. The test keeps its
  // own reference, so the records can still be read after a reset has detached the sink.
  std::shared_ptr<RecordingLogSink> recording = std::make_shared<RecordingLogSink>();
};

TEST_F(LogTest, MinimumLevelFiltersLowerLevels) {
  // Listed from lowest to highest; the expectations rely on the enum comparing in the same order.
  const LogLevel all[] = {LogLevel::Verbose, LogLevel::Debug, LogLevel::Info,
                          LogLevel::Warning, LogLevel::Error, LogLevel::Fatal};
  EXPECT_EQ(Log::minimumLevel(), LogLevel::Verbose);
  for (LogLevel minimum : all) {
    SCOPED_TRACE(platform::logLevelName(minimum));
    // The sink keeps what it got, so the records of the previous minimum have to go before this
    // round's six writes.
    recording->clear();
    Log::setMinimumLevel(minimum);
    for (LogLevel level : all)
      Log::write(level, "[T]", platform::logLevelName(level));
    std::vector<LogLevel> expected;
    for (LogLevel level : all) {
      // The minimum itself passes. With Warning as the minimum, Warning, Error and Fatal are
      // recorded and the three below are not.
      EXPECT_EQ(Log::isEnabled(level), level >= minimum);
      if (level >= minimum)
        expected.push_back(level);
    }
    std::vector<LogLevel> got;
    for (const auto& record : recording->records())
      got.push_back(record.level);
    EXPECT_EQ(got, expected);
  }
}

TEST_F(LogTest, RecordCarriesTagLevelAndClockTime) {
  Logger("[MBRT]").warning("scan timed out");
  Log::write(LogLevel::Info, "", "untagged");

  auto records = recording->records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].level, LogLevel::Warning);
  EXPECT_EQ(records[0].tag, "[MBRT]");
  EXPECT_EQ(records[0].message, "scan timed out");
  EXPECT_EQ(records[0].date, kFixedDate);
  EXPECT_EQ(records[0].text(), "[MBRT] scan timed out");
  // A quarter of a second has an exact binary form, so the stamp ends in .250 with no rounding to
  // allow for.
  EXPECT_EQ(records[0].line(), "2023-11-14T22:13:20.250Z WARNING [MBRT] scan timed out");
  // With an empty tag the text is the message alone, without a leading space.
  EXPECT_EQ(records[1].text(), "untagged");
  EXPECT_EQ(recording->lines(), (std::vector<std::string>{"[MBRT] scan timed out", "untagged"}));
  EXPECT_TRUE(recording->contains("timed out"));
  EXPECT_FALSE(recording->contains("[BLE]"));
}

TEST_F(LogTest, FormatCharactersComeOutVerbatim) {
  // Holds placeholders of both the brace and the percent kind, so using the message as a format
  // string anywhere on the way would change it or fail.
  const std::string message = "name {} {0} {:>10} %s %d %n %% %v 100%";
  Logger("[BLE]").error(message);
  ASSERT_EQ(recording->count(), 1u);
  EXPECT_EQ(recording->records()[0].message, message);

  // Through the console as well: the line is printed as built, with the clock's time.
  Log::addSink(Log::consoleSink());
  ::testing::internal::CaptureStderr();
  Logger("[BLE]").error(message);
  std::string printed = ::testing::internal::GetCapturedStderr();
  // Searches for the line instead of comparing everything, so the line ending does not matter.
  EXPECT_NE(printed.find("2023-11-14T22:13:20.250Z ERROR [BLE] " + message), std::string::npos)
      << printed;
}

TEST_F(LogTest, SinksAreAddedOnceAndRemoved) {
  auto second = std::make_shared<RecordingLogSink>();
  Log::addSink(second);
  // The second add is ignored; otherwise the next write would be counted twice.
  Log::addSink(second);
  Log::write(LogLevel::Info, "[T]", "one");
  EXPECT_EQ(second->count(), 1u);
  // One removal is enough after two adds, so attachments are not counted.
  Log::removeSink(second);
  Log::write(LogLevel::Info, "[T]", "two");
  EXPECT_EQ(second->count(), 1u);
  EXPECT_EQ(recording->count(), 2u);
  Log::removeSink(second);  // not attached: nothing happens
  // A null sink is ignored, and the write after it still reaches the recording sink.
  Log::addSink(nullptr);
  Log::write(LogLevel::Info, "[T]", "three");
  EXPECT_EQ(recording->count(), 3u);
}

TEST_F(LogTest, TheConsoleShowsItsLevelAndAboveWhileTheOtherSinksGetEveryLine) {
  Log::addSink(Log::consoleSink());
  // This limit belongs to the console alone. The log's own minimum stays at Verbose, which is why
  // the recording sink still gets all three lines.
  Log::setConsoleMinimumLevel(LogLevel::Warning);
  ::testing::internal::CaptureStderr();
  Log::write(LogLevel::Info, "[T]", "routine");
  Log::write(LogLevel::Warning, "[T]", "careful");
  Log::write(LogLevel::Error, "[T]", "broken");
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("routine"), std::string::npos) << printed;
  EXPECT_NE(printed.find("WARNING [T] careful"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ERROR [T] broken"), std::string::npos) << printed;
  EXPECT_EQ(recording->count(), 3u);
}

TEST_F(LogTest, ResetRestoresConsoleAndLevel) {
  // Both limits go to the highest level, so the verbose line further down can only be printed if
  // the reset restored both of them and attached the console again.
  Log::setMinimumLevel(LogLevel::Fatal);
  Log::setConsoleMinimumLevel(LogLevel::Fatal);
  platform::testing::resetAll();
  EXPECT_EQ(Log::minimumLevel(), LogLevel::Verbose);
  EXPECT_EQ(Log::consoleMinimumLevel(), LogLevel::Verbose);
  ::testing::internal::CaptureStderr();
  Log::write(LogLevel::Verbose, "[T]", "after reset");
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("VERBOSE [T] after reset"), std::string::npos) << printed;
  EXPECT_EQ(recording->count(), 0u);  // detached by the reset
}

TEST_F(LogTest, LinesFromManyThreadsArriveWhole) {
  constexpr int kThreads = 8;
  constexpr int kLines = 500;
  // Another thread keeps attaching and detaching a sink while the writers run.
  std::atomic<bool> done{false};
  // It adds and removes a sink of its own, so the list of sinks changes all the time while the
  // recording sink, which stays attached, must neither miss a line nor get one twice.
  std::thread churn([&] {
    auto other = std::make_shared<RecordingLogSink>();
    while (!done.load()) {
      Log::addSink(other);
      Log::removeSink(other);
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    // The number is captured by value, because the loop goes on changing its variable while the
    // thread runs.
    writers.emplace_back([t] {
      Logger logger("[W" + std::to_string(t) + "]");
      for (int i = 0; i < kLines; ++i)
        logger.info("line " + std::to_string(i) + " of writer " + std::to_string(t) + " {}%s");
    });
  }
  for (auto& w : writers)
    w.join();
  // Set only after the writers have finished, so the list keeps changing during all of their
  // writes. It must come before the join, as the churn thread loops until it sees the flag.
  done = true;
  churn.join();

  auto records = recording->records();
  ASSERT_EQ(records.size(), static_cast<size_t>(kThreads * kLines));
  std::map<std::string, int> next;  // each writer's lines arrive in its own order
  for (const auto& r : records) {
    // Cuts the number out of the tag: "[W3]" has 4 characters, so one character from position 2
    // gives "3".
    const std::string writer = r.tag.substr(2, r.tag.size() - 3);
    // A writer seen for the first time starts at 0. From then on a lost, repeated, reordered or
    // mixed line fails the comparison.
    int& expected = next[writer];
    ASSERT_EQ(r.message, "line " + std::to_string(expected) + " of writer " + writer + " {}%s");
    ++expected;
  }
  // With 4000 records in total and 500 for each writer found, all 8 writers must be present.
  for (const auto& [writer, count] : next)
    EXPECT_EQ(count, kLines) << writer;
}

TEST_F(LogTest, AMissingImageIsLoggedOncePerNameAsAWarning) {
  auto root = platform::files::makeTemporaryDirectory();
  platform::graphics::Image icon(20, 10);
  // Only the @2x file exists, yet the lookup below finds it under the plain name "Icon".
  ASSERT_TRUE(platform::files::writeFileAtomically(root / "Images/Icon@2x.png", *icon.pngData()));
  platform::Bundle::setResourceRoot(root);
  // Three rounds must leave two lines in all, one for each missing name. The empty name finds
  // nothing either but is not logged.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(platform::ui::imageNamed("Nope"));
    EXPECT_FALSE(platform::ui::imageNamed("Assets.bundle/EU/Nope"));
    EXPECT_FALSE(platform::ui::imageNamed(""));
    EXPECT_TRUE(platform::ui::imageNamed("Icon"));
  }
  EXPECT_EQ(recording->lines(),
            (std::vector<std::string>{"[UI] image not found: Nope",
                                      "[UI] image not found: Assets.bundle/EU/Nope"}));
  EXPECT_EQ(recording->records().at(0).level, LogLevel::Warning);
  // The resource root is shared state, so it is put back before the folder it points to is
  // deleted.
  platform::Bundle::setResourceRoot({});
  std::filesystem::remove_all(root);
}

}  // namespace
