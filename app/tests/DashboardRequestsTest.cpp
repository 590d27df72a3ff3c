// The dashboard's tile requests, migration progress and partner-app hand-over in the launched
// app, with a user signed in at the web-service stand-in: the insight strip's pages, the
// temperature tile's reading and unit switch, the readings panel's screens, the switch to the
// blood pressure with ECG tile, the progress bar of the older app's data migration, and the
// session token carried encoded to the partner page and kept out of every log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "data/UserProfile.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/thermometer/EnablingYourThermometerDeviceViewController.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "insights/InsightView.h"
#include "insights/InsightsNavigation.h"
#include "logging/CrashReporter.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "tests/AppTestSupport.h"
#include "tests/SignedInDashboardTestSupport.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/afib/IrregularHeartbeatDetectedAlertView.h"
#include "vitals/bloodpressure/diary/BloodPressureOnboardingViewController.h"
#include "vitals/temperature/HowToTakeReadingInstructionsViewController.h"
#include "vitals/temperature/TemperatureDashboardView.h"

namespace apptest::dashboardrequeststest {
namespace {

using vantaline::DashboardViewController;

// Drives the dashboard through real view objects, delegates and notifications, then checks the
// navigation stack, stored records, recorded events and requests that result. Two fixtures extend
// the common one: one follows the migration bar, the other the partner hand-over. Tests prepare
// region, profile, devices and faults first and then call open(), because the dashboard is built
// from that state. Work reaches the screen through the main queue, so nearly each action is
// followed by settle() or settleRunLoop() before its effect is read. Singletons such as
// Application, UserDefaults and CrashReporter outlive a single step, so the checks compare against
// counts taken beforehand or clear the state first.
constexpr const char* kRequestsInvocation = "https://cardio.partner.example/open";
// The value stored under this key is a moment in seconds since 1970. The hand-over tests read its
// presence as "the partner page was opened".
constexpr const char* kRequestsFetchKey = "SivaroDataFetchTimerStartTimeKey";

class DashboardRequestsTest : public SignedInDashboardTest {
 protected:
  // The scheme lists live in the shared Application object, so they are emptied here. Otherwise
  // one test's openable or failing schemes would still apply in the next.
  void TearDown() override {
    platform::ui::Application::shared().setOpenableSchemes({});
    platform::ui::Application::shared().setFailingOpenSchemes({});
    SignedInDashboardTest::TearDown();
  }
  void backToDashboard() {
    // A presented screen lies over the navigation stack, so it is dismissed before the pop. Both
    // steps run without animation, and the settle afterwards lets the dashboard take its place
    // again before the next step looks at the stack.
    if (navigation_->presentedViewController())
      navigation_->dismiss(false);
    navigation_->popToRootViewController(false);
    app().settle();
  }
  std::string topClass() const {
    auto top = navigation_->topViewController();
    return top ? top->className() : "";
  }
  static std::optional<vantaline::UserProfile> profile() {
    // Each call fetches the record again, so an assertion sees what is stored now and not an
    // earlier state. The detached copy can be read and changed without touching the database. A
    // missing record gives nullopt, which callers assert on before dereferencing.
    auto stored = vantaline::UserProfile::fetch(vantaline::UserProfileManager::currentUserEmail());
    if (!stored)
      return std::nullopt;
    return vantaline::UserProfile(stored->detachedCopy());
  }
};

// --- Tile requests ---

TEST_F(DashboardRequestsTest, AnInsightTapOpensItsPageAndRecordsTheActivitySleepAndWeightOnes) {
  open();
  struct Case {
    int type;
    std::optional<int> page;
    const char* action;
    const char* screenView;
  };
  // The tile's type and the opened page are different numbers: type 3 opens index 2, type 5 index
  // 3 and type 6 index 4. Type 6 opens its page with none of the three actions recorded, while 0
  // and -1 stand for no usable insight and must leave both stack and events untouched.
  for (const Case& c : {Case{3, 2, "DASHBOARD_ACTIVITY_INSIGHT_ACTION", "ACTIVITY_TODAY_INSIGHT"},
                        Case{5, 3, "DASHBOARD_WEIGHT_INSIGHT_ACTION", "WEIGHT_TODAY_INSIGHT"},
                        Case{6, 4, nullptr, nullptr}, Case{0, std::nullopt, nullptr, nullptr},
                        Case{-1, std::nullopt, nullptr, nullptr}}) {
    SCOPED_TRACE(c.type);
    // Taken anew in each round, so that events from the previous insight don't count for this one.
    baseline_ = events().size();
    const size_t depth = navigation_->viewControllers().size();
    ASSERT_TRUE(dashboard_->insightsView);
    dashboard_->insightsView->selectedTile = c.type;
    // The strip's tap, as its recognizer delivers it.
    dashboard_->insightsView->tappedOnInsightView();
    app().settle();
    if (!c.page) {
      EXPECT_EQ(navigation_->viewControllers().size(), depth) << "nothing opens";
      EXPECT_EQ(events().size(), baseline_) << "nothing is recorded";
      continue;
    }
    auto insights = std::dynamic_pointer_cast<vantaline::InsightsViewController>(
        navigation_->topViewController());
    ASSERT_TRUE(insights);
    EXPECT_EQ(insights->viewModel->viewType, vantaline::InsightsViewType::normal);
    EXPECT_EQ(insights->viewModel->selectedIndex, *c.page);
    // All three actions are checked in each round, so a tap that records the wrong one, or a
    // second one besides the right one, fails. For type 3 the expected counts are 1, 0, 0. A null
    // action is tested first because a std::string must not be built from a null pointer.
    for (const char* action : {"DASHBOARD_ACTIVITY_INSIGHT_ACTION",
                               "DASHBOARD_SLEEP_INSIGHT_ACTION", "DASHBOARD_WEIGHT_INSIGHT_ACTION"})
      EXPECT_EQ(count(action), c.action && std::string(c.action) == action ? 1u : 0u) << action;
    if (c.screenView) {
      EXPECT_EQ(count(c.screenView), 1u);
    }
    backToDashboard();
  }
}

TEST_F(DashboardRequestsTest,
       ATemperatureReadingShowsTheInstructionsOnceTheThermometerIsRegistered) {
  open();
  auto tile = dashboard_->temperatureDashboardView;
  ASSERT_TRUE(tile && tile->temperatureView);
  // The tile holds its delegate weakly. An expired one would make the taps below do nothing, so
  // this is ruled out before they are tried.
  ASSERT_FALSE(tile->temperatureView->delegate.expired()) << "the dashboard takes the tile's taps";

  // Not registered: the set-up screen, full screen, for the dashboard.
  tile->temperatureView->takeNewReadingAction();
  app().settle();
  auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      navigation_->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_EQ(presented->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
  auto setUp = std::dynamic_pointer_cast<vantaline::EnablingYourThermometerDeviceViewController>(
      presented->topViewController());
  ASSERT_TRUE(setUp);
  EXPECT_EQ(static_cast<int>(setUp->viewType), 8);
  EXPECT_EQ(setUp->selectedDeviceModel,
            vantaline::ConnectedDeviceManager::shared().thermometerDeviceModel());
  backToDashboard();

  // Registered, also by another app: the instructions, never the set-up.
  vantaline::ConnectedDevice device;
  // The tile must recognise the thermometer by this local name in an active record. The app field
  // names another app on purpose: a registration made elsewhere has to count as well.
  device.setDeviceLocalName(vantaline::ConnectedDevice::thermometerLocalName);
  device.setUuid("UUID-thermometer");
  device.setApp("OTHER");
  device.setIsActive(1);
  store(device);
  tile->temperatureView->takeNewReadingAction();
  app().settle();
  presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      navigation_->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::HowToTakeReadingInstructionsViewController>(
      presented->topViewController()));
  // Its title fits the bar on one line, as the phone's bar has room for it.
  auto title = std::dynamic_pointer_cast<platform::ui::Label>(
      presented->topViewController()->navigationItem().titleView);
  ASSERT_TRUE(title);
  // The label is measured at the width it really got in the bar. Text that wraps needs at least
  // two line heights, so a result above one rounded-up line means it did not fit: with a line
  // height of 20.3 the limit is 21, and two lines would need about 41.
  EXPECT_LE(title->sizeThatFits({title->frame().width(), 0}).height,
            std::ceil(title->font().lineHeight()))
      << title->text();
  backToDashboard();
}

// The tile reloads at once; a cloud user's profile goes up and the answer reloads it again. The
// unit label is spoilt after the first reload to see the second.
TEST_F(DashboardRequestsTest, TheUnitSwitchStaysOnThePhoneForAFullOfflineUserAndGoesUpOtherwise) {
  struct Case {
    const char* label;
    const char* country;
    bool fullOffline;
    bool uploadFails;
  };
  // The three rounds differ in who owns the data and whether the server accepts it. The local
  // result, Fahrenheit shown and unit 1 stored, has to be the same in each; only the request and
  // the second reload differ.
  for (const Case& c : {Case{"full offline", "DE", true, false}, Case{"cloud", "US", false, false},
                        Case{"cloud, upload fails", "US", false, true}}) {
    SCOPED_TRACE(c.label);
    selectCountry(c.country);
    vantaline::UserProfile stored;
    stored.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    stored.setIsFullOffline(c.fullOffline);
    stored.setTemperatureUnit(0);
    // Starting as synced makes the final check meaningful: if isSynced is false after the failed
    // upload, the switch caused it and not the initial record.
    stored.setIsSynced(true);
    store(stored);
    standIn_->clearFaults();
    open();
    // The start's synchronisation (which also asks for the profile) ends before the switch.
    settleRunLoop(app());
    // Requests made while the app started are dropped here, so the later count of POSTs to /user
    // covers the switch alone.
    standIn_->clearJournal();
    if (c.uploadFails)
      standIn_->addFault(
          "/user",
          sim::WebServiceStandIn::Fault::withErrorCode("INVALID_RESPONSE").onlyFor("POST"));
    auto view = dashboard_->temperatureDashboardView->temperatureView;
    ASSERT_TRUE(view);

    view->switchButtonAction();
    EXPECT_EQ(view->temperatureUnitLabel->text(),
              vantaline::localized("temperature_fahrenheit_symbol"))
        << "reloaded at once";
    // Read before the run loop turns again: the new unit has to be in the database as soon as the
    // button's action returns, without waiting for the web service.
    ASSERT_TRUE(profile());
    EXPECT_EQ(profile()->temperatureUnit(), 1);
    view->temperatureUnitLabel->setText("stale");
    settleRunLoop(app());

    EXPECT_EQ(requests("POST", "/user"), c.fullOffline ? 0u : 1u);
    // A failed upload is an answer too, so the spoilt label is redrawn in both cloud rounds. For
    // the full offline user no answer ever comes and "stale" stays.
    EXPECT_EQ(view->temperatureUnitLabel->text(),
              c.fullOffline ? "stale" : vantaline::localized("temperature_fahrenheit_symbol"))
        << "a second reload only after an upload";
    EXPECT_EQ(profile()->temperatureUnit(), 1) << "the change stays on the phone";
    // The failure must neither undo the unit nor mark the profile as synced. Losing the unsynced
    // mark would leave the new unit on this phone only.
    if (c.uploadFails) {
      EXPECT_FALSE(profile()->isSynced()) << "still waiting for the next synchronisation";
    }
    backToDashboard();
  }
}

// A profile that another phone's unit reached after the tile was drawn: the switch stores the unit
// other than the one the tile shows, so the tap always changes what the user sees.
TEST_F(DashboardRequestsTest, TheUnitSwitchStoresTheUnitOtherThanTheOneShown) {
  selectCountry("DE");
  vantaline::UserProfile stored;
  stored.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
  stored.setIsFullOffline(true);
  stored.setTemperatureUnit(0);
  stored.setIsSynced(true);
  store(stored);
  open();
  settleRunLoop(app());
  auto view = dashboard_->temperatureDashboardView->temperatureView;
  ASSERT_TRUE(view);
  ASSERT_EQ(view->temperatureUnitLabel->text(), vantaline::localized("temperature_celsius_symbol"));
  // Fahrenheit arrives from elsewhere while the tile still shows Celsius.
  ASSERT_TRUE(profile());
  // The copy is edited outside the database and then stored, which changes the record behind the
  // tile's back. Nothing reloads the tile here, so it goes on showing Celsius while the record
  // says Fahrenheit.
  vantaline::UserProfile arrived(profile()->detachedCopy());
  arrived.setTemperatureUnit(1);
  store(arrived);

  // Shown is 0 and stored is already 1. Flipping the stored value would write 0 and the label
  // would still read Celsius, as if the tap had been ignored. Flipping the shown value writes 1,
  // which happens to equal the record, and the label changes.
  view->switchButtonAction();
  EXPECT_EQ(view->temperatureUnitLabel->text(),
            vantaline::localized("temperature_fahrenheit_symbol"));
  ASSERT_TRUE(profile());
  EXPECT_EQ(profile()->temperatureUnit(), 1) << "the unit the tile now shows";
  // Shown and stored agree again at this point, so a second tap has to bring both back to Celsius,
  // from 1 to 0.
  view->switchButtonAction();
  EXPECT_EQ(view->temperatureUnitLabel->text(), vantaline::localized("temperature_celsius_symbol"));
  EXPECT_EQ(profile()->temperatureUnit(), 0);
  backToDashboard();
}

TEST_F(DashboardRequestsTest, TheReadingsPanelOpensTheDayQuestionsTheGuidelineAndTheVideos) {
  open();
  baseline_ = events().size();
  dashboard_->showTellUsAboutYourDay();
  app().settle();
  EXPECT_EQ(topClass(), "TellUsAboutYourViewController");
  EXPECT_EQ(count("DASHBOARD_TELL_US_ABOUT_YOUR_DAY_ACTION"), 1u);
  backToDashboard();

  dashboard_->showUnderstandYourReading();
  app().settle();
  EXPECT_EQ(topClass(), "UnderstandAHABPReadingsViewController") << "the US guideline";
  EXPECT_EQ(count("DASHBOARD_UNDERSTANDING_YOUR_READINGS_ACTION"), 1u);
  backToDashboard();

  dashboard_->showVideos();
  app().settle();
  EXPECT_EQ(topClass(), "VideoPlayListViewController");
  EXPECT_EQ(count("DASHBOARD_VIEW_VIDEOS_ACTION"), 1u);
  backToDashboard();

  // Another region's guideline picks its own explanation.
  for (const char* guideline : {"ESH", "JSH"}) {
    // The region's existing blood pressure settings are copied first and only the guideline is
    // replaced, so the other settings stay in force. If the region has no such dictionary, the
    // copy starts empty.
    useRegion([&](platform::Dictionary& configuration) {
      platform::Dictionary bp;
      if (auto* given = configuration.get("BP_CONFIGURATION").asDictionary())
        bp = *given;
      bp.set("BP_GUIDELINES", platform::Value(guideline));
      configuration.set("BP_CONFIGURATION", bp);
    });
    // The dashboard is not reopened after the region changed, so the guideline has to be looked up
    // at the tap and not remembered from the start.
    dashboard_->showUnderstandYourReading();
    app().settle();
    // The class name is composed from the guideline, so "ESH" must lead to
    // UnderstandESHBPReadingsViewController.
    EXPECT_EQ(topClass(), std::string("Understand") + guideline + "BPReadingsViewController");
    backToDashboard();
  }
}

// The onboarding's "later" in its blood pressure with ECG flow selects tile 102.
TEST_F(DashboardRequestsTest, TheOnboardingsLaterSelectsTheBloodPressureWithECGTile) {
  // The combined monitor offers the tile.
  pair(kPairedDuetra337);
  open();
  auto onboarding = platform::ui::Storyboard::named("BloodPressureOnboarding")
                        ->instantiate<vantaline::BloodPressureOnboardingViewController>(
                            "BloodPressureOnboardingViewController");
  ASSERT_TRUE(onboarding);
  onboarding->flowType = vantaline::FlowType::BPEKG;
  onboarding->delegate =
      std::static_pointer_cast<vantaline::BloodPressureOnboardingDelegate>(dashboard_);
  dashboard_->present(onboarding, false);
  app().settle();
  onboarding->iWillDoThisLaterButtonAction();
  app().settle();

  EXPECT_FALSE(dashboard_->presentedViewController());
  // The selected tile is kept both by the controller and by the tile strip. Both are checked
  // because a change made in only one of them would leave the strip marking another tile than the
  // one shown.
  EXPECT_EQ(dashboard_->currentTileIndex, DashboardViewController::bloodPressureEKGTile);
  EXPECT_EQ(dashboard_->dashBoardTilesView->selectedIndex,
            DashboardViewController::bloodPressureEKGTile);
  ASSERT_TRUE(dashboard_->ekgBloodPressureView);
  EXPECT_EQ(dashboard_->ekgBloodPressureView->viewType, vantaline::EKGViewType::bpAndEKG);
  auto placeholder = dashboard_->disabledView();
  EXPECT_EQ(placeholder->descriptionLabel->text(), vantaline::localized("dashboard_ekg_disabled"))
      << "the placeholder tells of the ECG";
  // The tile's content and the placeholder share one place: exactly one of them is visible,
  // whichever state the tile is in.
  EXPECT_EQ(dashboard_->ekgBloodPressureView->isHidden(), !placeholder->isHidden());
  if (dashboard_->overViewRepositionMeasurementView) {
    EXPECT_TRUE(dashboard_->overViewRepositionMeasurementView->isHidden());
  }
  bool help = false;
  for (const auto& item : dashboard_->navigationItem().rightBarButtonItems)
    help = help || item->tag == vantaline::BaseViewController::tutorialHelpBarButtonTag;
  // The help button belongs to the tile's content. It is offered when the placeholder is hidden
  // and missing when the placeholder covers the tile.
  EXPECT_EQ(help, placeholder->isHidden());
}

// --- Migration progress ---

class DashboardMigrationProgressTest : public DashboardRequestsTest {
 protected:
  void SetUp() override {
    DashboardRequestsTest::SetUp();
    // The migration is followed outside North America.
    selectCountry("DE");
    open();
  }
  // The bar is shown and hidden through this constraint, so a constant of 0 means hidden and a
  // positive one visible.
  double barHeight() const { return dashboard_->tdGlobalMigrationProgressViewHeight->constant(); }
  std::string barText() const {
    return dashboard_->tdGlobalMigrationProgressView->progressText->text();
  }
  static void post(const std::string& name) {
    platform::NotificationCenter::defaultCenter().post(name);
  }
  // Asks about this very dashboard, since the manager is shared and listening is registered per
  // observer.
  bool observing() const {
    return vantaline::TDGlobalMigrationManager::shared().isObservingMigrationNotifications(
        *dashboard_);
  }
};

TEST_F(DashboardMigrationProgressTest,
       TheProgressShowsTheRoundedPercentageAndTheBarTakesItsHeight) {
  auto delegate = vantaline::TDGlobalDataManager::shared().delegate.lock();
  // The cast gives both sides the same interface type. With several base classes the interface
  // part can lie at another address than the object itself, so comparing untyped addresses could
  // fail for the same dashboard.
  ASSERT_EQ(delegate.get(), static_cast<vantaline::TDGlobalDataManagerProtocol*>(dashboard_.get()))
      << "the dashboard on screen hears the progress";
  struct Case {
    float fraction;
    const char* shown;
  };
  // The percentage is rounded to the nearest whole number: 0.456 is 45.6 and shows 46%, while
  // 0.004 is 0.4 and shows 0%.
  for (const Case& c : {Case{0.456f, "46%"}, Case{0.004f, "0%"}, Case{1.0f, "100%"}}) {
    SCOPED_TRACE(c.shown);
    const std::string before = barText();
    delegate->updateMigrationProgress(c.fraction);
    EXPECT_EQ(barText(), before) << "applied on the main queue, not at once";
    app().settle();
    EXPECT_EQ(barText(), vantaline::Utilities::formatted(
                             vantaline::localized("data_migration_progress"), {c.shown}));
    // The bar takes the exact fraction, 0.456 and not the rounded 0.46. The small tolerance only
    // allows for the conversion between float and double.
    EXPECT_NEAR(dashboard_->tdGlobalMigrationProgressView->progressBar->progress(), c.fraction,
                1e-6);
    EXPECT_GT(barHeight(), 0);
    EXPECT_EQ(barHeight(), dashboard_->tdGlobalMigrationProgressView->requiredHeight());
  }
  EXPECT_EQ(DashboardViewController::migrationPercentageText(0.5f), "50%");
  // Rounding can show 100% before the migration has ended: 0.999 is 99.9 and rounds up. The end is
  // therefore told by the success notification and not by the text.
  EXPECT_EQ(DashboardViewController::migrationPercentageText(0.999f), "100%");
}

TEST_F(DashboardMigrationProgressTest,
       AFailureAndASuccessHideTheBarButOnlyTheSuccessStopsListening) {
  ASSERT_TRUE(observing());
  post("TDGlobalDataMigrationStart");
  app().settle();
  EXPECT_EQ(barText(), vantaline::Utilities::formatted(
                           vantaline::localized("data_migration_progress"), {"0%"}));
  EXPECT_GT(barHeight(), 0) << "a start shows 0 %";

  post("TDGlobalDataMigrationFailed");
  app().settle();
  EXPECT_EQ(barHeight(), 0);
  EXPECT_TRUE(observing()) << "a failure keeps listening";
  post("TDGlobalDataMigrationStart");
  app().settle();
  EXPECT_GT(barHeight(), 0) << "a new start is heard";

  // A progress queued before the success is applied before it.
  dashboard_->updateMigrationProgress(0.5f);
  // Posted without a settle in between, so the 50% is still waiting in the main queue. Were it
  // applied after the success, it would give the bar its height back and nothing would hide it
  // again.
  post("TDGlobalDataMigrationSuccess");
  app().settle();
  EXPECT_EQ(barHeight(), 0);
  EXPECT_FALSE(observing()) << "a success stops listening";
  post("TDGlobalDataMigrationStart");
  app().settle();
  EXPECT_EQ(barHeight(), 0) << "not heard after the success";

  // Coming on screen again listens again.
  navigation_->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  // The blank screen has to be fully on top before it is popped, so that the dashboard really
  // leaves the screen and comes back.
  app().settle();
  navigation_->popViewController(false);
  app().settle();
  EXPECT_TRUE(observing());
}

TEST_F(DashboardMigrationProgressTest, NoRefreshButtonIsOfferedWhileTheReadingsAreTransferred) {
  auto tags = [&] {
    std::vector<int> found;
    for (const auto& item : dashboard_->navigationItem().rightBarButtonItems)
      found.push_back(item->tag);
    return found;
  };
  const bool help = dashboard_->disabledView()->isHidden();
  // The help button depends on whether the placeholder covers the tile, so the expected number is
  // worked out: 2 with help and refresh, 1 with refresh alone. During the transfer exactly one
  // fewer remains.
  const size_t withRefresh = help ? 2u : 1u;
  auto& migration = vantaline::TDGlobalMigrationManager::shared();
  // The status is changed before the notification goes out, so that the dashboard finds the new
  // status when it rebuilds its buttons on hearing it.
  migration.setCurrentStatus(vantaline::TDGlobalMigrationStatus::dataTransferInProgress);
  post("TDGlobalDataMigrationStart");
  app().settle();
  EXPECT_EQ(tags().size(), withRefresh - 1) << "no refresh while the migration runs";
  migration.setCurrentStatus(vantaline::TDGlobalMigrationStatus::dataTransferCompleted);
  post("TDGlobalDataMigrationSuccess");
  app().settle();
  EXPECT_EQ(tags().size(), withRefresh);
}

// --- The hand-over to the partner app ---

class DashboardPartnerHandOverTest : public DashboardRequestsTest {
 protected:
  void SetUp() override {
    DashboardRequestsTest::SetUp();
    // A moment left in the defaults by an earlier hand-over would make keyStored() true before
    // anything was opened.
    platform::UserDefaults::standard()->removeObjectForKey(kRequestsFetchKey);
    platform::ui::Application::shared().setOpenableSchemes({"https", "sivaro"});
  }
  static bool keyStored() {
    return !platform::UserDefaults::standard()->objectForKey(kRequestsFetchKey).isAbsent();
  }
  // The list of opened addresses is cumulative, so tests take the count first and compare the
  // difference.
  static size_t openedCount() { return platform::ui::Application::shared().openedURLs().size(); }
  static std::vector<platform::Error> recordedSince(size_t before) {
    auto all = vantaline::CrashReporter::shared().recordedErrors();
    // The argument must be a count taken earlier from the same list, which may only have grown
    // since. A larger number would put the start behind the end.
    return std::vector<platform::Error>(all.begin() + static_cast<std::ptrdiff_t>(before),
                                        all.end());
  }
  // The irregular-heartbeat pop-up's "go to the partner" with the dashboard as its delegate: the
  // session is asked for and its answer handed to the dashboard.
  void goToPartnerFromThePopUp() {
    auto popUp = vantaline::IrregularHeartbeatDetectedAlertView::create();
    popUp->delegate =
        std::static_pointer_cast<vantaline::IrregularHeartbeatDetectedAlertViewActionDelegate>(
            dashboard_);
    platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
    app().settle();
    popUp->goToSivaro();
    settleRunLoop(app(), 10);
  }
  // The region's partner address replaced by the country file.
  void useInvocation(const std::string& address) {
    // The region's own settings stay as they are and only the country file is replaced. The
    // address is pasted into the JSON as it stands, so it must not contain quotes or backslashes.
    useRegion([](platform::Dictionary&) {},
              {{"USConfiguration.json",
                R"({"APP_SUPPORT_CONFIGURATION": {"SIVARO_INVOCATION_URL": {"PROD": ")" + address +
                    R"("}}})"}});
  }
};

