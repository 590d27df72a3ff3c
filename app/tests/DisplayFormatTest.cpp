// The one formatter of what the user reads: counts, decimals, singular and plural, durations,
// times of day in the user's hour cycle with Western digits in every language, months, and
// weights with their limits in kilograms, pounds and stones.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/AppLanguage.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/DataTestSupport.h"
#include "ui/ComponentContext.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using vantaline::UnitType;

class DisplayFormatTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    platform::Locale::setCurrent(platform::Locale("en_US"));
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    saved24Hour_ = vantaline::componentContext().userIs24HourTime;
  }
  void TearDown() override {
    vantaline::componentContext().userIs24HourTime = saved24Hour_;
    platform::Locale::setCurrent(std::nullopt);
    platform::TimeZone::setDefault(std::nullopt);
    DataTest::TearDown();
  }
  static void language(const std::string& code) {
    platform::UserDefaults::standard()->setObject(platform::Value(code),
                                                  vantaline::appLanguageDefaultsKey);
  }
  static void hourCycle(bool twentyFour) {
    vantaline::componentContext().userIs24HourTime = [twentyFour] {
      return std::optional<bool>(twentyFour);
    };
  }
  std::function<std::optional<bool>()> saved24Hour_;
};

TEST_F(DisplayFormatTest, CountsAndDecimals) {
  EXPECT_EQ(vantaline::countText(12000), "12,000");
  EXPECT_EQ(vantaline::countText(4200), "4,200");
  EXPECT_EQ(vantaline::countText(320), "320");
  EXPECT_EQ(vantaline::countText(-1500), "-1,500");
  EXPECT_EQ(vantaline::countText(1234567), "1,234,567");
  EXPECT_EQ(vantaline::wholeCountText(9999.9), "9,999");
  EXPECT_EQ(vantaline::wholeCountText(NAN), std::nullopt);
  EXPECT_EQ(vantaline::decimalText(71.64, 1), "71.6");
  EXPECT_EQ(vantaline::decimalText(72.0, 1), "72");
  EXPECT_EQ(vantaline::decimalText(199.58, 1), "199.6");
  EXPECT_EQ(vantaline::decimalText(-0.04, 1), "0");
  EXPECT_EQ(vantaline::decimalText(INFINITY, 1), "--");
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  EXPECT_EQ(vantaline::decimalText(71.64, 1), "71,6") << "the phone's decimal separator";
}

TEST_F(DisplayFormatTest, OneTakesTheSingular) {
  language("en-US");
  const auto text = [](int64_t n) {
    return vantaline::countedText(n, "discarded_readings_count_label_one",
                                  "discarded_readings_count_label");
  };
  EXPECT_EQ(text(1), "1 reading");
  EXPECT_EQ(text(0), "0 readings");
  EXPECT_EQ(text(2), "2 readings");
  EXPECT_EQ(text(1200), "1,200 readings");
}

TEST_F(DisplayFormatTest, DurationsInHoursAndMinutes) {
  language("en-US");
  EXPECT_EQ(vantaline::durationText(425), "7h 5min");
  EXPECT_EQ(vantaline::durationText(480), "8h");
  EXPECT_EQ(vantaline::durationText(45), "45min");
  EXPECT_EQ(vantaline::durationText(0), "0min");
  EXPECT_EQ(vantaline::durationText(-5), "--");
  const auto parts = vantaline::durationParts(425);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].number + "|" + parts[0].unit + "|" + parts[1].number + "|" + parts[1].unit,
            "7|h|5|min");
}

