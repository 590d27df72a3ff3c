/*
 * Adds the schemas of the blood-pressure record kinds, PPWData among them, to the registry the
 * caller passes in; each is asked of its own type, so this list only names the kinds.
 */
#include "vitals/bloodpressure/BloodPressureRecords.h"

#include "data/PPWData.h"
#include "platform/db/Registry.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace vantaline::bloodpressure {

void registerRecords(platform::db::Registry& registry) {
  registry.add(BloodPressure::schema());
  registry.add(BloodPressureWithQuorel::schema());
  registry.add(PPWData::schema());
  registry.add(UserTimePref::schema());
  registry.add(UserDailyTag::schema());
  registry.add(UserDailyTags::schema());
}

}  // namespace vantaline::bloodpressure
