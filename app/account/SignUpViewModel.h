// SignUpViewModel: the sign-up screen's model. It owns the account being created, chooses the
// password rule of the selected country (the pass-phrase rule for the new-rule countries, the
// classic password rule elsewhere), decides whether the user must pick a country, and sends the
// "/signup" request with the account's sign-up body. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/UserAccount.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class SignUpViewModel : public std::enable_shared_from_this<SignUpViewModel> {
 public:
  // The countries whose new accounts follow the pass-phrase rule.
  static const std::vector<std::string>& newPasswordRuleCountries();
  // Whether the country (none counts as the empty text) follows the pass-phrase rule.
  static bool usesNewPasswordRule(const std::optional<std::string>& countryCode);

  // The rule of the region settings manager's selected country, and a new empty account.
  SignUpViewModel();

  bool isNewPasswordRuleAvailable = false;
  // The answer of the last sign-up request.
  platform::Dictionary apiStaus;
  // A text field's tag minus its error view's tag.
  int tagOffset = 10;
  int minimumPasswordLength = 8;
  std::shared_ptr<UserAccount> userAccount = std::make_shared<UserAccount>();

  // The longest password the form takes: 128 under the new rule, 20 under the old one.
  int maximumPasswordLength() const;
  // The localised rule text: "def_password_limit_us_ca" or "def_password_limit".
  std::string passwordLengthRuleText() const;
  // Whether the text satisfies the rule in force, matched whole.
  bool isValidPassword(const std::string& text) const;
  // More than one country in the account's list: true. Otherwise selects the only country ("US"
  // for none), configures analytics for it and answers false; this runs on every read.
  bool isCountrySelectionRequired();
  // Sends the account's sign-up body to "/signup"; the answer goes to apiStaus, then the
  // completion runs (main queue). The model must be held by a shared_ptr; an answer arriving
  // after the model is gone is dropped.
  void signUp(std::function<void()> completion);

  // After an accepted sign-up: a session still marked signed in is ended (the "isUserLoggedIn"
  // default, the sign-in marker and the user's data go; the database is kept) and biometric
  // sign-in is turned off.
  static void endLeftoverSession();
  // The answer's "errorCode" upper-cased; empty when absent or not text.
  static std::string upperCasedErrorCode(const platform::Dictionary& answer);
};

}  // namespace vantaline
