// RegionAPIConfiguration: the web-service section ("API_CONFIGURATION") of a region configuration:
// the base address of the production environment, "PROD" / "BASE_URL". "PROD" must be an object of
// texts; a section without it stops the app with "Expected API file configuration". Other
// environments beside "PROD" are ignored.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class RegionAPIConfiguration {
 public:
  explicit RegionAPIConfiguration(const platform::Dictionary& configuration);
  virtual ~RegionAPIConfiguration() = default;
  // The section with an empty base address, for readers whose region has none.
  static RegionAPIConfiguration defaultConfiguration();

  std::string baseURL;

 protected:
  // The "PROD" object of texts; stops the app when there is none.
  static const platform::Dictionary& production(const platform::Dictionary& configuration);
};

}  // namespace vantaline
