// The hand-over from the older app generation in the app as `vantaline` starts it: the request
// that opens the older app, the older app's answers through the app delegate and the statuses
// they leave, the reminder prompt over the dashboard, the notifications of the copy step and the
// progress banner's text. The older app is the simulated one beside the app (sim/olderapp).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/ProfileScreens.h"
#include "account/ProfileViewController.h"
#include "base/TDGlobalMigrationStatus.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "migration/TDGlobalMigrationManager.h"
#include "migration/TDMigrationUrlScheme.h"
#include "migration/TandryWrapper.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/olderapp/SimulatedOlderApp.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace apptest::migrationhandover {
namespace {

using vantaline::TDGlobalMigrationManager;
using vantaline::TDGlobalMigrationStatus;
using Status = TDGlobalMigrationStatus;

constexpr const char* kOlderAppUser = "older.app@example.com";

// Reads the raw stored text instead of asking the manager, so a test sees the stored spelling:
// `Status::completed` shows up here as "complete". A missing key gives "-", which is no status
// text.
std::string savedText() {
  return platform::UserDefaults::standard()->stringForKey("savedMigrationStatus").value_or("-");
}

class MigrationHandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user of a country outside North America whose account came from the older app
  // ("TD"), or a new account ("TDM"); the app started and settled on the dashboard.
  std::shared_ptr<vantaline::AppDelegate> launchSignedIn(const std::string& appRoot = "TD") {
    // The account, the tutorial and device-selection marks, the country and the profile are all in
    // place before `launchApplication`, so that the start settles on the dashboard and not on an
    // earlier screen.
    signInAtStandIn(*standIn_, kOlderAppUser, "Road#Pass-11");
    markUserSignedIn(kOlderAppUser);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("DE"));
    // Registration and the open database come ahead of the launch because `storeProfile` writes a
    // record before the app has started.
    vantaline::registerApplicationClassesAndRecords();
    // A non-fatal EXPECT, since gtest's ASSERT macros return without a value and cannot be used in
    // a function that returns the delegate.
    EXPECT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    storeProfile(appRoot);
    auto delegate = vantaline::launchApplication();
    settleRunLoop(app());
    return delegate;
  }

  // Runs once before the launch and again for each case of the answers table, where it switches
  // the same user between an older-app account ("TD") and a new one ("TDM").
  void storeProfile(const std::string& appRoot) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kOlderAppUser);
    profile.setCountry("DE");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setAppRoot(appRoot);
    storeRecord(profile);
  }

  // Looked up afresh on every call, because the current controller can change as the app runs. The
  // result can be null, which is why `topClass` checks it and several tests assert it first.
  std::shared_ptr<platform::ui::NavigationController> stack() {
    return TDGlobalMigrationManager::currentNavigationController();
  }
  // With no navigation controller or an empty stack the answer is "-", so a comparison fails with
  // a readable message instead of dereferencing null.
  std::string topClass() {
    auto navigation = stack();
    auto top = navigation ? navigation->topViewController() : nullptr;
    return top ? top->className() : std::string("-");
  }
  void setStatus(Status status) { TDGlobalMigrationManager::shared().setStatus(status); }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(MigrationHandOverTest, StartOpensTheOlderAppWithTheHandOverRequestOnlyWhenItIsInstalled) {
  launchSignedIn();
  auto& migration = TDGlobalMigrationManager::shared();

  // Without the older app the start sends no request and leaves the status alone. That is why the
  // second start below can follow without setting the status again.
  sim::SimulatedOlderApp::install(false);
  setStatus(Status::notStarted);
  migration.startDataMigration();
  EXPECT_FALSE(sim::SimulatedOlderApp::lastRequest());
  EXPECT_EQ(savedText(), "notStarted");

  sim::SimulatedOlderApp::install();
  migration.startDataMigration();
  // The slashes of the return address are percent-encoded inside the query while its colon stays
  // as it is. The check of `returnUrl` below shows that the older app reads it back as a plain
  // address.
  EXPECT_EQ(sim::SimulatedOlderApp::lastRequest().value_or("-"),
            "tandry://vhe_migration?appName=US%2FCAN&returnUrl=tandryapp:%2F%2Fmigration_callback");
  EXPECT_EQ(migration.currentStatus(), Status::started);
  EXPECT_EQ(savedText(), "started");
  EXPECT_EQ(sim::SimulatedOlderApp::returnUrl().value_or("-"), "tandryapp://migration_callback");

  // Set by hand because this test does not play the copy step that lies between the start and the
  // shutdown.
  setStatus(Status::disableOldGlobalAppNotStarted);
  // Same form as the start request, but with its own host and its own return host,
  // `shutdown_result`, so the answer to a shutdown can be told from the answer to a start.
  migration.disableOldApp();
  EXPECT_EQ(
      sim::SimulatedOlderApp::lastRequest().value_or("-"),
      "tandry://application_shutdown?appName=US%2FCAN&returnUrl=tandryapp:%2F%2Fshutdown_result");
  EXPECT_EQ(savedText(), "disableOldGlobalStarted");
  // The older app reports its shutdown: the migration is complete, stored under its own text.
  ASSERT_TRUE(sim::SimulatedOlderApp::answer("-106"));
  settleRunLoop(app());
  EXPECT_EQ(migration.currentStatus(), Status::completed);
  EXPECT_EQ(savedText(), "complete");
  // Reads the status back from the stored text, so "complete" has to map to `Status::completed` in
  // this direction too.
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::completed);
  // The completed migration opens the migrate-data screen over the dashboard.
  EXPECT_EQ(topClass(), "TDGlobalMigrateDataViewController");
}

