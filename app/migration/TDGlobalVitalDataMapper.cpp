/*
 * Turns groups of flat older-app values into typed records through one template, mapGroups, driven
 * by a table per vital that pairs an index name with a setter. The four map methods pass it their
 * table, a stamping flag and a filter for usable values; mapTemperature then makes a second pass
 * to fill in Celsius. The names become numeric ids through vitalIndices, which loads the bundled
 * JSON on first use and keeps it in the mapper. That cache is filled without a lock, so calls on
 * one mapper must not overlap.
 */
#include "migration/TDGlobalVitalDataMapper.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <type_traits>
#include <utility>

#include "base/Milliseconds.h"
#include "base/TimeZoneOffset.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {
namespace vitaldatamapper {

// Scales the integer measurement by a power of ten: 1205 with exponent -1 gives 120.5, and
// exponent 0 leaves the number as it is. A large exponent can give infinity, which the filters in
// mapGroups reject.
double valueOf(const VitalDataForMigration& record) {
  return static_cast<double>(record.measurement) *
         std::pow(10.0, static_cast<double>(record.exponent));
}

// Cuts toward zero, so 120.9 becomes 120 and -0.5 becomes 0. The cast is undefined for NaN or a
// value beyond 64 bits, so a value must pass fitsInteger before it gets here.
int64_t truncated(double value) {
  return static_cast<int64_t>(std::trunc(value));
}

// A value a 64-bit integer holds once truncated: finite and within its range.
bool fitsInteger(double value) {
  // The literal is 2^63 as a double, one more than the largest int64_t, hence the strict upper
  // comparison. The strict lower one also leaves out -2^63 itself.
  return std::isfinite(value) && value > -9.2233720368547758e18 && value < 9.2233720368547758e18;
}

// The local time of a reading: its start plus the offset (seconds); 0 when that overflows.
int64_t localDate(int64_t startDate, int64_t offsetSeconds) {
  // Seconds become milliseconds first: an offset of 7200 adds 7200000 to the start. The builtins
  // return true on overflow, and the || keeps the addition from running on an overflowed product.
  int64_t shift = 0;
  int64_t local = 0;
  if (__builtin_mul_overflow(offsetSeconds, int64_t{1000}, &shift) ||
      __builtin_add_overflow(startDate, shift, &local))
    return 0;
  return local;
}

// One quantity of a vital: its index name and where its value goes, in the order names are tried.
template <typename Record>
using Field = std::pair<const char*, std::function<void(Record&, double)>>;

// The blood-pressure quantities in the order they are tried.
const std::vector<Field<BloodPressure>>& bloodPressureFields() {
  // Built on the first call and shared by reference afterwards. The setters truncate without
  // checking, so this table must be used with fitsInteger as the filter. The two flags compared
  // with 1 store 1 for a truncated 1 and 0 for anything else, while the other flags keep their
  // number.
  static const std::vector<Field<BloodPressure>> fields{
      {"SYSTOLIC", [](BloodPressure& r, double v) { r.setSystolic(truncated(v)); }},
      {"DIASTOLIC", [](BloodPressure& r, double v) { r.setDiastolic(truncated(v)); }},
      {"PULSE", [](BloodPressure& r, double v) { r.setPulse(truncated(v)); }},
      {"POSITION", [](BloodPressure& r, double v) { r.setPositioningIndicator(truncated(v)); }},
      {"ROOM_TEMPERATURE", [](BloodPressure& r, double v) { r.setRoomTemperature(truncated(v)); }},
      {"IRREGULAR_HEARTBEAT",
       [](BloodPressure& r, double v) { r.setIrregularFlag(truncated(v) == 1 ? 1 : 0); }},
      {"MOVEMENT_ERROR",
       [](BloodPressure& r, double v) { r.setMovementFlag(truncated(v) == 1 ? 1 : 0); }},
      {"CUFF_WRAP_GUIDE", [](BloodPressure& r, double v) { r.setCuffFlag(truncated(v)); }},
      {"NUMBER_OF_CONTINUOUS_MEASUREMENT",
       [](BloodPressure& r, double v) { r.setConsecutiveMeasurement(truncated(v)); }},
      {"NUMBER_OF_DETECTED_ARTIFACT",
       [](BloodPressure& r, double v) { r.setCountArtificatDetection(truncated(v)); }},
      {"NUMBER_OF_DETECTED_IRREGULAR_HEARTBEAT",
       [](BloodPressure& r, double v) { r.setCountIrregularHB(truncated(v)); }},
      {"IRREGULAR_PULSE_DETECTION_FLAG",
       [](BloodPressure& r, double v) { r.setIrregularPulseDetection(truncated(v)); }},
      {"MOVEMENT_ERROR_SYMBOL_DETECTION_FLAG",
       [](BloodPressure& r, double v) { r.setMovementDetection(truncated(v)); }},
      {"CUFF_WRAP_GUIDE_DETECTION_FLAG",
       [](BloodPressure& r, double v) { r.setCuffWrapDetection(truncated(v)); }},
      {"MEAN_ARTERIAL_PRESSURE",
       [](BloodPressure& r, double v) { r.setMeanArterialPressure(truncated(v)); }},
      {"POSSIBLE_AFIB_DETECTION_FLAG",
       [](BloodPressure& r, double v) { r.setAtrialFibrillationDetection(truncated(v)); }},
      {"NUMBER_OF_IRREGULAR_HEARTBEAT",
       [](BloodPressure& r, double v) { r.setCountIrregularHeartBeat(truncated(v)); }},
      {"MEASUREMENT_MODE",
       [](BloodPressure& r, double v) {
         // The mode is renumbered as well as truncated: 514.0 is stored as 2.
         r.setMeasurementMode(TDGlobalVitalDataMapper::measurementMode(truncated(v)));
       }},
  };
  return fields;
}

const std::vector<Field<Weight>>& weightFields() {
  // The setters take the double unchanged, so 72.35 stays 72.35 and the filter needs to ask no
  // more than that the value is finite.
  static const std::vector<Field<Weight>> fields{
      {"WEIGHT", [](Weight& r, double v) { r.setMeasurement(v); }},
      {"RESTING_METABOLISM", [](Weight& r, double v) { r.setRestingMetabolism(v); }},
      {"BODY_FAT_LEVEL_CLASSIFICATION", [](Weight& r, double v) { r.setBodyFatLevel(v); }},
      {"BODY_FAT_PERCENTAGE", [](Weight& r, double v) { r.setBodyFatPercentage(v); }},
      {"BMI", [](Weight& r, double v) { r.setBmi(v); }},
      {"SKELETAL_MUSCLE_PERCENTAGE", [](Weight& r, double v) { r.setSkeletalMusclePercentage(v); }},
      {"VISCERAL_FAT_LEVEL_1", [](Weight& r, double v) { r.setVisceralFatLevel(v); }},
      {"VISCERAL_FAT_LEVEL_2", [](Weight& r, double v) { r.setVisceralFatLevelClassification(v); }},
      {"SKELETAL_MUSCLE_LEVEL", [](Weight& r, double v) { r.setSkeletalMuscleLevel(v); }},
  };
  return fields;
}

// The unit goes with the value: degrees Celsius only for the older app's Celsius code.
const std::vector<Field<Temperature>>& temperatureFields() {
  // The setter sees the number alone; mapGroups sets the unit beside it, because the unit is held
  // by the source value.
  static const std::vector<Field<Temperature>> fields{
      {"TEMPERATURE", [](Temperature& r, double v) { r.setTemperature(v); }},
  };
  return fields;
}

const std::vector<Field<BloodOxygen>>& bloodOxygenFields() {
  // Both quantities are whole numbers, so 97.6 is stored as 97 and the table needs the fitsInteger
  // filter.
  static const std::vector<Field<BloodOxygen>> fields{
      {"OXYGEN_SATURATION", [](BloodOxygen& r, double v) { r.setOxygenLevel(truncated(v)); }},
      {"PULSE_RATE", [](BloodOxygen& r, double v) { r.setPulse(truncated(v)); }},
  };
  return fields;
}

// The older app's unit code for degrees Celsius.
constexpr uint32_t kCelsius = 0x3000;

// One record per non-empty group: the header from the group's first value, then each value in
// the field of the first name its index id matches (a name the table lacks matches id 0).
// `stamped`: the record counts as changed now and never uploaded. `usable` says which values a
// field can hold; others are left out.
template <typename Record>
std::vector<Record> mapGroups(const std::vector<TDGlobalVitalDataMapper::Group>& groups,
                              const std::map<std::string, int64_t>& indices,
                              const std::vector<Field<Record>>& fields,
                              bool stamped,
                              bool (*usable)(double)) {
  // ids runs parallel to fields: ids[n] is the index id of fields[n]. Resolving the names once up
  // front leaves plain integer comparisons for the inner loop.
  std::vector<int64_t> ids;
  ids.reserve(fields.size());
  for (const auto& field : fields) {
    auto found = indices.find(field.first);
    ids.push_back(found == indices.end() ? 0 : found->second);
  }
  std::vector<Record> out;
  out.reserve(groups.size());
  for (const auto& group : groups) {
    // An empty group has no first value to take a header from. It adds no record, so a position in
    // the result need not equal the group's position in the input.
    if (group.empty())
      continue;
    const VitalDataForMigration& first = group.front();
    Record reading;
    // Start, device, serial number and zone come from the first value alone; those of later values
    // in the group are not looked at.
    const int64_t startDate = static_cast<int64_t>(first.startDate);
    reading.setStartDate(startDate);
    reading.setIsManual(first.deviceType == "MBRT");
    reading.setDeviceModel(first.deviceType);
    reading.setDeviceSerialID(first.serialId.value_or(""));
    if (stamped) {
      reading.setUpdatedTimestamp(currentTimeMilliseconds());
      reading.setSyncTimestamp(0);
    }
    // The zone has to be set before the local date, which reads it back from the record. With no
    // zone found, the record keeps the one it was constructed with.
    if (auto zone = TDGlobalVitalDataMapper::readingTimeZone(startDate, first.timeZone))
      reading.setTimeZone(*zone);
    // The zone is decimal seconds as text, so "3600" moves the start forward by 3600000
    // milliseconds. Text that does not begin with a number parses as 0 and leaves the start
    // unshifted.
    reading.setMeasurementLocalDate(localDate(startDate, std::atoll(reading.timeZone().c_str())));
    for (const VitalDataForMigration& record : group) {
      const double value = valueOf(record);
      // Skipping a value leaves its field at the record's default; the rest of the group is still
      // mapped.
      if (!usable(value))
        continue;
      for (size_t n = 0; n < fields.size(); ++n) {
        if (static_cast<int64_t>(record.indexId) != ids[n])
          continue;
        // When two values in a group have the same id, the later one overwrites the earlier.
        fields[n].second(reading, value);
        // Resolved at compile time, so the other record types need no setTemperatureUnit for the
        // template to build.
        if constexpr (std::is_same_v<Record, Temperature>)
          reading.setTemperatureUnit(record.unit == kCelsius ? 0 : 1);
        // A value fills one field at most; if two names share an id, the one earlier in the table
        // wins.
        break;
      }
    }
    // The record is kept even when none of its values matched, and then holds just its header and
    // defaults.
    out.push_back(std::move(reading));
  }
  return out;
}

std::map<std::string, int64_t> loadIndices() {
  auto path = platform::Bundle::main().pathForResource("IndexValues", "json");
  if (!path)
    return {};
  auto data = platform::files::readFile(*path);
  if (!data)
    return {};
  auto parsed = platform::Json::parse(data->toString());
  if (!parsed || !parsed->asDictionary())
    return {};
  std::map<std::string, int64_t> out;
  for (const auto& [name, id] : *parsed->asDictionary()) {
    // One id that is not an integer discards the whole table, so callers see either all the names
    // or none.
    if (!id.isInteger())
      return {};
    out.emplace(name, id.integerValue());
  }
  return out;
}

}  // namespace vitaldatamapper

