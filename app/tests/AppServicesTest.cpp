// The services the composition root builds: a holder with nothing installed is a clear error at
// start, a plain start installs every one, and the started app's roads that go through them reach
// the web-service stand-in on loopback (no app service is installed by these tests).
#include <gtest/gtest.h>
#include "devices/capwell/CapwellLink.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/LocationManager.h"
#include "analytics/NotificationRequests.h"
#include "base/MissingService.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "insights/InsightsNavigation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppConnectivityServices.h"
#include "shell/AppDelegate.h"
#include "shell/AppDeviceRegistryServices.h"
#include "shell/AppReportServices.h"
#include "shell/CompositionRoot.h"
#include "sync/CloudNotificationRequests.h"
#include "sync/VitalDataManager.h"
#include "tests/AppTestSupport.h"

namespace apptest {
namespace {

// The holders live for the whole process, so services installed by an earlier test could still be
// there. Emptying all six first means that whatever a test finds after launchApplication was put
// there by that launch. A service with a new holder needs a line here and a row in the cases table
// below.
void removeEveryService() {
  vantaline::VitalDataManager::shared().setServices(nullptr);
  vantaline::ConnectivityManager::setServices(nullptr);
  vantaline::ConnectedDeviceManager::shared().setServices(nullptr);
  vantaline::NotificationRequests::install(nullptr);
  vantaline::CapwellLinkServices::install(nullptr);
  vantaline::ReportServices::install(nullptr);
}

class AppServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { harness_.emplace(); }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(AppServicesTest, AServiceLeftOutIsAClearErrorAndAPlainStartInstallsEveryOne) {
  // The service text must match MissingServiceError::service() exactly, and remove must empty that
  // one holder and no other.
  struct Case {
    std::string service;
    std::function<void()> remove;
  };
  const std::vector<Case> cases = {
      {"VitalDataServices", [] { vantaline::VitalDataManager::shared().setServices(nullptr); }},
      {"ConnectivityServices", [] { vantaline::ConnectivityManager::setServices(nullptr); }},
      {"DeviceRegistryServices",
       [] { vantaline::ConnectedDeviceManager::shared().setServices(nullptr); }},
      {"NotificationRequests", [] { vantaline::NotificationRequests::install(nullptr); }},
      {"CapwellLinkServices", [] { vantaline::CapwellLinkServices::install(nullptr); }},
      {"ReportServices", [] { vantaline::ReportServices::install(nullptr); }},
  };
  for (const auto& c : cases) {
    // Installing again on each round refills the holder the previous round emptied, so just one is
    // missing at a time. In round two VitalDataServices is back and ConnectivityServices is gone,
    // so the error must name ConnectivityServices.
    vantaline::installServices();
    c.remove();
    try {
      vantaline::verifyApplicationServices();
      // Reached only when the check returns without throwing. ADD_FAILURE doesn't stop the test,
      // so the remaining services are still tried.
      ADD_FAILURE() << c.service << " missing but no error";
    } catch (const vantaline::MissingServiceError& error) {
      EXPECT_EQ(error.service(), c.service);
      EXPECT_NE(std::string(error.what()).find("not installed"), std::string::npos);
    }
  }

  // The loop leaves five holders filled by installServices. Without this call the checks below
  // could pass on those leftovers even if launchApplication installed nothing.
  removeEveryService();
  vantaline::launchApplication();
  EXPECT_NO_THROW(vantaline::verifyApplicationServices());
  // The cast gives null both for an empty holder and for a service of another type, so one check
  // covers presence and concrete type.
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::AppConnectivityServices>(
      vantaline::ConnectivityManager::services()));
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::AppDeviceRegistryServices>(
      vantaline::ConnectedDeviceManager::shared().services()));
  // shared() yields a reference here, so its address is cast: a pointer cast gives null on a
  // mismatch, where a reference cast would throw.
  EXPECT_TRUE(dynamic_cast<vantaline::CloudNotificationRequests*>(
      &vantaline::NotificationRequests::shared()));
  EXPECT_TRUE(
      std::dynamic_pointer_cast<vantaline::CapwellLink>(vantaline::CapwellLinkServices::shared()));
  EXPECT_TRUE(vantaline::VitalDataManager::shared().services()->isCloudSyncEnabled() == false);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<vantaline::AppReportServices>(vantaline::ReportServices::shared()));
}

