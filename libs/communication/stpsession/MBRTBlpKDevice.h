// MBRTBlpKDevice: the standard-mode session of a blood-pressure monitor that sends its readings
// through the maker's three-part blood-pressure service. Built like MBRTBlpDevice (same regions,
// hooks and device-setting step); every reading is reported under user 1 whatever its user ID
// and the request's user list, a reading without a valid time stamp is reported without dates, a
// pressure or pulse whose mantissa is 0 is reported as -2147483648 with exponent 0, and the
// warning, cuff-use and patient-identifier fields become out settings of user 0. A reading whose
// systolic or diastolic value is a special SFLOAT value is dropped with a warning; a special mean
// arterial pressure or pulse rate is left out.
#pragma once

#include <memory>

#include "stp/BloodPressureKFeatureAnalyzer.h"
#include "stp/BloodPressureKMeasurement1Analyzer.h"
#include "stp/BloodPressureKMeasurement2Analyzer.h"
#include "stp/BloodPressureKMeasurement3Analyzer.h"
#include "stp/ZKMSigBlsK.h"
#include "stpsession/MBRTStpDevice.h"
#include "stpsession/MBRTStpProfileActions.h"

namespace velmo {

class MBRTBlpKDevice : public MBRTStpDevice {
 public:
  // The device creator knows no profile number for this session; the caller chooses it.
  static std::shared_ptr<MBRTBlpKDevice> create(const std::shared_ptr<ZKMDevice>& device,
                                                int64_t profile) {
    return make<MBRTBlpKDevice>(device, profile);
  }

  bool isNeedNotifyBatteryLevel() override { return true; }
  bool isNeedGetMeasurementForDeviceSetting() override { return true; }

  void analyzeVitalData(const BloodPressureKFeatureAnalyzer& feature,
                        const BloodPressureKMeasurement1Analyzer& measurement1,
                        const BloodPressureKMeasurement2Analyzer& measurement2,
                        const BloodPressureKMeasurement3Analyzer& measurement3);

  ActionBlock makeDeviceSetting, getMeasurement, onGetMeasurement;

 protected:
  friend class MBRTStpDevice;
  MBRTBlpKDevice(std::shared_ptr<ZKMDevice> device, int64_t profile)
      : MBRTStpDevice(std::move(device), profile) {}

  void createActions() override;
  void initStateMachineGettingDeviceSettingProfile(const std::shared_ptr<Region>& region) override;
  void initStateMachineReadingMeasurementProfile(const std::shared_ptr<Region>& region) override;
  const char* logTag() const override { return "MBRTBlpKDevice"; }
};

// "EVT_ON_GET_MEASUREMENT" with [feature, part 1, part 2, part 3]; the finish as
// MBRTBlsMeasurementCallback.
class MBRTBlsKMeasurementCallback
    : public MBRTStpMeasurementCallback<ZKMBlsKMeasurementListener,
                                        BloodPressureKFeatureAnalyzer,
                                        BloodPressureKMeasurement1Analyzer,
                                        BloodPressureKMeasurement2Analyzer,
                                        BloodPressureKMeasurement3Analyzer> {
 public:
  using MBRTStpMeasurementCallback::MBRTStpMeasurementCallback;
};

}  // namespace velmo