const std::map<std::string, int64_t>& TDGlobalVitalDataMapper::vitalIndices() {
  // The optional tells "not loaded yet" from "loaded but empty": a failed load is remembered as an
  // empty table and not tried again by this mapper.
  if (!vitalIndices_)
    vitalIndices_ = vitaldatamapper::loadIndices();
  return *vitalIndices_;
}

// Four codes are renumbered, for example 2050 to 3; any other code passes through unchanged, so 1
// stays 1.
int64_t TDGlobalVitalDataMapper::measurementMode(int64_t olderAppMode) {
  switch (olderAppMode) {
    case 4:
      return 5;
    case 514:
      return 2;
    case 2050:
      return 3;
    case 2562:
      return 4;
    default:
      return olderAppMode;
  }
}

std::optional<std::string> TDGlobalVitalDataMapper::readingTimeZone(int64_t startDate,
                                                                    const std::string& identifier) {
  // The corrected offset takes precedence, and the identifier is consulted only when there is
  // none. Date takes seconds, hence the division of the millisecond start by 1000.
  if (auto corrected = timeZoneOffset(startDate))
    return std::to_string(*corrected);
  // The named zone's offset when the reading was taken (not today's, which may differ by its
  // daylight saving).
  if (auto zone = platform::TimeZone::create(identifier))
    return std::to_string(
        zone->secondsFromGMT(platform::Date(static_cast<double>(startDate / 1000))));
  return std::nullopt;
}

