// The sign-up form model and its view model: the two "/signup" bodies, the country and state
// lists, the password rules of the countries, and the sign-up request against the web-service
// stand-in with its sign-up accounts (refused addresses, unverified and deleted accounts).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "account/SignUpViewModel.h"
#include "account/UserAccount.h"
#include "network/AuthenticationRequestType.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "region/RegionSettingsManager.h"
#include "tests/WebServiceTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::RegionSettingsManager;
using vantaline::SignUpViewModel;
using vantaline::UserAccount;

// Comparing the whole set of names makes a body fail for an extra member as well as for a missing
// one. The values are checked separately, member by member.
std::set<std::string> keysOf(const Dictionary& body) {
  std::set<std::string> keys;
  for (const auto& [key, value] : body)
    keys.insert(key);
  return keys;
}

class SignUpAccountTest : public WebServiceTest {
 protected:
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    platform::Locale::setCurrent(std::nullopt);
    WebServiceTest::TearDown();
  }
  static void useTimeZone(const char* identifier) {
    platform::TimeZone::setDefault(platform::TimeZone::create(identifier));
  }
  // The body the stand-in received with the last "/signup".
  Dictionary lastSignUpBody() {
    // Later entries overwrite earlier ones, so the last "/signup" wins. An entry whose body is not
    // a JSON object is skipped, and the result stays empty when there was no usable request.
    Dictionary body;
    for (const auto& entry : standIn().journal())
      if (entry.path == "/signup")
        if (auto parsed = platform::Json::parse(entry.body); parsed && parsed->asDictionary())
          body = *parsed->asDictionary();
    return body;
  }
  // The request completes asynchronously, so the virtual clock is run until the completion has
  // been called, for at most 60 seconds. The answer is then read from the model, not from the
  // callback. After a timeout the test is marked failed but still gets whatever status the model
  // holds.
  Dictionary signUp(const std::shared_ptr<SignUpViewModel>& model) {
    int calls = 0;
    model->signUp([&calls] { ++calls; });
    EXPECT_TRUE(vclock().runUntil([&] { return calls > 0; }, 60.0));
    return model->apiStaus;
  }
  Dictionary login(const std::string& email, const std::string& password) {
    return sendAndAwait(std::make_shared<vantaline::AuthenticationRequestType>(
        vantaline::AuthenticationRequestType::login(email, password, "US")));
  }
};

TEST_F(SignUpAccountTest, EmptyAccountSendsTheFixedMembersOnly) {
  useTimeZone("America/New_York");  // the clock stands in November: winter time
  platform::Locale::setCurrent(platform::Locale("fr_CA"));
  UserAccount account;
  // A new account starts with "US" chosen, so the country has to be removed for "country" to drop
  // out of the body.
  account.selectedCountry.reset();
  const Dictionary body = account.signUpParameters();
  // Name, address, password, country and state are left out when unset, not sent as empty strings.
  EXPECT_EQ(keysOf(body),
            (std::set<std::string>{"app", "oneTrustUser", "userTimeZone", "policyTimeZone", "optIn",
                                   "studyPolicy", "locale", "phoneLocale", "appVersion"}));
  EXPECT_EQ(body["app"], Value("TDM"));
  EXPECT_EQ(body["oneTrustUser"], Value("0"));
  // The offset is sent as a string in seconds east of UTC: New York in winter is 5 hours behind,
  // so -5 * 3600 = -18000. In summer time it would be -14400.
  EXPECT_EQ(body["userTimeZone"], Value("-18000"));
  EXPECT_EQ(body["policyTimeZone"], Value("-18000"));
  EXPECT_EQ(body["optIn"], Value(0));
  EXPECT_EQ(body["studyPolicy"], Value(platform::Array{}));
  // The locale identifier "fr_CA" is sent with a hyphen instead of the underscore.
  EXPECT_EQ(body["phoneLocale"], Value("fr-CA"));
}

