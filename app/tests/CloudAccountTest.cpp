// The account side of the cloud client against the web-service stand-in: the sign-in road with
// its different-user check and its default records, the initial-details import, the single
// requests (those that send nothing still answer once), the ECG restart and the sign-out reset.
#include <filesystem>

#include "base/AppLanguage.h"
#include "base/Authentication.h"
#include "data/SaveObject.h"
#include "data/UserAppSettings.h"
#include "data/UserEKGSettings.h"
#include "data/UserGoals.h"
#include "data/UserReminder.h"
#include "data/UserWatchSettings.h"
#include "legal/ConsentManager.h"
#include "medication/ReminderDataManager.h"
#include "network/AuthenticationRequestType.h"
#include "platform/app/ApplicationState.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/View.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"
#include "tests/CloudSyncTestSupport.h"
#include "tests/ReminderTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::CloudDataManager;

class CloudAccountTest : public CloudSyncTest {
 protected:
  // Signs in through "/login" and the sign-in answer handler; the handler's one answer.
  Dictionary signInAs(const std::string& typed, const std::string& password) {
    Completions done;
    auto completion = done.completion();
    CloudDataManager::performAuthenticationRequest(
        vantaline::AuthenticationRequestType::login(typed, password, "US"),
        [typed, completion](const Dictionary& answer) {
          CloudDataManager::handleSignInResponse(answer, typed, "US", completion);
        });
    EXPECT_TRUE(runUntilAnswered(done));
    vclock().runFor(1.0);
    EXPECT_EQ(done.count(), 1u);
    return done.last();
  }
  static Value defaultsValue(const char* key) {
    return platform::UserDefaults::standard()->objectForKey(key);
  }
  static std::string upperCased(std::string text) {
    for (char& c : text)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
};

TEST_F(CloudAccountTest, SignInStoresTheTokensAndAnswersWithTheInitialDetails) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setDouble(5, "bloodPressureLastSyncTime");
  defaults->removeObjectForKey("isUserLoggedIn");
  standIn().clearJournal();

  const Dictionary answer = signInAs(upperCased(kEmail), kPassword);
  EXPECT_EQ(requests(), (std::vector<std::string>{"POST /login 200", "GET /init-user 200"}));
  EXPECT_TRUE(answer["data"]["user"].isDictionary()) << "the initial details' answer";
  const auto stored =
      platform::Keychain::string(vantaline::Authentication::keychainService(), "accessToken");
  ASSERT_TRUE(stored);
  EXPECT_EQ(standIn().userOfAccessToken(*stored).has_value(), true);
  EXPECT_NE(*stored, tokens_.accessToken) << "the sign-in's own token";
  EXPECT_TRUE(defaults->boolForKey("isUserLoggedIn"));
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), kEmail) << "kept in lower case";
  // The same user in capitals: nothing wiped.
  EXPECT_EQ(defaultsValue("bloodPressureLastSyncTime"), Value(5.0));
  EXPECT_FALSE(defaults->boolForKey("differentUserLoggedIn"));

  // Another user: the previous user's state goes before the new tokens are stored.
  standIn().addUser("sam.lee@example.org", "Other#Pass-77");
  signInAs("sam.lee@example.org", "Other#Pass-77");
  EXPECT_FALSE(defaultsValue("bloodPressureLastSyncTime").isPresent());
  // The initial details carry the user's country, so their import ran and consumed the flag.
  EXPECT_FALSE(defaults->boolForKey("differentUserLoggedIn"));
  EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), "sam.lee@example.org");
  EXPECT_TRUE(defaults->boolForKey("isUserLoggedIn"));

  // A refused sign-in goes to the completion as it is, and changes nothing.
  const Dictionary refused = signInAs(kEmail, "wrong");
  EXPECT_EQ(refused["errorCode"], Value("INVALID_GRANT"));
  EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), "sam.lee@example.org");
}

