// An ECG recording through the whole app as `vantaline` starts it (composition root, app
// delegate, splash, main run loop, web-service stand-in on loopback, virtual clock): the splash
// sets the kit up, an opener pushes the app's recording screen with the configuration the kit
// bridge builds from the user's settings, the simulated microphone hears a single-lead recorder
// for 40 s, and the finished recording is stored once with its trace image while the pushed
// result scene holds a detached copy; nothing is posted and nothing is sent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analytics/AnalyticsClient.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/recording/EKGResultScenes.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/AlertController.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/AppEKGRecordingServices.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using EcgRecordingRoadTest = EcgRecordingAppTest;

// The tone is 40 s long and the configured maximum is 30 s, so the recording can run its full
// length while the recorder still sounds. The test gives no further input after opening the
// screen, so storing the record and pushing the result must follow from the recording itself.
TEST_F(EcgRecordingRoadTest, FortySecondsOfToneBecomeOneStoredRecordAndItsResultScene) {
  startSignedIn("KVQDeviceTypeMobile");
  auto kit = ritmova::KVQManager::sharedInstance().uiConfiguration();
  ASSERT_TRUE(kit) << "the splash set the kit up";
  EXPECT_EQ(kit->appName, std::optional<std::string>("Tandry"));
  ASSERT_TRUE(ritmova::KVQManager::sharedInstance().configuration());
  // The run below answers no confirmation, so the wait for the result scene relies on this setting
  // being off.
  EXPECT_FALSE(ritmova::KVQManager::sharedInstance().configuration()->showRecordingConfirmation());

  playRecorderTone(40);
  // The journal is emptied and the notifications counted after sign-in, so the checks at the end
  // look at what the recording caused and not at start-up traffic.
  standIn_->clearJournal();
  const auto postedBefore = app().notificationsPosted().size();
  auto screen = opener_->open();
  ASSERT_TRUE(screen);
  app().settle();
  // The predicate looks at the type of the top controller, which is still the recording screen at
  // first. The limit of 90 leaves room for the 30 s recording and for the storing and evaluation
  // after it.
  ASSERT_TRUE(runUntil(
      [&] {
        return std::dynamic_pointer_cast<vantaline::EKGRecordingResultScene>(
                   app().topViewController()) != nullptr;
      },
      90))
      << "the result scene comes after the recording";

  // The controller that ended the wait is cast a second time, to the type whose view model is read
  // further down.
  auto result =
      std::dynamic_pointer_cast<vantaline::EKGResultsViewController>(app().topViewController());
  ASSERT_TRUE(result) << "not the combined monitor's";
  auto recordings = storedRecordings();
  ASSERT_EQ(recordings.size(), 1u);
  const EKGRecord& stored = recordings.front();
  EXPECT_EQ(stored.app(), std::optional<std::string>("TDM"));
  EXPECT_EQ(stored.syncTimestamp(), 0) << "waits for the next upload";
  // The recorder's type is kept twice, on the device and on the configuration, and each is checked
  // for null before it is read.
  ASSERT_TRUE(stored.device());
  EXPECT_EQ(stored.device()->deviceType(), "KVQDeviceTypeMobile");
  ASSERT_TRUE(stored.config());
  EXPECT_EQ(stored.config()->deviceType(), "KVQDeviceTypeMobile");
  EXPECT_EQ(stored.config()->leadsConfig(), 1);
  EXPECT_EQ(stored.config()->filterType(), 2);
  EXPECT_EQ(stored.config()->maxDuration(), 30);
  EXPECT_EQ(stored.config()->frequency(), 60);
  ASSERT_TRUE(stored.evaluationResult());
  EXPECT_FALSE(stored.evaluationResult()->paiResult().empty());
  EXPECT_GT(stored.measurementDate(), 0);
  EXPECT_TRUE(platform::files::exists(platform::Sandbox::documents() / "ecgfiles-images" /
                                      ("ecg-" + stored.uuid() + ".png")))
      << "the trace image is drawn";

  ASSERT_TRUE(result->viewModel);
  ASSERT_TRUE(result->viewModel->ekgRecord);
  // The uuid ties the scene's record to the stored row, while the next check tells that the scene
  // does not hold the row itself.
  EXPECT_EQ(result->viewModel->ekgRecord->uuid(), stored.uuid());
  EXPECT_FALSE(result->viewModel->ekgRecord->isManaged()) << "a detached copy";
  auto stack = app().navigationStack();
  // Three is the least for something below, the recording screen and the result. The assertion
  // also keeps the unsigned subtraction in the index from wrapping; with three entries the
  // recording screen is expected at index 1.
  ASSERT_GE(stack.size(), 3u);
  EXPECT_EQ(stack[stack.size() - 2], screen) << "the recording screen stays below";

  // The predicate is never true, so this just lets two seconds pass and gives a late notification
  // or request the time to show up before the checks that there is none.
  runUntil([] { return false; }, 2);
  auto posted = app().notificationsPosted();
  // Starting at the earlier count skips what was posted before the screen opened.
  for (size_t i = postedBefore; i < posted.size(); ++i) {
    EXPECT_NE(posted[i], "dashboardResetOrientation");
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test: a name beginning with "ekg" fails it, one with "ekg" further in does not.
    EXPECT_EQ(posted[i].rfind("ekg", 0), std::string::npos) << posted[i];
  }
  // Here the word may not appear anywhere in the path, unlike the prefix test on the
  // notifications.
  for (const auto& entry : standIn_->journal())
    EXPECT_EQ(entry.path.find("ekg"), std::string::npos) << "nothing goes up: " << entry.path;
}

