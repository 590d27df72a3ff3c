// Push-event handlers and notices: the device-pairing help notice (allowed, denied, refused by the
// centre, opened), the background-transfer notice and its opening, new insights opened and
// arriving with the region's insight display, the partner account unlinked, partner cardiograms.
#include <filesystem>

#include "data/UserAppSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "insights/InsightsNavigation.h"
#include "medication/ReminderViewModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MessagePresenter.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "shell/SplashViewController.h"
#include "tests/NotificationTestSupport.h"
#include "tests/ReminderTestSupport.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

// Tests hand a notification to center() with open or present, or call notifications() directly.
// They then read what was asked of the service from requests_->calls, what was stored from the
// user defaults, and what was told to the screens from the posted notifications.
class NotificationHandlersTest : public NotificationAppTest {
 protected:
  void TearDown() override {
    // The base is taken down first, while the resource folder still exists. The path is empty in
    // tests that changed no resources, and then there is nothing to delete.
    NotificationAppTest::TearDown();
    if (!overrides_.empty())
      fs::remove_all(overrides_);
  }
  static bool flag(const char* key) { return platform::UserDefaults::standard()->boolForKey(key); }
  // The shipped resources with the region default of North America's display settings changed.
  void useNorthAmericaDisplay(const Dictionary& display) {
    const fs::path shipped = platform::Bundle::main().resourcePath();
    overrides_ = platform::files::makeTemporaryDirectory("handlers-resources");
    // Each shipped entry but one is linked, not copied; the left-out name is free for the changed
    // file, so the shipped one is never written to. The link targets are made absolute because a
    // relative one would be looked up from the temporary folder.
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "NADefaultConfiguration.json")
        fs::create_symlink(fs::absolute(entry.path()), overrides_ / entry.path().filename());
    auto text = platform::files::readText(shipped / "NADefaultConfiguration.json");
    ASSERT_TRUE(text);
    auto json = platform::Json::parse(*text);
    ASSERT_TRUE(json);
    Dictionary configuration = *json->asDictionary();
    Dictionary merged = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
    // Settings not named in the argument keep their shipped values: passing ZLT true alters that
    // one entry of DISPLAY_CONFIGURATION and leaves the rest.
    merged.merge(display);
    configuration.set("DISPLAY_CONFIGURATION", Value(merged));
    auto written = platform::Json::serialize(Value(configuration));
    ASSERT_TRUE(written);
    ASSERT_TRUE(
        platform::files::writeTextAtomically(overrides_ / "NADefaultConfiguration.json", *written));
    // The root is switched before the country is selected, so that the region's defaults are read
    // from the changed file. For the same reason tests call this helper before showHome.
    platform::Bundle::setResourceRoot(overrides_);
    selectCountry("US");
  }
  // Null means either that no message is up or that the current one is of another type.
  std::shared_ptr<vantaline::CustomInfoAlertView> infoPopUp() {
    return std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }
  fs::path overrides_;
};

TEST_F(NotificationHandlersTest, ThePairingHelpNoticeOrTheEmailWhenNotificationsAreOff) {
  selectCountry("US");
  notifications().scheduleDevicePairingNotification("HEM-7600T");
  // One second is enough for the request to be filed but well short of its 10-second interval, so
  // the notice is still pending when it is read.
  app().advance(1);
  auto pending = center().pendingRequests();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].identifier, "devicePairingNotification");
  EXPECT_EQ(pending[0].timeInterval, 10.0);
  EXPECT_FALSE(pending[0].badge);
  EXPECT_EQ(pending[0].body, vantaline::localized("watch_video_trouble_title"));
  EXPECT_EQ(
      pending[0].userInfo,
      Value(Dictionary{{"Data", Value("https://www.tandry.example/na/pairing-instructions.html")},
                       {"TYPE", Value("devicePairingNotification")}}));
  EXPECT_TRUE(flag("devicePairingNotificationSent"));
  EXPECT_EQ(requests_->calls,
            std::vector<std::string>{"trackDevicePairingInstructions true HEM-7600T"});

  // Denied in the platform's settings, or refused by the centre: the e-mail instead.
  requests_->calls.clear();
  center().setAuthorizationStatus(platform::NotificationAuthorizationStatus::denied);
  notifications().scheduleDevicePairingNotification("HEM-7600T");
  app().advance(1);  // the settings are read on the centre's queue
  // Permission is given back before the centre is made to fail, so the second e-mail can come from
  // the failed add alone and not from the denial.
  center().setAuthorizationStatus(platform::NotificationAuthorizationStatus::authorized);
  center().setAddError(platform::Error::withDescription("Notifications", 1, "full"));
  notifications().scheduleDevicePairingNotification("HEM-7600T");
  app().advance(1);
  EXPECT_EQ(requests_->calls, (std::vector<std::string>{"sendEmailPairingInstructions HEM-7600T",
                                                        "sendEmailPairingInstructions HEM-7600T"}));
}