TEST_F(DashboardPartnerHandOverTest,
       TheTokenArrivesEncodedTheMomentIsStoredOnceOpenedAndNothingLogsIt) {
  // Each special character would change the address if sent raw. The "&" would end the parameter
  // and cut the token to "a b", so it must arrive as %26, the space as %20 and the slash as %2F.
  const std::string token = "a b&c/d";
  standIn_->setSivaroSessionToken(token);
  open();
  const size_t before = openedCount();
  const size_t crumbs = vantaline::CrashReporter::shared().breadcrumbs().size();
  goToPartnerFromThePopUp();

  EXPECT_EQ(requests("POST", "/new-session/sivaro"), 1u);
  ASSERT_EQ(openedCount(), before + 1);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back(),
            std::string(kRequestsInvocation) + "/?session_token=a%20b%26c%2Fd&locale=en-US");
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()));
  EXPECT_TRUE(keyStored());
  EXPECT_NEAR(platform::UserDefaults::standard()->objectForKey(kRequestsFetchKey).doubleValue(),
              platform::Clock::now().timeIntervalSince1970, 60);
  // The shortened forms also catch a line that holds only the start of the token, or one that
  // writes the slash differently.
  for (const std::string& secret : {token, std::string("a%20b%26c"), std::string("a b&c")}) {
    EXPECT_FALSE(log_->contains(secret)) << secret;
    const auto breadcrumbs = vantaline::CrashReporter::shared().breadcrumbs();
    // Only breadcrumbs added since the hand-over began are searched. The smaller of the two counts
    // keeps the start inside the list should it have become shorter meanwhile.
    EXPECT_TRUE(std::none_of(
        breadcrumbs.begin() + static_cast<std::ptrdiff_t>(std::min(crumbs, breadcrumbs.size())),
        breadcrumbs.end(),
        [&](const std::string& line) { return line.find(secret) != std::string::npos; }))
        << secret;
  }

  // The system fails to open it: asked, but the moment is not stored.
  platform::UserDefaults::standard()->removeObjectForKey(kRequestsFetchKey);
  // The scheme still counts as openable, so the app gets as far as asking the system. That request
  // is listed among the opened addresses although it fails, which is why the count rises to two
  // while the key stays absent.
  platform::ui::Application::shared().setFailingOpenSchemes({"https"});
  goToPartnerFromThePopUp();
  EXPECT_EQ(openedCount(), before + 2);
  EXPECT_FALSE(keyStored());
}

