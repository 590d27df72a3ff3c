// Analytics events: the property set of each event operation, the merge of callers' entries, the
// country and opt-in guards, the set-up of the client, the opt-in rule, the people properties of
// the signed-in user, age and user groups, the menu titles, device property lists and the screen
// names of screen views.
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "analytics/PushClient.h"
#include "analytics/WQAnalytics.h"
#include "data/UserAppSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Reset.h"
#include "region/UserConsent.h"
#include "tabs/Menu.h"
#include "tests/AnalyticsTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::AnalyticsClient;
using vantaline::WQAnalytics;

class AnalyticsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    selectCountry("US");
    WQAnalytics::configure();
    optIn();
  }
  WQAnalytics& analytics() { return WQAnalytics::shared(); }
  static Dictionary lastProperties() { return events().back().properties; }
};

TEST_F(AnalyticsTest, AnActionWithoutPropertiesCarriesTheScreenAndTheUserType) {
  analytics().trackAction("DASHBOARD_ADD_READINGS_ACTION", "DASHBOARD", {});
  ASSERT_EQ(eventNames(), std::vector<std::string>{"DASHBOARD_ADD_READINGS_ACTION"});
  EXPECT_EQ(lastProperties(),
            (Dictionary{{"Screen Name", Value("DASHBOARD")}, {"eventType", Value("user")}}));
  EXPECT_EQ(lastProperties().size(), 2u);
}

TEST_F(AnalyticsTest, EachOperationBuildsItsOwnPropertySet) {
  analytics().trackEvent("DEVICE_PAIRING_FAILED", {});
  EXPECT_EQ(lastProperties(), (Dictionary{{"eventType", Value("async")}}));
  analytics().trackScreen("SIGN_IN");
  EXPECT_EQ(events().back().name, "SIGN_IN");
  EXPECT_EQ(lastProperties(), (Dictionary{{"eventType", Value("navigation")}}));
  analytics().trackUntypedEvent("PROCESSED_URL", {Dictionary{{"DeepLinkUrl", Value("u")}}});
  EXPECT_EQ(lastProperties(), (Dictionary{{"DeepLinkUrl", Value("u")}}));
  analytics().trackAPIFailure("login_API", "401");
  EXPECT_EQ(events().back().name, "API_FAILURE");
  EXPECT_EQ(lastProperties(),
            (Dictionary{{"endPoint", Value("login_API")}, {"errorCode", Value("401")}}));
  analytics().track("X", std::nullopt, 6030, "user", {});
  EXPECT_EQ(lastProperties(),
            (Dictionary{{"TransferErrorCode", Value(6030)}, {"eventType", Value("user")}}));
}

TEST_F(AnalyticsTest, CallersEntriesMergeInOrder) {
  auto opaque = std::make_shared<platform::Object>();
  analytics().trackAction(
      "A", "S",
      {Dictionary{{"eventType", Value("custom")}}, Dictionary{{"Screen Name", Value(opaque)}},
       Dictionary{{"k", Value(1)}}, Dictionary{{"k", Value(2)}},
       Dictionary{{"small", Value(std::make_shared<vantaline::AnalyticsInt32Array>(
                                std::vector<int32_t>{3, -4}))}},
       Dictionary{{"DeviceUserList", Value(platform::Array{Value(1), Value(2)})}},
       Dictionary{{"flag", Value(true)}}});
  EXPECT_EQ(lastProperties(),
            (Dictionary{{"eventType", Value("custom")},
                        {"k", Value(2)},
                        {"small", Value(platform::Array{Value("3"), Value("-4")})},
                        {"DeviceUserList", Value(platform::Array{Value(1), Value(2)})},
                        {"flag", Value(true)}}));
}

