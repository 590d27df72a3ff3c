// The terms screen on the road of every new account and every existing account that accepts the
// current terms, in the app as `vantaline` starts it (composition root, web-service stand-in on
// loopback, virtual clock): ticks and the submit button, the sign-up and its answers, the profile
// update with the accepted policy versions, the cloud opt-out questions and the cloud-data
// deletion, and the route after acceptance.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/EmailVerificationViewController.h"
#include "account/PilotStudyViewController.h"
#include "account/PolicyDocumentViewControllers.h"
#include "account/SetupHealthGoalViewController.h"
#include "account/SignUpViewController.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "account/TermsAndConditionsViewController.h"
#include "account/UserAccount.h"
#include "analytics/AnalyticsClient.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "legal/ConsentManager.h"
#include "legal/MarketingOptInPopUp.h"
#include "legal/ReadBeforeUseViewController.h"
#include "migration/HistoryDataMigrateViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomCheckBox.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::TermsAndConditionScreenFlow;
using vantaline::TermsAndConditionsViewController;
using vantaline::TermsInfo;

class TermsAcceptanceTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
    platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }
  sim::WebServiceStandIn& standIn() { return *standIn_; }
  // A fresh phone and a fresh stand-in for the next case of a table.
  void restart() {
    // Calls the fixture functions by hand between two cases. The framework's own SetUp serves the
    // first case and its TearDown closes the last one, so a loop calls this before each case
    // except the first.
    TearDown();
    SetUp();
  }

  // The app started in the country, then the terms screen pushed on the window's navigation
  // (over a sign-up screen when asked), its options loaded.
  std::shared_ptr<TermsAndConditionsViewController> openTerms(
      const std::string& country,
      bool existingAccount,
      TermsAndConditionScreenFlow flow,
      std::shared_ptr<vantaline::UserAccount> account = nullptr,
      bool overSignUp = false,
      const std::function<void()>& afterLaunch = nullptr) {
    // The country is chosen before the launch, so the app starts in that region. The callback runs
    // between the launch and the building of the screen: a profile stored there is already in the
    // user's open database when the terms load their options and preset their boxes.
    selectCountry(country);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    if (afterLaunch)
      afterLaunch();
    navigation_ = std::make_shared<platform::ui::NavigationController>();
    std::vector<std::shared_ptr<platform::ui::ViewController>> stack;
    stack.push_back(std::make_shared<vantaline::BaseViewController>());
    // With the sign-up screen in between, the stack reads base, sign-up, terms, so a refusal that
    // sends the user one step back has the sign-up screen to return to.
    if (overSignUp)
      stack.push_back(
          platform::ui::Storyboard::named("Account")->instantiate<vantaline::SignUpViewController>(
              "SignUpViewController"));
    // A caller that gives no account gets a complete one for the chosen country, with e-mail,
    // password and name but no state. Tests of existing accounts get it too; their signed-in user
    // is set up separately with existingUser.
    if (!account) {
      account = std::make_shared<vantaline::UserAccount>();
      account->email = "new.user@example.com";
      account->password = "Quiet#Lamp-42";
      account->name = "New User";
      account->selectedCountry = country;
    }
    auto terms = TermsAndConditionsViewController::instantiate(existingAccount, account, flow);
    stack.push_back(terms);
    navigation_->setViewControllers(stack, false);
    // The fixture's navigation replaces the root the launch has made. Whatever screen the start
    // routed to is gone from the window, and the test works from the terms screen onward.
    delegate_->window()->setRootViewController(navigation_);
    settleRunLoop(app(), 2);
    return terms;
  }

  std::shared_ptr<platform::ui::ViewController> top() const {
    return navigation_ ? navigation_->topViewController() : nullptr;
  }

  static std::shared_ptr<TermsInfo> option(TermsAndConditionsViewController& terms, int64_t id) {
    // Null has two meanings here: the groups are not loaded yet, or no option carries this id. An
    // option without an id matches no number.
    if (!terms.viewModel->termsGroups)
      return nullptr;
    for (const auto& group : *terms.viewModel->termsGroups)
      for (const auto& entry : group->termsInfoList)
        if (entry->id == id)
          return entry;
    return nullptr;
  }
  // Taps the check box of the option as the user does, its row scrolled into sight.
  void tick(TermsAndConditionsViewController& terms, int64_t id) {
    // The table holds cells for visible rows only, so the row is first found in the view model by
    // its id and scrolled to the middle. The box is then recognised by its tag, which carries the
    // option's id.
    if (terms.viewModel->termsGroups)
      for (size_t section = 0; section < terms.viewModel->termsGroups->size(); ++section) {
        const auto& list = (*terms.viewModel->termsGroups)[section]->termsInfoList;
        for (size_t row = 0; row < list.size(); ++row)
          if (list[row]->id == id)
            terms.termsTableView->scrollToRow(
                platform::ui::IndexPath{static_cast<int>(section), static_cast<int>(row)},
                platform::ui::TableViewScrollPosition::middle, false);
      }
    app().settle();
    for (const auto& cell : terms.termsTableView->visibleCells())
      if (auto row = std::dynamic_pointer_cast<vantaline::TermsTableViewCell>(cell))
        if (row->checkBox->tag() == id) {
          // An assertion in a helper ends the helper and not the test. A box that cannot be tapped
          // is therefore recorded as a failure here, while the calling test runs on to its own
          // checks.
          ASSERT_TRUE(app().tap(row->checkBox)) << "box " << id;
          app().settle();
          return;
        }
    // Reached when no visible cell has the wanted box. The message lists the ids of the loaded
    // options, with -1 for one without an id, which tells an option missing from the list apart
    // from a row that was not scrolled into sight.
    std::string shown;
    if (terms.viewModel->termsGroups)
      for (const auto& group : *terms.viewModel->termsGroups)
        for (const auto& entry : group->termsInfoList)
          shown += std::to_string(entry->id.value_or(-1)) + " ";
    FAIL() << "no visible box " << id << "; options " << shown << " cells "
           << terms.termsTableView->visibleCells().size();
  }
  // The status the check box of the option shows, its row scrolled into sight.
  std::optional<vantaline::CustomCheckBox::CustomCheckBoxStatus> shownBox(
      TermsAndConditionsViewController& terms,
      int64_t id) {
    // An empty result stands for options not loaded, for an option the list does not have, and for
    // a row without a visible cell. The table of phone-only cases relies on the second meaning to
    // say that a country's list asks nothing about the cloud.
    if (!terms.viewModel->termsGroups)
      return std::nullopt;
    for (size_t section = 0; section < terms.viewModel->termsGroups->size(); ++section) {
      const auto& list = (*terms.viewModel->termsGroups)[section]->termsInfoList;
      for (size_t row = 0; row < list.size(); ++row)
        if (list[row]->id == id)
          terms.termsTableView->scrollToRow(
              platform::ui::IndexPath{static_cast<int>(section), static_cast<int>(row)},
              platform::ui::TableViewScrollPosition::middle, false);
    }
    app().settle();
    for (const auto& cell : terms.termsTableView->visibleCells())
      if (auto row = std::dynamic_pointer_cast<vantaline::TermsTableViewCell>(cell))
        if (row->checkBox->tag() == id)
          return row->checkBox->status();
    return std::nullopt;
  }

  std::vector<std::string> requested() const {
    // The lines keep the order of the journal, so the positions of two requests tell which was
    // sent first. Each call reads the journal anew, and a list taken earlier does not grow.
    std::vector<std::string> sent;
    for (const auto& entry : standIn_->journal())
      sent.push_back(entry.method + " " + entry.path);
    return sent;
  }
  // The body of the first such request.
  std::optional<Dictionary> firstBody(const std::string& method, const std::string& path) const {
    // A matching request whose body is not a JSON object is passed over and the search goes on, so
    // an empty result means that no such request carried a readable object.
    for (const auto& entry : standIn_->journal())
      if (entry.method == method && entry.path == path)
        if (auto body = platform::Json::parse(entry.body); body && body->asDictionary())
          return *body->asDictionary();
    return std::nullopt;
  }
  size_t indexOf(const std::string& request) const {
    auto sent = requested();
    // A request that was not sent gives the length of the list. With three requests in the
    // journal, the second one has index 1 and a missing one has index 3. Hence the two forms used
    // by the tests: equal to requested().size() means not sent, less than it means sent.
    return static_cast<size_t>(std::find(sent.begin(), sent.end(), request) - sent.begin());
  }

  // A signed-in user at the stand-in and on the phone, with a stored profile.
  void existingUser(const std::string& email,
                    const std::function<void(vantaline::UserProfile&)>& tweak = nullptr) {
    auto tokens = signInAtStandIn(standIn(), email, "Road#Pass-11");
    (void)tokens;
    signIn(email, "0a1b-2c3d-4e5f", tweak);
  }

  // The started app opened the user's own database: the profile is stored there and the
  // feature objects learn it.
  void storeProfileAfterLaunch(
      const std::string& email,
      const std::function<void(vantaline::UserProfile&)>& tweak = nullptr) {
    // Signing in a second time writes the profile into the database that is open now. The features
    // are then told of the region before the profile, and either step is skipped without a failure
    // when the region or the profile cannot be found, so tests that depend on it check the cloud
    // feature themselves.
    signIn(email, "0a1b-2c3d-4e5f", tweak);
    auto& features = vantaline::FeatureManager::shared();
    if (auto settings = vantaline::RegionSettingsManager::shared().selectedRegionSettings())
      features.notifyRegionSettingsChanged(settings);
    if (auto profile = vantaline::UserProfile::fetch(email))
      features.notifyUserProfileChanged(*profile);
  }

  // The shipped resources with the North-American region offering the account's opt-in options
  // (marketing and cloud opt-out).
  void useRegionWithOptInOptions(const std::string& prefix) {
    // Has to run before openTerms, which selects the country and launches the app with these
    // resources. The existing display settings are copied and one key is added, so the region's
    // other settings stay; a region without such a section gets a new one with this key alone.
    platform::Bundle::setResourceRoot(shippedResourcesWithRegion(prefix, [](Dictionary& c) {
      Dictionary display = c["DISPLAY_CONFIGURATION"].asDictionary()
                               ? *c["DISPLAY_CONFIGURATION"].asDictionary()
                               : Dictionary{};
      display.set("ACCOUNT_OPT_IN", true);
      c.set("DISPLAY_CONFIGURATION", display);
    }));
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(TermsAcceptanceTest, ANewUSAccountNeedsEveryMandatoryBoxThenSignsUp) {
  // Analytics events are recorded for a user who opted in, and the name of an event is checked
  // after the boxes have been ticked.
  optIn();
  auto terms = openTerms("US", false, TermsAndConditionScreenFlow::signIn, nullptr, true);
  ASSERT_TRUE(terms->viewModel->termsGroups);
  EXPECT_FALSE(terms->agreeButton->isEnabled());
  // The button is checked after each tick and not just at the end: after one and after two of the
  // three mandatory boxes it has to stay disabled, and the third enables it.
  for (int64_t id : {1, 2}) {
    tick(*terms, id);
    EXPECT_FALSE(terms->agreeButton->isEnabled()) << "after box " << id;
  }
  tick(*terms, 3);
  EXPECT_TRUE(terms->agreeButton->isEnabled());
  auto names = eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "TERM_CONDITION_YES_2"), names.end());

  // Offline: only the error table's no-connection text.
  setOnline(false);
  ASSERT_TRUE(app().tap(terms->agreeButton));
  app().settle();
  EXPECT_EQ(alertMessage(), vantaline::noInternetConnectionText());
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  // The refused attempt leaves the screen and its ticks in place, so the same button can be tapped
  // again once the phone is online.
  EXPECT_EQ(top(), terms);

  // Online: "/signup", then the e-mail verification; a biometric sign-in is switched off.
  setOnline(true);
  // Both leftovers are planted before the second tap to show that a completed sign-up clears them:
  // the biometric flag, and the local sign-in with its own flag in the defaults.
  platform::UserDefaults::standard()->setBool(true, "enabledBiometric");
  markUserSignedIn("local.user@example.com");  // a local sign-in still on the phone
  ASSERT_TRUE(app().tap(terms->agreeButton));
  settleRunLoop(app(), 10);
  EXPECT_LT(indexOf("POST /signup"), requested().size());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::EmailVerificationViewController>(top()))
      << "the e-mail verification follows the sign-up";
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("enabledBiometric"));
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn()) << "the local sign-in was ended";
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"));
}

