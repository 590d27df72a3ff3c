// The dashboard's navigation and guided flows in the launched app (the dashboard tab bar of the
// composition root, the user's database, the web-service stand-in on loopback, the simulated
// radio, the virtual clock): every screen a content view asks for (storyboard, class, settings,
// how it is shown), the guideline screens, the destination asked for at sign-in, the first
// readings, the watch-type monitor's video, the way to blood-oxygen recording and the
// irregular-heartbeat alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "analytics/WQNotifications.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "devices/catalogue/PulseOximeterPairingInstructionViewController.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/oximeter/OxygenRecordingViewController.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "ecg/reading/EKGReadingGraphViewController.h"
#include "ecg/reading/EKGReadingGraphViewModel.h"
#include "insights/InsightView.h"
#include "insights/InsightsNavigation.h"
#include "logging/CrashReporter.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "screen/PairingViewType.h"
#include "settings/VideoPlayListViewController.h"
#include "shell/AppDelegate.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/Menu.h"
#include "tabs/MenuViewModel.h"
#include "tests/AppTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "vitals/bloodpressure/dashboard/AddReadingViewController.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/diary/BloodPressureOnboardingViewController.h"
#include "vitals/bloodpressure/diary/MyDiaryViewController.h"
#include "vitals/sleep/settings/AutoSleepViewController.h"
#include "vitals/weight/AddWeightViewController.h"

namespace apptest::dashboardnavigationtest {
namespace {

using vantaline::BloodPressure;
using vantaline::DashboardViewController;
using Presentation = DashboardViewController::Presentation;
using platform::bluetooth::ManagerState;

// Fixture that launches the real app once per test and keeps handles to its tab bar, the first
// tab's navigation controller and the dashboard at that controller's root. Tests call a dashboard
// method, let the app settle, then read what was pushed on navigation_ or presented over
// dashboard_. A test that needs other region settings at load changes them first and calls open()
// again, which replaces the three handles.
class DashboardNavigationTest : public WeightDashboardAppTest {
 protected:
  // The launch of the readings fixtures, with the radio there before the app starts, as on a
  // phone.
  void SetUp() override {
    // The stored readings carry the zone offset "0", so the default zone is GMT to agree with
    // them. It is set ahead of the launch, so the app starts in that zone.
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    // Goes straight to AnalyticsAppTest and past the nearer base, because the launch is done by
    // hand below with the radio already installed. TearDown still runs through the nearer base.
    AnalyticsAppTest::SetUp();
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    selectCountry("US");
    delegate_ = vantaline::launchApplication();
    app().settle();
    selectCountry("US");
    signIn("vitals@example.com");
    // The wall clock moves to kNow once the app is launched and signed in. Tests place their
    // readings relative to it, for example at kNow - kHour, so those readings lie in the app's
    // past. kNow is in seconds; start dates are in milliseconds.
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kNow));
    useUnit("kg");
    velmo::MBRTManager::initialize(vantaline::ConnectivityManager::sharedInstance());
    app().advance(5);
    // A precondition of the tests that pair or record: the manager was initialised just above and
    // had five virtual seconds to learn the radio's state. If this fails, open() is not reached,
    // and GoogleTest does not run the test body after a fatal failure in SetUp.
    ASSERT_EQ(velmo::MBRTManager::getBluetoothState(), velmo::MBRTBluetoothState::ON);
    open();
  }
  // Pop-ups and the syncing status belong to shared objects that outlive a test, so they are reset
  // here. The sink comes out of the global log, the screens are released before the base tears the
  // app down, and the radio goes last, so it is still held while the base's teardown runs.
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
    platform::Log::removeSink(log_);
    dashboard_.reset();
    navigation_.reset();
    tabs_.reset();
    WeightDashboardAppTest::TearDown();
    radio_.reset();
  }

  // A new dashboard tab bar as the window's root, the dashboard loaded and shown.
  void open() {
    // Can be called again in the middle of a test. The new root brings a new dashboard, so a view
    // taken from the old dashboard_ before the call no longer belongs to the one on screen.
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    // Walks down from the window: root tab bar, its first tab's navigation controller, then the
    // front of that stack, which is the dashboard. A step of an unexpected class gives null and
    // stops at its assertion.
    tabs_ = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate_->window()->rootViewController());
    ASSERT_TRUE(tabs_);
    navigation_ =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs_->viewControllers()[0]);
    ASSERT_TRUE(navigation_);
    dashboard_ =
        std::dynamic_pointer_cast<DashboardViewController>(navigation_->viewControllers().front());
    ASSERT_TRUE(dashboard_);
    // Pop-ups raised while the dashboard loads would be mistaken for the result of a test's first
    // request, so they are cleared before the test goes on.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // Back to the dashboard alone: nothing presented, nothing pushed, no pop-up.
  void backToDashboard() {
    // Works from whatever state the preceding case left, including a dashboard with nothing on it.
    // The pop-up is hidden first, then the presented flow is dismissed and the stack popped, both
    // without animation, and settling lets the app finish before the next request.
    platform::ui::MessagePresenter::shared().hideAll();
    if (auto shown = dashboard_->presentedViewController())
      shown->dismiss(false);
    navigation_->popToRootViewController(false);
    app().settle();
  }
  std::shared_ptr<platform::ui::ViewController> presented() const {
    return dashboard_->presentedViewController();
  }
  // The screen a full-screen presentation shows: the root of the presented navigation
  // controller, which must be a full-screen BaseNavigationController.
  std::shared_ptr<platform::ui::ViewController> presentedRoot() const {
    // Gives null when nothing is presented, when the presented controller is not a
    // BaseNavigationController, or when its stack is empty. Callers therefore assert on the
    // result. A screen presented directly, without such a wrapper, has to be read through
    // presented() instead.
    auto flow = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(presented());
    if (!flow || flow->viewControllers().empty())
      return nullptr;
    // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
    // function that returns a pointer.
    EXPECT_EQ(flow->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
    return flow->viewControllers().front();
  }
  template <class T>
  std::shared_ptr<T> presentedRootAs() const {
    // A root of another class also comes back as null, so one ASSERT_TRUE on the result checks
    // both that a flow is shown and that it starts with the screen T.
    return std::dynamic_pointer_cast<T>(presentedRoot());
  }
  static platform::UserDefaults& defaults() { return *platform::UserDefaults::standard(); }
  static void removeReadings() {
    // The write's result is asserted because a leftover reading would change the count that the
    // first-readings check depends on: one leftover plus one new reading makes two, which opens no
    // onboarding.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(
        (*database)->write([&] { (*database)->remove((*database)->objects<BloodPressure>()); }));
  }
  static void storeReading(int64_t seconds,
                           const std::string& localName,
                           const std::string& series,
                           int64_t afib) {
    // Takes seconds and stores milliseconds: kNow - kHour becomes (kNow - kHour) * 1000, the value
    // tests compare with startDate(). The pressure and pulse values are the same for each reading,
    // so cases differ in time, monitor name, series and AFib flag.
    BloodPressure reading;
    reading.setStartDate(seconds * 1000);
    reading.setTimeZone("0");
    // Called once the start date and the zone are both in place; keep this order when adding
    // fields.
    reading.updateMeasurementLocalDate();
    reading.setSystolic(128);
    reading.setDiastolic(82);
    reading.setPulse(64);
    reading.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    reading.setDeviceSeries(series);
    reading.setAtrialFibrillationDetection(afib);
    store(reading);
  }
  void useConsentRegion(bool required) {
    // Changes a single key of the region's configuration, which together with a reading's series
    // and AFib flag decides whether a first reading may open the onboarding.
    useRegion([&](platform::Dictionary& c) {
      c.set("IS_PPW_CONSENT_REQUIRED", platform::Value(required));
    });
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<vantaline::DashboardTabBarViewController> tabs_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  std::shared_ptr<DashboardViewController> dashboard_;
};