// A region whose only ECG recorder is the single-lead one.
std::filesystem::path oneRecorderResources() {
  // The devices dictionary is copied out, changed and set back on the region; without the second
  // set the change would stay in the copy. The key must hold a dictionary, since the result is
  // dereferenced at once.
  return shippedResourcesWithRegion("ecg-one-recorder", [](platform::Dictionary& region) {
    auto devices = *region["DEVICES_CONFIGURATION"].asDictionary();
    devices.set("SUPPORTED_EKG_DEVICES", platform::Value(platform::Array{"KVQDeviceTypeMobile"}));
    region.set("DEVICES_CONFIGURATION", platform::Value(devices));
  });
}

// Reads the lock from the running app's delegate. A delegate of another type reads as `all`, the
// same as no lock.
platform::ui::InterfaceOrientationMask orientationLock() {
  auto delegate = std::dynamic_pointer_cast<vantaline::AppDelegate>(
      platform::ui::Application::shared().delegate());
  return delegate ? delegate->orientationLock() : platform::ui::InterfaceOrientationMask::all;
}

// Posted names pile up over a test, so callers compare the count before a step with the count
// after it instead of asking whether a name is there.
size_t count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

// The second argument of the sign-in is the lead count in the user's settings. The switch maps
// single-lead mode off to 2 and on to 1, and it must write the settings and not just change the
// screen.
TEST_F(EcgRecordingRoadTest, ASixLeadSwitchStoresTwoLeadsInTheSettings) {
  startSignedIn("KVQDeviceTypeQuillon", 1);
  auto screen = opener_->open();
  ASSERT_TRUE(screen);
  app().settle();
  EXPECT_EQ(screen->ecgRecordingConfig->leadsConfig, 1);
  // The monitor's delegate method is called directly, with the screen's own monitor view, in place
  // of a tap on the switch.
  screen->ecgMonitorViewChangedSingleLeadModeEnabled(*screen->monitorView, false);
  auto settings = vantaline::UserEKGSettings::current();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->leadsConfig(), 2);
  screen->ecgMonitorViewChangedSingleLeadModeEnabled(*screen->monitorView, true);
  // The settings are fetched again here, so the check reads what is stored after the second switch
  // and not the object fetched after the first.
  EXPECT_EQ(vantaline::UserEKGSettings::current()->leadsConfig(), 1);
}