TEST_F(TermsAcceptanceTest, AnAddressAlreadyKnownIsRefusedAndOKReturnsToTheSignUp) {
  standIn().addUser("new.user@example.com", "Other#Pass-1");
  auto terms = openTerms("US", false, TermsAndConditionScreenFlow::signIn, nullptr, true);
  for (int64_t id : {1, 2, 3})
    tick(*terms, id);
  ASSERT_TRUE(app().tap(terms->agreeButton));
  settleRunLoop(app(), 10);
  EXPECT_EQ(alertMessage(), vantaline::localized("error_codes_user_and_email_exists"));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok"), 1));
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::SignUpViewController>(top()));
}

// A full-offline country gets a local account and the profile questions, never "/signup"; a
// signed-out user of another EMEA country chooses between cloud and phone first.
TEST_F(TermsAcceptanceTest, OfflineAndEMEACountriesDoNotSignUpAtOnce) {
  {
    // Boxes 1 and 3 are enough in this country, where the US list needs 2 as well. The tap on the
    // button is asserted, so a further mandatory box in this list would make the test stop here.
    auto terms = openTerms("NL", false, TermsAndConditionScreenFlow::signIn);
    for (int64_t id : {1, 3})
      tick(*terms, id);
    ASSERT_TRUE(app().tap(terms->agreeButton));
    settleRunLoop(app(), 5);
    // The terms lead on without a request to the service: the index equals the length of the
    // journal, which means that no sign-up was sent.
    EXPECT_EQ(indexOf("POST /signup"), requested().size());
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"))
        << "the local account is signed in";
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->storyboardIdentifier(), "TellUsAboutYourSelfViewController");
  }
  TearDown();
  SetUp();
  {
    auto terms = openTerms("DE", false, TermsAndConditionScreenFlow::signIn);
    for (int64_t id : {1, 3})
      tick(*terms, id);
    ASSERT_TRUE(app().tap(terms->agreeButton));
    settleRunLoop(app(), 5);
    EXPECT_EQ(indexOf("POST /signup"), requested().size());
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->storyboardIdentifier(), "CloudNonCloudViewController");
  }
}

// A new user of a full-offline country: the terms, the about-yourself questions and the goal
// set-up hand over to the start's routing (the device selection, as no device is paired), with
// goals typed (kept on the phone) and with the set-up skipped; nothing asks the service.
TEST_F(TermsAcceptanceTest, ANewFullOfflineUsersSetUpGoesOnSignedIn) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip" : "steps 9000");
    // The first round uses the fixture as the framework set it up; the second begins with a clean
    // phone, as the first has left an account and its goals behind.
    if (skip) {
      TearDown();
      SetUp();
    }
    auto terms = openTerms("NL", false, TermsAndConditionScreenFlow::signIn);
    for (int64_t id : {1, 3})
      tick(*terms, id);
    ASSERT_TRUE(app().tap(terms->agreeButton));
    settleRunLoop(app(), 5);
    auto about = std::dynamic_pointer_cast<vantaline::TellUsAboutYourSelfViewController>(top());
    ASSERT_TRUE(about);
    // The questions are left as they are. Continue has to accept them unanswered, because this
    // test is about the route and not about the answers.
    ASSERT_TRUE(app().tap(about->continueBtn));
    settleRunLoop(app());
    auto goals = std::dynamic_pointer_cast<vantaline::SetupHealthGoalViewController>(top());
    ASSERT_TRUE(goals) << "the goal set-up follows the questions";
    // The form stands in the second row, and its lower end is brought into sight so that the taps
    // can reach the buttons. form() is asked only after the table has settled on its new position.
    goals->setGoalTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::bottom,
                                         false);
    app().settle();
    auto form = goals->form();
    ASSERT_TRUE(form);
    if (skip) {
      ASSERT_TRUE(app().tap(form->skipBtn));
    } else {
      ASSERT_TRUE(app().type(form->stepsValue, "9000"));
      ASSERT_TRUE(app().tap(form->continueBtn));
    }
    // Checked directly after the tap, before the run loop is given more time: the goal screen has
    // to leave at once and not wait for the routing that comes next.
    EXPECT_FALSE(std::dynamic_pointer_cast<vantaline::SetupHealthGoalViewController>(top()))
        << "the set-up hands over to the flow that opened it";
    settleRunLoop(app(), 10);
    // The second between the two rounds lets delayed steps of the hand-over come due; the round
    // after it finishes what they started. The checks below look at the final screen, not at one
    // in between.
    app().advance(1);
    settleRunLoop(app(), 5);
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isProfileSetupScreenVisited"));
    EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn()) << "the user stays signed in";
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->storyboardIdentifier(), "PairingDeviceSelectionViewController")
        << "a new user without devices goes on to add one";
    auto stored = vantaline::UserGoals::current(vantaline::UserProfileManager::currentUserEmail());
    if (skip) {
      // Skipping may leave no goals at all or goals with other values. The single thing ruled out
      // is that the number typed in the other round, 9000, has been saved.
      EXPECT_TRUE(!stored || stored->steps() != 9000) << "Skip saves nothing typed";
    } else {
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->steps(), 9000);
      // The goals were saved on the phone and no upload took place, so they still count as not
      // synced.
      EXPECT_FALSE(stored->isSynced());
    }
    EXPECT_EQ(indexOf("POST /user"), requested().size()) << "a full-offline user uploads nothing";
    EXPECT_EQ(indexOf("GET /insight"), requested().size());
  }
}

// A new user of a full-offline country signs up on the phone: the sign-up's Next makes the local
// account and opens the questions, then the goal set-up (steps 9000) hands over to the start's
// routing, signed in; the goals stay on the phone.
TEST_F(TermsAcceptanceTest, AFullOfflineSignUpGoesThroughTheGoalSetUpSignedIn) {
  // This road begins one screen earlier than the terms, so the fixture's openTerms is not used.
  // Country, launch and stack are set up here in the same order: the country before the launch,
  // the window's root after it.
  selectCountry("NL");
  delegate_ = vantaline::launchApplication();
  settleRunLoop(app());
  auto signUp =
      platform::ui::Storyboard::named("Account")->instantiate<vantaline::SignUpViewController>(
          "SignUpViewController");
  ASSERT_TRUE(signUp);
  navigation_ = std::make_shared<vantaline::BaseNavigationController>();
  navigation_->setViewControllers({std::make_shared<vantaline::BaseViewController>(), signUp},
                                  false);
  delegate_->window()->setRootViewController(navigation_);
  settleRunLoop(app(), 2);
  // The fields are filled directly instead of being typed into, and both passwords agree, so that
  // Next finds a complete form.
  signUp->nameTextField->setText("Nel Offline");
  signUp->emailTextField->setText("nel.offline@example.com");
  signUp->passwordTextField->setText("Quiet#Lamp-42");
  signUp->confirmPasswordTextField->setText("Quiet#Lamp-42");
  // The country picker's choice.
  signUp->didSelectCountryCode("NL");
  ASSERT_TRUE(app().tap(signUp->nextButton));
  settleRunLoop(app(), 5);
  auto about = std::dynamic_pointer_cast<vantaline::TellUsAboutYourSelfViewController>(top());
  // The message copes with an empty stack, as it is put together while the top screen may be null.
  ASSERT_TRUE(about) << "the questions follow the local sign-up, not "
                     << (top() ? top()->storyboardIdentifier() : "nothing");
  ASSERT_TRUE(app().tap(about->continueBtn));
  settleRunLoop(app());
  auto goals = std::dynamic_pointer_cast<vantaline::SetupHealthGoalViewController>(top());
  ASSERT_TRUE(goals) << "the goal set-up follows the questions";
  goals->setGoalTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::bottom,
                                       false);
  app().settle();
  auto form = goals->form();
  ASSERT_TRUE(form);
  ASSERT_TRUE(app().type(form->stepsValue, "9000"));
  ASSERT_TRUE(app().tap(form->continueBtn));
  settleRunLoop(app(), 10);
  app().advance(1);
  settleRunLoop(app(), 5);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isProfileSetupScreenVisited"));
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn()) << "the user stays signed in";
  ASSERT_TRUE(top());
  EXPECT_EQ(top()->storyboardIdentifier(), "PairingDeviceSelectionViewController")
      << "a new user without devices goes on to add one";
  auto stored = vantaline::UserGoals::current(vantaline::UserProfileManager::currentUserEmail());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->steps(), 9000);
  // Neither the sign-up nor a profile upload may appear in the journal. It covers the whole time
  // since SetUp, so a request sent during the launch would count as well.
  EXPECT_EQ(indexOf("POST /signup"), requested().size());
  EXPECT_EQ(indexOf("POST /user"), requested().size()) << "a full-offline user uploads nothing";
}

