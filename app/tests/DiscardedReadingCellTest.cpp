#include "data/DiscardedReadingCell.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FixedTimeZone.h"
#include "platform/foundation/Locale.h"

namespace vantaline {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// StyledRun and outside the unnamed one.
void PrintTo(const StyledRun& run, std::ostream* os) {
  *os << "{\"" << run.text << "\" " << run.fontName << " " << run.fontSize << "}";
}

namespace {

using testing::useTimeZone;

class DiscardedReadingCellTest : public testing::FixedTimeZoneTest {
 protected:
  void SetUp() override {
    FixedTimeZoneTest::SetUp();
    platform::Locale::setCurrent(platform::Locale("en_US"));
    // The callback reads the member when it is called, so a test can change the unit without
    // rebuilding the environment.
    environment.currentWeightUnit = [this] { return unit; };
    // The brackets show that a text went through localization and under which key.
    environment.localized = [](const std::string& key) { return "[" + key + "]"; };
    // Pounds to hundredths; stones whole (flag 1) or the pounds beyond them (flag 0).
    environment.conversionKgLbsStLb = [this](float kg, int from, int to, int flag) {
      conversions.push_back({from, to, flag});
      double pounds = std::round(static_cast<double>(kg) * 2.20462262 * 100) / 100;
      if (to == 0x2010) {
        return static_cast<float>(pounds);
      }
      // For 72.5 kg the pounds are 159.84; floor(159.84 / 14) gives 11 stones, and 159.84 - 154
      // leaves 5.84 pounds.
      double stones = std::floor(pounds / 14);
      return static_cast<float>(flag == 1 ? stones
                                          : std::round((pounds - stones * 14) * 100) / 100);
    };
    environment.appLocalizedLanguage = [] { return std::string("en-US"); };
    environment.is24HourTime = [] { return std::optional<bool>(); };
    environment.convertTimeString = [](const std::string& time, std::optional<bool>,
                                       const std::string&) { return time; };
  }
  void TearDown() override {
    // The locale is global and would carry over into later tests.
    platform::Locale::setCurrent(std::nullopt);
    FixedTimeZoneTest::TearDown();
  }

