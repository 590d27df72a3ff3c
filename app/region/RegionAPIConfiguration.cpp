/*
 * Takes the base address out of the section's "PROD" object and keeps its own copy, stopping the
 * app when that object is missing.
 */
#include "region/RegionAPIConfiguration.h"

#include "base/FatalError.h"
#include "region/RegionValues.h"

namespace vantaline {

const platform::Dictionary& RegionAPIConfiguration::production(
    const platform::Dictionary& configuration) {
  const platform::Dictionary* found = regionvalues::objectOfTexts(configuration, "PROD");
  if (!found)
    fatalError("Expected API file configuration");
  return *found;
}

RegionAPIConfiguration::RegionAPIConfiguration(const platform::Dictionary& configuration)
    : baseURL(regionvalues::text(production(configuration), "BASE_URL")) {}

RegionAPIConfiguration RegionAPIConfiguration::defaultConfiguration() {
  // "PROD" must be present even here, because the constructor runs production(), which would
  // otherwise stop the app.
  return RegionAPIConfiguration(
      platform::Dictionary{{"PROD", platform::Dictionary{{"BASE_URL", platform::Value("")}}}});
}

}  // namespace vantaline
