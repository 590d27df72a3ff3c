/*
 * Holds the one installed service in a function-local static, reached by reference so that
 * install() can replace it. shared() passes it through requireService, so install() has to come
 * first.
 */
#include "health/HealthStoreSyncServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace {

std::shared_ptr<HealthStoreSyncServices>& installed() {
  static std::shared_ptr<HealthStoreSyncServices> services;
  return services;
}

}  // namespace

void HealthStoreSyncServices::install(std::shared_ptr<HealthStoreSyncServices> services) {
  installed() = std::move(services);
}

std::shared_ptr<HealthStoreSyncServices> HealthStoreSyncServices::shared() {
  return requireService(installed(), "HealthStoreSyncServices");
}

}  // namespace vantaline
