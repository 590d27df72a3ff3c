#include "vitals/oxygen/BloodOxygenRecords.h"

#include "data/BloodOxygen.h"
#include "platform/db/Registry.h"

namespace vantaline::oxygen {

void registerRecords(platform::db::Registry& registry) {
  registry.add(BloodOxygen::schema());
}

}  // namespace vantaline::oxygen