TEST_F(SignUpAccountTest, FilledAccountSendsItsFieldsAndTheStateOnlyWhenChosen) {
  // Kolkata is 5 hours 30 minutes ahead: 5 * 3600 + 30 * 60 = 19800, without a plus sign. UTC must
  // still give "0", not an empty string.
  for (const auto& [zone, offset] :
       std::vector<std::pair<const char*, const char*>>{{"Asia/Kolkata", "19800"}, {"UTC", "0"}}) {
    SCOPED_TRACE(zone);
    useTimeZone(zone);
    UserAccount account;
    account.name = "Ada";
    account.email = "Ada@Example.com";
    account.password = "Secret#Pass-42";
    EXPECT_EQ(account.selectedCountry, std::optional<std::string>("US"));
    EXPECT_FALSE(account.signUpParameters().contains("state"));
    account.selectedState = "NY";
    account.studyPolicy = {"pilot"};
    const Dictionary body = account.signUpParameters();
    EXPECT_EQ(body["emailAddress"], Value("Ada@Example.com"));
    EXPECT_EQ(body["password"], Value("Secret#Pass-42"));
    EXPECT_EQ(body["name"], Value("Ada"));
    EXPECT_EQ(body["country"], Value("US"));
    EXPECT_EQ(body["state"], Value("NY"));
    EXPECT_EQ(body["userTimeZone"], Value(offset));
    EXPECT_EQ(body["studyPolicy"], Value(platform::Array{Value("pilot")}));
    // The cloud choice and the policy consent belong to the consent body alone.
    EXPECT_FALSE(body.contains("cloudOpt"));
    EXPECT_FALSE(body.contains("tdPolicy"));
  }
}

TEST_F(SignUpAccountTest, ConsentBodyCarriesTheConsentsAndTheCloudChoice) {
  useTimeZone("UTC");
  UserAccount account;
  account.email = "ada@example.com";
  account.selectedState = "NY";
  account.optinStatus = true;
  // Zero is a real choice here and must be sent. Treating it as unset would drop "cloudOpt" from
  // the body.
  account.cloudOpt = 0;
  Dictionary body = account.consentSignUpParameters();
  // The consent body sends a boolean, while the plain sign-up body sends the number 0.
  EXPECT_EQ(body["optIn"], Value(true));
  EXPECT_EQ(body["cloudOpt"], Value(0));
  // Milliseconds since 1970 from the test clock: 1700000000 seconds is 14 November 2023. The value
  // does not fit in 32 bits, hence the int64_t.
  EXPECT_EQ(body["optInDate"], Value(int64_t{1700000000000}));
  // With no "policyVersion" stored the consent is recorded for "v1".
  EXPECT_EQ(body["tdPolicy"], Value(platform::Array{Value(Dictionary{{"v1", 1}})}));
  EXPECT_EQ(body["policyTimeZone"], Value("0"));
  // The state was chosen above, yet this body leaves it out.
  EXPECT_FALSE(body.contains("state"));
  EXPECT_FALSE(body.contains("oneTrustUser"));

  // The stored version is read on each call, so the same account now reports "v3".
  platform::UserDefaults::standard()->setObject(Value("v3"), "policyVersion");
  body = account.consentSignUpParameters();
  EXPECT_EQ(body["tdPolicy"], Value(platform::Array{Value(Dictionary{{"v3", 1}})}));
}

TEST_F(SignUpAccountTest, CountryListsAndTheCountryQuestion) {
  auto& manager = RegionSettingsManager::shared();
  auto model = std::make_shared<SignUpViewModel>();
  // A reference to the model's own account, so the edits to its country list below are seen by the
  // model.
  UserAccount& account = *model->userAccount;
  ASSERT_EQ(account.countries.size(), 1u);             // the region's one enabled country, "US"
  EXPECT_TRUE(account.stateSelectionItems().empty());  // it has no states here
  account.selectedCountry = "XX";
  EXPECT_TRUE(account.stateSelectionItems().empty());

  vantaline::Country offline = account.countries[0];
  offline.countryCode = "NL";
  offline.fullOffline = true;
  account.countries.push_back(offline);
  ASSERT_EQ(account.selectableCountries().size(), 1u);
  EXPECT_EQ(account.selectableCountries()[0].countryCode, "US");
  // The full-offline country still counts: two countries ask for a choice.
  EXPECT_TRUE(model->isCountrySelectionRequired());
  EXPECT_EQ(manager.selectedCountry(), std::optional<std::string>("US"));

  // Only "NL" is left. The question is not needed, and asking whether it is also selects that
  // single country in the region manager, even though it is full-offline.
  account.countries.erase(account.countries.begin());
  EXPECT_FALSE(model->isCountrySelectionRequired());
  EXPECT_EQ(manager.selectedCountry(), std::optional<std::string>("NL"));
  // With no country at all there is nothing to ask either, and the selection goes back to "US".
  account.countries.clear();
  EXPECT_FALSE(model->isCountrySelectionRequired());
  EXPECT_EQ(manager.selectedCountry(), std::optional<std::string>("US"));
}

