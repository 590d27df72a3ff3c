/*
 * Checks what a sign-out takes away and what it leaves behind. Each test seeds user defaults, and
 * where needed the keychain, files, databases or shared managers, then signs out through the data
 * manager and looks at what is left. Passing true to the full clearing call keeps the users'
 * database files, and passing false deletes them. Some of the work is queued on the main run loop,
 * so most tests run that loop until it is idle before they check. The defaults, the push manager
 * and the other shared objects are process-wide, so a test puts back the hooks it sets.
 */
#include "analytics/PushAndInAppManager.h"
#include "data/EKGRecord.h"
#include "data/Record.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "legal/ConsentManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "region/RegionSettingsManager.h"
#include "settings/TutorialOverlayManager.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Keychain;
using platform::UserDefaults;
using platform::Value;
using vantaline::Authentication;
using vantaline::Record;

// The ASSERT macros in the static helpers leave only the helper, not the test that called it.
// After a failed helper the test body runs on, so later failures may just be consequences of the
// first one.
class DataManagerSignOutTest : public DataTest {
 protected:
  // One test points the bundle at its own resource folder. Clearing the root here, before the base
  // fixture tears down, keeps that folder from being used by the tests that follow.
  void TearDown() override {
    platform::Bundle::setResourceRoot({});
    DataTest::TearDown();
  }
  // Writes to whichever file is the default configuration at that moment, so the caller's sign-in
  // state decides whose record it becomes. The start date doubles as the value the tests later
  // pass to Record::find.
  static void writeRecord(int64_t startDate) {
    auto database = openDefault();
    ASSERT_TRUE(database);
    Record record;
    record.setStartDate(startDate);
    ASSERT_TRUE(database->write([&] { record.saveAsChanged(*database); }));
  }
  // The order matters: sign in first, then open, so that the default configuration points at this
  // user's file when the record is written. The file name drops the hyphen of the id: "user-1" is
  // checked as userFile("user1").
  static void signInAndWrite(const std::string& user, int64_t startDate) {
    signInCloud(user, "client");
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    writeRecord(startDate);
  }
  // Looks at presence, not at the value, so the tests can store true under a key whatever type the
  // app keeps there.
  static bool hasKey(const char* key) {
    return UserDefaults::standard()->objectForKey(key).isPresent();
  }
  static void touch(const fs::path& path) {
    ASSERT_TRUE(platform::files::writeTextAtomically(path, "x"));
  }
};

