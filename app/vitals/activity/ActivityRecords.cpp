/*
 * Adds the schemas of the activity records, both the app's own and the Apple Health ones, to a
 * database registry in a single call. Each record type supplies its own schema through a static
 * schema().
 */
#include "vitals/activity/ActivityRecords.h"

#include "platform/db/Registry.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityBase.h"
#include "vitals/activity/ActivityDividedData.h"

namespace vantaline::activity {

// The registry belongs to the caller and nothing is kept here; a new activity record type needs
// its own line to be registered by this call.
void registerRecords(platform::db::Registry& registry) {
  registry.add(Activity::schema());
  registry.add(ActivityDividedData::schema());
  registry.add(ActivityBase::schema());
  registry.add(ActivitySteps::schema());
  registry.add(ActivityAerobicSteps::schema());
  registry.add(ActivityDistance::schema());
  registry.add(ActivityCalories::schema());
  registry.add(ActivityNormalSteps::schema());
  registry.add(ActivityJoggingSteps::schema());
  registry.add(ActivityFastSteps::schema());
  registry.add(AppleHealthActivityBase::schema());
  registry.add(AppleHealthActivitySteps::schema());
  registry.add(AppleHealthActivityDistance::schema());
  registry.add(AppleHealthActivityCaloriesBurned::schema());
}

}  // namespace vantaline::activity
