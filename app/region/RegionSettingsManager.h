// RegionSettingsManager: the region the app follows. So far it answers the country code in force:
// the selected country, else the saved "countrySelection".
#pragma once

#include <optional>
#include <string>

namespace vantaline {

class RegionSettingsManager {
 public:
  static RegionSettingsManager& shared();

  std::optional<std::string> selectedCountry;

  // The country code in force, none when no country is known.
  std::optional<std::string> currentCountryCode() const;
};

}  // namespace vantaline
