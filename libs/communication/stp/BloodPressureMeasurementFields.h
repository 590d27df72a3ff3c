// BloodPressureMeasurementFields: the reading of the Blood Pressure Measurement layout that the
// standard measurement and the first packet of the maker's variant share: flags, systolic,
// diastolic and mean arterial pressure, then the time stamp, pulse rate, user ID and measurement
// status, each present only when its flag is 1, one after another without gaps. A field that is
// announced but cut off rejects the whole value; bytes after the last field are ignored.
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "stp/DateTimeAnalyzer.h"
#include "stp/StpValueReader.h"

namespace velmo {

// Fills record (flags, systolic, diastolic, meanArterialPressure, timeStamp, pulseRate, userID,
// measurementStatus) from value; false, with the record to be dropped, when the value is too short.
template <typename Record>
bool readBloodPressureMeasurementFields(const platform::Data& value, Record& record) {
  using Flags = decltype(record.flags);
  using Status = typename decltype(record.measurementStatus)::value_type;
  using UserId = decltype(record.userID);

  StpValueReader reader(value);
  auto flags = reader.int8();
  if (!flags)
    return false;
  record.flags = Flags(*flags);
  auto systolic = reader.sfloat();
  auto diastolic = reader.sfloat();
  auto mean = reader.sfloat();
  if (!systolic || !diastolic || !mean)
    return false;
  record.systolic = *systolic;
  record.diastolic = *diastolic;
  record.meanArterialPressure = *mean;

  record.timeStamp = nullptr;
  if (record.flags.timeStampFlag == 1) {
    record.timeStamp = DateTimeAnalyzer::analyze(reader.bytes(7));
    if (!record.timeStamp)
      return false;
  }
  record.pulseRate = ZKMStpSFloat{0, 0};
  if (record.flags.pulseRateFlag == 1) {
    auto pulseRate = reader.sfloat();
    if (!pulseRate)
      return false;
    record.pulseRate = *pulseRate;
  }
  record.userID = static_cast<UserId>(0xFF);
  if (record.flags.userIDFlag == 1) {
    auto userId = reader.uint8();
    if (!userId)
      return false;
    record.userID = static_cast<UserId>(*userId);
  }
  record.measurementStatus = std::nullopt;
  if (record.flags.measurementStatusFlag == 1) {
    auto status = reader.int16();
    if (!status)
      return false;
    record.measurementStatus = Status(*status);
  }
  return true;
}

}  // namespace velmo
