/*
 * Gives the sub-reading kind its own schema and fills a sub-reading from a full BloodPressure.
 * Copying goes through a table of fields and the generic value and set calls, so the table alone
 * decides what is carried over.
 */
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

namespace vantaline {

platform::db::SchemaPtr BloodPressureWithQuorel::schema() {
  // Built on the first call and shared by every later one.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(makeSchema("BloodPressureWithQuorel", false));
  return schema;
}

BloodPressureWithQuorel::BloodPressureWithQuorel() : BloodPressure(schema()) {}

BloodPressureWithQuorel BloodPressureWithQuorel::copying(const BloodPressure& reading) {
  static constexpr Field kCopied[] = {
      kSystolic,
      kDiastolic,
      kPulse,
      kMeanArterialPressure,
      kPositioningIndicator,
      kRoomTemperature,
      kIrregularFlag,
      kMovementFlag,
      kCuffFlag,
      kConsecutiveMeasurement,
      kCountArtificatDetection,
      kCountIrregularHB,
      kCountIrregularHeartBeat,
      kIrregularPulseDetection,
      kMovementDetection,
      kCuffWrapDetection,
      kPositionDetection,
      kInternalDeviceTemperature,
      kMeasurementStartingMethod,
      kMets,
      kDateEnable,
      kErrorDetails,
      kErrorCode,
      kAtrialFibrillationDetection,
      kTimeZoneDevice,
      kStartDate,
      kSequenceNumber,
      kUserNumberInDevice,
      kEkgID,
      kLatitude,
      kLongitude,
      kZipCode,
      kTransferDate,
      kDeviceLocalName,
      kDeviceSerialID,
      kDeviceModel,
      kUpdatedTimestamp,
      kDeviceSeries,
  };
  BloodPressureWithQuorel copy;
  // A field missing from kCopied keeps the default the constructor gave it, so a field added to
  // BloodPressure reaches sub-readings only once it is listed there.
  for (Field field : kCopied)
    copy.set(field, reading.value(field));
  return copy;
}

}  // namespace vantaline
