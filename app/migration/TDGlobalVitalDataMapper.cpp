#include "migration/TDGlobalVitalDataMapper.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

#include "base/TimeZoneOffset.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {
namespace vitaldatamapper {

double valueOf(const VitalDataForMigration& record) {
  return static_cast<double>(record.measurement) *
         std::pow(10.0, static_cast<double>(record.exponent));
}

int64_t truncated(double value) {
  return static_cast<int64_t>(std::trunc(value));
}

// A value a 64-bit integer holds once truncated: finite and within its range.
bool fitsInteger(double value) {
  return std::isfinite(value) && value > -9.2233720368547758e18 && value < 9.2233720368547758e18;
}

// The local time of a reading: its start plus the offset (seconds); 0 when that overflows.
int64_t localDate(int64_t startDate, int64_t offsetSeconds) {
  int64_t shift = 0;
  int64_t local = 0;
  if (__builtin_mul_overflow(offsetSeconds, int64_t{1000}, &shift) ||
      __builtin_add_overflow(startDate, shift, &local))
    return 0;
  return local;
}

using BloodPressureSetter = std::function<void(BloodPressure&, double)>;

// The blood-pressure quantities in the order they are tried.
const std::array<std::pair<const char*, BloodPressureSetter>, 18>& bloodPressureFields() {
  static const std::array<std::pair<const char*, BloodPressureSetter>, 18> fields{{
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
         r.setMeasurementMode(TDGlobalVitalDataMapper::measurementMode(truncated(v)));
       }},
  }};
  return fields;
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
    if (!id.isInteger())
      return {};
    out.emplace(name, id.integerValue());
  }
  return out;
}

}  // namespace vitaldatamapper

const std::map<std::string, int64_t>& TDGlobalVitalDataMapper::vitalIndices() {
  if (!vitalIndices_)
    vitalIndices_ = vitaldatamapper::loadIndices();
  return *vitalIndices_;
}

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
  if (auto corrected = timeZoneOffset(startDate))
    return std::to_string(*corrected);
  // The named zone's offset when the reading was taken (not today's, which may differ by its
  // daylight saving).
  if (auto zone = platform::TimeZone::create(identifier))
    return std::to_string(
        zone->secondsFromGMT(platform::Date(static_cast<double>(startDate / 1000))));
  return std::nullopt;
}

std::vector<BloodPressure> TDGlobalVitalDataMapper::mapBloodPressure(
    const std::vector<Group>& groups) {
  const auto& indices = vitalIndices();
  std::vector<BloodPressure> out;
  out.reserve(groups.size());
  for (const Group& group : groups) {
    if (group.empty())
      continue;
    const VitalDataForMigration& first = group.front();
    BloodPressure reading;
    const int64_t startDate = static_cast<int64_t>(first.startDate);
    reading.setStartDate(startDate);
    reading.setIsManual(first.deviceType == "MBRT");
    reading.setDeviceModel(first.deviceType);
    reading.setDeviceSerialID(first.serialId.value_or(""));
    if (auto zone = readingTimeZone(startDate, first.timeZone))
      reading.setTimeZone(*zone);
    reading.setMeasurementLocalDate(
        vitaldatamapper::localDate(startDate, std::atoll(reading.timeZone().c_str())));
    for (const VitalDataForMigration& record : group) {
      // A value no field can hold is left out.
      if (!vitaldatamapper::fitsInteger(vitaldatamapper::valueOf(record)))
        continue;
      for (const auto& [name, set] : vitaldatamapper::bloodPressureFields()) {
        auto found = indices.find(name);
        const int64_t id = found == indices.end() ? 0 : found->second;
        if (static_cast<int64_t>(record.indexId) == id) {
          set(reading, vitaldatamapper::valueOf(record));
          break;
        }
      }
    }
    out.push_back(std::move(reading));
  }
  return out;
}

}  // namespace vantaline
