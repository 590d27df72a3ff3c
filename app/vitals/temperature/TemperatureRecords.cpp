#include "vitals/temperature/TemperatureRecords.h"

#include "platform/db/Registry.h"
#include "vitals/temperature/Temperature.h"

namespace vantaline::temperature {

void registerRecords(platform::db::Registry& registry) {
  registry.add(Temperature::schema());
}

}  // namespace vantaline::temperature
