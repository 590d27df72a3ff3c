// The extended sleep history's turns in the started app: a bar's night analysis over the screen
// in landscape and back, the full-screen graph, where the screen refuses to turn, a tablet's
// layout and the filter area of the full-screen graph; and the analysis closed through the
// screen it lies over whatever the region says. Pictures go to
// build/app/gallery/SleepExtendedOrientation-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "tests/ChartLabelSupport.h"
#include "tests/SleepExtendedScreenSupport.h"
#include "ui/ViewExtensions.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistorySleepAnalysisGraphViewController.h"

namespace apptest::sleepextended {
namespace {

using platform::ui::InterfaceOrientation;
using platform::ui::InterfaceOrientationMask;
using vantaline::SleepHistorySleepAnalysisGraphViewController;

class SleepExtendedOrientationTest : public SleepExtendedScreenTest {
 protected:
  // The nights in the cloud, every tutorial step seen, and the screen opened.
  void open(bool listFace = false) {
    for (const char* key : {"TUTORIAL_OVERLAY_SHARE", "TUTORIAL_OVERLAY_DATE_SLIDER",
                            "TUTORIAL_OVERLAY_EDIT_GOAL", "TUTORIAL_OVERLAY_LIST_BUTTON",
                            "TUTORIAL_OVERLAY_CHART", "TUTORIAL_OVERLAY_SLEEP_TAP_BAR"})
      platform::UserDefaults::standard()->setBool(true, key);
    platform::UserDefaults::standard()->setBool(listFace, "sleepHistoryViewTypeList");
    launchWithNights(14);
    screen_ = openExtendedHistory();
    ASSERT_TRUE(screen_);
    app().advance(1.1);
  }

  // A finger on the middle of the bar at the chart's centre.
  void tapABar() {
    auto& chart = *screen_->sleepGraphView->historyGraphView;
    const auto b = chart.bounds();
    const auto highlight = chart.highlightByTouchPoint({b.midX(), b.midY()});
    ASSERT_TRUE(highlight) << "a bar at the chart's centre";
    auto entry = chart.barData()->entryForHighlight(*highlight);
    ASSERT_TRUE(entry);
    const auto point =
        chart.pixelForValues(entry->x, entry->y / 2, platform::charts::AxisDependency::left);
    ASSERT_TRUE(app().tapAt(screen_->sleepGraphView->historyGraphView, point));
    settleRunLoop(app(), 1);
  }

  std::shared_ptr<SleepHistorySleepAnalysisGraphViewController> analysis() {
    auto shown = screen_->sleepAnalysisViewController;
    return shown && shown->view()->superview() ? shown : nullptr;
  }

  void closeAnalysis() {
    auto shown = analysis();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(app().tap(shown->closeButton));
    settleRunLoop(app(), 1);
  }

  static InterfaceOrientation orientation() { return platform::ui::Screen::main().orientation(); }
  static InterfaceOrientationMask lock() {
    return vantaline::AppDelegate::current()->orientationLock();
  }
  bool navigationBarHidden() { return screen_->navigationController()->isNavigationBarHidden(); }
  double filterAreaHeight() { return screen_->customDatePickerViewHeightConstraint->constant(); }