TEST_F(NotificationHandlersTest, TheOpenedPairingNoticeOpensTheInstructionsInNorthAmerica) {
  selectCountry("US");
  platform::ui::Application::shared().setOpenableSchemes({"https"});
  const Value notice = Dictionary{{"Data", Value("https://example.com/pair")},
                                  {"TYPE", Value("devicePairingNotification")}};
  // Before the home exists the dashboard does it later.
  center().open(notification("devicePairingNotification", notice));
  EXPECT_TRUE(flag("gotoPairingInstructionURL"));
  EXPECT_TRUE(platform::ui::Application::shared().openedURLs().empty());

  // The user counts as signed in before the home is built; the same notice is then opened again
  // with a dashboard to act on it.
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  showHome();
  center().open(notification("devicePairingNotification", notice));
  EXPECT_FALSE(flag("gotoPairingInstructionURL"));
  EXPECT_TRUE(flag("goneToPairingInstructions"));
  // The list holds one address although the notice was opened twice: the first opening raised the
  // flag and opened no page.
  EXPECT_EQ(platform::ui::Application::shared().openedURLs(),
            std::vector<std::string>{"https://example.com/pair"});
  // Scheduling was tracked with true and the device model; opening is tracked with false and a
  // dash, as the notice carries no model.
  EXPECT_EQ(requests_->calls.front(), "trackDevicePairingInstructions false -");
}

TEST_F(NotificationHandlersTest, TheBackgroundTransferNoticeAndItsOpening) {
  vantaline::ConnectedDevice device;
  device.setDeviceModel("HEM-7600T");
  // The second argument travels in the notice as deviceCategory. No reading is stored yet, so
  // savedAnyNewReading must come out false.
  notifications().scheduleTransferSuccessNotification(device, 0);
  auto notice = center().pendingRequests().at(0);
  EXPECT_EQ(notice.body, "New readings from your HEM-7600T were saved.");
  EXPECT_EQ(notice.timeInterval, 1.0);
  EXPECT_EQ(notice.userInfo, Value(Dictionary{{"TYPE", Value("transferSuccessInBackground")},
                                              {"deviceCategory", Value(0)},
                                              {"savedAnyNewReading", Value(false)}}));
  // A measurement reminder due within the window after the new reading can be skipped.
  platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
  storeBloodPressureReading(1'700'000'000'000 - 60'000);  // Tuesday 22:12:20
  // The reminder is due on Tuesday at 22:30, 17 minutes 40 seconds after the reading, which is
  // near enough for the notice to offer skipping it.
  storeReminder(makeReminder("R", "measure", 1, {{22, 30, {"tuesday"}}}));
  notifications().scheduleTransferSuccessNotification(device, 0);
  notice = center().pendingRequests().at(0);
  EXPECT_EQ(notice.body, vantaline::localized("def_notification_cancel_reminder"));
  EXPECT_EQ(notice.userInfo["savedAnyNewReading"], Value(true));

  // Opened before sign-in: the weight tile waits, and the reminder check is asked for a new
  // weight reading.
  std::vector<Value> asked;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "reminderSyncActionCancel",
      [&](const platform::Notification& n) { asked.push_back(n.userInfo); });
  app().show(std::make_shared<vantaline::SplashViewController>());
  // The category is 1 this time, which is stored as the "weight" tile to load after sign-in.
  center().open(notification(
      "transferSuccessInBackground",
      Dictionary{{"TYPE", Value("transferSuccessInBackground")}, {"deviceCategory", Value(1)}}));
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("tabToLoadAfterNotification"),
            std::string("weight"));
  app().advance(1.3);
  EXPECT_TRUE(asked.empty()) << "the welcome screen that followed asks nothing";
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("reminderSkipVitalCategory"), Value(1))
      << "kept for a screen that can ask";
  // A plain base screen now takes the place of the welcome screen. It has to be up before the
  // pending skip is handled, or the request would again go unasked.
  app().show(std::make_shared<vantaline::BaseViewController>());
  vantaline::ReminderViewModel::handlePendingReminderSkip();
  app().advance(1.3);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  // The stored category 1 becomes the type "weight", and savedAnyNewReading is true although the
  // opened notice had no such entry. One element also shows that the earlier, unasked attempt was
  // not repeated.
  EXPECT_EQ(asked, std::vector<Value>{Value(Dictionary{{"TYPE", Value("weight")},
                                                       {"savedAnyNewReading", Value(true)}})});
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("reminderSkipVitalCategory"));
  // The default zone is shared by the whole process, so it is given back for the tests that
  // follow.
  platform::TimeZone::setDefault(std::nullopt);

  // With the transfer notices switched off nothing is added.
  signIn("t@example.com");
  vantaline::UserAppSettings settings;
  settings.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
  settings.setSyncCompleteNotification(false);
  store(settings);
  // The earlier notices are cleared, so an empty list afterwards proves that the switched-off
  // setting kept this one out.
  center().removeAllPendingNotificationRequests();
  notifications().scheduleTransferSuccessNotification(device, 1);
  EXPECT_TRUE(center().pendingRequests().empty());
}

