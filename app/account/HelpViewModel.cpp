/*
 * Decides which help options the current user sees, in two steps. helpOptionConditions gathers
 * facts from the region settings, the user's profile and the paired devices into one plain struct;
 * helpOptions loads the bundled table and passes it with that struct to filter. The filter reads
 * nothing but its arguments, so its rules can be tried with made-up conditions.
 */
#include "account/HelpViewModel.h"

#include <algorithm>
#include <cctype>

#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace helpviewmodel {

// The combined monitor of this app, active: included group "593" in EU/ME/AF, else "337".
bool combinedMonitorPaired(bool emea) {
  auto database = platform::db::Database::open();
  // A database that cannot be opened counts as no paired monitor, as does a failed query below.
  if (!database)
    return false;
  auto devices = ConnectedDevice::pairedDevices(emea ? "593" : "337", "0", 1, true, **database);
  return devices && !devices->empty();
}

std::optional<std::string> profileCountry() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return std::nullopt;
  return profile->country();
}

// The sizes are compared first because std::equal reads as many characters from b as a has; a
// shorter b would be read past its end.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Removes every option with this identifier and keeps the order of the rest. An option whose
// identifier is not a string is never removed.
void drop(platform::Array& options, const char* identifier) {
  options.erase(std::remove_if(options.begin(), options.end(),
                               [identifier](const platform::Value& option) {
                                 const platform::Value id = option[HelpViewModel::KEY_IDENTIFIER];
                                 return id.isString() && id.stringValue() == identifier;
                               }),
                options.end());
}

}  // namespace helpviewmodel

// Opens the database and fetches the profile at each call, so the result reflects the state at
// that moment.
HelpOptionConditions HelpViewModel::helpOptionConditions() const {
  auto& regions = RegionSettingsManager::shared();
  HelpOptionConditions conditions;
  conditions.helpVideosEnabled =
      RegionAppDisplaySettingsConfiguration::selected()->helpVideosEnabled;
  conditions.watchSupported = regions.isKorvaneWatchSupported();
  conditions.showInstructionManual =
      RegionAppDisplaySettingsConfiguration::selected()->showInstructionManual;
  auto settings = regions.selectedRegionSettings();
  // Without region settings or a device configuration, the answer is the one a configuration built
  // from an empty dictionary gives.
  conditions.ekgFeatureAvailable =
      settings && settings->devicesConfiguration
          ? settings->devicesConfiguration->isEKGFeatureAvailable()
          : RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
  conditions.fullOfflineUser = UserProfileManager::isFullOfflineUser();
  conditions.emeaCountry = UserProfileManager::isEMEACountry(regions.selectedCountry());
  conditions.combinedMonitorPaired = helpviewmodel::combinedMonitorPaired(conditions.emeaCountry);
  const auto country = helpviewmodel::profileCountry();
  // The comparison ignores case, so "us" matches too; without a profile this is false.
  conditions.profileCountryUS = country && helpviewmodel::equalsIgnoringCase(*country, "US");
  conditions.otherNorthAmericaProfile = UserProfileManager::isOtherNorthAmericaCountry(country);
  return conditions;
}

platform::Array HelpViewModel::helpOptions(const HelpOptionConditions& conditions) const {
  auto path = platform::Bundle::main().pathForResource("HelpOptions", "plist");
  if (!path)
    return {};
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isArray())
    return {};
  const platform::Array& entries = *table->asArray();
  // One entry that is not a dictionary empties the whole menu, because filter looks up a key in
  // each entry.
  if (!std::all_of(entries.begin(), entries.end(),
                   [](const platform::Value& entry) { return entry.isDictionary(); }))
    return {};
  return filter(entries, conditions);
}

// Works on a copy and only removes, so the table's order is kept and options with other
// identifiers are always shown.
platform::Array HelpViewModel::filter(const platform::Array& options,
                                      const HelpOptionConditions& c) {
  platform::Array shown = options;
  if (!(c.helpVideosEnabled && c.watchSupported))
    helpviewmodel::drop(shown, IDENTIFIER_VIDEOS);
  // The manuals need the region's setting and one of the two others: with the setting on, a full
  // offline user sees them even without the EKG feature.
  if (!(c.showInstructionManual && (c.ekgFeatureAvailable || c.fullOfflineUser)))
    helpviewmodel::drop(shown, IDENTIFIER_MANUALS);
  // One of three cases is enough: a US profile keeps the regulatory entry without a paired
  // monitor, while an EMEA region needs the monitor unless the profile's country qualifies by
  // itself.
  if (!((c.emeaCountry && c.combinedMonitorPaired) || c.profileCountryUS ||
        c.otherNorthAmericaProfile))
    helpviewmodel::drop(shown, IDENTIFIER_REGULATORY);
  return shown;
}

}  // namespace vantaline
