// The extended blood-pressure history screen as the launched app's history tab opens it: the
// start range from the saved choices, the loading indicator until the first redraw, the saved
// list side, the AFib report's custom range, the chart/list toggle and its saved side, and the
// screen released once popped.
#include <gtest/gtest.h>

#include "base/NotificationExtensions.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/HistoryViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/VitalsFeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest::historybpextendedscreentest {
namespace {

using vantaline::HistoryBPExtendedViewController;
using RF = vantaline::ReadingFetchType;

using HistoryBPExtendedScreenTest = HistoryBPExtendedScreenAppTest;

// The cases run one after another in a single launched app and share the readings stored here, so
// each pass writes its own saved choice before opening a screen and pops that screen before the
// next pass.
TEST_F(HistoryBPExtendedScreenTest, TheStartRangeFollowsTheSavedChoice) {
  storeReadings({{kNow - kHour}, {kNow - 3 * kDay}});
  struct Case {
    const char* type;
    int64_t saved;  // 0: none
    RF expected;
    bool compressedModel;
    double bar;  // the date bar's height: its period strip shows for week and month
  };
  // With nothing saved the screen falls back to the week, and 99, which matches no range, ends the
  // same way. The last row differs in two more ways: its history type brings the compressed view
  // model, and its range has no period strip, so the bar is 50 high instead of 95.
  for (const auto& c : std::vector<Case>{{"EXTENDED", 0, RF::weekly, false, 95},
                                         {"EXTENDED", 2, RF::weekly, false, 95},
                                         {"EXTENDED", 99, RF::weekly, false, 95},
                                         {"EXTENDED", 3, RF::monthly, false, 95},
                                         {"COMPRESSED", 5, RF::all, true, 50}}) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.saved));
    useHistoryType(c.type);
    auto defaults = platform::UserDefaults::standard();
    // A 0 in the table removes the key instead of storing 0, so the first row covers an absent
    // choice and isn't affected by what an earlier run of the screen saved.
    if (c.saved)
      defaults->setInteger(c.saved, HistoryBPExtendedViewController::selectedGraphChoiceKey);
    else
      defaults->removeObjectForKey(HistoryBPExtendedViewController::selectedGraphChoiceKey);
    // Read before the screen opens, so that a post made during the opening already satisfies the
    // wait below. Read afterwards, it could include that post and leave the wait to run out its 30
    // seconds.
    const int before = posts_;
    auto screen = openFromHistoryTab();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->viewModel->fetchType, c.expected);
    // Comparing the cast's outcome with the flag checks both directions: the compressed model has
    // to be there for the last row and must not be there for the others.
    EXPECT_EQ(std::dynamic_pointer_cast<vantaline::HistoryBloodPressureCompressedViewModel>(
                  screen->viewModel) != nullptr,
              c.compressedModel);
    // The indicator stays until the first load is drawn.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    app().settle();
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
    EXPECT_FALSE(screen->graphView->isHidden()) << "the chart side without a saved list";
    EXPECT_FALSE(screen->graphTypeSegmentedControl->isHidden()) << "shown once readings load";
    EXPECT_TRUE(screen->tableContainterView->isHidden());
    EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), c.bar);
    if (c.expected == RF::weekly) {
      // The bar's current week is loaded and kept as the last loaded range.
      EXPECT_LE(screen->viewModel->readingStartDate.timeIntervalSince1970, kNow);
      // The end is only required to lie after the newer reading, stored at kNow - kHour. Together
      // with the start check this shows that the loaded week contains that reading.
      EXPECT_GT(screen->viewModel->readingEndDate.timeIntervalSince1970, kNow - kHour);
      // The saved start is in milliseconds but holds whole seconds: the cast applies before the
      // multiplication, so a start of 1000.9 s is expected as 1000000, not 1000900.
      EXPECT_EQ(
          platform::UserDefaults::standard()->integerForKey("bpHistoryCustomStartDate"),
          static_cast<int64_t>(screen->viewModel->readingStartDate.timeIntervalSince1970) * 1000);
    }
    if (c.saved == 0)
      picture(*navigation_->view(), "ExtendedScreenChart");
    navigation_->popViewController(false);
    app().settle();
  }
}