TEST_F(AppServicesTest, TheStartedAppsNotificationRequestsReachTheWebService) {
  standIn_ = startStandIn();
  auto& regions = vantaline::RegionSettingsManager::shared();
  regions.saveCountrySelection("US");
  regions.setSelectedCountry("US");
  removeEveryService();
  vantaline::launchApplication();
  settleRunLoop(*harness_, 2);
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  const std::string email = "ada.services@example.org";
  signInAtStandIn(*standIn_, email, "Lattice#Row-77");
  markUserSignedIn(email);
  vantaline::UserProfile profile;
  profile.setEmailAddress(email);
  profile.setCountry("US");
  profile.setLocale("en-US");
  profile.setCloudOpt(true);
  storeRecord(profile);
  // The user keeps data in the cloud.
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  // Stops the test here, because the next lines dereference the pointer.
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = true;
  cloud->cloudUserFromProfile = true;
  // Marks the end of the start and sign-in traffic. If the journal holds 3 entries now, only those
  // from index 3 on count as sent by the calls below.
  const size_t before = standIn_->journal().size();

  std::vector<platform::Dictionary> answers;
  // Captures answers by reference, so the vector must outlive any completion that is still to run.
  auto keep = [&](const platform::Dictionary& answer) { answers.push_back(answer); };
  auto& requests = vantaline::NotificationRequests::shared();
  requests.getInAppMessage({{"locale", platform::Value("en-us")}, {"uuid", platform::Value("m-1")}},
                           keep);
  vantaline::InsightsViewModel::requestInsight(keep);
  requests.getUser();
  requests.sendEmailPairingInstructions("VBP-200");
  requests.trackDevicePairingInstructions(true, std::string("VBP-200"));
  // A push token that arrives after the sign-in, and the partner cardiograms of a "500" notice.
  platform::UserDefaults::standard()->setObject(platform::Value("0a0b0c0d"),
                                                "pushNotificationToken");
  // The call takes no token, so the value has to be in the user defaults before it.
  requests.updatePushNotificationToken();
  requests.syncPartnerCardiograms();
  // The journal and the answers are read only after the run loop has had time to deliver them.
  settleRunLoop(*harness_, 10);

  std::vector<std::string> sent;
  const auto journal = standIn_->journal();
  for (size_t i = before; i < journal.size(); ++i)
    sent.push_back(journal[i].method + " " + journal[i].path);
  // Checks presence only: order, repeats and additional requests don't matter.
  for (const char* expected :
       {"GET /get-push-notification", "GET /insight", "GET /user", "POST /send-device-pair-email",
        "POST /device-pair-email", "POST /push-token", "GET /v2/sync/cardiogram-readings"})
    EXPECT_NE(std::find(sent.begin(), sent.end(), expected), sent.end()) << expected;
  // This walks the whole journal, and would pass with no matching entry. The list above already
  // requires one.
  for (const auto& entry : journal) {
    if (entry.path == "/get-push-notification") {
      EXPECT_EQ(entry.queryItems.get("uuid"), platform::Value("m-1"));
    }
  }
  // keep was handed to two calls, getInAppMessage and requestInsight. A completion that never ran
  // would give 1, and one that ran twice would give 3.
  EXPECT_EQ(answers.size(), 2u) << "both completions heard the web service";
}

TEST_F(AppServicesTest, TheStartedAppsConnectivityServicesAnswerFromTheApp) {
  removeEveryService();
  vantaline::launchApplication();
  settleRunLoop(*harness_, 1);
  // The same services object is used to the end, so the changed answers below come without a new
  // launch.
  auto services = vantaline::ConnectivityManager::services();

  // The location status the automatic transfer's stop check reads is the location manager's.
  EXPECT_EQ(services->locationAuthorizationStatus(), 0);
  vantaline::LocationManager::shared().locationManager()->deliverAuthorizationStatus(
      platform::location::AuthorizationStatus::authorizedWhenInUse);
  // The new status is read only after the run loop has turned.
  settleRunLoop(*harness_, 1);
  EXPECT_EQ(services->locationAuthorizationStatus(), 4);

  // A transfer in the background that stored new readings tells the user.
  vantaline::ConnectedDevice device;
  device.setDeviceModel("VBP-200");
  services->scheduleBackgroundTransferNotification(device, 0);
  settleRunLoop(*harness_, 1);
  // Once true it stays true, so other pending requests may come before or after the match.
  bool scheduled = false;
  for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
    scheduled = scheduled || request.identifier == "transferSuccessInBackground";
  EXPECT_TRUE(scheduled);

  // Without the records the device keeps its own goals, watch settings and reminder slots.
  EXPECT_FALSE(services->userGoals());
  // These must be asked before any record is stored. No record gives an empty result, not one
  // filled with zeros.
  EXPECT_FALSE(services->watchSettings());
  EXPECT_FALSE(services->watchReminders());

  // With the signed-in user's goals record the device gets its step and sleep goals.
  const std::string email = "goals@example.org";
  markUserSignedIn(email);
  vantaline::UserGoals goals;
  goals.setEmailAddress(email);
  goals.setSteps(8000);
  goals.setSleepGoal(480);
  storeRecord(goals);
  auto deviceGoals = services->userGoals();
  // A fatal check, since the values are read through deviceGoals next.
  ASSERT_TRUE(deviceGoals);
  EXPECT_EQ(deviceGoals->steps, 8000);
  EXPECT_EQ(deviceGoals->sleep, 480);

  // With the user's watch settings the watch gets them.
  vantaline::UserWatchSettings watch;
  watch.setEmailAddress(email);
  watch.setSleepStartTime(22);
  storeRecord(watch);
  auto deviceWatch = services->watchSettings();
  ASSERT_TRUE(deviceWatch);
  // The hour is stored as the number 22 but handed to the watch as the text "22".
  EXPECT_EQ(deviceWatch->deviceSettingValue("10004011", std::nullopt), "22");
}

}  // namespace
}  // namespace apptest
