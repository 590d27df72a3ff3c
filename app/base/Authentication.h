// Authentication: the sign-in state kept on the phone: the marker file "userLoggedIn" in
// Documents, the sign-in tokens in the keychain service named by the bundle identifier
// ("accessToken", "refreshToken", "idToken" and "expiresIn", the lifetime as decimal text), the
// user defaults "expiresIn" and "tokenGeneratedTimestamp" (64-bit integers, seconds), and the
// offline user's id and salt. The offline id and salt are one pair: they are stored and removed
// together in the keychain, so an id is never left without the salt that opens its file. Every
// operation is static and may be called from any thread; keychain and marker errors are swallowed.
// Nothing here logs a token.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class Authentication {
 public:
  // The keychain service of the sign-in items: the app's bundle identifier.
  static std::string keychainService();

  // True when the marker file "userLoggedIn" exists in Documents.
  static bool isUserLoggedIn();
  // Writes the marker file (the text "userLoggedIn", atomically); errors are ignored.
  static void setUserLoggedIn();
  // Deletes the marker file; errors are ignored.
  static void removeUserLoggedIn();

  // Stores the token members of a token answer: "accessToken", "refreshToken" and "idToken" each
  // when it is a text, "expiresIn" when it is an integer (its decimal text in the keychain, the
  // number as the user default); a member that is missing or of another kind leaves its item as
  // it was. Then stores the generation time, whatever the answer held.
  static void saveTokens(const platform::Dictionary& answer);
  // "tokenGeneratedTimestamp" = the clock's whole seconds since 1970.
  static void saveTokenGeneratedTimestamp();
  // The user defaults "tokenGeneratedTimestamp" and "expiresIn"; 0 when missing or not integers.
  static int64_t tokenGeneratedTimestamp();
  static int64_t expiresIn();
  static int64_t int64Default(const std::string& key);

  // The offline user id ("idTokenOffline"), none when absent.
  static std::optional<std::string> idTokenOffline();
  // The offline salt ("saltKeyOffline"), none when absent.
  static std::optional<std::string> saltKeyOffline();
  // A new offline salt: 32 characters drawn from letters and digits by the secure random source.
  // It is not stored here: the non-cloud account set-up stores it with its id
  // (saveOfflineCredentials), so the pair is never split.
  static std::string generateSaltKeyOffline();
  // Stores the offline id and salt together (one write); false when the keychain refused.
  static bool saveOfflineCredentials(const std::string& offlineUserId, const std::string& salt);
  // Removes the offline id and salt together.
  static void removeOfflineCredentials();

  // Removes "accessToken", "refreshToken", "idToken" and "expiresIn" from the keychain and the
  // user default "tokenGeneratedTimestamp"; the "expiresIn" user default stays.
  static void clearTokens();

  // The start-up screen's test for the welcome screen: false when a stored e-mail address
  // decodes (Base64 to UTF-8); otherwise "isFreshInstall" is set true, and the answer is false
  // for a signed-in user, else not "WelcomeScreenLoadedAcknowledgementKey".
  static bool isFirstLaunch();

  // The lower-case hex SHA-256 of the parameters' compact JSON text ("/" not escaped), the text
  // the "Checksum" header carries; none for no parameters or when they have no JSON form.
  static std::optional<std::string> requestChecksum(
      const std::optional<platform::Dictionary>& parameters);
};

}  // namespace vantaline
