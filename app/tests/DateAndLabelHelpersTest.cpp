#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "FixedTimeZone.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/DateHelpers.h"
#include "ui/LabelTextHelpers.h"

namespace apptest::dateandlabeltest {
namespace {

using namespace vantaline;
using platform::Date;

class DateAndLabelHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  static void useWords(const std::string& morning,
                       const std::string& afternoon,
                       const std::string& evening) {
    platform::Bundle::setLocalizationOverride([=](const platform::Bundle&, const std::string& key,
                                                  const std::optional<std::string>& value,
                                                  const std::optional<std::string>&) {
      if (key == "def_morning")
        return morning;
      if (key == "def_afternoon")
        return afternoon;
      if (key == "def_evening")
        return evening;
      return value.value_or(key);
    });
  }
};

TEST_F(DateAndLabelHelpersTest, ADayRunsFromLocalMidnightTo235959) {
  vantaline::testing::useTimeZone("Europe/Berlin");
  // 5 March 2024 00:00 in Berlin is 4 March 23:00 UTC.
  const double march5 = 1709596800 - 3600;
  for (double time : {march5, march5 + 1, march5 + 12 * 3600, march5 + 86399}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(startOfDay(Date(time)), Date(march5));
    EXPECT_EQ(endOfDay(Date(time)), Date(march5 + 86399));
  }
  // 31 March 2024 has 23 hours in Berlin; its end is one second before 1 April starts.
  Date march31Noon(1711839600 + 12 * 3600);
  EXPECT_EQ(startOfDay(march31Noon), Date(1711839600));
  EXPECT_EQ(endOfDay(march31Noon), Date(1711922400 - 1));
  EXPECT_EQ(endOfDay(march31Noon).timeIntervalSince1970 + 1,
            startOfDay(Date(1711922400 + 8 * 3600)).timeIntervalSince1970);

  vantaline::testing::useTimeZone("America/New_York");
  EXPECT_EQ(startOfDay(Date(march5 + 12 * 3600)), Date(1709596800 + 5 * 3600));
}

TEST_F(DateAndLabelHelpersTest, DateTextsAreReadWithTheirPatternLocaleAndOffset) {
  struct Case {
    const char* text;
    const char* format;
    const char* locale;
    int offset;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"2024-01-31 23:30", "yyyy-MM-dd HH:mm", "en_US_POSIX", 3600, 1706740200},
      {"2024-01-31 23:30", "yyyy-MM-dd HH:mm", "en_US_POSIX", 0, 1706740200 + 3600},
      {"31 Jan 2024 11:30 PM", "dd MMM yyyy hh:mm a", "en_US_POSIX", -3600, 1706740200 + 7200},
      {"2024-01-31", "yyyy-MM-dd HH:mm", "en_US_POSIX", 3600, std::nullopt},
      {"not a date", "yyyy-MM-dd", "en_US_POSIX", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = parseDate(c.text, c.format, c.locale, c.offset);
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
      EXPECT_EQ(read->timeIntervalSince1970, *c.expected);
    }
  }
}

TEST_F(DateAndLabelHelpersTest, TheMorningWordFollowsTheHourOfTheDay) {
  vantaline::testing::useTimeZone("UTC");
  useWords("Morning", "Afternoon", "Evening");
  const double midnight = 1709596800;
  struct Case {
    int hour;
    int minute;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "Morning reading; your morning average"},
      {11, 59, "Morning reading; your morning average"},
      {12, 0, "Afternoon reading; your Afternoon average"},
      {15, 59, "Afternoon reading; your Afternoon average"},
      {16, 0, "Evening reading; your evening average"},
      {23, 59, "Evening reading; your evening average"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    platform::testing::VirtualClockScope clock(Date(midnight + c.hour * 3600 + c.minute * 60));
    EXPECT_EQ(adaptedToTimeOfDay("Morning reading; your morning average"), c.expected);
  }
  // Missing keys answer their descriptions.
  platform::Bundle::setLocalizationOverride(nullptr);
  platform::Bundle::setResourceRoot(platform::files::makeTemporaryDirectory("no-strings"));
  platform::testing::VirtualClockScope evening(Date(midnight + 20 * 3600));
  EXPECT_EQ(adaptedToTimeOfDay("Morning label, morning label"), "Evening label, evening label");
}