TEST_F(MigrationHandOverTest, TheOlderAppsAnswersThroughTheAppDelegateMoveTheStatus) {
  // `before` is set just ahead of the address, `after` is expected once the run loop has settled,
  // and `migrateScreenShown` means exactly one more controller on the stack.
  struct Case {
    const char* name;
    const char* appRoot;
    Status before;
    const char* url;
    Status after;
    bool migrateScreenShown;
  };
  // The same answer can mean different things: -106 completes the migration while disabling but
  // fails it while merely started. An answer whose result is absent or has no value leaves both
  // the status and the screen as they were.
  const std::vector<Case> cases = {
      {"shutdown -106 while disabling", "TDM", Status::disableOldGlobalStarted,
       "tandryapp://shutdown_result?result=-106", Status::completed, true},
      {"shutdown 0 while disabling", "TDM", Status::disableOldGlobalStarted,
       "tandryapp://shutdown_result?result=0", Status::completed, true},
      {"shutdown refused while disabling", "TDM", Status::disableOldGlobalStarted,
       "tandryapp://shutdown_result?result=-1", Status::disableOldGlobalFailed, true},
      {"shutdown without result while disabling", "TDM", Status::disableOldGlobalStarted,
       "tandryapp://shutdown_result", Status::disableOldGlobalStarted, false},
      {"shutdown with a result of no value while disabling", "TDM", Status::disableOldGlobalStarted,
       "tandryapp://shutdown_result?result", Status::disableOldGlobalStarted, false},
      {"shutdown -106 while started", "TDM", Status::started,
       "tandryapp://shutdown_result?result=-106", Status::failed, true},
      {"callback with 0", "TDM", Status::started, "tandryapp://migration_callback?result=0",
       Status::failed, true},
      {"callback without query", "TDM", Status::started, "tandryapp://migration_callback",
       Status::started, false},
      {"callback with a result of no value", "TDM", Status::started,
       "tandryapp://migration_callback?other=1&result", Status::started, false},
      {"archive after the copy", "TDM", Status::dataTransferCompleted,
       "file:///Documents/MBRT_DATA.mbrt", Status::dataTransferCompleted, false},
      {"older-app account asks to migrate", "TD", Status::notStarted, "tandryapp://vhe_migration",
       Status::disableOldGlobalAppNotStarted, true},
      {"new account asks to migrate", "TDM", Status::dataTransferCompleted,
       "tandryapp://vhe_migration", Status::dataTransferCompleted, true},
  };
  // One launch serves the whole table, so each case must first put back the profile, the
  // navigation stack and the status that the case before it changed.
  auto delegate = launchSignedIn();
  sim::SimulatedOlderApp::install();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeProfile(c.appRoot);
    ASSERT_TRUE(stack());
    // Drops a migrate-data screen left by the previous case. Without this, `topClass` could pass
    // on the old screen.
    stack()->popToRootViewController(false);
    app().settle();
    setStatus(c.before);
    // Counted after the pop, so it is 1: the case then expects 2 controllers if the screen opens
    // and 1 if it does not.
    const auto before = stack()->viewControllers().size();
    // The delegate reports the address as taken even where the answer changes nothing, so the
    // return value alone says nothing about the status.
    EXPECT_TRUE(delegate->openURL(c.url, {}));
    settleRunLoop(app());
    // The manager's own status and the stored one are checked separately, since a change that
    // reached just one of them would be lost or wrong after the next start.
    EXPECT_EQ(TDGlobalMigrationManager::shared().currentStatus(), c.after);
    EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), c.after);
    ASSERT_TRUE(stack());
    EXPECT_EQ(stack()->viewControllers().size(), before + (c.migrateScreenShown ? 1 : 0));
    if (c.migrateScreenShown) {
      EXPECT_EQ(topClass(), "TDGlobalMigrateDataViewController");
    }
  }
}

