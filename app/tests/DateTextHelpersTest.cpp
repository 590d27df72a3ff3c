// Date and time texts of the helpers the screens share, on the virtual clock in fixed zones:
// parsing a displayed date and time (month-first and day-first numeric dates), today's time of
// day on daylight-saving days, yesterday's date across a change, month and weekday names in
// other languages, re-written date texts (the weekday in the phone's language) and the phone's
// hour cycle; times of day turned into the other form (stray characters, "ja" phones, the
// selected region), the day-month format by language and profile region, displayed dates in the
// future; and the region codes of the shipped countries that the regional formats go by.
#include <gtest/gtest.h>

#include "base/AppLanguage.h"
#include "base/TimeFormat.h"
#include "data/UserProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "region/RegionSettingsManager.h"
#include "tests/AppTestSupport.h"
#include "tests/DataTestSupport.h"
#include "ui/ComponentContext.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"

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
    if (date) {
      EXPECT_EQ(wall(*date), *c.expected);
    }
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

TEST_F(DateTextHelpersTest, ARewrittenDateTakesItsWeekdayFromThePhone) {
  inZone("Europe/Berlin");
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  struct Case {
    const char* text;
    bool longStyle, withWeekday, monthDay;
    const char* expected;
  };
  const Case cases[] = {
      {"Mar 10, 2024", false, false, false, "Mar 10, 2024"},
      {"Mar 10, 2024", true, false, false, "March 10, 2024"},
      {"Mar 10, 2024", false, true, false, "Sonntag Mar 10, 2024"},
      {"Mar 10, 2024", true, true, false, "Sonntag March 10, 2024"},
      {"Mar 10, 2024", false, false, true, "Mar 10"},
      {"10.03.2024", false, true, false, ""},
      {"", true, true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.longStyle) +
                 std::to_string(c.withWeekday) + std::to_string(c.monthDay));
    EXPECT_EQ(vantaline::reformatDateString(c.text, "en_US", c.longStyle, c.withWeekday, false,
                                            c.monthDay),
              c.expected);
  }
}

