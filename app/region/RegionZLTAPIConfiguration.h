// RegionZLTAPIConfiguration: the region section "ZLT_API_CONFIGURATION" of the partner
// health-record service, read with the web-service section's rule (a required "PROD" object of
// texts holding "BASE_URL"): "PROD" / "CLIENT_ID" is the app's client identifier at the partner,
// "CREATE_ZLT_BASE_URL" beside "PROD" the partner's account-creation page. A missing value, or
// one of another type, leaves its field empty.
#pragma once

#include <string>

#include "region/RegionAPIConfiguration.h"

namespace vantaline {

class RegionZLTAPIConfiguration : public RegionAPIConfiguration {
 public:
  explicit RegionZLTAPIConfiguration(const platform::Dictionary& configuration)
      : RegionAPIConfiguration(configuration),
        clientId(production(configuration).get("CLIENT_ID").stringOr("")),
        createZLTURL(configuration.get("CREATE_ZLT_BASE_URL").stringOr("")) {}
  // The section of a region without one: empty addresses.
  static RegionZLTAPIConfiguration defaultConfiguration() {
    return RegionZLTAPIConfiguration(
        platform::Dictionary{{"PROD", platform::Dictionary{{"BASE_URL", platform::Value("")}}}});
  }

  std::string clientId;
  std::string createZLTURL;
};

}  // namespace vantaline