TEST_F(MigrationHandOverTest,
       AnswersAreIgnoredWithoutTheOlderAppAndUnknownHostsReturnToTheProfile) {
  auto delegate = launchSignedIn();
  setStatus(Status::started);
  // The older app is not on the phone: its answers change nothing.
  sim::SimulatedOlderApp::install(false);
  // With the older app installed, this same address moves `started` to `failed` (see "callback
  // with 0" in the table above). Here it is still accepted, but the status stays.
  EXPECT_TRUE(delegate->openURL("tandryapp://migration_callback?result=0", {}));
  settleRunLoop(app());
  EXPECT_EQ(savedText(), "started");

  // Installed again, so that what follows is due to the unknown host and not to the absent app.
  sim::SimulatedOlderApp::install();
  auto navigation = stack();
  ASSERT_TRUE(navigation);
  auto profile =
      platform::ui::Storyboard::named("Profile")->instantiate<vantaline::ProfileViewController>(
          "ProfileViewController");
  ASSERT_TRUE(profile);
  // The profile screen sits between the dashboard and the migrate-data screen, which makes a
  // return to the profile distinguishable from a return to the root.
  navigation->pushViewController(profile, false);
  app().settle();
  profile->performSegueWithIdentifier("TDGlobalMigrateDataViewController");
  app().settle();
  ASSERT_EQ(topClass(), "TDGlobalMigrateDataViewController");
  // An address of this app's scheme with a host the migration does not know.
  TDGlobalMigrationManager::shared().handleMigrationURL("tandryapp://some_other_host?result=0");
  settleRunLoop(app());
  EXPECT_EQ(topClass(), "ProfileViewController");
  EXPECT_EQ(savedText(), "started");
}

TEST_F(MigrationHandOverTest, TheHandlerTakesTheMigrationsAddressesAndDeclinesOthers) {
  // The web host is compared whole and by case, so "Tandry" and "tandryx" are declined. For files
  // the name decides: the archive is taken, another document is not. This app's own scheme is not
  // enough without a host the migration knows.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://tandry/any/path", true},
      {"tandry://tandry", true},
      {"https://Tandry/x", false},
      {"https://tandryx/x", false},
      {"tandryapp://migration_callback?result=0", true},
      {"tandryapp://shutdown_result?result=-106", true},
      {"file:///Documents/MBRT_DATA.mbrt", true},
      {"file:///Documents/report.pdf", false},
      {"otherapp://migration_callback", false},
      {"tandryapp://zlt_integration_x", false},
  };
  for (const auto& [url, accepted] : cases)
    EXPECT_EQ(vantaline::TDMigrationUrlScheme(url).canHandle(), accepted) << url;
}

