// The dashboard's tutorial start in the launched app: which tiles start one, the refusals (an
// overlay already up, the daily report or another screen on top, a standard layout, a database
// that does not open), the tutorial action once per tile selection and the lone morning/evening
// bubble marked seen at its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "dashboard/DashboardViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayView.h"
#include "shell/DeepLinkScreens.h"
#include "tests/AppTestSupport.h"
#include "tests/DashboardReadingSupport.h"
#include "tests/DashboardTileSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/ShellServices.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/education/BloodPressureDashboardTutorialManager.h"
#include "vitals/weight/DashboardWeightBaseView.h"

namespace apptest::dashboardtutorialoverlaytest {
namespace {

using vantaline::DashboardViewController;
using vantaline::TutorialFetchType;
using M = vantaline::BloodPressureDashboardTutorialManager;

// Both event counters in the fixture match on this name; the screen is told apart by the event's
// "Screen Name" property.
constexpr const char* kTutorialAction = "TUTORIAL_OVERLAY_ACTION";

// The key window drawn into the gallery as "Dashboard-<name>.png".
bool dashboardTutorialSnapshot(const std::string& name) {
  // The gallery folder sits beside the fixtures folder and is created on first use. The result is
  // false when no picture came back, so a caller can expect on it.
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  return platform::ui::snapshot(folder / ("Dashboard-" + name + ".png")).has_value();
}

// Fixture around one dashboard that open() builds. The tests drive it through start() and read the
// outcome from three places: the overlay pointer and current step on the blood-pressure tile, the
// analytics events recorded after open(), and the log sink. Readings, weights and region have to
// be in place before the dashboard is built.
class DashboardTutorialOverlayTest : public WeightDashboardAppTest {
 protected:
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    optIn();
    vantaline::AnalyticsClient::shared().initialize("dashboard-tutorial", false, 60);
  }
  // latest_ is still null when a test never called open(), hence the check. A bubble that is still
  // up is taken off its parent before the pointers to tile and dashboard are dropped and the base
  // class tears the app down.
  void TearDown() override {
    platform::Log::removeSink(log_);
    if (latest_ && latest_->tutorialOverlayView)
      latest_->tutorialOverlayView->removeFromSuperview();
    latest_.reset();
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
  }
  // Sets the layout of the two tiles in the region's display settings and turns the symptoms
  // feature off.
  void useLayouts(const std::string& bloodPressure, const std::string& weight) {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "DASHBOARD_FEATURE",
                 platform::Value(
                     platform::Dictionary{{"BLOODPRESSURE", bloodPressure}, {"WEIGHT", weight}}));
      setDisplay(c, "SYMPTOMS_FEATURE", platform::Value(false));
    });
  }
  // The dashboard of the started app on the window, its blood-pressure tile the latest-reading
  // view of an EXTENDED region.
  void open(const std::string& weightLayout = "EXTENDED") {
    useLayouts("EXTENDED", weightLayout);
    // One reading, an hour before kNow: systolic 128, diastolic 82, pulse 70. The 128 is what the
    // bubble test later expects in the tutorial manager's latest reading.
    storeReadings({{kNow - kHour, 128, 82, 70}});
    storeWeights({{80}, {78}});
    // The onboarding a first reading opens would lie over the dashboard.
    platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
    // Created from the storyboard only now, after layouts, readings and the onboarding flag are
    // stored, so the dashboard finds them when it loads.
    dashboard_ = std::dynamic_pointer_cast<DashboardViewController>(
        platform::ui::Storyboard::named("Dashboard")
            ->instantiateViewController("DashboardViewController"));
    ASSERT_TRUE(dashboard_);
    navigation_ = showDashboardAsItsTab(app(), dashboard_);
    // The dashboard may not have made its blood-pressure tile by this point. In that case one is
    // put in by hand, 120 below the top and filling the rest of the height, so the steps below
    // have a tile to work on.
    if (!dashboard_->bloodPressureDashboardView) {
      const auto bounds = dashboard_->view()->bounds();
      dashboard_->bloodPressureDashboardView = vantaline::BloodPressureDashboardBaseView::create(
          platform::ui::Rect(0, 120, bounds.width(), bounds.height() - 120));
      dashboard_->view()->addSubview(dashboard_->bloodPressureDashboardView);
    }
    dashboard_->bloodPressureDashboardView->setHidden(false);
    // The reload comes before bpView is read. The cast that follows gives null for any other kind
    // of tile view, and the assertion then reports it.
    dashboard_->bloodPressureDashboardView->reloadView(false);
    latest_ = std::dynamic_pointer_cast<vantaline::BPDashboardLatestReadingView>(
        dashboard_->bloodPressureDashboardView->bpView);
    ASSERT_TRUE(latest_) << "the EXTENDED region's tile";
    app().settle();
    // Taken last, after the app has settled: events recorded while the dashboard was opening are
    // not counted by the helpers below.
    baseline_ = events().size();
  }
  // Sets the tile index directly instead of going through a tile selection, so the
  // once-per-selection flags stay as the test left them. Settling afterwards lets queued work
  // finish before the caller checks anything.
  void start(int tile, TutorialFetchType type = TutorialFetchType::help) {
    dashboard_->currentTileIndex = tile;
    dashboard_->showDashboardTutorial(type);
    app().settle();
  }
  // Works on a copy of the events and drops those from before baseline_: with a baseline of 12 and
  // 14 events, the last two are examined. The std::min keeps the erase within the list should it
  // be shorter than the baseline.
  size_t tutorialActions(const std::string& screen) const {
    auto all = events();
    all.erase(all.begin(),
              all.begin() + static_cast<std::ptrdiff_t>(std::min(baseline_, all.size())));
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const auto& event) {
      return event.name == kTutorialAction &&
             event.properties["Screen Name"].stringOr("") == screen;
    }));
  }
  bool anyTutorialAction() const {
    auto all = events();
    all.erase(all.begin(),
              all.begin() + static_cast<std::ptrdiff_t>(std::min(baseline_, all.size())));
    return std::any_of(all.begin(), all.end(),
                       [](const auto& event) { return event.name == kTutorialAction; });
  }
  // Takes the bubble away without a tap. Removing the view clears the screen; resetting the
  // pointer clears the tile's own reference, which the tests read as "a bubble is up".
  void dismissOverlay() {
    if (latest_->tutorialOverlayView)
      latest_->tutorialOverlayView->removeFromSuperview();
    latest_->tutorialOverlayView.reset();
    app().settle();
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  size_t baseline_ = 0;
  std::shared_ptr<DashboardViewController> dashboard_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  // The tile view the dashboard itself holds, not a copy, so its overlay and current step change
  // as the tour moves.
  std::shared_ptr<vantaline::BPDashboardLatestReadingView> latest_;
};