TEST_F(AnalyticsTest, NothingWithoutACountryAndOnlyTheOptOutAnswerWhileOptedOut) {
  tracking().optInAnalyticsFromFromProfile = false;
  analytics().trackAction("USER_SELECT_OPT_OUT_ANALYTICS_YES_ACTION", "PROFILE_ACCOUNT_SETTINGS",
                          {});
  analytics().trackScreen("SIGN_IN");
  analytics().trackOptOutChoice(true);
  analytics().trackOptOutChoice(false);
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"USER_SELECT_OPT_OUT_ANALYTICS_YES_ACTION",
                                                    "USER_SELECT_OPT_OUT_ANALYTICS_NO_ACTION"}));
  EXPECT_EQ(lastProperties(), (Dictionary{{"Screen Name", Value("PROFILE_ACCOUNT_SETTINGS")},
                                          {"eventType", Value("user")}}));

  optIn();
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::nullopt);
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::nullopt);
  analytics().trackOptOutChoice(true);
  analytics().trackAction("A", "S", {});
  EXPECT_EQ(events().size(), 2u);
}

TEST_F(AnalyticsTest, TheClientStartsWithTheRegionKeyOrEmptyWhenSwitchedOff) {
  auto setup = AnalyticsClient::shared().setup();
  ASSERT_TRUE(setup);
  EXPECT_TRUE(setup->trackAutomaticEvents);
  EXPECT_EQ(setup->flushInterval, 60);
  EXPECT_EQ(setup->maximumQueueSize, 1000);
  EXPECT_FALSE(setup->networkActivityIndicator);

  setenv("VANTALINE_ANALYTICS_ENABLED", "false", 1);
  WQAnalytics::configure();
  unsetenv("VANTALINE_ANALYTICS_ENABLED");
  setup = AnalyticsClient::shared().setup();
  EXPECT_EQ(setup->token, "");
  EXPECT_FALSE(setup->trackAutomaticEvents);
  analytics().trackAction("A", "S", {});
  EXPECT_EQ(eventNames(), std::vector<std::string>{"A"});
}