// Three failures go through the same screen one after another: no record at all, a record that
// cannot be converted, and a record whose storing fails. Each must end in an alert and leave the
// screen on top.
TEST_F(EcgRecordingRoadTest, NoRecordOrAnUnstorableOneIsToldAndTheScreenStays) {
  startSignedIn("KVQDeviceTypeMobile");
  auto screen = opener_->open();
  ASSERT_TRUE(screen);
  app().settle();
  // The kit stops its monitor before it hands a recording over.
  screen->stopMonitor();

  screen->finishRecording(nullptr);
  app().settle();
  EXPECT_EQ(alertMessage(), std::optional<std::string>("No record received from the library."));
  // The alert is closed before the next case, so the message read there belongs to the new
  // failure.
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));

  // A recording time that no millisecond count can hold gives no record.
  auto config =
      ritmova::KVQEcgRecordingConfig::create("KVQDeviceTypeMobile", 1, 2, 30, 60, nullptr);
  // NaN has no integer value, so no measurement date in milliseconds can come from it. Apart from
  // its id this record has the same values as the valid one below, the missing device included, so
  // the date is what makes the difference.
  auto broken = ritmova::KVQEcgRecord::create(
      "rec-nan", int64_t{30}, config, nullptr,
      platform::Date(std::numeric_limits<double>::quiet_NaN()), int64_t{0},
      std::make_shared<ritmova::KVQEcgEvaluation>("1", "normal", 70.0, false));
  screen->finishRecording(broken);
  app().settle();
  EXPECT_EQ(alertMessage(), std::optional<std::string>("Error saving the record."));
  EXPECT_EQ(app().topViewController(), screen) << "the recording screen stays";
  EXPECT_TRUE(storedRecordings().empty());
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));

  // A write the database refuses is told the same way.
  class RefusingWrites : public vantaline::AppEKGRecordingServices {
   public:
    // An empty result is how a failed store is reported to the screen; everything else is
    // inherited from the app's own services.
    std::optional<EKGRecord> makeRecord(const platform::Dictionary&) override {
      return std::nullopt;
    }
  };
  // Installing replaces the services for the whole app, so it comes after the two cases that need
  // the real ones.
  vantaline::EKGRecordingServices::install(std::make_shared<RefusingWrites>());
  auto valid = ritmova::KVQEcgRecord::create(
      "rec-refused", int64_t{30}, config, nullptr, platform::Date(1'700'000'000), int64_t{0},
      std::make_shared<ritmova::KVQEcgEvaluation>("1", "normal", 70.0, false));
  screen->finishRecording(valid);
  app().settle();
  EXPECT_EQ(alertMessage(), std::optional<std::string>("Error saving the record."));
  EXPECT_EQ(app().topViewController(), screen);
}

// The kit's texts are English only: the title and the heart rate's unit are the app's, in the
// user's language.
TEST_F(EcgRecordingRoadTest, TheTitleAndTheHeartRateAreInTheUsersLanguage) {
  // The rate starts with two hyphens, the text shown while there is no pulse yet, followed by the
  // unit in that language.
  struct Case {
    const char* language;
    const char* title;
    const char* rate;
  };
  startSignedIn("KVQDeviceTypeMobile");
  // Two passes in one running app show that the language is looked up for each newly opened screen
  // and not kept from the first.
  for (const auto& c :
       {Case{"ar", "تسجيل تخطيط القلب", "-- نبضة/دقيقة"}, Case{"en-US", "Record ECG", "-- bpm"}}) {
    SCOPED_TRACE(c.language);
    // Both the device's preferred language and the app's own setting are changed before the screen
    // opens, so its texts are built with the language in place.
    platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
    vantaline::RegionSettingsManager::shared().setAppLanguage(c.language);
    auto screen = opener_->open();
    ASSERT_TRUE(screen);
    app().settle();
    ASSERT_TRUE(screen->titleLabel);
    EXPECT_EQ(screen->titleLabel->text(), c.title);
    auto& heart = *screen->monitorView->headerView->heartTimerView;
    EXPECT_EQ(heart.bpmLabel->text(), c.rate);
    heart.setBPM(72);
    // The hyphens are one byte each in UTF-8, also in the Arabic text, so replacing two bytes
    // swaps the placeholder for the number: "-- bpm" becomes "72 bpm".
    EXPECT_EQ(heart.bpmLabel->text(), std::string(c.rate).replace(0, 2, "72"));
    const auto label = heart.bpmLabel->bounds().size.width;
    // The 10000 by 10000 limit lets the text take its natural width on one line. The label must be
    // at least that wide, with half a point allowed for rounding.
    EXPECT_GE(label + 0.5, heart.bpmLabel->sizeThatFits({10000, 10000}).width)
        << "the unit is shown whole";
    // The screen is popped so that the next pass opens its own from the opener again.
    screen->navigationController()->popViewController(false);
    app().settle();
  }
}