// Every road of a new user's first start goes through the questions and the goal set-up, typed
// (steps 9000) or skipped, to the start's routing: a new cloud user accepting the terms, a
// full-offline sign-up, and a full-offline user whose set-up is still due when the app starts
// again. The set-up is then marked seen and the user stays signed in; a cloud user's next profile
// upload carries the goals (and they count as synced after it), a full-offline user's goals stay
// on the phone. Users without a device go on to add one; the returning user with a paired monitor
// lands on the dashboard.
TEST_F(TermsAcceptanceTest, EachNewUsersRoadGoesThroughTheGoalSetUpToTheFirstScreen) {
  enum class Road { cloudTerms, fullOfflineSignUp, fullOfflineNextStart };
  struct Case {
    const char* name;
    Road road;
    bool cloud;
    const char* landing;
  };
  // The cloud flag decides what is expected of the service: uploaded and synced goals when true,
  // silence when false. The last road alone ends on the dashboard, because a paired monitor is
  // stored for it before the launch.
  const Case cases[] = {
      {"a new cloud user accepts the terms", Road::cloudTerms, true,
       "PairingDeviceSelectionViewController"},
      {"a full-offline sign-up", Road::fullOfflineSignUp, false,
       "PairingDeviceSelectionViewController"},
      {"a full-offline user's next start", Road::fullOfflineNextStart, false,
       "DashboardTabBarViewController"},
  };
  // The screen on top of the app's window, inside navigation and tab containers.
  auto shown = [&]() -> std::string {
    // The dashboard is recognised by its class before the containers are unwrapped. For other
    // roots the loop goes down through nested navigation controllers until it meets a screen that
    // is not one; an empty stack ends it with null and the answer "nothing".
    auto root = delegate_ ? delegate_->window()->rootViewController() : nullptr;
    if (std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(root))
      return "DashboardTabBarViewController";
    auto screen = root;
    while (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen))
      screen = navigation->topViewController();
    return screen ? screen->storyboardIdentifier() : "nothing";
  };
  auto topScreen = [&]() -> std::shared_ptr<platform::ui::ViewController> {
    // Starts at the window's root and not at navigation_, because the road that begins with a
    // stored account does not fill navigation_ in its own round, and the start's routing may set
    // another root.
    auto screen = delegate_ ? delegate_->window()->rootViewController() : nullptr;
    while (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen))
      screen = navigation->topViewController();
    return screen;
  };
  // Three roads with two endings each make six rounds. Every round but the first takes the fixture
  // down and sets it up again, so no account, goal or journal entry is carried over.
  bool first = true;
  for (const Case& c : cases)
    for (const bool skip : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (skip ? ", skipped" : ", steps 9000"));
      if (!first) {
        TearDown();
        SetUp();
      }
      first = false;
      switch (c.road) {
        case Road::cloudTerms: {
          // The started app's sign-in has just signed the new account in and shows the terms.
          auto terms = openTerms("US", true, TermsAndConditionScreenFlow::signIn);
          // The order is the reverse of the other tests with existing accounts: here the app is
          // launched first and the user signs in afterwards, so the profile has to be stored and
          // announced to the features by hand.
          existingUser("nia.cloud@example.com");
          storeProfileAfterLaunch("nia.cloud@example.com");
          // Makes the later check worth something: with no goals beforehand, the 9000 found after
          // the set-up can only come from it.
          ASSERT_FALSE(vantaline::UserGoals::current("nia.cloud@example.com")) << "a new user";
          for (int64_t id : {1, 2, 3})
            tick(*terms, id);
          ASSERT_TRUE(app().tap(terms->agreeButton));
          settleRunLoop(app(), 10);
          break;
        }
        case Road::fullOfflineSignUp: {
          selectCountry("NL");
          delegate_ = vantaline::launchApplication();
          settleRunLoop(app());
          auto signUp = platform::ui::Storyboard::named("Account")
                            ->instantiate<vantaline::SignUpViewController>("SignUpViewController");
          ASSERT_TRUE(signUp);
          navigation_ = std::make_shared<vantaline::BaseNavigationController>();
          navigation_->setViewControllers(
              {std::make_shared<vantaline::BaseViewController>(), signUp}, false);
          delegate_->window()->setRootViewController(navigation_);
          settleRunLoop(app(), 2);
          signUp->nameTextField->setText("Nel Offline");
          signUp->emailTextField->setText("nel.offline@example.com");
          signUp->passwordTextField->setText("Quiet#Lamp-42");
          signUp->confirmPasswordTextField->setText("Quiet#Lamp-42");
          signUp->didSelectCountryCode("NL");
          ASSERT_TRUE(app().tap(signUp->nextButton));
          settleRunLoop(app(), 5);
          break;
        }
        case Road::fullOfflineNextStart: {
          // The local account and a paired monitor, as an earlier start left the phone, the
          // set-up not yet seen.
          selectCountry("NL");
          // The account is made before the launch, so the app starts with someone already signed
          // in. The flag for a visited set-up is left unset, which is why the questions come first
          // on this road too.
          ASSERT_TRUE(vantaline::UserProfileManager::signInAsOfflineUser(
              std::make_shared<vantaline::UserAccount>()));
          // The stored monitor is what sends this user to the dashboard and not to the device
          // selection. It is marked as belonging to this app and as active, and it is stored
          // before the launch so that the routing can find it.
          vantaline::ConnectedDevice device;
          device.setDeviceLocalName("bpm_00000151_aa");
          device.setUuid("U1");
          device.setApp(vantaline::ConnectedDevice::thisAppMarker);
          device.setIsActive(1);
          store(device);
          delegate_ = vantaline::launchApplication();
          settleRunLoop(app());
          break;
        }
      }
      auto about =
          std::dynamic_pointer_cast<vantaline::TellUsAboutYourSelfViewController>(topScreen());
      ASSERT_TRUE(about) << "the questions come first, not " << shown();
      ASSERT_TRUE(app().tap(about->continueBtn));
      settleRunLoop(app());
      auto goals = std::dynamic_pointer_cast<vantaline::SetupHealthGoalViewController>(topScreen());
      ASSERT_TRUE(goals) << "the goal set-up follows the questions, not " << shown();
      goals->setGoalTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::bottom,
                                           false);
      app().settle();
      auto form = goals->form();
      ASSERT_TRUE(form);
      // Marks the end of the journal just before the set-up is finished. Profile uploads sent
      // while the terms were accepted lie before this mark and are left out when the goals are
      // collected.
      const size_t sentBefore = standIn().journal().size();
      if (skip) {
        ASSERT_TRUE(app().tap(form->skipBtn));
      } else {
        ASSERT_TRUE(app().type(form->stepsValue, "9000"));
        ASSERT_TRUE(app().tap(form->continueBtn));
      }
      settleRunLoop(app(), 10);
      app().advance(1);
      settleRunLoop(app(), 10);

      EXPECT_EQ(shown(), c.landing);
      EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isProfileSetupScreenVisited"));
      EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn()) << "the user stays signed in";
      auto stored =
          vantaline::UserGoals::current(vantaline::UserProfileManager::currentUserEmail());
      if (skip) {
        EXPECT_TRUE(!stored || stored->steps() != 9000) << "Skip saves nothing typed";
      } else {
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->steps(), 9000);
        // One comparison serves both kinds of user: the goals have to count as synced for the
        // cloud user, whose upload was answered, and as not synced for the two full-offline roads.
        EXPECT_EQ(stored->isSynced(), c.cloud) << "synced by the upload, and only by it";
      }
      // The goals of the profile uploads sent after the set-up.
      std::vector<Dictionary> uploaded;
      // Looks only at requests after the mark, and only at profile uploads whose body holds a
      // goals object. An upload without goals adds nothing, so the list may stay empty although
      // the profile was sent.
      const auto journal = standIn().journal();
      for (size_t i = sentBefore; i < journal.size(); ++i)
        if (journal[i].method == "POST" && journal[i].path == "/user")
          if (auto body = platform::Json::parse(journal[i].body); body && body->asDictionary())
            if (const auto* sent = body->asDictionary()->get("goals").asDictionary())
              uploaded.push_back(*sent);
      if (!c.cloud) {
        // For the full-offline user the whole journal is searched and not just the part after the
        // mark: at no point of the road may the profile have been uploaded.
        EXPECT_EQ(indexOf("POST /user"), requested().size())
            << "a full-offline user uploads nothing";
      } else if (skip) {
        // A cloud user who skips may still upload a profile, even one with goals. The check is on
        // the value, and the loop passes when no goals were sent.
        for (const auto& sent : uploaded)
          EXPECT_NE(sent.get("steps"), Value("9000")) << "nothing typed is uploaded";
      } else {
        ASSERT_FALSE(uploaded.empty()) << "the set-up's goals go up with the profile";
        // The upload carries the steps as the text "9000", while the phone stores the number 9000,
        // so this comparison is made with a string. The first upload after the mark must already
        // have it.
        EXPECT_EQ(uploaded.front().get("steps"), Value("9000"));
      }
    }
}

TEST_F(TermsAcceptanceTest, TheStudyPolicyComesBeforeTheSignUpWhenTheServiceAsksForIt) {
  // The flag is set before the launch. With it, a tap on the same button that otherwise signs the
  // user up leads to the pilot study first, and the sign-up has to wait for that answer.
  platform::UserDefaults::standard()->setBool(true, "showStudyPolicy");
  auto terms = openTerms("US", false, TermsAndConditionScreenFlow::signIn);
  for (int64_t id : {1, 2, 3})
    tick(*terms, id);
  ASSERT_TRUE(app().tap(terms->agreeButton));
  settleRunLoop(app(), 5);
  ASSERT_TRUE(top());
  EXPECT_EQ(top()->storyboardIdentifier(), "PilotStudyViewController");
  EXPECT_EQ(indexOf("POST /signup"), requested().size()) << "no sign-up yet";
}

TEST_F(TermsAcceptanceTest, AnExistingAccountSendsTheAcceptedPolicyVersionsAndGoesOn) {
  // The harness's wall clock stands in November: New York is five hours behind GMT as in January.
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  // Both versions begin as not accepted, with the value 0. The same function is used before and
  // after the launch so that the two databases hold the same list.
  auto versions = [](vantaline::UserProfile& profile) {
    profile.setPolicyVersions(platform::Array{Value(Dictionary{{"v1", int64_t{0}}}),
                                              Value(Dictionary{{"v2", int64_t{0}}})});
  };
  existingUser("ada.terms@example.com", versions);
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  auto terms = openTerms("US", true, TermsAndConditionScreenFlow::signIn);
  // The started app opened the user's own database: the profile is stored there.
  signIn("ada.terms@example.com", "0a1b-2c3d-4e5f", versions);
  // Names v2 as the current policy version. Accepting the terms therefore changes that entry
  // alone: the list v1: 0, v2: 0 is uploaded as v1: 0, v2: 1, and the older version is not marked
  // as accepted afterwards.
  platform::UserDefaults::standard()->setObject(Value("v2"), "policyVersion");
  for (int64_t id : {1, 2, 3})
    tick(*terms, id);
  ASSERT_TRUE(app().tap(terms->agreeButton));
  settleRunLoop(app(), 10);
  app().advance(2);
  settleRunLoop(app(), 10);

  auto body = firstBody("POST", "/user");
  ASSERT_TRUE(body);
  EXPECT_EQ(Value((*body)["tdPolicy"]),
            Value(platform::Array{Value(Dictionary{{"v1", int64_t{0}}}),
                                  Value(Dictionary{{"v2", int64_t{1}}})}));
  // The zone goes out as text with the offset in seconds: five hours behind GMT is -5 × 3600 =
  // -18000.
  EXPECT_EQ((*body)["policyTimeZone"].stringOr(""), "-18000");
  EXPECT_EQ((*body)["oneTrustUser"].stringOr(""), "0");
  // No state was chosen in this flow, so the key must be missing altogether and not be sent with
  // an empty value.
  EXPECT_FALSE(body->contains("state"));
  auto stored = vantaline::UserProfile::fetch("ada.terms@example.com");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isPolicyVersionAccepted("v2"));
  ASSERT_TRUE(top());
  const std::string next = top()->storyboardIdentifier();
  // Two screens are accepted because both belong to the way to a first device. What matters is
  // that a user without listed devices does not land on the dashboard.
  EXPECT_TRUE(next == "PersonalDetailsViewController" ||
              next == "PairingDeviceSelectionViewController")
      << "without listed devices the first device follows, not " << next;
}