// Every request of the content views: the screen's storyboard and class, its settings and how it
// is shown.
TEST_F(DashboardNavigationTest, EachRequestOpensItsScreenAsTheTableSays) {
  // These records are handed straight to the dashboard and not stored. Their dates lie 100,000
  // seconds apart (1'736'000'000'000 against 1'736'100'000'000 milliseconds), so a diary opened
  // with the wrong record fails the comparison of start dates.
  BloodPressure reading;
  reading.setStartDate(1'736'000'000'000);
  vantaline::Weight weight;
  weight.setStartDate(1'736'100'000'000);
  vantaline::EKGRecord record;
  record.setUuid("ekg-on-the-tile");
  auto& dashboard = *dashboard_;
  // Tells at run time whether the dashboard implements a delegate protocol. The null pointer
  // passed in only carries the type and is not dereferenced. The cases compare the answer with
  // "delegate is set", so a screen must have its delegate exactly when the dashboard adopts the
  // protocol, and adopting one later needs no change to the table.
  auto adopts = [&dashboard](auto* protocol) {
    return dynamic_cast<std::remove_pointer_t<decltype(protocol)>*>(&dashboard) != nullptr;
  };
  using Screen = platform::ui::ViewController;
  // One row of the table: ask makes the request, presentation selects where the loop looks for the
  // screen, and storyboard and screen are compared with what it finds there. settings runs last on
  // the found screen and may be left out.
  struct Case {
    std::string name;
    std::function<void()> ask;
    std::string storyboard;
    std::string screen;
    Presentation presentation;
    std::function<void(Screen&)> settings = nullptr;
  };
  const std::vector<Case> cases = {
      {"add reading", [&] { dashboard.showAddReading(); }, "Dashboard", "AddReadingViewController",
       Presentation::fullScreen,
       [&](Screen& s) {
         // The cast to a reference throws std::bad_cast when the screen is of another class, which
         // GoogleTest reports as a failure, so the lines after it never work on a wrong object.
         auto& entry = dynamic_cast<vantaline::AddReadingViewController&>(s);
         EXPECT_EQ(entry.delegate.lock() != nullptr,
                   adopts(static_cast<vantaline::AddReadingViewControllerDelegate*>(nullptr)));
       }},
      {"add reading from the ECG view",
       [&] { dashboard.ekgBloodPressureView->delegate->showAddReading(); }, "Dashboard",
       "AddReadingViewController", Presentation::fullScreen},
      {"morning and evening", [&] { dashboard.showMorningEveningPopUp(); },
       "MorningEveningPopUpViewController", "MorningEveningPopUpViewController",
       Presentation::overFullScreen},
      {"blood-pressure diary", [&] { dashboard.openDiary(reading); }, "MyDiary",
       "MyDiaryViewController", Presentation::fullScreen,
       [&](Screen& s) {
         auto& diary = dynamic_cast<vantaline::MyDiaryViewController&>(s);
         ASSERT_TRUE(diary.bloodPressure);
         EXPECT_EQ(diary.bloodPressure->startDate(), reading.startDate());
         // The diary gets one kind of record: a blood-pressure request leaves weight empty and a
         // weight request leaves bloodPressure empty. The tile index follows the kind, 101 for
         // this request and 107 for the weight one.
         EXPECT_FALSE(diary.weight);
         EXPECT_EQ(diary.currentTileIndex, 101);
       }},
      {"weight diary", [&] { dashboard.openDiary(weight); }, "MyDiary", "MyDiaryViewController",
       Presentation::fullScreen,
       [&](Screen& s) {
         auto& diary = dynamic_cast<vantaline::MyDiaryViewController&>(s);
         ASSERT_TRUE(diary.weight);
         EXPECT_EQ(diary.weight->startDate(), weight.startDate());
         EXPECT_FALSE(diary.bloodPressure);
         EXPECT_EQ(diary.currentTileIndex, 107);
       }},
      {"guideline (AHA here)", [&] { dashboard.showUnderstandReadings(); }, "History",
       "UnderstandAHABPReadingsViewController", Presentation::pushed},
      {"guideline from the ECG view",
       [&] { dashboard.ekgBloodPressureView->delegate->showBPGuidelines(); }, "History",
       "UnderstandAHABPReadingsViewController", Presentation::pushed},
      {"video list from the ECG view",
       [&] { dashboard.ekgBloodPressureView->delegate->showHowToRecordEKG(); }, "Videos",
       "VideoPlayListViewController", Presentation::pushed,
       [&](Screen& s) {
         EXPECT_EQ(dynamic_cast<vantaline::VideoPlayListViewController&>(s).viewType,
                   vantaline::VideoPlayListViewController::EKGVideo);
         // Hiding the bar has two sides: the pushed screen asks for it, and the tab bar controller
         // has done it by the time the app is settled. The check after the loop covers the way
         // back.
         EXPECT_TRUE(s.hidesBottomBarWhenPushed);
         EXPECT_TRUE(tabs_->isTabBarHidden);
       }},
      {"ECG graph from the ECG view",
       [&] { dashboard.ekgBloodPressureView->delegate->showEKGReadingGraph(record); },
       "EKGRecording", "EKGReadingGraphViewController", Presentation::fullScreen,
       [&](Screen& s) {
         auto& graph = dynamic_cast<vantaline::EKGReadingGraphViewController&>(s);
         ASSERT_TRUE(graph.ekgGraphViewModel && graph.ekgGraphViewModel->ekgRecord);
         EXPECT_EQ(graph.ekgGraphViewModel->ekgRecord->uuid(), "ekg-on-the-tile");
       }},
      {"ECG instructions from the ECG view",
       [&] { dashboard.ekgBloodPressureView->delegate->showEKGQuickTips(); }, "EKGRecording",
       "EKGInstructionViewController", Presentation::pushed,
       [&](Screen& s) {
         EXPECT_TRUE(s.hidesBottomBarWhenPushed);
         EXPECT_TRUE(tabs_->isTabBarHidden);
       }},
      {"add oxygen", [&] { dashboard.addManualOxygenReading(); }, "BloodOxygen",
       "AddManualOxygenViewController", Presentation::fullScreen},
      {"oxygen explanation", [&] { dashboard.showUnderstandOxygenReadings(); }, "History",
       "UnderstandOxygenReadingsViewController", Presentation::pushed},
      {"linked apps", [&] { dashboard.showLinkedApps(); }, "Profile", "LinkedAppsViewController",
       Presentation::pushed},
      {"goal", [&] { dashboard.showEditGoal(); }, "Profile", "GoalsViewController",
       Presentation::fullScreen,
       [&](Screen& s) {
         // GoalsScreenSettings is reached by a cross cast from the screen, and the repeated-view
         // mark further down by a cast to BaseViewController, so the goal screen has to derive
         // from both.
         auto& goals = dynamic_cast<vantaline::GoalsScreenSettings&>(s);
         EXPECT_EQ(goals.viewType, vantaline::ViewType::edit);
         EXPECT_TRUE(goals.delegate.lock());
         EXPECT_EQ(dynamic_cast<vantaline::BaseViewController&>(s).checkRepeatedView,
                   "DashBoardEditGoalScreen");
         // The same mark is expected on the dashboard as well as on the goal screen, so a change
         // to the text has to reach both.
         EXPECT_EQ(dashboard.checkRepeatedView, "DashBoardEditGoalScreen");
       }},
      {"automatic sleep", [&] { dashboard.showAutoSleepSettings(); }, "Profile",
       "AutoSleepViewController", Presentation::styledFullScreen,
       [&](Screen& s) {
         auto& settings = dynamic_cast<vantaline::AutoSleepViewController&>(s);
         EXPECT_EQ(settings.viewType, vantaline::AutoSleepViewController::ViewType::edit);
         EXPECT_EQ(settings.delegate.lock() != nullptr,
                   adopts(static_cast<vantaline::AutoSleepViewControllerDelegate*>(nullptr)));
       }},
      {"add weight", [&] { dashboard.showAddWeight(72.5); }, "Weight", "AddWeightViewController",
       Presentation::styledFullScreen,
       [&](Screen& s) {
         auto& entry = dynamic_cast<vantaline::AddWeightViewController&>(s);
         // The previous weight travels as an optional. Comparing with an optional that holds 72.5
         // fails both for an empty value and for a rounded one such as 73.
         EXPECT_EQ(entry.previousWeightReadingAvailable, std::optional<double>(72.5));
         EXPECT_TRUE(entry.delegate);
       }},
      {"discarded readings", [&] { dashboard.showDiscardedReadings(); }, "Weight",
       "DiscardedReadingViewController", Presentation::pushed},
      {"onboarding", [&] { dashboard.showBloodPressureOnboarding(false); },
       "BloodPressureOnboarding", "BloodPressureOnboardingViewController",
       Presentation::overFullScreen,
       [&](Screen& s) {
         auto& onboarding = dynamic_cast<vantaline::BloodPressureOnboardingViewController&>(s);
         EXPECT_EQ(onboarding.flowType, vantaline::FlowType::BP);
         EXPECT_EQ(onboarding.delegate != nullptr,
                   adopts(static_cast<vantaline::BloodPressureOnboardingDelegate*>(nullptr)));
         // Showing the onboarding sets this key itself. The loop removes the key before each
         // request, so a true value here comes from the request and not from an earlier run.
         EXPECT_TRUE(defaults().boolForKey("visitedBPMesurmentOnboardingFlow"));
         // The check over the headline and the heart over the values are drawn, not empty frames.
         for (const auto& image : {onboarding.congratulationImage, onboarding.heartImageView}) {
           ASSERT_TRUE(image);
           EXPECT_TRUE(image->image() && !image->image()->isEmpty());
           EXPECT_FALSE(image->isHidden());
         }
       }},
      {"onboarding of the combined monitor", [&] { dashboard.showBloodPressureOnboarding(true); },
       "BloodPressureOnboarding", "BloodPressureOnboardingViewController",
       Presentation::overFullScreen,
       [&](Screen& s) {
         EXPECT_EQ(dynamic_cast<vantaline::BloodPressureOnboardingViewController&>(s).flowType,
                   vantaline::FlowType::BPEKG);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backToDashboard();
    // Without this the second onboarding case would start with the key already set by the first.
    defaults().removeObjectForKey("visitedBPMesurmentOnboardingFlow");
    c.ask();
    app().settle();
    std::shared_ptr<Screen> screen;
    // The presentation decides where the screen is found: on top of the navigation stack,
    // presented directly over the dashboard, or as the root of a presented navigation controller.
    // The pushed case also requires that nothing is presented and that the stack is exactly the
    // dashboard plus one screen.
    switch (c.presentation) {
      case Presentation::pushed:
        EXPECT_FALSE(presented());
        EXPECT_EQ(navigation_->viewControllers().size(), 2u);
        screen = navigation_->topViewController();
        break;
      case Presentation::overFullScreen:
        screen = presented();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->modalPresentationStyle,
                  platform::ui::ModalPresentationStyle::overFullScreen);
        break;
      case Presentation::fullScreen:
      // Both full-screen kinds are read the same way, and presentedRoot() checks the full-screen
      // style. What sets the styled kind apart is the look of its navigation bar, checked below.
      case Presentation::styledFullScreen:
        screen = presentedRoot();
        break;
    }
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->className(), c.screen);
    // Asserted before its name is read, because a screen made without a storyboard would give null
    // here.
    ASSERT_TRUE(screen->storyboard());
    EXPECT_EQ(screen->storyboard()->name(), c.storyboard);
    if (c.presentation == Presentation::styledFullScreen) {
      auto bar = screen->navigationController()->navigationBar();
      EXPECT_EQ(bar->barTintColor, platform::graphics::Color::whiteColor());
      ASSERT_TRUE(bar->titleTextAttributes.font);
      EXPECT_EQ(bar->titleTextAttributes.font->name(), "Lato-Regular");
      EXPECT_EQ(bar->titleTextAttributes.font->pointSize(), 15);
      EXPECT_EQ(bar->titleTextAttributes.foregroundColor,
                vantaline::colorFromHexString("#0A1F44", 1));
      EXPECT_TRUE(bar->shadowImage);
    }
    if (c.settings)
      c.settings(*screen);
  }
  backToDashboard();
  // Pushed screens hide the bar, so this would catch one that leaves it hidden after it is popped.
  EXPECT_FALSE(tabs_->isTabBarHidden) << "the bar is back once the pushed screens are gone";
}

