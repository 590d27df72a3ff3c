// Date and time texts of the helpers the screens share, on the virtual clock in fixed zones:
// parsing a displayed date and time (month-first and day-first numeric dates), today's time of
// day on daylight-saving days, yesterday's date across a change, month and weekday names in
// other languages, re-written date texts and the phone's hour cycle; and the region codes of the
// shipped countries that the regional formats go by.
#include <gtest/gtest.h>

#include "base/AppLanguage.h"
#include "base/TimeFormat.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "region/RegionSettingsManager.h"
#include "tests/DataTestSupport.h"
#include "ui/HistoryDates.h"

namespace apptest {
namespace {

using platform::Date;
using vantaline::parseDateTimeString;

class DateTextHelpersTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    platform::Locale::setCurrent(platform::Locale("en_US"));
  }
  void TearDown() override {
    platform::Locale::setCurrent(std::nullopt);
    platform::TimeZone::setDefault(std::nullopt);
    DataTest::TearDown();
  }
  static void inZone(const char* zone) {
    platform::TimeZone::setDefault(platform::TimeZone::create(zone));
  }
  static void at(double seconds) {
    platform::Clock::source().asVirtualClock()->setWallTime(Date(seconds));
  }
  // Year, month, day, hour and minute of the date on the device's calendar.
  static std::vector<int> wall(Date date) {
    using C = platform::Calendar::Component;
    const auto calendar = platform::Calendar::current();
    return {calendar.component(C::year, date), calendar.component(C::month, date),
            calendar.component(C::day, date), calendar.component(C::hour, date),
            calendar.component(C::minute, date)};
  }
};

TEST_F(DateTextHelpersTest, ADisplayedDateAndTimeReadsInTheDevicesZone) {
  struct Case {
    const char* zone;
    const char* text;
    const char* timeFormat;
    bool northAmerica;
    std::optional<std::vector<int>> expected;
  };
  const Case cases[] = {
      {"America/New_York", "Jan 05, 2024 7:05 PM", "h:mm a", false,
       std::vector<int>{2024, 1, 5, 19, 5}},
      {"Europe/Berlin", "05 Jan, 2024 7:05 PM", "h:mm a", false,
       std::vector<int>{2024, 1, 5, 19, 5}},
      {"Asia/Tokyo", "05/01/2024 19:05", "HH:mm", false, std::vector<int>{2024, 1, 5, 19, 5}},
      {"Asia/Tokyo", "05/01/2024 19:05", "HH:mm", true, std::vector<int>{2024, 5, 1, 19, 5}},
      {"Europe/Berlin", "Mar 31, 2024 ", "", false, std::vector<int>{2024, 3, 31, 0, 0}},
      {"Europe/Berlin", "31.03.2024 19:05", "HH:mm", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.text);
    inZone(c.zone);
    const auto date = parseDateTimeString(c.text, c.timeFormat, c.northAmerica);
    ASSERT_EQ(date.has_value(), c.expected.has_value());
    if (date)
      EXPECT_EQ(wall(*date), *c.expected);
  }
}

TEST_F(DateTextHelpersTest, TodaysTimeOfDayAndYesterdayOnDaylightSavingDays) {
  struct Case {
    const char* zone;
    double now;  // a daylight-saving day there
    const char* yesterday;
  };
  const Case cases[] = {
      {"America/New_York", 1'710'086'400.0, "Mar 09, 2024"},  // 2024-03-10 12:00 EDT (+1 h)
      {"Europe/Berlin", 1'730'030'400.0, "Oct 26, 2024"},     // 2024-10-27 13:00 CET (-1 h)
      {"Asia/Tokyo", 1'710'046'800.0, "Mar 09, 2024"},        // 2024-03-10 14:00 JST
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    inZone(c.zone);
    at(c.now);
    // Three thirty is the wall clock's, not three and a half hours after midnight.
    EXPECT_EQ(vantaline::displayTimeString(3, 30, false, "en_US"), "3:30 AM");
    EXPECT_EQ(vantaline::displayTimeString(15, 30, true, "en_US"), "15:30");
    EXPECT_EQ(vantaline::yesterdayDateString("en_US"), c.yesterday);
  }
}

TEST_F(DateTextHelpersTest, NamesAndRewrittenTextsInOtherLanguages) {
  inZone("Asia/Tokyo");
  const Date sunday(1'710'046'800.0);  // Sunday 2024-03-10 in Tokyo
  struct Case {
    const char* language;
    const char* month;
  };
  const Case cases[] = {{"en-US", "March"}, {"de", "März"}, {"ja", "3月"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    platform::UserDefaults::standard()->setObject(platform::Value(c.language),
                                                  vantaline::appLanguageDefaultsKey);
    platform::Locale::setCurrent(platform::Locale(c.language));
    EXPECT_EQ(vantaline::monthName(sunday), c.month);
    EXPECT_EQ(vantaline::englishWeekdayName(sunday), "Sunday") << "whatever the language";
  }
  EXPECT_EQ(vantaline::convertDateString("2024-03-10", "yyyy-MM-dd", "dd.MM.yyyy", "de"),
            "10.03.2024");
  EXPECT_EQ(vantaline::convertDateString("10 March", "yyyy-MM-dd", "dd.MM.yyyy", "de"), "");
}

TEST_F(DateTextHelpersTest, ThePhonesHourCycle) {
  const std::pair<const char*, bool> cases[] = {
      {"en_US", true}, {"de_DE", false}, {"ja_JP", false}, {"en_GB", false}};
  for (const auto& [locale, twelveHour] : cases) {
    SCOPED_TRACE(locale);
    platform::Locale::setCurrent(platform::Locale(locale));
    EXPECT_EQ(vantaline::is12HourTimeFormat(), twelveHour);
  }
}

TEST_F(DateTextHelpersTest, TheShippedCountriesKeepTheirRegionInTheRegionCode) {
  auto countries = vantaline::RegionSettingsManager::shared().sortedCountryList();
  ASSERT_TRUE(countries && !countries->empty());
  const std::pair<const char*, const char*> cases[] = {
      {"US", "NA"}, {"DE", "EU"}, {"AE", "ME"}, {"ZA", "AF"}};
  for (const auto& [code, region] : cases) {
    SCOPED_TRACE(code);
    auto found = std::find_if(countries->begin(), countries->end(),
                              [&](const auto& country) { return country.countryCode == code; });
    ASSERT_NE(found, countries->end());
    EXPECT_EQ(found->regionCode, region);
    EXPECT_NE(found->regionName, region) << "the region name is the display name";
  }
}

}  // namespace
}  // namespace apptest
