#include "reports/ReportServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace reportservices {

std::shared_ptr<ReportServices>& installed() {
  static std::shared_ptr<ReportServices> services;
  return services;
}

}  // namespace reportservices

void ReportServices::install(std::shared_ptr<ReportServices> services) {
  reportservices::installed() = std::move(services);
}

std::shared_ptr<ReportServices> ReportServices::shared() {
  return requireService(reportservices::installed(), "ReportServices");
}

}  // namespace vantaline