// A German user whose profile comes from the older app generation and holds no
// data-migration choice: accepting the policies pushes the choice in add mode; blood pressure and
// Next send the choice inside the profile, the profile stores it and the first device follows.
TEST_F(TermsAcceptanceTest, AnOlderAppAccountChoosesItsDataAfterAcceptingThePolicies) {
  const std::string email = "eva.older@example.com";
  // The profile is marked with the origin "TD" and holds no migration choice; together with the
  // German region this makes the choice screen appear after the terms.
  auto olderApp = [](vantaline::UserProfile& profile) {
    profile.setAppOrigin("TD");
    profile.setCountry(std::string("DE"));
  };
  existingUser(email, olderApp);
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  auto terms = openTerms("DE", true, TermsAndConditionScreenFlow::signIn);
  storeProfileAfterLaunch(email, olderApp);
  for (int64_t id : {1, 3})
    tick(*terms, id);
  ASSERT_TRUE(app().tap(terms->agreeButton));
  settleRunLoop(app(), 10);

  auto choice = std::dynamic_pointer_cast<vantaline::HistoryDataMigrateViewController>(top());
  ASSERT_TRUE(choice) << (top() ? top()->storyboardIdentifier() : "nothing");
  EXPECT_EQ(choice->viewType, vantaline::ViewType::add);
  // With nothing chosen the button is both disabled and drawn at half opacity. The tap on it
  // further down is asserted, so it has to become enabled once one kind of data is ticked.
  EXPECT_FALSE(choice->nextButton->isEnabled());
  EXPECT_DOUBLE_EQ(choice->nextButton->alpha(), 0.5);
  std::shared_ptr<vantaline::CustomCheckBox> bloodPressure;
  // The rows are searched by the tag of their box, where 3 is the blood pressure row. The box is
  // taken from the visible cells, so the assertion below also fails when that row is not on the
  // screen.
  for (const auto& cell : choice->historyTransferTableView->visibleCells())
    if (auto row =
            std::dynamic_pointer_cast<vantaline::HistoryDataMigrateSelectionTableViewCell>(cell);
        row && row->checkBox->tag() == 3)
      bloodPressure = row->checkBox;
  ASSERT_TRUE(bloodPressure);
  ASSERT_TRUE(app().tap(bloodPressure));
  // Accepting the terms has already sent a profile. The count taken here separates that request
  // from the one with the choice, and the loop below keeps the last profile sent after it.
  const size_t sent = requested().size();
  ASSERT_TRUE(app().tap(choice->nextButton));
  settleRunLoop(app(), 10);

  std::optional<Dictionary> body;
  const auto journal = standIn().journal();
  for (size_t i = sent; i < journal.size(); ++i)
    if (journal[i].method == "POST" && journal[i].path == "/user")
      if (auto parsed = platform::Json::parse(journal[i].body); parsed && parsed->asDictionary())
        body = *parsed->asDictionary();
  ASSERT_TRUE(body);
  // One tick gives 1 for blood pressure and an explicit 0 for the other two. The same answer is
  // sent twice, for the readings of the past and for those to come, and the stored profile has to
  // hold exactly what was sent.
  const Value chosen(
      Dictionary{{"bp", int64_t{1}}, {"activity", int64_t{0}}, {"weight", int64_t{0}}});
  EXPECT_EQ((*body)["tandrySync"], Value(Dictionary{{"history", chosen}, {"future", chosen}}));
  auto stored = vantaline::UserProfile::fetch(email);
  ASSERT_TRUE(stored && stored->tandrySync());
  EXPECT_EQ(Value(*stored->tandrySyncDictionary()),
            Value(Dictionary{{"history", chosen}, {"future", chosen}}));
  ASSERT_TRUE(top());
  const std::string next = top()->storyboardIdentifier();
  EXPECT_TRUE(next == "PersonalDetailsViewController" ||
              next == "PairingDeviceSelectionViewController")
      << next;
}

// A state picked in the sign-in flow clears the consent data gathered so far and reloads the
// options for the state.
TEST_F(TermsAcceptanceTest, AStatePickReloadsTheOptionsWithoutTheEarlierConsents) {
  auto terms = openTerms("US", false, TermsAndConditionScreenFlow::signIn);
  // The pointer is kept until the end of the test. While it is held, a newly built option cannot
  // have the same address, so unequal pointers do prove that the options were built again.
  auto before = option(*terms, 1);
  ASSERT_TRUE(before);
  auto& consents = vantaline::ConsentManager::shared();
  // A consent is put into the shared manager by hand and the manager marked as initialised, so the
  // test can see both being reset. Without this the checks at the end would hold even if nothing
  // was cleared.
  consents.consents.push_back(vantaline::UserConsent{});
  consents.isInitialized = true;
  const std::vector<Dictionary> states{
      Dictionary{{"KEY", Value("AL")}, {"LABEL", Value("Alabama")}},
      Dictionary{{"KEY", Value("NY")}, {"LABEL", Value("New York")}}};
  // The index picks the second entry of the list, so the account's state becomes the entry's key
  // "NY" and not its label "New York".
  terms->showStatePicker(states, 1, false);
  app().settle();
  EXPECT_EQ(terms->viewModel->userAccount->selectedState, std::optional<std::string>("NY"));
  // The picker is taken off the screen before the reload is awaited, and only then are the
  // consents and the rebuilt options looked at.
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app(), 2);
  EXPECT_TRUE(consents.consents.empty());
  EXPECT_FALSE(consents.isInitialized);
  auto after = option(*terms, 1);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before) << "the options were built again";
}

// After acceptance a user with a listed device of this app lands on the dashboard.
TEST_F(TermsAcceptanceTest, AnExistingAccountWithAListedDeviceLandsOnTheDashboard) {
  existingUser("fay.device@example.com");
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  auto terms = openTerms("US", true, TermsAndConditionScreenFlow::signIn);
  storeProfileAfterLaunch("fay.device@example.com");
  // Stored after the launch, because the launched app works on the user's own database; a device
  // stored earlier would not be found there. The marker and the active flag make it a device of
  // this app.
  vantaline::ConnectedDevice device;
  device.setDeviceLocalName("bpm_00000151_aa");
  device.setUuid("U1");
  device.setApp(vantaline::ConnectedDevice::thisAppMarker);
  device.setIsActive(1);
  store(device);
  for (int64_t id : {1, 2, 3})
    tick(*terms, id);
  ASSERT_TRUE(app().tap(terms->agreeButton));
  settleRunLoop(app(), 10);
  app().advance(1);
  settleRunLoop(app(), 5);
  // The window's root is read here and not top(): the dashboard replaces the fixture's navigation,
  // which would still show the terms.
  auto root = delegate_->window()->rootViewController();
  ASSERT_TRUE(root);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(root))
      << "a new dashboard becomes the root";
}

// A consent-managed user's profile request carries none of the consent fields, marks the user a
// consent-platform user and stores an empty policy-version list.
TEST_F(TermsAcceptanceTest, AConsentManagedAccountSendsNoConsentFields) {
  // Being consent-managed needs two settings in this test: the region's switch, put into the
  // resources before the launch, and the flag in the defaults, set after it. The assertion on
  // isConsentManaged makes sure that both have taken effect.
  platform::Bundle::setResourceRoot(shippedResourcesWithRegion(
      "terms-consent", [](Dictionary& c) { c.set("IS_ONETRUST_ENABLED", true); }));
  auto versions = [](vantaline::UserProfile& profile) {
    profile.setPolicyVersions(platform::Array{Value(Dictionary{{"v1", int64_t{0}}})});
  };
  existingUser("ed.consent@example.com", versions);
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  auto terms = openTerms("US", true, TermsAndConditionScreenFlow::signIn);
  storeProfileAfterLaunch("ed.consent@example.com", versions);
  platform::UserDefaults::standard()->setBool(true, "onetrustenabled");
  ASSERT_TRUE(TermsAndConditionsViewController::isConsentManaged());
  // Called directly, so no box is ticked and no button is tapped. The test is about what the
  // request contains, whatever the list on the screen shows.
  terms->proceedForSigin(false);
  settleRunLoop(app(), 10);

  auto body = firstBody("POST", "/user");
  ASSERT_TRUE(body);
  // The keys have to be absent, not merely empty or zero. The consent platform keeps these
  // answers, and the profile says so with the single field checked next.
  for (const char* key : {"optInDate", "optIn", "tdPolicy", "cloudOpt"})
    EXPECT_FALSE(body->contains(key)) << key;
  EXPECT_EQ((*body)["oneTrustUser"].stringOr(""), "1");
  auto stored = vantaline::UserProfile::fetch("ed.consent@example.com");
  ASSERT_TRUE(stored);
  // The profile held version v1 before, so an empty list shows that the earlier versions were
  // removed and not just left unsent.
  EXPECT_TRUE(stored->policyVersions().empty());
  EXPECT_TRUE(stored->oneTrustUser());
}

// An existing North-American cloud user who opts out of the cloud confirms (57), is asked 0.3 s
// after that alert has gone whether the cloud readings go too (59), and a "yes" sends the deletion
// after the profile request has been answered.
TEST_F(TermsAcceptanceTest, ACloudOptOutIsConfirmedThenTheDeletionFollowsTheProfileAnswer) {
  useRegionWithOptInOptions("terms-cloud");
  existingUser("cy.cloud@example.com");
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  auto terms = openTerms("US", true, TermsAndConditionScreenFlow::signIn);
  storeProfileAfterLaunch("cy.cloud@example.com");
  // Confirms the starting point: the questions about leaving the cloud make sense only for a user
  // who is in it.
  ASSERT_TRUE(vantaline::UserProfileManager::isCloudFeatureEnabled());
  // The first three boxes are the mandatory ones, and 5 is the cloud opt-out. Ticking it turns the
  // tap on the button into a question instead of a request.
  for (int64_t id : {1, 2, 3, 5})
    tick(*terms, id);
  ASSERT_TRUE(app().tap(terms->agreeButton));
  app().settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->tag(), TermsAndConditionsViewController::nonCloudConfirmationTag);
  EXPECT_NE(alertMessage().value_or("").find(vantaline::localized("as_a_noncloud_user")),
            std::string::npos);
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_proceed")));
  // Two steps of 0.2 s stand on either side of the 0.3 s delay: at 0.2 s there must be no alert,
  // and at 0.4 s the second question must be there.
  app().advance(0.2);
  EXPECT_FALSE(shownAlert()) << "the question waits 0.3 s after the confirmation has gone";
  app().advance(0.2);
  app().settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->tag(), TermsAndConditionsViewController::deletePastReadingsTag);
  EXPECT_EQ(indexOf("POST /user"), requested().size()) << "nothing sent before the answer";

  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_yes"), 10));
  settleRunLoop(app(), 10);
  // Positions in the journal prove the order. The two assertions against the length come first,
  // because a missing request would have the length as its index and spoil the comparison.
  const size_t update = indexOf("POST /user");
  const size_t deletion = indexOf("DELETE /cloud-user-data");
  ASSERT_LT(update, requested().size());
  ASSERT_LT(deletion, requested().size());
  EXPECT_LT(update, deletion);
  auto body = firstBody("POST", "/user");
  ASSERT_TRUE(body);
  // Opting out is sent as cloudOpt 0. After the deletion has succeeded the flag that asks for a
  // retry must be off, so the next start does not send it again.
  EXPECT_EQ((*body)["cloudOpt"], Value(int64_t{0}));
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isDeleteCloudDataAPICallRequired"));
}

