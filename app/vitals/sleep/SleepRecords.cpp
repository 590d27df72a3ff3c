/*
 * Adds the schema of Sleep, the one kind listed here, to the caller's registry.
 */
#include "vitals/sleep/SleepRecords.h"

#include "platform/db/Registry.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline::sleep {

void registerRecords(platform::db::Registry& registry) {
  registry.add(Sleep::schema());
}

}  // namespace vantaline::sleep
