// The biometric resume on the app as `vantaline` starts it, against the web-service stand-in: a
// user signs in with the password on a new phone, turns biometric sign-in on, signs out on the
// profile, and coming back to the app (sent to the background and back) on the sign-in screen
// passes the fingerprint check; the app is signed in again without the password and shows the
// dashboard, with the network (the profile downloaded first) and without it (routed at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/SignInTableViewCell.h"
#include "account/SignInViewController.h"
#include "base/Authentication.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/localauth/LocalAuthentication.h"
#include "platform/ui/Application.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest::biometricresume {
namespace {

using platform::localauth::BiometricDevice;

class BiometricResumeRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    BiometricDevice::shared().reset();
    BPDashboardAppTest::TearDown();
  }
  // The requests sent since `from` in the stand-in's journal, as "METHOD path".
  std::vector<std::string> sentSince(size_t from) const {
    std::vector<std::string> sent;
    const auto journal = standIn_->journal();
    for (size_t i = from; i < journal.size(); ++i)
      sent.push_back(journal[i].method + " " + journal[i].path);
    return sent;
  }
  // The sign-in screen the started app shows, or null.
  static std::shared_ptr<vantaline::SignInViewController> shownSignIn() {
    return std::dynamic_pointer_cast<vantaline::SignInViewController>(innermostAppScreen());
  }
};

TEST_F(BiometricResumeRoadTest, AFingerprintAfterASignOutSignsTheUserInAgain) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    TearDown();
    SetUp();
    standIn_->addUser(kEmail, kPassword);
    signInOnTheStartedApp();
    ASSERT_TRUE(vantaline::dashboardTabBarRoot());
    // Turned on in the account settings after a successful check.
    platform::UserDefaults::standard()->setBool(true, "enabledBiometric");
    signOutOnTheProfile(app());
    ASSERT_TRUE(shownSignIn()) << "signed out, the sign-in screen";

    setOnline(online);
    BiometricDevice::shared().setBiometry(platform::localauth::LABiometryType::touchID);
    BiometricDevice::shared().scriptEvaluation(BiometricDevice::Outcome::succeeded());
    const size_t before = standIn_->journal().size();
    // Away from the app and back: the screen asks for the fingerprint itself.
    auto& application = platform::ui::Application::shared();
    application.resignActive();
    application.enterBackground();
    settleRunLoop(app(), 60);
    application.enterForeground();
    application.becomeActive();
    settleRunLoop(app(), 10);

    ASSERT_EQ(BiometricDevice::shared().prompts().size(), 1u);
    EXPECT_EQ(BiometricDevice::shared().prompts()[0].reason,
              vantaline::localized("touch_id_using_reason"));
    EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"));
    EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), kEmail);
    const auto sent = sentSince(before);
    // Online the profile comes down before the routing (the dashboard's sync follows).
    if (online) {
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.front(), "GET /user") << ::testing::PrintToString(sent);
    } else {
      EXPECT_EQ(std::count(sent.begin(), sent.end(), "GET /user"), 0)
          << ::testing::PrintToString(sent);
    }
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "POST /login"), 0) << "no password is sent";
    EXPECT_FALSE(shownSignIn()) << "the sign-in screen is left";
    EXPECT_TRUE(vantaline::dashboardTabBarRoot()) << "the dashboard shows";
  }
}

}  // namespace
}  // namespace apptest::biometricresume

namespace apptest::biometricresume {
namespace {

// Another user's address typed after the sign-out opens the different-address question; the
// owner, back from another app, passes the fingerprint check instead: the question does not stay
// over the resumed dashboard, and nobody else is signed in behind it.
TEST_F(BiometricResumeRoadTest, TheDifferentAddressQuestionDoesNotOutliveAResume) {
  standIn_->addUser(kEmail, kPassword);
  standIn_->addUser("other.user@example.com", "Other#Pass-77");
  signInOnTheStartedApp();
  platform::UserDefaults::standard()->setBool(true, "enabledBiometric");
  signOutOnTheProfile(app());
  auto screen = shownSignIn();
  ASSERT_TRUE(screen);
  auto cell = screen->signInCell();
  ASSERT_TRUE(cell);
  cell->emailTextField->setText("");
  ASSERT_TRUE(app().type(cell->emailTextField, "other.user@example.com"));
  ASSERT_TRUE(app().type(cell->passwordTextField, "Other#Pass-77"));
  ASSERT_TRUE(app().tap(cell->dashboardButton));
  app().settle();
  ASSERT_EQ(alertMessage(), vantaline::localized("sign_in_different_email_dialog_message"));

  BiometricDevice::shared().setBiometry(platform::localauth::LABiometryType::touchID);
  BiometricDevice::shared().scriptEvaluation(BiometricDevice::Outcome::succeeded());
  auto& application = platform::ui::Application::shared();
  application.resignActive();
  application.enterBackground();
  settleRunLoop(app(), 60);
  application.enterForeground();
  application.becomeActive();
  settleRunLoop(app(), 10);
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the owner's dashboard";
  EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), kEmail);
  EXPECT_FALSE(shownAlert()) << "question still shown: " << alertMessage().value_or("");
  // Were it still up, its Yes would go on with the other address.
  if (shownAlert())
    tapPopUpButton(app(), vantaline::localized("sign_in_different_email_dialog_yes_button_text"),
                   5);
  app().advance(3);
  settleRunLoop(app(), 10);
  for (const auto& entry : standIn_->journal())
    EXPECT_FALSE(entry.path == "/login" && entry.body.find("other.user") != std::string::npos)
        << "the other user was signed in";
  EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), kEmail);
}

}  // namespace
}  // namespace apptest::biometricresume