// One dashboard serves all the tiles in turn. start() uses the help type by default, and the
// single check at the end covers the events of every round.
TEST_F(DashboardTutorialOverlayTest, TilesWithoutATutorialStartNothingEvenFromHelp) {
  open();
  for (int tile : {100, 103, 104, 105, 106, 110, 42}) {
    start(tile);
    EXPECT_FALSE(vantaline::isTutorialOverlayShown()) << tile;
  }
  EXPECT_FALSE(anyTutorialAction());
}

TEST_F(DashboardTutorialOverlayTest, BloodPressureBubbleAndTheActionOncePerSelection) {
  open();
  start(DashboardViewController::bloodPressureTile);
  ASSERT_TRUE(latest_->tutorialOverlayView) << "the first bubble shows";
  ASSERT_TRUE(latest_->currentTutorialOverlayItem);
  EXPECT_TRUE(vantaline::isTutorialOverlayShown());
  EXPECT_EQ(latest_->tutorialFetchType, TutorialFetchType::help);
  EXPECT_EQ(M::shared().latestReading->systolic(), 128);
  EXPECT_EQ(tutorialActions("DASHBOARD_BP"), 1u);
  EXPECT_TRUE(dashboardTutorialSnapshot("blood-pressure-tutorial-bubble"));
  expectDashboardTitle(*dashboard_);

  // Help again while the bubble is up: nothing.
  const std::string shown = latest_->currentTutorialOverlayItem->name;
  // Cleared before the second start so that the flag cannot be what keeps the count at 1; only the
  // bubble already on screen can.
  DashboardViewController::clearTutorialTrackedFlags();
  start(DashboardViewController::bloodPressureTile);
  EXPECT_EQ(latest_->currentTutorialOverlayItem->name, shown);
  EXPECT_EQ(tutorialActions("DASHBOARD_BP"), 1u);

  // Without a tile selection the action is not recorded again; after one it is.
  dismissOverlay();
  // The refused start above left the flag unset, so this one records the action and sets it (count
  // 2). The next start finds it set and stays at 2; after another clearing the count reaches 3.
  start(DashboardViewController::bloodPressureTile);
  EXPECT_EQ(tutorialActions("DASHBOARD_BP"), 2u) << "the flags were cleared above";
  dismissOverlay();
  start(DashboardViewController::bloodPressureTile);
  EXPECT_EQ(tutorialActions("DASHBOARD_BP"), 2u);
  EXPECT_TRUE(
      DashboardViewController::isTutorialTracked(DashboardViewController::bloodPressureTile));
  DashboardViewController::clearTutorialTrackedFlags();
  dismissOverlay();
  start(DashboardViewController::bloodPressureTile);
  EXPECT_EQ(tutorialActions("DASHBOARD_BP"), 3u);
}

