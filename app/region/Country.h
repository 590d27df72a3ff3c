// Country: one entry of the app's country list, the shipped resource "Country.json". Its JSON form
// has exactly the keys "RegionName", "RegionCode", "CountryName" (a localisation key),
// "CountryCode", "Enabled", "FullOffline" and "States" (state codes), all required and of their
// exact kind. stateSelectionItems() gives the entries of the state picker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct Country {
  std::string regionName;
  std::string regionCode;
  std::string countryName;
  std::string countryCode;
  bool enabled = false;
  bool fullOffline = false;
  std::vector<std::string> states;

  // Fails when a key is missing or holds a value of another kind.
  static platform::Result<Country> decode(const platform::Value& value);
  platform::Value encode() const;

  // For a country with states: one entry per state in file order, "LABEL" the localised text of
  // "state_name_<country code>_<state>" (both lower-cased) and "KEY" the state code; for "CA" a
  // last entry with the localised "def_others" and "KEY" "OTHER". None without states.
  std::optional<std::vector<platform::Dictionary>> stateSelectionItems() const;

  friend bool operator==(const Country&, const Country&) = default;
};

}  // namespace vantaline
