// What the web client takes from the selected region: the service's base address, the
// maintenance page's address and the selected country. The region layer answers as the library
// loads. Unanswered (no region settings): no base address (the client signs the user out and uses
// the default one), the default maintenance page, no country.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantaline {

struct RegionAddresses {
  // The selected region's base address; none when no region settings are selected.
  std::function<std::optional<std::string>()> baseURL;
  // The base address of the default configuration.
  std::function<std::string()> defaultBaseURL;
  // The selected region's maintenance page, else the default configuration's.
  std::function<std::string()> maintenanceURL;
  std::function<std::optional<std::string>()> selectedCountry;
};

RegionAddresses& regionAddresses();

}  // namespace vantaline
