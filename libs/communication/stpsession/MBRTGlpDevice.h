// MBRTGlpDevice: the standard-mode session of a glucose meter (profile 1), a single-user device
// whose settings and records all belong to user 1. Its device-setting step counts the records on
// the meter (setting 0x100F: 2 when there is at least one, else 0); its measurement step counts
// all records, counts those from the resume point ("nextSequenceNo" of the resume record, in
// setting 0x21808001) and reads them through the Record Access Control Point, then writes the
// next resume point to out setting 0x21808001, from which the base builds the resume record
// handed back. A measurement without a context is reported without its meal item.
#pragma once

#include <cstdint>
#include <memory>

#include "stp/GlucoseFeatureAnalyzer.h"
#include "stp/GlucoseMeasurementAnalyzer.h"
#include "stp/GlucoseMeasurementContextAnalyzer.h"
#include "stp/ZKMGlsMeasurementListener.h"
#include "stp/ZKMRacpNumberOfStoredRecordsListener.h"
#include "stpsession/MBRTStpDevice.h"
#include "stpsession/MBRTStpProfileActions.h"

namespace velmo {

class MBRTGlpDevice : public MBRTStpDevice {
 public:
  static std::shared_ptr<MBRTGlpDevice> create(const std::shared_ptr<ZKMDevice>& device) {
    return make<MBRTGlpDevice>(device, PROFILE_GLP);
  }

  void initCommunicationProperty() override;

  // Builds, counts and delivers one record (feature and measurement required, context optional);
  // a record that cannot be built is counted as read and lost, not delivered.
  void analyzeVitalData(const GlucoseFeatureAnalyzer& feature,
                        const GlucoseMeasurementAnalyzer& measurement,
                        const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& context);
  // The record without its meal item; nullopt when its time cannot be made, or when its
  // concentration is no number and no high or low result explains it.
  static std::optional<platform::Dictionary> analyzeMeasurementData(
      const GlucoseFeatureAnalyzer& feature,
      const GlucoseMeasurementAnalyzer& measurement);
  // At most the meal item "0902".
  static platform::Dictionary analyzeMeasurementContextData(
      const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& context);

  int64_t mStoredDataTotalNumber = -1;
  int64_t mUnsendStoredDataTotalNumber = -1;
  int64_t mSendStoredDataTotalNumber = -1;
  int64_t mUnsendSequenceNumber = -1;
  int64_t mFirstSequenceNumber = -1;
  int64_t mLastSequenceNumber = -1;
  int64_t mDeficitSequenceNumber = -1;

  ActionBlock getNumberOfStoredRecords, checkNumberOfStoredRecordsResult,
      getNumberOfUnsentStoredRecords, checkNumberOfUnsentStoredRecordsResult, getMeasurement,
      onGetMeasurement, onFinishGetMeasurement;

 protected:
  friend class MBRTStpDevice;
  MBRTGlpDevice(std::shared_ptr<ZKMDevice> device, int64_t profile)
      : MBRTStpDevice(std::move(device), profile) {}

  void createActions() override;
  void initStateMachineGettingDeviceSettingProfile(const std::shared_ptr<Region>& region) override;
  void initStateMachineReadingMeasurementProfile(const std::shared_ptr<Region>& region) override;
  const char* logTag() const override { return "MBRTGlpDevice"; }
};

// "EVT_ON_GET_NUMBER_OF_STORED_RECORDS" with [count, success].
class MBRTGlsRacpNumberOfStoredRecordsCallback : public MBRTStpRecordCountCallback {
 public:
  explicit MBRTGlsRacpNumberOfStoredRecordsCallback(const std::shared_ptr<MBRTStpDevice>& device)
      : MBRTStpRecordCountCallback(device, "EVT_ON_GET_NUMBER_OF_STORED_RECORDS") {}
};

// "EVT_ON_GET_NUMBER_OF_UNSENT_STORED_RECORDS" with [count, success].
class MBRTGlsRacpNumberOfUnsentStoredRecordsCallback : public MBRTStpRecordCountCallback {
 public:
  explicit MBRTGlsRacpNumberOfUnsentStoredRecordsCallback(
      const std::shared_ptr<MBRTStpDevice>& device)
      : MBRTStpRecordCountCallback(device, "EVT_ON_GET_NUMBER_OF_UNSENT_STORED_RECORDS") {}
};

// "EVT_ON_GET_MEASUREMENT" with [feature, measurement, context]; a successful finish posts
// "EVT_ON_FINISH_GET_MEASUREMENT" with [YES], a failed one cancels with code 18 (0x12).
class MBRTGlsMeasurementCallback
    : public MBRTStpMeasurementCallback<ZKMGlsMeasurementListener,
                                        GlucoseFeatureAnalyzer,
                                        GlucoseMeasurementAnalyzer,
                                        GlucoseMeasurementContextAnalyzer> {
 public:
  using MBRTStpMeasurementCallback::MBRTStpMeasurementCallback;
};

}  // namespace velmo
