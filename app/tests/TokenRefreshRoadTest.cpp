// Signed-in requests on the roads of the started app when their user signs out while they are
// under way, and another user signs in on the same phone: a renewal of the token, the sync
// waiting behind it, a download on its way.
#include <algorithm>

#include "account/SignInTableViewCell.h"
#include "account/SignInViewController.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "network/TokenRefreshQueueManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tests/AppTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using platform::Value;
using vantaline::Authentication;

class TokenRefreshRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    standIn_->releaseHeld();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

  // A user signed in at the stand-in with a synced profile, past the profile set-up, as an
  // earlier sign-in left the phone; the app started on his dashboard.
  void startSignedIn(const std::string& email) {
    signInAtStandIn(standIn(), email, kPassword);
    markUserSignedIn(email);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(email);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    standIn().updateProfile(email, {{"country", Value("US")},
                                    {"goals", platform::Dictionary{{"steps", Value("8000")}}}});
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
    markTutorialsSeen();
    vantaline::launchApplication();
    settleRunLoop(app());
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 10);
  }

  // Signed out, the sign-in screen shows the last user's address: another user deletes it, types
  // his own and confirms the change of address.
  void signInOnTheScreen(const std::string& email) {
    auto screen = std::dynamic_pointer_cast<vantaline::SignInViewController>(innermostAppScreen());
    ASSERT_TRUE(screen) << "signed out, the sign-in screen is shown";
    auto cell = screen->signInCell();
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell->emailTextField));
    while (!cell->emailTextField->text().empty())
      ASSERT_TRUE(app().deleteBackward());
    ASSERT_TRUE(app().type(email));
    ASSERT_TRUE(app().type(cell->passwordTextField, kPassword));
    ASSERT_TRUE(app().tap(cell->dashboardButton));
    app().advance(1);
    if (auto alert = shownAlert();
        alert && alert->tag() == vantaline::SignInViewController::differentEmailAlertTag)
      alert->positiveButtonAction();
    app().advance(0.81);
    settleRunLoop(app(), 5);
  }

  // An hour later the token has run out; the network's return starts its renewal, whose answer
  // the stand-in holds back while the sync's requests wait behind it.
  void holdTheRenewalAnHourLater() {
    settleRunLoop(app(), 3700);
    standIn().addFault("/login", sim::WebServiceStandIn::Fault::held());
    setOnline(false);
    settleRunLoop(app(), 1);
    setOnline(true);
    settleRunLoop(app(), 1);
    ASSERT_EQ(standIn().heldCount(), 1u) << "the renewal waits for its answer";
    ASSERT_GT(vantaline::TokenRefreshQueueManager::shared().operationQueue()->operationCount(), 0u)
        << "the sync's requests wait behind it";
  }

  static std::string stored(const char* item) {
    return platform::Keychain::string(Authentication::keychainService(), item).value_or("");
  }

  std::vector<std::string> requested() const {
    std::vector<std::string> sent;
    for (const auto& entry : standIn_->journal())
      sent.push_back(entry.method + " " + entry.path);
    return sent;
  }

  static constexpr const char* kPassword = "Road#Pass-11";
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// Ada's phone renews her token as the network comes back, and the answer is slow to come; she
// signs out meanwhile and Bea signs in. Ada's late answer must not become Bea's sign-in: Bea's
// requests carry Bea's token, and what comes down into Bea's records is Bea's.
TEST_F(TokenRefreshRoadTest, ARenewalAnsweredAfterAnotherUserSignedInIsNotTaken) {
  const std::string ada = "ada.first@example.org";
  const std::string bea = "bea.second@example.org";
  standIn().addUser(ada, kPassword);
  const std::string beaId = standIn().addUser(bea, kPassword);
  standIn().updateProfile(
      bea, {{"country", Value("US")}, {"goals", platform::Dictionary{{"steps", Value("8000")}}}});
  const int64_t taken =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) - 3'600'000;
  standIn().storeRecords(ada, "/v2/sync/bp",
                         {platform::Dictionary{{"measurementDate", Value(taken)},
                                               {"modifiedDate", Value(taken)},
                                               {"timeZone", Value("0")},
                                               {"systolic", Value("151")},
                                               {"diastolic", Value("93")},
                                               {"pulse", Value("70")},
                                               {"measurementLocalDate", Value(taken)}}});
  startSignedIn(ada);

  holdTheRenewalAnHourLater();

  signOutOnTheProfile(app());
  signInOnTheScreen(bea);
  ASSERT_EQ(standIn().heldCount(), 1u) << "Bea signed in while the renewal still waited";
  ASSERT_EQ(standIn().userOfAccessToken(stored("accessToken")), beaId) << "Bea is signed in";

  standIn().clearJournal();
  standIn().releaseHeld();
  settleRunLoop(app(), 30);

  EXPECT_EQ(standIn().userOfAccessToken(stored("accessToken")), beaId)
      << "the phone keeps Bea's token";
  EXPECT_TRUE(Authentication::isUserLoggedIn()) << "Bea stays signed in";
  std::vector<std::string> others;
  for (const auto& entry : standIn().journal()) {
    const auto token = entry.header("Authorization");
    if (token && standIn().userOfAccessToken(*token) != beaId)
      others.push_back(entry.method + " " + entry.path);
  }
  EXPECT_EQ(others, std::vector<std::string>{}) << "sent with a token that is not Bea's";
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  for (const auto& reading : database->objects<vantaline::BloodPressure>().toVector())
    EXPECT_NE(reading.startDate(), taken) << "Ada's reading came down into Bea's records";
}

