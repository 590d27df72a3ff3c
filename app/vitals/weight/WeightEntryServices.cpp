/*
 * Keeps the one installed service object in a function-local static that starts empty. A later
 * install replaces it, while callers of shared that already hold the earlier object keep it alive.
 */
#include "vitals/weight/WeightEntryServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace weightentry {

std::shared_ptr<WeightEntryServices>& installed() {
  static std::shared_ptr<WeightEntryServices> services;
  return services;
}

}  // namespace weightentry

void WeightEntryServices::install(std::shared_ptr<WeightEntryServices> services) {
  weightentry::installed() = std::move(services);
}

std::shared_ptr<WeightEntryServices> WeightEntryServices::shared() {
  return requireService(weightentry::installed(), "WeightEntryServices");
}

}  // namespace vantaline
