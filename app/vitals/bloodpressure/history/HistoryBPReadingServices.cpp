/*
 * Holds the one installed service object for the history screens.
 */
#include "vitals/bloodpressure/history/HistoryBPReadingServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace historybpreading {

// Returned by reference so that install can assign through it. The local static is created on
// first use, so installing does not depend on the order of static initialisation.
std::shared_ptr<HistoryBPReadingServices>& installed() {
  static std::shared_ptr<HistoryBPReadingServices> services;
  return services;
}

}  // namespace historybpreading

void HistoryBPReadingServices::install(std::shared_ptr<HistoryBPReadingServices> services) {
  historybpreading::installed() = std::move(services);
}

std::shared_ptr<HistoryBPReadingServices> HistoryBPReadingServices::shared() {
  return requireService(historybpreading::installed(), "HistoryBPReadingServices");
}

}  // namespace vantaline