// The goal link's title is written in sentence case and keeps the abbreviation in capitals; its
// button, which has no title, shows the pencil of the other histories' goal buttons.
TEST_F(HistoryBPExtendedScreenTest, TheGoalLinkKeepsTheAbbreviationInCapitals) {
  storeReadings({{kNow - kHour}});
  useHistoryType("EXTENDED");
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->editGoalLabel);
  EXPECT_EQ(screen->editGoalLabel->text(), "Set or edit BP goals");
  ASSERT_TRUE(screen->editGoalBtn);
  // The two checks belong together: the missing title is acceptable only because the picture is
  // there to show what the button does.
  EXPECT_TRUE(screen->editGoalBtn->currentTitle().empty());
  EXPECT_TRUE(screen->editGoalBtn->currentImage()) << "a button with neither title nor picture";
}

TEST_F(HistoryBPExtendedScreenTest, TheListSideIsSavedAndRestoredAndAPoppedScreenIsReleased) {
  // The readings are 24 hours apart and so fall on two days, which gives the two table sections
  // awaited at the end of the test.
  storeReadings({{kNow - kHour}, {kNow - kDay - kHour}});
  useHistoryType("EXTENDED");
  // Declared outside the block so that it outlives the block's own strong pointer. With that
  // pointer still in scope, the screen could not expire and the release check would fail.
  std::weak_ptr<HistoryBPExtendedViewController> released;
  {
    auto screen = openFromHistoryTab();
    ASSERT_TRUE(screen);
    released = screen;
    EXPECT_TRUE(screen->shouldAutorotate()) << "the chart side turns";
    // The header's chart/list button: the list side shows, is saved, and refuses rotation.
    screen->bloodPressureHeaderView->actionChangeSelectionView(nullptr);
    app().settle();
    EXPECT_TRUE(screen->graphView->isHidden());
    EXPECT_FALSE(screen->tableContainterView->isHidden());
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(
        HistoryBPExtendedViewController::viewTypeListKey));
    // Rotation is asked about on both sides of the toggle, so the refusal is tied to the list side
    // and not to the screen as a whole.
    EXPECT_FALSE(screen->shouldAutorotate());
    EXPECT_FALSE(screen->viewModel->isShowingGraph);
    app().settle();
    picture(*navigation_->view(), "ExtendedScreenList");
    navigation_->popViewController(false);
    app().settle();
  }
  // By now the block's pointer is gone. The extra second of app time lets delayed work that may
  // still hold the screen finish before the check.
  app().advance(1);
  EXPECT_TRUE(released.expired()) << "a popped screen is released";

  // The next opening starts on the list side, with the rows of the loaded range.
  auto screen = openFromHistoryTab();
  // Nothing is toggled in this second opening, so the list side can only come from the value saved
  // by the first. The side is checked before waiting for the readings, as it must not depend on
  // them.
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->graphView->isHidden());
  EXPECT_FALSE(screen->tableContainterView->isHidden());
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return screen->readingsTableView->numberOfSections() == 2; },
      std::chrono::seconds(30)));
}

