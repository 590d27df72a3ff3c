#include "devices/telehealth/ZLTURLSchemeManager.h"

#include <cstdio>

#include "devices/telehealth/ZLTUrlScheme.h"
#include "network/WebService.h"
#include "platform/foundation/UUID.h"
#include "platform/testing/Reset.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace {

std::string encodedQueryPart(const std::string& text) {
  std::string encoded;
  for (unsigned char c : text) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~' || c == ':' || c == '/';
    if (kept) {
      encoded.push_back(static_cast<char>(c));
      continue;
    }
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", c);
    encoded += escape;
  }
  return encoded;
}

}  // namespace

ZLTURLSchemeManager& ZLTURLSchemeManager::shared() {
  static auto* manager = [] {
    auto* made = new ZLTURLSchemeManager();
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
  WebService::forceLogoutIfLoggedIn();
  return RegionZLTAPIConfiguration::defaultConfiguration();
}

ZLTURLSchemeManager::Parameters ZLTURLSchemeManager::authorizationParameters() {
  currentState = platform::UUID().uuidString();
  return {{"response_type", "code"},
          {"client_id", configuration().clientId},
          {"redirect_uri", redirectURI},
          {"scope", "PATIENT"},
          {"state", currentState}};
}

std::string ZLTURLSchemeManager::authorizationURL() {
  const auto parameters = authorizationParameters();
  return configuration().baseURL + "/apiAuthorize.action?" + queryString(parameters);
}

ZLTURLSchemeManager::Parameters ZLTURLSchemeManager::tokenParameters(
    const std::string& code) const {
  return {{"grant_type", "authorization_code"},
          {"client_id", configuration().clientId},
          {"code", code},
          {"redirect_uri", redirectURI}};
}

std::string ZLTURLSchemeManager::tokenURL() const {
  return tokenURL(ZLTUrlScheme::authorisationCode().value_or(""));
}

std::string ZLTURLSchemeManager::tokenURL(const std::string& code) const {
  const auto parameters = tokenParameters(code);
  return configuration().baseURL + "/apiToken.action?" + queryString(parameters);
}

std::string ZLTURLSchemeManager::queryString(const Parameters& parameters) {
  std::string query;
  for (const auto& [key, value] : parameters) {
    if (!query.empty())
      query += '&';
    query += encodedQueryPart(key) + '=' + encodedQueryPart(value);
  }
  return query;
}

}  // namespace vantaline