TEST_F(DateAndLabelHelpersTest, AnHtmlTextShowsItsLinkInTheLabelsOwnStyle) {
  platform::ui::Label label(platform::graphics::Rect(0, 0, 300, 40));
  auto font = *platform::graphics::FontRegistry::shared().font("Lato-Bold", 17);
  auto colour = platform::graphics::Color(0.2, 0.3, 0.4);
  label.setFont(font);
  label.setTextColor(colour);
  auto link = setHTMLText(label, "<p>Read <a href=\"https://x.test/t\">terms</a></p>");
  ASSERT_TRUE(link);
  EXPECT_EQ(*link, (VelmoAttributedHtmlLink{"terms", "https://x.test/t", {5, 5}}));
  ASSERT_TRUE(label.hasAttributedText());
  EXPECT_EQ(label.text(), "Read terms");
  const auto shown = label.attributedText();
  for (const auto& run : shown.runs()) {
    SCOPED_TRACE(run.text);
    EXPECT_EQ(run.attributes.font, font);
    EXPECT_EQ(run.attributes.foregroundColor, colour);
    EXPECT_FALSE(run.attributes.link);
    EXPECT_FALSE(run.attributes.underline);
  }
  // The last of several links answers; a link split by styling is one link.
  auto last = setHTMLText(label,
                          "<a href=\"https://x.test/a\">first</a> and <a href=\"https://x.test/b\">"
                          "se<b>co</b>nd</a>");
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, (VelmoAttributedHtmlLink{"second", "https://x.test/b", {10, 6}}));

  EXPECT_FALSE(setHTMLText(label, "<p>No link here</p>"));
  EXPECT_TRUE(label.hasAttributedText());
  EXPECT_EQ(label.text(), "No link here");
  EXPECT_FALSE(setHTMLText(label, "bad \xFF bytes"));
  EXPECT_FALSE(label.hasAttributedText());
  EXPECT_EQ(label.text(), "bad \xFF bytes");
}

TEST_F(DateAndLabelHelpersTest, LabelsMeasureWhatFitsAndFollowTheReadingDirection) {
  auto font = *platform::graphics::FontRegistry::shared().font("Lato-Regular", 17);
  const std::string text = "one two three four five six seven eight nine ten eleven twelve";
  platform::ui::Label label(platform::graphics::Rect(0, 0, 120, 1000));
  label.setFont(font);
  label.setNumberOfLines(0);
  label.setText(text);
  EXPECT_EQ(visibleTextLength(label), text.size());
  EXPECT_FALSE(exceedsThreeLines(label));  // plain text is not measured
  label.setAttributedText(platform::graphics::AttributedString(text, {font}));
  EXPECT_TRUE(exceedsThreeLines(label));
  label.setFrame(platform::graphics::Rect(0, 0, 2000, 1000));
  EXPECT_FALSE(exceedsThreeLines(label));

  // Two lines' height: word steps in the truncating mode, character steps in word wrapping.
  label.setFrame(platform::graphics::Rect(0, 0, 120, std::ceil(font.lineHeight() * 2) + 1));
  label.setLineBreakMode(platform::graphics::LineBreakMode::byTruncatingTail);
  size_t byWords = visibleTextLength(label);
  EXPECT_GT(byWords, 0u);
  EXPECT_LT(byWords, text.size());
  EXPECT_EQ(text[byWords], ' ');
  label.setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
  size_t byCharacters = visibleTextLength(label);
  EXPECT_GE(byCharacters, byWords);
  EXPECT_LT(byCharacters, text.size());
  label.setText("");
  EXPECT_EQ(visibleTextLength(label), 0u);

  using platform::graphics::TextAlignment;
  setLocalizedTextAlignment(label, TextAlignment::left);
  EXPECT_EQ(label.textAlignment(), TextAlignment::left);
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  setLocalizedTextAlignment(label, TextAlignment::left);
  EXPECT_EQ(label.textAlignment(), TextAlignment::right);
  setLocalizedTextAlignment(label, TextAlignment::right);
  EXPECT_EQ(label.textAlignment(), TextAlignment::left);
}

}  // namespace
}  // namespace apptest::dateandlabeltest