// A profile without goals or time preferences: the bundle's defaults fill the settings records it
// lacks, and what the cloud keeps (the watch settings) stays the cloud's. No goals are made: a user
// without them is a new user, whose goals come with the profile set-up.
TEST_F(CloudAccountTest, SignInFillsWhatTheProfileLacksWithTheBundledDefaults) {
  platform::Bundle::setResourceRoot({});
  const auto shipped = platform::Bundle::main().resourcePath() / "DefaultAppSettings-Prod.plist";
  platform::Bundle::setResourceRoot(resources_);
  std::filesystem::copy_file(shipped, resources_ / "DefaultAppSettings-Prod.plist");
  write("NADefaultConfiguration.json",
        R"({"API_CONFIGURATION": {"PROD": {"BASE_URL": "https://api.unused.example"}},
            "ANALYTICS_CONFIGURATION": {"IOS": {"PROD": {"KEY": "analytics-key"}}},
            "APP_SUPPORT_CONFIGURATION": {"APP_MAINTENANCE_URL": {"PROD": ")" +
            standIn().maintenanceURL() + R"("}},
            "DISPLAY_CONFIGURATION": {"BLOODPRESSURE_GOALS": true}})");
  vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  standIn().updateProfile(
      kEmail,
      Dictionary{{"country", "US"},
                 {"watchSettings", Dictionary{{"distanceUnit", "0"},
                                              {"dateFormat", "1"},
                                              {"sleepStartTime", "23"},
                                              {"sleepStopTime", "6"},
                                              {"notification", Dictionary{{"sms", int64_t{0}}}}}}});
  signInAs(kEmail, kPassword);

  auto opened = platform::db::Database::open();
  ASSERT_TRUE(opened);
  auto& database = **opened;
  database.refresh();
  const auto key = Value(std::string(kEmail));
  EXPECT_FALSE(database.object<vantaline::UserGoals>(key))
      << "no goals in the profile: none until the profile set-up";
  auto settings = database.object<vantaline::UserAppSettings>(key);
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->isSynced());
  EXPECT_TRUE(database.object<vantaline::UserEKGSettings>(key));

  auto watch = database.object<vantaline::UserWatchSettings>(key);
  ASSERT_TRUE(watch);
  EXPECT_EQ(watch->distanceUnit(), 0) << "the cloud's, not the defaults' miles";
  EXPECT_EQ(watch->dateFormat(), 1);
  EXPECT_EQ(watch->sleepStartTime(), 23);
  EXPECT_EQ(watch->sleepStopTime(), 6);
  EXPECT_TRUE(watch->isSynced()) << "nothing of it waits to go up over the cloud's copy";
  EXPECT_EQ(watch->notificationValues().get("sms"), Value(int64_t{1}))
      << "the notification switches are the phone's";
}

TEST_F(CloudAccountTest, TheInitialDetailsStoreReadingsAndTheECGFlagsForACloudUser) {
  auto defaults = platform::UserDefaults::standard();
  auto reading = [](int hour) {
    return Value(Dictionary{{"measurementDate", readingStart(hour * 60)},
                            {"modifiedDate", int64_t{1699990000000}},
                            {"timeZone", "32400"},
                            {"systolic", "118"},
                            {"diastolic", "76"},
                            {"pulse", "64"}});
  };
  defaults->setBool(true, "differentUserLoggedIn");
  CloudDataManager::importInitialDetails(
      Dictionary{{"bp", Array{reading(0), reading(1)}}, {"ekg", Array{}}});
  ASSERT_TRUE(vclock().runUntil([&] { return storedReading(readingStart(60)).has_value(); }, 60.0));
  EXPECT_EQ(storedReading(readingStart(0))->systolic(), 118);
  EXPECT_EQ(defaultsValue("ekgDataAvailableInCloud"), Value(false));
  EXPECT_FALSE(defaults->boolForKey("differentUserLoggedIn"));

  CloudDataManager::importInitialDetails(
      Dictionary{{"ekg", Array{Value(Dictionary{{"deviceType", "other"}}),
                               Value(Dictionary{{"deviceType", "KVQDeviceTypeQuillon"}})}}});
  EXPECT_TRUE(defaults->boolForKey("ekgDataAvailableInCloud"));
  EXPECT_TRUE(defaults->boolForKey("ekgDataFromPulsorMobile6LAvailableInCloud"));

  // Without cloud storage: no readings, no flags, and the different-user flag stays.
  setCloudUser(false);
  defaults->setBool(true, "differentUserLoggedIn");
  defaults->removeObjectForKey("ekgDataAvailableInCloud");
  CloudDataManager::importInitialDetails(Dictionary{{"bp", Array{reading(2)}}, {"ekg", Array{}}});
  vclock().runFor(5.0);
  EXPECT_FALSE(storedReading(readingStart(120)).has_value());
  EXPECT_FALSE(defaultsValue("ekgDataAvailableInCloud").isPresent());
  EXPECT_TRUE(defaults->boolForKey("differentUserLoggedIn"));
}

