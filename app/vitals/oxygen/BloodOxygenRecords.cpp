#include "vitals/oxygen/BloodOxygenRecords.h"

#include "platform/db/Registry.h"
#include "vitals/oxygen/BloodOxygen.h"

namespace vantaline::oxygen {

void registerRecords(platform::db::Registry& registry) {
  registry.add(BloodOxygen::schema());
}

}  // namespace vantaline::oxygen