TEST_F(DashboardPartnerHandOverTest, AnswersWithoutATokenOrWithAFailureOpenNothing) {
  open();
  const size_t before = openedCount();
  auto answer = [](platform::Dictionary response) { return response; };
  // "success" without a token: nothing, no alert.
  for (const platform::Dictionary& response :
       {answer({{"success", platform::Value(true)}}),
        answer({{"success", platform::Value(true)},
                {"data", platform::Value(platform::Dictionary{})}}),
        answer({{"success", platform::Value(true)},
                {"data",
                 platform::Value(platform::Dictionary{{"sessionToken", platform::Value(7)}})}})}) {
    // The indicator is started by hand, so its absence afterwards shows that handling the answer
    // removed it. This has to happen for a token of the wrong type, the number 7, just as for a
    // missing one.
    dashboard_->startLoadingIndicator();
    vantaline::openSivaroApp(response, *dashboard_);
    app().settle();
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()));
    EXPECT_FALSE(shownAlert());
  }
  EXPECT_EQ(openedCount(), before);
  EXPECT_FALSE(keyStored());

  // A failed request from the stand-in: its error text.
  standIn_->addFault("/new-session/sivaro",
                     sim::WebServiceStandIn::Fault::withErrorCode("NO_SUCH_PARTNER_CODE"));
  goToPartnerFromThePopUp();
  ASSERT_TRUE(shownAlert());
  // A code the app has no text of its own for falls back to the general message.
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  EXPECT_EQ(openedCount(), before);
  EXPECT_FALSE(keyStored());
  // The alert is cleared away, or the check below would find this one instead of a new one.
  platform::ui::MessagePresenter::shared().hideAll();

  // An answer without "success": no text to show.
  vantaline::openSivaroApp({}, *dashboard_);
  app().settle();
  EXPECT_FALSE(shownAlert());
}

