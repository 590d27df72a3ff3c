// The migrate-data screen in the app as `vantaline` starts it: reached from the profile tab's
// option, its texts and image per status, the main button by status (the older app opened, the
// attempts counted, Skip after three), the older app removed during the flow, the restart from
// the profile after the move, and its pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/ProfileViewController.h"
#include "account/ProfileViewModel.h"
#include "base/TDGlobalMigrationStatus.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "migration/TDGlobalMigrateDataViewController.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/olderapp/SimulatedOlderApp.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"

namespace apptest::migratedatascreen {
namespace {

using vantaline::localized;
using vantaline::TDGlobalMigrateDataViewController;
using vantaline::TDGlobalMigrationManager;
using Status = vantaline::TDGlobalMigrationStatus;

constexpr const char* kUser = "older.app@example.com";

// Each test gets a fresh fixture. SetUp only prepares the surroundings; a test has to call
// launch() before stack(), pushedFor() or openFromProfile(), because the window and its navigation
// come from the started app.
class MigrateDataScreenTest : public ::testing::Test {
 protected:
  // The language is fixed before anything is launched, since some expectations compare with
  // literal English words.
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user outside North America, the app started on the dashboard, then the older app
  // put on the phone.
  void launch(const std::string& appRoot) {
    // The account, the flags, the region and the profile record are all in place before
    // launchApplication(), so the start finds a finished sign-in.
    signInAtStandIn(*standIn_, kUser, "Road#Pass-11");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    // TheMainButtonFollowsTheStatus removes this flag again to reach the path of a first sign-in.
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("DE"));
    vantaline::registerApplicationClassesAndRecords();
    EXPECT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    storeProfile(appRoot);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    // Put on the phone only after the first start has settled, so that start runs without the
    // older app.
    sim::SimulatedOlderApp::install();
    // A new dashboard root, whose profile tab sees the older app.
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 1);
  }
  // Only appRoot varies between calls. The tests that loop over accounts call this again before
  // they open a screen, so the screen meets the appRoot of its case.
  void storeProfile(const std::string& appRoot) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry("DE");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setAppRoot(appRoot);
    storeRecord(profile);
  }
  // Asked for anew at each use rather than kept, because launch() and Skip both bring in a new
  // dashboard root. It may be null; top() and tapSkip() allow for that, while pushedFor() relies
  // on launch() having run.
  std::shared_ptr<platform::ui::NavigationController> stack() {
    return TDGlobalMigrationManager::currentNavigationController();
  }
  // Null both when there is no navigation controller and when another kind of screen is on top.
  // The tests use that second case to show that the migrate-data screen has gone.
  std::shared_ptr<TDGlobalMigrateDataViewController> top() {
    auto navigation = stack();
    return navigation ? std::dynamic_pointer_cast<TDGlobalMigrateDataViewController>(
                            navigation->topViewController())
                      : nullptr;
  }
  // The screen the migration manager pushes for a status, over the dashboard.
  std::shared_ptr<TDGlobalMigrateDataViewController> pushedFor(Status status) {
    // Back to the root first, so that the screen returned was pushed by this call and is not one
    // left from an earlier case.
    stack()->popToRootViewController(false);
    app().settle();
    // The manager already holds the status when the screen for it is asked for, so the two start
    // out equal.
    TDGlobalMigrationManager::shared().setStatus(status);
    TDGlobalMigrationManager::shared().updateMigrationScreen(status);
    app().settle();
    return top();
  }
  // The profile tab, then a tap on its migrate-data option.
  std::shared_ptr<TDGlobalMigrateDataViewController> openFromProfile() {
    // The profile tab sits behind "More" on a phone: selected as the app's own route does.
    vantaline::BaseViewController::showProfileTab();
    app().settle();
    auto delegate = vantaline::AppDelegate::current();
    auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(
        delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr);
    // The checks here are EXPECT with an early return, as the ASSERT macros return no value and
    // cannot be used in a function that gives back a pointer. The caller asserts on the null.
    EXPECT_TRUE(tabs);
    if (!tabs)
      return nullptr;
    // The profile is looked for as the first controller of the selected tab, not the top one. The
    // list is tested for being empty before front(), which is undefined on an empty vector.
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
    auto profile = navigation && !navigation->viewControllers().empty()
                       ? std::dynamic_pointer_cast<vantaline::ProfileViewController>(
                             navigation->viewControllers().front())
                       : nullptr;
    EXPECT_TRUE(profile) << "the profile tab";
    if (!profile)
      return nullptr;
    app().settle();
    const auto& options = profile->viewModel->profileOptions;
    // The row is found by its identifier, so the test does not depend on the order of the options.
    // An empty optional means not found, which index 0 could not express; a match at index 3 gives
    // the path (0, 3) below.
    std::optional<size_t> row;
    for (size_t i = 0; i < options.size(); ++i)
      if (options[i][vantaline::ProfileViewModel::KEY_PROFILE_IDENTIFIER] ==
          platform::Value("TDGlobalMigrateDataViewController"))
        row = i;
    EXPECT_TRUE(row) << "the profile offers the migrate-data option";
    if (!row)
      return nullptr;
    const platform::ui::IndexPath path(0, static_cast<int64_t>(*row));
    // Scrolled to and settled before the cell is asked for, since a row outside the visible part
    // may have no cell yet.
    profile->profileOptionsCollectionView->scrollToItem(path, false);
    app().settle();
    auto cell = profile->profileOptionsCollectionView->cellForItem(path);
    EXPECT_TRUE(cell);
    if (!cell)
      return nullptr;
    EXPECT_TRUE(app().tap(cell));
    settleRunLoop(app(), 0.5);
    return top();
  }
  // Taps Skip on the app window's navigation bar.
  bool tapSkip() {
    // Searches the buttons that the bar really shows, by their title, and gives false when there
    // is no bar, no such button or the tap does not land.
    auto navigation = stack();
    if (!navigation)
      return false;
    for (const auto& button : navigation->navigationBar()->rightButtons())
      if (button->currentTitle() == localized("def_skip"))
        return static_cast<bool>(app().tap(button));
    return false;
  }
  // Reads the screen's own navigation item, so it answers for the screen the test holds, whatever
  // the bar shows at the moment.
  bool skipOffered(TDGlobalMigrateDataViewController& screen) {
    auto item = screen.navigationItem().rightBarButtonItem();
    return item && item->title == localized("def_skip");
  }
  // Writes into a gallery folder beside the fixtures folder, made when absent. A failed ASSERT in
  // here ends only this helper; the calling test runs on.
  void picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto delegate = vantaline::AppDelegate::current();
    ASSERT_TRUE(delegate && delegate->window());
    EXPECT_TRUE(platform::ui::snapshot(*delegate->window(), folder / name));
  }

  // Optional so that SetUp and TearDown decide when the harness begins and ends, rather than the
  // fixture's constructor and destructor.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  // Keeps a share of the delegate until the fixture itself is destroyed, which is after TearDown
  // has detached it from the Application.
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

