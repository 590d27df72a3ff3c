// The sign-up screen's Next, driven on the screen harness against the web-service stand-in: the
// field checks with their messages and the one announcement, then "/force-update" and "/signup"
// to the e-mail verification screen with the form, the refused address and the password rule of
// the country. The form with its messages is drawn to
// build/app/gallery/SignUp-Errors.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "account/EmailVerificationViewController.h"
#include "account/SignUpViewController.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::SignUpViewController;

// Sixteen characters mixing upper and lower case, digits and signs. The rows about other fields
// fill it in, and the closing check of the field rules expects a form with it to pass, so a
// replacement must satisfy the password rule too.
constexpr const char* kSignUpScreenPassword = "Winter#Pass-2023";

class SignUpScreenTest : public ::testing::Test {
 protected:
  // The language and the time zone are pinned so that results do not depend on the machine: the
  // sign-up body is expected to carry New York's standard offset, -5 * 3600 = -18000.
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
    standIn_ = startStandIn();
    platform::Bundle::setResourceRoot({});
    vantaline::registerAppClasses();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::TimeZone::setDefault(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }

  // The sign-up screen of the country, shown in a navigation controller.
  std::shared_ptr<SignUpViewController> openSignUp(const std::string& country) {
    // The country is set before the screen is made, because the prefilled country text and the
    // password rule both follow from the selected region.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(country);
    auto screen = platform::ui::Storyboard::named("Account")->instantiate<SignUpViewController>(
        "SignUpViewController");
    // ASSERT_TRUE cannot be used here: on failure it returns without a value, which a function
    // returning a screen does not allow.
    EXPECT_TRUE(screen);
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({screen}, false);
    harness_->show(navigation);
    harness_->settle();
    return screen;
  }
  // The form as the form cells and the country pickers leave it.
  static void fill(SignUpViewController& screen,
                   const std::string& email,
                   const std::string& password,
                   const std::optional<std::string>& state) {
    // The texts are set directly, past the length stop that typing meets. That is how a
    // 21-character password can reach the validation at all. The confirmation gets the same
    // password, so a test that wants a mismatch has to overwrite it afterwards.
    screen.nameTextField->setText("Ada");
    screen.emailTextField->setText(email);
    screen.passwordTextField->setText(password);
    screen.confirmPasswordTextField->setText(password);
    screen.countryTextField->setText("United States");
    // The state lives in two places, the visible text and the account's selected state, and both
    // are set together. Without a state both stay as they were, so on a reused screen an earlier
    // state remains.
    if (state) {
      screen.stateTextField->setText(*state);
      screen.signupViewModel->userAccount->selectedState = *state;
    }
  }
  // Next, run until nothing is in flight.
  void next(SignUpViewController& screen) {
    // The handler is called directly rather than through a tap. Settling afterwards lets the
    // callers read the journal, the alert and the navigation stack at once.
    screen.verifyemail();
    settleRunLoop(*harness_);
  }
  // Lists the requests as "METHOD /path" in journal order, so that one comparison checks the order
  // and also that nothing else was sent.
  std::vector<std::string> paths() const {
    std::vector<std::string> seen;
    for (const auto& entry : standIn_->journal())
      seen.push_back(entry.method + " " + entry.path);
    return seen;
  }
  // A hidden view counts as no error, whatever text its label still holds. Comparing the result
  // with a message therefore fails both for a wrong text and for a view that is not shown.
  static std::optional<std::string> shownError(const vantaline::ErrorView& view) {
    if (view.isHidden())
      return std::nullopt;
    return view.errorLabel->text();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// Nothing but the prefilled country is in the form, so one Next has to reveal the messages of all
// the other fields together.
TEST_F(SignUpScreenTest, EmptyFormShowsEveryMessageAndAnnouncesOnlyTheFirst) {
  auto screen = openSignUp("US");
  next(*screen);
  EXPECT_EQ(shownError(*screen->nameErrorview), localized("sign_up_user_name_empty"));
  EXPECT_EQ(shownError(*screen->emailErrorview), localized("sign_up_email_empty"));
  EXPECT_EQ(shownError(*screen->passwordErrorview), localized("sign_up_password_empty"));
  // With both password fields empty the confirmation shows the message for an empty password. A
  // blank confirmation beside a filled password gets the mismatch message instead, as the table in
  // the next test shows.
  EXPECT_EQ(shownError(*screen->confirmPasswordErrorView), localized("sign_up_password_empty"));
  // The country comes filled in from the region's country.
  EXPECT_EQ(screen->countryTextField->text(), localized("country_name_us"));
  EXPECT_FALSE(shownError(*screen->countryErrorview));
  // The United States have states: the empty state field shows its placeholder with a full stop.
  ASSERT_TRUE(shownError(*screen->stateErrorview));
  EXPECT_EQ(shownError(*screen->stateErrorview)->back(), '.');
  // The gallery folder sits beside the fixtures folder. Creating it again when it already exists
  // is no error, so repeated runs simply go on.
  const fs::path gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(gallery);
  auto written = platform::ui::snapshot(gallery / "SignUp-Errors.png");
  EXPECT_TRUE(written) << written.error().description();
  // Time is moved on before counting, so that a delayed second announcement would have had its
  // chance to appear. Only then does a count of one mean that the other messages stayed silent.
  harness_->advance(3);
  auto announced = platform::ui::Accessibility::announcements();
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].text, localized("sign_up_user_name_empty"));
  // The field checks come before any request: a refused form does not even ask for the settings.
  EXPECT_TRUE(standIn_->journal().empty());
}