TEST_F(DashboardTutorialOverlayTest, ADailyReportOrAnotherScreenOnTopStartsNothing) {
  open();
  for (const char* name : {"daily report", "another screen"}) {
    SCOPED_TRACE(name);
    // The cast gives the first branch the base pointer type. Without it the two branches would be
    // shared pointers to different classes with no common type for the conditional.
    std::shared_ptr<platform::ui::ViewController> top =
        std::string(name) == "daily report"
            ? std::static_pointer_cast<platform::ui::ViewController>(
                  std::make_shared<vantaline::DailyReportViewController>())
            : std::make_shared<vantaline::BaseViewController>();
    navigation_->pushViewController(top, false);
    app().settle();
    start(DashboardViewController::bloodPressureTile);
    EXPECT_FALSE(latest_->tutorialOverlayView);
    // Brings the dashboard back to the top, so the next round's refusal comes from its own pushed
    // screen and not from one left over.
    navigation_->popToRootViewController(false);
    app().settle();
  }
  EXPECT_FALSE(anyTutorialAction());
}

TEST_F(DashboardTutorialOverlayTest, ALoneMorningEveningBubbleIsMarkedSeenAtItsStart) {
  open();
  // A first use from here on, with the tutorial started by hand only.
  dashboard_->shouldShowTutorials = false;
  markTutorialsUnseen();
  DashboardViewController::clearTutorialTrackedFlags();
  // An EU country once the tile was made in the region above.
  selectCountry("DE");
  auto defaults = platform::UserDefaults::standard();
  // With these four steps remembered, the morning/evening step is the only one left for an
  // automatic start. The assertion below makes sure it was not already marked, or the later check
  // would prove nothing.
  for (const char* seen : {M::guidelinesStatusStep, M::latestReadingStep, M::manualReadingStep,
                           "TUTORIAL_OVERLAY_SYNC"})
    defaults->setBool(true, seen);
  ASSERT_FALSE(defaults->boolForKey(M::morningEveningStep));
  start(DashboardViewController::bloodPressureTile, TutorialFetchType::data);
  const auto& items = M::shared().tutorialOverlayDetailItems;
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ(items->front().name, M::morningEveningStep);
  EXPECT_EQ(tutorialActions("DASHBOARD_BP"), 1u);
  EXPECT_TRUE(defaults->boolForKey(M::morningEveningStep)) << "marked at the start";
  dismissOverlay();
  // Clears the tracking as well, so the second start differs from the first only in the step now
  // being remembered.
  DashboardViewController::clearTutorialTrackedFlags();
  start(DashboardViewController::bloodPressureTile, TutorialFetchType::data);
  // An absent list and an empty one both count as nothing left.
  EXPECT_FALSE(M::shared().tutorialOverlayDetailItems &&
               !M::shared().tutorialOverlayDetailItems->empty())
      << "nothing left for the next automatic start";
}

// The tile reloads while each step the user taps fades out (the dashboard reloads its tiles as a
// transfer ends): the step is not put up again, each tap moves the tour on, and after the last
// step no overlay stays over the tile.
TEST_F(DashboardTutorialOverlayTest, ATileReloadWhileATappedStepFadesOutDoesNotBringItBack) {
  open();
  markTutorialsUnseen();
  start(DashboardViewController::bloodPressureTile, TutorialFetchType::data);
  app().advance(0.6);
  std::vector<std::string> seen;
  // The limit of 8 ends the loop if a step keeps coming back; the tour expected below has four.
  while (latest_->currentTutorialOverlayItem && seen.size() < 8) {
    // The name is copied before the tap, because the tap moves the tile on to another step.
    seen.push_back(latest_->currentTutorialOverlayItem->name);
    ASSERT_TRUE(latest_->tutorialOverlayView) << seen.back();
    latest_->tutorialOverlayView->removeOnTap();
    app().advance(0.2);
    // Reloads 0.2 s after the tap, while the step is still fading. The 0.8 s that follow let the
    // fade end and the next step appear before the loop looks again.
    dashboard_->bloodPressureDashboardView->reloadView(true);
    app().advance(0.8);
  }
  // Compares order and number together: a step put up twice would add an entry, and a skipped one
  // would be missing.
  EXPECT_EQ(seen, (std::vector<std::string>{"TUTORIAL_OVERLAY_SYNC", M::manualReadingStep,
                                            M::latestReadingStep, M::guidelinesStatusStep}));
  EXPECT_FALSE(vantaline::isTutorialOverlayShown()) << "an overlay stays over the tile";
}