TEST_F(MigrateDataScreenTest, TheProfilesOptionOpensThePromptAndStartOpensTheOlderApp) {
  launch("TD");
  TDGlobalMigrationManager::shared().setStatus(Status::notStarted);
  auto screen = openFromProfile();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->migrationStatus, Status::notStarted);
  EXPECT_EQ(screen->title(), localized("data_migration_title"));
  EXPECT_EQ(screen->descriptionLabel->text(), localized("def_prompt_migrate_tdglobal_data"));
  // The title is optional; the dash stands in for a missing one, so the comparison fails with a
  // readable message.
  EXPECT_EQ(screen->takeMeToOldGlobalAppButton->titleForState(platform::ui::ControlState::normal)
                .value_or("-"),
            localized("def_redirect_tandry"));
  // This app bears the older app's name, so the prompt and its button say which one they mean.
  EXPECT_NE(screen->descriptionLabel->text().find("older Tandry app"), std::string::npos);
  // Literal words on purpose: a comparison of localized() with localized() would still pass if the
  // text in the table changed.
  EXPECT_EQ(localized("def_redirect_tandry"), "Open the older app");
  EXPECT_FALSE(screen->navigationItem().hidesBackButton) << "from the profile: a way back";
  EXPECT_FALSE(skipOffered(*screen));
  picture("MigrateData-prompt.png");

  ASSERT_TRUE(app().tap(screen->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 0.5);
  // The slash in the appName value is written %2F, as are those in the return address, so that
  // each stays a single query value.
  EXPECT_EQ(sim::SimulatedOlderApp::lastRequest().value_or("-"),
            "tandry://vhe_migration?appName=US%2FCAN&returnUrl=tandryapp:%2F%2Fmigration_callback");
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::started);
}

