/*
 * Keeps one installed service in a function-local static, created on first use, so install does
 * not depend on static initialisation order; a later install replaces the earlier one.
 */
#include "migration/MigrationServices.h"

#include "base/MissingService.h"

namespace vantaline {
namespace migrationservices {

std::shared_ptr<MigrationServices>& installed() {
  static std::shared_ptr<MigrationServices> services;
  return services;
}

}  // namespace migrationservices

void MigrationServices::install(std::shared_ptr<MigrationServices> services) {
  migrationservices::installed() = std::move(services);
}

std::shared_ptr<MigrationServices> MigrationServices::shared() {
  return requireService(migrationservices::installed(), "MigrationServices");
}

}  // namespace vantaline
