// JSONWebToken: reads the claims of a JSON Web Token (header.payload.signature) without checking
// its signature. The claims are only trusted as far as the token's origin is: they name the
// signed-in user's own file and key, never grant access by themselves.
#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/Value.h"

namespace vantaline {

class JSONWebToken {
 public:
  // The payload's claims: a token of three dot-separated parts whose second part is unpadded
  // Base64url text of a JSON object. Anything else gives nullopt.
  static std::optional<platform::Dictionary> claims(std::string_view token);
};

}  // namespace vantaline
