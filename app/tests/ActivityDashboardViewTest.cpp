// The activity tile's ring: the goal percentage with its cap and its goal of 0, the device rule of
// the ring's font and widths, and the ring's move to the percentage on the virtual clock (the
// tile as a user sees it, with or without a goal, is drawn by ActivityDashboardTilesTest).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/foundation/Locale.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "shell/CompositionRoot.h"
#include "ui/Localization.h"
#include "vitals/activity/ActivityDashboardView.h"

namespace apptest {
namespace {

using platform::ui::Rect;
using vantaline::ActivityDashboardView;

TEST(ActivityDashboardViewTest, ThePercentageIsCappedAndAGoalOfZeroGivesZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::tuple<double, double, double>> cases{
      {20000, 10000, 100}, {5000, 10000, 50}, {123, 1000, 12.3}, {0, 10000, 0},
      {5000, 0, 0},        {5000, -10, 0},    {nan, 10000, 0}};
  for (const auto& [steps, goal, expected] : cases)
    EXPECT_DOUBLE_EQ(ActivityDashboardView::goalPercentage(steps, goal), expected)
        << steps << " of " << goal;
  EXPECT_EQ(ActivityDashboardView::progressRingMaxValue, 100);
  EXPECT_EQ(ActivityDashboardView::goalButtonCornerRadius, 3);
  EXPECT_EQ(ActivityDashboardView::progressRingAnimationDuration, 2);
}

TEST(ActivityDashboardViewTest, PadAndPhoneRings) {
  struct Case {
    const char* device;
    double font;
    double inner;
    double outer;
  };
  for (const Case& c : {Case{"tablet", 55, 20, 15}, Case{"phone", 40, 13.5, 8.5}}) {
    SCOPED_TRACE(c.device);
    platform::ui::AppHarness harness(c.device);
    // The form reads today's day when it is made.
    vantaline::registerApplicationClassesAndRecords();
    ActivityDashboardView tile(Rect(0, 0, 200, 200));
    ASSERT_TRUE(tile.activityGraph->font);
    EXPECT_EQ(tile.activityGraph->font->pointSize(), c.font);
    EXPECT_EQ(tile.activityGraph->innerRingWidth, c.inner);
    EXPECT_EQ(tile.activityGraph->outerRingWidth, c.outer);
    EXPECT_EQ(tile.activityGraph->minValue, 0);
    EXPECT_EQ(tile.activityGraph->maxValue, 100);
  }
}

class ActivityDashboardRingTest : public ::testing::Test {
 protected:
  void SetUp() override { vantaline::registerApplicationClassesAndRecords(); }
  // The tile on screen, 240 points square.
  std::shared_ptr<ActivityDashboardView> show() {
    auto screen = std::make_shared<platform::ui::ViewController>();
    harness_.show(screen);
    auto tile = std::make_shared<ActivityDashboardView>(Rect(60, 100, 240, 240));
    tile->activityGraph->setFrame(Rect(20, 0, 200, 200));
    tile->goalLabel->setFrame(Rect(0, 205, 240, 30));
    screen->view()->addSubview(tile);
    harness_.settle();
    return tile;
  }
  platform::ui::AppHarness harness_;
};

TEST_F(ActivityDashboardRingTest, TwiceTheGoalFillsTheRingOnceAfterTwoSecondsAndAHundredth) {
  auto tile = show();
  tile->showGoalProgress(20000, 10000);
  EXPECT_EQ(tile->goalLabel->text(), "100%");
  EXPECT_EQ(tile->activityGraph->value(), 0) << "the move starts a hundredth later";
  harness_.advance(1.01);
  const double halfway = tile->activityGraph->value();
  EXPECT_GT(halfway, 40);
  EXPECT_LT(halfway, 60);
  EXPECT_TRUE(tile->activityGraph->isAnimating());
  harness_.advance(1.0);
  EXPECT_EQ(tile->activityGraph->value(), 100);
  EXPECT_FALSE(tile->activityGraph->isAnimating());
  EXPECT_EQ(tile->activityGraph->valueText(), "100%");
  // The goal label's text is centred under the ring, not at the tile's left edge.
  const auto ring = tile->activityGraph->frame();
  const auto label = tile->goalLabel->frame();
  EXPECT_NEAR(label.midX(), ring.midX(), 1);
  EXPECT_EQ(tile->goalLabel->textAlignment(), platform::graphics::TextAlignment::center);
}

TEST_F(ActivityDashboardRingTest, AGoalOfZeroLeavesTheRingEmpty) {
  auto tile = show();
  tile->activityGraph->setValue(30);
  tile->showGoalProgress(5000, 0);
  EXPECT_EQ(tile->goalLabel->text(), "0%");
  harness_.advance(0.01);  // the move starts
  harness_.advance(2.0);
  EXPECT_EQ(tile->activityGraph->value(), 0);
  EXPECT_FALSE(std::isnan(tile->activityGraph->value()));
  // No value read yet: every value slot says so.
  for (const auto& value : {tile->stepsInSWCLabel, tile->aerobicStepsLabel,
                            tile->caloriesInSWCLabel, tile->milesInSWCLabel})
    EXPECT_EQ(value->text(), "--");
  EXPECT_EQ(tile->goalButton->currentTitle(), vantaline::localized("weight_add_goal"))
      << "no button without a title";
  // No picture here: the tile itself never asks for the share of a goal of 0 (it shows the
  // no-goal state, drawn as ActivityDashboard-NoGoal by ActivityDashboardTilesTest).
}

// The first launch's sentence is read whole: a second line where it is longer than the tile is
// wide (the test's narrow tile in English, a phone's tile in German), with the ring below it.
TEST_F(ActivityDashboardRingTest, TheFirstLaunchSentenceIsReadWholeAboveTheRing) {
  for (const char* language : {"en-US", "de-DE"}) {
    SCOPED_TRACE(language);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    for (const double width : {240.0, 375.0}) {
      auto tile = std::make_shared<ActivityDashboardView>(Rect(0, 0, width, 600));
      tile->subTitleLabel->setText(vantaline::localized("activity_first_launch"));
      tile->layoutIfNeeded();
      EXPECT_FALSE(tile->subTitleLabel->textIsCut()) << width;
      EXPECT_GE(tile->activityGraph->frame().minY(), tile->subTitleLabel->frame().maxY() + 8)
          << width;
    }
  }
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
}

}  // namespace
}  // namespace apptest