TEST_F(NotificationHandlersTest, AnOpenedInsightOnTheDashboardOpensTheHistoricInsights) {
  // EXTENDED is what leads to the historic insights screen; it must be in the configuration before
  // the home is built.
  useNorthAmericaDisplay(Dictionary{{"INSIGHT_FEATURE", Value("EXTENDED")}});
  showHome();
  // A user who keeps data in the cloud: anyone else is offered the cloud uploads over the screen.
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = true;
  cloud->cloudUserFromProfile = true;
  center().open(notification(
      "push-1", Dictionary{{"Data", Value(Dictionary{{"TYPE", Value("100")},
                                                     {"FREQUENCY", Value("Daily")}})}}));
  app().advance(1);
  EXPECT_EQ(app().topViewController()->className(), "HistoricInsightViewController");
  // The screen opened at once, so no request may be left stored for the dashboard to act on later.
  EXPECT_FALSE(flag("showInsightDashboardScreen"));
  EXPECT_FALSE(flag("showInsightDashboardBanner"));
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("frequencyTypeOfNewInsight"));
}

TEST_F(NotificationHandlersTest, AnArrivingInsightPopsUpOrReloadsTheHistoricInsights) {
  selectCountry("US");
  showHome();
  // The dashboard's compact activity tile tells of insights as it is set up.
  const int postedBefore = posted("insightsUpdated");
  // An answer without "readStatus" shows nothing.
  requests_->insightAnswer = Dictionary{
      {"success", Value(true)}, {"data", Value(Dictionary{{"createdDate", Value(int64_t{5000})}})}};
  notifications().handleNewInsight(false);
  app().advance(1);
  EXPECT_FALSE(infoPopUp());

  // The date is in milliseconds and is cut to whole seconds, not rounded: 5999 is stored as 5.0
  // and not as 6.0.
  requests_->insightAnswer = Dictionary{
      {"success", Value(true)},
      {"data",
       Value(Dictionary{{"readStatus", Value(false)}, {"createdDate", Value(int64_t{5999})}})}};
  notifications().handleNewInsight(false);
  app().advance(1);
  ASSERT_TRUE(infoPopUp());
  EXPECT_EQ(infoPopUp()->messageLabel->text(), vantaline::localized("insights_new_message"));
  EXPECT_EQ(infoPopUp()->titleTextLabel->text(), vantaline::localized("insight_label"));
  EXPECT_TRUE(flag("showInsightDashboardBanner"));
  // The first count was taken before both answers, so a difference of 1 also shows that the answer
  // without "readStatus" told no one.
  EXPECT_EQ(posted("insightsUpdated") - postedBefore, 1);
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("createDateOfNewInsight"),
            Value(platform::Date(5.0)));
}

