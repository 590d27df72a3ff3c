/*
 * Builds an HS256 JSON Web Token: header and payload are written as JSON, encoded, joined by a dot
 * and signed. The short makeToken() supplies the configured key and the clock's time, then hands
 * over to the long one, which does all the work and depends on its arguments alone.
 */
#include "network/JwtTokenEncoder.h"

#include <cmath>

#include "base/BuildSettings.h"
#include "base/FatalError.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Value.h"

namespace vantaline {

namespace jwttokenencoder {

std::string compactJson(const platform::Value& value) {
  auto text = platform::Json::serialize(value);
  // Fatal because the values passed in have a fixed shape; the missing key, by contrast, is
  // returned as an error.
  if (!text)
    fatalError("JwtTokenEncoder: a fixed-shape value could not be written as JSON");
  return *text;
}

}  // namespace jwttokenencoder

platform::Value JwtTokenEncoder::Header::encoded() const {
  return platform::Value(platform::Dictionary{{"typ", typ}, {"alg", alg}});
}

platform::Result<std::string> JwtTokenEncoder::makeToken(std::string_view subject) {
  // Rounds down to whole seconds: 1700000000.9 gives 1700000000.
  const auto issuedAt =
      static_cast<int64_t>(std::floor(platform::Clock::now().timeIntervalSince1970));
  return makeToken(subject, BuildSettings::value(BuildSettings::consentSigningKey), issuedAt);
}

platform::Result<std::string> JwtTokenEncoder::makeToken(std::string_view subject,
                                                         std::string_view key,
                                                         int64_t issuedAt) {
  if (key.empty())
    return tl::unexpected(platform::Error::withDescription(
        errorDomain, missingKeyCode, "No consent signing key is configured."));
  using jwttokenencoder::compactJson;
  const std::string header = compactJson(Header{"JWT", "HS256"}.encoded());
  const std::string payload = compactJson(
      platform::Value(platform::Dictionary{{"sub", std::string(subject)}, {"iat", issuedAt}}));
  // The signature covers exactly this text, so the same string must be both signed and returned.
  const std::string signingInput =
      platform::Base64::encodeURL(header) + "." + platform::Base64::encodeURL(payload);
  return signingInput + "." +
         platform::Base64::encodeURL(platform::Crypto::hmacSha256(key, signingInput));
}

}  // namespace vantaline