TEST_F(EcgRecordingRoadTest, TheMenuOfOneRecorderClosesTheScreenThenCallsTheOpener) {
  // The resources are chosen before the app starts, so the region is read with the shortened
  // recorder list.
  resources = oneRecorderResources();
  startSignedIn("KVQDeviceTypeMobile");
  auto screen = opener_->open();
  ASSERT_TRUE(screen);
  app().settle();
  // The menu is asked for through the kit's delegate method, with the configuration the screen is
  // recording with.
  screen->ecgMonitorViewControllerDidPressSettingWithConfig(*screen, screen->ecgRecordingConfig);
  app().settle();
  auto sheet = app().presentedAlert();
  ASSERT_TRUE(sheet);
  std::vector<std::string> titles;
  for (const auto& action : sheet->actions())
    titles.push_back(action->title());
  // With a single recorder in the region there is nothing to switch to, so the sheet holds the
  // settings entry and cancel and no recorder names.
  EXPECT_EQ(titles, (std::vector<std::string>{vantaline::localized("ekg_settings_title"),
                                              vantaline::localized("def_cancel")}));
  // The opener has been told that the orientation is free, but not yet about the settings; that
  // call must wait for the tap.
  EXPECT_EQ(opener_->heard, (std::vector<std::string>{"orientation free"}));

  const auto postedBefore = app().notificationsPosted();
  ASSERT_TRUE(app().tapAlertButton(vantaline::localized("ekg_settings_title")));
  EXPECT_TRUE(screen->monitorView->isBeingDismissed) << "the monitor is stopped";
  EXPECT_EQ(orientationLock(), platform::ui::InterfaceOrientationMask::portrait);
  // The order matters: the orientation is claimed back before the opener is asked to show the
  // settings.
  EXPECT_EQ(opener_->heard,
            (std::vector<std::string>{"orientation free", "orientation required", "settings"}));
  // The notification is delayed. It must be missing after 0.4 s and posted exactly once after 0.6
  // s in all, which places the delay between the two.
  app().advance(0.4);
  EXPECT_EQ(count(app().notificationsPosted(), "dashboardResetOrientation"),
            count(postedBefore, "dashboardResetOrientation"));
  app().advance(0.2);
  EXPECT_EQ(count(app().notificationsPosted(), "dashboardResetOrientation"),
            count(postedBefore, "dashboardResetOrientation") + 1);
  EXPECT_EQ(app().topViewController(), screen) << "the opener takes the user away";
}

// Taps the close button the recording screen shows at the left of its navigation bar.
void tapEcgRecordingCloseButton(platform::ui::AppHarness& app,
                                const std::shared_ptr<EKGBaseKVQEcgMonitorViewController>& screen) {
  // An ASSERT returns from the function it stands in, which is why this helper is void. A failure
  // here ends the helper, while the calling test goes on to its own checks.
  auto* navigation = screen->navigationController();
  ASSERT_TRUE(navigation);
  const auto left = navigation->navigationBar()->leftButtons();
  ASSERT_EQ(left.size(), 1u) << "the close button";
  ASSERT_TRUE(app.tap(left.front()));
}

// Both ways of showing the screen are closed with the same button: a pushed screen must leave the
// navigation stack, a presented one must take its whole navigation controller down.
TEST_F(EcgRecordingRoadTest, ClosingPopsAPushedScreenAndDismissesAPresentedOne) {
  startSignedIn("KVQDeviceTypeMobile");
  auto pushed = opener_->open();
  ASSERT_TRUE(pushed);
  app().settle();
  tapEcgRecordingCloseButton(app(), pushed);
  app().settle();
  EXPECT_EQ(app().topViewController(), opener_);

  // A cancellation the kit reports closes the screen as well.
  auto cancelled = opener_->open();
  ASSERT_TRUE(cancelled);
  app().settle();
  cancelled->ecgMonitorViewControllerDidCancelWithError(*cancelled, std::nullopt);
  app().settle();
  EXPECT_EQ(app().topViewController(), opener_);

  // The opener pushes its screens, so the presented one is built by hand, with the configuration
  // the bridge gives when no recorder is named.
  auto presented = EKGBaseKVQEcgMonitorViewController::initWithConfig(
      vantaline::EKGConnectivityManager::shared().recordingConfiguration(std::nullopt));
  ASSERT_TRUE(presented);
  presented->viewFromDashboard = true;
  opener_->navigationController()->present(vantaline::BaseNavigationController::make(presented),
                                           true);
  app().settle();
  // Checked before closing as well, since the last check would also pass if nothing had been
  // presented.
  ASSERT_TRUE(opener_->navigationController()->presentedViewController());
  tapEcgRecordingCloseButton(app(), presented);
  app().settle();
  EXPECT_FALSE(opener_->navigationController()->presentedViewController());
}

