/*
 * Reads the values that request parameters share afresh at each call, from the saved language, the
 * keychain and the time zone; nothing is cached here.
 */
#include "network/RequestFamily.h"

#include "base/AppLanguage.h"
#include "base/Authentication.h"
#include "platform/foundation/TimeZone.h"
#include "platform/keychain/Keychain.h"

namespace vantaline::requestparameters {

std::string appLanguage() {
  return appLocalizedLanguage();
}

// Callers can't tell a missing token from one stored empty.
std::string storedAccessToken() {
  return platform::Keychain::string(Authentication::keychainService(), "accessToken").value_or("");
}

std::string timeZoneOffsetText() {
  return std::to_string(platform::TimeZone::current().secondsFromGMT());
}

}  // namespace vantaline::requestparameters
