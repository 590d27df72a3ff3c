/*
 * Adds the schemas of UserGoals and UserInsight to the registry that the caller passes in.
 */
#include "insights/InsightsRecords.h"

#include "data/UserGoals.h"
#include "insights/UserInsight.h"
#include "platform/db/Registry.h"

namespace vantaline::insights {

void registerRecords(platform::db::Registry& registry) {
  registry.add(UserGoals::schema());
  registry.add(UserInsight::schema());
}

}  // namespace vantaline::insights
