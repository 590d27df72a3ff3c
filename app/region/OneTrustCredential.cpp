/*
 * Reads the two start values from the section's "PROD" object, and fills each one left empty from
 * the build settings.
 */
#include "region/OneTrustCredential.h"

#include "base/BuildSettings.h"
#include "base/FatalError.h"
#include "region/RegionValues.h"

namespace vantaline {

OneTrustCredential::OneTrustCredential(const platform::Dictionary& configuration) {
  const platform::Dictionary* production = regionvalues::objectOfTexts(configuration, "PROD");
  if (!production)
    fatalError("Expected OneTrust Credential");
  cdnLocation = regionvalues::text(*production, "CDN_LOCATION");
  // The two values fall back separately, so a region file may give one of them and leave the other
  // to the build setting.
  if (cdnLocation.empty())
    cdnLocation = BuildSettings::value(BuildSettings::consentCdnLocation);
  domainIdentifier = regionvalues::text(*production, "DOMAIN_IDENTIFIER");
  if (domainIdentifier.empty())
    domainIdentifier = BuildSettings::value(BuildSettings::consentDomainIdentifier);
}

}  // namespace vantaline