TEST_F(NotificationHandlersTest, WithTheExtendedDisplayTheHistoricInsightsScreenReloads) {
  useNorthAmericaDisplay(Dictionary{{"INSIGHT_FEATURE", Value("EXTENDED")}});
  showHome();
  // A user who keeps data in the cloud: anyone else is offered the cloud uploads over the screen.
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = true;
  cloud->cloudUserFromProfile = true;
  // The screen has to be in front before the insight arrives, since that is what turns the pop-up
  // into a reload.
  vantaline::showHistoricInsights();
  app().settle();
  ASSERT_EQ(app().topViewController()->className(), "HistoricInsightViewController");
  // The pop-up is asked for directly, without the fetch that handleNewInsight makes first. With
  // the historic insights on top it ends in one reload post, and neither the banner flag nor a
  // pop-up appears.
  notifications().showNewInsightPopUp(Dictionary{{"createdDate", Value(int64_t{1000})}});
  app().settle();
  EXPECT_EQ(posted("reloadInsightScreen"), 1);
  EXPECT_FALSE(flag("showInsightDashboardBanner"));
  EXPECT_FALSE(infoPopUp());
}

TEST_F(NotificationHandlersTest, AnUnlinkedPartnerAccountOnItsSharingScreenOnlyTellsThatScreen) {
  useNorthAmericaDisplay(Dictionary{{"ZLT", Value(true)}});
  // An empty screen will do, because it is registered under the sharing screen's class name and
  // needs none of its contents.
  struct SharingScreen : vantaline::BaseViewController {};
  platform::ui::ClassRegistry::shared().registerClass<SharingScreen>("ZLTShareDataViewController");
  showHome();
  dashboard_->navigationController()->pushViewController(std::make_shared<SharingScreen>(), false);
  notifications().showZLTUnlinkedNotice();
  app().settle();
  EXPECT_EQ(posted("ZLTAuthError"), 1);
  EXPECT_FALSE(flag("showZLTDashboardBanner"));

  // With the sharing screen popped the same call takes the other path: it raises the banner flag
  // and posts ZLTNotificationReceived.
  dashboard_->navigationController()->popToRootViewController(false);
  notifications().showZLTUnlinkedNotice();
  app().settle();
  EXPECT_EQ(posted("ZLTNotificationReceived"), 1);
  EXPECT_TRUE(flag("showZLTDashboardBanner"));
}

TEST_F(NotificationHandlersTest, PartnerCardiogramsAreDownloadedAndOpenTheCardioTile) {
  showHome();
  // The observer is in place before either push, so the single tile selection found at the end
  // belongs to the opening and not to the arrival.
  auto tiles = observe("dashboardTileSelected");
  // The type lies two levels down, under data and jsonBody, while the title comes from the alert.
  // The alert has no body, hence the empty message in the pop-up.
  const Value push = Dictionary{
      {"data", Value(Dictionary{{"jsonBody", Value(Dictionary{{"TYPE", Value("500")}})}})},
      {"aps", Value(Dictionary{{"alert", Value(Dictionary{{"title", Value("New ECG")}})}})}};
  center().present(notification("push-ecg", push));
  // The pop-up is due about a second after the arrival: not there at 0.9 s, there at 1.1 s.
  app().advance(0.9);
  EXPECT_FALSE(infoPopUp());
  app().advance(0.2);
  ASSERT_TRUE(infoPopUp());
  EXPECT_EQ(infoPopUp()->titleTextLabel->text(), "New ECG");
  EXPECT_EQ(infoPopUp()->messageLabel->text(), "");
  platform::ui::MessagePresenter::shared().hide();

  // Another tab is selected first, so that finding tab 0 afterwards proves that the opening
  // switched to the dashboard.
  tabs_->setSelectedIndex(2);
  center().open(notification("push-ecg", push));
  app().advance(0.1);
  EXPECT_EQ(tabs_->selectedIndex(), 0u);
  EXPECT_EQ(*tiles, std::vector<Value>{Value(vantaline::DashboardViewController::cardioTile)});
  // The arrival and the opening each ask for one download.
  EXPECT_EQ(requests_->calls,
            (std::vector<std::string>{"syncPartnerCardiograms", "syncPartnerCardiograms"}));
}

}  // namespace
}  // namespace apptest
