// RegionZLTAPIConfiguration: the region section "ZLT_API_CONFIGURATION" of the partner
// health-record service, read with the web-service section's rule (a required "PROD" object of
// texts holding "BASE_URL"); "CREATE_ACCOUNT_URL" of "PROD" is the partner's account-creation
// page (empty when absent).
#pragma once

#include <string>

#include "region/RegionAPIConfiguration.h"

namespace vantaline {

class RegionZLTAPIConfiguration : public RegionAPIConfiguration {
 public:
  explicit RegionZLTAPIConfiguration(const platform::Dictionary& configuration)
      : RegionAPIConfiguration(configuration),
        createZLTURL(production(configuration).get("CREATE_ACCOUNT_URL").stringOr("")) {}
  // The section of a region without one: empty addresses.
  static RegionZLTAPIConfiguration defaultConfiguration() {
    return RegionZLTAPIConfiguration(
        platform::Dictionary{{"PROD", platform::Dictionary{{"BASE_URL", platform::Value("")}}}});
  }

  std::string createZLTURL;
};

}  // namespace vantaline
