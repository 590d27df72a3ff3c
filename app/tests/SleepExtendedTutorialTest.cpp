// The extended sleep history's tutorial pass in the started app: the overlays' order and
// placement in each face, their marks, Skip, the help button's pass, right-to-left directions and
// a step that cannot be shown while the custom range entry is open. Pictures go to
// build/app/gallery/SleepExtendedTutorial-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "tests/SleepExtendedScreenSupport.h"
#include "tests/TutorialOverlayFitSupport.h"
#include "vitals/activity/ActivityHistoryGraphs.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"

namespace apptest::sleepextended {
namespace {

using vantaline::ArrowDirection;
using vantaline::TutorialOverlayView;

const std::vector<std::string> kAllSteps = {
    "TUTORIAL_OVERLAY_SHARE",     "TUTORIAL_OVERLAY_DATE_SLIDER",
    "TUTORIAL_OVERLAY_EDIT_GOAL", "TUTORIAL_OVERLAY_LIST_BUTTON",
    "TUTORIAL_OVERLAY_CHART",     "TUTORIAL_OVERLAY_SLEEP_TAP_BAR"};

// What one overlay shows: its key, padding, arrow, cut-out radius and whether Skip is offered.
struct Step {
  std::string key;
  double padding;
  ArrowDirection arrow;
  double cornerRadius;
  bool skip;
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
  return out << step.key << " padding " << step.padding << " arrow " << int(step.arrow)
             << " radius " << step.cornerRadius << (step.skip ? " skip" : " no skip");
}

bool operator==(const Step& a, const Step& b) {
  return a.key == b.key && a.padding == b.padding && a.arrow == b.arrow &&
         a.cornerRadius == b.cornerRadius && a.skip == b.skip;
}

bool seen(const std::string& key) {
  return platform::UserDefaults::standard()->boolForKey(key);
}

void markSeen(bool value) {
  for (const auto& key : kAllSteps)
    platform::UserDefaults::standard()->setBool(value, key);
}

class SleepExtendedTutorialTest : public SleepExtendedScreenTest {
 protected:
  std::shared_ptr<TutorialOverlayView> shownOverlay() {
    auto window = platform::ui::Application::shared().keyWindow();
    if (!window)
      return nullptr;
    for (const auto& view : window->subviews())
      if (auto overlay = std::dynamic_pointer_cast<TutorialOverlayView>(view))
        return overlay;
    return nullptr;
  }

  // Each overlay of the pass as the user meets it, dismissed by a tap on it, until none shows.
  std::vector<Step> walkThePass(const std::string& pictureOfFirst = "") {
    std::vector<Step> steps;
    for (int guard = 0; guard < 10; ++guard) {
      auto overlay = shownOverlay();
      if (!overlay)
        break;
      EXPECT_FALSE(screen_->isRotationRequired) << "no turn under an overlay";
      const auto& item = screen_->currentTutorialOverlayItem;
      EXPECT_TRUE(item);
      steps.push_back(Step{item ? item->name : "", overlay->padding, overlay->arrowDirection,
                           overlay->cutoutCornerRadius, overlay->skipButton != nullptr});
      if (item) {
        EXPECT_TRUE(app().isShowingText(item->description)) << item->name << " shows its message";
        expectTutorialStepFits(*overlay, item->name);
        expectTutorialTextReadable(*overlay, item->name);
        expectSkipClearOfTheScreen(*overlay, item->name);
        expectArrowClearOfScreenTexts(*overlay, item->name);
        if (item->name == "TUTORIAL_OVERLAY_SLEEP_TAP_BAR" &&
            screen_->sleepGraphView->extendedGraphToolTipView) {
          // The cut-out frames the night's label box over the bar and stops short of the
          // neighbouring nights' labels, which stand a few points off it.
          const double label = screen_->sleepGraphView->extendedGraphToolTipView->boxWidth();
          EXPECT_GE(overlay->visibleFrame.width(), label) << "the night's label stands whole";
          EXPECT_LE(overlay->visibleFrame.width(), label + 4) << "no neighbour's label is cut";
        }
      }
      if (steps.size() == 1 && !pictureOfFirst.empty()) {
        EXPECT_TRUE(platform::ui::snapshot(gallery() / pictureOfFirst));
      }
      EXPECT_TRUE(app().tap(overlay));
      // Its fade-out, then the next one's fade-in.
      app().advance(1.1);
    }
    return steps;
  }

