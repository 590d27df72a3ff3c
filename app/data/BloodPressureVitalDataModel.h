// BloodPressureVitalDataModel: one blood-pressure reading as a device transfer delivers it. Every
// device value is held as the DataMeasurement item in which it arrived, keyed by the device's
// data-type code in lower-case hexadecimal ("0001", "e00020"), beside the record keys "userId",
// "startDate", "endDate", "sequenceNo", "ordinalNo" and "totalNo". Readings received over the
// standard blood-pressure profile fill the fields ending in ForTH instead. `ekgID` (the paired ECG
// recording) has no key: decoding leaves it absent and encoding never writes it.
// The model carries values unchanged; it only derives the measurement mode and the start time of a
// night-time measurement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataMeasurement.h"
#include "data/VitalSelectedUserId.h"

namespace vantaline {

struct BloodPressureVitalDataModel {
  std::optional<int64_t> userId;
  std::optional<DataMeasurement> systolicBloodPressure;
  std::optional<DataMeasurement> diastolicBloodPressure;
  std::optional<DataMeasurement> pulse;
  std::optional<DataMeasurement> positioningIndicator;
  std::optional<DataMeasurement> roomTemperature;
  std::optional<DataMeasurement> irregularHeartbeatSymbol;
  std::optional<DataMeasurement> movementErrorSymbol;
  std::optional<DataMeasurement> cuffWrapGuide;
  std::optional<DataMeasurement> continuousMeasurementTimes;
  std::optional<DataMeasurement> artifactDetectionTimes;
  std::optional<DataMeasurement> kenOutIrregularPulseBackFew;
  std::optional<DataMeasurement> irregularPulseDetectionFlag;
  std::optional<DataMeasurement> movementDetectionFlag;
  std::optional<DataMeasurement> cuffWrapDetectionFlag;
  std::optional<DataMeasurement> meanArterialPressure;
  std::optional<DataMeasurement> pulseRateRangeDetectionFlag;
  std::optional<DataMeasurement> measurementPositonDetectionFlag;
  std::optional<DataMeasurement> measurementPostureGuide;
  std::optional<DataMeasurement> equipmentInternalTemperature;
  std::optional<DataMeasurement> measurementStartingMethod;
  std::optional<DataMeasurement> measurementMETs;
  std::optional<DataMeasurement> measurementDateEnable;
  std::optional<DataMeasurement> measurementErrorDetails;
  std::optional<DataMeasurement> measurementErrorCode;
  std::optional<DataMeasurement> atrialFibrillationDetectionFlag;
  std::optional<DataMeasurement> bloodPressureTimeDifference;
  std::optional<DataMeasurement> irregularHeartBeatDetectionTimes;
  std::optional<DataMeasurement> measurementModeRawValue;
  std::optional<DataMeasurement> atrialFibrillationMode;
  std::optional<DataMeasurement> measurementKindNightMode;
  std::optional<DataMeasurement> errorCodeNightMode;
  std::optional<DataMeasurement> countMeasurementSuccessNightMode;
  std::optional<DataMeasurement> countMeasurementErrorNightMode;
  std::optional<DataMeasurement> measurementStartDateNightMode;
  std::optional<DataMeasurement> displayedErrorCodeNightMode;
  std::optional<int64_t> systolicBloodPressureForTH;
  std::optional<int64_t> diastolicBloodPressureForTH;
  std::optional<int64_t> meanArterialPressureForTH;
  std::optional<int64_t> pulseForTH;
  std::optional<int64_t> sequenceNoForTH;
  std::optional<int64_t> movementErrorSymbolForTH;
  std::optional<int64_t> measurementPositonDetectionFlagForTH;
  std::optional<int64_t> cuffWrapDetectionFlagForTH;
  std::optional<int64_t> irregularPulseDetectionFlagForTH;
  std::optional<PPWDataMeasurement> ppwData;
  std::optional<DataMeasurement> ppwDataMeasurementInternalError;
  std::optional<DataMeasurement> ppwDataDisplayedErrorNo;
  std::optional<DataMeasurement> ppwDataNoOfMeasurements;
  std::optional<DataMeasurement> ppwDataDeviceInternalError;
  std::optional<std::string> endDate;
  std::optional<int64_t> ordinalNo;
  std::optional<int64_t> sequenceNo;
  std::optional<std::string> startDate;
  std::optional<int64_t> totalNo;
  std::optional<std::string> ekgID;  // never decoded or encoded