TEST_F(EcgRecordingRoadTest, TheCombinedMonitorRecordsInLandscapeAndItsResultFollowsTheSettings) {
  // The recorder in the settings, not an argument of the opener, makes this the combined monitor's
  // screen with its landscape lock.
  startSignedIn("KVQDeviceTypeTessaroOne");
  auto screen = opener_->open();
  ASSERT_TRUE(screen);
  app().settle();
  EXPECT_EQ(screen->ecgRecordingConfig->deviceType, "KVQDeviceTypeTessaroOne");
  EXPECT_EQ(orientationLock(), platform::ui::InterfaceOrientationMask::landscape);
  // Stopped by hand, as the kit does before it hands a recording over; the finished record is then
  // passed in directly.
  screen->stopMonitor();

  // A recording that names another recorder still opens the combined monitor's result.
  auto config =
      ritmova::KVQEcgRecordingConfig::create("KVQDeviceTypeMobile", 1, 2, 30, 60, nullptr);
  auto finished = ritmova::KVQEcgRecord::create(
      "rec-other", int64_t{30}, config, std::make_shared<ritmova::KVQDevice>("KVQDeviceTypeMobile"),
      platform::Date(1'700'000'000), int64_t{3600},
      std::make_shared<ritmova::KVQEcgEvaluation>("1", "normal", 70.0, false));
  screen->finishRecording(finished);
  app().settle();
  // The record says KVQDeviceTypeMobile and the settings say KVQDeviceTypeTessaroOne; the type of
  // the scene shows that the settings decide.
  auto result = std::dynamic_pointer_cast<vantaline::VelmoDuetraResultViewController>(
      app().topViewController());
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->viewModel && result->viewModel->ekgRecord);
  EXPECT_EQ(result->viewModel->ekgRecord->uuid(), "rec-other");
  // An offset other than 0 is taken over from the kit's record as it is.
  EXPECT_EQ(result->viewModel->ekgRecord->timeZoneOffset(), 3600);
  EXPECT_EQ(storedRecordings().size(), 1u);
}

// The analytics actions of the monitor screen since the last call.
std::vector<std::string> monitorActions(size_t& seen) {
  // `seen` is the index of the first event not looked at yet, and it is moved to the end of the
  // list on return. With 5 events and `seen` at 3, events 3 and 4 are examined and `seen` becomes
  // 5, so events of other screens are passed over for good too.
  std::vector<std::string> names;
  const auto events = vantaline::AnalyticsClient::shared().events();
  for (size_t i = seen; i < events.size(); ++i)
    if (events[i].properties["Screen Name"] == platform::Value("EKG_MONITOR_SCREEN"))
      names.push_back(events[i].name);
  seen = events.size();
  return names;
}

TEST_F(EcgRecordingRoadTest, TheCloseButtonIsRecordedAndAKitCancellationIsNot) {
  startSignedIn("KVQDeviceTypeMobile");
  auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
      vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
  ASSERT_TRUE(tracking);
  // Login and consent are both set before anything is counted. The close button's action at the
  // end shows that recording works, which gives the empty list after the cancellation its meaning.
  tracking->isUserLogin = true;
  tracking->optInAnalyticsFromFromProfile = true;
  size_t seen = vantaline::AnalyticsClient::shared().events().size();

  auto cancelled = opener_->open();
  ASSERT_TRUE(cancelled);
  app().settle();
  // The result is dropped on purpose: the call moves `seen` past whatever opening the screen
  // recorded.
  monitorActions(seen);
  cancelled->ecgMonitorViewControllerDidCancelWithError(*cancelled, std::nullopt);
  app().settle();
  EXPECT_TRUE(monitorActions(seen).empty());

  auto closed = opener_->open();
  ASSERT_TRUE(closed);
  app().settle();
  monitorActions(seen);
  closed->crossButtonAction();
  app().settle();
  EXPECT_EQ(monitorActions(seen), std::vector<std::string>{"DISMISS_MONITOR_EKG_ACTION"});
}

class EcgRecordingTabletTest : public EcgRecordingAppTest {
 protected:
  // The profile is set in the constructor because GoogleTest runs it before SetUp, so the value is
  // there when the fixture prepares the app.
  EcgRecordingTabletTest() { deviceProfile = "tablet"; }
};

TEST_F(EcgRecordingTabletTest, ClosingOnATabletAllowsEveryOrientation) {
  startSignedIn("KVQDeviceTypeMobile");
  auto screen = opener_->open();
  ASSERT_TRUE(screen);
  app().settle();
  // With false the screen releases the orientation without leaving, so the lock can be read while
  // the screen is still on top.
  screen->close(false);
  EXPECT_EQ(orientationLock(), platform::ui::InterfaceOrientationMask::all);
  EXPECT_EQ(app().topViewController(), screen) << "without leaving it stays";
}

}  // namespace
}  // namespace apptest
