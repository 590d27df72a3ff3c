// The app-wide formatters and the locale's decimal separator: the log files' date in a 12-hour
// and a 24-hour locale, device timestamps read in the phone's zone, and "," or "." by locale.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/DeviceTimestampFormatter.h"
#include "logging/LogFileManager.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "ui/DecimalSeparator.h"

namespace apptest::sharedformatters {
namespace {

// 5 March 2024 14:07:00 UTC.
constexpr double k20240305140700Utc = 1709647620;

class SharedFormattersTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::Locale::setCurrent(std::nullopt);
    platform::TimeZone::setDefault(std::nullopt);
  }
};

TEST_F(SharedFormattersTest, LogFileDatesFollowTheLocalesClockAndKeepTheDayPeriod) {
  const struct {
    const char* locale;
    const char* date;
  } cases[] = {{"en_US", "Mar 5, 2024, 02:07 PM"}, {"de_DE", "Mar 5, 2024, 14:07 PM"}};
  for (const auto& c : cases) {
    // A new process: the formatter is made at its first use.
    platform::testing::resetAll();
    platform::ui::AppHarness app;
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    platform::Locale::setCurrent(platform::Locale(c.locale));
    platform::Clock::virtualClock()->setWallTime(platform::Date(k20240305140700Utc));
    EXPECT_EQ(vantaline::LogFileManager::fileNameDate(), c.date) << c.locale;
    platform::Locale::setCurrent(std::nullopt);
  }
}

TEST_F(SharedFormattersTest, DeviceTimestampsAreReadInThePhonesZone) {
  for (const char* zone : {"UTC", "Asia/Tokyo", "America/New_York"}) {
    platform::TimeZone::setDefault(platform::TimeZone::create(zone));
    const auto read = vantaline::deviceTimestampFormatter()->date("20240305140700");
    ASSERT_TRUE(read) << zone;
    const int offset = platform::TimeZone::current().secondsFromGMT(*read);
    EXPECT_EQ(read->timeIntervalSince1970, k20240305140700Utc - offset) << zone;
  }
}

TEST_F(SharedFormattersTest, TheDecimalSeparatorIsTheCurrentLocales) {
  const struct {
    const char* locale;
    const char* separator;
  } cases[] = {{"de_DE", ","}, {"en_US", "."}, {"fr_FR", ","}, {"de_DE", ","}};
  for (const auto& c : cases) {
    platform::Locale::setCurrent(platform::Locale(c.locale));
    EXPECT_EQ(vantaline::currentDecimalSeparator(), c.separator) << c.locale;
  }
}

}  // namespace
}  // namespace apptest::sharedformatters
