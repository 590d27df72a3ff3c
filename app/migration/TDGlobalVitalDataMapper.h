// TDGlobalVitalDataMapper: turns the older app's readings (each a group of its flat values, start
// times already in milliseconds) into this app's unsaved records of blood pressure, weight,
// temperature or blood oxygen, one per group in group order.
// Which quantity a value is comes from its index id, looked up by name in the bundle's
// "IndexValues.json" (read once; a missing or malformed file reads as an empty table, and a name
// the table lacks matches index id 0). Values no name matches, values that are not finite and,
// for the vitals kept as whole numbers (blood pressure, blood oxygen), values that do not fit a
// 64-bit integer are skipped; a local time that would overflow is 0. Weight and blood-oxygen
// records count as changed at the mapping and never uploaded.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "migration/TandryWrapper.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class TDGlobalVitalDataMapper {
 public:
  using Group = std::vector<VitalDataForMigration>;

  std::vector<BloodPressure> mapBloodPressure(const std::vector<Group>& groups);
  // Values as they are, not rounded.
  std::vector<Weight> mapWeight(const std::vector<Group>& groups);
  // The value in the unit of its record (Celsius for the older app's Celsius code, else
  // Fahrenheit) and in Celsius.
  std::vector<Temperature> mapTemperature(const std::vector<Group>& groups);
  // Values truncated to whole numbers.
  std::vector<BloodOxygen> mapBloodOxygen(const std::vector<Group>& groups);

  // Index name to index id, as the bundle's table gives them.
  const std::map<std::string, int64_t>& vitalIndices();
  // The older app's measurement mode as this app numbers it.
  static int64_t measurementMode(int64_t olderAppMode);
  // The offset from GMT in seconds, as decimal text, for a reading at `startDate` (milliseconds)
  // in the zone of that identifier: the phone's offset corrected for daylight saving when the
  // daylight-saving state differs between now and then; otherwise the named zone's offset at
  // the reading's moment; none for an unknown zone.
  static std::optional<std::string> readingTimeZone(int64_t startDate,
                                                    const std::string& identifier);

 private:
  std::optional<std::map<std::string, int64_t>> vitalIndices_;
};

}  // namespace vantaline