TEST_F(SignUpScreenTest, FieldRulesShowTheirMessages) {
  auto screen = openSignUp("US");
  struct FieldCase {
    const char* name;
    std::string email;
    std::string password;
    std::string confirm;
    std::string country;
    // A pointer to member lets each row name the error view it expects, without holding a
    // particular screen.
    std::shared_ptr<vantaline::ErrorView> SignUpViewController::*errorView;
    std::string message;
  };
  // Each row spoils one thing in an otherwise valid form. "Short#1" has both cases, a digit and a
  // sign but only seven characters, so its length is what fails. The two country rows differ in
  // their ending: the "Select" text gives the message with a full stop added, the empty text gives
  // it without.
  const std::vector<FieldCase> cases{
      {"address", "ada@example", kSignUpScreenPassword, kSignUpScreenPassword, "United States",
       &SignUpViewController::emailErrorview, localized("def_invalid_email")},
      {"trailing space", "ada@example.com", std::string(kSignUpScreenPassword) + " ",
       std::string(kSignUpScreenPassword) + " ", "United States",
       &SignUpViewController::passwordErrorview, localized("error_codes_password_empty_space")},
      {"short pass phrase", "ada@example.com", "Short#1", "Short#1", "United States",
       &SignUpViewController::passwordErrorview, localized("error_codes_invalid_password_format")},
      {"confirmation blank", "ada@example.com", kSignUpScreenPassword, "", "United States",
       &SignUpViewController::confirmPasswordErrorView,
       localized("sign_up_confirm_password_invalid")},
      {"confirmation differs", "ada@example.com", kSignUpScreenPassword, "Winter#Pass-2024",
       "United States", &SignUpViewController::confirmPasswordErrorView,
       localized("sign_up_confirm_password_invalid")},
      {"country not chosen", "ada@example.com", kSignUpScreenPassword, kSignUpScreenPassword,
       "Select", &SignUpViewController::countryErrorview,
       localized("sign_up_country_selection_error_message") + "."},
      {"country empty", "ada@example.com", kSignUpScreenPassword, kSignUpScreenPassword, "",
       &SignUpViewController::countryErrorview,
       localized("sign_up_country_selection_error_message")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This must come before the two lines below, since it writes the password into the
    // confirmation and "United States" into the country. It also undoes what the previous row
    // spoiled, as all rows share one screen.
    fill(*screen, c.email, c.password, "NY");
    screen->confirmPasswordTextField->setText(c.confirm);
    screen->countryTextField->setText(c.country);
    EXPECT_FALSE(screen->validateAllFields());
    EXPECT_EQ(shownError(*((*screen).*(c.errorView))), c.message);
  }
  // After seven refusals on the same screen a valid form must pass and the confirmation's error
  // must be hidden again, so messages do not outlive the mistake that caused them.
  fill(*screen, "ada@example.com", kSignUpScreenPassword, "NY");
  EXPECT_TRUE(screen->validateAllFields());
  EXPECT_FALSE(shownError(*screen->confirmPasswordErrorView));
}

TEST_F(SignUpScreenTest, NextAsksForTheSettingsThenSignsUpAndOpensTheVerification) {
  // Set to true beforehand so that the false read after the sign-up proves it was cleared, and not
  // merely never set.
  platform::UserDefaults::standard()->setBool(true, "enabledBiometric");
  // A local-only account is still signed in on the phone: the sign-up signs it out.
  vantaline::Authentication::setUserLoggedIn();
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  standIn_->setApplicationSettings(Dictionary{{"showStudyPolicy", true}});
  auto screen = openSignUp("US");
  fill(*screen, "Ada@Example.com", kSignUpScreenPassword, "NY");
  next(*screen);

  // The settings request has to come first, and the last journal entry is then the sign-up whose
  // body is read below.
  EXPECT_EQ(paths(), (std::vector<std::string>{"GET /force-update", "POST /signup"}));
  auto body = platform::Json::parse(standIn_->journal().back().body);
  ASSERT_TRUE(body && body->isDictionary());
  const Dictionary& sent = *body->asDictionary();
  // Comparing whole sets makes a missing key fail as well as an added one, whatever order the body
  // has.
  std::set<std::string> keys;
  for (const auto& [key, value] : sent)
    keys.insert(key);
  EXPECT_EQ(keys,
            (std::set<std::string>{"emailAddress", "password", "name", "app", "country", "state",
                                   "oneTrustUser", "userTimeZone", "policyTimeZone", "optIn",
                                   "studyPolicy", "locale", "phoneLocale", "appVersion"}));
  EXPECT_EQ(sent["emailAddress"], Value("Ada@Example.com"));
  // The body carries the region's code, not the "United States" that the field shows.
  EXPECT_EQ(sent["country"], Value("US"));
  EXPECT_EQ(sent["state"], Value("NY"));
  EXPECT_EQ(sent["userTimeZone"], Value("-18000"));
  EXPECT_EQ(sent["policyTimeZone"], Value("-18000"));
  EXPECT_EQ(sent["optIn"], Value(0));

  // The settings were stored: no policy version in the answer stores "v1".
  auto defaults = platform::UserDefaults::standard();
  EXPECT_EQ(defaults->objectForKey("policyVersion"), Value("v1"));
  EXPECT_TRUE(defaults->boolForKey("showStudyPolicy"));
  EXPECT_FALSE(defaults->boolForKey("enabledBiometric"));
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  auto stack = harness_->navigationStack();
  // An assertion rather than an expectation, because the next line indexes into the stack.
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack[0], screen);
  EXPECT_EQ(standIn_->accountState("ada@example.com"),
            sim::WebServiceStandIn::AccountState::unverified);

  // The verification screen works on the form itself: its resend and its sign-in use the address.
  auto verification = std::dynamic_pointer_cast<vantaline::EmailVerificationViewController>(
      harness_->topViewController());
  ASSERT_TRUE(verification);
  EXPECT_EQ(verification->viewModel->userAccount, screen->signupViewModel->userAccount);
  ASSERT_TRUE(harness_->tap(verification->resendEmailButton));
  harness_->advance(1);
  EXPECT_EQ(paths().back(), "POST /resend-verification");
  EXPECT_EQ(alertMessage(), localized("email_sent_successfully"));
  // The alert is put away first so that it does not stand in the way of the tap on the sign-in
  // button.
  platform::ui::MessagePresenter::shared().hide();
  harness_->settle();
  ASSERT_TRUE(harness_->tap(verification->signInButton));
  harness_->advance(1);
  EXPECT_EQ(defaults->stringForKey("emailAddressForSignUp"), std::string("YWRhQGV4YW1wbGUuY29t"));
  EXPECT_EQ(harness_->navigationStack().size(), 1u);
}