  std::shared_ptr<vantaline::HistorySleepExtendedViewController> screen_;
};

TEST_F(SleepExtendedOrientationTest, ABarTappedUprightOpensItsNightInLandscapeAndClosesUpright) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_EQ(orientation(), InterfaceOrientation::portrait);
  const int upright = screen_->heightValue;
  // What the screen reports, passed on to the analytics layer as before.
  auto& events = vantaline::analyticsEvents();
  const auto forward = events.action;
  std::vector<std::string> actions;
  events.action = [&](const std::string& name, const std::string& screen) {
    actions.push_back(name + " " + screen);
    if (forward)
      forward(name, screen);
  };
  tapABar();
  events.action = forward;
  EXPECT_EQ(
      std::count(actions.begin(), actions.end(), "HISTORY_SLEEP_ANALYSIS_ACTION HISTORY_SLEEP"), 1);
  ASSERT_TRUE(analysis()) << "the night's analysis lies over the screen";
  EXPECT_EQ(analysis()->view()->superview(), screen_->view());
  EXPECT_EQ(analysis()->view()->frame(), screen_->view()->bounds());
  EXPECT_TRUE(app().isShowingText(analysis()->totalSleepTimeValueLabel->text()));
  EXPECT_TRUE(vantaline::isLandscapeOrientation(orientation()));
  EXPECT_EQ(lock(), InterfaceOrientationMask::landscape);
  EXPECT_TRUE(screen_->isGraphFullScreen) << "the screen beneath went full screen";
  EXPECT_TRUE(navigationBarHidden());
  EXPECT_TRUE(screen_->sleepHeaderView->isHidden());
  EXPECT_TRUE(screen_->prefersStatusBarHidden());
  EXPECT_TRUE(platform::ui::snapshot(gallery() / "SleepExtendedOrientation-analysis.png"));
  // The night's times stand apart under the chart, the start time on its position.
  ASSERT_TRUE(analysis()->sleepGraphView);
  const auto& nightChart = *analysis()->sleepGraphView->chartView;
  EXPECT_EQ(apptest::overlappingXAxisLabels(nightChart), std::vector<std::string>{});
  const auto times = nightChart.xAxisLabelFrames();
  const auto start = std::find_if(times.begin(), times.end(),
                                  [](const auto& label) { return !label.text.empty(); });
  ASSERT_NE(start, times.end());
  ASSERT_TRUE(analysis()->sleepDetailsViewModel);
  EXPECT_EQ(start->text, analysis()->sleepDetailsViewModel->sleepStartTimeDisplayString);
  EXPECT_NEAR(start->frame.midX(),
              nightChart.pixelForValues(1, 0, platform::charts::AxisDependency::left).x, 0.5);

  closeAnalysis();
  EXPECT_FALSE(analysis());
  EXPECT_EQ(orientation(), InterfaceOrientation::portrait);
  EXPECT_EQ(lock(), InterfaceOrientationMask::all);
  EXPECT_FALSE(screen_->isGraphFullScreen);
  EXPECT_FALSE(navigationBarHidden());
  EXPECT_FALSE(screen_->sleepHeaderView->isHidden());
  EXPECT_FALSE(screen_->prefersStatusBarHidden());
  EXPECT_EQ(filterAreaHeight(), upright) << "the filter bar is back at heightValue";
  EXPECT_TRUE(screen_->isRotationRequired);
}

TEST_F(SleepExtendedOrientationTest, InTheLandscapeFullScreenGraphTheAnalysisKeepsLandscape) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(app().turnDevice(InterfaceOrientation::landscapeLeft)) << "the chart face turns";
  EXPECT_TRUE(screen_->isGraphFullScreen);
  EXPECT_TRUE(screen_->sleepGraphView->isExpand);
  EXPECT_TRUE(screen_->customDateSelectionView->isHidden());
  EXPECT_TRUE(platform::ui::snapshot(gallery() / "SleepExtendedOrientation-fullscreen.png"));

  tapABar();
  ASSERT_TRUE(analysis());
  EXPECT_EQ(orientation(), InterfaceOrientation::landscapeLeft) << "no turn was asked";
  closeAnalysis();
  EXPECT_EQ(orientation(), InterfaceOrientation::landscapeLeft);
  EXPECT_TRUE(screen_->isGraphFullScreen) << "back to the full-screen graph";
  EXPECT_TRUE(screen_->sleepGraphView->isExpand);

  ASSERT_TRUE(app().turnDevice(InterfaceOrientation::portrait));
  EXPECT_FALSE(screen_->isGraphFullScreen);
  EXPECT_EQ(filterAreaHeight(), screen_->heightValue);
}

TEST_F(SleepExtendedOrientationTest, AnAnalysisFromTheListClosesUpright) {
  ASSERT_NO_FATAL_FAILURE(open(true));
  ASSERT_FALSE(screen_->isChartFaceShown());
  ASSERT_FALSE(screen_->sleepHistoryViewModel->singleSleepViewModels.empty());
  // What a row's analysis button does.
  screen_->showSleepAnalysis(screen_->sleepHistoryViewModel->singleSleepViewModels.front());
  settleRunLoop(app(), 1);
  ASSERT_TRUE(analysis());
  EXPECT_TRUE(vantaline::isLandscapeOrientation(orientation()));
  closeAnalysis();
  EXPECT_EQ(orientation(), InterfaceOrientation::portrait);
  EXPECT_FALSE(screen_->isGraphFullScreen);
  EXPECT_FALSE(navigationBarHidden());
  EXPECT_FALSE(screen_->isRotationRequired) << "the list face stays upright";
}