// A day as formatDate() writes it in a language reads back as that day: in the languages whose
// order is not "MMM dd, yyyy" (Arabic with its own digits and comma, German) as in English.
TEST_F(DateTextHelpersTest, ADayWrittenInTheLanguageIsRewrittenAsThatDay) {
  inZone("Europe/Berlin");
  const Date day(1'710'064'800.0);  // 2024-03-10 11:00 in Berlin
  for (const char* language : {"en_US", "de", "ar", "ja"}) {
    SCOPED_TRACE(language);
    const std::string written = vantaline::formatDate(day, 3600, language, false);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(vantaline::reformatDateString(written, language, false, false, false, false),
              written);
  }
}

// A phone whose zone skips its midnight that day (clocks forward at 00:00) still rewrites the
// day, in every form, rather than losing it.
TEST_F(DateTextHelpersTest, ADayWhoseMidnightThePhoneSkipsIsStillRewritten) {
  struct Case {
    const char* zone;
    const char* text;
  };
  const Case cases[] = {
      {"America/Santiago", "Sep 08, 2024"},
      {"America/Havana", "Mar 10, 2024"},
      {"Asia/Beirut", "Mar 31, 2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    inZone(c.zone);
    EXPECT_EQ(vantaline::reformatDateString(c.text, "en_US", false, false, false, false), c.text);
    const std::string weekday =
        vantaline::reformatDateString(c.text, "en_US", false, true, false, false);
    EXPECT_EQ(weekday, "Sunday " + std::string(c.text));
    EXPECT_EQ(vantaline::reformatDateString(c.text, "en_US", false, false, false, true),
              std::string(c.text).substr(0, 6));
  }
}

TEST_F(DateTextHelpersTest, MonthsCompareAndOffsetsBeyondAnyZoneFallBackToThePhones) {
  inZone("America/New_York");
  at(1'710'086'400.0);  // 2024-03-10 12:00 in New York
  struct Case {
    const char* first;
    const char* second;
    bool onOrAfter;
  };
  const Case cases[] = {
      {"March 2024", "March 2024", true},
      {"April 2024", "March 2024", true},
      {"February 2024", "March 2024", false},
      {"January 2025", "December 2024", true},
      {"December 2023", "January 2024", false},
      // A text that does not read counts as now (March 2024).
      {"soon", "March 2024", true},
      {"soon", "April 2024", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    EXPECT_EQ(vantaline::isMonthNotAfter(c.first, c.second, "en_US"), c.onOrAfter);
  }
  for (const char* language : {"en-US", "de", "ja"}) {
    platform::UserDefaults::standard()->setObject(platform::Value(language),
                                                  vantaline::appLanguageDefaultsKey);
    EXPECT_EQ(vantaline::dateFormatTemplate(false), "MMM dd, yyyy") << language;
  }
  platform::UserDefaults::standard()->setObject(platform::Value("en-US"),
                                                vantaline::appLanguageDefaultsKey);
  const Date noon = Date::now();
  EXPECT_EQ(vantaline::timeString(noon, -18000), "11:00\u202FAM");
  EXPECT_EQ(vantaline::timeString(noon, 3600), "5:00\u202FPM");
  EXPECT_EQ(vantaline::timeString(noon, 90 * 3600), "12:00\u202FPM") << "no zone has that offset";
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

// The phone's locale, the selected country, the direction and the caller's locale decide how a
// displayed time of day is turned into the other form.
TEST_F(DateTextHelpersTest, ATimeOfDayTurnsIntoTheOtherForm) {
  struct Case {
    const char* device;
    std::optional<std::string> country;
    bool to24Hour;
    const char* text;
    const char* locale;
    const char* expected;
  };
  const Case cases[] = {
      // To 24 hours: stray characters go before reading; a text that does not read stays whole.
      {"en_US", "US", true, "7:05 PM", "en_US", "19:05"},
      {"en_US", "US", true, "7:05 PM!", "en_US", "19:05"},
      {"en_US", "US", true, "7:05\u202FPM", "en_US", "19:05"},
      {"en_US", "US", true, "(7:05 PM)", "de", "19:05"},
      {"en_US", "US", true, "half past seven!", "en_US", "half past seven!"},
      {"en_US", "US", true, "7:05", "en_US", "7:05"},
      {"de_DE", "DE", true, "7:05 PM", "de", "19:05"},
      // On a "ja" phone both directions read the marker first, in the phone's locale.
      {"ja_JP", "JP", true, "午後7:05", "en_US", "19:05"},
      // A time the app wrote in its own language reads in that language too.
      {"ja_JP", "JP", true, "7:05 PM", "en_US", "19:05"},
      {"de_DE", "DE", true, "7:05 م", "ar", "19:05"},
      // To 12 hours on a phone with a 12-hour clock: the written text loses the stray characters,
      // as does a text that does not read.
      {"en_US", "US", false, "19:05", "en_US", "7:05 PM"},
      {"en_US", "US", false, "7:05 AM", "en_US", "7:05 AM"},
      {"en_US", "US", false, "soon?!", "en_US", "soon"},
      // ... with a 24-hour clock: the caller's day-period marker only in "EU", "AF" and "ME".
      {"de_DE", "US", false, "19:05", "ko", "7:05 PM"},
      {"de_DE", "DE", false, "19:05", "ko", "오후 7:05"},
      {"de_DE", "ZA", false, "19:05!", "ko", "오후 7:05"},
      {"de_DE", std::nullopt, false, "19:05", "ko", "7:05 PM"},
      {"de_DE", "DE", false, "soon", "de", ""},
      {"de_DE", "US", false, "7:05 PM", "en_US", "7:05 PM"},
      {"de_DE", "DE", false, "7:05 م", "ar", "7:05 م"},
      {"ja_JP", "US", false, "7:05 PM", "en_US", "7:05 PM"},
      {"ja_JP", "JP", false, "19:05", "ja", "7:05 PM"},
  };
  inZone("Europe/Berlin");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.country.value_or("-") + " " + c.text);
    platform::Locale::setCurrent(platform::Locale(c.device));
    vantaline::RegionSettingsManager::shared().setSelectedCountry(c.country);
    EXPECT_EQ(vantaline::convertTimeString(c.text, c.to24Hour, c.locale), c.expected);
  }
  EXPECT_EQ(vantaline::convertTimeString("7:05 PM!", std::nullopt, "en_US"), "7:05 PM!")
      << "no choice of form";
  // A mark with a combining accent is another character.
  EXPECT_EQ(vantaline::strippedTimeText("a!\u0301b?"), "a!\u0301b");
}

// A named day is written in two digits wherever a pattern comes from ("Jan 06" beside
// "Jan 06, 2025"); numeric days and quoted text keep theirs.
TEST_F(DateTextHelpersTest, ANamedDayTakesTwoDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"MMM d", "MMM dd"},
      {"d. MMM", "dd. MMM"},
      {"d 'de' MMM", "dd 'de' MMM"},
      {"MMM dd", "MMM dd"},
      {"M/d", "M/d"},
      {"EEE d MMM", "EEE dd MMM"},
      {"'day' d MMM", "'day' dd MMM"},
  };
  for (const auto& [pattern, padded] : cases)
    EXPECT_EQ(vantaline::twoDigitDayPattern(pattern), padded) << pattern;
}

TEST_F(DateTextHelpersTest, TheDayMonthFormatGoesByLanguageThenByTheProfilesRegion) {
  struct Case {
    const char* language;
    std::optional<std::string> profileCountry;  // none: no profile
    const char* expected;
  };
  const Case cases[] = {
      {"en-US", "DE", "MMM dd"},      {"en-GB", "US", "dd MMM"},      {"fr", "US", "dd MMM"},
      {"it", std::nullopt, "dd MMM"}, {"de", "US", "dd. MMM"},        {"es", "US", "dd 'de' MMM"},
      {"nl", "DE", "dd MMM"},         {"nl", "AE", "dd MMM"},         {"nl", "ZA", "dd MMM"},
      {"nl", "US", "MMM dd"},         {"nl", std::nullopt, "MMM dd"}, {"nl", "", "MMM dd"},
      {"nl", "XX", "MMM dd"},
  };
  ASSERT_TRUE(manager().openDatabaseSynchronously());
  int user = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.profileCountry.value_or("no profile"));
    platform::UserDefaults::standard()->setObject(platform::Value(c.language),
                                                  vantaline::appLanguageDefaultsKey);
    // Each case signs in a user of its own, with a profile or without one.
    const std::string email = "user" + std::to_string(++user) + "@example.com";
    vantaline::UserProfileManager::setCurrentUserEmail(email);
    if (c.profileCountry) {
      vantaline::UserProfile profile;
      profile.setEmailAddress(email);
      profile.setCountry(*c.profileCountry);
      storeRecord(profile);
    }
    EXPECT_EQ(vantaline::dayMonthFormat(), c.expected);
  }
}

TEST_F(DateTextHelpersTest, ADisplayedDateIsInTheFutureOnlyWhenItReadsAndLiesAfterNow) {
  inZone("America/New_York");
  at(1'703'980'800.0);  // 2023-12-30 19:00 in New York
  struct Case {
    const char* text;
    std::optional<std::string> country;
    bool future;
  };
  const Case cases[] = {
      {"Dec 31, 2023", "US", true},  {"31 Dec, 2023", "DE", true}, {"Dec 30, 2023", "US", false},
      {"Jan 01, 2023", "US", false}, {"12/31/2023", "US", true},   {"12/31/2023", "DE", false},
      {"31/12/2023", "DE", true},    {"next year", "US", false},   {"", "US", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(c.country);
    EXPECT_EQ(vantaline::isFutureDateString(c.text), c.future);
  }
}

}  // namespace
}  // namespace apptest