TEST_F(AnalyticsTest, TheOptInRule) {
  struct Case {
    bool region, user, cloud;  // the consent platform's three switches
    bool consentOptIn, profileOptIn, offline, signedIn;
    bool optedIn;
  };
  const Case cases[] = {
      // Consent platform everywhere but the profile is not its user: the profile decides.
      {true, false, true, false, true, false, true, true},
      // A consent-platform user who opted out of analytics there.
      {true, true, true, false, true, false, true, false},
      {true, true, true, true, false, false, true, true},
      // Full-offline users never.
      {true, true, true, true, true, true, true, false},
      {false, false, false, false, true, true, true, false},
      {false, false, false, false, true, false, true, true},
      {false, false, false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    auto t = std::make_shared<vantaline::OptInTracking>();
    t->isOneTrustRegionEnabled = c.region;
    t->isOneTrustUser = c.user;
    t->isOneTrustEnabledFromCloud = c.cloud;
    t->optInUserFromOneTrust = c.consentOptIn;
    t->optInAnalyticsFromFromProfile = c.profileOptIn;
    t->isOfflineUser = c.offline;
    t->isUserLogin = c.signedIn;
    EXPECT_EQ(t->isEnabled(), c.optedIn) << &c - cases;
  }
  // Only a purpose that lists "analytics" changes the consent answer.
  vantaline::OptInTracking t;
  vantaline::UserConsent consent;
  consent.status = true;
  consent.purpose.attributes.tdFeature = std::vector<std::string>{"cloudOptOut"};
  t.optInUserFromOneTrust = true;
  t.updateUserConsent(consent);
  EXPECT_TRUE(t.optInUserFromOneTrust);
  consent.purpose.attributes.tdFeature = std::vector<std::string>{"cloudOptOut,analytics"};
  t.updateUserConsent(consent);
  EXPECT_FALSE(t.optInUserFromOneTrust);
}

TEST_F(AnalyticsTest, GroupsByAgeAndByTheLastDigitOfTheUserId) {
  const std::pair<int, const char*> ages[] = {{44, "A"}, {45, "B"}, {54, "B"},
                                              {55, "C"}, {65, "C"}, {66, "D"}};
  for (const auto& [age, group] : ages)
    EXPECT_EQ(WQAnalytics::ageGroup(age), group) << age;
  const std::pair<const char*, const char*> ids[] = {{"ab9", "B"}, {"a9bc", "B"}, {"a8", "A"},
                                                     {"abc", "A"}, {"", "A"},     {"17x0", "A"}};
  for (const auto& [id, group] : ids)
    EXPECT_EQ(WQAnalytics::userGroup(id), group) << id;
}

TEST_F(AnalyticsTest, ASignedInUserIsIdentifiedWithPeopleProperties) {
  signIn("Ann@Example.com", "5f0e-19ab-c9xy", [](vantaline::UserProfile& profile) {
    profile.setOptIn(true);
    profile.setCreatedDate(1690000000000);
    profile.setDateOfBirth("19650301");  // 58 on the harness's day in November 2023
  });
  vantaline::UserAppSettings settings;
  settings.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
  settings.setNotification(true);
  store(settings);
  const std::vector<std::string> names = {"menu_dashboard",  "menu_history", "menu_reminders",
                                          "menu_medication", "menu_profile", "menu_help"};
  platform::Array menus;
  for (const auto& name : names) {
    vantaline::Menu menu;
    menu.name = name;
    menus.push_back(menu.encode());
  }
  auto json = platform::Json::serialize(Value(menus));
  ASSERT_TRUE(json);
  platform::UserDefaults::standard()->setObject(
      Value(platform::Data(std::vector<uint8_t>(json->begin(), json->end()))), "tabBarItemsList");

  analytics().updateUserProperties();
  auto& client = AnalyticsClient::shared();
  EXPECT_EQ(client.distinctId(), "5f0e19abc9xy");
  const Dictionary people = client.peopleProperties();
  EXPECT_EQ(people["Account_Country"], Value("US"));
  EXPECT_EQ(people["Language_Setting"], Value("en-US"));
  EXPECT_EQ(people["Push_Notification_Setting"], Value(true));
  EXPECT_EQ(people["User_Group"], Value("B"));  // the last digit is 9
  EXPECT_EQ(people["Onboarding_Timestamp"], Value("1690000000000"));
  EXPECT_EQ(people["User_Opt_In"], Value(true));
  EXPECT_EQ(people["Marketing opt-in"], Value(true));
  EXPECT_EQ(people["User_Age_Group"], Value("C"));
  EXPECT_EQ(people["BPM_Registration"], Value(false));
  EXPECT_EQ(people[AnalyticsClient::pushUserIdPropertyKey], Value("5f0e19abc9xy"));
  EXPECT_EQ(people["ALL_MENUS"].stringValue(),
            "menu_dashboard,menu_history,menu_reminders,menu_medication,menu_profile,menu_help");
  EXPECT_EQ(people["BOTTOM_BAR_MENUS"].stringValue(),
            "menu_dashboard,menu_history,menu_reminders,menu_medication");
  EXPECT_FALSE(people.contains("Device List"));
  EXPECT_EQ(vantaline::PushClient::shared().externalUserId(), std::string("5f0e19abc9xy"));

  // Opting out keeps the identity; an unreadable token resets it.
  tracking().optInAnalyticsFromFromProfile = false;
  analytics().updateUserProperties();
  EXPECT_EQ(client.distinctId(), "5f0e19abc9xy");
  ASSERT_TRUE(platform::Keychain::setString(
      "not a token", vantaline::Authentication::keychainService(), "idToken"));
  analytics().updateUserProperties();
  EXPECT_NE(client.distinctId(), "5f0e19abc9xy");
  EXPECT_TRUE(client.peopleProperties().empty());
}

TEST_F(AnalyticsTest, AnUnreadableMenuListLeavesTheMenuPropertiesOut) {
  signIn("b@example.com");
  platform::UserDefaults::standard()->setObject(Value(platform::Data({'[', '1'})),
                                                "tabBarItemsList");
  analytics().updateUserProperties();
  const Dictionary people = AnalyticsClient::shared().peopleProperties();
  EXPECT_FALSE(people.contains("ALL_MENUS"));
  EXPECT_EQ(people["Language_Setting"], Value("en-US"));
  EXPECT_EQ(people["Push_Notification_Setting"], Value(false));  // no settings record
  EXPECT_FALSE(people.contains("User_Age_Group"));
}

TEST_F(AnalyticsTest, DevicePropertyLists) {
  EXPECT_TRUE(WQAnalytics::deviceProperties(nullptr).empty());
  vantaline::ConnectedDevice device;
  auto list = WQAnalytics::deviceProperties(&device);
  EXPECT_EQ(list,
            (WQAnalytics::PropertyList{Dictionary{{"DeviceLocalName", Value("NOT_AVAILABLE")}}}));
  device.setDeviceLocalName("NoSuchModel_0000");
  device.setUserNumberList({1, 2});
  list = WQAnalytics::deviceProperties(&device);
  EXPECT_EQ(list, (WQAnalytics::PropertyList{
                      Dictionary{{"DeviceLocalName", Value("NoSuchModel_0000")}},
                      Dictionary{{"DeviceIdentifier", Value("NOT_AVAILABLE")}},
                      Dictionary{{"DeviceUserList", Value(platform::Array{Value(1), Value(2)})}}}));
  struct EcgModel {
    std::string identifier;
  } ecg{""};
  EXPECT_EQ(WQAnalytics::ecgDeviceProperties(&ecg),
            (WQAnalytics::PropertyList{Dictionary{{"DeviceIdentifier", Value("NOT_AVAILABLE")}}}));
}

TEST_F(AnalyticsTest, ScreenNames) {
  struct Case {
    const char* screen;
    const char* previous;
    const char* name;
  };
  const Case cases[] = {
      {"ShareReportViewController", "HistorySleepViewController", "HISTORY_SLEEP_SHARE_REPORT"},
      {"ShareReportViewController", "ProfileViewController", "SHARE_REPORT"},
      {"ShareReportViewController", "", "SHARE_REPORT"},
      {"GoalsViewController", "ProfileViewController", "SET_GOALS"},
      {"SignInViewController", "", "SIGN_IN"},
      {"NoSuchViewController", "", "BP_DASHBOARD_LATEST_READING_SCREEN"},
      {"VideoPlayListViewController", "", ""},
      {"PairingAuthorizationErrorViewController", "", ""},
      {"EKGBaseKVQEcgMonitorViewController", "", "EKG_MONITOR_SCREEN"},
      {"TeleHealthPairingCompleteViewController", "", "TELEHEALTH_PAIRING_UNSUCCESSFUL_SCREEN"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(analytics().screenName(c.screen, c.previous), c.name) << c.screen;
  analytics().isSuccessfulTeleHealthPairing = true;
  EXPECT_EQ(analytics().screenName("TeleHealthPairingCompleteViewController", ""),
            "TELEHEALTH_PAIRING_COMPLETE_SCREEN");
}

TEST_F(AnalyticsTest, WhatABaseScreenAndTheDashboardTilesRecord) {
  analytics().trackScreenAppearance("DashboardViewController", "", "");
  analytics().trackScreenAppearance("DashboardViewController", "HistoryViewController", "");
  analytics().trackScreenAppearance("InsightsViewController", "DashboardViewController", "");
  analytics().trackScreenAppearance("GoalsViewController", "", "DashBoardEditGoalScreen");
  analytics().trackScreenAppearance("VideoPlayListViewController", "", "");
  analytics().trackScreenAppearance("UnknownViewController", "", "");
  analytics().trackDashboardScreen("DashboardEKGScreen");
  analytics().trackDashboardScreen("DashBoardOxygen");
  EXPECT_EQ(eventNames(), (std::vector<std::string>{
                              "BP_DASHBOARD_LATEST_READING_SCREEN", "SET_GOALS",
                              "BP_DASHBOARD_LATEST_READING_SCREEN", "DASHBOARD_EKG_SCREEN"}));
}

}  // namespace
}  // namespace apptest
