// The user's date preferences that the history components read: the preferred date format and
// whether the selected country lies in region "EU" (the first weekday of every month grid).
#pragma once

#include <string>

namespace vantaline {

// "dd MMM, yyyy" when the phone's locale writes the day before the month, else "MMM dd, yyyy".
std::string preferredDateFormat();
// True when a country is selected and the first entry of the sorted country list with its code
// has the region code "EU"; false otherwise.
bool isEURegionCountry();

}  // namespace vantaline
