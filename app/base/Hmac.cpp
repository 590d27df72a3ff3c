#include "base/Hmac.h"

#include "platform/foundation/Crypto.h"

namespace vantaline {

std::string hmacSHA256Hex(std::string_view key, std::string_view message) {
  return platform::Crypto::hmacSha256(key, message).hex();
}

}  // namespace vantaline