// The app's own dashboard, opening on the blood-pressure tile, starts its first-use tour: every
// step but the last offers Skip, and Skip ends the tour with every step remembered.
TEST_F(DashboardTutorialOverlayTest, TheFirstUseTourOffersSkipOnEveryStepButTheLast) {
  useLayouts("EXTENDED", "EXTENDED");
  storeReadings({{kNow - kHour, 128, 82, 70}});
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "visitedBPMesurmentOnboardingFlow");
  markTutorialsUnseen();
  // Searches the key window rather than the tile, since the overlay lies directly in the window. A
  // null result ends the tour loop below.
  auto overlayUp = [] {
    std::shared_ptr<vantaline::TutorialOverlayView> found;
    for (const auto& view : platform::ui::Application::shared().keyWindow()->subviews())
      if (auto overlay = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(view))
        found = overlay;
    return found;
  };
  const std::vector<std::string> steps{"TUTORIAL_OVERLAY_SYNC", M::manualReadingStep,
                                       M::latestReadingStep, M::guidelinesStatusStep};
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "tapped through");
    // Needed in each round: the first one leaves every step remembered, and the second would then
    // have no tour to skip.
    markTutorialsUnseen();
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    app().advance(1);
    app().settle();
    auto dashboard = appDashboard();
    ASSERT_TRUE(dashboard);
    ASSERT_EQ(dashboard->currentTileIndex, DashboardViewController::bloodPressureTile);
    auto latest = std::dynamic_pointer_cast<vantaline::BPDashboardLatestReadingView>(
        dashboard->bloodPressureDashboardView->bpView);
    ASSERT_TRUE(latest);
    std::vector<std::string> shown;
    while (auto overlay = overlayUp()) {
      ASSERT_TRUE(latest->currentTutorialOverlayItem);
      shown.push_back(latest->currentTutorialOverlayItem->name);
      // Stops the test if more steps appear than the tour has, instead of looping on.
      ASSERT_LE(shown.size(), steps.size());
      // With four steps, the first three must offer Skip and the fourth must not.
      const bool last = shown.size() == steps.size();
      EXPECT_EQ(overlay->skipButton != nullptr, !last) << shown.back();
      if (!skip && shown.size() == 2) {
        EXPECT_TRUE(dashboardTutorialSnapshot("blood-pressure-tutorial-with-skip"));
      }
      // The tapped-through round, and a step without a Skip button, tap the overlay itself, 4 in
      // from its left edge and 4 above its bottom.
      auto tapped = skip && overlay->skipButton
                        ? app().tap(overlay->skipButton)
                        : app().tapAt(overlay, {4, overlay->bounds().maxY() - 4});
      ASSERT_TRUE(tapped) << shown.back() << ": " << tapped.error().description();
      app().advance(1.5);
      app().settle();
    }
    // Skipping shows just the first step, yet the loop below expects all four to be remembered, as
    // after a full tour.
    EXPECT_EQ(shown, skip ? std::vector<std::string>{steps.front()} : steps);
    for (const auto& step : steps)
      EXPECT_TRUE(defaults->boolForKey(step)) << step;
    EXPECT_FALSE(latest->currentTutorialOverlayItem);
  }
}

TEST_F(DashboardTutorialOverlayTest, WeightStartsOnlyInTheExtendedLayout) {
  for (const std::string layout : {"STANDARD", "EXTENDED"}) {
    SCOPED_TRACE(layout);
    DashboardViewController::clearTutorialTrackedFlags();
    storeGoal(70);
    // Each round opens a new dashboard and takes a new baseline, so the expected count is 1 or 0
    // and does not add up over the rounds. The goal is stored first, for the tile to find.
    open(layout);
    dashboard_->dashboardWeightView->setHidden(false);
    start(DashboardViewController::weightTile);
    EXPECT_EQ(tutorialActions("DASHBOARD_WEIGHT"), layout == "EXTENDED" ? 1u : 0u);
    // dismissOverlay() knows only the blood-pressure tile's bubble, so the weight tile's is taken
    // down through the overlay class.
    vantaline::TutorialOverlayView::dismissAll();
    app().settle();
  }
}

TEST_F(DashboardTutorialOverlayTest, AnUnopenableDatabaseStartsNothingAndIsLogged) {
  open();
  // The database fails only during the start; the dashboard was opened with a working one.
  withUnopenableDatabase([&] { start(DashboardViewController::bloodPressureTile); });
  EXPECT_FALSE(latest_->tutorialOverlayView);
  EXPECT_FALSE(anyTutorialAction());
  // The log line shows that the database was the reason, as the other refusals also leave no
  // bubble and no event.
  EXPECT_TRUE(log_->contains("tutorial: the database could not be opened"));
}

}  // namespace
}  // namespace apptest::dashboardtutorialoverlaytest
