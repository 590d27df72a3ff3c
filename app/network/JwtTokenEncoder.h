// JwtTokenEncoder: the signed token that authorises the consent client's sync of a user's consent
// profile: a JSON Web Token in compact form, HS256, header {"typ": "JWT", "alg": "HS256"} and
// payload {"sub": subject, "iat": whole seconds of the clock}, members in that order. The key is
// the run-time setting BuildSettings::consentSigningKey, used as the bytes of its text (not
// decoded). Without a key no token is made: the caller receives an error. Neither the key nor a
// token is ever logged.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class JwtTokenEncoder {
 public:
  static constexpr const char* errorDomain = "JwtTokenEncoder";
  // The code of the error given when no signing key is set.
  static constexpr int64_t missingKeyCode = 1;

  // The token's header.
  struct Header {
    std::string typ;
    std::string alg;
    // The JSON object of the header: "typ", then "alg", each its field's text; no other key.
    platform::Value encoded() const;
  };

  // Signed with the configured key, issued now.
  static platform::Result<std::string> makeToken(std::string_view subject);
  // Signed with `key`, issued at `issuedAt`; an empty key gives the missing-key error.
  static platform::Result<std::string> makeToken(std::string_view subject,
                                                 std::string_view key,
                                                 int64_t issuedAt);
};

}  // namespace vantaline
