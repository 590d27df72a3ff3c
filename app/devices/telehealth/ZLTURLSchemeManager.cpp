/*
 * Assembles the two addresses of the partner's authorisation exchange from ordered parameter
 * lists: queryString joins a list, and the result follows the region's base address and a fixed
 * path. Building the authorisation address replaces currentState, which acceptsState later
 * compares with the state in the return link, so an answer to an earlier address no longer
 * matches. The token address carries no state and leaves currentState as it is.
 */
#include "devices/telehealth/ZLTURLSchemeManager.h"

#include "devices/telehealth/ZLTUrlScheme.h"
#include "network/WebService.h"
#include "platform/foundation/UUID.h"
#include "platform/net/ParameterEncoding.h"
#include "platform/testing/Reset.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace {

// Percent-encoded as a query value, ":" and "/" kept as they are.
std::string encodedQueryPart(const std::string& text) {
  std::string encoded;
  size_t start = 0;
  for (size_t kept = text.find_first_of(":/"); kept != std::string::npos;
       kept = text.find_first_of(":/", start)) {
    encoded += platform::net::percentEncoded(std::string_view(text).substr(start, kept - start));
    encoded += text[kept];
    start = kept + 1;
  }
  return encoded + platform::net::percentEncoded(std::string_view(text).substr(start));
}

}  // namespace

ZLTURLSchemeManager& ZLTURLSchemeManager::shared() {
  static auto* manager = [] {
    auto* made = new ZLTURLSchemeManager();
    // The reset clears the state in place and keeps the instance, so references returned by
    // shared() stay valid.
    platform::testing::registerReset("vantaline.ZLTURLSchemeManager",
                                     [made] { made->currentState.clear(); });
    return made;
  }();
  return *manager;
}

RegionZLTAPIConfiguration ZLTURLSchemeManager::configuration() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->zltApiConfigurations)
    return *settings->zltApiConfigurations;
  // Each address built reads the configuration twice, for client_id and for the base address, so
  // this fallback can run twice in a row.
  WebService::forceLogoutIfLoggedIn();
  return RegionZLTAPIConfiguration::defaultConfiguration();
}

ZLTURLSchemeManager::Parameters ZLTURLSchemeManager::authorizationParameters() {
  // Must come before the list, whose last entry copies it.
  currentState = platform::UUID().uuidString();
  return {{"response_type", "code"},
          {"client_id", configuration().clientId},
          {"redirect_uri", ZLTURLSchemeManagerConstants::redirectURI},
          {"scope", ZLTURLSchemeManagerConstants::scope},
          {"state", currentState}};
}

std::string ZLTURLSchemeManager::authorizationURL() {
  const auto parameters = authorizationParameters();
  return configuration().baseURL + ZLTURLSchemeManagerConstants::authorizationPath + "?" +
         queryString(parameters);
}

ZLTURLSchemeManager::Parameters ZLTURLSchemeManager::tokenParameters(
    const std::string& code) const {
  return {{"grant_type", "authorization_code"},
          {"client_id", configuration().clientId},
          {"code", code},
          {"redirect_uri", ZLTURLSchemeManagerConstants::redirectURI}};
}

std::string ZLTURLSchemeManager::tokenURL() const {
  // Without a stored code the address still has the parameter, as "code=" with nothing after it.
  return tokenURL(ZLTUrlScheme::authorisationCode().value_or(""));
}

std::string ZLTURLSchemeManager::tokenURL(const std::string& code) const {
  const auto parameters = tokenParameters(code);
  return configuration().baseURL + ZLTURLSchemeManagerConstants::tokenPath + "?" +
         queryString(parameters);
}

std::string ZLTURLSchemeManager::queryString(const Parameters& parameters) {
  std::string query;
  for (const auto& [key, value] : parameters) {
    // The separator goes in front of every pair but the first: {"a","1"} and {"b","2"} give
    // "a=1&b=2", and an empty list gives an empty string.
    if (!query.empty())
      query += '&';
    query += encodedQueryPart(key) + '=' + encodedQueryPart(value);
  }
  return query;
}

}  // namespace vantaline