  // Without nights: the user's nights are a month old, and the screen shows this week.
  void open(int nights, bool allSeen = false) {
    launchWithNights(std::max(nights, 3), nights > 0 ? 0 : 30);
    // The started app counts every tutorial as seen; this screen's steps are as the test says.
    markSeen(allSeen);
    // Without nights: the user's nights lie a month back and the screen opens on the week the
    // user last chose, which holds none.
    if (nights == 0)
      platform::UserDefaults::standard()->setInteger(
          static_cast<int64_t>(vantaline::ReadingFetchType::weekly),
          vantaline::HistorySleepExtendedViewController::selectedGraphChoiceKey);
    screen_ = openExtendedHistory();
    ASSERT_TRUE(screen_);
    app().advance(1.1);
    if (nights == 0) {
      ASSERT_TRUE(screen_->sleepHistoryViewModel->dataEntries.empty());
    }
  }

  void tapHelp() {
    const auto& items = screen_->navigationItem().rightBarButtonItems;
    ASSERT_EQ(items.size(), 2u) << "Share and help";
    ASSERT_TRUE(app().tap(items[1]->customView));
    app().advance(0.6);
  }

  std::shared_ptr<vantaline::HistorySleepExtendedViewController> screen_;
};

const Step kShare{"TUTORIAL_OVERLAY_SHARE", 100, ArrowDirection::topLeft, 5, true};
const Step kSlider{"TUTORIAL_OVERLAY_DATE_SLIDER", 0, ArrowDirection::topMiddle, 5, true};
const Step kGoal{"TUTORIAL_OVERLAY_EDIT_GOAL", 150, ArrowDirection::right, 5, true};
const Step kListButton{"TUTORIAL_OVERLAY_LIST_BUTTON", 150, ArrowDirection::topLeft, 0, true};
const Step kBar{"TUTORIAL_OVERLAY_SLEEP_TAP_BAR", 120, ArrowDirection::centerRight, 0, false};

TEST_F(SleepExtendedTutorialTest, TheChartFaceShowsEachStepOnceThenTurnsAgain) {
  ASSERT_NO_FATAL_FAILURE(open(14));
  auto overlay = shownOverlay();
  ASSERT_TRUE(overlay) << "the first appearance starts the pass";
  const auto nav = screen_->navigationItem().rightBarButtonItem()->customView;
  const auto share = nav->convertRectTo(nav->bounds(), nullptr);
  EXPECT_EQ(overlay->visibleFrame.origin.x, share.origin.x) << "the cut-out is the Share button";
  EXPECT_EQ(overlay->visibleFrame.size.width, share.size.width);

  EXPECT_EQ(walkThePass("SleepExtendedTutorial-share.png"),
            (std::vector<Step>{kShare, kSlider, kGoal, kListButton, kBar}));
  for (const auto& key : {kShare.key, kSlider.key, kGoal.key, kListButton.key, kBar.key})
    EXPECT_TRUE(seen(key)) << key;
  EXPECT_FALSE(seen("TUTORIAL_OVERLAY_CHART")) << "the list face's step was not shown";
  EXPECT_FALSE(screen_->sleepGraphView->tutorialBarView) << "the bar's frame leaves the chart";
  EXPECT_TRUE(screen_->isRotationRequired) << "the chart face turns again";

  screen_->backAction();
  settleRunLoop(app(), 2);
  screen_ = openExtendedHistory();
  ASSERT_TRUE(screen_);
  app().advance(1.1);
  EXPECT_FALSE(shownOverlay()) << "every step was seen";
}

TEST_F(SleepExtendedTutorialTest, TheAppWindowTakesNoTouchesWhileAnOverlayFadesIn) {
  ASSERT_NO_FATAL_FAILURE(open(14, true));
  const auto& items = screen_->navigationItem().rightBarButtonItems;
  ASSERT_EQ(items.size(), 2u);
  ASSERT_TRUE(app().tap(items[1]->customView)) << "help";
  auto overlay = shownOverlay();
  ASSERT_TRUE(overlay);
  auto window = vantaline::AppDelegate::current()->window();
  EXPECT_FALSE(window->isUserInteractionEnabled());
  app().advance(0.4);
  EXPECT_FALSE(window->isUserInteractionEnabled());
  app().advance(0.2);
  EXPECT_TRUE(window->isUserInteractionEnabled());
  EXPECT_EQ(overlay->alpha(), 1);
}

TEST_F(SleepExtendedTutorialTest, TheListFaceEndsOnTheChartSwitchWithoutSkip) {
  platform::UserDefaults::standard()->setBool(true, "sleepHistoryViewTypeList");
  ASSERT_NO_FATAL_FAILURE(open(14));
  ASSERT_FALSE(screen_->isChartFaceShown());
  const Step chart{"TUTORIAL_OVERLAY_CHART", 100, ArrowDirection::topLeft, 0, false};
  EXPECT_EQ(walkThePass("SleepExtendedTutorial-list.png"),
            (std::vector<Step>{kShare, kSlider, kGoal, chart}));
  EXPECT_FALSE(seen(kBar.key)) << "no bar in the list face";
  EXPECT_FALSE(screen_->isRotationRequired) << "the list face stays upright";
}

TEST_F(SleepExtendedTutorialTest, WithoutNightsTheChartSwitchOffersNoSkip) {
  ASSERT_NO_FATAL_FAILURE(open(0));
  Step listButton = kListButton;
  listButton.skip = false;
  EXPECT_EQ(walkThePass("SleepExtendedTutorial-nonights.png"),
            (std::vector<Step>{kShare, kSlider, kGoal, listButton}));
  // The placeholder night counts as a reading, but the chart has no bar to frame: the bar step
  // is passed over, unmarked, and the pass ends instead of resting on it.
  EXPECT_FALSE(seen(kBar.key));
  EXPECT_FALSE(screen_->currentTutorialOverlayItem);
  EXPECT_TRUE(screen_->isRotationRequired);
}

TEST_F(SleepExtendedTutorialTest, SkipMarksEveryStepOfBothListsAndEndsThePass) {
  ASSERT_NO_FATAL_FAILURE(open(14));
  auto overlay = shownOverlay();
  ASSERT_TRUE(overlay && overlay->skipButton);
  ASSERT_TRUE(app().tap(overlay->skipButton));
  app().advance(1.1);
  EXPECT_FALSE(shownOverlay());
  for (const auto& key : {kShare.key, kSlider.key, kGoal.key, kListButton.key, kBar.key})
    EXPECT_TRUE(seen(key)) << key << ", shown or not";
  EXPECT_FALSE(screen_->currentTutorialOverlayItem);
  EXPECT_TRUE(screen_->isRotationRequired);
  screen_->prepareTutorialOverlays();
  EXPECT_FALSE(shownOverlay()) << "an automatic pass finds nothing left";
}

TEST_F(SleepExtendedTutorialTest, HelpShowsEveryStepAndMarksNothing) {
  ASSERT_NO_FATAL_FAILURE(open(14, true));
  EXPECT_FALSE(shownOverlay()) << "everything was seen";
  tapHelp();
  EXPECT_EQ(walkThePass(), (std::vector<Step>{kShare, kSlider, kGoal, kListButton, kBar}));

  markSeen(false);
  tapHelp();
  EXPECT_EQ(walkThePass().size(), 5u);
  for (const auto& key : kAllSteps)
    EXPECT_FALSE(seen(key)) << key;
}

TEST_F(SleepExtendedTutorialTest, RightToLeftTurnsTheArrowsAndKeepsTheOverlayLeftToRight) {
  ASSERT_NO_FATAL_FAILURE(open(14, true));
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  // The appearance goes back to its default however the test ends.
  struct Restore {
    ~Restore() {
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::unspecified);
    }
  } restore;
  tapHelp();
  auto overlay = shownOverlay();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->semanticContentAttribute(),
            platform::ui::SemanticContentAttribute::forceLeftToRight);
  auto steps = walkThePass();
  std::vector<std::pair<std::string, ArrowDirection>> arrows;
  for (const auto& step : steps)
    arrows.emplace_back(step.key, step.arrow);
  EXPECT_EQ(arrows, (std::vector<std::pair<std::string, ArrowDirection>>{
                        {kShare.key, ArrowDirection::right},
                        {kSlider.key, ArrowDirection::topMiddle},
                        {kGoal.key, ArrowDirection::topLeft},
                        {kListButton.key, ArrowDirection::right},
                        {kBar.key, ArrowDirection::centerRight}}));
}

