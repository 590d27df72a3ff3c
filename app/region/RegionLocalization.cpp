#include "region/RegionLocalization.h"

#include <algorithm>

#include "data/CurrentUser.h"
#include "network/WebService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace {

// The entries of the list that contain the text.
std::vector<std::string> languagesContaining(const std::vector<std::string>& list,
                                             const std::string& text) {
  std::vector<std::string> found;
  std::copy_if(list.begin(), list.end(), std::back_inserter(found),
               [&](const std::string& entry) { return entry.find(text) != std::string::npos; });
  return found;
}

}  // namespace

std::string specialLocalizedString(const platform::Bundle& bundle,
                                   const std::string& key,
                                   const std::optional<std::string>& value,
                                   const std::optional<std::string>& table) {
  auto& manager = RegionSettingsManager::shared();
  auto ruleA = [&] {
    return manager.localizationBundle()->platformLocalizedString(key, value, table);
  };
  const platform::Bundle& mainBundle = platform::Bundle::main();
  if (bundle.bundleIdentifier() == mainBundle.bundleIdentifier())
    return ruleA();

  const auto preferred = platform::Locale::preferredLanguages();
  if (preferred.empty())
    return ruleA();
  const std::string deviceLanguage = preferred.front().substr(0, preferred.front().find('-'));

  auto settings = manager.selectedRegionSettings();
  std::optional<RegionLanguageConfiguration> section;
  if (settings && settings->languageConfiguration) {
    section = settings->languageConfiguration;
  } else {
    WebService::forceLogoutIfLoggedIn();
    section.emplace(platform::Dictionary());
  }

  auto profile = currentuser::currentUserProfile();
  if (!profile)
    return ruleA();
  const std::string locale = profile->locale();
  if (!locale.empty()) {
    const auto candidates = languagesContaining(section->supportedLanguages, locale);
    if (candidates.empty())
      return ruleA();
    if (!mainBundle.pathForResource(candidates.front(), "lproj"))
      return bundle.platformLocalizedString(key, value, table);
    const auto kitCandidates = languagesContaining(section->ekgSupportedLanguages, locale);
    std::string kitLanguage =
        kitCandidates.empty() ? section->ekgFallbackLanguage : kitCandidates.front();
    if (kitLanguage.empty())
      kitLanguage = "en-US";
    const std::string chosen = currentuser::isProfileCountryInLocaleList() ? locale : kitLanguage;
    // The bundle with this bundle's identifier is this bundle; one without an identifier cannot be
    // found by it.
    if (!bundle.bundleIdentifier().empty())
      if (auto path = bundle.pathForResource(chosen, "lproj"))
        if (auto localizationFolder = platform::Bundle::open(*path))
          return localizationFolder->platformLocalizedString(key, value, table);
    return bundle.platformLocalizedString(key, value, table);
  }
  const auto candidates = languagesContaining(section->supportedLanguages, deviceLanguage);
  if (candidates.empty())
    return ruleA();
  if (mainBundle.pathForResource(candidates.front(), "lproj"))
    return bundle.platformLocalizedString(key, value, table);
  return ruleA();
}

std::optional<std::string> specialLocalization(const platform::Bundle& bundle) {
  if (bundle.bundleIdentifier() != platform::Bundle::main().bundleIdentifier())
    return std::nullopt;
  const auto folder = RegionSettingsManager::shared().localizationBundle()->resourcePath();
  if (folder.extension() != ".lproj")
    return std::nullopt;
  return folder.stem().string();
}

}  // namespace vantaline