TEST_F(MigrateDataScreenTest, EachStatusShowsItsTextsImageAndButton) {
  // The title, description and button are localization keys, looked up when compared; the image is
  // a plain name compared as it stands.
  struct Case {
    Status status;
    const char* appRoot;
    const char* title;
    const char* description;
    const char* image;
    const char* button;
  };
  // Only completed appears with both roots, because its description differs between them: "TD"
  // gets the plain text and "TDM" the non-cloud one.
  const std::vector<Case> cases = {
      {Status::notStarted, "TD", "data_migration_title", "def_prompt_migrate_tdglobal_data",
       "ErrorImage", "def_redirect_tandry"},
      {Status::started, "TD", "data_migration_title", "def_prompt_migrate_tdglobal_data",
       "ErrorImage", "def_redirect_tandry"},
      {Status::failed, "TD", "def_error", "def_error_migrating_data", "ErrorImage",
       "def_restart_migration"},
      {Status::dataTransferCompleted, "TD", "def_migration_completed",
       "def_migration_step_one_successful", "migrationSuccessfullyCompleted", "def_proceed"},
      {Status::disableOldGlobalAppNotStarted, "TD", "def_alert", "def_prompt_disable_td_app",
       "ErrorImage", "def_redirect_tandry"},
      {Status::disableOldGlobalStarted, "TD", "def_alert", "def_prompt_disable_td_app",
       "ErrorImage", "def_redirect_tandry"},
      {Status::disableOldGlobalFailed, "TD", "def_alert", "td_global_disabling_failed",
       "ErrorImage", "def_redirect_tandry"},
      {Status::completed, "TD", "def_migration_completed", "def_migration_completed_successful",
       "migrationSuccessfullyCompleted", "def_proceed"},
      {Status::completed, "TDM", "def_migration_completed",
       "def_migration_completed_successful_non_cloud", "migrationSuccessfullyCompleted",
       "def_proceed"},
  };
  launch("TD");
  for (const auto& c : cases) {
    // Names the status and the root in each failure message, as the same lines run for all cases.
    SCOPED_TRACE(TDGlobalMigrationManager::rawValue(c.status) + " " + c.appRoot);
    storeProfile(c.appRoot);
    auto screen = pushedFor(c.status);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->migrationStatus, c.status);
    EXPECT_EQ(screen->title(), localized(c.title));
    EXPECT_EQ(screen->descriptionLabel->text(), localized(c.description));
    EXPECT_EQ(screen->viewModel.statusIconName, c.image);
    ASSERT_TRUE(screen->statusImageView->image());
    {
      // The status picture fills its 120-point slot from its own pixels, never enlarged (a
      // smaller picture stretched to the slot draws its edges soft).
      const auto picture = screen->statusImageView->image()->size();
      const auto slot = screen->statusImageView->bounds().size;
      // With a slot of 120 by 120 the picture must be at least 119.5 high: 120 passes, 60 fails.
      // The half point allows for rounding.
      EXPECT_GE(picture.height, std::min(slot.width, slot.height) - 0.5)
          << picture.width << " x " << picture.height << " in " << slot.width << " x "
          << slot.height;
    }
    EXPECT_EQ(screen->takeMeToOldGlobalAppButton->titleForState(platform::ui::ControlState::normal)
                  .value_or("-"),
              localized(c.button));
    EXPECT_TRUE(screen->navigationItem().hidesBackButton) << "pushed by the migration: no way back";
    // The root is turned into a std::string because == on two char pointers would compare
    // addresses, not letters.
    if (c.status == Status::completed && std::string(c.appRoot) == "TD") {
      picture("MigrateData-completed.png");
      // The main button looks as the flow's other main buttons: rounded, its title bold.
      EXPECT_EQ(apptest::mainButtonLookFault(*screen->takeMeToOldGlobalAppButton), std::nullopt);
    }
  }
  // While the readings are being copied the texts stay those of before.
  auto screen = pushedFor(Status::failed);
  ASSERT_TRUE(screen);
  // The view model is configured directly, with no new screen. Starting from failed makes the
  // check meaningful: its title differs from the one of notStarted and started, so a reset to that
  // title would be noticed.
  screen->viewModel.configure(Status::dataTransferInProgress);
  EXPECT_EQ(screen->viewModel.screenTitle, localized("def_error"));
}