// A dashboard placed directly in the window has no navigation controller to push on or present
// from. The requests that go through one must then do nothing, while the onboarding, which the
// dashboard presents itself, still appears.
TEST_F(DashboardNavigationTest, WithoutANavigationControllerNothingIsShownButTheOnboarding) {
  auto bare = std::dynamic_pointer_cast<DashboardViewController>(
      platform::ui::Storyboard::named("Dashboard")
          ->instantiateViewController("DashboardViewController"));
  ASSERT_TRUE(bare);
  app().show(bare);
  platform::ui::MessagePresenter::shared().hideAll();
  // One request for each way of showing a screen, plus the intro video, which has its own method.
  const std::vector<std::pair<std::string, std::function<void()>>> requests = {
      {"full screen", [&] { bare->showAddReading(); }},
      {"styled", [&] { bare->showAutoSleepSettings(); }},
      {"pushed", [&] { bare->showLinkedApps(); }},
      {"over full screen by the navigation controller", [&] { bare->showMorningEveningPopUp(); }},
      {"video", [&] { bare->presentWatchIntroVideo(); }},
  };
  for (const auto& [name, ask] : requests) {
    SCOPED_TRACE(name);
    ask();
    app().settle();
    EXPECT_FALSE(bare->presentedViewController());
  }
  // The flag tells the end of the video to deal with the orientation. With no video shown it has
  // to stay false; when a video does play, the pairing test expects it to be true.
  EXPECT_FALSE(bare->changeOrientationAfterVideo) << "no video, no turn to undo";
  // The onboarding is shown by the dashboard itself.
  bare->showBloodPressureOnboarding(false);
  app().settle();
  ASSERT_TRUE(bare->presentedViewController());
  EXPECT_EQ(bare->presentedViewController()->className(), "BloodPressureOnboardingViewController");
}

