// The first sign-in of a cloud user through the whole app as `vantaline` starts it (composition
// root, app delegate, window, main run loop), with the web-service stand-in on loopback and the
// virtual clock; no app service is installed here. A new user signs up, confirms the address and
// signs in: "Tell us about yourself" and the goal set-up come before the first route, and the
// goals set there are stored and uploaded. A user whose goals are in the cloud signs in on a new
// phone and goes on without them. The two set-up screens as the new user meets them are drawn to
// build/app/gallery/Road-NewUser-TellUsAboutYourself.png and Road-NewUser-Goals.png.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/EmailVerificationViewController.h"
#include "account/SetupHealthGoalViewController.h"
#include "account/SignInTableViewCell.h"
#include "account/SignInViewController.h"
#include "account/SignUpViewController.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "data/UserGoals.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomPickerView.h"
#include "ui/DefaultTextField.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;

constexpr const char* kNewUserPassword = "Fresh#Start-21";

class NewUserSetUpRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    // A new phone in the United States, past the welcome screen.
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }

  void launch() {
    vantaline::launchApplication();
    settleRunLoop(app());
  }

  // The screen on top, as its class; each new one is noted in `seen`.
  template <class Screen>
  std::shared_ptr<Screen> shown() {
    auto top = innermostAppScreen();
    if (top && (seen.empty() || seen.back() != top->className()))
      seen.push_back(top->className());
    return std::dynamic_pointer_cast<Screen>(top);
  }
  std::string topName() const {
    auto top = innermostAppScreen();
    return top ? top->className() : "no screen";
  }
  void tapAndSettle(const std::shared_ptr<platform::ui::View>& view, double seconds = 2) {
    auto tapped = app().tap(view);
    ASSERT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app(), seconds);
  }
  void picture(const std::string& name) {
    EXPECT_TRUE(platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() /
                                       "gallery" / ("Road-NewUser-" + name + ".png")));
  }

  // The first route of a user without devices: the device selection, whose Skip (confirmed) leads
  // to the dashboard.
  void skipTheDeviceSelectionToTheDashboard() {
    auto selection = shown<vantaline::PairingDeviceSelectionViewController>();
    ASSERT_TRUE(selection) << topName();
    auto skipped = app().tapBarButton(vantaline::localized("def_skip"));
    ASSERT_TRUE(skipped) << skipped.error().description();
    app().settle();
    ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok"), 2));
    settleRunLoop(app(), 3);
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topName();
    shown<platform::ui::ViewController>();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::vector<std::string> seen;
};

TEST_F(NewUserSetUpRoadTest, ANewCloudUserAnswersTheSetUpBeforeTheFirstRoute) {
  launch();
  auto signIn = shown<vantaline::SignInViewController>();
  ASSERT_TRUE(signIn && signIn->signInCell()) << topName();
  tapAndSettle(signIn->signInCell()->createNewAccountButton);

  // The sign-up: the name, the address, the password twice and the state; the country is the
  // phone's.
  auto signUp = shown<vantaline::SignUpViewController>();
  ASSERT_TRUE(signUp) << topName();
  const std::string email = "Nia.New@Example.org";
  ASSERT_TRUE(app().type(signUp->nameTextField, "Nia"));
  ASSERT_TRUE(app().type(signUp->emailTextField, email));
  ASSERT_TRUE(app().type(signUp->passwordTextField, kNewUserPassword));
  ASSERT_TRUE(app().type(signUp->confirmPasswordTextField, kNewUserPassword));
  tapAndSettle(signUp->statePickerButton, 0);
  ASSERT_FALSE(signUp->stateTextField->text().empty()) << "the state wheel chose its first state";
  // A tap on the dimmed background, above the wheel's card, closes the wheel.
  auto wheel = std::dynamic_pointer_cast<vantaline::CustomPickerView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(wheel) << "the state wheel shows";
  auto closed = app().tapAt(wheel->backgroundArea, platform::ui::Point{8, 8});
  ASSERT_TRUE(closed) << closed.error().description();
  app().settle();
  tapAndSettle(signUp->nextButton);

  // The mail's link followed, the user signs in from the verification screen.
  auto verification = shown<vantaline::EmailVerificationViewController>();
  ASSERT_TRUE(verification) << topName();
  ASSERT_EQ(standIn_->accountState(email), sim::WebServiceStandIn::AccountState::unverified);
  standIn_->setAccountState(email, sim::WebServiceStandIn::AccountState::verified);
  tapAndSettle(verification->signInButton);
  signIn = shown<vantaline::SignInViewController>();
  ASSERT_TRUE(signIn && signIn->signInCell()) << topName();
  auto cell = signIn->signInCell();
  EXPECT_EQ(cell->emailTextField->text(), "nia.new@example.org") << "the address of the sign-up";
  ASSERT_TRUE(app().type(cell->passwordTextField, kNewUserPassword));
  ASSERT_TRUE(app().tap(cell->dashboardButton));
  app().advance(0.81);
  settleRunLoop(app(), 10);
  app().advance(3);
  settleRunLoop(app(), 10);

  // About yourself.
  auto about = shown<vantaline::TellUsAboutYourSelfViewController>();
  ASSERT_TRUE(about) << "a new user is asked about themselves first, not sent to " << topName();
  EXPECT_TRUE(app().isShowingText(vantaline::localized("tell_us_about_yourself")));
  EXPECT_EQ(about->nameTextField->text(), "Nia") << "the name given at the sign-up";
  picture("TellUsAboutYourself");
  tapAndSettle(about->femaleOptionView, 0);
  tapAndSettle(about->continueBtn);

  // The goals.
  auto goals = shown<vantaline::SetupHealthGoalViewController>();
  ASSERT_TRUE(goals) << topName();
  auto form = goals->form();
  ASSERT_TRUE(form);
  EXPECT_TRUE(app().isShowingText(vantaline::localized("activity_goal_label")));
  picture("Goals");
  ASSERT_TRUE(app().type(form->stepsValue, "9000"));
  tapAndSettle(form->continueBtn, 5);

  skipTheDeviceSelectionToTheDashboard();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "SignInViewController", "SignUpViewController",
                      "EmailVerificationViewController", "SignInViewController",
                      "TellUsAboutYourSelfViewController", "SetupHealthGoalViewController",
                      "PairingDeviceSelectionViewController", "DashboardViewController"}));

  // What the set-up stored went up with the profile.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  auto stored = vantaline::UserGoals::fetch("nia.new@example.org", **database);
  ASSERT_TRUE(stored) << "the goals of the set-up";
  EXPECT_EQ(stored->steps(), 9000);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isProfileSetupScreenVisited"));
  bool uploaded = false;
  for (const auto& entry : standIn_->journal()) {
    auto body = platform::Json::parse(entry.body);
    if (body && body->isDictionary())
      uploaded = uploaded || body->asDictionary()->get("goals")["steps"] == Value("9000");
  }
  EXPECT_TRUE(uploaded) << "the steps goal reached the web service";
}

