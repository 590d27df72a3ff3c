// MBRTPlxpDevice: the standard-mode session of a pulse oximeter (profile 5) with spot-check
// measurements. Its device-setting step is that of the blood-pressure session; its measurement
// step counts the records stored on the device, reads the spot-check measurements (the live
// reading in authentication mode and the stored records) and, when a stored record arrived,
// deletes the device's storage. The time is written right after enabling Current Time
// notifications.
//
// A record whose SpO2 is a special SFLOAT value is dropped with a warning and counted as lost; a
// special pulse rate or pulse amplitude index is left out of the record.
#pragma once

#include <memory>

#include "stp/PulseOximeterFeaturesAnalyzer.h"
#include "stp/PulseOximeterSpotCheckMeasurementAnalyzer.h"
#include "stp/ZKMPlxsMeasurementListener.h"
#include "stp/ZKMRacpDeleteStoredRecordsListener.h"
#include "stp/ZKMRacpNumberOfStoredRecordsListener.h"
#include "stpsession/MBRTStpDevice.h"
#include "stpsession/MBRTStpProfileActions.h"

namespace velmo {

class MBRTPlxpDevice : public MBRTStpDevice {
 public:
  static std::shared_ptr<MBRTPlxpDevice> create(const std::shared_ptr<ZKMDevice>& device) {
    return make<MBRTPlxpDevice>(device, PROFILE_PLXP);
  }

  bool isNeedNotifyCurrentTime() override { return false; }
  void initCommunicationProperty() override;

  void analyzeVitalData(const PulseOximeterFeaturesAnalyzer& features,
                        const PulseOximeterSpotCheckMeasurementAnalyzer& measurement);

  bool mIsStoredRecordsReported() const { return mIsStoredRecordsReported_; }
  int64_t mUnsentDataTotalNumber() const { return mUnsentDataTotalNumber_; }

  ActionBlock makeDeviceSetting, getNumberOfStoredRecords, checkNumberOfStoredRecordsResult,
      getMeasurement, onGetMeasurement, deleteStoredRecords;

 protected:
  friend class MBRTStpDevice;
  MBRTPlxpDevice(std::shared_ptr<ZKMDevice> device, int64_t profile)
      : MBRTStpDevice(std::move(device), profile) {}

  void createActions() override;
  void initStateMachineGettingDeviceSettingProfile(const std::shared_ptr<Region>& region) override;
  void initStateMachineReadingMeasurementProfile(const std::shared_ptr<Region>& region) override;
  const char* logTag() const override { return "MBRTPlxpDevice"; }

 private:
  bool mIsStoredRecordsReported_ = false;
  int64_t mUnsentDataTotalNumber_ = -1;
};

// "EVT_ON_GET_MEASUREMENT" with [features, measurement]; a successful finish posts
// "EVT_ON_FINISH_GET_MEASUREMENT" with [YES], a failed one cancels with code 0x12.
class MBRTPlxsMeasurementCallback
    : public MBRTStpMeasurementCallback<ZKMPlxsMeasurementListener,
                                        PulseOximeterFeaturesAnalyzer,
                                        PulseOximeterSpotCheckMeasurementAnalyzer> {
 public:
  using MBRTStpMeasurementCallback::MBRTStpMeasurementCallback;
};

// "EVT_ON_GET_NUMBER_OF_STORED_RECORDS" with [count, success].
class MBRTPlxsRacpNumberOfStoredRecordsCallback : public MBRTStpRecordCountCallback {
 public:
  explicit MBRTPlxsRacpNumberOfStoredRecordsCallback(const std::shared_ptr<MBRTStpDevice>& device)
      : MBRTStpRecordCountCallback(device, "EVT_ON_GET_NUMBER_OF_STORED_RECORDS") {}
};

// "EVT_ON_DELETE_STORED_RECORDS" with [YES]; a failure cancels with code 0x12.
class MBRTPlxsRacpDeleteStoredRecordsCallback : public MBRTStpSigCallbackBase,
                                                public ZKMRacpDeleteStoredRecordsListener {
 public:
  using MBRTStpSigCallbackBase::MBRTStpSigCallbackBase;
  void onDelete(bool isSuccess) override;
};

}  // namespace velmo