// The explanation screen follows the region's guideline.
TEST_F(DashboardNavigationTest, TheGuidelineScreenIsTheRegions) {
  // The guideline names map to three screens. "ESH" and "JSH" have their own, while "AHA", a value
  // without its own screen such as "WHO", and a region with no section at all share the AHA one.
  struct Case {
    std::optional<std::string> guideline;  // none: the region has no blood-pressure section
    std::string screen;
  };
  const std::vector<Case> cases = {
      {"ESH", "UnderstandESHBPReadingsViewController"},
      {"JSH", "UnderstandJSHBPReadingsViewController"},
      {"AHA", "UnderstandAHABPReadingsViewController"},
      {"WHO", "UnderstandAHABPReadingsViewController"},
      {std::nullopt, "UnderstandAHABPReadingsViewController"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guideline.value_or("no section"));
    useRegion([&](platform::Dictionary& configuration) {
      if (!c.guideline) {
        configuration.erase("BP_CONFIGURATION");
        return;
      }
      // Works on a copy of the section: one key is changed and the whole section is put back, so
      // its other settings stay as they were. The section has to exist here, since the pointer is
      // dereferenced.
      platform::Dictionary bp = *configuration.get("BP_CONFIGURATION").asDictionary();
      bp.set("BP_GUIDELINES", platform::Value(*c.guideline));
      configuration.set("BP_CONFIGURATION", platform::Value(bp));
    });
    backToDashboard();
    dashboard_->showUnderstandReadings();
    app().settle();
    ASSERT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_EQ(navigation_->topViewController()->className(), c.screen);
  }
}