TEST_F(DisplayFormatTest, TimesFollowTheHourCycleWithWesternDigitsInEveryLanguage) {
  // 2023-11-14 20:00 in Berlin.
  const platform::Date evening(1'699'988'400);
  struct Case {
    const char* language;
    bool twentyFour;
    std::string time;
  };
  const std::vector<Case> cases = {
      {"en-US", false, "8:00 PM"}, {"en-US", true, "20:00"},  {"de-DE", true, "20:00"},
      {"ar", true, "20:00"},       {"ja", false, "午後8:00"},
  };
  for (const auto& c : cases) {
    language(c.language);
    hourCycle(c.twentyFour);
    EXPECT_EQ(vantaline::timeOfDayText(evening), c.time) << c.language;
  }
  // Arabic on a 12-hour clock: its own day-period word, Western digits.
  language("ar");
  hourCycle(false);
  const std::string arabic = vantaline::timeOfDayText(evening);
  EXPECT_EQ(arabic.rfind("8:00", 0), 0u) << arabic;
  // A reading's own zone: Tokyo is eight hours ahead.
  language("en-US");
  hourCycle(true);
  EXPECT_EQ(vantaline::timeOfDayText(evening, 9 * 3600), "04:00");
}

// A day with its time is one text in the language's order and join: no English ", " in
// Japanese, and the day period before the time there ("午後8:00", never "8:00 午後").
TEST_F(DisplayFormatTest, ADayWithItsTimeIsOneTextInTheLanguagesOrder) {
  const platform::Date evening(1'699'988'400);
  struct Case {
    const char* language;
    bool twentyFour;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"en-US", false, "Nov 14, 2023, 8:00 PM"}, {"en-US", true, "Nov 14, 2023, 20:00"},
      {"ja", false, "2023年11月14日 午後8:00"},  {"ja", true, "2023年11月14日 20:00"},
      {"ar", true, "14 نوفمبر 2023، 20:00"},
  };
  for (const auto& c : cases) {
    language(c.language);
    hourCycle(c.twentyFour);
    EXPECT_EQ(vantaline::dateAndTimeText(evening), c.text) << c.language << " " << c.twentyFour;
  }
  // A reading's own zone moves the day too: in Tokyo it is already the next morning.
  language("en-US");
  hourCycle(false);
  EXPECT_EQ(vantaline::dateAndTimeText(evening, 9 * 3600), "Nov 15, 2023, 4:00 AM");
  // Texts already written are joined the same way.
  language("ja");
  EXPECT_EQ(vantaline::dayAndTimeText("2024年3月04日", "午前9:00"), "2024年3月04日 午前9:00");
}

TEST_F(DisplayFormatTest, LabelsAndLists) {
  language("en-US");
  EXPECT_EQ(vantaline::labelText("Date"), "Date:");
  EXPECT_EQ(vantaline::listText({"8:00 AM", "8:00 PM"}), "8:00 AM, 8:00 PM");
  EXPECT_EQ(vantaline::listText({"8:00 AM"}), "8:00 AM");
  EXPECT_EQ(vantaline::listText({"", "8:00 PM", ""}), "8:00 PM") << "an empty item is left out";
  EXPECT_EQ(vantaline::listText({}), "");
  language("de-DE");
  EXPECT_EQ(vantaline::listText({"08:00", "20:00"}), "08:00, 20:00");
  language("ar");
  EXPECT_EQ(vantaline::listText({"8:00", "20:00"}), "8:00\u060C 20:00") << "the Arabic comma";
}

TEST_F(DisplayFormatTest, AMonthAndItsYear) {
  const platform::Date november(1'699'988'400);
  language("en-US");
  EXPECT_EQ(vantaline::monthYearText(november), "November 2023");
  language("de-DE");
  EXPECT_EQ(vantaline::monthYearText(november), "November 2023");
  language("ar");
  const std::string arabic = vantaline::monthYearText(november);
  EXPECT_NE(arabic.find("2023"), std::string::npos) << "Western digits: " << arabic;
}

TEST_F(DisplayFormatTest, WeightsAndTheirLimitsInEachUnit) {
  language("en-US");
  EXPECT_EQ(vantaline::weightText(71.64, UnitType::kilogram), "71.6 kg");
  EXPECT_EQ(vantaline::weightText(77.88, UnitType::pound), "171.7 lb");
  EXPECT_EQ(vantaline::weightText(71.67, UnitType::stones), "11 st 4 lb");
  EXPECT_EQ(vantaline::weightTextFromPounds(13.96, UnitType::stones), "1 st 0 lb")
      << "pounds that round to 14 carry into a stone";
  struct Case {
    UnitType unit;
    std::string low, high;
  };
  // The fields' limits of 50 to 440 lb.
  for (const auto& c : std::vector<Case>{{UnitType::kilogram, "22.7 kg", "199.5 kg"},
                                         {UnitType::pound, "50 lb", "440 lb"},
                                         {UnitType::stones, "3 st 8 lb", "31 st 6 lb"}}) {
    const auto limits = vantaline::weightLimits(50, 440, c.unit);
    EXPECT_EQ(limits.lowText, c.low);
    EXPECT_EQ(limits.highText, c.high);
  }
  // Every value the message names is accepted, and nothing beyond it.
  const auto kg = vantaline::weightLimits(50, 440, UnitType::kilogram);
  EXPECT_TRUE(kg.contains(22.7));
  EXPECT_TRUE(kg.contains(199.5));
  EXPECT_FALSE(kg.contains(22.6));
  EXPECT_FALSE(kg.contains(199.6));
  // 300 lb is 136.08 kg: "up to 136 kg".
  EXPECT_EQ(vantaline::weightLimits(0, 300, UnitType::kilogram).highText, "136 kg");
}

}  // namespace
}  // namespace apptest