// Not stamped, so the updated and sync times stay as the record's constructor left them.
std::vector<BloodPressure> TDGlobalVitalDataMapper::mapBloodPressure(
    const std::vector<Group>& groups) {
  return vitaldatamapper::mapGroups<BloodPressure>(groups, vitalIndices(),
                                                   vitaldatamapper::bloodPressureFields(), false,
                                                   vitaldatamapper::fitsInteger);
}

std::vector<Weight> TDGlobalVitalDataMapper::mapWeight(const std::vector<Group>& groups) {
  return vitaldatamapper::mapGroups<Weight>(groups, vitalIndices(), vitaldatamapper::weightFields(),
                                            true,
                                            [](double value) { return std::isfinite(value); });
}

std::vector<Temperature> TDGlobalVitalDataMapper::mapTemperature(const std::vector<Group>& groups) {
  // The Celsius value needs both the number and the unit, so it is worked out after the mapping.
  // With unit 1, 98.6 becomes (98.6 - 32) * 5 / 9 = 37; with unit 0 the number is copied.
  auto readings = vitaldatamapper::mapGroups<Temperature>(
      groups, vitalIndices(), vitaldatamapper::temperatureFields(), false,
      [](double value) { return std::isfinite(value); });
  // The Celsius value every comparison uses, from the value as shown and its unit (the record's
  // defaults when the group had no temperature).
  for (Temperature& reading : readings)
    reading.setTemperatureInCelsius(reading.temperatureUnit() != 0
                                        ? (reading.temperature() - 32.0) * 5.0 / 9.0
                                        : reading.temperature());
  return readings;
}

// The one vital here that is both stamped and limited to values that fit a 64-bit integer.
std::vector<BloodOxygen> TDGlobalVitalDataMapper::mapBloodOxygen(const std::vector<Group>& groups) {
  return vitaldatamapper::mapGroups<BloodOxygen>(groups, vitalIndices(),
                                                 vitaldatamapper::bloodOxygenFields(), true,
                                                 vitaldatamapper::fitsInteger);
}

}  // namespace vantaline
