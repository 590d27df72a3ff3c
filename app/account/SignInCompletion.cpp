// What follows a successful sign-in answer, the biometric resume and the full-offline start. Until
// those steps land the screen only takes its loading overlay down.
#include "account/SignInViewController.h"
#include "platform/ui/ActivityIndicatorOverlay.h"

namespace vantaline {

void SignInViewController::signInSucceeded(const platform::Dictionary&, const std::string&) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void SignInViewController::getStartedOffline(const std::string&) {}

void SignInViewController::biometricSignIn() {}

}  // namespace vantaline
