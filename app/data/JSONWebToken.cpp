/*
 * Cuts the middle part out of a dotted token, decodes it from Base64url and hands back the JSON
 * object inside, giving nullopt at the first step that fails.
 */
#include "data/JSONWebToken.h"

#include <string>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"

namespace vantaline {

std::optional<platform::Dictionary> JSONWebToken::claims(std::string_view token) {
  size_t first = token.find('.');
  if (first == std::string_view::npos)
    return std::nullopt;
  size_t second = token.find('.', first + 1);
  // Exactly two dots pass: "a.b.c" is accepted, "a.b" and "a.b.c.d" are refused.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
    return std::nullopt;
  // In "ab.cde.f" the dots are at 2 and 6, so 6 - 2 - 1 = 3 characters are taken.
  std::string_view payload = token.substr(first + 1, second - first - 1);
  // Some issuers pad their Base64url parts; the padding carries nothing.
  while (!payload.empty() && payload.back() == '=')
    payload.remove_suffix(1);
  auto bytes = platform::Base64::decodeURL(payload);
  if (!bytes)
    return std::nullopt;
  auto parsed = platform::Json::parse(bytes->toString());
  if (!parsed || !parsed->isDictionary())
    return std::nullopt;
  return *parsed->asDictionary();
}

}  // namespace vantaline