TEST_F(DashboardNavigationTest, TheSignInDestinationOpensItsTabOnce) {
  // The menu list with the entry moved to the position (the user's stored order).
  auto arrange = [](const std::string& id, size_t position) {
    // Takes the entry out and inserts it again at the position counted in the shortened list,
    // which is also its final index: "MEDICATION" with position 2 ends at menus[2]. The result is
    // read back through a new MenuViewModel, so a case does not go on with an order the app would
    // not use.
    std::vector<vantaline::Menu> menus = vantaline::MenuViewModel().menuItems(false);
    auto found = std::find_if(menus.begin(), menus.end(),
                              [&](const vantaline::Menu& m) { return m.id == id; });
    ASSERT_NE(found, menus.end()) << id;
    vantaline::Menu entry = *found;
    menus.erase(found);
    menus.insert(menus.begin() + static_cast<std::ptrdiff_t>(position), entry);
    vantaline::MenuListFetcher::store(menus, vantaline::MenuListFetcher::tabBarRearrangeListKey,
                                      "test arrangement");
    const auto arranged = vantaline::MenuViewModel().menuItems(false);
    ASSERT_GT(arranged.size(), position);
    ASSERT_EQ(arranged[position].id, id);
  };
  // The expected tab is not simply the menu position: position 1 opens tab 1, position 2 opens tab
  // 3, position 3 opens tab 4, and position 4 stays at tab 4. None of the arranged cases ends on
  // tab 2, so 2 can stand for an untouched selection.
  struct Case {
    std::string name;
    std::vector<std::string> flags;
    std::optional<std::pair<std::string, size_t>> arrangement;
    size_t tab;                        // the tab selected afterwards (2: untouched)
    std::vector<std::string> cleared;  // flags false afterwards
    std::vector<std::string> kept;     // flags still true
  };
  // Two rules of precedence are in the table. One call handles one destination, so with both flags
  // set medication opens and the rewards flag stays for later. A pairing flow that has just ended
  // holds back the destination altogether: the tab and the rewards flag are untouched.
  const std::vector<Case> cases = {
      {"medication at 2",
       {"showTrackMedicationAfterLogin"},
       {{"MEDICATION", 2}},
       3,
       {"showTrackMedicationAfterLogin"},
       {}},
      {"medication at 3",
       {"showTrackMedicationAfterLogin"},
       {{"MEDICATION", 3}},
       4,
       {"showTrackMedicationAfterLogin"},
       {}},
      {"rewards at 4",
       {"showRewardsAfterLogin"},
       {{"REWARDS", 4}},
       4,
       {"showRewardsAfterLogin"},
       {}},
      {"medication at 1",
       {"showTrackMedicationAfterLogin"},
       {{"MEDICATION", 1}},
       1,
       {"showTrackMedicationAfterLogin"},
       {}},
      {"medication before rewards",
       {"showTrackMedicationAfterLogin", "showRewardsAfterLogin"},
       {{"MEDICATION", 2}},
       3,
       {"showTrackMedicationAfterLogin"},
       {"showRewardsAfterLogin"}},
      {"a pairing flow ended here",
       {"isNewDevicePairFlowToDashboard", "showRewardsAfterLogin"},
       std::nullopt,
       2,
       {},
       {"showRewardsAfterLogin"}},
      {"nothing asked", {}, std::nullopt, 2, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backToDashboard();
    // Flags that a case keeps would leak into the next. The pairing-flow case leaves
    // showRewardsAfterLogin true, and the "nothing asked" case after it would then open a tab.
    for (const char* key : {"showTrackMedicationAfterLogin", "showPremiumReportAfterLogin",
                            "showRewardsAfterLogin", "isNewDevicePairFlowToDashboard"})
      defaults().removeObjectForKey(key);
    if (c.arrangement)
      arrange(c.arrangement->first, c.arrangement->second);
    for (const auto& flag : c.flags)
      defaults().setBool(true, flag);
    tabs_->setSelectedIndex(2);
    dashboard_->openAfterSignInDestination();
    app().settle();
    EXPECT_EQ(tabs_->selectedIndex(), c.tab);
    for (const auto& flag : c.cleared) {
      // boolForKey also gives false for a key that is absent. Checking the stored object first
      // shows that the flag was written back as false and not removed.
      EXPECT_TRUE(defaults().objectForKey(flag).isBool()) << flag;
      EXPECT_FALSE(defaults().boolForKey(flag)) << flag;
    }
    for (const auto& flag : c.kept)
      EXPECT_TRUE(defaults().boolForKey(flag)) << flag;
  }
  tabs_->setSelectedIndex(0);
}

// When the asked destination is not in the menu, the first tab is selected and the flag is still
// used up, so it does not fire again later. The second half covers the report flag, which takes
// precedence over rewards and leaves both the tab and the rewards flag alone.
TEST_F(DashboardNavigationTest, ADestinationWithoutAMenuEntryOpensTheFirstTab) {
  // A region without the rewards programme lists no rewards entry.
  useRegion([](platform::Dictionary& configuration) { configuration.erase("PREMIUM_FEATURES"); });
  const auto menus = vantaline::MenuViewModel().menuItems(false);
  // Confirms the premise of the test: erasing the section has really taken the entry off the list.
  // Otherwise tab 0 could be reached for another reason.
  ASSERT_TRUE(std::none_of(menus.begin(), menus.end(),
                           [](const vantaline::Menu& m) { return m.id == "REWARDS"; }));
  tabs_->setSelectedIndex(2);
  defaults().setBool(true, "showRewardsAfterLogin");
  dashboard_->openAfterSignInDestination();
  EXPECT_EQ(tabs_->selectedIndex(), 0u);
  EXPECT_FALSE(defaults().boolForKey("showRewardsAfterLogin"));

  // The extended report is left to the report flow: no tab change.
  tabs_->setSelectedIndex(2);
  defaults().setBool(true, "showPremiumReportAfterLogin");
  defaults().setBool(true, "showRewardsAfterLogin");
  dashboard_->openAfterSignInDestination();
  EXPECT_EQ(tabs_->selectedIndex(), 2u);
  EXPECT_TRUE(defaults().boolForKey("showRewardsAfterLogin"));
  // The report flow opens its screens after the call has returned, so the run loop has to turn
  // before the top screen is looked up.
  settleRunLoop(app(), 1);
  auto top = vantaline::topViewController(vantaline::keyWindowRootViewController());
  ASSERT_TRUE(top && top->navigationController());
  // The information screen, with the cloud-upload offer on top for a user without cloud data.
  const auto stack = top->navigationController()->viewControllers();
  // Guards the index below: with a single controller, size() - 2 would wrap round to a huge
  // unsigned number.
  ASSERT_GE(stack.size(), 2u);
  EXPECT_EQ(stack[stack.size() - 2]->className(), "PremiumReportInfoViewController");
  EXPECT_EQ(top->className(), "AllowCloudUploadsViewController");
}

// What the first-readings check does with the readings stored, as a transfer or the appearance
// starts it.
TEST_F(DashboardNavigationTest, TheFirstReadingOpensTheOnboardingByMonitorAndRegion) {
  struct Stored {
    std::string localName;
    std::string series;
    int64_t afib;
  };
  // The readings are stored oldest first, then the dashboard's check runs. An empty onboarding
  // means that nothing may open and that the visited key must stay false.
  struct Case {
    std::string name;
    std::vector<Stored> readings;
    bool consentRequired;
    std::optional<vantaline::FlowType> onboarding;  // none: no onboarding
  };
  // Exactly one stored reading opens the onboarding; none or two do not. The monitor's name
  // selects the flow, BP or BPEKG. A single reading is held back only by three things together:
  // series "ppw", AFib detected and a region that requires consent. Dropping either the AFib flag
  // or the consent rule opens the BP flow again.
  const std::vector<Case> cases = {
      {"one reading", {{kPairedMonitor, "other", 0}}, false, vantaline::FlowType::BP},
      {"the combined monitor", {{kPairedDuetra337, "other", 0}}, false, vantaline::FlowType::BPEKG},
      {"pulse-wave AFib where consent is required",
       {{kPairedMonitor, "ppw", 1}},
       true,
       std::nullopt},
      {"pulse-wave AFib without the consent",
       {{kPairedMonitor, "ppw", 1}},
       false,
       vantaline::FlowType::BP},
      {"pulse-wave without AFib where consent is required",
       {{kPairedMonitor, "ppw", 0}},
       true,
       vantaline::FlowType::BP},
      {"two readings",
       {{kPairedMonitor, "other", 0}, {kPairedMonitor, "other", 0}},
       false,
       std::nullopt},
      {"no reading", {}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useConsentRegion(c.consentRequired);
    backToDashboard();
    removeReadings();
    defaults().removeObjectForKey("visitedBPMesurmentOnboardingFlow");
    // The start time grows by 60 seconds before each store, so two readings lie one and two
    // minutes after kNow - 3 * kHour and do not share a start date.
    int64_t at = kNow - 3 * kHour;
    for (const auto& r : c.readings)
      storeReading(at += 60, r.localName, r.series, r.afib);
    dashboard_->checkFirstReadings();
    // The check fetches the readings asynchronously, so its result shows only after the run loop
    // has turned.
    settleRunLoop(app(), 1);
    auto onboarding =
        std::dynamic_pointer_cast<vantaline::BloodPressureOnboardingViewController>(presented());
    if (!c.onboarding) {
      EXPECT_FALSE(onboarding);
      // The key must not be set when nothing was shown: a set key ends the check early, and the
      // onboarding would never appear for this user.
      EXPECT_FALSE(defaults().boolForKey("visitedBPMesurmentOnboardingFlow"));
      continue;
    }
    ASSERT_TRUE(onboarding);
    EXPECT_EQ(onboarding->flowType, *c.onboarding);
    EXPECT_TRUE(defaults().boolForKey("visitedBPMesurmentOnboardingFlow"));
  }
  // Shown once: with the key set the check fetches nothing.
  backToDashboard();
  // A single plain reading is stored again, the very situation that opened the onboarding in the
  // first case, so only the key can be what prevents it here.
  removeReadings();
  defaults().setBool(true, "visitedBPMesurmentOnboardingFlow");
  storeReading(kNow - kHour, kPairedMonitor, "other", 0);
  dashboard_->checkFirstReadings();
  settleRunLoop(app(), 1);
  EXPECT_FALSE(presented());
}

// With more than one reading the check opens no onboarding. It arms the alert on the
// latest-reading view, turns the stored request off so that it counts once, and reloads the tile.
TEST_F(DashboardNavigationTest, MoreReadingsReArmThePulseWaveAlertAndReloadTheTile) {
  // The alert is the latest-reading tile's (a region without the symptoms page).
  useRegion([](platform::Dictionary& configuration) {
    setDisplay(configuration, "SYMPTOMS_FEATURE", platform::Value(false));
  });
  // The region changed after the fixture's dashboard was loaded, so a new one is opened to get the
  // tile view that belongs to the region. The cast below confirms which view that is.
  open();
  auto latest = std::dynamic_pointer_cast<vantaline::BPDashboardLatestReadingView>(
      dashboard_->bloodPressureDashboardView->bpView);
  ASSERT_TRUE(latest) << "the region's blood-pressure tile is the latest-reading view";
  // The tile starts without a reading, and storing two does not go through the dashboard, so the
  // reading found at the end shows that the check reloaded it.
  ASSERT_FALSE(latest->viewModel->latestReading);
  storeReading(kNow - 2 * kHour, kPairedMonitor, "other", 0);
  storeReading(kNow - kHour, kPairedMonitor, "other", 0);
  defaults().setBool(true, "showPPWAlertForNewReading");
  // Not yet visited and not a full-offline user: only the forced check arms the alert.
  defaults().setBool(false, "visitedBPMesurmentOnboardingFlow");
  latest->showPPWAlertForNewReading = false;
  // Does by hand what the dashboard's check does, fetch and then handle, so that
  // handleFirstReadings can be called although the test controls the visited key itself. The
  // callback runs while settleRunLoop turns the loop below.
  BloodPressure::fetchValidReadingsAsync(false, [this](std::vector<BloodPressure> readings) {
    dashboard_->handleFirstReadings(readings);
  });
  settleRunLoop(app(), 1);
  EXPECT_FALSE(presented()) << "no onboarding for a second reading";
  EXPECT_TRUE(latest->showPPWAlertForNewReading);
  EXPECT_FALSE(defaults().boolForKey("showPPWAlertForNewReading"));
  ASSERT_TRUE(latest->viewModel->latestReading) << "the tile was reloaded";
  // Of the two stored readings, two hours and one hour old, the tile takes the newer one.
  EXPECT_EQ(latest->viewModel->latestReading->startDate(), (kNow - kHour) * 1000);
}

// No readings count as "not exactly one": the alert is re-armed by the forced check as well.
TEST_F(DashboardNavigationTest, NoReadingsAlsoReArmThePulseWaveAlert) {
  useRegion([](platform::Dictionary& configuration) {
    setDisplay(configuration, "SYMPTOMS_FEATURE", platform::Value(false));
  });
  open();
  auto latest = std::dynamic_pointer_cast<vantaline::BPDashboardLatestReadingView>(
      dashboard_->bloodPressureDashboardView->bpView);
  ASSERT_TRUE(latest);
  defaults().setBool(true, "showPPWAlertForNewReading");
  defaults().setBool(false, "visitedBPMesurmentOnboardingFlow");
  latest->showPPWAlertForNewReading = false;
  // The list is passed in empty, with no fetch. Both ends of the hand-over are checked below: the
  // view's own flag is now set and the stored one is off.
  dashboard_->handleFirstReadings({});
  settleRunLoop(app(), 1);
  EXPECT_FALSE(presented());
  EXPECT_TRUE(latest->showPPWAlertForNewReading);
  EXPECT_FALSE(defaults().boolForKey("showPPWAlertForNewReading"));
}

// Handling a first reading needs the database again after the fetch. When it cannot be opened, the
// onboarding is left out, the visited key stays false so that a later check can still show it, and
// a breadcrumb records the reason.
TEST_F(DashboardNavigationTest, AnUnopenableDatabaseGivesNoOnboardingAndIsLogged) {
  storeReading(kNow - kHour, kPairedMonitor, "other", 0);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // The detached copy is made while the database still opens, because the reading has to be usable
  // inside the block where no database can be opened. It is also passed in directly, since a fetch
  // there would fail before the code under test is reached.
  const BloodPressure reading((*database)->objects<BloodPressure>()[0].detachedCopy());
  withUnopenableDatabase([&] {
    dashboard_->handleFirstReadings({reading});
    app().settle();
  });
  EXPECT_FALSE(presented());
  EXPECT_FALSE(defaults().boolForKey("visitedBPMesurmentOnboardingFlow"));
  const auto crumbs = vantaline::CrashReporter::shared().breadcrumbs();
  // Searches for part of a line, so text around the message, such as a prefix, does not matter.
  EXPECT_TRUE(std::any_of(crumbs.begin(), crumbs.end(), [](const std::string& line) {
    return line.find("Dashboard onboarding: the database could not be opened") != std::string::npos;
  }));
}

// "devicePaired" after a first pairing: the watch-type monitors' video, asked for first where the
// region opts in; any other device only re-registers the notification delegate.
TEST_F(DashboardNavigationTest, PairingAWatchPlaysItsVideoOnce) {
  // included goes into the model's included group ID, while the group ID itself is "0" in each
  // case, so the watch-type monitors are told apart by the included ID alone.
  struct Case {
    std::string name;
    std::string included;
    bool optIn;
    enum { ask, play, delegateOnly } outcome;
  };
  // 336, 592 and 80 count as watch-type monitors and 512 does not. The opt-in setting decides
  // whether a watch's video is asked for or plays at once; for 512 it is on and still has no
  // effect.
  const std::vector<Case> cases = {
      {"watch 336, opt-in", "336", true, Case::ask},
      {"watch 592, opt-in", "592", true, Case::ask},
      {"watch 80, no opt-in", "80", false, Case::play},
      {"watch 336, no opt-in", "336", false, Case::play},
      {"another monitor", "512", true, Case::delegateOnly},
  };
  auto& notifications = vantaline::WQNotifications::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useRegion([&](platform::Dictionary& configuration) {
      setDisplay(configuration, "WATCH_PAIRING_VIDEO_OPT_IN", platform::Value(c.optIn));
    });
    open();  // the observer is registered at load
    defaults().setBool(true, "isNewDevicePairFlowToDashboard");
    // The delegate is emptied so that finding the app delegate there later shows it was registered
    // again by this notification.
    notifications.notificationCenter.setDelegate({});
    auto model = std::make_shared<vantaline::PairDeviceModel>();
    model->deviceGroupIDKey = "0";
    model->deviceGroupIncludedGroupIDKey = c.included;
    // The notification carries the model wrapped in a platform object, as its observer expects.
    // Settling afterwards lets the alert or the video come up before the checks.
    auto post = [&] {
      platform::NotificationCenter::defaultCenter().post(
          vantaline::notificationname::devicePaired(),
          platform::Value(std::static_pointer_cast<platform::Object>(
              std::make_shared<vantaline::PairedDeviceModelObject>(model))));
      app().settle();
    };
    post();
    // Stored as false and not removed, whatever the outcome, so the end of the pairing flow is
    // used up even for a monitor without a video.
    EXPECT_TRUE(defaults().objectForKey("isNewDevicePairFlowToDashboard").isBool());
    EXPECT_FALSE(defaults().boolForKey("isNewDevicePairFlowToDashboard"));
    auto alert = shownAlert();
    switch (c.outcome) {
      case Case::ask:
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), DashboardViewController::watchVideoTag);
        EXPECT_EQ(alert->messageLabel->text(), vantaline::localized("request_message_show_video"));
        EXPECT_EQ(alert->positiveButton->currentTitle(), vantaline::localized("def_yes"));
        EXPECT_EQ(alert->destructiveButton->currentTitle(),
                  vantaline::localized("cancel_button_title"));
        EXPECT_TRUE(alert->closeButton->isHidden());
        EXPECT_FALSE(presented());
        // While the question or the video is open, the check for insights and medication is held
        // back. The end of the video sets it to true again; for another monitor it stays true
        // throughout.
        EXPECT_FALSE(dashboard_->checkInsightAndMedicationNotification);
        break;
      case Case::play: {
        EXPECT_FALSE(alert);
        auto video = presentedRootAs<vantaline::ProductIntroVideoViewController>();
        ASSERT_TRUE(video);
        // The dashboard pointer is converted to the protocol type before the comparison, so both
        // sides point to the same base part of the object.
        EXPECT_EQ(
            video->delegate.lock().get(),
            static_cast<vantaline::ProductIntroVideoViewControllerProtocol*>(dashboard_.get()));
        EXPECT_TRUE(dashboard_->changeOrientationAfterVideo);
        EXPECT_FALSE(dashboard_->checkInsightAndMedicationNotification);
        break;
      }
      case Case::delegateOnly:
        EXPECT_FALSE(alert);
        EXPECT_FALSE(presented());
        EXPECT_TRUE(dashboard_->checkInsightAndMedicationNotification);
        EXPECT_EQ(notifications.notificationCenter.delegate(), vantaline::AppDelegate::current());
        break;
    }
    if (c.outcome == Case::delegateOnly)
      continue;
    // Handled once: the next pairing of this dashboard asks nothing.
    backToDashboard();
    // The screen was cleared just before, so an alert or a video seen now could come only from
    // this second notification.
    post();
    EXPECT_FALSE(shownAlert());
    EXPECT_FALSE(presented());
  }
}

