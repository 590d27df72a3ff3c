/*
 * Keeps the sign-in state in three places: a marker file says whether a user is signed in, the
 * keychain holds the tokens and the offline pair, and the user defaults hold the token times as
 * numbers. These are written separately, so saving or clearing tokens does not touch the marker,
 * and the callers have to keep them in step. The file also draws offline salts, decides whether
 * the start-up screen counts as a first launch, and hashes request parameters.
 */
#include "base/Authentication.h"

#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"

namespace vantaline {
namespace {

constexpr const char* kLoggedInMarker = "userLoggedIn";
constexpr const char* kOfflineIdItem = "idTokenOffline";
constexpr const char* kOfflineSaltItem = "saltKeyOffline";

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(const platform::Data& bytes) {
  // Decodes one character per round: the lead byte gives the length and the first bits, and each
  // following byte adds six more. C3 A9 starts with 3 and becomes (3 << 6) | 0x29 = 0xE9.
  const auto& v = bytes.vector();
  for (size_t i = 0; i < v.size();) {
    const uint8_t lead = v[i];
    size_t length;
    // The smallest code that needs this length; a smaller one is an overlong form.
    uint32_t code, minimum;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
      // A stray continuation byte (80 to BF) or a lead from F8 up cannot start a character.
      return false;
    }
    // Must come before the inner loop, which would otherwise read past the end of a cut-off
    // character.
    if (i + length > v.size())
      return false;
    for (size_t k = 1; k < length; ++k) {
      if ((v[i + k] & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (v[i + k] & 0x3F);
    }
    // C0 80 gives 0, below 0x80; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    // All three are refused.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

}  // namespace

std::string Authentication::keychainService() {
  return platform::Bundle::main().bundleIdentifier();
}

bool Authentication::isUserLoggedIn() {
  // Only the file's existence counts; its text is not read.
  return platform::files::exists(platform::Sandbox::documents() / kLoggedInMarker);
}

void Authentication::setUserLoggedIn() {
  (void)platform::files::writeTextAtomically(platform::Sandbox::documents() / kLoggedInMarker,
                                             kLoggedInMarker);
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

// Gathers the changes first and writes them in one keychain update. An answer without a
// "refreshToken" therefore keeps the stored one.
void Authentication::saveTokens(const platform::Dictionary& answer) {
  std::vector<platform::Keychain::Change> changes;
  for (const char* item : {"accessToken", "refreshToken", "idToken"})
    if (const std::string* text = answer[item].asString())
      changes.push_back({item, platform::Data::fromString(*text)});
  const platform::Value lifetime = answer["expiresIn"];
  // The lifetime goes to both stores: 3600 becomes the text "3600" in the keychain and a number in
  // the user defaults, which is the copy expiresIn() reads.
  if (lifetime.isInteger()) {
    changes.push_back({"expiresIn", platform::Data::fromString(lifetime.stringValue())});
    platform::UserDefaults::standard()->setInteger(lifetime.longLongValue(), "expiresIn");
  }
  if (!changes.empty())
    (void)platform::Keychain::update(keychainService(), changes);
  saveTokenGeneratedTimestamp();
}

void Authentication::saveTokenGeneratedTimestamp() {
  // The cast drops the fraction of the second.
  auto seconds = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970);
  platform::UserDefaults::standard()->setInteger(seconds, "tokenGeneratedTimestamp");
}

int64_t Authentication::tokenGeneratedTimestamp() {
  return int64Default("tokenGeneratedTimestamp");
}

int64_t Authentication::expiresIn() {
  return int64Default("expiresIn");
}

int64_t Authentication::int64Default(const std::string& key) {
  platform::Value stored = platform::UserDefaults::standard()->objectForKey(key);
  // A result of 0 can mean a missing value as well as a stored zero.
  return stored.isInteger() ? stored.longLongValue() : 0;
}

std::string Authentication::generateSaltKeyOffline() {
  static constexpr std::string_view kAlphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string salt;
  // One draw of 32 bytes may fall short because some are rejected, so drawing repeats until 32
  // characters are there. Bytes 0 and 62 both give "a", byte 61 gives "9".
  while (salt.size() < 32) {
    // 62 * 4 = 248: bytes from 248 up are drawn again, so every character is equally likely.
    const platform::Data random = platform::Crypto::randomBytes(32);
    for (uint8_t byte : random.vector())
      if (byte < 248 && salt.size() < 32)
        salt += kAlphabet[byte % kAlphabet.size()];
  }
  return salt;
}

// Not a pure test: unless a decodable address is stored, each call sets "isFreshInstall", even
// when the answer then is false.
bool Authentication::isFirstLaunch() {
  auto defaults = platform::UserDefaults::standard();
  // Text that is not Base64, or whose bytes are not UTF-8, counts as no address.
  if (auto stored = defaults->stringForKey("emailAddress"))
    if (auto decoded = platform::Base64::decode(*stored); decoded && isValidUtf8(*decoded))
      return false;
  defaults->setBool(true, "isFreshInstall");
  if (isUserLoggedIn())
    return false;
  return !defaults->objectForKey("WelcomeScreenLoadedAcknowledgementKey").boolValue();
}

// An empty dictionary is still parameters and gets a checksum of its own; only an absent one gives
// none at once.
std::optional<std::string> Authentication::requestChecksum(
    const std::optional<platform::Dictionary>& parameters) {
  if (!parameters)
    return std::nullopt;
  auto text = platform::Json::serialize(platform::Value(*parameters));
  if (!text) {
    platform::Log::write(platform::LogLevel::Debug, "[Authentication]",
                         text.error().localizedDescription());
    return std::nullopt;
  }
  return platform::Crypto::sha256(*text).hex();
}

// A change without a value deletes its item. The marker file and the offline pair stay, so
// isUserLoggedIn() can still be true afterwards.
void Authentication::clearTokens() {
  std::vector<platform::Keychain::Change> changes;
  for (const char* item : {"accessToken", "refreshToken", "idToken", "expiresIn"})
    changes.push_back({item, std::nullopt});
  (void)platform::Keychain::update(keychainService(), changes);
  platform::UserDefaults::standard()->removeObjectForKey("tokenGeneratedTimestamp");
}

}  // namespace vantaline
