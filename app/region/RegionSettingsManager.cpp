/*
 * Turns a country code into a merged configuration and keeps the result, with the country list and
 * the language bundle, as state that threads share. A configuration read goes from the country
 * code to a pair of file names, through the merge, into a RegionSettings published under
 * stateMutex_. buildMutex_ serialises the builds and is taken before stateMutex_; it is recursive
 * because a build looks up the country list, which takes it again. stateMutex_ is not recursive
 * and is held for short reads and writes, so code holding it must not call a method that locks it.
 * The language methods read the finished configuration first and then swap the bundle.
 */
#include "region/RegionSettingsManager.h"

#include "data/CurrentUser.h"

#include <algorithm>
#include <cctype>

#include "base/AnalyticsEvents.h"
#include "base/Authentication.h"
#include "data/UserProfile.h"
#include "network/RegionAddresses.h"
#include "network/WebService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/ui/View.h"
#include "region/CountryConfiguration.h"
#include "region/RegionAPIConfiguration.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionLocalization.h"
#include "region/RegionSettings.h"
#include "ui/Localization.h"

namespace vantaline {

namespace regionmanager {

constexpr const char* kCountrySelectionKey = "countrySelection";

std::shared_ptr<const platform::Bundle> mainBundle() {
  // The main bundle lives for the process; the pointer does not own it.
  return std::shared_ptr<const platform::Bundle>(&platform::Bundle::main(),
                                                 [](const platform::Bundle*) {});
}

std::string upperCased(std::string text) {
  // The lambda takes an unsigned char because std::toupper is undefined for negative values, which
  // a plain char can hold for bytes above 127. The conversion goes byte by byte, which suits
  // country codes in ASCII letters.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string lowerCasedCountry(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Cuts a language tag at its first hyphen: "fr-CA" gives "fr" and "zh-Hans-CN" gives "zh". Without
// a hyphen, find returns npos and substr keeps the whole entry.
std::string deviceLanguageOf(const std::string& entry) {
  return entry.substr(0, entry.find('-'));
}

std::optional<UserProfile> signedInProfile() {
  return currentuser::currentUserProfile();
}

// Returns a copy, so the caller's section does not depend on the lifetime of the settings. With no
// language section it calls the forced logout before it answers with the defaults, so a call here
// is more than a read.
RegionLanguageConfiguration languageSectionOrEmpty(const std::shared_ptr<const RegionSettings>& s) {
  if (s && s->languageConfiguration)
    return *s->languageConfiguration;
  WebService::forceLogoutIfLoggedIn();
  return RegionLanguageConfiguration(platform::Dictionary());
}

// True as soon as one of the models is in the region's list. A model matches when the whole pair
// is equal, in order: {"0", "592"} matches the entry ["0", "592"] but not ["592", "0"]. Without
// settings or a devices section nothing is supported.
bool supportsDevice(const std::shared_ptr<const RegionSettings>& settings,
                    std::initializer_list<std::vector<std::string>> models) {
  if (!settings || !settings->devicesConfiguration)
    return false;
  const auto& supported = settings->devicesConfiguration->supportedDevices;
  for (const auto& model : models)
    if (std::find(supported.begin(), supported.end(), model) != supported.end())
      return true;
  return false;
}

}  // namespace regionmanager

RegionSettingsManager& RegionSettingsManager::shared() {
  // The instance is allocated once and not deleted, so the localisation override and the reset
  // callback can go on using it while other static objects are destroyed. The constructor must not
  // call shared(), as that would re-enter this initialisation.
  static RegionSettingsManager* instance = [] {
    auto* made = new RegionSettingsManager();
    platform::testing::registerReset("vantaline.RegionSettingsManager", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

RegionSettingsManager::RegionSettingsManager() : localizationBundle_(regionmanager::mainBundle()) {
  platform::Bundle::setLocalizationOverride(&specialLocalizedString, &specialLocalization);
}

void RegionSettingsManager::reset() {
  // Holding buildMutex_ makes the reset wait for a running build of the list or the configuration,
  // which could otherwise store its old result after the fields are cleared.
  std::lock_guard build(buildMutex_);
  {
    std::lock_guard lock(stateMutex_);
    localizationBundle_ = regionmanager::mainBundle();
    selectedCountry_.reset();
    sortedCountryList_.reset();
    enableCountries_.reset();
    // The flag is cleared together with the pointer, since the flag alone decides whether the next
    // reader builds again.
    settingsComputed_ = false;
    selectedRegionSettings_.reset();
  }
  platform::Bundle::setLocalizationOverride(&specialLocalizedString, &specialLocalization);
}

std::shared_ptr<const platform::Bundle> RegionSettingsManager::localizationBundle() const {
  std::lock_guard lock(stateMutex_);
  return localizationBundle_;
}

std::optional<std::string> RegionSettingsManager::selectedCountry() const {
  std::lock_guard lock(stateMutex_);
  return selectedCountry_;
}

// The rebuild goes through currentCountryCode(), where a signed-in user's profile country comes
// before the code stored here. Selecting "US" twice builds once; selecting "US", then nothing,
// then "US" again builds twice, because the absent value in between counts as different.
void RegionSettingsManager::setSelectedCountry(const std::optional<std::string>& countryCode) {
  std::lock_guard build(buildMutex_);
  std::optional<std::string> old;
  {
    // The new code is stored before the build, which reads it back, and the lock ends with this
    // block because selectedCountry() takes the same non-recursive mutex.
    std::lock_guard lock(stateMutex_);
    old = selectedCountry_;
    selectedCountry_ = countryCode;
  }
  if (countryCode && countryCode != old)
    storeSettings(makeSelectedRegionSettings());
}

// Takes stateMutex_ itself, so the caller must not hold it. A null pointer is stored like any
// other value and counts as computed: selectedRegionSettings() then returns null instead of
// building, which is why its callers test the pointer.
void RegionSettingsManager::storeSettings(std::shared_ptr<const RegionSettings> settings) {
  std::lock_guard lock(stateMutex_);
  selectedRegionSettings_ = std::move(settings);
  settingsComputed_ = true;
}

std::shared_ptr<const std::vector<Country>> RegionSettingsManager::sortedCountryList() {
  {
    std::lock_guard lock(stateMutex_);
    if (sortedCountryList_)
      return sortedCountryList_;
  }
  // The list is checked again after this lock, because another thread may have finished it while
  // this one waited. The first check lets later readers through without waiting for a build.
  std::lock_guard build(buildMutex_);
  {
    std::lock_guard lock(stateMutex_);
    if (sortedCountryList_)
      return sortedCountryList_;
  }
  CountryConfiguration configuration;
  std::vector<std::pair<std::string, Country>> named;
  for (auto& country : configuration.countryList) {
    // The name is looked up once for each country and kept beside it, so the sort does not repeat
    // the lookup. The order is that of the language at the first read; a later change of language
    // does not sort the kept list again.
    std::string name =
        platform::Bundle::main().localizedString(country.countryName, std::string(), std::nullopt);
    named.emplace_back(std::move(name), std::move(country));
  }
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  auto sorted = std::make_shared<std::vector<Country>>();
  for (auto& [name, country] : named)
    sorted->push_back(std::move(country));
  std::lock_guard lock(stateMutex_);
  sortedCountryList_ = std::move(sorted);
  return sortedCountryList_;
}

std::shared_ptr<const std::vector<Country>> RegionSettingsManager::enableCountries() {
  {
    std::lock_guard lock(stateMutex_);
    if (enableCountries_)
      return enableCountries_;
  }
  // Called with no lock held, as it takes both mutexes itself. Two threads may filter at the same
  // time; the first to store wins, and the other drops its copy and returns the stored one.
  auto sorted = sortedCountryList();
  auto enabled = std::make_shared<std::vector<Country>>();
  std::copy_if(sorted->begin(), sorted->end(), std::back_inserter(*enabled),
               [](const Country& country) { return country.enabled; });
  std::lock_guard lock(stateMutex_);
  if (!enableCountries_)
    enableCountries_ = std::move(enabled);
  return enableCountries_;
}

// The comparison is exact, so "us" does not find "US". The result is a copy that stays valid
// independently of the list.
std::optional<Country> RegionSettingsManager::countryWithCode(const std::string& countryCode) {
  auto sorted = sortedCountryList();
  auto found = std::find_if(sorted->begin(), sorted->end(), [&](const Country& country) {
    return country.countryCode == countryCode;
  });
  return found == sorted->end() ? std::nullopt : std::optional<Country>(*found);
}

std::shared_ptr<const RegionSettings> RegionSettingsManager::selectedRegionSettings() {
  {
    std::lock_guard lock(stateMutex_);
    // Tests the flag and not the pointer, because a stored null is also a finished answer.
    if (settingsComputed_)
      return selectedRegionSettings_;
  }
  std::lock_guard build(buildMutex_);
  {
    std::lock_guard lock(stateMutex_);
    if (settingsComputed_)
      return selectedRegionSettings_;
  }
  auto made = makeSelectedRegionSettings();
  std::lock_guard lock(stateMutex_);
  // setSelectedRegionSettings() stores without taking buildMutex_, so settings may have arrived
  // during the build. They are kept, and the ones made here are dropped.
  if (!settingsComputed_) {
    selectedRegionSettings_ = std::move(made);
    settingsComputed_ = true;
  }
  return selectedRegionSettings_;
}

// An empty profile country is passed over, but a selected code is returned even when it is empty,
// and the saved one is then not consulted. Holds no lock of its own, since selectedCountry() locks
// for itself.
std::optional<std::string> RegionSettingsManager::currentCountryCode() const {
  if (Authentication::isUserLoggedIn())
    if (auto profile = regionmanager::signedInProfile())
      if (auto country = profile->country(); country && !country->empty())
        return country;
  if (auto selected = selectedCountry())
    return selected;
  return savedCountrySelection();
}

// The file names are formed from the code as it stands, and just the regionCode is upper-cased:
// "us" looks for "usConfiguration" and is labelled "US".
std::shared_ptr<const RegionSettings> RegionSettingsManager::makeSelectedRegionSettings() {
  const std::string code = currentCountryCode().value_or("");
  return build(code, regionmanager::upperCased(code));
}

void RegionSettingsManager::loadRegionSettings(const std::string& countryCode) {
  std::lock_guard build(buildMutex_);
  // The this-> is needed because the lock guard above is also named build and hides the method.
  storeSettings(this->build(countryCode, countryCode));
}

// The country's file is laid over the region default, so its values win. A default file that
// cannot be read counts as an empty object, which leaves the country's file alone to fill the
// settings. When both names are equal the file is loaded once and not merged with itself.
std::shared_ptr<const RegionSettings> RegionSettingsManager::build(const std::string& countryCode,
                                                                   const std::string& regionCode) {
  auto [regionFile, countryFile] = configurationFileNames(countryCode);
  platform::Dictionary configuration = loadConfigurationFile(regionFile);
  if (regionFile != countryFile)
    configuration = mergeConfiguration(configuration, loadConfigurationFile(countryFile));
  auto settings = std::make_shared<RegionSettings>(configuration);
  // Set while the object is still private to this call; once returned, it is shared as const.
  settings->regionCode = regionCode;
  return settings;
}

// The answer false can come with side effects: with nobody signed in and no saved country, it
// selects one and configures analytics. An empty list gives "US" and a single country selects
// itself. With several, the screen must ask, except for a password reset when each of them has the
// region "NA".
bool RegionSettingsManager::requiresCountrySelection(bool forPasswordReset) {
  if (Authentication::isUserLoggedIn())
    return false;
  if (savedCountrySelection())
    return false;
  auto countries = sortedCountryList();
  if (countries->empty()) {
    setSelectedCountry(std::string("US"));
  } else if (countries->size() == 1) {
    setSelectedCountry(countries->front().countryCode);
  } else {
    if (!forPasswordReset)
      return true;
    if (std::any_of(countries->begin(), countries->end(),
                    [](const Country& country) { return country.regionCode != "NA"; }))
      return true;
    // Held over both calls so that no other build comes between them; setSelectedCountry() takes
    // it again, which the recursive mutex allows.
    std::lock_guard build(buildMutex_);
    setSelectedCountry(std::string("US"));
    // setSelectedCountry() does not rebuild when "US" was already selected, yet
    // loadRegionSettings() may have put another country's configuration in force without changing
    // the selection. This build covers that case.
    storeSettings(makeSelectedRegionSettings());
  }
  // Comes after the selection, so the region is settled by then. The early returns above do not
  // reach it.
  analyticsEvents().configureForRegion();
  return false;
}

platform::Dictionary RegionSettingsManager::loadConfigurationFile(const std::string& name) const {
  auto path = platform::Bundle::main().pathForResource(name, jsonFileExtension);
  if (!path)
    return {};
  auto text = platform::files::readText(*path);
  if (!text)
    return {};
  auto parsed = platform::Json::parse(*text);
  if (!parsed || !parsed->isDictionary())
    return {};
  return *parsed->asDictionary();
}

// Keys found in just one table are kept. For example, {"A": {"x": 1, "y": 2}} overlaid with {"A":
// {"y": 3}} gives {"A": {"x": 1, "y": 3}}, while a list [1, 2] overlaid with [3] becomes [3].
platform::Dictionary RegionSettingsManager::mergeConfiguration(
    const platform::Dictionary& base,
    const platform::Dictionary& overlay) {
  platform::Dictionary merged = base;
  for (const auto& [key, value] : overlay) {
    // Points into merged, so it is used before the set below changes that entry; the nested merge
    // is complete by the time set runs.
    const platform::Value* existing = merged.find(key);
    const platform::Dictionary* baseTable = existing ? existing->asDictionary() : nullptr;
    const platform::Dictionary* overlayTable = value.asDictionary();
    if (baseTable && overlayTable)
      merged.set(key, mergeConfiguration(*baseTable, *overlayTable));
    else
      merged.set(key, value);
  }
  return merged;
}

// The order of the tests matters: fullOffline comes first, so an offline country in "NA" gets
// "OfflineDefaultConfiguration". A country "FR" with region "EU" and no fullOffline gives
// "EUDefaultConfiguration" and "FRConfiguration". A code that is not in the list, or has another
// region, gives its own name twice, which build() takes as a single file.
std::pair<std::string, std::string> RegionSettingsManager::configurationFileNames(
    const std::string& countryCode) {
  auto country = countryWithCode(countryCode);
  std::string base;
  if (country && country->fullOffline)
    base = "OfflineDefault";
  else if (country && country->regionCode == "NA")
    base = "NADefault";
  else if (RegionSettingsManager::shared().isEMEACountry(countryCode))
    base = "EUDefault";
  else
    base = countryCode;
  return {base + "Configuration", countryCode + "Configuration"};
}

RegionUnitsConfiguration RegionSettingsManager::unitsConfiguration() {
  auto settings = selectedRegionSettings();
  if (settings && settings->unitsConfiguration)
    return *settings->unitsConfiguration;
  return RegionUnitsConfiguration(platform::Dictionary());
}

bool RegionSettingsManager::isKorvaneWatchSupported() {
  return regionmanager::supportsDevice(selectedRegionSettings(),
                                       {{"0", "592"}, {"0", "80"}, {"0", "336"}});
}

bool RegionSettingsManager::isBCMDeviceSupported() {
  return regionmanager::supportsDevice(selectedRegionSettings(), {{"1", "272"}, {"1", "520"}});
}

std::optional<std::string> RegionSettingsManager::defaultStateSelectionText() {
  // Looks at the country chosen in this run alone; a profile country or a saved one does not count
  // here. For "US" with states, the key is "def_select_state_us".
  auto selected = selectedCountry();
  if (!selected)
    return std::nullopt;
  auto country = countryWithCode(*selected);
  if (!country || country->states.empty())
    return std::nullopt;
  return localized("def_select_state_" + regionmanager::lowerCasedCountry(*selected));
}

std::optional<std::string> RegionSettingsManager::savedCountrySelection() const {
  const platform::Value saved =
      platform::UserDefaults::standard()->objectForKey(regionmanager::kCountrySelectionKey);
  // A stored value that is not a text reads as absent. An empty text is present, so
  // requiresCountrySelection() treats it as a saved choice.
  const std::string* code = saved.asString();
  return code ? std::optional<std::string>(*code) : std::nullopt;
}

// Touches the stored default alone; the selected country and the configuration in force stay as
// they are until setSelectedCountry() or a load changes them.
void RegionSettingsManager::saveCountrySelection(const std::optional<std::string>& countryCode) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(countryCode ? platform::Value(*countryCode) : platform::Value(),
                      regionmanager::kCountrySelectionKey);
  defaults->synchronize();
}

bool RegionSettingsManager::isRegionFeatureEnabled(const std::string& key) {
  auto settings = selectedRegionSettings();
  if (!settings)
    return false;
  // The local settings pointer keeps this snapshot alive while the flag is read, even if another
  // thread replaces the configuration. The type is tested first, so a number 1 or a text "true"
  // does not switch a feature on.
  const platform::Value& flag = settings->premiumFeatures[key];
  return flag.isBool() && flag.boolValue();
}

bool RegionSettingsManager::isOneTrustRegionUser() {
  auto settings = selectedRegionSettings();
  if (!settings || !settings->oneTrustEnabled)
    return false;
  auto profile = regionmanager::signedInProfile();
  if (!profile || !profile->oneTrustUser())
    return false;
  return platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

// Saves the language and hands its bundle back through working, without publishing it in
// localizationBundle_; the caller does that under the lock. On false, neither working nor the
// saved language has changed. When the folder exists but cannot be opened, the language is still
// saved and working becomes the main bundle.
bool RegionSettingsManager::setAppLanguage(const std::string& language,
                                           std::shared_ptr<const platform::Bundle>& working) {
  auto path = platform::Bundle::main().pathForResource(language, "lproj");
  if (!path)
    return false;
  std::shared_ptr<const platform::Bundle> opened = platform::Bundle::open(*path);
  working = opened ? opened : regionmanager::mainBundle();
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(language), appLanguageDefaultsKey);
  defaults->synchronize();
  return true;
}

void RegionSettingsManager::setAppLanguage(const std::string& language) {
  std::shared_ptr<const platform::Bundle> working;
  if (!setAppLanguage(language, working))
    return;
  std::lock_guard lock(stateMutex_);
  localizationBundle_ = std::move(working);
}

// Works on a local bundle and publishes it once at the end, so readers do not see the steps
// between. The region's languages count when somebody is signed in or a country is saved;
// otherwise, or with fromPhoneLanguages, the phone's first language decides.
bool RegionSettingsManager::chooseAppLanguage(bool fromPhoneLanguages) {
  const auto preferred = platform::Locale::preferredLanguages();
  if (preferred.empty())
    return false;
  const std::string& first = preferred.front();
  const std::string deviceLanguage = regionmanager::deviceLanguageOf(first);
  std::shared_ptr<const platform::Bundle> working = regionmanager::mainBundle();
  if (!fromPhoneLanguages && (Authentication::isUserLoggedIn() || savedCountrySelection())) {
    const auto section = regionmanager::languageSectionOrEmpty(selectedRegionSettings());
    std::string candidate;
    auto profile = regionmanager::signedInProfile();
    // An empty locale has to be kept out of the search, because an empty text is found in every
    // entry and would pick the first supported language.
    if (profile && !profile->locale().empty()) {
      const std::string locale = profile->locale();
      // Takes the first entry that contains the locale, so the order of the region's list matters:
      // "fr" matches "fr-CA", but "fr-CA" does not match an entry "fr".
      auto match = std::find_if(
          section.supportedLanguages.begin(), section.supportedLanguages.end(),
          [&](const std::string& entry) { return entry.find(locale) != std::string::npos; });
      candidate = match != section.supportedLanguages.end() ? *match : section.fallbackLanguage;
    } else {
      candidate = appLocalizedLanguage();
    }
    setAppLanguage(candidate, working);
  } else {
    // English keeps its full tag, so "en-GB" stays "en-GB", while "de-AT" is cut to "de".
    const std::string candidate = deviceLanguage != "en" ? deviceLanguage : first;
    setAppLanguage(candidate, working);
    // The app language still differing from the candidate shows that the candidate was not taken,
    // for instance for want of a localisation folder; "en-US" is then tried.
    if (appLocalizedLanguage() != candidate)
      setAppLanguage("en-US", working);
  }
  std::lock_guard lock(stateMutex_);
  localizationBundle_ = std::move(working);
  return true;
}

void RegionSettingsManager::applyAppLanguage() {
  if (!chooseAppLanguage())
    return;
  // Must follow the choice, because the direction is read from the app language just saved.
  applyLayoutDirection();
}

void RegionSettingsManager::applyLayoutDirection() {
  platform::ui::View::setDefaultSemanticContentAttribute(
      currentuser::isRightToLeftLanguage(appLocalizedLanguage())
          ? platform::ui::SemanticContentAttribute::forceRightToLeft
          : platform::ui::SemanticContentAttribute::forceLeftToRight);
}

void RegionSettingsManager::applyAppLanguageQuietly() {
  chooseAppLanguage();
}

void RegionSettingsManager::applyAppLanguageAndUpdateProfile() {
  // The profile gets the language that resulted from the choice, which may be a fallback and not
  // the phone's own. With no preferred language on the phone the profile is left alone.
  if (chooseAppLanguage())
    currentuser::updateProfileLocale(appLocalizedLanguage());
}

void RegionSettingsManager::applyAppLanguage(
    const std::function<void(const std::string&, std::shared_ptr<const platform::Bundle>)>&
        completion) {
  chooseAppLanguage();
  // localizationBundle() has released the lock before the continuation runs, so the continuation
  // may call back into the manager.
  if (completion)
    completion(appLocalizedLanguage(), localizationBundle());
}

void RegionSettingsManager::resetAppLanguage() {
  // The user's choice goes with the user: the phone's languages decide, as before a sign-in.
  if (!chooseAppLanguage(true))
    return;
  applyLayoutDirection();
}

void RegionSettingsManager::saveDeviceLanguage(bool forced) {
  const auto preferred = platform::Locale::preferredLanguages();
  if (preferred.empty())
    return;
  const std::string& first = preferred.front();
  const std::string deviceLanguage = regionmanager::deviceLanguageOf(first);
  const platform::Bundle& bundle = platform::Bundle::main();
  std::optional<std::string> chosen;
  // Forced, the phone's language is matched against the folders in the main bundle alone. "en-GB"
  // is tried in full, then as "en", then "en-US"; "fr-CA" is tried as "fr", then "en-US". If none
  // has a folder, nothing is saved.
  if (forced) {
    if (deviceLanguage == "en" && bundle.pathForResource(first, "lproj"))
      chosen = first;
    else if (bundle.pathForResource(deviceLanguage, "lproj"))
      chosen = deviceLanguage;
    else if (bundle.pathForResource("en-US", "lproj"))
      chosen = "en-US";
  } else {
    const auto section = regionmanager::languageSectionOrEmpty(selectedRegionSettings());
    const auto localizations = bundle.localizations();
    auto match = std::find_if(
        section.supportedLanguages.begin(), section.supportedLanguages.end(),
        [&](const std::string& entry) { return entry.find(deviceLanguage) != std::string::npos; });
    // A language the region supports is taken when the app also has a localisation for exactly
    // that entry; otherwise the region's fallback language is saved.
    if (match != section.supportedLanguages.end() &&
        std::find(localizations.begin(), localizations.end(), *match) != localizations.end())
      chosen = *match;
    else
      chosen = section.fallbackLanguage;
  }
  if (!chosen)
    return;
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(*chosen), appLanguageDefaultsKey);
  defaults->synchronize();
}

// Looks the code up in the country list, so an absent or unlisted code gives false.
bool RegionSettingsManager::isEMEACountry(const std::optional<std::string>& countryCode) {
  if (!countryCode)
    return false;
  auto country = countryWithCode(*countryCode);
  return country && (country->regionCode == "EU" || country->regionCode == "ME" ||
                     country->regionCode == "AF");
}

// The web client's addresses come from the selected region.
const bool regionAddressesInstalled = [] {
  // Start-up just installs the functions; the manager is created when an address is first asked
  // for, not during static initialisation. Each call reads the settings in force at that moment,
  // so the addresses follow a change of region without being installed again.
  auto& addresses = regionAddresses();
  addresses.baseURL = []() -> std::optional<std::string> {
    auto settings = RegionSettingsManager::shared().selectedRegionSettings();
    if (settings && settings->apiConfigurations)
      return settings->apiConfigurations->baseURL;
    return std::nullopt;
  };
  addresses.defaultBaseURL = [] { return RegionAPIConfiguration::defaultConfiguration().baseURL; };
  addresses.maintenanceURL = [] {
    auto settings = RegionSettingsManager::shared().selectedRegionSettings();
    return settings && settings->appSupportConfiguration
               ? settings->appSupportConfiguration->maintenanceUrl
               : RegionAppSupportConfiguration(platform::Dictionary()).maintenanceUrl;
  };
  addresses.selectedCountry = [] { return RegionSettingsManager::shared().selectedCountry(); };
  return true;
}();

}  // namespace vantaline