TEST_F(HistoryBPExtendedScreenTest,
       TheAfibReportsRangeOpensOnCustomAndNotificationsOnlyWhileVisible) {
  storeReadings({{kNow - kHour}, {kNow - kDay - kHour}});
  useHistoryType("EXTENDED");
  // A saved 2 opens the week when the screen comes from the history tab, so a screen that wrongly
  // applied it here would fail the custom range check below.
  platform::UserDefaults::standard()->setInteger(
      2, HistoryBPExtendedViewController::selectedGraphChoiceKey);
  // Built by hand instead of through openFromHistoryTab, because the origin and the two dates have
  // to be set before the screen is shown and picks its range.
  auto screen = std::dynamic_pointer_cast<HistoryBPExtendedViewController>(
      platform::ui::Storyboard::named("History")->instantiateViewController(
          "HistoryBPExtendedViewController"));
  ASSERT_TRUE(screen);
  screen->navigationFrom = HistoryBPExtendedViewController::Navigation::monthlyOverview;
  screen->customReadingStartDate = platform::Date(static_cast<double>(kNow - 30 * kDay));
  screen->customReadingEndDate = platform::Date(static_cast<double>(kNow));
  navigation_ = std::make_shared<vantaline::BaseNavigationController>();
  navigation_->setViewControllers({screen}, false);
  app().show(navigation_);
  app().settle();
  EXPECT_EQ(screen->viewModel->fetchType, RF::custom) << "the saved week is not applied";
  // The report's range is loaded at once: both days fall within it.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return screen->readingsTableView->numberOfSections() == 2; },
      std::chrono::seconds(30)));

  // Hidden behind another screen, a load posted by the view model redraws nothing.
  auto cover = std::make_shared<platform::ui::ViewController>();
  navigation_->pushViewController(cover, false);
  app().settle();
  // Emptying both lists makes a redraw detectable: a table that reloads drops to one section,
  // while one left alone keeps reporting the two it had.
  screen->viewModel->readings.clear();
  screen->viewModel->historyReadings.clear();
  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::updateHistoryBloodPressureView());
  app().settle();
  EXPECT_EQ(screen->readingsTableView->numberOfSections(), 2)
      << "no redraw while another screen is on top";
  navigation_->popViewController(false);
  app().settle();
  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::updateHistoryBloodPressureView());
  app().settle();
  // The lists are still empty here, and an empty history gives one section, not zero.
  EXPECT_EQ(screen->readingsTableView->numberOfSections(), 1) << "visible again: redrawn";
}

TEST_F(HistoryBPExtendedScreenTest, AReadingStoredWhileTheScreenOpensIsShown) {
  storeReadings({{kNow - kDay}});
  useHistoryType("COMPRESSED");
  // Counts the readings stored so far and carries over between passes: the list must hold 2 in the
  // first pass and 3 in the second.
  size_t count = 1;
  for (const int64_t saved : {int64_t{0}, int64_t{2}}) {
    SCOPED_TRACE(saved);
    auto defaults = platform::UserDefaults::standard();
    if (saved)
      defaults->setInteger(saved, HistoryBPExtendedViewController::selectedGraphChoiceKey);
    else
      defaults->removeObjectForKey(HistoryBPExtendedViewController::selectedGraphChoiceKey);
    auto screen = std::dynamic_pointer_cast<HistoryBPExtendedViewController>(
        platform::ui::Storyboard::named("History")->instantiateViewController(
            "HistoryBPExtendedViewController"));
    ASSERT_TRUE(screen);
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    // A plain controller is the root, so that opening the screen is a separate push whose moment
    // the test controls.
    navigation_->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
    app().show(navigation_);
    app().settle();
    // Taken after the settle, so that posts left over from the previous pass are not counted as
    // answers to this screen.
    const int before = posts_;
    // The run loop must not turn between this push and the save below. A settle here could deliver
    // the first answer early, and the overlap under test would be gone.
    navigation_->pushViewController(screen, false);
    // Stored through the transfer writer after the screen has asked for its readings and before
    // any answer: the screen shows it.
    const int64_t stored = (kNow - kHour + saved) * 1000;
    vantaline::BloodPressure reading;
    reading.setStartDate(stored);
    reading.setTimeZone("0");
    reading.updateMeasurementLocalDate();
    reading.setSystolic(131);
    reading.setDiastolic(81);
    reading.setPulse(71);
    // The completion does nothing, because the test waits for the screen's post and not for the
    // write.
    vantaline::BloodPressure::saveAsync(reading, [](bool) {});
    ++count;
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    // The wait ends at the first post; the extra half second gives a second one time to arrive, so
    // the count of exactly one means something.
    app().advance(0.5);
    EXPECT_EQ(posts_ - before, 1) << "one answer drawn";
    const auto& list = screen->viewModel->bpReadingsList;
    // This has to stop the test on a mismatch, since front() on an empty list is undefined.
    ASSERT_EQ(list.size(), count);
    EXPECT_EQ(list.front().startDate(), stored) << "the newest first";
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
    navigation_->popViewController(false);
    app().settle();
  }
}