// Covers the variant that keeps the database: the session's traces go, the user's file stays on
// disk, and record 4242 is found again once the same user signs in.
TEST_F(DataManagerSignOutTest, KeepingTheDatabaseTheSameUserFindsHisRecordAgain) {
  auto defaults = UserDefaults::standard();
  defaults->setObject(Value("bWVAaGVyZS5jb20="), "emailAddress");
  for (const char* key :
       {"isUserLoggedIn", "bloodPressureLastSyncTime", "ekgNextPageKey", "authorised",
        "isBCMDisclaimerDisplayed", "showForBPDashboard", "overViewDataOrderList",
        "onlineConsentCachingKey", "savedMigrationStatus", "tdGlobalCurrentCopyingVital",
        "ActivityPartial_HKQuantityTypeIdentifierStepCount",
        "ActivityPartial_HKQuantityTypeIdentifierDistanceWalkingRunning"})
    defaults->setBool(true, key);
  defaults->setInteger(77, "tokenGeneratedTimestamp");
  // The health store's kept failures outlive the user.
  defaults->setObject(Value(platform::Data::fromString(R"([{"type":"read"}])")),
                      "appleHealthErrorKey");
  ASSERT_TRUE(Keychain::setString("a", Authentication::keychainService(), "accessToken"));
  vantaline::TutorialOverlayDetails details;
  // The item names are themselves the defaults keys of the shown marks. Only overlayShownB gets a
  // mark, so the clearing also meets a listed name that has none.
  for (const char* name : {"overlayShownA", "overlayShownB"}) {
    vantaline::TutorialOverlayDetailItem item;
    item.name = name;
    details.messages.push_back(item);
  }
  vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList = {details};
  defaults->setBool(true, "overlayShownB");
  vantaline::ConsentManager::shared().isInitialized = true;
  vantaline::ConnectivityManager::shared().vitalDataDict.set("k", Value(1));
  signInAndWrite("user-1", 4242);

  manager().clearAllUserData(true);
  platform::RunLoop::main().runUntilIdle();

  // The default configuration has moved back to the default file while the file of user-1 is still
  // on disk: the sign-out switches files without deleting.
  EXPECT_EQ(platform::db::Configuration::defaultConfiguration().fileURL, defaultFile());
  EXPECT_TRUE(fs::exists(userFile("user1")));
  EXPECT_FALSE(Authentication::isUserLoggedIn());
  for (const char* key :
       {"isUserLoggedIn", "bloodPressureLastSyncTime", "ekgNextPageKey", "authorised",
        "isBCMDisclaimerDisplayed", "showForBPDashboard", "overViewDataOrderList",
        "onlineConsentCachingKey", "savedMigrationStatus", "tdGlobalCurrentCopyingVital",
        "tokenGeneratedTimestamp", "ActivityPartial_HKQuantityTypeIdentifierStepCount",
        "ActivityPartial_HKQuantityTypeIdentifierDistanceWalkingRunning"})
    EXPECT_FALSE(hasKey(key)) << key;
  // The address survives only because the database is kept; the full variant's test expects the
  // same key to be gone.
  EXPECT_TRUE(hasKey("emailAddress"));
  EXPECT_TRUE(hasKey("appleHealthErrorKey"));
  EXPECT_FALSE(hasKey("overlayShownB")) << "an overlay tutorial's shown mark goes";
  EXPECT_FALSE(Keychain::string(Authentication::keychainService(), "accessToken"));
  EXPECT_FALSE(Keychain::string(Authentication::keychainService(), "idToken"));
  EXPECT_FALSE(vantaline::ConsentManager::shared().isInitialized);
  EXPECT_TRUE(vantaline::ConsentClientStandIn::shared()->clearCount() > 0);
  EXPECT_TRUE(vantaline::ConnectivityManager::shared().vitalDataDict.empty());

  // Signed out, the record is not in the file in force.
  {
    // The inner block lets go of this handle on the default file before the user signs in again
    // and the configuration changes.
    auto database = openDefault();
    EXPECT_FALSE(Record::find(4242, *database));
  }
  signInCloud("user-1", "client");
  // The expected list has a single true, so a second result would fail the test just as a false
  // one would.
  EXPECT_EQ(openAndWait(), std::vector<bool>{true});
  auto database = openDefault();
  ASSERT_TRUE(database);
  EXPECT_TRUE(Record::find(4242, *database));
}

// The recording goes into the default file, and record 5 into the file of user-1. After the
// sign-out the default file is in force again and must still hold the recording.
TEST_F(DataManagerSignOutTest, KeepingTheDatabaseKeepsTheECGRecordsOfTheFileInForce) {
  // A recording kept in the default file while nobody was signed in.
  ASSERT_TRUE(manager().openDatabaseSynchronously());
  {
    auto database = openDefault();
    ASSERT_TRUE(database);
    vantaline::EKGRecord record;
    record.setUuid("kept-recording");
    record.setIsGuestUser(true);
    ASSERT_TRUE(database->write([&] { database->add(record, platform::db::UpdatePolicy::all); }));
  }
  signInAndWrite("user-1", 5);

  manager().clearAllUserData(true);
  platform::RunLoop::main().runUntilIdle();

  auto database = openDefault();
  ASSERT_TRUE(database);
  EXPECT_TRUE(vantaline::EKGRecord::find("kept-recording", *database));
}

