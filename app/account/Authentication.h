// Authentication: the sign-in state kept on the phone: the marker file "userLoggedIn" in
// Documents, the sign-in tokens in the keychain service named by the bundle identifier, and the
// offline user's id and salt. The offline id and salt are one pair: they are stored and removed
// together in the keychain, so an id is never left without the salt that opens its file.
#pragma once

#include <optional>
#include <string>

namespace vantaline {

class Authentication {
 public:
  // The keychain service of the sign-in items: the app's bundle identifier.
  static std::string keychainService();

  // True when the marker file "userLoggedIn" exists in Documents.
  static bool isUserLoggedIn();
  // Deletes the marker file; errors are ignored.
  static void removeUserLoggedIn();

  // The offline user id ("idTokenOffline"), none when absent.
  static std::optional<std::string> idTokenOffline();
  // The offline salt ("saltKeyOffline"), none when absent.
  static std::optional<std::string> saltKeyOffline();
  // Stores the offline id and salt together (one write); false when the keychain refused.
  static bool saveOfflineCredentials(const std::string& offlineUserId, const std::string& salt);
  // Removes the offline id and salt together.
  static void removeOfflineCredentials();

  // Removes "accessToken", "refreshToken", "idToken" and "expiresIn" from the keychain and the
  // user default "tokenGeneratedTimestamp".
  static void clearTokens();
};

}  // namespace vantaline