TEST_F(MigrationHandOverTest, TheReminderFallsDueAWeekAfterItsStartThreeTimesAndSurvivesSignOut) {
  launchSignedIn();
  auto& migration = TDGlobalMigrationManager::shared();
  auto defaults = platform::UserDefaults::standard();
  sim::SimulatedOlderApp::install(false);
  // Asking without the older app does not start the week: the start date stays at 0, which is also
  // what `integerForKey` gives for a missing key.
  EXPECT_FALSE(migration.shouldShowMigrationPrompt());
  EXPECT_EQ(defaults->integerForKey("tdGlobalMigrationReminderStartDate"), 0);

  sim::SimulatedOlderApp::install();
  // The question has a side effect: the first time it is asked with the older app installed, it
  // stores the start date and answers no.
  EXPECT_FALSE(migration.shouldShowMigrationPrompt());
  EXPECT_GT(defaults->integerForKey("tdGlobalMigrationReminderStartDate"), 0);
  // Six days are 518400 seconds and not yet enough; one more day makes 604800, a full week, and
  // the prompt falls due.
  app().advance(6 * 86400);
  EXPECT_FALSE(migration.shouldShowMigrationPrompt());
  app().advance(86400);
  EXPECT_TRUE(migration.shouldShowMigrationPrompt());

  // The dashboard shows the prompt when it next appears: the migrate-data screen over it.
  ASSERT_EQ(topClass(), "DashboardViewController");
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  // No screen change happens here by itself, so the appearance of the tab root and of the
  // dashboard is triggered by hand.
  tabs->viewWillAppear(false);
  stack()->topViewController()->viewWillAppear(false);
  settleRunLoop(app(), 2);
  EXPECT_EQ(topClass(), "TDGlobalMigrateDataViewController");
  EXPECT_EQ(defaults->integerForKey("tdGlobalMigrationPromptCount"), 1);
  // Showing the prompt uses up the current due date: one of three prompts is spent, yet the next
  // is not due at once.
  EXPECT_FALSE(migration.shouldShowMigrationPrompt());

  // The count is set directly instead of playing three prompts. The thirty days that follow are
  // far more than a week, so it is the count that holds the prompt back.
  defaults->setInteger(3, "tdGlobalMigrationPromptCount");
  app().advance(30 * 86400);
  EXPECT_FALSE(migration.shouldShowMigrationPrompt());

  // Clearing leaves the prompt count and the start date in place, so the three prompts do not
  // begin anew, while the status reads as `notStarted`.
  TDGlobalMigrationManager::clearMigrationDefaults();
  EXPECT_EQ(defaults->integerForKey("tdGlobalMigrationPromptCount"), 3);
  EXPECT_GT(defaults->integerForKey("tdGlobalMigrationReminderStartDate"), 0);
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::notStarted);
}

TEST_F(MigrationHandOverTest, TheCopyStepsNotificationsMoveTheStatusThroughOneRegistration) {
  launchSignedIn();
  sim::SimulatedOlderApp::install();
  auto& migration = TDGlobalMigrationManager::shared();
  // The sign-in continuation and the start both register the manager.
  migration.observeMigrationNotifications();
  migration.startDataMigration();
  migration.observeMigrationNotifications();
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(platform::Notification{"TDGlobalDataMigrationStart", {}, {}});
  settleRunLoop(app());
  EXPECT_EQ(savedText(), "dataTransferInProgress");
  // Taken before a single failure is posted. A manager registered twice would handle that post
  // twice and add two entries instead of one.
  const auto shown = migration.dispatchedStatuses().size();
  center.post(platform::Notification{"TDGlobalDataMigrationFailed", {}, {}});
  settleRunLoop(app());
  EXPECT_EQ(savedText(), "failed");
  EXPECT_EQ(migration.dispatchedStatuses().size(), shown + 1);
  // A failure does not end the following of the copy step: a later success still moves `failed` to
  // `dataTransferCompleted`.
  center.post(platform::Notification{"TDGlobalDataMigrationSuccess", {}, {}});
  settleRunLoop(app());
  EXPECT_EQ(savedText(), "dataTransferCompleted");
  // Once the copy succeeded the manager no longer follows the copy step.
  center.post(platform::Notification{"TDGlobalDataMigrationFailed", {}, {}});
  settleRunLoop(app());
  EXPECT_EQ(savedText(), "dataTransferCompleted");
}

TEST_F(MigrationHandOverTest, TheStartedAppHasNoOlderAppFrameworkAndItsRequestsAreRefused) {
  launchSignedIn();
  EXPECT_FALSE(vantaline::VitalDataHelper::backend());
  // Counts the answers to the count request, the one callback it overrides.
  struct Receiver : vantaline::MBRTOnGetVitalDataCompletedDelegate {
    int answers = 0;
    void onGetVitalDataCountForMigrationCompleted(int64_t,
                                                  const std::optional<platform::Error>&) override {
      ++answers;
    }
  };
  auto receiver = std::make_shared<Receiver>();
  vantaline::Condition condition;
  condition.setDeviceTypes({"MBRT"});
  // A refusal is told by the non-zero return value, at once, and not through the receiver.
  EXPECT_NE(vantaline::VitalDataHelper::getVitalDataCountForMigration("app", condition, receiver),
            0);
  EXPECT_NE(vantaline::VitalDataHelper::getVitalDataForMigration("app", condition, receiver), 0);
  EXPECT_NE(vantaline::VitalDataHelper::getDeviceData("app", receiver), 0);
  // Settling first gives an answer still queued the chance to arrive, so the zero below also rules
  // out a late one.
  settleRunLoop(app());
  EXPECT_EQ(receiver->answers, 0);
}