// A user who set the goals on another phone signs in: no set-up, the first route straight away;
// the cloud's goals are kept.
TEST_F(NewUserSetUpRoadTest, AUserWithGoalsInTheCloudGoesOnWithoutTheSetUp) {
  const std::string email = "Ray.Back@Example.org";
  const std::string password = "Known#Phone-22";
  standIn_->addUser(email, password);
  standIn_->updateProfile(
      email, {{"country", Value("US")},
              {"goals", Dictionary{{"steps", Value("7000")}, {"sleep", Value("420")}}}});
  launch();
  ASSERT_TRUE(shown<vantaline::SignInViewController>()) << topName();
  ASSERT_TRUE(signInOnTheSignInScreen(app(), email, password));
  skipTheDeviceSelectionToTheDashboard();
  EXPECT_EQ(seen, (std::vector<std::string>{"SignInViewController",
                                            "PairingDeviceSelectionViewController",
                                            "DashboardViewController"}));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  auto stored = vantaline::UserGoals::fetch("ray.back@example.org", **database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->steps(), 7000) << "the cloud's goals stay";
}

// A link opened while the first route's device selection is on top (the tab bar is not the root
// yet) waits: once the selection is skipped, the dashboard's first showing opens its tab.
TEST_F(NewUserSetUpRoadTest, ALinkOpenedOnTheDeviceSelectionOpensItsTabOnTheDashboard) {
  const std::string email = "Lin.Link@Example.org";
  const std::string password = "Known#Phone-23";
  standIn_->addUser(email, password);
  standIn_->updateProfile(
      email, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("7000")}}}});
  launch();
  ASSERT_TRUE(shown<vantaline::SignInViewController>()) << topName();
  ASSERT_TRUE(signInOnTheSignInScreen(app(), email, password));
  ASSERT_TRUE(shown<vantaline::PairingDeviceSelectionViewController>()) << topName();
  auto delegate = vantaline::AppDelegate::current();
  ASSERT_TRUE(delegate);
  EXPECT_TRUE(delegate->openURL("tandryapp://messaging/MEDICATION", {}));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(shown<vantaline::PairingDeviceSelectionViewController>())
      << "the selection stays: " << topName();

  skipTheDeviceSelectionToTheDashboard();
  settleRunLoop(app(), 2);
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  auto medication = tabs->tabIndex("MedicationViewController");
  ASSERT_TRUE(medication);
  EXPECT_EQ(tabs->selectedIndex(), *medication);
  EXPECT_EQ(topName(), "MedicationViewController");
}

}  // namespace
}  // namespace apptest
