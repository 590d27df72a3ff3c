/*
 * Holds the one installed link services object for the whole process and hands it out, failing
 * while none is installed.
 */
#include "medication/capwell/CapwellLinkServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace capwelllinkservices {

// Returned by reference so that install can replace the pointer in place.
std::shared_ptr<CapwellLinkServices>& installed() {
  static std::shared_ptr<CapwellLinkServices> services;
  return services;
}

}  // namespace capwelllinkservices

void CapwellLinkServices::install(std::shared_ptr<CapwellLinkServices> services) {
  capwelllinkservices::installed() = std::move(services);
}

std::shared_ptr<CapwellLinkServices> CapwellLinkServices::shared() {
  return requireService(capwelllinkservices::installed(), "CapwellLinkServices");
}

}  // namespace vantaline
