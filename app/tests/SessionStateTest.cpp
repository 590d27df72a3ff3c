// The session steps: the crash reporter's identity at a signed-in and a signed-out start, the
// push client held off until the opt-in state is applied, the screen reader's language, the
// splash screen's next screen, the custom date ranges of a signed-out start, and a sign-out's new
// splash screen.
#include "analytics/PushClient.h"
#include "analytics/SessionState.h"
#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "logging/CrashReporter.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/SessionStart.h"
#include "shell/SplashViewController.h"
#include "tests/NotificationTestSupport.h"

namespace apptest {
namespace {

using vantaline::CrashReporter;
using vantaline::PushClient;

class SessionStateTest : public NotificationAppTest {};

TEST_F(SessionStateTest, ASignedInStartHandsTheIdentityAndHoldsPushOff) {
  selectCountry("US");
  signIn("s@example.com");
  // A splash screen that is not shown: a shown one runs the start itself.
  auto splash = std::make_shared<vantaline::SplashViewController>();
  app().show(std::make_shared<vantaline::BaseViewController>());
  auto next = std::make_shared<vantaline::BaseViewController>();
  vantaline::updateSessionState(true, next, *splash);
  EXPECT_EQ(CrashReporter::shared().customValue("uniqueID"),
            vantaline::AnalyticsClient::shared().distinctId());
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isLoggedOut"));
  // Once as the push manager is made, once more by the step itself.
  EXPECT_EQ(PushClient::shared().initializeCount(), 2);
  EXPECT_TRUE(PushClient::shared().isPushDisabled());
  EXPECT_TRUE(PushClient::shared().areInAppMessagesPaused());
  // The screen reader speaks the app's own language, not the phone's.
  EXPECT_EQ(platform::ApplicationState::shared().accessibilityLanguage(),
            vantaline::appLocalizedLanguage());
  EXPECT_FALSE(platform::ApplicationState::shared().accessibilityLanguage().empty());
  EXPECT_EQ(app().window()->rootViewController(), next);

  // Applying the opt-in state lets them on again.
  optIn();
  vantaline::WQAnalytics::applyOptInState();
  EXPECT_FALSE(PushClient::shared().isPushDisabled());
  EXPECT_FALSE(PushClient::shared().areInAppMessagesPaused());
}

TEST_F(SessionStateTest, ASignedOutStartClearsTheIdentityAndTheCustomRanges) {
  CrashReporter::shared().setCustomValue("uniqueID", std::string("old"));
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(platform::Date(1.0)), "bpHistoryCustomStartDate");
  defaults->setObject(platform::Value(platform::Date(2.0)), "weightHistoryCustomEndDate");
  defaults->setBool(true, "bpHistoryViewTypeList");
  auto splash = std::make_shared<vantaline::SplashViewController>();
  app().show(std::make_shared<vantaline::BaseViewController>());
  vantaline::updateSessionState(false, std::make_shared<vantaline::BaseViewController>(), *splash);
  EXPECT_FALSE(CrashReporter::shared().customValue("uniqueID"));
  EXPECT_TRUE(defaults->boolForKey("isLoggedOut"));
  EXPECT_FALSE(defaults->objectForKey("bpHistoryCustomStartDate"));
  EXPECT_TRUE(defaults->objectForKey("weightHistoryCustomEndDate")) << "not one of the 18 keys";
  EXPECT_TRUE(defaults->boolForKey("bpHistoryViewTypeList"));
  EXPECT_EQ(PushClient::shared().initializeCount(), 0);
  EXPECT_EQ(platform::ApplicationState::shared().accessibilityLanguage(), "");
}

TEST_F(SessionStateTest, SigningOutPutsANewSplashScreenAtTheRoot) {
  signIn("o@example.com");
  showHome();
  vantaline::clearLoginState();
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("isUserLoggedIn"));
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      app().window()->rootViewController());
  ASSERT_TRUE(navigation);
  auto splash =
      std::dynamic_pointer_cast<vantaline::SplashViewController>(navigation->topViewController());
  ASSERT_TRUE(splash);
  EXPECT_FALSE(splash->isLoadedFromDidFinishLaunch);
  // The new splash screen then starts the signed-out app: the sign-in screen, once the database
  // has reopened on its worker thread.
  platform::RunLoop::main().runUntil(
      [&] {
        auto top = app().topViewController();
        return top && top->storyboardIdentifier() == "SignInViewController";
      },
      platform::secondsToDuration(5));
  app().settle();
  EXPECT_EQ(app().topViewController()->storyboardIdentifier(), "SignInViewController");
}

}  // namespace
}  // namespace apptest
