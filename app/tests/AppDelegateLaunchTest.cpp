// The application's entry through the composition root: the launch's window and splash screen,
// the life-cycle answers, URLs and universal links, the root navigation manager and the services
// the composition root installs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/WQNotifications.h"
#include "data/DataManager.h"
#include "medication/ReminderViewModel.h"
#include "platform/app/ApplicationState.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/KeyboardAvoidanceManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "shell/NavigationManager.h"
#include "shell/SplashViewController.h"
#include "shell/URLSchemeManager.h"
#include "sync/VitalDataManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/ShellServices.h"

namespace apptest {
namespace {

using platform::UserActivity;
using platform::ui::Application;

class LaunchSignInScreen : public vantaline::BaseViewController {};

class AppDelegateLaunchTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
  }
  void TearDown() override {
    platform::Log::removeSink(log_);
    Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    AnalyticsAppTest::TearDown();
  }

  int posted(const std::string& name) {
    auto all = app().notificationsPosted();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
  }

  // A resource folder whose "Account" storyboard has the sign-in scene.
  void useSignInStoryboard() {
    platform::ui::ClassRegistry::shared().registerClass<LaunchSignInScreen>("SignInViewController");
    auto folder = app().sandbox() / "signin-resources";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::files::writeTextAtomically(folder / "Account.storyboard", R"({"scenes": {
      "SignInViewController": {"class": "SignInViewController",
                               "view": {"class": "View", "frame": [0, 0, 375, 667]}}}})"));
    platform::Bundle::setResourceRoot(folder);
  }

  static std::shared_ptr<platform::ui::ViewController> rootScreen(
      const std::shared_ptr<vantaline::AppDelegate>& delegate) {
    auto navigation = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(
        delegate->window()->rootViewController());
    if (!navigation || navigation->viewControllers().size() != 1)
      return nullptr;
    return navigation->viewControllers().front();
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  // The link the deep-link manager keeps (the splash is the root: nothing is followed at once).
  static std::string pendingLink() {
    const auto& cached = vantaline::URLSchemeManager::shared().cachedUrl();
    return cached ? cached->url() : std::string();
  }
};

TEST_F(AppDelegateLaunchTest, TheLaunchShowsTheSplashInItsOwnKeyWindow) {
  auto delegate = vantaline::launchApplication();
  ASSERT_EQ(vantaline::AppDelegate::current(), delegate);
  ASSERT_TRUE(delegate->window());
  EXPECT_TRUE(delegate->window()->isKeyWindow());
  auto splash = std::dynamic_pointer_cast<vantaline::SplashViewController>(rootScreen(delegate));
  ASSERT_TRUE(splash);
  EXPECT_TRUE(splash->isLoadedFromDidFinishLaunch);
  EXPECT_EQ(Application::shared().applicationState(), platform::ui::ApplicationState::active);
  EXPECT_EQ(platform::UserNotificationCenter::current().delegate(), delegate);
  EXPECT_TRUE(platform::ui::KeyboardAvoidanceManager::shared().enable);
  EXPECT_FALSE(platform::ui::KeyboardAvoidanceManager::shared().enableAutoToolbar);
  EXPECT_TRUE(log_->contains("App::didFinishLaunchingWithOptions"));
}

// Entering the background through either state object tells the delegate once and posts once;
// termination clears the flag.
TEST_F(AppDelegateLaunchTest, BackgroundSetsTheFlagThroughEitherStateObject) {
  auto defaults = platform::UserDefaults::standard();
  for (bool throughHolder : {false, true}) {
    SCOPED_TRACE(throughHolder ? "platform::ApplicationState" : "platform::ui::Application");
    auto delegate = vantaline::launchApplication();
    const int before = posted(platform::ApplicationState::didEnterBackgroundNotification);
    if (throughHolder)
      platform::ApplicationState::shared().enterBackground();
    else
      Application::shared().enterBackground();
    EXPECT_EQ(posted(platform::ApplicationState::didEnterBackgroundNotification), before + 1);
    EXPECT_TRUE(defaults->boolForKey("appInBackground"));
    EXPECT_TRUE(log_->contains("App::didEnterTheBackground"));

    Application::shared().terminate();
    EXPECT_TRUE(defaults->objectForKey("appInBackground").isPresent());
    EXPECT_FALSE(defaults->boolForKey("appInBackground"));
    EXPECT_TRUE(log_->contains("App::willTerminate"));
    Application::shared().becomeActive();
  }
}

TEST_F(AppDelegateLaunchTest, BecomingActiveSignedInCancelsReminderSyncAfterSixTenths) {
  const std::string name = "reminderSyncActionCancel";
  vantaline::launchApplication();
  app().advance(2);
  EXPECT_EQ(posted(name), 0) << "nobody is signed in";

  signIn("pat.jones@example.org");
  Application::shared().enterBackground();
  Application::shared().becomeActive();
  app().advance(0.59);
  EXPECT_EQ(posted(name), 0);
  app().advance(0.02);
  EXPECT_EQ(posted(name), 1);
}

TEST_F(AppDelegateLaunchTest, UrlsAreTakenOnceTheDatabaseOpensAndFollowedOnlyWhenSignedIn) {
  auto delegate = vantaline::launchApplication();
  const std::string url = "tandryapp://zlt_integration?code=PARTNER-SECRET";
  EXPECT_TRUE(delegate->openURL(url, {}));
  EXPECT_EQ(pendingLink(), "");
  EXPECT_TRUE(log_->contains("open url scheme: tandryapp://zlt_integration"));
  EXPECT_FALSE(log_->contains("PARTNER-SECRET"));

  signIn("pat.jones@example.org");
  EXPECT_TRUE(delegate->openURL(url, {}));
  EXPECT_EQ(pendingLink(), url);
  EXPECT_FALSE(log_->contains("PARTNER-SECRET"));
}