TEST_F(SignUpAccountTest, PasswordRuleFollowsTheCountry) {
  auto& manager = RegionSettingsManager::shared();
  struct RuleCase {
    std::optional<std::string> country;
    bool newRule;
  };
  for (const auto& c : std::vector<RuleCase>{{"CA", true}, {"TT", true}, {"FR", false}}) {
    manager.setSelectedCountry(c.country);
    // Created after the country is set, since the rule is expected to be in place right after
    // construction.
    SignUpViewModel model;
    EXPECT_EQ(model.isNewPasswordRuleAvailable, c.newRule) << *c.country;
    EXPECT_EQ(model.maximumPasswordLength(), c.newRule ? 128 : 20);
  }
  EXPECT_FALSE(SignUpViewModel::usesNewPasswordRule(std::nullopt));

  // The flag is set by hand so that the cases below do not depend on "FR", which the loop left
  // selected.
  SignUpViewModel oldRule;
  oldRule.isNewPasswordRuleAvailable = false;
  SignUpViewModel newRule;
  newRule.isNewPasswordRuleAvailable = true;
  struct PasswordCase {
    std::string password;
    bool old;
    bool passphrase;
  };
  // The old rule wants mixed characters and at most 20 of them. The new one looks at length: 128
  // times "a" passes, while 11 characters are too few and 129 too many. "Abcdef1!" with its 8
  // characters therefore passes only the old rule.
  for (const auto& c :
       std::vector<PasswordCase>{{"Abcdef1!", true, false},
                                 {"abcdef1!", false, false},              // no capital
                                 {"Abcdefg1", false, false},              // no punctuation
                                 {"Abcdefghijklmnopq1!x", true, true},    // 20 characters
                                 {"Abcdefghijklmnopq1!xy", false, true},  // 21 characters
                                 {std::string(11, 'a'), false, false},
                                 {std::string(128, 'a'), false, true},
                                 {std::string(129, 'a'), false, false}}) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(oldRule.isValidPassword(c.password), c.old);
    EXPECT_EQ(newRule.isValidPassword(c.password), c.passphrase);
  }
}

TEST_F(SignUpAccountTest, SignUpCreatesAnUnverifiedAccountOnceAndIsOfflineWithoutNetwork) {
  auto model = std::make_shared<SignUpViewModel>();
  model->userAccount->name = "Ada";
  model->userAccount->email = "Ada@Example.com";
  model->userAccount->password = "Secret#Pass-42";
  Dictionary answer = signUp(model);
  EXPECT_EQ(answer["success"], Value(true));
  EXPECT_EQ(lastSignUpBody(), model->userAccount->signUpParameters());
  EXPECT_EQ(standIn().accountState("ada@example.com"),
            sim::WebServiceStandIn::AccountState::unverified);
  // The password is right, but the account cannot sign in before it is verified.
  EXPECT_EQ(login("ada@example.com", "Secret#Pass-42")["errorCode"],
            Value("INVALID_CREDS_VERIFICATION"));

  // The same address in other letters is already registered.
  model->userAccount->email = "ADA@example.com";
  answer = signUp(model);
  EXPECT_EQ(answer["success"], Value(false));
  EXPECT_EQ(answer["errorCode"], Value("PROCESSING_ERROR"));

  setOnline(false);
  // Emptied so that the check below sees only what the offline attempt sends, which must be
  // nothing.
  standIn().clearJournal();
  answer = signUp(model);
  EXPECT_EQ(answer["errorCode"], Value("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"));
  EXPECT_TRUE(standIn().journal().empty());
}

TEST_F(SignUpAccountTest, StandInRefusesSignInUntilVerifiedAndOnceMarkedForDeletion) {
  using State = sim::WebServiceStandIn::AccountState;
  standIn().addSignUpAccount("lin@example.com", "Secret#Pass-42");
  struct LoginCase {
    State state;
    const char* errorCode;
  };
  // One account is moved through the states in turn. A null code stands for a sign-in that
  // succeeds.
  for (const auto& c : std::vector<LoginCase>{{State::unverified, "INVALID_CREDS_VERIFICATION"},
                                              {State::markedForDeletion, "ACCOUNT_FOR_DELETION"},
                                              {State::verified, nullptr}}) {
    // The wrong password gives the same code in each state, so the password is judged before the
    // state of the account.
    standIn().setAccountState("lin@example.com", c.state);
    // A wrong password is refused as for any user.
    EXPECT_EQ(login("lin@example.com", "wrong")["errorCode"], Value("INVALID_GRANT"));
    const Dictionary answer = login("lin@example.com", "Secret#Pass-42");
    if (c.errorCode) {
      EXPECT_EQ(answer["errorCode"], Value(c.errorCode));
    } else {
      EXPECT_EQ(answer["success"], Value(true));
      EXPECT_TRUE(answer["accessToken"].isString());
    }
  }
}

}  // namespace
}  // namespace apptest