TEST_F(MigrationHandOverTest, TheAnswersResultCodeIsReadFromItsFirstResultItem) {
  using vantaline::TDGlobalDataMigrationErrorManager;
  struct Case {
    const char* url;
    bool success;
    bool minus106;
  };
  // The code is compared as text, so "00" is no success although its number is 0. With -106
  // followed by 0 the first item counts, and an item of another name is not read as a result.
  for (const auto& c : std::vector<Case>{
           {"tandryapp://shutdown_result?result=0", true, false},
           {"tandryapp://shutdown_result?result=-106&result=0", false, true},
           {"tandryapp://shutdown_result?other=0", false, false},
           {"tandryapp://shutdown_result", false, false},
           {"tandryapp://migration_callback?result=00", false, false},
       }) {
    EXPECT_EQ(TDGlobalDataMigrationErrorManager::isSuccessResult(c.url), c.success) << c.url;
    EXPECT_EQ(TDGlobalDataMigrationErrorManager::isResultMinus106(c.url), c.minus106) << c.url;
  }
}

TEST_F(MigrationHandOverTest, TheProgressBannerTextShowsTheWholePercentage) {
  // The percentage is rounded, not cut: 0.336 is 33.6 percent and shows as 34%.
  for (const auto& [fraction, percentage] : std::vector<std::pair<float, std::string>>{
           {0.0f, "0%"}, {0.5f, "50%"}, {0.336f, "34%"}, {1.0f, "100%"}}) {
    const auto [text, returned] = TDGlobalMigrationManager::progressBannerText(fraction);
    // The expected text is built from the same localized format, so the test does not depend on
    // the banner's wording.
    EXPECT_EQ(text, vantaline::Utilities::formatted(vantaline::localized("data_migration_progress"),
                                                    {percentage}));
    // An exact comparison of floats is right here because the fraction is handed back unchanged,
    // not computed again from the rounded percentage.
    EXPECT_EQ(returned, fraction);
  }
}

// Each status is stored by its name, the completed one as "complete" (what stored defaults
// hold); its name is read as well.
TEST_F(MigrationHandOverTest, EachStatusIsStoredByItsNameAndAnythingElseReadsAsNotStarted) {
  const std::vector<std::pair<Status, std::string>> statuses = {
      {Status::notStarted, "notStarted"},
      {Status::started, "started"},
      {Status::failed, "failed"},
      {Status::dataTransferInProgress, "dataTransferInProgress"},
      {Status::dataTransferCompleted, "dataTransferCompleted"},
      {Status::disableOldGlobalAppNotStarted, "disableOldGlobalAppNotStarted"},
      {Status::disableOldGlobalStarted, "disableOldGlobalStarted"},
      {Status::disableOldGlobalFailed, "disableOldGlobalFailed"},
      {Status::completed, "complete"}};
  auto defaults = platform::UserDefaults::standard();
  for (const auto& [status, name] : statuses) {
    SCOPED_TRACE(name);
    TDGlobalMigrationManager::shared().setStatus(status);
    // Compares the stored object itself, so the value must be text and not a number that happens
    // to read back correctly.
    EXPECT_EQ(defaults->objectForKey("savedMigrationStatus"), platform::Value(name));
    EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), status);
  }
  // Writing gives "complete", but the status's own name is understood too; it is placed in the
  // defaults by hand because `setStatus` does not write it.
  defaults->setObject(platform::Value("completed"), "savedMigrationStatus");
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::completed);
  // Reading is strict: a different case, an empty text or a number counts as no known status and
  // falls back to `notStarted`, just as a missing key does below.
  for (const platform::Value& stored :
       {platform::Value("Completed"), platform::Value(""), platform::Value(int64_t{8})}) {
    defaults->setObject(stored, "savedMigrationStatus");
    EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::notStarted);
  }
  defaults->removeObjectForKey("savedMigrationStatus");
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::notStarted);
}

}  // namespace
}  // namespace apptest::migrationhandover
