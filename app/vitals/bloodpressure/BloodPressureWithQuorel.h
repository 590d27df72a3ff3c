// BloodPressureWithQuorel: one single measurement of a Quorel averaged reading, kept in the
// reading's `quorel` list. It has the fields of a BloodPressure and no key of its own.
#pragma once

#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureWithQuorel : public BloodPressure {
 public:
  static platform::db::SchemaPtr schema();
  // A new sub-reading with the defaults of a new reading.
  BloodPressureWithQuorel();
  explicit BloodPressureWithQuorel(platform::db::Object object)
      : BloodPressure(std::move(object)) {}

  // A new sub-reading into which the measured values, detection flags, counts, codes, mets,
  // dateEnable, timeZoneDevice, startDate, sequenceNumber, userNumberInDevice, ekgID, location,
  // transferDate, device identity, updatedTimestamp and deviceSeries of `reading` are copied (not
  // its notes, flags of deletion and entry, diary, night-mode fields, createdDate or app).
  static BloodPressureWithQuorel copying(const BloodPressure& reading);
};

}  // namespace vantaline
