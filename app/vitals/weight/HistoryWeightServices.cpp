/*
 * Keeps one shared implementation in a function-local static; install replaces it through the
 * returned reference, and shared hands it out through requireService, so install must run before
 * the first shared call.
 */
#include "vitals/weight/HistoryWeightServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace historyweightservices {

std::shared_ptr<HistoryWeightServices>& installed() {
  static std::shared_ptr<HistoryWeightServices> services;
  return services;
}

}  // namespace historyweightservices

void HistoryWeightServices::install(std::shared_ptr<HistoryWeightServices> services) {
  historyweightservices::installed() = std::move(services);
}

std::shared_ptr<HistoryWeightServices> HistoryWeightServices::shared() {
  return requireService(historyweightservices::installed(), "HistoryWeightServices");
}

}  // namespace vantaline