// The end of the video closes it, turns a phone that shows the blood-pressure tile back to
// portrait, lets insights and tutorials go on and registers the notification delegate again. The
// second half shows that on the weight tile the orientation is left as it is.
TEST_F(DashboardNavigationTest, TheFinishedVideoTurnsBackAndGoesOnWithInsightsAndTutorials) {
  dashboard_->currentTileIndex = DashboardViewController::bloodPressureTile;
  dashboard_->presentWatchIntroVideo();
  app().settle();
  auto video = presentedRootAs<vantaline::ProductIntroVideoViewController>();
  ASSERT_TRUE(video);
  // This flag, the tutorial flag, the orientation and the delegate are all put into the opposite
  // of the expected end state, so that each check below can pass only through the video's end.
  dashboard_->checkInsightAndMedicationNotification = false;
  dashboard_->shouldShowTutorials = false;
  platform::DeviceOrientationSensor::setOrientation(platform::DeviceOrientation::landscapeLeft);
  auto& notifications = vantaline::WQNotifications::shared();
  notifications.notificationCenter.setDelegate({});
  // As the video screen tells its delegate.
  video->delegate.lock()->videoDidFinish();
  app().settle();
  EXPECT_EQ(platform::DeviceOrientationSensor::orientation(), platform::DeviceOrientation::portrait)
      << "the extended blood-pressure tile on a phone";
  EXPECT_FALSE(presented());
  EXPECT_FALSE(dashboard_->changeOrientationAfterVideo);
  EXPECT_TRUE(dashboard_->checkInsightAndMedicationNotification);
  EXPECT_TRUE(dashboard_->shouldShowTutorials);
  EXPECT_EQ(notifications.notificationCenter.delegate(), vantaline::AppDelegate::current());

  // Another tile stays as it is turned.
  dashboard_->currentTileIndex = DashboardViewController::weightTile;
  dashboard_->presentWatchIntroVideo();
  app().settle();
  platform::DeviceOrientationSensor::setOrientation(platform::DeviceOrientation::landscapeLeft);
  // Called on the dashboard directly, where the first half went through the video screen's
  // delegate.
  dashboard_->productIntroVideoDidFinish();
  app().settle();
  EXPECT_EQ(platform::DeviceOrientationSensor::orientation(),
            platform::DeviceOrientation::landscapeLeft);
  // The sensor's orientation is static and would otherwise stay landscape for the tests that
  // follow.
  platform::DeviceOrientationSensor::setOrientation(platform::DeviceOrientation::portrait);
}