TEST_F(DashboardPartnerHandOverTest,
       AMalformedOrUnopenableAddressIsRecordedWithoutItAndOpensNothing) {
  struct Case {
    const char* label;
    std::string invocation;
    std::vector<std::string> schemes;
    vantaline::SivaroAppError error;
  };
  // Each round stops at a different point. A space in the host and an empty text give no usable
  // address; the third address is well formed, but with no openable scheme the system cannot take
  // it, which is reported as a different error.
  for (const Case& c :
       {Case{"malformed",
             "https://cardio partner/open",
             {"https"},
             vantaline::SivaroAppError::malformedUrl},
        Case{"no address", "", {"https"}, vantaline::SivaroAppError::malformedUrl},
        Case{"unopenable", kRequestsInvocation, {}, vantaline::SivaroAppError::cannotOpenUrl}}) {
    SCOPED_TRACE(c.label);
    useInvocation(c.invocation);
    // Replaces the schemes allowed in SetUp, so it has to come before the hand-over is tried.
    platform::ui::Application::shared().setOpenableSchemes(c.schemes);
    standIn_->setSivaroSessionToken("secret-token-1");
    open();
    const size_t before = openedCount();
    const size_t errors = vantaline::CrashReporter::shared().recordedErrors().size();
    goToPartnerFromThePopUp();

    EXPECT_EQ(openedCount(), before) << "nothing opened";
    EXPECT_FALSE(keyStored()) << "the fetch moment stays unchanged";
    EXPECT_FALSE(shownAlert()) << "the user sees nothing";
    const auto recorded = recordedSince(errors);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].domain(), "SivaroAppError");
    EXPECT_EQ(recorded[0].code(), static_cast<int64_t>(c.error));
    // The address is built with the token in it, so an error that quoted the address would carry
    // the token into the crash reports.
    EXPECT_EQ(recorded[0].description().find("secret-token-1"), std::string::npos);
    EXPECT_FALSE(log_->contains("secret-token-1"));
    backToDashboard();
  }
}

}  // namespace
}  // namespace apptest::dashboardrequeststest
