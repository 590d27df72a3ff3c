// TokenManager: whether the stored access token is about to expire: never when the keychain holds
// no access token (or an empty one); otherwise when its lifetime less the seconds since it was
// issued (the clock's whole seconds since 1970) is below 61.
#pragma once

#include <cstdint>

namespace vantaline {

class TokenManager {
 public:
  static bool isAccessTokenExpiring(int64_t generatedAt, int64_t expiresIn);
};

}  // namespace vantaline