// The record button of the blood-oxygen tile, by Bluetooth, transfer and paired devices.
TEST_F(DashboardNavigationTest, RecordingBloodOxygenFindsTheOximeterOrItsInstructions) {
  auto model = [](std::string name, bool primary, int64_t category) {
    auto m = std::make_shared<vantaline::PairDeviceModel>();
    m->name = std::move(name);
    m->isPrimary = primary;
    m->category = category;
    return m;
  };
  // The dashboard looks for a model that is both primary and of category 6, and takes the first
  // one. The spare oximeter fails on primary and the monitor on category; of the two that fit,
  // "primary oximeter" stands before "second oximeter" and is the one expected.
  const vantaline::ConnectedDeviceManager::PairDeviceModelList catalogue = {
      model("spare oximeter", false, 6), model("monitor", true, 0),
      model("primary oximeter", true, 6), model("second oximeter", true, 6)};
  // Still contains an entry of category 6, but not a primary one, so the search finds nothing and
  // the button opens nothing.
  const vantaline::ConnectedDeviceManager::PairDeviceModelList noOximeter = {
      model("monitor", true, 0), model("spare oximeter", false, 6)};
  enum class Outcome { waitText, bluetoothMessage, permission, recording, instructions, nothing };
  struct Case {
    std::string name;
    ManagerState bluetooth;
    bool syncing;
    bool oximeterPaired;
    vantaline::ConnectedDeviceManager::PairDeviceModelList catalogue;
    Outcome outcome;
  };
  // The first three cases have an oximeter paired and still do not reach the recording screen, so
  // a running transfer and the state of Bluetooth are looked at before the paired devices. The
  // catalogue matters only when no oximeter is paired.
  const std::vector<Case> cases = {
      {"a transfer runs", ManagerState::PoweredOn, true, true, catalogue, Outcome::waitText},
      {"Bluetooth off", ManagerState::PoweredOff, false, true, catalogue,
       Outcome::bluetoothMessage},
      {"Bluetooth not allowed", ManagerState::Unauthorized, false, true, catalogue,
       Outcome::permission},
      {"an oximeter paired", ManagerState::PoweredOn, false, true, catalogue, Outcome::recording},
      {"no oximeter", ManagerState::PoweredOn, false, false, catalogue, Outcome::instructions},
      {"no oximeter in the catalogue", ManagerState::PoweredOn, false, false, noOximeter,
       Outcome::nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backToDashboard();
    // Authorization and state are set as a pair: an Unauthorized state goes with a Denied
    // authorization, and the others with AllowedAlways. The advance by one second gives the app
    // time to learn of the change.
    radio_->setAuthorization(c.bluetooth == ManagerState::Unauthorized
                                 ? platform::bluetooth::ManagerAuthorization::Denied
                                 : platform::bluetooth::ManagerAuthorization::AllowedAlways);
    radio_->setState(c.bluetooth);
    app().advance(1);
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(c.syncing);
    {
      // Removes the devices paired by earlier cases; otherwise "no oximeter" would still find the
      // one from the case before it. The inner scope lets go of this database handle before pair()
      // runs.
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      ASSERT_TRUE((*database)->write(
          [&] { (*database)->remove((*database)->objects<vantaline::ConnectedDevice>()); }));
    }
    if (c.oximeterPaired)
      pair(kPairedOximeter);
    vantaline::ConnectedDeviceManager::shared().setDeviceConfigList(c.catalogue);
    dashboard_->recordBloodOxygen();
    app().settle();
    auto alert = shownAlert();
    switch (c.outcome) {
      case Outcome::waitText:
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->messageLabel->text(), vantaline::localized("def_readings_transfer_wait"));
        EXPECT_FALSE(presented());
        break;
      case Outcome::bluetoothMessage:
        ASSERT_TRUE(alert);
        // Tag 0 separates this message from the permission alert, which carries its own tag.
        EXPECT_EQ(alert->tag(), 0);
        EXPECT_EQ(alert->messageLabel->text(), vantaline::localized("bluetooth_off_message"));
        EXPECT_EQ(alert->positiveButton->currentTitle(), vantaline::localized("def_try_again"));
        EXPECT_EQ(alert->destructiveButton->currentTitle(), vantaline::localized("def_cancel"));
        // "def_try_again" closes it and starts nothing.
        EXPECT_TRUE(tapPopUpButton(app(), vantaline::localized("def_try_again")));
        EXPECT_FALSE(shownAlert());
        EXPECT_FALSE(presented());
        break;
      case Outcome::permission:
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), DashboardViewController::bluetoothPermissionAlertTag);
        break;
      case Outcome::recording:
        EXPECT_TRUE(presentedRootAs<vantaline::OxygenRecordingViewController>());
        break;
      case Outcome::instructions: {
        EXPECT_FALSE(alert);
        auto instructions =
            presentedRootAs<vantaline::PulseOximeterPairingInstructionViewController>();
        ASSERT_TRUE(instructions);
        ASSERT_TRUE(instructions->selectedDeviceModel);
        // Checks which model is handed on, so taking the first oximeter of the list without regard
        // to isPrimary would fail here.
        EXPECT_EQ(instructions->selectedDeviceModel->name, "primary oximeter");
        EXPECT_EQ(instructions->viewType, vantaline::PairingViewType::dashboard);
        break;
      }
      case Outcome::nothing:
        EXPECT_FALSE(alert);
        EXPECT_FALSE(presented());
        break;
    }
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
  }
  radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::AllowedAlways);
  radio_->setState(ManagerState::PoweredOn);
}