TEST_F(AppDelegateLaunchTest, UniversalLinks) {
  auto delegate = vantaline::launchApplication();
  const std::string page = "https://www.tandry.example/app/sivaro";
  struct Case {
    std::string type;
    std::optional<std::string> url;
    bool signedIn;
    bool taken;
    bool followed;  // handed to the deep-link manager
  };
  const std::vector<Case> cases = {
      {"NSUserActivityTypeHandoff", page, true, false, false},
      {UserActivity::browsingWebActivityType, std::nullopt, true, false, false},
      {UserActivity::browsingWebActivityType, std::string("not an address"), true, false, false},
      {UserActivity::browsingWebActivityType, page, false, true, false},
      {UserActivity::browsingWebActivityType, page, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " " + c.url.value_or("-") + (c.signedIn ? " signed in" : ""));
    if (c.signedIn)
      signIn("pat.jones@example.org");
    vantaline::URLSchemeManager::shared().reset();
    EXPECT_EQ(delegate->continueUserActivity(UserActivity{c.type, c.url}), c.taken);
    EXPECT_EQ(pendingLink(), c.followed ? page : "");
    vantaline::Authentication::removeUserLoggedIn();
  }
}

// Responses the delegate leaves alone are still completed, once.
TEST_F(AppDelegateLaunchTest, IgnoredNotificationsAreCompletedOnce) {
  vantaline::launchApplication();
  auto& center = platform::UserNotificationCenter::current();
  auto delivered = [&](const std::string& identifier) {
    platform::NotificationRequest request;
    request.identifier = identifier;
    return center.deliver(request);
  };
  EXPECT_EQ(center.open(delivered("EKG_7_0")), 1);
  EXPECT_EQ(center.open(delivered("activity"), "SNOOZE"), 1);
  EXPECT_EQ(center.present(delivered("ekg_7_0")),
            std::vector<unsigned>{platform::NotificationPresentationOptions::none});
  EXPECT_FALSE(vantaline::WQNotifications::shared().didNotificationTap);
}

TEST_F(AppDelegateLaunchTest, LoggedUrlsLoseTheirQueryAndFragment) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tandryapp://messaging/dashboard", "tandryapp://messaging/dashboard"},
      {"tandryapp://zlt_integration?code=abc", "tandryapp://zlt_integration"},
      {"https://example.com/a#token=x", "https://example.com/a"},
      {"", ""},
  };
  for (const auto& [url, logged] : cases)
    EXPECT_EQ(vantaline::AppDelegate::loggedURL(url), logged) << url;
}

TEST_F(AppDelegateLaunchTest, MakeRootReplacesTheWholeHierarchy) {
  // Without an app delegate nothing changes.
  vantaline::NavigationManager::shared().makeRoot(
      std::make_shared<vantaline::BaseViewController>());
  EXPECT_FALSE(vantaline::AppDelegate::current());

  auto delegate = vantaline::launchApplication();
  auto first = std::make_shared<vantaline::BaseViewController>();
  auto second = std::make_shared<vantaline::BaseViewController>();
  vantaline::NavigationManager::shared().makeRoot(first);
  first->present(std::make_shared<platform::ui::ViewController>(), false);
  app().settle();
  vantaline::NavigationManager::shared().makeRoot(second);
  app().settle();
  EXPECT_EQ(rootScreen(delegate), second);
  EXPECT_FALSE(first->presentedViewController());
  EXPECT_TRUE(delegate->window()->isKeyWindow());

  useSignInStoryboard();
  vantaline::NavigationManager::shared().showSignInAsRoot();
  EXPECT_TRUE(std::dynamic_pointer_cast<LaunchSignInScreen>(rootScreen(delegate)));
}

TEST_F(AppDelegateLaunchTest, TheInstalledServicesAnswerTheSelectedCountrysRegion) {
  vantaline::launchApplication();
  auto services = vantaline::VitalDataManager::shared().services();
  ASSERT_TRUE(services);
  EXPECT_EQ(services->selectedCountryRegionCode(), std::nullopt);
  struct Case {
    std::string country;
    std::string region;
    bool asia;
  };
  for (const Case& c :
       std::vector<Case>{{"DE", "EU", false}, {"JP", "AS", true}, {"US", "NA", false}}) {
    selectCountry(c.country);
    EXPECT_EQ(services->selectedCountryRegionCode(), c.region) << c.country;
    EXPECT_EQ(services->isAsiaRegionCountry(), c.asia) << c.country;
  }

  // The reminders see the application's state, and a forced sign-out shows the sign-in screen.
  EXPECT_TRUE(vantaline::ReminderViewModel::isApplicationActive());
  platform::ApplicationState::shared().resignActive();
  EXPECT_FALSE(vantaline::ReminderViewModel::isApplicationActive());
  useSignInStoryboard();
  ASSERT_TRUE(vantaline::DataManager::shared().signInPresenter);
  vantaline::DataManager::shared().signInPresenter();
  EXPECT_TRUE(
      std::dynamic_pointer_cast<LaunchSignInScreen>(rootScreen(vantaline::AppDelegate::current())));
}

}  // namespace
}  // namespace apptest
