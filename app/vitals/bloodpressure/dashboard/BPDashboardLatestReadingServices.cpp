/*
 * Keeps one installed set of answers for the whole process and hands it out on request, so the
 * installation has to come before the first use.
 */
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace latestreadingservices {

// Returned by reference, so that install can replace what shared reads.
std::shared_ptr<BPDashboardLatestReadingServices>& installed() {
  static std::shared_ptr<BPDashboardLatestReadingServices> services;
  return services;
}

}  // namespace latestreadingservices

void BPDashboardLatestReadingServices::install(
    std::shared_ptr<BPDashboardLatestReadingServices> services) {
  latestreadingservices::installed() = std::move(services);
}

std::shared_ptr<BPDashboardLatestReadingServices> BPDashboardLatestReadingServices::shared() {
  return requireService(latestreadingservices::installed(), "BPDashboardLatestReadingServices");
}

}  // namespace vantaline