// The request is made on six tiles, and the alert may appear only when the current tile is the
// blood-pressure one. Hiding pop-ups at the start of each round keeps an alert from an earlier
// tile from being counted again.
TEST_F(DashboardNavigationTest, TheIrregularHeartbeatAlertShowsOnlyOnTheBloodPressureTile) {
  for (int tile : {100, 101, 102, 104, 107, 110}) {
    SCOPED_TRACE(tile);
    platform::ui::MessagePresenter::shared().hideAll();
    dashboard_->currentTileIndex = tile;
    dashboard_->showIrregularHeartbeatAlert();
    app().settle();
    auto alert = std::dynamic_pointer_cast<vantaline::IrregularHeartbeatDetectedAlertView>(
        platform::ui::MessagePresenter::shared().current());
    EXPECT_EQ(alert != nullptr, tile == DashboardViewController::bloodPressureTile);
    if (alert) {
      // The alert reports back to the dashboard, compared after conversion to the protocol type
      // that the alert stores.
      EXPECT_EQ(alert->delegate.get(),
                static_cast<vantaline::IrregularHeartbeatDetectedAlertViewActionDelegate*>(
                    dashboard_.get()));
    }
  }
}

// The insight strip under the tiles, as a person taps it: it opens the insights at the page of
// the tile the dashboard started on, and again after coming back.
TEST_F(DashboardNavigationTest, TappingTheInsightStripOpensTheInsightsOfTheSelectedTile) {
  // Counts differ between the two sides: the strip holds 1 for the selected tile, while the
  // insights screen it opens selects page 0 for the same vital.
  auto strip = dashboard_->insightsView;
  ASSERT_TRUE(strip);
  ASSERT_EQ(dashboard_->currentTileIndex, DashboardViewController::bloodPressureTile);
  ASSERT_FALSE(strip->isHidden());
  EXPECT_EQ(strip->selectedTile, 1);
  // The second round taps after coming back, which shows that the strip still takes touches and
  // that one screen is pushed again, not two.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    backToDashboard();
    ASSERT_TRUE(app().tap(strip));
    app().settle();
    ASSERT_EQ(navigation_->viewControllers().size(), 2u) << "one insights screen is pushed";
    auto insights = std::dynamic_pointer_cast<vantaline::InsightsViewController>(
        navigation_->topViewController());
    ASSERT_TRUE(insights);
    EXPECT_EQ(insights->viewModel->viewType, vantaline::InsightsViewType::normal);
    EXPECT_EQ(insights->viewModel->selectedIndex, 0) << "the blood-pressure page";
  }
}

}  // namespace
}  // namespace apptest::dashboardnavigationtest