TEST_F(CloudAccountTest, SingleRequestsThatSendNothingStillAnswerOnce) {
  platform::UserDefaults::standard()->removeObjectForKey("countrySelection");
  standIn().clearJournal();
  struct Case {
    const char* name;
    std::function<void(vantaline::ResponseCompletion)> start;
  };
  const std::vector<Case> cases{
      {"heart education without a country",
       [](auto c) { CloudDataManager::fetchHeartEducationArticle(c); }},
      {"push token update without a token",
       [](auto c) { CloudDataManager::updatePushNotificationToken(c); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Completions done;
    c.start(done.completion());
    ASSERT_TRUE(runUntilAnswered(done));
    vclock().runFor(1.0);
    EXPECT_EQ(done.count(), 1u);
    EXPECT_EQ(done.last(), (Dictionary{{"success", false}}));
  }
  EXPECT_TRUE(standIn().journal().empty());

  // Removing a push token that was never stored sends nothing and does not answer.
  platform::UserDefaults::standard()->removeObjectForKey("pushNotificationToken");
  Completions removal;
  CloudDataManager::deletePushToken(removal.completion());
  vclock().runFor(5.0);
  EXPECT_EQ(removal.count(), 0u);
  EXPECT_TRUE(standIn().journal().empty());

  platform::UserDefaults::standard()->setObject(Value("us"), "countrySelection");
  Completions article;
  CloudDataManager::fetchHeartEducationArticle(article.completion());
  ASSERT_TRUE(runUntilAnswered(article));
  EXPECT_EQ(standIn().journal().size(), 1u);

  // The settings' article flag is kept in the defaults and the user's profile.
  Completions handled;
  CloudDataManager::handleHeartEducationArticleResponse(
      Dictionary{{"success", true}, {"data", Dictionary{{"cmsArticleAvailable", true}}}},
      handled.completion());
  EXPECT_EQ(handled.count(), 1u);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("cmsArticleAvailable"));
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->isHeartEducationArticleAvailable());
}

TEST_F(CloudAccountTest, AppStatisticsCarryTheDayStartAndTheOffset) {
  platform::TimeZone::setDefault(platform::TimeZone::create("Etc/GMT-2"));  // two hours east
  standIn().clearJournal();
  for (int i = 0; i < 2; ++i) {
    Completions done;
    CloudDataManager::sendAppStatistics(done.completion());
    ASSERT_TRUE(runUntilAnswered(done));
    vclock().runFor(600.0);
  }
  platform::TimeZone::setDefault(std::nullopt);
  const auto journal = standIn().journal();
  ASSERT_EQ(journal.size(), 2u);
  auto first = platform::Json::parse(journal[0].body);
  auto second = platform::Json::parse(journal[1].body);
  ASSERT_TRUE(first && second);
  // 2023-11-15 00:00 at +2 h, which the clock's 2023-11-14 22:13:20 UTC already is.
  EXPECT_EQ((*first)["date"], Value("1699999200000"));
  EXPECT_EQ((*second)["date"], (*first)["date"]);
  EXPECT_EQ((*first)["timeZone"], Value("7200"));
}

TEST_F(CloudAccountTest, TheReminderUploadCarriesItsDateAndTheOffsetTwice) {
  platform::TimeZone::setDefault(platform::TimeZone::create("Etc/GMT+5"));  // five hours west
  standIn().clearJournal();
  Completions done;
  CloudDataManager::uploadReminderSettings(done.completion());
  ASSERT_TRUE(runUntilAnswered(done));
  platform::TimeZone::setDefault(std::nullopt);
  const auto journal = standIn().journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].path, "/settings");
  auto body = platform::Json::parse(journal[0].body);
  ASSERT_TRUE(body);
  const Value& sent = (*body)["measurements"][0];
  EXPECT_EQ(sent["measurementDateFrom"], Value(int64_t{1700000000000}));
  EXPECT_EQ(sent["timeZone"], Value("-18000"));
  EXPECT_EQ(sent["timeZoneDevice"], Value("-18000"));
  EXPECT_TRUE(sent["reminder"].isArray());
}