// In the profile flow the button waits for a changed consent; "yes" to the deletion question sends
// the deletion 0.5 s later, and a refused deletion leaves the user on the screen with the retry
// flag set.
TEST_F(TermsAcceptanceTest, TheProfileFlowDeletesCloudDataAndStaysWhenTheDeletionFails) {
  useRegionWithOptInOptions("terms-profile");
  existingUser("di.profile@example.com");
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  auto terms = openTerms("US", true, TermsAndConditionScreenFlow::profile);
  storeProfileAfterLaunch("di.profile@example.com");
  for (int64_t id : {1, 2, 3})
    tick(*terms, id);
  EXPECT_FALSE(terms->agreeButton->isEnabled())
      << "every mandatory box is not enough without a changed consent";
  // The cloud opt-out is ticked as well, and the button still stays disabled: in this flow neither
  // the mandatory boxes nor this option counts as a changed consent.
  tick(*terms, 5);
  EXPECT_FALSE(terms->agreeButton->isEnabled())
      << "options outside the consent platform are no consent change";
  // The deletion question as the confirmed opt-out of a consent-platform user leads to it.
  terms->showDeletePastReadingsQuestion();
  app().settle();
  // The fault is set before the question is answered, so the deletion request meets the error 500.
  // The request still shows up in the journal, which is how the test knows it was tried.
  standIn().addFault("/cloud-user-data",
                     sim::WebServiceStandIn::Fault::withErrorCode("SERVER_ERROR", 500));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_yes")));
  // The deletion is due 0.5 s after the answer, and 0.6 s takes the clock just past it. The flag
  // left set afterwards marks the deletion as still to be done.
  app().advance(0.6);
  settleRunLoop(app(), 10);
  EXPECT_LT(indexOf("DELETE /cloud-user-data"), requested().size());
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isDeleteCloudDataAPICallRequired"));
  EXPECT_EQ(top(), terms) << "a failed deletion leaves the user on the terms";
}

TEST_F(TermsAcceptanceTest, TheDeletionQuestionNamesTheProduct) {
  // The words "Velmo {AppName}" become one "Tandry" and not two names in a row, while the
  // placeholder standing alone is replaced as well. A text with neither comes back unchanged.
  EXPECT_EQ(TermsAndConditionsViewController::deletePastReadingsMessage(
                "Delete from Velmo {AppName}? {AppName} keeps nothing."),
            "Delete from Tandry? Tandry keeps nothing.");
  EXPECT_EQ(TermsAndConditionsViewController::deletePastReadingsMessage("Delete them?"),
            "Delete them?");
}

// A user outside North America who keeps the readings on the phone meets the terms again (a new
// terms version) and submits them: where the list asks nothing about the cloud the account stays
// off the cloud, and where it offers the opt-out the box shows the choice made before; only
// unticking it moves the account to the cloud. What the phone stores, what it sends and what the
// service keeps agree.
TEST_F(TermsAcceptanceTest, AcceptingTheTermsAgainKeepsThePhoneOnlyChoice) {
  using Status = vantaline::CustomCheckBox::CustomCheckBoxStatus;
  struct Case {
    const char* what;
    std::string country;
    bool cloudUser;
    bool untickCloudOptOut;
    std::optional<Status> shownOptOut;  // absent: the list has no cloud opt-out
    int64_t cloudOpt;
  };
  const std::vector<Case> cases{
      {"list without a cloud option, phone only", "JP", false, false, std::nullopt, 0},
      {"list without a cloud option, cloud user", "JP", true, false, std::nullopt, 1},
      {"EU list, phone only, box left as shown", "DE", false, false, Status::checked, 0},
      {"EU list, phone only, box unticked", "DE", false, true, Status::checked, 1},
      {"EU list, cloud user, box left as shown", "DE", true, false, Status::unchecked, 1},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first)
      restart();
    first = false;
    const std::string email = "kept.choice@example.com";
    // The same choice goes to the phone's profile here and to the service's copy below. As both
    // sides agree at the start, a difference at the end can come only from accepting the terms.
    auto choice = [&c](vantaline::UserProfile& profile) { profile.setCloudOpt(c.cloudUser); };
    existingUser(email, choice);
    standIn().updateProfile(email, Dictionary{{"cloudOpt", int64_t{c.cloudUser ? 1 : 0}}});
    platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
    // The profile is stored in the callback and not after openTerms, because the box for the cloud
    // is preset when the options load. Stored later, the choice would come too late for the box to
    // show it.
    auto terms = openTerms(c.country, true, TermsAndConditionScreenFlow::signIn, nullptr, false,
                           [&] { storeProfileAfterLaunch(email, choice); });
    ASSERT_EQ(vantaline::UserProfileManager::isCloudFeatureEnabled(), c.cloudUser);
    ASSERT_TRUE(terms->viewModel->termsGroups);
    constexpr int64_t kCloudOptOut = 5;
    // For the lists without the option both sides are empty. Otherwise a checked box means staying
    // off the cloud, so the phone-only user finds it checked and the cloud user unchecked.
    EXPECT_EQ(shownBox(*terms, kCloudOptOut), c.shownOptOut);
    // The mandatory boxes are read from the list instead of being named by number, since the lists
    // of the two countries differ. The cloud option is not touched by this loop unless the list
    // marks it as mandatory.
    for (const auto& group : *terms->viewModel->termsGroups)
      for (const auto& option : group->termsInfoList)
        if (option->isMandatory && option->id)
          tick(*terms, *option->id);
    // A tap on the preset box takes the opt-out back. For the phone-only German user the box goes
    // from checked to unchecked and cloudOpt from 0 to 1; without the tap it stays 0.
    if (c.untickCloudOptOut)
      tick(*terms, kCloudOptOut);
    ASSERT_TRUE(terms->agreeButton->isEnabled());
    ASSERT_TRUE(app().tap(terms->agreeButton));
    settleRunLoop(app(), 10);
    EXPECT_FALSE(shownAlert()) << alertMessage().value_or("");
    app().advance(2);
    settleRunLoop(app(), 10);

    auto body = firstBody("POST", "/user");
    ASSERT_TRUE(body);
    // The same value is checked in four places: in the request, in the service's profile, in the
    // phone's profile and in the cloud feature. An answer kept in one of them and lost in another
    // would show here.
    EXPECT_EQ((*body)["cloudOpt"], Value(c.cloudOpt));
    EXPECT_EQ(standIn().profile(email)["cloudOpt"], Value(c.cloudOpt));
    auto stored = vantaline::UserProfile::fetch(email);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cloudOpt(), c.cloudOpt == 1);
    EXPECT_EQ(vantaline::UserProfileManager::isCloudFeatureEnabled(), c.cloudOpt == 1);
  }
}

// --- Policy pages and the pilot study

class LegalPagesTest : public TermsAcceptanceTest {
 protected:
  // The app started in the country (its screen classes registered).
  void start(const std::string& country = "US") {
    selectCountry(country);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
  }
  // The screen pushed over a plain first screen in the started app's window.
  void show(const std::shared_ptr<platform::ui::ViewController>& screen) {
    // Needs start() first, because the window belongs to the launched app. The screen lies over a
    // plain one, and top() works on the new stack from here on.
    navigation_ = std::make_shared<platform::ui::NavigationController>();
    navigation_->setViewControllers({std::make_shared<vantaline::BaseViewController>(), screen},
                                    false);
    delegate_->window()->setRootViewController(navigation_);
    settleRunLoop(app(), 2);
  }
};

TEST_F(LegalPagesTest, APolicyLinkWithAQueryGetsTheTimestampInSeconds) {
  const struct {
    std::string link;
    bool stamped;
  } cases[] = {{"https://policy.example/privacy", false},
               {"https://policy.example/privacy?lang=en", true}};
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    auto page = vantaline::PrivacyPolicyViewController::instantiate(false, c.link, "Privacy");
    show(page);
    ASSERT_TRUE(page->webView);
    ASSERT_FALSE(page->webView->loadedURLs().empty());
    const std::string loaded = page->webView->loadedURLs().front();
    const std::string seconds =
        std::to_string(static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970));
    EXPECT_EQ(loaded.find("timestamp=") != std::string::npos, c.stamped) << loaded;
    if (c.stamped) {
      // The last two digits of the time are cut off, so the check holds although the clock may
      // have moved on since the page was loaded. For example, 1700000123 is searched as 17000001,
      // which any second from 1700000100 to 1700000199 matches.
      EXPECT_NE(loaded.find("timestamp=" + seconds.substr(0, seconds.size() - 2)),
                std::string::npos)
          << loaded;
    }
    EXPECT_EQ(page->title(), "Privacy");
  }
}

TEST_F(LegalPagesTest, AFailedLoadAlertsAfterOneSecondUnlessAnotherLoadStarts) {
  start();
  auto page = vantaline::PrivacyPolicyViewController::instantiate(
      false, "https://policy.example/privacy", "Privacy");
  show(page);
  const platform::Error failure("NSURLErrorDomain", -1009);
  // The failure starts a delay of one second. A new load begins after 0.5 s and the clock then
  // runs to 2.0 s, well past the moment when the alert would have appeared.
  page->didFailWithErrorWithError(failure, *page->webView);
  app().advance(0.5);
  page->didStartLoadWithWebView(*page->webView);
  app().advance(1.5);
  EXPECT_FALSE(shownAlert()) << "a new load within the second cancels the alert";
  page->didFinishLoadWithWebView(*page->webView);

  page->didFailWithErrorWithError(failure, *page->webView);
  // Shows both sides of the limit: no alert at 0.9 s, one at 1.1 s. The load that finished before
  // this failure had no failure pending, so the second counts from here.
  app().advance(0.9);
  EXPECT_FALSE(shownAlert());
  app().advance(0.2);
  app().settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(alertMessage(), vantaline::noInternetConnectionText());
}

TEST_F(LegalPagesTest, TwoFailuresWithoutANewLoadBetweenThemShowOneAlert) {
  start();
  auto page = vantaline::PrivacyPolicyViewController::instantiate(
      false, "https://policy.example/privacy", "Privacy");
  show(page);
  const platform::Error failure("NSURLErrorDomain", -1009);
  page->didFailWithErrorWithError(failure, *page->webView);
  app().advance(0.5);
  // The second failure comes while the first one's alert is still pending. The clock then runs two
  // more seconds, enough for both delays, so an alert that was not dropped would be waiting behind
  // the one shown.
  page->didFailWithErrorWithError(failure, *page->webView);
  app().advance(2.0);
  app().settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(platform::ui::MessagePresenter::shared().waiting(), 0u)
      << "the earlier failure's alert was dropped by the later one";
}

