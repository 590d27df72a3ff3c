// MBRTBlpDevice: the standard-mode session of a blood-pressure monitor (profile 2). Its
// device-setting step contributes setting 0x100F of user 1 (value 0); its measurement step reads
// the Blood Pressure Measurement records the monitor indicates and hands each one, as a record of
// its user, to the application. The read has no end of its own: the link device reports its
// successful end when the connection ends.
//
// A record is kept only for a user of the request's user list (user ID 0 counts as 255, no user
// ID as 1, IDs of 128 and above never match) and only with a valid time stamp. A record whose
// systolic or diastolic pressure is a special SFLOAT value is dropped with a warning; a special
// mean arterial pressure or pulse rate is left out of the record.
#pragma once

#include <memory>

#include "stp/BloodPressureFeatureAnalyzer.h"
#include "stp/BloodPressureMeasurementAnalyzer.h"
#include "stp/ZKMSigBls.h"
#include "stpsession/MBRTStpDevice.h"
#include "stpsession/MBRTStpProfileActions.h"

namespace velmo {

class MBRTBlpDevice : public MBRTStpDevice {
 public:
  static std::shared_ptr<MBRTBlpDevice> create(const std::shared_ptr<ZKMDevice>& device) {
    return make<MBRTBlpDevice>(device, PROFILE_BLP);
  }

  bool isNeedNotifyBatteryLevel() override { return true; }
  bool isNeedGetMeasurementForDeviceSetting() override { return true; }

  // Builds the record of one measurement and delivers it (or drops it).
  void analyzeVitalData(const BloodPressureFeatureAnalyzer& feature,
                        const BloodPressureMeasurementAnalyzer& measurement);

  // Blocks of the session's two regions.
  ActionBlock makeDeviceSetting, getMeasurement, onGetMeasurement;

 protected:
  friend class MBRTStpDevice;
  MBRTBlpDevice(std::shared_ptr<ZKMDevice> device, int64_t profile)
      : MBRTStpDevice(std::move(device), profile) {}

  void createActions() override;
  void initStateMachineGettingDeviceSettingProfile(const std::shared_ptr<Region>& region) override;
  void initStateMachineReadingMeasurementProfile(const std::shared_ptr<Region>& region) override;
  const char* logTag() const override { return "MBRTBlpDevice"; }
};

// "EVT_ON_GET_MEASUREMENT" with [feature, measurement]; a successful finish posts
// "EVT_ON_FINISH_GET_MEASUREMENT" with [YES], a failed one cancels with code 0x12.
class MBRTBlsMeasurementCallback
    : public MBRTStpMeasurementCallback<ZKMBlsMeasurementListener,
                                        BloodPressureFeatureAnalyzer,
                                        BloodPressureMeasurementAnalyzer> {
 public:
  using MBRTStpMeasurementCallback::MBRTStpMeasurementCallback;
};

// The standard-mode device-setting region of the blood-pressure and pulse-oximeter sessions:
// "MAKING_DEVICE_SETTING_PROFILE" (entry makeDeviceSetting) completes into the sink
// "END_READING_DEVICE_SETTING".
void buildMakingDeviceSettingRegion(const std::shared_ptr<Region>& region,
                                    const ActionBlock& makeDeviceSetting);

// The blood-pressure status items ("000e"/"0007", "000f"/"0008", "000d"/"0006", "0011", "0012")
// for those detections the feature supports.
template <typename Status, typename Feature>
void addBloodPressureStatusItems(platform::Dictionary& record,
                                 const Status& status,
                                 const Feature& feature);

}  // namespace velmo

#include "stpsession/MBRTStpVitalData.h"

namespace velmo {

template <typename Status, typename Feature>
void addBloodPressureStatusItems(platform::Dictionary& record,
                                 const Status& status,
                                 const Feature& feature) {
  if (feature.bodyMovementDetectionSupportBit == 1) {
    record.set("000e", MBRTStpVitalData::item(status.bodyMovementDetectionFlag, 0, 0));
    record.set("0007", MBRTStpVitalData::item(status.bodyMovementDetectionFlag, 0, 0));
  }
  if (feature.cuffFitDetectionSupportBit == 1) {
    int64_t fits = status.cuffFitDetectionFlag == 0 ? 1 : 0;
    record.set("000f", MBRTStpVitalData::item(fits, 0, 0));
    record.set("0008", MBRTStpVitalData::item(fits, 0, 0));
  }
  if (feature.irregularPulseDetectionSupportBit == 1) {
    record.set("000d", MBRTStpVitalData::item(status.irregularPulseDetectionFlag, 0, 0));
    record.set("0006", MBRTStpVitalData::item(status.irregularPulseDetectionFlag, 0, 0));
  }
  if (feature.pulseRateRangeDetectionSupportBit == 1)
    record.set("0011", MBRTStpVitalData::item(status.pulseRangeDetectionFlags, 0, 0));
  if (feature.measurementPositionDetectionSupportBit == 1)
    record.set("0012", MBRTStpVitalData::item(status.measurementPositionDetectionFlag, 0, 0));
}

}  // namespace velmo
