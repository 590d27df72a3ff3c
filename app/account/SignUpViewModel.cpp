/*
 * Holds the sign-up screen's password rule, country decision and request to the server. The
 * country selected at construction picks one of two password rules, and the length limit, rule
 * text and validity check all follow that one flag. The request is built from the shared user
 * account, and its answer is stored before the caller is told.
 */
#include "account/SignUpViewModel.h"

#include <algorithm>
#include <cctype>

#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "network/AuthenticationRequestType.h"
#include "network/WebService.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"

namespace vantaline {

namespace signupviewmodel {
constexpr int kPasswordMaximumLength = 20;
constexpr int kPassphraseMaximumLength = 128;
}  // namespace signupviewmodel

const std::vector<std::string>& SignUpViewModel::newPasswordRuleCountries() {
  static const std::vector<std::string> countries{"US", "CA", "AW", "BM", "BZ", "SR", "PR", "TT"};
  return countries;
}

// Without a country the code becomes "", which is not in the list, so the old rule applies.
bool SignUpViewModel::usesNewPasswordRule(const std::optional<std::string>& countryCode) {
  const auto& list = newPasswordRuleCountries();
  return std::find(list.begin(), list.end(), countryCode.value_or("")) != list.end();
}

SignUpViewModel::SignUpViewModel()
    : isNewPasswordRuleAvailable(
          usesNewPasswordRule(RegionSettingsManager::shared().selectedCountry())) {}

int SignUpViewModel::maximumPasswordLength() const {
  return isNewPasswordRuleAvailable ? signupviewmodel::kPassphraseMaximumLength
                                    : signupviewmodel::kPasswordMaximumLength;
}

std::string SignUpViewModel::passwordLengthRuleText() const {
  return localized(isNewPasswordRuleAvailable ? "def_password_limit_us_ca" : "def_password_limit");
}

bool SignUpViewModel::isValidPassword(const std::string& text) const {
  // The qualifier is needed: inside the class the one-argument member hides the free function.
  return vantaline::isValidPassword(text, isNewPasswordRuleAvailable);
}

// More than a query: when it returns false it has also selected the only country, or "US" for an
// empty list, and configured analytics again.
bool SignUpViewModel::isCountrySelectionRequired() {
  const auto& countries = userAccount->countries;
  if (countries.size() > 1)
    return true;
  RegionSettingsManager::shared().setSelectedCountry(
      countries.empty() ? std::string("US") : countries.front().countryCode);
  WQAnalytics::configure();
  return false;
}

void SignUpViewModel::signUp(std::function<void()> completion) {
  auto request = AuthenticationRequestType::signup(userAccount->signUpParameters());
  // The model is held weakly, so if it is gone when the answer arrives, the completion is not
  // called.
  CloudDataManager::performAuthenticationRequest(
      request,
      [weak = weak_from_this(),
       completion = std::move(completion)](const platform::Dictionary& response) {
        auto self = weak.lock();
        if (!self)
          return;
        self->apiStaus = response;
        if (completion)
          completion();
      },
      WebService::create());
}

void SignUpViewModel::endLeftoverSession() {
  auto defaults = platform::UserDefaults::standard();
  // The login mark is removed and synchronized before the user's data is cleared. Biometric login
  // is switched off below in either case.
  if (Authentication::isUserLoggedIn()) {
    defaults->removeObjectForKey("isUserLoggedIn");
    Authentication::removeUserLoggedIn();
    defaults->synchronize();
    DataManager::shared().openDatabase(false);
    DataManager::shared().clearAllUserData(true);
  }
  defaults->setBool(false, "enabledBiometric");
  defaults->synchronize();
}

std::string SignUpViewModel::upperCasedErrorCode(const platform::Dictionary& answer) {
  // A missing code gives "". Going through unsigned char matters because toupper is undefined for
  // negative values.
  std::string code = answer["errorCode"].stringOr("");
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return code;
}

}  // namespace vantaline
