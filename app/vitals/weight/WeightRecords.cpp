/*
 * Weight's schema is the only one this subsystem adds to the registry.
 */
#include "vitals/weight/WeightRecords.h"

#include "data/Weight.h"
#include "platform/db/Registry.h"

namespace vantaline::weight {

void registerRecords(platform::db::Registry& registry) {
  registry.add(Weight::schema());
}

}  // namespace vantaline::weight
