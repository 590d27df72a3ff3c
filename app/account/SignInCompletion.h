// SignInCompletion: the three ways the sign-in screen hands a user over to the rest of the app:
//  - a successful sign-in answer (the web client has already stored the tokens and the markers):
//    the application settings are checked, then the region, the user's country and the language,
//    then the post-sign-in routing;
//  - a successful biometric check, which resumes an earlier sign-in. It resumes only while the
//    keychain still holds that sign-in (the access and refresh tokens, or a local-only user's
//    offline id and salt): without them there is no prompt and nothing is marked;
//  - the local-only start in a full-offline country, which clears the tokens and opens the terms.
// A sign-in answer without the user's country is undone whole: markers, saved country and the
// new tokens. Main thread only; answers that arrive after the screen is gone do nothing visible.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"

namespace vantaline {

struct UserAccount;

// What the sign-in screen gives the completion: its form cell's error area, its e-mail field and
// its account, and the app's post-sign-in routing (terms, policies and consents, then home).
class SignInCompletionHost {
 public:
  virtual ~SignInCompletionHost() = default;
  // The form cell's error area shows the text; the e-mail field gets the layout-changed
  // notification and the text is announced 3 s later.
  virtual void showSignInError(const std::string& message) = 0;
  virtual std::string signInEmailText() = 0;
  // The form cell's account, a country chosen for it.
  virtual std::shared_ptr<UserAccount> ensureSelectedCountry() = 0;
  // The base routing after a sign-in with the account.
  virtual void routeSignedInUser(const std::shared_ptr<UserAccount>& account) = 0;
};

// The flows of the terms screen (TermsAndConditionsViewController): an account is created or
// accepts the current terms, the profile's consent choices, the help menu's read-only view.
enum class TermsAndConditionScreenFlow { signIn = 0, profile = 1, help = 2 };

// Registers the terms, e-mail verification and password reset screens by class name.
void registerSignInCompletionClasses();

class SignInCompletion : public std::enable_shared_from_this<SignInCompletion> {
 public:
  // The screen owns the completion; both the screen and the host are the sign-in screen.
  SignInCompletion(std::weak_ptr<BaseViewController> screen, SignInCompletionHost* host);

  // The address shown when the screen was opened (the stored user's), compared with the one that
  // signs in.
  std::optional<std::string> initialEmailAddress;
  // Another user than the stored one signed in; stays true for the screen's life.
  bool isDifferentUser = false;

  // A successful sign-in answer (the user's initial details) for the address typed.
  void handleSignInAnswer(const platform::Dictionary& answer, const std::string& email);
  void finishSignIn(bool blocked, const platform::Dictionary& answer, const std::string& email);
  // Whether the answer holds data.user.attributes.country as non-empty text; when not, the
  // half-finished sign-in is undone (tokens included) and "def_something_went_wrong" shown.
  bool answerHasCountry(const platform::Dictionary& answer);
  // The sign-in screen's routing: a different user's tutorial state is reset first.
  void routeSignedInUser(const std::shared_ptr<UserAccount>& account);

  // The biometric control and the screen's load with biometric sign-in turned on.
  void biometricSignIn();
  // Whether the keychain still holds a sign-in to resume.
  static bool hasStoredSignIn();
  void restoreSignedInState();
  void handleProfileAnswer(const platform::Dictionary& answer);
  void showProfileError(const platform::Dictionary& answer);

  // The form cell's local-only start for a full-offline country.
  void getStartedOffline(const std::optional<std::string>& countryCode);
  void continueFullOfflineUse(bool blocked);

 private:
  std::shared_ptr<BaseViewController> lockedScreen() const { return screen_.lock(); }
  void hideOverlay();
  // The force-update check of the application settings, reported as blocked or not.
  void checkApplicationSettings(std::function<void(bool)> completion);

  std::weak_ptr<BaseViewController> screen_;
  SignInCompletionHost* host_;
};

}  // namespace vantaline