TEST_F(MigrateDataScreenTest, TheThirdFailedAttemptOffersSkipWhichLeavesTheStatusForTheReminder) {
  launch("TDM");
  // Stored before the screen is made. The count goes from 2, where Skip is not offered, to 3 with
  // the tap below, where it is.
  platform::UserDefaults::standard()->setInteger(2, "numberOfGlobalAppMigrationAttempts");
  auto screen = pushedFor(Status::failed);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(skipOffered(*screen)) << "two attempts so far";
  ASSERT_TRUE(app().tap(screen->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 0.5);
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("numberOfGlobalAppMigrationAttempts"),
            3);
  EXPECT_TRUE(skipOffered(*screen));
  EXPECT_EQ(sim::SimulatedOlderApp::lastRequest().value_or("-"),
            *vantaline::TDGlobalURLSchemeManager::migrationURL())
      << "the attempt opens the older app again";
  // The older app's answer fails again: the same screen shows the failure, Skip still offered.
  ASSERT_TRUE(sim::SimulatedOlderApp::answer("1"));
  settleRunLoop(app(), 0.5);
  // Compares the pointers: the failure is shown by the screen already open, not by a second one
  // pushed over it.
  ASSERT_EQ(top(), screen);
  EXPECT_EQ(screen->title(), localized("def_error"));
  EXPECT_TRUE(skipOffered(*screen));
  picture("MigrateData-failed-skip.png");

  ASSERT_TRUE(tapSkip());
  settleRunLoop(app());
  EXPECT_FALSE(top()) << "the dashboard is the root again";
  EXPECT_EQ(stack()->viewControllers().size(), 1u);
  // Leaving the screen does not touch the saved status, so the failure can still be picked up
  // later.
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::failed);
}