// Every step of the help button's pass, on a phone and a tablet, left to right and right to
// left: the text inside the margins, the arrow on the screen and pointing at its control (Share,
// not the help button beside it). The tablet's first step is drawn.
TEST_F(SleepExtendedTutorialTest, EveryStepPointsAtItsControlInsideTheScreen) {
  struct Case {
    const char* device;
    bool rightToLeft;
  } cases[] = {{"phone", false}, {"phone", true}, {"tablet", false}, {"tablet", true}};
  struct Restore {
    ~Restore() {
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::unspecified);
    }
  } restore;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.device << (c.rightToLeft ? " right to left" : ""));
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    startOn(c.device);
    ASSERT_NO_FATAL_FAILURE(open(14, true));
    if (c.rightToLeft)
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::forceRightToLeft);
    tapHelp();
    const auto steps = walkThePass(std::string(c.device) == "tablet" && !c.rightToLeft
                                       ? "SleepExtendedTutorial-tablet-share.png"
                                       : "");
    EXPECT_EQ(steps.size(), 5u);
    screen_.reset();
  }
}

TEST_F(SleepExtendedTutorialTest, AStepTheOpenCustomEntryHidesIsPassedOverAndTheScreenTurnsAgain) {
  ASSERT_NO_FATAL_FAILURE(open(14, true));
  screen_->customReadingsDateSelectionView->setHidden(false);
  // Help with the entry open: the goal, switch and bar steps have nothing to show.
  tapHelp();
  Step slider = kSlider;
  slider.skip = false;
  EXPECT_EQ(walkThePass(), (std::vector<Step>{kShare, slider}));
  EXPECT_FALSE(screen_->currentTutorialOverlayItem) << "the pass does not rest on a hidden step";
  EXPECT_TRUE(screen_->isRotationRequired) << "the chart face turns again";

  // The automatic pass of an appearance with only the goal step left.
  platform::UserDefaults::standard()->setBool(false, kGoal.key);
  screen_->prepareTutorialOverlays();
  EXPECT_FALSE(shownOverlay());
  EXPECT_FALSE(screen_->currentTutorialOverlayItem);
  EXPECT_FALSE(seen(kGoal.key)) << "not shown, so still to be seen";
  EXPECT_TRUE(screen_->isRotationRequired);

  screen_->customReadingsDateSelectionView->setHidden(true);
  screen_->prepareTutorialOverlays();
  app().advance(0.6);
  EXPECT_EQ(walkThePass(), (std::vector<Step>{kGoal}));
  EXPECT_TRUE(seen(kGoal.key));
}

}  // namespace
}  // namespace apptest::sleepextended
