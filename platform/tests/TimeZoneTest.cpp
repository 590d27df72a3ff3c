#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/tests/TestDates.h"

using platform::Locale;
using platform::TimeZone;
using platform::testdates::utc;

TEST(TimeZone, KnownAndUnknownIdentifiers) {
  for (const char* id : {"Europe/Berlin", "UTC", "GMT", "America/New_York", "Asia/Tokyo"}) {
    auto zone = TimeZone::create(id);
    ASSERT_TRUE(zone) << id;
    EXPECT_EQ(zone->identifier(), id);
  }
  for (const char* id : {"", "Not/AZone", "Europe/Berlinn", "GMT+99"})
    EXPECT_FALSE(TimeZone::create(id)) << id;
}

// A change of the default zone tells the app at once that its day may have changed; setting the
// zone in use again, or the reset between tests, tells nobody.
TEST(TimeZone, AChangeOfTheDefaultZonePostsTheDayChange) {
  platform::testing::resetAll();
  std::vector<std::string> zones;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      TimeZone::kDayChangedNotification,
      [&](const platform::Notification&) { zones.push_back(TimeZone::current().identifier()); });
  TimeZone::setDefault(TimeZone::create("Europe/Berlin"));
  TimeZone::setDefault(TimeZone::create("Europe/Berlin"));
  TimeZone::setDefault(TimeZone::create("America/New_York"));
  EXPECT_EQ(zones, (std::vector<std::string>{"Europe/Berlin", "America/New_York"}));
  platform::testing::resetAll();
  EXPECT_EQ(zones.size(), 2u);
  EXPECT_EQ(std::string(TimeZone::kDayChangedNotification), "NSCalendarDayChangedNotification")
      << "the name the app's day-change watch posts";
}

TEST(TimeZone, OffsetAndDaylightSavingFollowTheDate) {
  auto berlin = *TimeZone::create("Europe/Berlin");
  auto winter = utc(2023, 1, 15, 12);
  auto summer = utc(2023, 7, 15, 12);
  EXPECT_EQ(berlin.secondsFromGMT(winter), 3600);
  EXPECT_EQ(berlin.secondsFromGMT(summer), 7200);
  EXPECT_FALSE(berlin.isDaylightSavingTime(winter));
  EXPECT_TRUE(berlin.isDaylightSavingTime(summer));
  EXPECT_EQ(berlin.daylightSavingTimeOffset(winter), 0.0);
  EXPECT_EQ(berlin.daylightSavingTimeOffset(summer), 3600.0);
  // The change happens at 01:00 UTC on the last Sunday of March.
  EXPECT_EQ(berlin.secondsFromGMT(utc(2023, 3, 26, 0, 59, 59)), 3600);
  EXPECT_EQ(berlin.secondsFromGMT(utc(2023, 3, 26, 1)), 7200);

  auto newYork = *TimeZone::create("America/New_York");
  EXPECT_EQ(newYork.abbreviation(winter), "EST");
  EXPECT_EQ(newYork.abbreviation(summer), "EDT");
  EXPECT_EQ(TimeZone::create("UTC")->secondsFromGMT(summer), 0);
}

TEST(TimeZone, FixedOffsets) {
  struct Case {
    int seconds;
    const char* identifier;
  } cases[] = {{0, "GMT"}, {3600, "GMT+0100"}, {-12600, "GMT-0330"}, {64800, "GMT+1800"}};
  for (const auto& c : cases) {
    auto zone = TimeZone::createWithSecondsFromGMT(c.seconds);
    ASSERT_TRUE(zone) << c.seconds;
    EXPECT_EQ(zone->identifier(), c.identifier);
    EXPECT_EQ(zone->secondsFromGMT(utc(2023, 7, 1)), c.seconds);
    EXPECT_FALSE(zone->isDaylightSavingTime(utc(2023, 7, 1)));
  }
  EXPECT_FALSE(TimeZone::createWithSecondsFromGMT(64801));
  EXPECT_FALSE(TimeZone::createWithSecondsFromGMT(-64801));
  // A custom identifier reads as the same fixed offset.
  EXPECT_EQ(TimeZone::create("GMT+01:00")->identifier(), "GMT+0100");
}

TEST(TimeZone, DefaultCanBeSetAndIsResetBetweenTests) {
  auto system = TimeZone::current();
  TimeZone::setDefault(*TimeZone::create("Asia/Tokyo"));
  EXPECT_EQ(TimeZone::current().identifier(), "Asia/Tokyo");
  platform::testing::resetAll();
  EXPECT_EQ(TimeZone::current(), system);
}

TEST(Locale, CodesAndCurrent) {
  struct Case {
    const char* identifier;
    std::optional<std::string> language;
    std::optional<std::string> region;
  } cases[] = {{"en_US_POSIX", "en", "US"},
               {"de_DE", "de", "DE"},
               {"ja_JP", "ja", "JP"},
               {"en-GB", "en", "GB"},
               {"fr", "fr", std::nullopt}};
  for (const auto& c : cases) {
    Locale locale(c.identifier);
    EXPECT_EQ(locale.identifier(), c.identifier);
    EXPECT_EQ(locale.languageCode(), c.language) << c.identifier;
    EXPECT_EQ(locale.regionCode(), c.region) << c.identifier;
  }

  auto system = Locale::current();
  Locale::setCurrent(Locale("de_DE"));
  EXPECT_EQ(Locale::current().identifier(), "de_DE");
  platform::testing::resetAll();
  EXPECT_EQ(Locale::current(), system);
}

TEST(Locale, LanguageNamesAreWrittenInTheLocalesLanguage) {
  struct Case {
    const char* locale;
    const char* language;
    std::optional<std::string> name;
  } cases[] = {{"en-US", "de", "German"},   {"en-US", "de-DE", "German"},
               {"de-DE", "en", "Englisch"}, {"en-US", "ar", "Arabic"},
               {"en-US", "", std::nullopt}, {"en-US", "qq", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(Locale(c.locale).displayNameForLanguage(c.language), c.name)
        << c.locale << " " << c.language;
}

TEST(Locale, CurrencySymbolsComeFromTheLocaleAndNoneForAnUnknownCode) {
  const struct {
    const char* code;
    std::optional<std::string> symbol;
  } cases[] = {{"USD", "$"},       {"EUR", "\u20AC"},     {"GBP", "\u00A3"},
               {"", std::nullopt}, {"XQQ", std::nullopt}, {"usd1", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(Locale("en_US").currencySymbol(c.code), c.symbol) << c.code;
}
