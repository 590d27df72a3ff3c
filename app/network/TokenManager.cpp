/*
 * Decides from the stored token and the caller's issue time and lifetime whether the token is
 * close to expiry.
 */
#include "network/TokenManager.h"

#include "base/Authentication.h"
#include "platform/dispatch/Clock.h"
#include "platform/keychain/Keychain.h"

namespace vantaline {

bool TokenManager::isAccessTokenExpiring(int64_t generatedAt, int64_t expiresIn) {
  auto token = platform::Keychain::string(Authentication::keychainService(), "accessToken");
  if (!token || token->empty())
    return false;
  auto now = static_cast<__int128>(platform::Clock::now().timeIntervalSince1970);
  // 128 bits keep extreme inputs from overflowing. Issued at 1000 for 3600 seconds: at 4539, 61
  // remain (false); at 4540, 60 remain (true).
  __int128 remaining = static_cast<__int128>(expiresIn) - (now - generatedAt);
  return remaining < 61;
}

}  // namespace vantaline