TEST_F(SleepExtendedOrientationTest, TheListFaceAndAnOverlayKeepTheScreenUpright) {
  ASSERT_NO_FATAL_FAILURE(open(true));
  EXPECT_EQ(screen_->supportedInterfaceOrientations(), InterfaceOrientationMask::portrait);
  EXPECT_FALSE(app().turnDevice(InterfaceOrientation::landscapeLeft)) << "list face";
  EXPECT_FALSE(screen_->isGraphFullScreen);

  ASSERT_TRUE(app().tap(screen_->sleepHeaderView->selectionViewButton));
  app().advance(0.3);
  ASSERT_TRUE(screen_->isChartFaceShown());
  EXPECT_EQ(screen_->supportedInterfaceOrientations(), InterfaceOrientationMask::all);
  const auto& items = screen_->navigationItem().rightBarButtonItems;
  ASSERT_EQ(items.size(), 2u);
  ASSERT_TRUE(app().tap(items[1]->customView)) << "help";
  app().advance(0.6);
  ASSERT_TRUE(screen_->tutorialOverlayView);
  EXPECT_FALSE(app().turnDevice(InterfaceOrientation::landscapeLeft)) << "under an overlay";
  ASSERT_TRUE(app().tap(screen_->tutorialOverlayView->skipButton));
  app().advance(0.6);
  EXPECT_TRUE(app().turnDevice(InterfaceOrientation::landscapeLeft)) << "the pass has ended";
  EXPECT_TRUE(screen_->isGraphFullScreen);
}

TEST_F(SleepExtendedOrientationTest, TheFullScreenFilterAreaIsEmptyForAllElseOneRow) {
  ASSERT_NO_FATAL_FAILURE(open());
  struct Case {
    vantaline::ReadingFetchType fetch;
    double height;
  };
  for (const Case& c :
       {Case{vantaline::ReadingFetchType::all, 0}, Case{vantaline::ReadingFetchType::weekly, 40},
        Case{vantaline::ReadingFetchType::monthly, 40}}) {
    screen_->sleepHistoryViewModel->readingFetchType = c.fetch;
    ASSERT_TRUE(app().turnDevice(InterfaceOrientation::landscapeRight));
    EXPECT_TRUE(screen_->isGraphFullScreen);
    EXPECT_EQ(filterAreaHeight(), c.height) << int(c.fetch);
    EXPECT_EQ(screen_->customDateSelectionView->dateFilterStackViewHeightConstraint->constant(), 0);
    ASSERT_TRUE(app().turnDevice(InterfaceOrientation::portrait));
    EXPECT_EQ(filterAreaHeight(), screen_->heightValue);
    EXPECT_EQ(screen_->customDateSelectionView->dateFilterStackViewHeightConstraint->constant(),
              40);
  }
}

TEST_F(SleepExtendedOrientationTest, OnATabletTheAnalysisOpensOverTheFullScreenLayout) {
  startOn("tablet");
  ASSERT_NO_FATAL_FAILURE(open());
  tapABar();
  ASSERT_TRUE(analysis());
  EXPECT_TRUE(screen_->isGraphFullScreen) << "a tablet switches to the full-screen layout";
  closeAnalysis();
  EXPECT_FALSE(screen_->isGraphFullScreen) << "the graph's earlier expansion";
  EXPECT_FALSE(screen_->sleepGraphView->isExpand);

  screen_->sleepGraphView->isExpand = true;
  ASSERT_TRUE(app().turnDevice(InterfaceOrientation::landscapeLeft));
  EXPECT_TRUE(screen_->isGraphFullScreen) << "a turn keeps the full screen equal to isExpand";
  screen_->sleepGraphView->isExpand = false;
  ASSERT_TRUE(app().turnDevice(InterfaceOrientation::portrait));
  EXPECT_FALSE(screen_->isGraphFullScreen);
}

// The analysis handed a close callback closes through it, also outside an EXTENDED region.
TEST(SleepAnalysisCloseTest, AnAnalysisWithACloseCallbackClosesThroughIt) {
  platform::ui::AppHarness app("phone");
  auto analysis = std::make_shared<SleepHistorySleepAnalysisGraphViewController>();
  analysis->loadViewIfNeeded();
  int closes = 0;
  analysis->dismissViewBlock = [&closes] { ++closes; };
  analysis->closeAnalysis();
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace apptest::sleepextended
