/*
 * Wraps the system's biometric check behind one shared object that holds no state: each call makes
 * its own context, and a failure's code is mapped to a text by errorMessage().
 */
#include "ui/BiometricHandler.h"

#include "platform/localauth/LocalAuthentication.h"
#include "ui/Localization.h"

namespace vantaline {

BiometricHandler& BiometricHandler::shared() {
  // Created on first use and never deleted, so the reference stays valid even while other statics
  // are destroyed at exit.
  static BiometricHandler* handler = new BiometricHandler();
  return *handler;
}

int BiometricHandler::biometryType() const {
  using platform::localauth::LABiometryType;
  platform::localauth::LAContext context;
  // Has to come before biometryType() is read, as the context fills that in only once a policy has
  // been evaluated. A phone with a sensor but nothing enrolled ends here with 0.
  if (!context.canEvaluatePolicy(
          platform::localauth::LAPolicy::deviceOwnerAuthenticationWithBiometrics))
    return 0;
  switch (context.biometryType()) {
    case LABiometryType::faceID:
      return 2;
    case LABiometryType::touchID:
      return 1;
    default:
      return 0;
  }
}

void BiometricHandler::authenticate(
    const std::string& reason,
    std::function<void(const std::optional<std::string>&)> completion) const {
  platform::localauth::LAContext context;
  context.localizedFallbackTitle = " ";
  context.evaluatePolicy(
      platform::localauth::LAPolicy::deviceOwnerAuthenticationWithBiometrics, reason,
      [completion = std::move(completion)](bool success, std::optional<platform::Error> error) {
        // An empty completion is allowed; the result is then dropped.
        if (!completion)
          return;
        if (success)
          completion(std::nullopt);
        else
          completion(error ? errorMessage(error->code())
                           : localized("def_biometric_error_message"));
      });
}

std::string BiometricHandler::errorMessage(int64_t code) {
  namespace LAError = platform::localauth::LAError;
  switch (code) {
    case LAError::biometryLockout:
      return localized("biometric_locked_out_message");
    case LAError::biometryNotEnrolled:
      return localized("biometric_auth_no_enrolled_message");
    case LAError::biometryNotAvailable:
      return localized("biometric_auth_no_device_support_message");
    case LAError::authenticationFailed:
      return localized("biometric_auth_failed_message");
    // Codes not listed above, a cancel by the user among them, get the general message.
    default:
      return localized("def_biometric_error_message");
  }
}

}  // namespace vantaline
