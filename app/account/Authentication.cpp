/*
 * Reads, writes and clears the sign-in state directly in its stores, keeping no copy in memory, so
 * each call works on what is stored at that moment. The keychain items share one service name,
 * while the marker is a plain file and the token timestamp a user default. Clearing everything
 * takes three calls, because removeUserLoggedIn(), removeOfflineCredentials() and clearTokens()
 * each leave the others' state in place.
 */
#include "account/Authentication.h"

#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"

namespace vantaline {
namespace {

constexpr const char* kLoggedInMarker = "userLoggedIn";
constexpr const char* kOfflineIdItem = "idTokenOffline";
constexpr const char* kOfflineSaltItem = "saltKeyOffline";

}  // namespace

std::string Authentication::keychainService() {
  return platform::Bundle::main().bundleIdentifier();
}

bool Authentication::isUserLoggedIn() {
  // Only the file's existence counts; neither its content nor the tokens are looked at.
  return platform::files::exists(platform::Sandbox::documents() / kLoggedInMarker);
}

void Authentication::removeUserLoggedIn() {
  (void)platform::files::remove(platform::Sandbox::documents() / kLoggedInMarker);
}

std::optional<std::string> Authentication::idTokenOffline() {
  return platform::Keychain::string(keychainService(), kOfflineIdItem);
}

std::optional<std::string> Authentication::saltKeyOffline() {
  return platform::Keychain::string(keychainService(), kOfflineSaltItem);
}

bool Authentication::saveOfflineCredentials(const std::string& offlineUserId,
                                            const std::string& salt) {
  auto saved = platform::Keychain::update(
      keychainService(), {{kOfflineIdItem, platform::Data::fromString(offlineUserId)},
                          {kOfflineSaltItem, platform::Data::fromString(salt)}});
  // The log gets the error's description, not the id or the salt.
  if (!saved)
    platform::Log::write(
        platform::LogLevel::Error, "[Authentication]",
        "The offline credentials could not be stored: " + saved.error().localizedDescription());
  return saved.has_value();
}

void Authentication::removeOfflineCredentials() {
  (void)platform::Keychain::update(
      keychainService(), {{kOfflineIdItem, std::nullopt}, {kOfflineSaltItem, std::nullopt}});
}

void Authentication::clearTokens() {
  // A change without a value removes its item. The keychain's result is ignored, and the timestamp
  // is removed whatever it was.
  std::vector<platform::Keychain::Change> changes;
  for (const char* item : {"accessToken", "refreshToken", "idToken", "expiresIn"})
    changes.push_back({item, std::nullopt});
  (void)platform::Keychain::update(keychainService(), changes);
  platform::UserDefaults::standard()->removeObjectForKey("tokenGeneratedTimestamp");
}

}  // namespace vantaline
