// The period rules of a care-team report and the coloured underlined link title.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "reports/CareTeamSendReportViewModel.h"
#include "ui/ColorHelpers.h"
#include "ui/UnderlinedTitle.h"

namespace apptest {
namespace {

using platform::Date;
using vantaline::CareTeamSendReportViewModel;

class CareTeamReportPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The view model counts from local midnight, so the zone is fixed before anything asks for a
    // date. The harness follows it; the exact comparisons below rely on Date::now() giving the
    // same moment on each call.
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
    harness_.emplace();
  }
  // Undone in the reverse order of SetUp. The default zone is process-wide, so leaving New York
  // set would leak into tests that run afterwards.
  void TearDown() override {
    harness_.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }
  // k calendar days from now.
  static Date days(int k) {
    // Counts calendar days and not multiples of 24 hours. New York has days of 23 and 25 hours at
    // its clock changes, and with plain seconds an exact comparison would be an hour off across
    // one.
    return *platform::Calendar::current().dateByAdding(platform::Calendar::Component::day, k,
                                                       Date::now());
  }
  std::optional<platform::ui::AppHarness> harness_;
};

TEST_F(CareTeamReportPiecesTest, AFreshPeriodIsTheLastThirtyDaysFromLocalMidnight) {
  CareTeamSendReportViewModel period;
  EXPECT_EQ(period.endDate, Date::now());
  ASSERT_TRUE(period.startDate);
  // The two ends differ in kind: the start is a midnight, the end the present moment with its time
  // of day. Midnight is taken first and the thirty days subtracted from it.
  EXPECT_EQ(*period.startDate, *platform::Calendar::current().dateByAdding(
                                   platform::Calendar::Component::day, -30,
                                   platform::Calendar::current().startOfDay(Date::now())));
}

TEST_F(CareTeamReportPiecesTest, EachPickKeepsThePeriodWithinThirtyDaysAndNotInTheFuture) {
  struct Case {
    const char* what;
    bool from;  // the from date is picked, else the to date
    int start, end, picked;
    int expectedStart, expectedEnd;
  };
  // Numbers are days from now. From -90 with to -100 is out of order, so to becomes -90 + 30 =
  // -60; from -10 would give +20 and is capped at 0. From -50 with to -5 spans 45 days, so to
  // moves to -20. Equal ends count as out of order, while exactly 30 days is left alone.
  const std::vector<Case> cases = {
      {"from after to, +30 in the past", true, -120, -100, -90, -90, -60},
      {"from after to, +30 in the future", true, -30, -20, -10, -10, 0},
      {"from 45 days before to", true, -30, -5, -50, -50, -20},
      {"from equal to to", true, -60, -40, -40, -40, -10},
      {"from equal to to, capped at now", true, -30, -5, -5, -5, 0},
      {"a period of 10 days stays", true, -30, -5, -15, -15, -5},
      {"a period of 30 days stays", true, -60, -5, -35, -35, -5},
      {"a period of 31 days moves", true, -60, -5, -36, -36, -6},
      {"to before from", false, -10, -5, -20, -50, -20},
      {"to 31 days after from", false, -40, -30, -9, -39, -9},
      {"to 30 days after from stays", false, -40, -30, -10, -40, -10},
      {"to equal to from", false, -40, -30, -40, -70, -40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CareTeamSendReportViewModel period;
    period.startDate = days(c.start);
    period.endDate = days(c.end);
    // The picked end is kept as picked and the other one gives way: picking to = -9 with from =
    // -40 spans 31 days, so from moves to -39.
    if (c.from)
      period.updateStartDate(days(c.picked));
    else
      period.updateEndDate(days(c.picked));
    ASSERT_TRUE(period.startDate);
    EXPECT_EQ(*period.startDate, days(c.expectedStart));
    EXPECT_EQ(period.endDate, days(c.expectedEnd));
  }
}

TEST_F(CareTeamReportPiecesTest, AColouredUnderlinedTitleIsLatoRegular16InThatColour) {
  struct Case {
    const char* hex;
    platform::graphics::Color colour;
  };
  // The second text has spaces around it and a "#", which must be stripped before the digits are
  // read. What remains has five digits, so the title gets the same fallback colour as the bare
  // "12345".
  for (const auto& c : {Case{"#0168B5", vantaline::colorFromHexString("0168B5", 1)},
                        Case{" #12345 ", vantaline::colorFromHexString("12345", 1)}}) {
    SCOPED_TRACE(c.hex);
    platform::ui::Button button;
    vantaline::setUnderlinedTitle(button, "Tell me more", c.hex);
    const auto title = button.attributedTitleForState(platform::ui::ControlState::normal);
    ASSERT_TRUE(title);
    // A single run means that underline, font and colour cover the whole title; a second run would
    // mean that part of it is styled differently.
    ASSERT_EQ(title->runs().size(), 1u);
    const auto& attributes = title->runs()[0].attributes;
    EXPECT_EQ(title->string(), "Tell me more");
    EXPECT_TRUE(attributes.underline);
    ASSERT_TRUE(attributes.font);
    EXPECT_EQ(attributes.font->name(), "Lato-Regular");
    EXPECT_EQ(attributes.font->pointSize(), 16);
    EXPECT_EQ(attributes.foregroundColor, c.colour);
  }
  // A colour text of another length is the system grey.
  EXPECT_EQ(vantaline::colorFromHexString("12345", 1), vantaline::colorFromHexString("", 1));
}

}  // namespace
}  // namespace apptest
