/*
 * Adds the Temperature schema, the one record kind registered here, to the caller's registry.
 */
#include "vitals/temperature/TemperatureRecords.h"

#include "data/Temperature.h"
#include "platform/db/Registry.h"

namespace vantaline::temperature {

void registerRecords(platform::db::Registry& registry) {
  registry.add(Temperature::schema());
}

}  // namespace vantaline::temperature
