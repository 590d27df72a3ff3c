#include "vitals/bloodpressure/BloodPressureRecords.h"

#include "platform/db/Registry.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/PPWData.h"

namespace vantaline::bloodpressure {

void registerRecords(platform::db::Registry& registry) {
  registry.add(BloodPressure::schema());
  registry.add(BloodPressureWithQuorel::schema());
  registry.add(PPWData::schema());
}

}  // namespace vantaline::bloodpressure
