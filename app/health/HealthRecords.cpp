/*
 * Adds the schema of AppleHealthActivity to the database registry that the caller passes in.
 */
#include "health/HealthRecords.h"

#include "health/AppleHealthActivity.h"
#include "platform/db/Registry.h"

namespace vantaline::health {

void registerRecords(platform::db::Registry& registry) {
  registry.add(AppleHealthActivity::schema());
}

}  // namespace vantaline::health
