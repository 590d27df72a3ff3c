// The recording header's small views: battery and signal indicators, the countdown dial with its
// ring, and the overlay content with its picture and pill buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "screens/ZQBatteryLevelView.h"
#include "screens/ZQEcgMonitorHUDCustomView.h"
#include "screens/ZQHeartTimerProgressView.h"
#include "ui/ZQColor.h"
#include "ui/ZQImage.h"

using namespace ritmova;
using platform::ui::Rect;

namespace {

// Checks the header views by setting a value, running a layout pass and reading back texts,
// colours, pictures and frames. Frames are meaningful only after setFrame and layoutIfNeeded. The
// timer, ring and compact-screen tests first create an AppHarness, which supplies the screen and
// the clock that moves the ring's sweep. Platform state is reset around each test.
class EcgRecordingHeaderViewsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(EcgRecordingHeaderViewsTest, BatteryPictureByPercentage) {
  auto view = ZQBatteryLevelView::create();
  EXPECT_EQ(view->batteryImageName(), "battery_indicator_unknown");
  EXPECT_TRUE(view->batteryImageView->image());
  EXPECT_EQ(view->batteryLevelLabel->text(), "Battery");
  // The values sit on both sides of each step: 66 and up shows the full picture, 33 to 65 the
  // next, 5 to 32 the next, and 1 to 4 the lowest. -1 means unknown, while 0 and values out of
  // range have no picture name at all.
  const std::pair<int64_t, const char*> cases[] = {{100, "battery_indicator_100"},
                                                   {66, "battery_indicator_100"},
                                                   {65, "battery_indicator_66"},
                                                   {33, "battery_indicator_66"},
                                                   {32, "battery_indicator_33"},
                                                   {5, "battery_indicator_33"},
                                                   {4, "battery_indicator_5"},
                                                   {1, "battery_indicator_5"},
                                                   {-1, "battery_indicator_unknown"},
                                                   {0, ""},
                                                   {101, ""},
                                                   {-2, ""}};
  for (auto [p, name] : cases) {
    SCOPED_TRACE(p);
    view->setBatteryLevelPercentage(p);
    EXPECT_EQ(view->batteryImageName(), name);
    // *name != 0 is true for a non-empty name. The view is reused, so the empty names also show
    // that the previous picture is taken away.
    EXPECT_EQ(bool(view->batteryImageView->image()), *name != 0);  // every picture is in the kit
  }
  view->setBatteryLevelPercentage(50);
  view->setFrame(Rect(0, 0, 80, 60));
  view->layoutIfNeeded();
  // The layout is built from the bottom: the caption ends at the view's lower edge, 60, and the
  // picture sits 4 points above it, centred at half of 80.
  Rect caption = view->batteryLevelLabel->frame(), picture = view->batteryImageView->frame();
  EXPECT_EQ(caption.maxY(), 60);
  EXPECT_EQ(picture.maxY(), caption.minY() - 4);
  EXPECT_EQ(picture.midX(), 40);
}

TEST_F(EcgRecordingHeaderViewsTest, SignalLevelsCaptionsAndBars) {
  auto view = SignalStrengthView::create();
  // Levels count downwards in quality: 0 is the strongest and 3 is no signal, which is also the
  // state before any value arrives.
  EXPECT_EQ(view->signalStrengthLevel(), 3);
  EXPECT_EQ(view->signalStrengthLabel->text(), "No Signal");
  struct Case {
    int64_t percent, level;
    const char* caption;
  };
  // Above 50 is great, 21 to 50 good, 1 to 20 weak, and 0 or less is no signal.
  const Case cases[] = {{51, 0, "Great Signal"}, {50, 1, "Good Signal"}, {21, 1, "Good Signal"},
                        {20, 2, "Weak Signal"},  {1, 2, "Weak Signal"},  {0, 3, "No Signal"},
                        {-4, 3, "No Signal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    view->setStrengthPercentage(c.percent);
    EXPECT_EQ(view->signalStrengthLevel(), c.level);
    EXPECT_EQ(view->signalStrengthLabel->text(), c.caption);
  }
  // The bars run from tallest to shortest, so level 1 greys bar 0 and colours bar 1 green. Level 2
  // greys bar 1 as well and colours bar 2 yellow.
  view->setSignalStrengthLevel(1);
  EXPECT_EQ(*view->levels[0]->backgroundColor(), ZQColor::greyTwo());
  EXPECT_EQ(*view->levels[1]->backgroundColor(), ZQColor::green());
  view->setSignalStrengthLevel(2);
  EXPECT_EQ(*view->levels[1]->backgroundColor(), ZQColor::greyTwo());
  EXPECT_EQ(*view->levels[2]->backgroundColor(), ZQColor::yellow());
  for (int64_t outside : {4, -1, 99}) {  // no caption for these: nothing changes
    view->setSignalStrengthLevel(outside);
    EXPECT_EQ(view->signalStrengthLevel(), 2);
    EXPECT_EQ(view->signalStrengthLabel->text(), "Weak Signal");
  }
  view->setFrame(Rect(0, 0, 100, 70));
  view->setNeedsLayout();
  view->layoutIfNeeded();
  const double heights[3] = {30, 23, 16};
  for (int i = 0; i < 3; ++i) {
    Rect bar = view->levels[i]->frame();
    EXPECT_EQ(bar.size.height, heights[i]);
    // With the view's middle at 50, the left edges are 38, 47 and 56.
    EXPECT_EQ(bar.minX(), 50 - 12 + 9 * i);
    EXPECT_EQ(bar.maxY(), view->signalStrengthLabel->frame().minY() - 8);
  }
}

TEST_F(EcgRecordingHeaderViewsTest, TimerCountsDownAndShowsTheCheckMarkAtTheEnd) {
  platform::ui::AppHarness harness;
  // Below a minute the seconds stand alone; from 60 on they are padded to two digits after the
  // minutes, so 65 gives 1:05.
  const std::pair<int64_t, const char*> texts[] = {
      {45, "45"}, {59, "59"}, {60, "1:00"}, {65, "1:05"}, {125, "2:05"}};
  for (auto [s, text] : texts)
    EXPECT_EQ(ZQHeartTimerProgressView::stringForTimeDisplay(s), text) << s;
  auto timer = ZQHeartTimerProgressView::create(Rect(0, 0, 100, 100));
  EXPECT_EQ(timer->timerLabel->text(), "30");
  timer->setStartMaxTime(125);
  EXPECT_EQ(timer->timerLabel->text(), "2:05");
  timer->setStartMaxTime(30);
  // The angle at which the ring starts; the end angles below are measured from it.
  const double top = 3 * std::numbers::pi / 2;
  // The sweep is elapsed / (maximum - 2) of a circle, so 28 of 30 seconds is 28 / 28, while the
  // label still shows the 2 seconds left.
  timer->setElapsedTime(28);  // the ring closes two seconds early
  EXPECT_NEAR(timer->colorLayer->endAngle(), top + 2 * std::numbers::pi, 1e-6);
  EXPECT_EQ(timer->timerLabel->text(), "2");
  EXPECT_TRUE(timer->checkmark->isHidden());
  // No clamping: 30 / 28 of a circle. The label empties and the check mark takes its place.
  timer->setElapsedTime(30);  // and runs on past the circle
  EXPECT_NEAR(timer->colorLayer->endAngle(), top + 2 * std::numbers::pi * 30 / 28, 1e-6);
  EXPECT_EQ(timer->timerLabel->text(), "");
  EXPECT_FALSE(timer->checkmark->isHidden());
  timer->layoutIfNeeded();
  EXPECT_EQ(timer->checkmark->frame().size.width, 38);  // half of the 76-point face
  timer->setElapsedTime(3);                             // a new recording
  EXPECT_TRUE(timer->checkmark->isHidden());
  EXPECT_EQ(timer->timerLabel->text(), "27");
  // Here maximum - 2 is zero, so the sweep formula would divide by zero; a full ring is expected
  // in its place.
  timer->setMaxTime(2);  // too short to sweep: the whole ring
  timer->setElapsedTime(1);
  EXPECT_NEAR(timer->colorLayer->endAngle(), top + 2 * std::numbers::pi, 1e-6);
}

TEST_F(EcgRecordingHeaderViewsTest, RingSweepsFromTheAngleDrawnNow) {
  platform::ui::AppHarness harness;
  PieSliceLayer ring;
  ring.setStartAngle(0);
  ring.setEndAngle(0);
  // Lets any sweep from the first settings run out, so the next one starts from rest at 0.
  harness.advance(3);
  ring.setEndAngle(2);
  harness.advance(1);  // half-way through a two-second sweep
  EXPECT_NEAR(ring.presentationEndAngle(), 1, 0.02);
  ring.setEndAngle(4);  // restarts from about 1, not from 2
  // Read without advancing the clock, so a jump at the moment of the change would show here.
  EXPECT_NEAR(ring.presentationEndAngle(), 1, 0.02);
  harness.advance(1);
  // Half of the way from 1 to 4 is 2.5; a restart from 2 would give 3.
  EXPECT_NEAR(ring.presentationEndAngle(), 2.5, 0.02);
  harness.advance(1);
  EXPECT_EQ(ring.presentationEndAngle(), 4);
  // Only a key that needs display makes the layer redraw while it animates; the ring's angle must
  // be one, but opacity need not be.
  EXPECT_TRUE(PieSliceLayer::needsDisplayForKey("endAngle"));
  EXPECT_FALSE(PieSliceLayer::needsDisplayForKey("opacity"));
}

TEST_F(EcgRecordingHeaderViewsTest, OverlayButtonsFollowTheirTitlesHandlersAndPicture) {
  int top = 0, bottom = 0;
  auto noHandler = ZQEcgMonitorHUDCustomView::create(std::nullopt, "Record again", std::nullopt,
                                                     nullptr, nullptr);
  EXPECT_FALSE(noHandler->topButton);  // a title without a block gives no button
  ASSERT_TRUE(noHandler->bottomButton);
  noHandler->setFrame(Rect(0, 0, 300, 300));
  noHandler->layoutIfNeeded();
  // With no picture and no top button above it, the bottom button moves up to the view's top edge.
  EXPECT_EQ(noHandler->bottomButton->frame().minY(), 0);
  // 140 points is the least width, however short the title.
  EXPECT_GE(noHandler->bottomButton->frame().size.width, 140);
  noHandler->bottomButtonTapped();  // no block: nothing happens

  auto two = ZQEcgMonitorHUDCustomView::create(
      std::nullopt, "Record again", "Save", [&] { ++top; }, [&] { ++bottom; });
  two->setFrame(Rect(0, 0, 300, 300));
  two->layoutIfNeeded();
  Rect t = two->topButton->frame(), b = two->bottomButton->frame();
  EXPECT_EQ(b.minY(), t.maxY() + 44);
  EXPECT_EQ(b.size.width, std::max(t.size.width + 40, 140.0));  // 40 wider than the top one
  // A radius of half the height rounds the ends into a pill.
  EXPECT_EQ(two->topButton->layer()->cornerRadius, t.size.height / 2);
  EXPECT_EQ(two->topButtonGradient->colors.size(), 2u);
  // Tapping goes through the buttons themselves, and the separate counters would show handlers
  // that were swapped.
  two->topButton->tapped();
  two->bottomButton->tapped();
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 1);
  two->updateBottomButtonTitle("Saved");
  EXPECT_EQ(two->bottomButton->currentTitle(), "Saved");

  auto picture = *kvq_imageNamed("icon_timer_checkmark");
  auto both = ZQEcgMonitorHUDCustomView::create(
      picture, "Retry", "Cancel", [] {}, [] {});
  both->setFrame(Rect(0, 0, 300, 400));
  both->layoutIfNeeded();
  // With a picture the stack is picture, top button, bottom button, with 44 points between
  // neighbours.
  EXPECT_EQ(both->topButton->frame().minY(), both->imageView->frame().maxY() + 44);
  EXPECT_EQ(both->bottomButton->frame().minY(), both->topButton->frame().maxY() + 44);
}

TEST_F(EcgRecordingHeaderViewsTest, CompactScreenPutsTheButtonCloserToThePicture) {
  // The small phone has to be in place before the view is created, as compactScreen is read
  // straight afterwards.
  platform::ui::AppHarness harness("phone-small");
  auto picture = *kvq_imageNamed("icon_timer_checkmark");
  auto view = ZQEcgMonitorHUDCustomView::create(picture, std::nullopt, "Try again", nullptr, [] {});
  EXPECT_TRUE(view->compactScreen);
  view->setFrame(Rect(0, 0, 300, 300));
  view->layoutIfNeeded();
  // The gap is 8 points here instead of the 44 used on the larger screen.
  EXPECT_EQ(view->bottomButton->frame().minY(), view->imageView->frame().maxY() + 8);
  view->setFrame(Rect());
  view->layoutIfNeeded();  // nothing at zero bounds
}

}  // namespace