TEST_F(LegalPagesTest, ALinkInsideThePageOpensInTheBrowserOnlyOnline) {
  // The browser can be opened only for schemes the simulated phone knows, so https is registered
  // before the link is clicked.
  platform::ui::Application::shared().setOpenableSchemes({"https"});
  start();
  auto page = std::make_shared<vantaline::EULAViewController>();
  show(page);
  EXPECT_EQ(page->title(), vantaline::localized("terms_eula"));
  setOnline(false);
  page->didClickOnUrl(std::string("https://policy.example/more"));
  app().settle();
  EXPECT_EQ(alertMessage(), vantaline::noInternetConnectionText());
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  // Counted after the offline click and before the online one, so exactly one new entry belongs to
  // the click made with a connection.
  const auto before = platform::ui::Application::shared().openedURLs().size();
  setOnline(true);
  page->didClickOnUrl(std::string("https://policy.example/more"));
  app().settle();
  const auto& opened = platform::ui::Application::shared().openedURLs();
  ASSERT_EQ(opened.size(), before + 1);
  EXPECT_EQ(opened.back(), "https://policy.example/more");
}

// A new user who agrees is signed up with the study policy; the agree button waits for the page.
TEST_F(LegalPagesTest, ANewUserJoinsThePilotWithTheSignUp) {
  auto account = std::make_shared<vantaline::UserAccount>();
  account->email = "pia.pilot@example.com";
  account->password = "Quiet#Lamp-42";
  account->selectedCountry = "US";
  start();
  auto pilot =
      platform::ui::Storyboard::named("Account")->instantiate<vantaline::PilotStudyViewController>(
          "PilotStudyViewController");
  ASSERT_TRUE(pilot);
  // Account and kind of user are handed over before the screen is shown. For a new user the
  // agreement is sent with the sign-up, so the account needs its e-mail and password at this
  // point.
  pilot->viewModel->userAccount = account;
  pilot->studyPolicyForUserType = vantaline::PilotStudyViewController::newUser;
  show(pilot);
  EXPECT_TRUE(pilot->isPilotStudyPolicyLoaded);
  ASSERT_TRUE(pilot->okButton->isEnabled()) << "enabled once the page has loaded";
  // The page's callbacks are called by hand: a failed load disables the button although the page
  // was there before, and a finished load enables it again, which the tap below depends on.
  pilot->didFailWithErrorWithError(platform::Error("NSURLErrorDomain", -1009),
                                   *pilot->pilotStudyWebView);
  EXPECT_FALSE(pilot->okButton->isEnabled()) << "disabled when a load fails";
  pilot->didFinishLoadWithWebView(*pilot->pilotStudyWebView);

  auto tapped = app().tap(pilot->okButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 10);
  auto body = firstBody("POST", "/signup");
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["studyPolicy"], Value(platform::Array{Value("pilot")}));
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::EmailVerificationViewController>(top()));
}

// An existing user's upload carries the accepted policy versions and the time zone; a refused
// upload stores nothing, alerts, and the user can agree again.
TEST_F(LegalPagesTest, AnExistingUserJoinsThePilotOnlyWhenTheServiceAccepts) {
  // A zone with a half hour shows that the offset is not rounded to full hours: 5.5 × 3600 =
  // 19800, which is the text expected in the upload.
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Kolkata"));
  existingUser("raj.pilot@example.com");
  start();
  auto pilot =
      platform::ui::Storyboard::named("Account")->instantiate<vantaline::PilotStudyViewController>(
          "PilotStudyViewController");
  ASSERT_TRUE(pilot);
  pilot->studyPolicyForUserType = vantaline::PilotStudyViewController::existingUser;
  show(pilot);
  auto versions = [](vantaline::UserProfile& profile) {
    profile.setPolicyVersions(platform::Array{Value(Dictionary{{"v1", int64_t{0}}})});
  };
  storeProfileAfterLaunch("raj.pilot@example.com", versions);
  // The stored list has v1 as not accepted and the defaults name v1 as the current version, so
  // agreeing to the study uploads it as v1: 1 along with the study's name.
  platform::UserDefaults::standard()->setObject(Value("v1"), "policyVersion");
  ASSERT_TRUE(pilot->okButton->isEnabled());

  // The first upload is answered with an error and the profile on the phone must stay as it was.
  // The second tap goes through without the fault being taken away by the test.
  standIn().addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("SERVER_ERROR", 500));
  ASSERT_TRUE(app().tap(pilot->okButton));
  settleRunLoop(app(), 10);
  auto refused = vantaline::UserProfile::fetch("raj.pilot@example.com");
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->studyPolicyNames().empty()) << "a refused upload stores no pilot";
  EXPECT_TRUE(shownAlert());
  // The alert has to be closed before the button can be tapped a second time.
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));

  ASSERT_TRUE(app().tap(pilot->okButton)) << "the user can agree again";
  settleRunLoop(app(), 10);
  auto body = firstBody("POST", "/user");
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["policyTimeZone"].stringOr(""), "19800");
  EXPECT_EQ((*body)["tdPolicy"], Value(platform::Array{Value(Dictionary{{"v1", int64_t{1}}})}));
  EXPECT_EQ((*body)["studyPolicy"], Value(platform::Array{Value("pilot")}));
  auto joined = vantaline::UserProfile::fetch("raj.pilot@example.com");
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->studyPolicyNames(), std::vector<std::string>{"pilot"});
}

// The EULA segue of the sign-up screen hands over its account as a new account's; the terms
// screen's hands over its own view model and flag.
TEST_F(LegalPagesTest, TheEULASeguesHandOverTheAccount) {
  start();
  auto signUp =
      platform::ui::Storyboard::named("Account")->instantiate<vantaline::SignUpViewController>(
          "SignUpViewController");
  ASSERT_TRUE(signUp);
  // The address is a mark to recognise the account by: the page opened through the segue has to
  // show the same one, and its flag must say that this is not an existing user who still has terms
  // to accept.
  signUp->signupViewModel->userAccount->email = "eula.reader@example.com";
  show(signUp);
  ASSERT_TRUE(signUp->performSegue("EULAViewController"));
  settleRunLoop(app(), 1);
  auto eula = std::dynamic_pointer_cast<vantaline::EULAViewController>(top());
  ASSERT_TRUE(eula);
  EXPECT_FALSE(eula->isMigratedUserWithPendingTermsAgreement);
  ASSERT_TRUE(eula->viewModel->userAccount);
  EXPECT_EQ(eula->viewModel->userAccount->email,
            std::optional<std::string>("eula.reader@example.com"));

  // Here the flag is true and the flow is help, without any account. The policy page has to take
  // over the flag, and it must share the very same view model object instead of getting a copy.
  auto terms = TermsAndConditionsViewController::instantiate(true, nullptr,
                                                             TermsAndConditionScreenFlow::help);
  show(terms);
  ASSERT_TRUE(terms->performSegue("EULAViewController"));
  settleRunLoop(app(), 1);
  eula = std::dynamic_pointer_cast<vantaline::EULAViewController>(top());
  ASSERT_TRUE(eula);
  EXPECT_TRUE(eula->isMigratedUserWithPendingTermsAgreement);
  EXPECT_EQ(eula->viewModel, terms->viewModel);
  EXPECT_TRUE(terms->agreeButton->isHidden()) << "the help flow has no submit button";
}

TEST(TermsCheckBoxStatusTest, TheHelpFlowShowsTheChoicesDisabledAndAnUnsetChoiceTicked) {
  using Status = vantaline::CustomCheckBox::CustomCheckBoxStatus;
  // The choice is optional, which gives three states besides a missing option: yes, no and unset.
  // Only an explicit no leads to an unticked box.
  auto make = [](std::optional<bool> selected) {
    auto option = std::make_shared<TermsInfo>();
    option->selected = selected;
    return option;
  };
  const struct {
    std::shared_ptr<TermsInfo> option;
    TermsAndConditionScreenFlow flow;
    Status status;
  } cases[] = {
      {make(true), TermsAndConditionScreenFlow::help, Status::checkedDisabled},
      {make(false), TermsAndConditionScreenFlow::help, Status::uncheckedDisabled},
      {make(std::nullopt), TermsAndConditionScreenFlow::help, Status::checkedDisabled},
      {nullptr, TermsAndConditionScreenFlow::help, Status::checkedDisabled},
      {make(true), TermsAndConditionScreenFlow::signIn, Status::checked},
      {make(false), TermsAndConditionScreenFlow::profile, Status::unchecked},
      {make(std::nullopt), TermsAndConditionScreenFlow::signIn, Status::checked},
  };
  // The flow decides whether the box can be used, the choice decides the tick. An unset choice
  // gives checked in the sign-in flow and checkedDisabled in the help flow, and a null option in
  // the help flow is treated like an unset one.
  for (const auto& c : cases)
    EXPECT_EQ(TermsAndConditionsViewController::checkBoxStatus(c.option, c.flow), c.status);
}

// --- Read-before-use, the marketing pop-up and the screens as the user sees them

TEST_F(LegalPagesTest, TheReadBeforeUseTextBoldsItsBracketsAndGrowsUpToTheScreenLessTwoHundred) {
  const std::string document = vantaline::ReadBeforeUseViewController::consentDocument(
      "Read the [directions] first.\n\nThen measure.\nCalmly.");
  // The brackets themselves disappear and the words between them get the bold style. Of the line
  // breaks, the empty line becomes two break tags, while the single one before "Calmly." stays a
  // plain newline.
  EXPECT_NE(document.find("<span id=\"fontStyleBold\">directions</span>"), std::string::npos);
  EXPECT_NE(document.find("first.<br/><br/>Then measure.\nCalmly."), std::string::npos);
  EXPECT_NE(document.find("#fontStyleBold { font-weight: 900; }"), std::string::npos);

  start();
  auto screen =
      platform::ui::Storyboard::named("Pairing")
          ->instantiate<vantaline::ReadBeforeUseViewController>("ReadBeforeUseViewController");
  ASSERT_TRUE(screen);
  screen->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
  delegate_->window()->rootViewController()->present(screen, false);
  settleRunLoop(app(), 1);
  auto text = screen->detailLabel->attributedText();
  bool boldFound = false;
  // Looks for at least one run drawn in a bold font that has no bracket in it. The check after the
  // loop makes sure that no opening bracket is left anywhere in the shown text.
  for (const auto& run : text.runs())
    if (run.attributes.font && run.attributes.font->name().find("Bold") != std::string::npos)
      boldFound = boldFound || run.text.find('[') == std::string::npos;
  EXPECT_TRUE(boldFound) << "the bracketed words are bold";
  EXPECT_EQ(text.string().find('['), std::string::npos);

  // Content 700 points high in a view 800 high: the box is 600 points and scrolls.
  auto frame = screen->view()->frame();
  frame.size.height = 800;
  screen->view()->setFrame(frame);
  screen->scrollView->setContentSize({frame.size.width, 700});
  screen->updateScrollViewHeight();
  EXPECT_EQ(screen->scrollViewHeightConstraint, 600);
  // Content below the limit of 800 - 200 = 600 keeps its own height, so 300 points give a box of
  // 300. Calling the method again shows that the height also goes back down.
  screen->scrollView->setContentSize({frame.size.width, 300});
  screen->updateScrollViewHeight();
  EXPECT_EQ(screen->scrollViewHeightConstraint, 300);
}