// The ECG reminder has its own settings: the upload leaves it out and does not mark it; a
// reminder changed while the upload runs waits for the next one.
TEST_F(CloudAccountTest, TheReminderUploadLeavesTheEcgReminderOutAndKeepsAChangeMadeMeanwhile) {
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  for (int64_t id : {int64_t{1}, int64_t{2}, vantaline::UserReminder::ecgReminderId}) {
    vantaline::UserReminder reminder;
    reminder.setId(id);
    ASSERT_TRUE(
        (*database)->write([&] { vantaline::UserReminder::save(reminder, false, **database); }));
  }
  standIn().clearJournal();
  standIn().addFault("/settings", sim::WebServiceStandIn::Fault::held());
  Completions done;
  CloudDataManager::uploadReminderSettings(done.completion());
  ASSERT_TRUE(runUntilHeld());
  vclock().runFor(5.0);
  auto edited = (*database)->object<vantaline::UserReminder>(Value(int64_t{2}));
  ASSERT_TRUE(edited);
  vantaline::UserReminder changed(edited->detachedCopy());
  changed.setHour(7);
  ASSERT_TRUE(
      (*database)->write([&] { vantaline::UserReminder::save(changed, false, **database); }));
  standIn().releaseHeld();
  ASSERT_TRUE(runUntilAnswered(done));
  vclock().runFor(1.0);

  auto body = platform::Json::parse(standIn().journal().at(0).body);
  ASSERT_TRUE(body);
  std::vector<Value> sent;
  for (const Value& reminder : *(*body)["measurements"][0]["reminder"].asArray())
    sent.push_back(reminder["id"]);
  EXPECT_EQ(sent, (std::vector<Value>{Value(int64_t{1}), Value(int64_t{2})}));
  (*database)->refresh();
  auto syncOf = [&](int64_t id) {
    return (*database)->object<vantaline::UserReminder>(Value(id))->syncTimestamp();
  };
  EXPECT_GT(syncOf(1), 0);
  EXPECT_EQ(syncOf(2), 0) << "changed during the upload";
  EXPECT_EQ(syncOf(vantaline::UserReminder::ecgReminderId), 0) << "never sent";
}

// The user reminders' synchronisation plans their notifications again; the removal before it
// takes the measurement reminders' blood-pressure ones too ("bp"), which are planned again after.
TEST_F(CloudAccountTest, TheUserRemindersSynchronisationLeavesTheMeasurementRemindersPlanned) {
  storeReminder(makeReminder("R", "measure", 1234, {{8, 5, {"monday"}}}));
  vantaline::UserReminder user;
  user.setId(1);
  user.setHour(10);
  user.setMinute(0);
  user.setEnabled(true);
  user.setDays(
      {vantaline::ReminderDay(std::nullopt, "monday", true, vantaline::ReminderSkipState::none)});
  user.setSyncTimestamp(user.updatedTimestamp());
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] { (*database)->add(user, platform::db::UpdatePolicy::all); }));
  vantaline::ReminderDataManager::replanAllReminderNotifications();
  vclock().runFor(1.0);
  auto pending = [] {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      ids.push_back(request.identifier);
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  ASSERT_EQ(pending(), std::vector<std::string>{"bpNotificationKey_R_1234_2_8_5"});
  standIn().clearJournal();
  vantaline::SynchronizationManager::shared().syncReminderSettings();
  ASSERT_TRUE(vclock().runUntil([&] { return standIn().requestCount() >= 1; }, 60.0));
  vclock().runFor(5.0);
  EXPECT_EQ(pending(), (std::vector<std::string>{"bpNotificationKey_R_1234_2_8_5", "bp_2_10_0"}));
}

// A reminder changed while its upload runs is not marked by that upload's answer: the upload goes
// on and sends it again with the change.
TEST_F(CloudAccountTest, AReminderChangedDuringItsUploadWaitsForTheNext) {
  for (const char* id : {"A", "B"}) {
    auto reminder = makeReminder(id, "measure", 1, {{8, 0, {"monday"}}});
    reminder.setSyncTimestamp(0);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { vantaline::saveObject(reminder, false, **database); }));
  }
  vclock().runFor(1.0);
  auto waiting = [] {
    std::vector<std::string> ids;
    for (const Value& entry : vantaline::ReminderDataManager::remindersForUpload(-1))
      ids.push_back(entry["id"].stringOr(""));
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  ASSERT_EQ(waiting(), (std::vector<std::string>{"A", "B"}));
  standIn().addFault("/v2/sync/reminder", sim::WebServiceStandIn::Fault::held());
  Completions done;
  CloudDataManager::uploadVitalData(vantaline::VitalDataCategory::reminder, done.completion());
  ASSERT_TRUE(runUntilHeld());
  vclock().runFor(2.0);
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    auto stored = (*database)->object<vantaline::Reminder>(Value("A"));
    ASSERT_TRUE(stored);
    vantaline::Reminder edited = stored->detachedWithTimes();
    auto times = edited.reminderList();
    times.front().setHour(9);
    ASSERT_TRUE((*database)->write([&] { edited.update(times, std::nullopt, **database); }));
  }
  standIn().releaseHeld();
  ASSERT_TRUE(runUntilAnswered(done));
  vclock().runFor(1.0);
  // The upload goes on with what still waits: the changed reminder with its new time.
  std::vector<std::string> sent;
  for (const auto& entry : standIn().journal()) {
    if (entry.method != "POST" || entry.path != "/v2/sync/reminder")
      continue;
    auto body = platform::Json::parse(entry.body);
    ASSERT_TRUE(body);
    std::vector<std::string> batch;
    for (const Value& reminder : *(*body)["reminders"].asArray())
      batch.push_back(reminder["id"].stringOr("") +
                      reminder["reminderList"][0]["hour"].description());
    std::sort(batch.begin(), batch.end());
    std::string joined;
    for (const std::string& item : batch)
      joined += item;
    sent.push_back(joined);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"A8B8", "A9"}));
  EXPECT_TRUE(waiting().empty());
}