TEST_F(HistoryBPExtendedScreenTest, PullToRefreshEndsAtOnceUnlessAnUploadStarted) {
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  useHistoryType("EXTENDED");
  struct Case {
    const char* name;
    bool pending;
    bool cloud;
    bool spins;
  };
  // The order matters: stored readings stay for later passes, so the case with nothing pending has
  // to run first.
  for (const auto& c : std::vector<Case>{{"nothing pending", false, true, false},
                                         {"pending, cloud user", true, true, true},
                                         {"pending, sync off", true, false, false}}) {
    SCOPED_TRACE(c.name);
    if (c.pending)
      storeReadings({{kNow - kHour}});
    // Checks the precondition itself, so a later failure points to the refresh and not to readings
    // that were unexpectedly synced or left behind.
    ASSERT_EQ(vantaline::BloodPressureDataManager::shared()
                  .fetchUnsyncedReadings(-1, false, false)
                  .empty(),
              !c.pending);
    // Both flags change together, so the last case has a pending reading but no upload to wait
    // for, and its spinner must already have stopped after the pull.
    feature->isRegionCloudCapable = c.cloud;
    feature->cloudUserFromProfile = c.cloud;
    auto screen = openFromHistoryTab();
    ASSERT_TRUE(screen);
    app().settle();
    screen->refreshControl->pull();
    app().settle();
    EXPECT_EQ(screen->refreshControl->isRefreshing(), c.spins);
    // Posted in each case, including those that no longer spin, where it must leave the control
    // stopped.
    platform::NotificationCenter::defaultCenter().post(
        vantaline::notificationname::bloodPressureSyncCompleted());
    app().settle();
    EXPECT_FALSE(screen->refreshControl->isRefreshing()) << "the upload's end stops it";
    navigation_->popViewController(false);
    app().settle();
  }
}

// A change of the tab bar's tabs stops the screen following its notifications and takes the
// tour's overlays off the window.
TEST_F(HistoryBPExtendedScreenTest, ATabBarChangeStopsTheScreenAndTakesOverlaysAway) {
  storeReadings({{kNow - kHour}});
  useHistoryType("EXTENDED");
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen);
  app().settle();
  auto& center = platform::NotificationCenter::defaultCenter();
  namespace names = vantaline::notificationname;
  // Without this check the later ones would also pass for a screen that had never observed
  // anything.
  ASSERT_TRUE(center.isObserving(screen.get(), names::bloodPressureGraphExpand()));
  auto overlay = std::make_shared<vantaline::TutorialOverlayView>();
  // Added straight to the window and not by the tour. The test keeps its own pointer, so the
  // overlay can still be asked for its superview after it is taken off.
  app().window()->addSubview(overlay);
  // No settle follows, so the overlay's removal and the end of observing must both happen while
  // the post is being delivered.
  center.post(names::dashboardTabbarOptionChange());
  EXPECT_FALSE(overlay->superview());
  EXPECT_FALSE(center.isObserving(screen.get(), names::bloodPressureGraphExpand()));
  // The screen also drops the very notification it is handling, so a second tab bar change would
  // no longer reach it.
  EXPECT_FALSE(center.isObserving(screen.get(), names::dashboardTabbarOptionChange()));
  navigation_->popViewController(false);
  app().settle();
}

}  // namespace
}  // namespace apptest::historybpextendedscreentest
