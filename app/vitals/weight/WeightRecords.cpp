#include "vitals/weight/WeightRecords.h"

#include "platform/db/Registry.h"
#include "vitals/weight/Weight.h"

namespace vantaline::weight {

void registerRecords(platform::db::Registry& registry) {
  registry.add(Weight::schema());
}

}  // namespace vantaline::weight
