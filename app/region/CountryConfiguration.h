// CountryConfiguration: the countries the app can be used in, from the main bundle's "Country.json"
// (a JSON array of Country) in file order. A missing file gives an empty list; a file that cannot
// be read or decoded gives an empty list and its error is recorded with the crash reporter.
// CustomSelectionAlertSource: one entry of the app's selection pop-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "region/Country.h"

namespace vantaline {

class CountryConfiguration {
 public:
  // Loads the country file.
  CountryConfiguration();
  // Decodes {"countryList": [...]}.
  static platform::Result<CountryConfiguration> decode(const platform::Value& value);

  std::vector<Country> countryList;

 private:
  struct Empty {};
  explicit CountryConfiguration(Empty) {}
};

struct CustomSelectionAlertSource {
  // Title of the entry.
  std::optional<std::string> name;
  // The image asset shown beside it.
  std::optional<std::string> imageName;
  // Handed back when the entry is chosen.
  std::string id;
};

}  // namespace vantaline
