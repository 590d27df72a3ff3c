// RegionSettingsManager: the region the app follows. It chooses the region configuration of the
// user's country, builds it from the bundled files (the region default file merged with the
// country's file) into one RegionSettings, and answers the questions about it; it owns the
// country list as the user sees it, the country saved on the phone ("countrySelection") and the
// app language ("appLocalizedLanguageKey") with the localisation bundle every text is answered
// from. Creating it installs the localisation override (specialLocalizedString, with the choice of
// localisation it makes, specialLocalization), which stays in force for the life of the process.
//
// The country list and the configuration are built once, under a lock, by the first reader on
// whatever thread; readers get immutable snapshots. The configuration is rebuilt only when a new
// country is selected, when requiresCountrySelection selects "US" for a North-American list, or
// through loadRegionSettings.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/AppLanguage.h"
#include "platform/foundation/Value.h"
#include "region/Country.h"

namespace platform {
class Bundle;
}

namespace vantaline {

struct RegionSettings;
class RegionUnitsConfiguration;

class RegionSettingsManager {
 public:
  static RegionSettingsManager& shared();

  // Extension of every region configuration file.
  const std::string jsonFileExtension = "json";

  // The bundle of the app language (its localisation folder), or the main bundle.
  std::shared_ptr<const platform::Bundle> localizationBundle() const;

  // The country code chosen in this run of the app.
  std::optional<std::string> selectedCountry() const;
  // Stores the code; a present code other than the current one rebuilds the configuration at
  // once; absent leaves the configuration as it is.
  void setSelectedCountry(const std::optional<std::string>& countryCode);

  // The countries of the country file, sorted by their localised names (code-point order,
  // stable), computed at the first read and kept.
  std::shared_ptr<const std::vector<Country>> sortedCountryList();
  // The enabled ones, in the same order.
  std::shared_ptr<const std::vector<Country>> enableCountries();
  // The first country of the sorted list with exactly this code.
  std::optional<Country> countryWithCode(const std::string& countryCode);
  // The country of that code lies in Europe, the Middle East or Africa.
  bool isEMEACountry(const std::optional<std::string>& countryCode);

  // The configuration in force: built at the first read with makeSelectedRegionSettings().
  std::shared_ptr<const RegionSettings> selectedRegionSettings();

  // The signed-in user's profile country when it is not empty, else selectedCountry, else the
  // saved country.
  std::optional<std::string> currentCountryCode() const;
  // The configuration of currentCountryCode() (the empty code when none), its regionCode the
  // code upper-cased.
  std::shared_ptr<const RegionSettings> makeSelectedRegionSettings();
  // Builds the configuration of the given code as makeSelectedRegionSettings does (regionCode the
  // code as given) and makes it the configuration in force; selectedCountry is not changed.
  void loadRegionSettings(const std::string& countryCode);
  // Makes the settings the configuration in force (the server settings' rebuild at start-up).
  void setSelectedRegionSettings(std::shared_ptr<const RegionSettings> settings) {
    storeSettings(std::move(settings));
  }
  // Whether the sign-in, sign-up (false) or password-reset (true) screen must ask for a country;
  // when it need not, it may select the country itself and configure analytics.
  bool requiresCountrySelection(bool forPasswordReset);

  // The JSON object of the bundle file "<name>.json"; empty when it is missing or unreadable.
  platform::Dictionary loadConfigurationFile(const std::string& name) const;
  // The overlay merged over the base: objects under the same key merge again one level down;
  // any other overlay value (lists included) replaces the base value whole.
  static platform::Dictionary mergeConfiguration(const platform::Dictionary& base,
                                                 const platform::Dictionary& overlay);
  // The region default file name and the country file name of a code.
  std::pair<std::string, std::string> configurationFileNames(const std::string& countryCode);

  // The units section, or one built from an empty object.
  RegionUnitsConfiguration unitsConfiguration();
  bool isKorvaneWatchSupported();
  // The selected region's premium features hold the Boolean true under the key; false for a
  // missing key, another value or no region settings.
  bool isRegionFeatureEnabled(const std::string& key);
  bool isBCMDeviceSupported();
  // The localised "def_select_state_<code>" when the selected country has states.
  std::optional<std::string> defaultStateSelectionText();

  std::optional<std::string> savedCountrySelection() const;
  // Writes "countrySelection", or removes it for an absent code; then synchronises.
  void saveCountrySelection(const std::optional<std::string>& countryCode);

  // The region uses the consent platform, the profile is a consent-platform user's and the
  // "onetrustenabled" default is true.
  bool isOneTrustRegionUser();

  // Chooses the app language and its bundle from the phone's languages, the region's languages
  // and the profile; then sets the direction of new views (right-to-left for "ar"). With no
  // preferred language on the phone nothing changes.
  void applyAppLanguage();
  // The same without the view direction.
  void applyAppLanguageQuietly();
  // New views take the direction of the app language as it stands: right-to-left for "ar",
  // left-to-right otherwise.
  static void applyLayoutDirection();
  // The same, then stores the app language in the signed-in user's profile.
  void applyAppLanguageAndUpdateProfile();
  // The same, then hands the app language and its bundle to the continuation (also when nothing
  // changed).
  void applyAppLanguage(
      const std::function<void(const std::string&, std::shared_ptr<const platform::Bundle>)>&
          completion);
  // After the sign-out reset: the language is chosen again from the phone's languages, as on a
  // phone nobody signed in on; the override stays installed.
  void resetAppLanguage();
  // Makes the language the app language when the main bundle has its localisation folder;
  // otherwise nothing changes.
  void setAppLanguage(const std::string& language);
  // Saves a language derived from the phone's languages (sign-in and sign-up) without changing
  // the bundle.
  void saveDeviceLanguage(bool forced);

 private:
  RegionSettingsManager();
  void reset();
  std::shared_ptr<const RegionSettings> build(const std::string& countryCode,
                                              const std::string& regionCode);
  // Chooses the app language; with `fromPhoneLanguages` from the phone's languages alone, as for
  // a phone without a sign-in or a saved country. False when the phone lists no language.
  bool chooseAppLanguage(bool fromPhoneLanguages = false);
  bool setAppLanguage(const std::string& language,
                      std::shared_ptr<const platform::Bundle>& workingBundle);
  void storeSettings(std::shared_ptr<const RegionSettings> settings);

  mutable std::mutex stateMutex_;
  std::recursive_mutex buildMutex_;
  std::shared_ptr<const platform::Bundle> localizationBundle_;
  std::optional<std::string> selectedCountry_;
  std::shared_ptr<const std::vector<Country>> sortedCountryList_;
  std::shared_ptr<const std::vector<Country>> enableCountries_;
  bool settingsComputed_ = false;
  std::shared_ptr<const RegionSettings> selectedRegionSettings_;
};

}  // namespace vantaline