TEST_F(LegalPagesTest, TheMarketingPopUpStacksItsAnswersAndHasNoCloseButton) {
  auto popUp = vantaline::CustomAlertView::create<vantaline::MarketingOptInPopUp>();
  // Read before configure, because the height constraint is expected to be half of what the button
  // had at first; afterwards the original value could no longer be taken from the frame.
  const double closeHeight = popUp->closeButton->frame().size.height;
  popUp->configure(std::string("Stay in touch?"), "Yes, please", "No, thanks",
                   vantaline::CustomAlertButtons::positiveAndDestructive);
  popUp->layoutSubviews();
  EXPECT_TRUE(popUp->closeButton->isHidden());
  EXPECT_EQ(popUp->closeButtonHeightConstraint, closeHeight / 2);
  const auto positive = popUp->positiveButton->frame();
  const auto destructive = popUp->destructiveButton->frame();
  // The two buttons are compared with each other and not with fixed numbers: the destructive
  // answer has to lie lower, and both must have the same width and height.
  EXPECT_GT(destructive.origin.y, positive.origin.y) << "the destructive answer is last";
  EXPECT_EQ(destructive.size.width, positive.size.width);
  EXPECT_EQ(destructive.size.height, positive.size.height);
  EXPECT_EQ(popUp->destructiveButton->backgroundColor(), platform::graphics::Color::whiteColor());
}

// The terms screen of an EU country with its consent options and the cloud section, the pilot
// study and the read-before-use consent, rendered for a look.
TEST_F(TermsAcceptanceTest, TheScreensRenderForALook) {
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  // The region's study policy as its site serves it, here from the stand-in on this machine.
  const std::string studyPolicy = "/eu/study-policy.html";
  standIn().setPicture(studyPolicy,
                       "<html><body style=\"margin: 16px\"><b>Pilot study</b><br><br>This study "
                       "tries out new features "
                       "of the app with a small group of users before they reach everyone.<br><br>"
                       "Taking part is voluntary: you can leave the study at any time in the "
                       "settings.</body></html>");
  platform::Bundle::setResourceRoot(shippedResourcesWithRegion(
      "terms-study-policy",
      [&](Dictionary& c) {
        Dictionary support = *c["APP_SUPPORT_CONFIGURATION"].asDictionary();
        support.set("STUDY_POLICY_BASE_URL",
                    Dictionary{{"PROD", Value(standIn().baseURL() + studyPolicy)}});
        c.set("APP_SUPPORT_CONFIGURATION", support);
      },
      {}, "EUDefaultConfiguration.json"));
  auto terms = openTerms("DE", false, TermsAndConditionScreenFlow::signIn);
  ASSERT_TRUE(option(*terms, 5)) << "the EU options carry the cloud opt-out";
  // More than one group is needed for the next check, as it is the presence of several groups that
  // makes the indicators flash.
  ASSERT_GT(terms->viewModel->termsGroups->size(), 1u);
  EXPECT_EQ(terms->scrollIndicatorFlashes, 1) << "several groups flash the scroll indicators";
  // A group without a title leaves no empty band above its options.
  auto& table = *terms->termsTableView;
  int untitled = 0;
  for (int section = 0; section < table.numberOfSections(); ++section) {
    // The headers are asked from the screen itself, section by section, instead of from the
    // table's visible part. Sections further down are therefore covered too, and those with a
    // title are passed over.
    auto header = std::dynamic_pointer_cast<vantaline::TermsTopTitleHeader>(
        terms->viewForHeaderInSection(table, section));
    if (!header || !header->titleLabel->text().empty())
      continue;
    ++untitled;
    EXPECT_LE(terms->heightForHeaderInSection(table, section), 12) << section;
  }
  // Without a single untitled group the height would not have been checked at all, so the count
  // has to be above zero.
  EXPECT_GT(untitled, 0) << "the EU terms hold untitled groups";
  auto written = platform::ui::snapshot(folder / "TermsEU.png");
  ASSERT_TRUE(written) << written.error();
  // Each box stands level with its text, whether that takes one line or two.
  int options = 0;
  for (const auto& cell : terms->termsTableView->visibleCells())
    if (auto row = std::dynamic_pointer_cast<vantaline::TermsTableViewCell>(cell)) {
      ++options;
      const auto& label = *row->descriptionLabel;
      // The drawn text has its own rectangle inside the label, so the label's top is added to get
      // the cell's coordinates. A label starting at 10 with its text centred at 12 has the text's
      // middle at 22, and the box has to be centred within one point of that.
      const double textMiddle = label.frame().minY() + label.drawnTextRect().midY();
      EXPECT_NEAR(row->checkBox->frame().midY(), textMiddle, 1) << label.text();
    }
  EXPECT_GE(options, 4);

  auto pilot =
      platform::ui::Storyboard::named("Account")->instantiate<vantaline::PilotStudyViewController>(
          "PilotStudyViewController");
  navigation_->pushViewController(pilot, false);
  settleRunLoop(app(), 2);
  ASSERT_TRUE(pilot->pilotStudyWebView);
  // The page comes over the loopback connection, so settling the app does not guarantee that it
  // has arrived. The run loop goes on until the text begins with the page's heading, for ten
  // seconds at most, and the message then shows what was there instead.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return pilot->pilotStudyWebView->shownText().find("Pilot study") == 0; },
      std::chrono::seconds(10)))
      << "the study policy is shown: " << pilot->pilotStudyWebView->shownText();
  written = platform::ui::snapshot(folder / "PilotStudy.png");
  ASSERT_TRUE(written) << written.error();

  auto readBeforeUse =
      platform::ui::Storyboard::named("Pairing")
          ->instantiate<vantaline::ReadBeforeUseViewController>("ReadBeforeUseViewController");
  readBeforeUse->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
  // The pop-up lies over the terms, so a dark, partly transparent background is set to let the
  // picture show the screen behind it.
  readBeforeUse->view()->setBackgroundColor(platform::graphics::Color::rgba(0, 0, 0, 0.8));
  navigation_->present(readBeforeUse, false);
  settleRunLoop(app(), 2);
  // Its corner shows the cross the app's other pop-ups close with, not a letter.
  EXPECT_EQ(readBeforeUse->crossButton->currentTitle(), "\u2715");
  written = platform::ui::snapshot(folder / "ReadBeforeUse.png");
  ASSERT_TRUE(written) << written.error();
}

// What a person sees of the terms list: on a phone it takes the screen's width, on a tablet the
// screen's middle column as the app's other forms; in it every option's box at the leading edge
// (the right in Arabic) with its description beside it to the trailing inset, each section's
// title across the list and whole, and the navigation title on one line when the bar has room.
void expectTheListFillsItsColumn(platform::ui::AppHarness& app,
                                 TermsAndConditionsViewController& terms,
                                 bool rightToLeft,
                                 bool titleOnOneLine,
                                 const std::string& picture) {
  settleRunLoop(app, 1);
  const double screen = terms.view()->bounds().size.width;
  const auto list = terms.termsTableView->frame();
  if (platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    // Equal space on the left and on the right is what puts the column in the middle. The width
    // must lie between half and 70 per cent of the screen, so between 500 and 700 on a screen of
    // 1000.
    EXPECT_NEAR(list.minX(), screen - list.maxX(), 0.5) << "the column stands in the middle";
    EXPECT_LE(list.size.width, screen * 0.7) << "not a phone's list stretched";
    EXPECT_GE(list.size.width, screen / 2);
  } else {
    EXPECT_DOUBLE_EQ(list.minX(), 0);
    EXPECT_DOUBLE_EQ(list.size.width, screen);
  }
  const double width = list.size.width;
  int options = 0;
  for (const auto& cell : terms.termsTableView->visibleCells())
    if (auto row = std::dynamic_pointer_cast<vantaline::TermsTableViewCell>(cell)) {
      ++options;
      SCOPED_TRACE(row->descriptionLabel->text());
      const double inside = row->contentView()->bounds().size.width;
      EXPECT_DOUBLE_EQ(inside, width);
      const auto box = row->checkBox->frame();
      const auto description = row->descriptionLabel->frame();
      // The 68 points left over are 52 before the text, where the box stands, and 16 after it. In
      // a list 390 wide the description is 322 wide and runs from 52 to 374; in Arabic it is
      // mirrored and runs from 16 to 338.
      EXPECT_DOUBLE_EQ(description.size.width, inside - 68);
      if (rightToLeft) {
        EXPECT_DOUBLE_EQ(box.maxX(), inside - 16);
        EXPECT_DOUBLE_EQ(description.maxX(), inside - 52);
      } else {
        EXPECT_DOUBLE_EQ(box.minX(), 16);
        EXPECT_DOUBLE_EQ(description.minX(), 52);
      }
      EXPECT_NEAR(box.midY(), description.midY(), 0.5);
    }
  // Keeps the loop from passing without having measured anything; the titles further down have a
  // minimum count for the same reason.
  EXPECT_GE(options, 3);
  // The submit button spans the width between the same margins as the boxes and their texts.
  if (!terms.agreeButton->isHidden()) {
    // Measured from the edges of the list and not of the screen, so the same check holds for the
    // narrower column on a tablet.
    const auto submit = terms.agreeButton->frame();
    EXPECT_DOUBLE_EQ(submit.minX(), list.minX() + 16);
    EXPECT_DOUBLE_EQ(submit.maxX(), list.maxX() - 16);
  }
  int titles = 0;
  for (int section = 0; section < terms.termsTableView->numberOfSections(); ++section) {
    auto header = std::dynamic_pointer_cast<vantaline::TermsTopTitleHeader>(
        terms.termsTableView->headerViewForSection(section));
    // Sections without a header view or without a title are skipped, as there is no text to
    // measure. The titled ones need the list's width less 16 on each side.
    if (!header || header->titleLabel->text().empty())
      continue;
    ++titles;
    const auto& title = *header->titleLabel;
    SCOPED_TRACE(title.text());
    EXPECT_DOUBLE_EQ(title.frame().size.width, width - 32);
    EXPECT_FALSE(title.textIsCut()) << "the title is drawn whole";
    // A centred title looks the same in both directions, so only the others are tested for the
    // side they begin on.
    if (title.textAlignment() != platform::ui::TextAlignment::center) {
      EXPECT_EQ(title.textAlignment(), rightToLeft ? platform::ui::TextAlignment::right
                                                   : platform::ui::TextAlignment::left);
    }
  }
  EXPECT_GE(titles, 2);
  auto navigationTitle =
      std::dynamic_pointer_cast<platform::ui::Label>(terms.navigationItem().titleView);
  ASSERT_TRUE(navigationTitle);
  EXPECT_FALSE(navigationTitle->textIsCut());
  // The lines are counted at the width the label really has in the bar. The number matters only
  // when the caller expects one line; otherwise the title may wrap, but it still must not be cut.
  const int lines = navigationTitle->attributedText().lineCount(navigationTitle->bounds().width());
  if (titleOnOneLine) {
    EXPECT_EQ(lines, 1);
  }
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  auto written = platform::ui::snapshot(folder / picture);
  ASSERT_TRUE(written) << written.error();
}

