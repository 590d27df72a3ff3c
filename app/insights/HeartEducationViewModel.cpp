/*
 * Builds the address of the education pages from the selected region's settings, the keychain
 * tokens and the app language. pageURL() first checks that an address is configured and then hands
 * over to heartEducationURL(), which reads the settings again, so a changed region takes effect on
 * the next call.
 */
#include "insights/HeartEducationViewModel.h"

#include "base/AppLanguage.h"
#include "base/Authentication.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/ParameterEncoding.h"
#include "platform/net/URL.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {
namespace hearteducation {

std::string keychainItem(const char* name) {
  return platform::Keychain::string(Authentication::keychainService(), name).value_or("");
}

// An address that does not parse is refused like one with another scheme.
bool carriesTokensSafely(const std::string& address) {
  auto parsed = platform::net::URL::parse(address);
  return parsed && parsed->scheme() == "https";
}

}  // namespace hearteducation

std::string HeartEducationViewModel::configuredAddress() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appSupportConfiguration)
    return settings->appSupportConfiguration->heartEducationUrl;
  return RegionAppSupportConfiguration(platform::Dictionary()).heartEducationUrl;
}

std::string HeartEducationViewModel::heartEducationURL() const {
  const std::string base = configuredAddress();
  // The fragment is cut off before the query is looked for, so a '?' inside the fragment does not
  // count as a query: "page?x=1#a?b" gives "page" and "#a?b". Without either mark, find() returns
  // npos and substr() keeps the whole text.
  const size_t fragmentStart = base.find('#');
  const std::string fragment =
      fragmentStart == std::string::npos ? std::string() : base.substr(fragmentStart);
  const std::string beforeFragment = base.substr(0, fragmentStart);
  const std::string withoutQuery = beforeFragment.substr(0, beforeFragment.find('?'));

  // Decided before the keychain is touched, so the tokens are not even read for an address that
  // may not carry them.
  const bool withTokens = hearteducation::carriesTokensSafely(withoutQuery);
  const std::string accessToken = withTokens ? hearteducation::keychainItem("accessToken") : "";
  const std::string refreshToken = withTokens ? hearteducation::keychainItem("refreshToken") : "";
  using platform::net::percentEncoded;
  return withoutQuery + "?accessToken=" + percentEncoded(accessToken) +
         "&refreshToken=" + percentEncoded(refreshToken) +
         "&locale=" + percentEncoded(appLocalizedLanguage()) + fragment;
}

std::optional<std::string> HeartEducationViewModel::pageURL() const {
  if (configuredAddress().empty())
    return std::nullopt;
  return heartEducationURL();
}

}  // namespace vantaline
