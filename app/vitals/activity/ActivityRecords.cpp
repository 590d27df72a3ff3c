#include "vitals/activity/ActivityRecords.h"

#include "platform/db/Registry.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityDividedData.h"

namespace vantaline::activity {

void registerRecords(platform::db::Registry& registry) {
  registry.add(Activity::schema());
  registry.add(ActivityDividedData::schema());
}

}  // namespace vantaline::activity