TEST_F(TermsAcceptanceTest, ATermsListWithConsentOptionsAnHtmlLinkAndTheStateField) {
  // The options drawn as the app shows them: on the terms screen, pushed on its navigation.
  auto terms = openTerms("US", false, TermsAndConditionScreenFlow::signIn);
  ASSERT_TRUE(terms);
  // Builds an option without an id; the ids are set one by one below, because the boxes are tagged
  // with them.
  auto option = [](std::optional<std::string> description, std::optional<std::string> key,
                   std::optional<bool> selected, std::optional<std::string> link = std::nullopt) {
    auto made = std::make_shared<TermsInfo>();
    made->description = std::move(description);
    made->key = std::move(key);
    made->selected = selected;
    made->link = std::move(link);
    return made;
  };

  auto group = [](vantaline::TermsGroup::TermsGroupType type, std::string title,
                  std::vector<std::shared_ptr<TermsInfo>> options) {
    auto made = std::make_shared<vantaline::TermsGroup>();
    made->type = type;
    made->title = std::move(title);
    made->termsInfoList = std::move(options);
    return made;
  };
  // This option is already selected and carries its link as an HTML anchor, while the next one is
  // unselected and marks its link with brackets and a separate address. Both ways of writing a
  // link are thus drawn in one list.
  auto privacy = option(
      "I have read the <a href=\"https://www.tandry.example/privacy-policy\">Privacy Notice</a> "
      "and agree to the processing of my health data.",
      "oneTrust", true);
  privacy->id = 1;
  auto eula = option("I agree to the [End User License Agreement].", "LINK", false,
                     "https://www.tandry.example/eula");
  eula->id = 2;
  auto news = option("Send me news and offers by e-mail.", "oneTrust", false);
  news->id = 3;
  using Type = vantaline::TermsGroup::TermsGroupType;
  // The groups fix the section numbers used below: 0 is a heading without rows, 1 holds the two
  // required options, and 2 the one that may be declined.
  terms->viewModel->termsGroups = std::vector<std::shared_ptr<vantaline::TermsGroup>>{
      group(Type::termsBoldMessage, "Terms, Privacy Policy and EULA", {}),
      group(Type::mandatory, "Required", {privacy, eula}),
      // The news consent may be declined: it stands under its own "Optional" heading.
      group(Type::nonMandatory, vantaline::localized("non_mandatory_terms"), {news})};
  terms->viewModel->stateFieldTermGroup = group(Type::none, "", {});
  // The groups were replaced behind the screen's back, so the table and the state field have to be
  // told to read the view model again.
  terms->refreshData();
  settleRunLoop(app());

  // The screen's bar: its title and the way back.
  auto title = std::dynamic_pointer_cast<platform::ui::Label>(terms->navigationItem().titleView);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), vantaline::localized("terms_and_conditions_privacy_policy_eula_label"));
  EXPECT_TRUE(terms->navigationItem().leftBarButtonItem()) << "a way back";

  auto& table = *terms->termsTableView;
  auto optionalSection =
      std::dynamic_pointer_cast<vantaline::TermsTopTitleHeader>(table.headerViewForSection(2));
  ASSERT_TRUE(optionalSection);
  EXPECT_EQ(optionalSection->titleLabel->text(), "Optional");
  auto newsCell =
      std::dynamic_pointer_cast<vantaline::TermsTableViewCell>(table.cellForRow({2, 0}));
  ASSERT_TRUE(newsCell);
  EXPECT_GE(newsCell->frame().minY(), optionalSection->frame().maxY())
      << "the optional consent under its heading, not under \"Required\"";
  // The state box opens the state list: an arrow at its trailing end, clear of the prompt.
  auto& state = *terms->termsStateHeader;
  EXPECT_FALSE(state.isHidden());
  // Converted to the window's coordinates, because the state box lies inside other views and its
  // own frame would not say how far it is from the edges of the screen.
  const auto field = state.stateView->convertRectTo(state.stateView->bounds(), nullptr);
  const double screenWidth = delegate_->window()->bounds().size.width;
  EXPECT_NEAR(field.minX(), 16, 0.5) << "the state box 16 from the leading edge";
  EXPECT_NEAR(field.maxX(), screenWidth - 16, 0.5) << "and 16 from the trailing edge";
  EXPECT_EQ(dropDownArrowFault(*state.stateView, state.stateArrow, *state.stateLabel, false),
            std::nullopt);

  // The button that goes on stands on the screen, and takes the tap once every required box is
  // ticked.
  auto& submit = *terms->agreeButton;
  EXPECT_FALSE(submit.isHidden());
  EXPECT_EQ(submit.titleForState(platform::ui::ControlState::normal),
            vantaline::localized("def_submit"));
  const auto onScreen = submit.convertRectTo(submit.bounds(), nullptr);
  EXPECT_GE(onScreen.minY(), table.convertRectTo(table.bounds(), nullptr).minY());
  EXPECT_LE(onScreen.maxY(), delegate_->window()->bounds().maxY());
  // The privacy option came selected and the licence option did not, so one required box is still
  // open. The news option plays no part: the button is enabled below while that box stays
  // unticked.
  EXPECT_FALSE(submit.isEnabled());
  auto eulaCell =
      std::dynamic_pointer_cast<vantaline::TermsTableViewCell>(table.cellForRow({1, 1}));
  ASSERT_TRUE(eulaCell);
  // Row 1 of section 1 is the licence, the last required box, and its tick has to enable the
  // button at once.
  ASSERT_TRUE(app().tap(eulaCell->checkBox));
  EXPECT_TRUE(submit.isEnabled());

  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  auto written = platform::ui::snapshot(folder / "TermsList.png");
  ASSERT_TRUE(written) << written.error();
}

class TermsOnTabletTest : public TermsAcceptanceTest {
 protected:
  // Set in the constructor because SetUp starts the app's simulated device; the framework
  // constructs the fixture before it calls SetUp, so the profile is in place by then.
  TermsOnTabletTest() { deviceProfile = "tablet"; }
};

TEST_F(TermsOnTabletTest, TheListStandsInTheTabletsMiddleColumn) {
  auto terms = openTerms("DE", false, TermsAndConditionScreenFlow::signIn);
  expectTheListFillsItsColumn(app(), *terms, false, true, "Terms-tablet-en.png");
}

// A policy page opened from the list fills the tablet's screen, not a phone's width of it.
TEST_F(TermsOnTabletTest, APolicyPageFillsTheTabletsWidth) {
  auto terms = openTerms("DE", false, TermsAndConditionScreenFlow::signIn);
  ASSERT_TRUE(terms->performSegue("EULAViewController"));
  settleRunLoop(app(), 1);
  ASSERT_TRUE(terms->navigationController());
  auto eula = std::dynamic_pointer_cast<vantaline::EULAViewController>(
      terms->navigationController()->topViewController());
  ASSERT_TRUE(eula && eula->webView);
  const double screenWidth = delegate_->window()->bounds().size.width;
  // Makes sure that the screen is wide enough for the test to mean something: on a narrow screen a
  // page of a phone's width would fill it as well.
  ASSERT_GT(screenWidth, 700);
  const auto page = eula->webView->convertRectTo(eula->webView->bounds(), nullptr);
  EXPECT_NEAR(page.minX(), 0, 0.5);
  EXPECT_NEAR(page.maxX(), screenWidth, 0.5);
}

TEST_F(TermsOnTabletTest, InArabicTheListStandsInTheTabletsMiddleColumn) {
  // The language is chosen before the launch inside openTerms, so the screens are built from right
  // to left from the beginning instead of being turned round later.
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
  vantaline::RegionSettingsManager::shared().applyAppLanguage();
  auto terms = openTerms("DE", false, TermsAndConditionScreenFlow::signIn);
  expectTheListFillsItsColumn(app(), *terms, true, true, "Terms-tablet-ar.png");
}

TEST_F(TermsAcceptanceTest, InArabicThePhoneShowsEveryTitleWholeAndTheBoxesOnTheRight) {
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
  vantaline::RegionSettingsManager::shared().applyAppLanguage();
  auto terms = openTerms("DE", false, TermsAndConditionScreenFlow::signIn);
  // One line is not asked for here, unlike on the tablet: the phone's bar is narrower, so the
  // title may take more lines as long as it is drawn whole.
  expectTheListFillsItsColumn(app(), *terms, true, false, "Terms-phone-ar.png");
}

// Every option's text is read whole before it is ticked, in each language the app ships, on a
// phone: a row takes the lines its text needs, and the title names the whole screen.
TEST_F(TermsAcceptanceTest, EveryOptionShowsItsWholeTextInEachLanguage) {
  bool first = true;
  for (const std::string language : {"en", "de", "ja", "ar"}) {
    SCOPED_TRACE(language);
    // Each language gets a fresh phone, and the language is set after the restart and before the
    // launch, so nothing of the one before can remain on the screen.
    if (!first)
      restart();
    first = false;
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    vantaline::RegionSettingsManager::shared().applyAppLanguage();
    auto terms = openTerms("DE", false, TermsAndConditionScreenFlow::signIn);
    ASSERT_TRUE(terms->viewModel->termsGroups);
    int checked = 0;
    const auto& groups = *terms->viewModel->termsGroups;
    for (size_t section = 0; section < groups.size(); ++section)
      for (size_t row = 0; row < groups[section]->termsInfoList.size(); ++row) {
        const platform::ui::IndexPath path{static_cast<int>(section), static_cast<int>(row)};
        // A cell can be asked for only once its row is in sight, so every row is scrolled to and
        // settled before its text is measured.
        terms->termsTableView->scrollToRow(path, platform::ui::TableViewScrollPosition::middle,
                                           false);
        app().settle();
        auto cell = std::dynamic_pointer_cast<vantaline::TermsTableViewCell>(
            terms->termsTableView->cellForRow(path));
        ASSERT_TRUE(cell);
        SCOPED_TRACE(cell->descriptionLabel->text());
        EXPECT_FALSE(cell->descriptionLabel->text().empty());
        EXPECT_FALSE(cell->descriptionLabel->textIsCut()) << "the text is cut off";
        const auto box = cell->checkBox->frame();
        // The box must lie inside its row from top to bottom. A row that is too low for its
        // content would otherwise cut the box or let it reach into the next option.
        EXPECT_GE(box.minY(), 0);
        EXPECT_LE(box.maxY(), cell->contentView()->bounds().size.height);
        ++checked;
      }
    // Fixes the number of rows that were looked at, so a list that loads incompletely in one
    // language fails instead of passing with fewer checks.
    EXPECT_EQ(checked, 5) << "the EU list's options";
    auto title = std::dynamic_pointer_cast<platform::ui::Label>(terms->navigationItem().titleView);
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->textIsCut()) << "title: " << title->text();
    settleRunLoop(app(), 1);
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    auto written = platform::ui::snapshot(folder / ("Terms-phone-" + language + "-options.png"));
    EXPECT_TRUE(written) << written.error().description();
  }
}

}  // namespace
}  // namespace apptest