TEST_F(DataManagerSignOutTest, TheOfflineUserKeepsIdAndSaltAcrossASignOut) {
  ASSERT_TRUE(Authentication::saveOfflineCredentials("0123456789abcdef0123456789abcdef", "s"));
  markSignedIn();
  EXPECT_EQ(openAndWait(), std::vector<bool>{true});
  writeRecord(99);

  manager().clearAllUserData(true);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(Authentication::idTokenOffline(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(Authentication::saltKeyOffline(), "s");

  // The sign-out dropped the signed-in state, so it is set again. The id and the salt are not
  // saved a second time: the reopening relies on the ones that survived.
  markSignedIn();
  EXPECT_EQ(openAndWait(), std::vector<bool>{true});
  EXPECT_TRUE(Record::find(99, *openDefault()));
  EXPECT_TRUE(filesStartingWith("0123456789abcdef0123456789abcdef.db.damaged").empty());
}

// Two users have files here, and only user-2 is signed in at the end. The file of "other"
// therefore shows that the deletion reaches beyond the current user.
TEST_F(DataManagerSignOutTest, TheFullVariantDeletesEveryFileAndLeavesAUsableDefaultFile) {
  signInAndWrite("other", 1);
  signInAndWrite("user-2", 2);
  UserDefaults::standard()->setObject(Value("x"), "emailAddress");
  const fs::path ecg = root_ / "ecg-recordings";
  // The subfolder checks that the recordings folder is emptied completely, folders included, while
  // the folder itself stays.
  ASSERT_TRUE(platform::files::createDirectories(ecg / "nested"));
  touch(ecg / "r1.qrd");
  manager().ecgFilesDirectory = [ecg] { return ecg.string(); };
  const fs::path tmp = platform::Sandbox::tmp();
  // Three names probe the matching in the temporary folder: report-ECG-1.pdf and ecg-2.pdf must
  // go, while myecg.pdf stays, so merely containing "ecg" is not enough.
  touch(tmp / "report-ECG-1.pdf");
  touch(tmp / "ecg-2.pdf");
  touch(tmp / "myecg.pdf");
  touch(platform::Sandbox::documents() / "ecgfiles-images" / "a.png");
  // This folder and the next differ only in the case of their first letter. On a case-sensitive
  // file system they are two folders, so each gets a file of its own.
  touch(platform::Sandbox::documents() / "standardReport" / "r.pdf");
  // The report history's downloads of standard reports.
  touch(platform::Sandbox::documents() / "StandardReport" / "Health report.pdf");
  touch(platform::Sandbox::documents() / "MeasurementsReport.xlsx");

  manager().clearAllUserData(false);
  platform::RunLoop::main().runUntilIdle();
  manager().ecgFilesDirectory = nullptr;

  EXPECT_FALSE(fs::exists(userFile("other")));
  EXPECT_FALSE(fs::exists(userFile("user2")));
  EXPECT_FALSE(hasKey("emailAddress"));
  EXPECT_TRUE(fs::exists(ecg));
  EXPECT_TRUE(platform::files::list(ecg)->empty());
  EXPECT_FALSE(fs::exists(tmp / "report-ECG-1.pdf"));
  EXPECT_FALSE(fs::exists(tmp / "ecg-2.pdf"));
  EXPECT_TRUE(fs::exists(tmp / "myecg.pdf"));
  // Here the folder goes as a whole, whereas standardReport below is only emptied.
  EXPECT_FALSE(fs::exists(platform::Sandbox::documents() / "ecgfiles-images"));
  EXPECT_TRUE(fs::exists(platform::Sandbox::documents() / "standardReport"));
  EXPECT_FALSE(fs::exists(platform::Sandbox::documents() / "standardReport" / "r.pdf"));
  EXPECT_FALSE(fs::exists(platform::Sandbox::documents() / "StandardReport" / "Health report.pdf"));
  EXPECT_FALSE(fs::exists(platform::Sandbox::documents() / "MeasurementsReport.xlsx"));

  // The default file was opened after the deletion: it is there, fresh and usable.
  EXPECT_EQ(platform::db::Configuration::defaultConfiguration().fileURL, defaultFile());
  EXPECT_TRUE(fs::exists(defaultFile()));
  // The write proves that the new default file opens and accepts data.
  writeRecord(3);
  EXPECT_FALSE(Record::find(1, *openDefault()));

  // A second sign-out finds nothing left to remove and does no harm.
  manager().clearAllUserData(false);
  platform::RunLoop::main().runUntilIdle();
  // This write is the actual check: the helper asserts that the database still opens and takes a
  // record.
  writeRecord(4);
}

// Both passes check right after the call, before the run loop runs, so the push changes must
// happen within the call itself. Without a country only the external user id goes; with "DE"
// stored, push is also disabled and in-app messages are paused.
TEST_F(DataManagerSignOutTest, PushIsSwitchedOffOnlyWhenACountryIsKnown) {
  auto& push = vantaline::PushAndInAppManager::shared();
  push.setExternalUserId("user");
  manager().clearAllUserData(true);
  EXPECT_TRUE(push.isPushEnabled());
  EXPECT_FALSE(push.areInAppMessagesPaused());
  EXPECT_FALSE(push.externalUserId());

  UserDefaults::standard()->setObject(Value("DE"), "countrySelection");
  // The first pass removed the id, so it is set again; otherwise the last check would pass with
  // nothing to remove.
  push.setExternalUserId("user");
  manager().clearAllUserData(true);
  EXPECT_FALSE(push.isPushEnabled());
  EXPECT_TRUE(push.areInAppMessagesPaused());
  EXPECT_FALSE(push.externalUserId());
  // Runs the work queued by both sign-outs, so that none of it is left over for a later test.
  platform::RunLoop::main().runUntilIdle();
}

TEST_F(DataManagerSignOutTest, AForcedSignOutShowsSignInAndLeavesNoTokens) {
  signInAndWrite("user-3", 1);
  touch(platform::Sandbox::documents() / "ProfilePic.png");
  int shown = 0;
  // The lambda refers to a local counter, so it has to be taken off the manager before the test
  // returns.
  manager().signInPresenter = [&] { ++shown; };

  manager().resetToSignIn();
  platform::RunLoop::main().runUntilIdle();
  manager().signInPresenter = nullptr;

  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(fs::exists(platform::Sandbox::documents() / "ProfilePic.png"));
  EXPECT_FALSE(Keychain::string(Authentication::keychainService(), "idToken"));
  EXPECT_FALSE(Authentication::isUserLoggedIn());
  // The forced sign-out keeps the user's database, like the variant called with true.
  EXPECT_TRUE(fs::exists(userFile("user3")));
}

TEST_F(DataManagerSignOutTest, HistoryChoicesOfTheBundledTableAreRemoved) {
  const fs::path resources = root_ / "resources";
  // The "key" value of an entry is the prefix of the defaults names: "bp" leads to
  // bpHistoryViewTypeList and bpHistorySelectedGraphChoice. The second entry has no "key" and must
  // do no harm. "weight" is not in the table, so its choice stays.
  auto table = platform::PropertyList::serializeXML(
      Value(platform::Array{Value(platform::Dictionary{{"key", Value("bp")}}),
                            Value(platform::Dictionary{{"other", Value("x")}})}));
  ASSERT_TRUE(table);
  ASSERT_TRUE(platform::files::writeFileAtomically(resources / "HistoryOptions.plist", *table));
  platform::Bundle::setResourceRoot(resources);
  auto defaults = UserDefaults::standard();
  defaults->setBool(true, "bpHistoryViewTypeList");
  defaults->setBool(true, "bpHistorySelectedGraphChoice");
  defaults->setBool(true, "weightHistoryViewTypeList");

  manager().clearSignedInState();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(hasKey("bpHistoryViewTypeList"));
  EXPECT_FALSE(hasKey("bpHistorySelectedGraphChoice"));
  EXPECT_TRUE(hasKey("weightHistoryViewTypeList"));
}

// A notice that arrived for the signed-out user leaves nothing for the next one: no in-app
// message to fetch, no partner banner or partner screen, no partner cardiogram tile.
TEST_F(DataManagerSignOutTest, TheSignedOutUsersNoticeMarksGo) {
  auto defaults = UserDefaults::standard();
  defaults->setObject(Value("message-of-the-last-user"), "uuid");
  for (const char* key :
       {"showInAppMessage", "showZLTDashboardBanner", "navigateToZLTScreen", "showCardioTile"})
    defaults->setBool(true, key);
  manager().clearSignedInState();
  platform::RunLoop::main().runUntilIdle();
  for (const char* key : {"uuid", "showInAppMessage", "showZLTDashboardBanner",
                          "navigateToZLTScreen", "showCardioTile"})
    EXPECT_FALSE(hasKey(key)) << key;
}

TEST_F(DataManagerSignOutTest, PendingReminderAndEcgNotificationsGoAndTheBadgeIsCleared) {
  auto& center = platform::UserNotificationCenter::current();
  const std::vector<std::string> removed = {"reminder-7",
                                            "ekgAnalysisDone",
                                            "bpMorning",
                                            "medication-2",
                                            "weightDaily",
                                            "restingHeartRateCheck",
                                            "temperatureNotificationKey-1",
                                            "oxygenNotificationKey-2",
                                            "generalNotificationKey-3"};
  const std::vector<std::string> kept = {"insightsWeekly", "appUpdate"};
  // The removed ids are added first and the kept ones last, in the order in which the final
  // comparison expects them.
  for (const auto& ids : {removed, kept}) {
    for (const auto& id : ids) {
      platform::NotificationRequest request;
      request.identifier = id;
      center.add(request);
    }
  }
  // A badge other than zero makes the change visible: it is still 5 right after the call and 0
  // once the loop has run.
  platform::ApplicationState::shared().setApplicationIconBadgeNumber(5);

  manager().clearAllUserData(true);
  EXPECT_EQ(platform::ApplicationState::shared().applicationIconBadgeNumber(), 5);  // queued
  platform::RunLoop::main().runUntilIdle();

  std::vector<std::string> left;
  for (const auto& request : center.pendingRequests())
    left.push_back(request.identifier);
  // Comparing whole lists catches both an id that should have gone and one that was removed by
  // mistake.
  EXPECT_EQ(left, kept);
  EXPECT_EQ(platform::ApplicationState::shared().applicationIconBadgeNumber(), 0);
}

}  // namespace
}  // namespace apptest
