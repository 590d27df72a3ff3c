// A phone that two users share, on the started app against the web-service stand-in: what one
// user left on the phone (her picture, sent or still waiting for its upload; the banner of her
// unread insight) is not shown to, nor uploaded as the property of, whoever signs in after her.
#include <filesystem>

#include "account/SignInTableViewCell.h"
#include "account/SignInViewController.h"
#include "base/Authentication.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "screen/InsightNotificationSectionView.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Value;

class NextUserOnThePhoneRoadTest : public ::testing::Test {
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

  // A user signed in at the stand-in with a synced profile, past the profile set-up; the app
  // started on her dashboard.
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
  // her own and confirms the change of address.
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

  // The picture Ada chose on this phone, stored as the account screen stores a committed one.
  static void storeAdasPicture(bool uploadPending) {
    platform::graphics::Image image(8, 8);
    auto bytes = image.pngData();
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(platform::files::writeFileAtomically(
        platform::Sandbox::documents() / "ProfilePic.png", *bytes));
    vantaline::UserProfileManager::setProfilePictureUploadPending(uploadPending);
  }

  std::vector<std::string> pictureUploads() const {
    std::vector<std::string> sent;
    for (const auto& entry : standIn_->journal())
      if (entry.path == "/user/profile-image")
        sent.push_back(entry.method + " by " +
                       standIn_->userOfAccessToken(entry.header("Authorization").value_or(""))
                           .value_or("nobody"));
    return sent;
  }

  static constexpr const char* kPassword = "Road#Pass-11";
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// Ada's picture on the phone, once with its upload still waiting (the service failed it) and once
// already sent; she signs out and Bea, who has no picture, signs in. Bea's account
// at the service gets no picture, and the phone keeps no picture file for Bea's screens to show.
TEST_F(NextUserOnThePhoneRoadTest, ThePictureOfTheUserWhoSignedOutIsNotTheNextUsers) {
  for (const bool uploadPending : {true, false}) {
    SCOPED_TRACE(uploadPending ? "upload waiting" : "upload sent");
    TearDown();
    SetUp();
    const std::string ada = "ada.first@example.org";
    const std::string bea = "bea.second@example.org";
    standIn().addUser(ada, kPassword);
    const std::string beaId = standIn().addUser(bea, kPassword);
    standIn().updateProfile(bea, {{"country", Value("US")}});
    startSignedIn(ada);
    // Her upload fails at the service and waits on the phone for the next try.
    if (uploadPending)
      standIn().addFault("/user/profile-image", sim::WebServiceStandIn::Fault::withStatus(500));
    storeAdasPicture(uploadPending);
    signOutOnTheProfile(app());
    standIn().clearFaults();
    standIn().clearJournal();
    signInOnTheScreen(bea);
    ASSERT_TRUE(vantaline::Authentication::isUserLoggedIn()) << "Bea is signed in";
    settleRunLoop(app(), 60);

    EXPECT_EQ(pictureUploads(), std::vector<std::string>{}) << "a picture was sent for Bea";
    const platform::Dictionary beaProfile = standIn().profile(bea);
    EXPECT_TRUE(beaProfile["profilePicture"].isAbsent())
        << "Bea's profile names a picture: " << Value(beaProfile).description();
    EXPECT_FALSE(std::filesystem::exists(platform::Sandbox::documents() / "ProfilePic.png"))
        << "Ada's picture stays on the phone under Bea's sign-in";
    EXPECT_FALSE(vantaline::UserProfileManager::isProfilePictureUploadPending());
  }
}

// Ada's service prepared an insight she has not read: her dashboard turns the insight banner on.
// She signs out and Bea, whose newest insight is read, signs in: Bea's phone holds no banner mark
// and her dashboard shows no insight banner.
TEST_F(NextUserOnThePhoneRoadTest, TheUnreadInsightBannerOfTheUserWhoSignedOutIsNotTheNextUsers) {
  const std::string ada = "ada.first@example.org";
  const std::string bea = "bea.second@example.org";
  standIn().addUser(ada, kPassword);
  standIn().addUser(bea, kPassword);
  standIn().updateProfile(bea, {{"country", Value("US")}});
  const auto insightAnswer = [](bool read) {
    platform::Array insights{Value(platform::Dictionary{{"typeCode", Value(int64_t{132})},
                                                        {"message", Value("Ada's insight.")},
                                                        {"title", Value("Insight")},
                                                        {"messageId", Value("ada-132")},
                                                        {"frequency", Value("weekly")}})};
    return Value(platform::Dictionary{{"readStatus", Value(read)},
                                      {"createdDate", Value(int64_t{1700000000999})},
                                      {"insights", Value(read ? platform::Array() : insights)}});
  };
  standIn().setUserDocument(ada, "/insight", insightAnswer(false));
  standIn().setUserDocument(bea, "/insight", insightAnswer(true));
  startSignedIn(ada);
  auto defaults = platform::UserDefaults::standard();
  ASSERT_TRUE(defaults->boolForKey("showInsightDashboardBanner"))
      << "Ada's unread insight turns the banner on";

  signOutOnTheProfile(app());
  signInOnTheScreen(bea);
  ASSERT_TRUE(vantaline::Authentication::isUserLoggedIn()) << "Bea is signed in";
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 10);