  // The keyed fields in key order: the device items, then the record keys, then the ForTH fields.
  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("userId", self.userId);
    visit("0001", self.systolicBloodPressure);
    visit("0002", self.diastolicBloodPressure);
    visit("0003", self.pulse);
    visit("0004", self.positioningIndicator);
    visit("0005", self.roomTemperature);
    visit("0006", self.irregularHeartbeatSymbol);
    visit("0007", self.movementErrorSymbol);
    visit("0008", self.cuffWrapGuide);
    visit("000a", self.continuousMeasurementTimes);
    visit("000b", self.artifactDetectionTimes);
    visit("000c", self.kenOutIrregularPulseBackFew);
    visit("000d", self.irregularPulseDetectionFlag);
    visit("000e", self.movementDetectionFlag);
    visit("000f", self.cuffWrapDetectionFlag);
    visit("0010", self.meanArterialPressure);
    visit("0011", self.pulseRateRangeDetectionFlag);
    visit("0012", self.measurementPositonDetectionFlag);
    visit("0014", self.measurementPostureGuide);
    visit("0015", self.equipmentInternalTemperature);
    visit("0016", self.measurementStartingMethod);
    visit("0018", self.measurementMETs);
    visit("0019", self.measurementDateEnable);
    visit("0020", self.measurementErrorDetails);
    visit("0021", self.measurementErrorCode);
    visit("0023", self.atrialFibrillationDetectionFlag);
    visit("0024", self.bloodPressureTimeDifference);
    visit("0025", self.irregularHeartBeatDetectionTimes);
    visit("0026", self.measurementModeRawValue);
    visit("0027", self.atrialFibrillationMode);
    visit("0028", self.measurementKindNightMode);
    visit("0029", self.errorCodeNightMode);
    visit("002a", self.countMeasurementSuccessNightMode);
    visit("002b", self.countMeasurementErrorNightMode);
    visit("002c", self.measurementStartDateNightMode);
    visit("002d", self.displayedErrorCodeNightMode);
    visit("0030", self.ppwData);
    visit("e00020", self.ppwDataMeasurementInternalError);
    visit("e00021", self.ppwDataDisplayedErrorNo);
    visit("e0002e", self.ppwDataNoOfMeasurements);
    visit("e00031", self.ppwDataDeviceInternalError);
    visit("endDate", self.endDate);
    visit("ordinalNo", self.ordinalNo);
    visit("sequenceNo", self.sequenceNo);
    visit("startDate", self.startDate);
    visit("totalNo", self.totalNo);
    visit("systolicBloodPressureForTH", self.systolicBloodPressureForTH);
    visit("diastolicBloodPressureForTH", self.diastolicBloodPressureForTH);
    visit("meanArterialPressureForTH", self.meanArterialPressureForTH);
    visit("pulseForTH", self.pulseForTH);
    visit("sequenceNoForTH", self.sequenceNoForTH);
    visit("movementErrorSymbolForTH", self.movementErrorSymbolForTH);
    visit("measurementPositonDetectionFlagForTH", self.measurementPositonDetectionFlagForTH);
    visit("cuffWrapDetectionFlagForTH", self.cuffWrapDetectionFlagForTH);
    visit("irregularPulseDetectionFlagForTH", self.irregularPulseDetectionFlagForTH);
  }

  static platform::Result<BloodPressureVitalDataModel> decode(const platform::Value& value) {
    return keyed::decode<BloodPressureVitalDataModel>(value);
  }
  platform::Dictionary encode() const { return keyed::encode(*this); }
  // The 55 key texts in key order; a text is a key only when it equals one of them exactly.
  static const std::vector<std::string>& codingKeys();
  static bool isCodingKey(std::string_view text);

  // The mode from the integer reading of measurementModeRawValue: 0x0001 -> 1, 0x0202 -> 2,
  // 0x0802 -> 3, 0x0A02 -> 4, 0x0004 -> 5, anything else or nothing -> 0.
  int64_t measurementMode() const;
  // The date reading of measurementStartDateNightMode: whole seconds since 1970, 0 for none.
  int64_t measurementStartDateNightModeInterval() const;

  friend bool operator==(const BloodPressureVitalDataModel&,
                         const BloodPressureVitalDataModel&) = default;
};

static_assert(VitalSelectedUserId<BloodPressureVitalDataModel>);

}  // namespace vantaline
