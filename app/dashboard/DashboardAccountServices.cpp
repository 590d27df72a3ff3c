/*
 * Holds the installed account services in one shared slot that install() replaces and shared()
 * reads through requireService().
 */
#include "dashboard/DashboardAccountServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace dashboardaccountservices {

std::shared_ptr<DashboardAccountServices>& installed() {
  // Created on the first call, so installing does not depend on the order in which globals are
  // initialised.
  static std::shared_ptr<DashboardAccountServices> services;
  return services;
}

}  // namespace dashboardaccountservices

void DashboardAccountServices::install(std::shared_ptr<DashboardAccountServices> services) {
  dashboardaccountservices::installed() = std::move(services);
}

std::shared_ptr<DashboardAccountServices> DashboardAccountServices::shared() {
  return requireService(dashboardaccountservices::installed(), "DashboardAccountServices");
}

}  // namespace vantaline