  EXPECT_FALSE(defaults->boolForKey("showInsightDashboardBanner"))
      << "Ada's banner mark stays under Bea's sign-in";
  auto dashboard =
      std::dynamic_pointer_cast<vantaline::DashboardViewController>(innermostAppScreen());
  ASSERT_TRUE(dashboard) << "Bea's dashboard is shown";
  EXPECT_FALSE(std::dynamic_pointer_cast<vantaline::InsightNotificationSectionView>(
      dashboard->notificationBannerView))
      << "Bea's dashboard shows an insight banner";
}

// Ada's request for her newest insight is still on its way when she signs out and Bea signs in.
// Its late answer (an unread insight of Ada's) is not stored among Bea's insights and does not
// turn Bea's banner on.
TEST_F(NextUserOnThePhoneRoadTest, AnInsightAnsweredAfterAnotherUserSignedInIsNotStoredForHer) {
  const std::string ada = "ada.first@example.org";
  const std::string bea = "bea.second@example.org";
  standIn().addUser(ada, kPassword);
  standIn().addUser(bea, kPassword);
  standIn().updateProfile(bea, {{"country", Value("US")}});
  standIn().setUserDocument(
      ada, "/insight",
      Value(platform::Dictionary{
          {"readStatus", Value(false)},
          {"createdDate", Value(int64_t{1700000000999})},
          {"insights", Value(platform::Array{Value(platform::Dictionary{
                           {"typeCode", Value(int64_t{132})},
                           {"message", Value("Ada's pressure stayed in range.")},
                           {"title", Value("Insight")},
                           {"messageId", Value("ada-132")},
                           {"frequency", Value("weekly")}})})}}));
  standIn().setUserDocument(bea, "/insight",
                            Value(platform::Dictionary{{"readStatus", Value(true)},
                                                       {"createdDate", Value(int64_t{0})},
                                                       {"insights", Value(platform::Array())}}));
  standIn().addFault("/insight", sim::WebServiceStandIn::Fault::held());
  startSignedIn(ada);
  ASSERT_GE(standIn().heldCount(), 1u) << "Ada's insight request waits for its answer";
  signOutOnTheProfile(app());
  standIn().clearFaults();
  signInOnTheScreen(bea);
  ASSERT_TRUE(vantaline::Authentication::isUserLoggedIn()) << "Bea is signed in";
  standIn().releaseHeld();
  settleRunLoop(app(), 30);

  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  for (const auto& insight : database->objects("UserInsight").toVector())
    EXPECT_NE(insight.value("message").stringValue(), "Ada's pressure stayed in range.")
        << "Ada's insight among Bea's";
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("showInsightDashboardBanner"))
      << "Ada's late answer turns Bea's banner on";
  EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey("createDateOfNewInsight").isAbsent())
      << "Ada's insight date is kept as Bea's";
}

// Ada's profile is still coming down from the service when she signs out and Bea signs in. The
// late answer (Ada's profile, naming her picture) is not stored for Bea.
TEST_F(NextUserOnThePhoneRoadTest, AProfileArrivingAfterAnotherUserSignedInIsNotStoredForHer) {
  const std::string ada = "ada.first@example.org";
  const std::string bea = "bea.second@example.org";
  standIn().addUser(ada, kPassword);
  standIn().addUser(bea, kPassword);
  standIn().updateProfile(bea, {{"country", Value("US")}, {"name", Value("Bea")}});
  auto bytes = platform::graphics::Image(8, 8).pngData();
  ASSERT_TRUE(bytes);
  standIn().setPicture("/pictures/ada.png", std::string(bytes->begin(), bytes->end()));
  startSignedIn(ada);
  standIn().updateProfile(ada,
                          {{"name", Value("Ada")},
                           {"profilePicture", Value(standIn().pictureURL("/pictures/ada.png"))}});
  standIn().addFault("/user", sim::WebServiceStandIn::Fault::held());
  setOnline(false);
  settleRunLoop(app(), 1);
  setOnline(true);
  settleRunLoop(app(), 5);
  ASSERT_GE(standIn().heldCount(), 1u) << "Ada's profile is on its way";
  signOutOnTheProfile(app());
  standIn().clearFaults();
  signInOnTheScreen(bea);
  ASSERT_TRUE(vantaline::Authentication::isUserLoggedIn()) << "Bea is signed in";
  standIn().releaseHeld();
  settleRunLoop(app(), 30);

  EXPECT_FALSE(std::filesystem::exists(platform::Sandbox::documents() / "ProfilePic.png"))
      << "Ada's picture is kept on the phone under Bea's sign-in";
  auto profile = vantaline::UserProfile::fetch(bea);
  ASSERT_TRUE(profile) << "Bea's profile is stored";
  EXPECT_EQ(profile->profilePicture(), "") << "Bea's profile names a picture";
  EXPECT_NE(profile->name(), "Ada");
  EXPECT_FALSE(vantaline::UserProfile::fetch(ada)) << "Ada's profile stored in Bea's records";
}

}  // namespace
}  // namespace apptest
