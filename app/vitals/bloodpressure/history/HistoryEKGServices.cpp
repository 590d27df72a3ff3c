/*
 * Holds one shared service object in a function-local static: install() replaces it and shared()
 * hands it out through requireService(), so install() has to come before the first shared().
 */
#include "vitals/bloodpressure/history/HistoryEKGServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace historyekg {

std::shared_ptr<HistoryEKGServices>& installed() {
  static std::shared_ptr<HistoryEKGServices> services;
  return services;
}

}  // namespace historyekg

void HistoryEKGServices::install(std::shared_ptr<HistoryEKGServices> services) {
  historyekg::installed() = std::move(services);
}

std::shared_ptr<HistoryEKGServices> HistoryEKGServices::shared() {
  return requireService(historyekg::installed(), "HistoryEKGServices");
}

}  // namespace vantaline