// Ada signs out while her sync waits behind the held renewal, and nobody signs in after her. The
// sync ends with the sign-out: once the renewal is answered, none of her sync's requests goes
// out, and the reading her other phone stored meanwhile does not come down into the signed-out
// phone's records.
TEST_F(TokenRefreshRoadTest, ASyncWaitingOnARenewalEndsWithTheSignOut) {
  const std::string ada = "ada.first@example.org";
  standIn().addUser(ada, kPassword);
  startSignedIn(ada);
  const int64_t taken =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) - 600'000;
  standIn().storeRecords(ada, "/v2/sync/bp",
                         {platform::Dictionary{{"measurementDate", Value(taken)},
                                               {"modifiedDate", Value(taken)},
                                               {"timeZone", Value("0")},
                                               {"systolic", Value("138")},
                                               {"diastolic", Value("88")},
                                               {"pulse", Value("64")},
                                               {"measurementLocalDate", Value(taken)}}});
  holdTheRenewalAnHourLater();
  standIn().clearJournal();
  signOutOnTheProfile(app());

  standIn().releaseHeld();
  settleRunLoop(app(), 60);
  EXPECT_EQ(requested(), std::vector<std::string>{"POST /login"})
      << "only the held renewal is answered";
  EXPECT_FALSE(Authentication::isUserLoggedIn());
  EXPECT_FALSE(vantaline::TokenRefreshQueueManager::shared().tokenRefreshOperation());
  EXPECT_EQ(vantaline::TokenRefreshQueueManager::shared().operationQueue()->operationCount(), 0u);
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  for (const auto& reading : database->objects<vantaline::BloodPressure>().toVector())
    EXPECT_NE(reading.startDate(), taken) << "her reading came down after she signed out";
}

// Ada's download of her readings is on its way when she signs out and Bea signs in: its late
// answer is not stored into Bea's records.
TEST_F(TokenRefreshRoadTest, ADownloadAnsweredAfterAnotherUserSignedInIsNotStoredForHer) {
  const std::string ada = "ada.first@example.org";
  const std::string bea = "bea.second@example.org";
  standIn().addUser(ada, kPassword);
  standIn().addUser(bea, kPassword);
  standIn().updateProfile(
      bea, {{"country", Value("US")}, {"goals", platform::Dictionary{{"steps", Value("8000")}}}});
  startSignedIn(ada);
  const int64_t taken =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) - 600'000;
  standIn().storeRecords(ada, "/v2/sync/bp",
                         {platform::Dictionary{{"measurementDate", Value(taken)},
                                               {"modifiedDate", Value(taken)},
                                               {"timeZone", Value("0")},
                                               {"systolic", Value("138")},
                                               {"diastolic", Value("88")},
                                               {"pulse", Value("64")},
                                               {"measurementLocalDate", Value(taken)}}});
  standIn().addFault("/v2/sync/bp", sim::WebServiceStandIn::Fault::held());
  setOnline(false);
  settleRunLoop(app(), 1);
  setOnline(true);
  settleRunLoop(app(), 1);
  ASSERT_EQ(standIn().heldCount(), 1u) << "her download waits for its answer";
  signOutOnTheProfile(app());
  signInOnTheScreen(bea);
  ASSERT_EQ(standIn().heldCount(), 1u) << "Bea signed in while it still waited";
  ASSERT_TRUE(Authentication::isUserLoggedIn());
  standIn().releaseHeld();
  settleRunLoop(app(), 30);
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  for (const auto& reading : database->objects<vantaline::BloodPressure>().toVector())
    EXPECT_NE(reading.startDate(), taken) << "Ada's reading in Bea's records";
}

}  // namespace
}  // namespace apptest