// The account is stored in lower case and the form uses capitals, so the refusal also shows that
// the two count as the same address.
TEST_F(SignUpScreenTest, KnownAddressIsRefusedAndTheFormStays) {
  standIn_->addUser("ada@example.com", "Other#Pass-2023");
  auto screen = openSignUp("US");
  fill(*screen, "Ada@Example.com", kSignUpScreenPassword, "NY");
  next(*screen);
  EXPECT_EQ(alertMessage(), localized("error_codes_user_and_email_exists"));
  EXPECT_EQ(harness_->navigationStack().size(), 1u);
  EXPECT_EQ(screen->emailTextField->text(), "Ada@Example.com");
}

// The sign-up depends on the settings answer: with a 503 there, the journal holds the one GET and
// no POST, and the user stays on the form with a general message.
TEST_F(SignUpScreenTest, FailedSettingsRequestSendsNoSignUp) {
  standIn_->addFault("/force-update", sim::WebServiceStandIn::Fault::withStatus(503, "{}"));
  auto screen = openSignUp("US");
  fill(*screen, "ada@example.com", kSignUpScreenPassword, "NY");
  next(*screen);
  EXPECT_EQ(paths(), (std::vector<std::string>{"GET /force-update"}));
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_EQ(harness_->navigationStack().size(), 1u);
}

