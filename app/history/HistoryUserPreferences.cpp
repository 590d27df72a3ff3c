/*
 * Works out both answers anew at each call, from the current locale and from the region manager,
 * and caches neither.
 */
#include "history/HistoryUserPreferences.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

std::string preferredDateFormat() {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale::current());
  // The locale must be set first, since it decides the order of the template's fields. A resulting
  // "MMM dd, yyyy" has 'M' at 0 and 'd' at 4, so the month leads.
  formatter.setLocalizedDateFormatFromTemplate("ddMMMyyyy");
  std::string pattern = formatter.dateFormat();
  auto day = pattern.find('d');
  auto month = pattern.find('M');
  bool dayFirst = day != std::string::npos && month != std::string::npos && day < month;
  return dayFirst ? "dd MMM, yyyy" : "MMM dd, yyyy";
}

bool isEURegionCountry() {
  auto& manager = RegionSettingsManager::shared();
  auto code = manager.selectedCountry();
  if (!code)
    return false;
  auto countries = manager.sortedCountryList();
  if (!countries)
    return false;
  for (const auto& country : *countries)
    if (country.countryCode == *code)
      return country.regionCode == "EU";
  return false;
}

}  // namespace vantaline
