// The latest-recording view model's texts, how the latest recording and reading relate and the
// combined dashboard's tutorial steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ecg/EKGRecordParts.h"
#include "ecg/EKGViewModel.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/BloodPressureTestSupport.h"
#include "ui/Localization.h"

namespace apptest::ekgviewmodeltest {
namespace {

using vantaline::EKGEvaluation;
using vantaline::EKGRecord;
using vantaline::EKGViewModel;

// Calls EKGViewModel directly, without a screen, and checks what it hands to the dashboard. The
// static text helpers are given values built in the test, while the latest reading and recording
// are set as fields on a model and changed one step at a time, so each expectation depends on the
// steps before it. The tutorial test takes steps from a list through an observer, then runs the
// main loop to receive the closing notification and reads the stored flags.
class EKGViewModelTest : public BloodPressureTest {};

TEST_F(EKGViewModelTest, TheAverageRateShowsWholeBeatsOrDashes) {
  struct Case {
    const char* name;
    float rate;
    const char* result;
    std::string value;
    bool valueStyled;
  };
  // A rate that rounds to 0 counts as no rate: 0.4 gives dashes while 0.5 gives "1". The two
  // refused results use a valid 72, so the dashes there come from the result alone.
  const std::vector<Case> cases{
      {"0.4 rounds to 0", 0.4f, "normal", "---", false},
      {"0.5 rounds to 1", 0.5f, "normal", "1", true},
      {"72.5 rounds away from zero", 72.5f, "normal", "73", true},
      {"too short", 72, "too_short", "---", false},
      {"unreadable", 72, "unreadable", "---", false},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), "normal", "---", false},
      {"infinite", std::numeric_limits<float>::infinity(), "normal", "---", false},
  };
  const std::string unit = vantaline::localized("def_bpm_title");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EKGEvaluation evaluation;
    evaluation.setAverageHeartRate(c.rate);
    evaluation.setPaiResult(c.result);
    auto text = EKGViewModel::averageHeartRateText(evaluation, "#53627C");
    EXPECT_EQ(text.string(), c.value + " " + unit);
    // The value is the first run and the unit the last. Dashes carry no font of their own, so the
    // optional font tells a styled number from a placeholder.
    const auto& first = text.runs().front();
    EXPECT_EQ(first.attributes.font.has_value(), c.valueStyled) << "only digits are styled";
    EXPECT_EQ(text.runs().back().text, unit);
    ASSERT_TRUE(text.runs().back().attributes.font);
    EXPECT_EQ(text.runs().back().attributes.font->pointSize(), 11);
  }
}

TEST_F(EKGViewModelTest, DateTimesUseTheLeadingOffsetOfTheTimeZoneText) {
  EKGRecord record;
  // 1999 ms is 00:00:01 on 1 January 1970 in UTC. An offset of -18000 s takes off five hours,
  // giving 7:00 in the evening of 31 December 1969, so the year shows that the offset was applied.
  record.setMeasurementDate(1999);
  record.setTimeZone("-18000");
  const std::string west = EKGViewModel::ekgDateTimeText(record);
  EXPECT_NE(west.find("1969"), std::string::npos) << west;
  EXPECT_NE(west.find("7:00"), std::string::npos) << west;
  // "UTC" starts with no number, so the offset falls back to zero instead of failing.
  record.setTimeZone("UTC");
  const std::string utc = EKGViewModel::ekgDateTimeText(record);
  EXPECT_NE(utc.find("1970"), std::string::npos) << utc;
  EXPECT_EQ(utc, EKGViewModel::ekgDateTimeText(std::nullopt)) << "1999 ms is the first second";

  // A reading with the same time and zone has to give exactly the recording's text.
  auto bp = reading(1999);
  bp.setTimeZone("-18000");
  EXPECT_EQ(EKGViewModel::dateTimeText(bp), west);
}

TEST_F(EKGViewModelTest, TheLatestReadingIsNewerOnlyWhenStrictlyLaterAndNotCombined) {
  EKGViewModel model;
  EXPECT_FALSE(model.isLatestBPNewerThanLatestEKG());
  model.bpLatestReading = reading(tokyoNov15(7));
  EXPECT_TRUE(model.isLatestBPNewerThanLatestEKG()) << "no recording";
  EKGRecord record;
  // The empty uuid also serves the link check further down, where it meets an empty ekgID.
  record.setUuid("");
  record.setMeasurementDate(tokyoNov15(7));
  model.latestEKGReading = record;
  EXPECT_FALSE(model.isLatestBPNewerThanLatestEKG()) << "equal times";
  model.latestEKGReading->setMeasurementDate(tokyoNov15(6));
  EXPECT_TRUE(model.isLatestBPNewerThanLatestEKG());
  // The reading is still later than the recording here, 7 against 6, so the device model alone
  // turns the answer to false.
  model.bpLatestReading->setDeviceModel("RQ-4410T_E3");
  EXPECT_FALSE(model.isLatestBPNewerThanLatestEKG()) << "the combined monitor";

  // Equal ids are not enough for a link: two empty ones match as strings but name no recording.
  model.bpLatestReading->setEkgID("");
  EXPECT_FALSE(model.isLatestEKGLinkedToLatestBP()) << "both empty";
  model.bpLatestReading->setEkgID("e1");
  model.latestEKGReading->setUuid("e1");
  EXPECT_TRUE(model.isLatestEKGLinkedToLatestBP());

  model.loadLatestReadings(false);
  EXPECT_TRUE(model.bpLatestReading) << "left as it was without the combined flag";
  EXPECT_FALSE(model.latestEKGReading);
}

TEST_F(EKGViewModelTest, TutorialStepsComeLastFirstThenTheEndIsPosted) {
  EKGViewModel model;
  std::vector<std::string> shown;
  // The observer writes "-" for an empty item, which is what the fifth call delivers once the four
  // steps are used up.
  model.tutorialOverlayObserver.bind(
      [&](const auto& item) { shown.push_back(item ? item->name : "-"); });
  std::vector<vantaline::TutorialOverlayDetailItem> items(4);
  const char* names[] = {"ekgA", "ekgB", "ekgC", "ekgD"};
  for (int i = 0; i < 4; ++i)
    items[i].name = names[i];
  model.bloodPressureEKGTutorialOverlays = items;
  int ended = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "overlayEnded", [&](const platform::Notification&) { ++ended; });
  // The calls show ekgD, ekgC, ekgB and ekgA in turn. A step is flagged in the defaults when it is
  // fetched as data with true: ekgD and ekgA are, ekgC was fetched as help and ekgB with false.
  model.getNextTutorialOverlay(vantaline::TutorialFetchType::data, true);
  model.getNextTutorialOverlay(vantaline::TutorialFetchType::help, true);
  model.getNextTutorialOverlay(vantaline::TutorialFetchType::data, false);
  model.getNextTutorialOverlay(vantaline::TutorialFetchType::data, true);
  model.getNextTutorialOverlay(vantaline::TutorialFetchType::data, true);
  EXPECT_EQ(ended, 0) << "posted on the main queue";
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"ekgD", "ekgC", "ekgB", "ekgA", "-"}));
  auto defaults = platform::UserDefaults::standard();
  EXPECT_TRUE(defaults->boolForKey("ekgD"));
  EXPECT_FALSE(defaults->boolForKey("ekgC"));
  EXPECT_FALSE(defaults->boolForKey("ekgB"));
  EXPECT_TRUE(defaults->boolForKey("ekgA"));
  // The observer captures the local counter by reference and the default center is shared, so it
  // has to go before the test returns.
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace apptest::ekgviewmodeltest