  std::optional<std::string> unit = "kg";
  // One entry per conversion call, in call order: from, to, flag.
  std::vector<std::array<int, 3>> conversions;
  DiscardedReadingCell::Environment environment;
};

StyledRun number(std::string text) {
  return StyledRun{std::move(text), "Lato-Bold", 32, std::nullopt};
}
StyledRun label(std::string text) {
  return StyledRun{std::move(text), "Lato-Light", 20, 0.0};
}

TEST_F(DiscardedReadingCellTest, KilogramTexts) {
  // At least one decimal and at most two: 72 gains a zero, 70.004 rounds to 70.0, and 70.125,
  // which a double holds exactly, rounds up to 70.13.
  const std::pair<double, const char*> cases[] = {
      {72.5, "72.5 "}, {72, "72.0 "}, {70.004, "70.0 "}, {70.125, "70.13 "}, {72.35, "72.35 "}};
  for (const auto& [kg, text] : cases) {
    EXPECT_EQ(DiscardedReadingCell::weightText(kg, environment),
              (StyledText{number(text), label("[def_kg]")}))
        << kg;
  }
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  EXPECT_EQ(DiscardedReadingCell::weightText(72.5, environment)[0].text, "72,5 ");
}

TEST_F(DiscardedReadingCellTest, PoundAndStoneTexts) {
  unit = "lbs";
  // The converter gives 159.84, and pounds are shown with one decimal; the pounds beyond whole
  // stones keep two, as in 5.84.
  EXPECT_EQ(DiscardedReadingCell::weightText(72.5, environment),
            (StyledText{number("159.8 "), label("[def_lbs]")}));
  EXPECT_EQ(conversions.back(), (std::array<int, 3>{0x2003, 0x2010, 0}));

  unit = "st";
  // Drops the pound call, so the comparison below sees exactly the two stone calls: whole stones
  // first, then the rest.
  conversions.clear();
  EXPECT_EQ(DiscardedReadingCell::weightText(72.5, environment),
            (StyledText{number("11 "), label("[def_stone] "), number("5.84 "), label("[def_lb]")}));
  EXPECT_EQ(conversions,
            (std::vector<std::array<int, 3>>{{0x2003, 0x2020, 1}, {0x2003, 0x2020, 0}}));
  // An unknown unit keeps the kilogram number and gets no label, while a missing unit gives a lone
  // "--" without font or size.
  unit = "oz";
  EXPECT_EQ(DiscardedReadingCell::weightText(72.5, environment), (StyledText{number("72.5 ")}));
  unit.reset();
  EXPECT_EQ(DiscardedReadingCell::weightText(72.5, environment),
            (StyledText{StyledRun{"--", "", 0, std::nullopt}}));
}

TEST_F(DiscardedReadingCellTest, DateAtTheReadingsOffsetTimeInThePhonesZone) {
  useTimeZone("UTC");
  const int64_t lateOnJanuary31 = 1706743800000;  // 2024-01-31 23:30:00 UTC
  // The character before PM is a narrow no-break space (U+202F); an ordinary space would not
  // match.
  EXPECT_EQ(DiscardedReadingCell::dateTimeText(lateOnJanuary31, "0", environment),
            "Jan 31, 2024, 11:30\u202fPM");
  // At +9 hours the reading's date is 1 February; the time stays in the phone's zone.
  EXPECT_EQ(DiscardedReadingCell::dateTimeText(lateOnJanuary31, "32400", environment),
            "Feb 01, 2024, 11:30\u202fPM");
  // Milliseconds within one second make no difference; text without a number is offset 0.
  EXPECT_EQ(DiscardedReadingCell::dateTimeText(lateOnJanuary31 + 999, "GMT", environment),
            DiscardedReadingCell::dateTimeText(lateOnJanuary31, "0", environment));
}

// An Arabic row writes its date and its time with the same Western digits as its weight and the
// list's count.
TEST_F(DiscardedReadingCellTest, ArabicDateAndTimeShareTheWesternDigits) {
  useTimeZone("UTC");
  environment.appLocalizedLanguage = [] { return std::string("ar"); };
  const int64_t leapDayMorning = 1709186400000;  // 2024-02-29 06:00:00 UTC
  // The app's language is Arabic in both rounds; only the phone's locale changes, and neither may
  // bring in Arabic-Indic digits.
  for (const char* phone : {"en_US", "ar"}) {
    platform::Locale::setCurrent(platform::Locale(phone));
    const std::string text = DiscardedReadingCell::dateTimeText(leapDayMorning, "0", environment);
    for (const char* arabicIndic : {"\u0660", "\u0661", "\u0662", "\u0664", "\u0666", "\u0669"}) {
      EXPECT_EQ(text.find(arabicIndic), std::string::npos) << phone << ": " << text;
    }
    EXPECT_NE(text.find("29"), std::string::npos) << phone << ": " << text;
    EXPECT_NE(text.find("2024"), std::string::npos) << phone << ": " << text;
    EXPECT_NE(text.find("6:00"), std::string::npos) << phone << ": " << text;
  }
}

// On the day a phone's zone skips its midnight (clocks go forward at 00:00), the reading's date is
// still written whole.
TEST_F(DiscardedReadingCellTest, TheDateStaysOnTheDayThePhonesMidnightIsSkipped) {
  struct Case {
    const char* zone;
    int64_t startDate;
    const char* offset;
    const char* date;
  };
  // Each start is noon UTC on the day of the change. In Santiago, at -10800 seconds, that is 09:00
  // on a day that has no 00:00.
  const Case cases[] = {
      {"America/Santiago", 1725796800000, "-10800", "Sep 08, 2024"},  // 2024-09-08 12:00 UTC
      {"America/Havana", 1710072000000, "-14400", "Mar 10, 2024"},    // 2024-03-10 12:00 UTC
      {"Asia/Beirut", 1711886400000, "10800", "Mar 31, 2024"},        // 2024-03-31 12:00 UTC
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    useTimeZone(c.zone);
    const std::string text = DiscardedReadingCell::dateTimeText(c.startDate, c.offset, environment);
    // A search from place 0 backwards matches only at the very start, so this checks the date and
    // leaves the time open.
    EXPECT_EQ(text.rfind(std::string(c.date) + ", ", 0), 0u) << text;
  }
}

}  // namespace
}  // namespace vantaline
