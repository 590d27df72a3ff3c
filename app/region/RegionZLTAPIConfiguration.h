// RegionZLTAPIConfiguration: the region section "ZLT_API_CONFIGURATION" of the partner
// health-record service, read with the web-service section's rule (a required "PROD" object of
// texts holding "BASE_URL").
#pragma once

#include "region/RegionAPIConfiguration.h"

namespace vantaline {

class RegionZLTAPIConfiguration : public RegionAPIConfiguration {
 public:
  explicit RegionZLTAPIConfiguration(const platform::Dictionary& configuration)
      : RegionAPIConfiguration(configuration) {}
};

}  // namespace vantaline