TEST_F(CloudAccountTest, TheECGRestartAndTheSignOutResetForgetTheirState) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setDouble(12, "ekgLastSyncTime");
  defaults->setDouble(3, "ekgNextPageKey");
  CloudDataManager::restartEKGSync();
  EXPECT_FALSE(defaultsValue("ekgLastSyncTime").isPresent());
  EXPECT_FALSE(defaultsValue("ekgNextPageKey").isPresent());

  auto& consents = vantaline::ConsentManager::shared();
  consents.isInitialized = true;
  defaults->setObject(Value("cached"), "onlineConsentCachingKey");
  // The app language is applied again, with its layout direction.
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  CloudDataManager::resetAfterSignOut();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(vantaline::appLocalizedLanguage(), "en-US");
  EXPECT_EQ(platform::ui::View::defaultSemanticContentAttribute(),
            platform::ui::SemanticContentAttribute::forceLeftToRight);
  EXPECT_FALSE(defaultsValue("isUserLoggedIn").isPresent());
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(consents.isInitialized);
  EXPECT_TRUE(consents.consents.empty());
  EXPECT_FALSE(defaultsValue("onlineConsentCachingKey").isPresent());
  EXPECT_TRUE(vantaline::ConsentClientStandIn::shared()->clearCount() > 0);
}

TEST_F(CloudAccountTest, TheManagerHoldsABackgroundTaskAndAnswersAForcedSignOut) {
  auto& application = platform::ApplicationState::shared();
  auto& manager = CloudDataManager::shared();
  EXPECT_NE(manager.bgTask(), platform::ApplicationState::invalidBackgroundTask);
  EXPECT_EQ(application.runningBackgroundTasks(), std::vector<std::string>{"CloudDataManager"});
  application.expireBackgroundTasks();
  EXPECT_TRUE(log_->contains("app moving to suspended state"));
  EXPECT_EQ(manager.bgTask(), platform::ApplicationState::invalidBackgroundTask);

  ASSERT_TRUE(vantaline::Authentication::isUserLoggedIn());
  platform::NotificationCenter::defaultCenter().post("forceLogoutUser");
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(defaultsValue("isUserLoggedIn").isPresent());
}

TEST(CloudAnswerTest, TheMedicineListPathAndFileAreReadOnlyWhenWellFormed) {
  std::vector<std::optional<std::string>> paths;
  auto keep = [&](std::optional<std::string> path) { paths.push_back(std::move(path)); };
  CloudDataManager::handleTextDataResponse(Dictionary{{"success", true}, {"data", "a/b.json"}},
                                           keep);
  CloudDataManager::handleTextDataResponse(Dictionary{{"success", false}, {"data", "a"}}, keep);
  CloudDataManager::handleTextDataResponse(Dictionary{{"success", true}, {"data", 3}}, keep);
  EXPECT_EQ(paths,
            (std::vector<std::optional<std::string>>{"a/b.json", std::nullopt, std::nullopt}));

  struct Case {
    std::optional<std::string> bytes;
    std::optional<size_t> entries;
  };
  for (const auto& c : std::vector<Case>{{R"([{"id":1},{"id":2}])", 2},
                                         {R"([{"id":1},3])", std::nullopt},
                                         {R"({"id":1})", std::nullopt},
                                         {"not json", std::nullopt},
                                         {std::nullopt, std::nullopt}}) {
    SCOPED_TRACE(c.bytes.value_or("(none)"));
    std::optional<platform::Data> bytes;
    if (c.bytes)
      bytes = platform::Data::fromString(*c.bytes);
    int calls = 0;
    CloudDataManager::decodeDictionaryList(
        bytes, [&](std::optional<Array> list, std::optional<platform::Data> handed) {
          ++calls;
          EXPECT_EQ(list ? std::optional<size_t>(list->size()) : std::nullopt, c.entries);
          EXPECT_EQ(handed.has_value(), bytes.has_value());
        });
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
}  // namespace apptest