TEST_F(SignUpScreenTest, OldRuleCountryRefusesTheTwentyFirstCharacter) {
  auto screen = openSignUp("FR");
  EXPECT_FALSE(screen->signupViewModel->isNewPasswordRuleAvailable);
  EXPECT_EQ(screen->signupViewModel->passwordLengthRuleText(), localized("def_password_limit"));
  // Seventeen letters, "1", "!", "x" and "y" make 21 characters. The later password drops only the
  // "y" and passes with 20, so length alone decides. No state is given, and the form is still
  // accepted for France.
  fill(*screen, "ada@example.com", "Abcdefghijklmnopq1!xy", std::nullopt);
  // Needed after each fill, which writes "United States" into the country field.
  screen->countryTextField->setText("France");
  EXPECT_FALSE(screen->validateAllFields());
  EXPECT_EQ(shownError(*screen->passwordErrorview),
            localized("error_codes_invalid_password_format"));
  fill(*screen, "ada@example.com", "Abcdefghijklmnopq1!x", std::nullopt);
  screen->countryTextField->setText("France");
  EXPECT_TRUE(screen->validateAllFields());

  // Typing stops at the twentieth character.
  screen->passwordTextField->setText("");
  // Typing goes through the field's limit, unlike the direct setting of the text above, so the "y"
  // is never taken.
  ASSERT_TRUE(harness_->type(screen->passwordTextField, "Abcdefghijklmnopq1!xy"));
  EXPECT_EQ(screen->passwordTextField->text(), "Abcdefghijklmnopq1!x");
}

TEST_F(SignUpScreenTest, NewRuleCountryTakesLongPassPhrases) {
  auto screen = openSignUp("US");
  EXPECT_EQ(screen->signupViewModel->passwordLengthRuleText(),
            localized("def_password_limit_us_ca"));
  // 130 typed characters leave 128, and the confirmation field is the one tried, so it has the
  // limit too. A run of one letter is enough, since typing is held to the length and not to the
  // mix of characters.
  ASSERT_TRUE(harness_->type(screen->confirmPasswordTextField, std::string(130, 'a')));
  EXPECT_EQ(screen->confirmPasswordTextField->text(), std::string(128, 'a'));
}

}  // namespace
}  // namespace apptest