TEST_F(MigrateDataScreenTest, TheMainButtonFollowsTheStatus) {
  launch("TD");
  auto defaults = platform::UserDefaults::standard();
  auto& manager = TDGlobalMigrationManager::shared();

  // The copy is running: the button does nothing.
  auto screen = pushedFor(Status::dataTransferCompleted);
  ASSERT_TRUE(screen);
  // Only the screen's own field is changed; the manager keeps dataTransferCompleted, under which
  // the same tap pushes the next step, as shown further down. The button therefore goes by the
  // screen's field.
  screen->migrationStatus = Status::dataTransferInProgress;
  // Counted just before the tap, so only an opening caused by this tap could make a difference.
  const size_t opened = platform::ui::Application::shared().openedURLs().size();
  ASSERT_TRUE(app().tap(screen->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 0.5);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), opened);
  EXPECT_EQ(top(), screen);

  // The readings are in: Proceed pushes the switch-off step over it.
  screen = pushedFor(Status::dataTransferCompleted);
  ASSERT_TRUE(app().tap(screen->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 0.5);
  ASSERT_TRUE(top());
  EXPECT_NE(top(), screen);
  EXPECT_EQ(top()->migrationStatus, Status::disableOldGlobalAppNotStarted);
  EXPECT_EQ(top()->descriptionLabel->text(), localized("def_prompt_disable_td_app"));

  // Switching off: the attempt is counted and the older app asked to shut down.
  screen = top();
  ASSERT_TRUE(app().tap(screen->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 0.5);
  // Nothing earlier in this test sets the counter, and an absent integer reads as 0, so one tap
  // gives 1.
  EXPECT_EQ(defaults->integerForKey("numberOfGlobalAppDisableAttempts"), 1);
  EXPECT_EQ(manager.savedMigrationStatus(), Status::disableOldGlobalStarted);
  EXPECT_EQ(sim::SimulatedOlderApp::lastRequest().value_or("-"),
            *vantaline::TDGlobalURLSchemeManager::shutdownURL());

  // Done on the first sign-in: the set-up goes on and is marked done.
  defaults->removeObjectForKey("isFirstTimeLoginSetupDone");
  screen = pushedFor(Status::completed);
  ASSERT_TRUE(app().tap(screen->takeMeToOldGlobalAppButton));
  settleRunLoop(app());
  EXPECT_TRUE(defaults->boolForKey("isFirstTimeLoginSetupDone"));
  EXPECT_FALSE(top()) << "the sign-in set-up leads on to the dashboard";
}

TEST_F(MigrateDataScreenTest, TheOlderAppRemovedDuringTheFlowFailsItAndSkipFinishes) {
  launch("TD");
  auto screen = pushedFor(Status::notStarted);
  ASSERT_TRUE(screen);
  // Removed only once the prompt is already open, so it is the tap that discovers the loss.
  sim::SimulatedOlderApp::install(false);
  ASSERT_TRUE(app().tap(screen->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 0.5);
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::failed);
  // The saved status and the screen's field part here: the first is failed, the second stays
  // notStarted, while the text already tells of the failure. Neither can be read in place of the
  // other.
  EXPECT_EQ(screen->migrationStatus, Status::notStarted) << "the screen keeps what it opened with";
  EXPECT_EQ(screen->descriptionLabel->text(), localized("def_error_migrating_data"));
  EXPECT_TRUE(screen->isGlobalAppRemovedInBetweenTheFlow);
  // Offered after a single tap, so it does not depend on reaching three attempts in this case.
  EXPECT_TRUE(skipOffered(*screen));
  ASSERT_TRUE(tapSkip());
  settleRunLoop(app());
  EXPECT_FALSE(top()) << "Skip finishes the flow";
}

TEST_F(MigrateDataScreenTest, OpenedFromTheProfileAfterTheMoveItRepeatsOnlyWhatTheAccountNeeds) {
  // Starting from completed, "TD" goes back only to the switch-off step and keeps the copy's
  // count, while "TDM" starts again from the prompt and loses it.
  struct Case {
    const char* appRoot;
    Status shown;
    const char* description;
    bool copyProgressKept;
  };
  const std::vector<Case> cases = {
      {"TD", Status::disableOldGlobalAppNotStarted, "def_prompt_disable_td_app", true},
      {"TDM", Status::notStarted, "def_prompt_migrate_tdglobal_data", false},
  };
  launch("TD");
  auto defaults = platform::UserDefaults::standard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appRoot);
    storeProfile(c.appRoot);
    stack()->popToRootViewController(false);
    app().settle();
    // Set in each round, because opening the screen from the profile rewrites the saved status:
    // after the "TD" round it is disableOldGlobalAppNotStarted.
    TDGlobalMigrationManager::shared().setStatus(Status::completed);
    defaults->setInteger(3, "numberOfGlobalAppDisableAttempts");
    // The number itself does not matter, only whether the entry is still there afterwards. It is
    // written again in each round so that no case depends on the one before.
    defaults->setInteger(40, "tdGlobalTotalNumberOfVitalDataSaved");
    auto screen = openFromProfile();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->migrationStatus, c.shown);
    EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), c.shown);
    EXPECT_EQ(screen->descriptionLabel->text(), localized(c.description));
    EXPECT_FALSE(skipOffered(*screen)) << "never Skip from the profile";
    EXPECT_FALSE(screen->navigationItem().hidesBackButton);
    // Asks for the object, not the integer, because an integer read gives 0 for a removed entry as
    // well as for a stored zero.
    EXPECT_EQ(!defaults->objectForKey("tdGlobalTotalNumberOfVitalDataSaved").isAbsent(),
              c.copyProgressKept);
  }
}

}  // namespace
}  // namespace apptest::migratedatascreen
