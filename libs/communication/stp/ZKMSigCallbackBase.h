// ZKMSigCallbackBase and its adapters: the listeners that the standard-profile link device hands
// to its service drivers. Each adapter turns every driver result into an event of the device
// access object's machine, posted asynchronously with its values in a list (a missing record as
// the null object, flags and counts as numbers), so that all results are handled by the actions
// of "STP_MODE" on the machine's queue in the order of posting. An adapter keeps no state.
//
// An adapter refers to the access object weakly: the object owns the link device, which owns the
// drivers, which keep their last listener; a strong reference would keep the object alive for
// ever. A result arriving after the object is gone is dropped.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "stp/ZKMGlsMeasurementListener.h"
#include "stp/ZKMPlxsMeasurementListener.h"
#include "stp/ZKMRacpDeleteStoredRecordsListener.h"
#include "stp/ZKMRacpNumberOfStoredRecordsListener.h"
#include "stp/ZKMSigBas.h"
#include "stp/ZKMSigBls.h"
#include "stp/ZKMSigBlsK.h"
#include "stp/ZKMSigCts.h"
#include "stp/ZKMSigDis.h"

namespace velmo {

class ZKMBleDevice;

class ZKMSigCallbackBase : public platform::Object {
 public:
  // An adapter for the access object, held weakly.
  explicit ZKMSigCallbackBase(const std::shared_ptr<ZKMBleDevice>& zkmDevice)
      : mZkmBleDevice(zkmDevice) {}

 protected:
  // Posts the event with its argument list to the access object, when it still exists.
  void post(const char* event, platform::Array arguments) const;

  std::weak_ptr<ZKMBleDevice> mZkmBleDevice;
};

class ZKMSystemIdGetCallback : public ZKMSigCallbackBase, public ZKMSystemIdGetListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onGet(const std::shared_ptr<SystemIdAnalyzer>& systemId, bool isSuccess) override;
};

class ZKMCurrentTimeSetCallback : public ZKMSigCallbackBase, public ZKMCurrentTimeSetListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onSet(bool isSuccess) override;
};

class ZKMCurrentTimeNotifyCallback : public ZKMSigCallbackBase,
                                     public ZKMCurrentTimeNotifyListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onEnable(bool isSuccess) override;
  void onGet(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime, bool isSuccess) override;
};

class ZKMBatteryLevelCallback : public ZKMSigCallbackBase, public ZKMBatteryLevelListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onGet(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel, bool isSuccess) override;
};

class ZKMBlsMeasurementCallback : public ZKMSigCallbackBase, public ZKMBlsMeasurementListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onGet(const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
             const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement) override;
  void onFinish(bool result) override;
};

class ZKMBlsKMeasurementCallback : public ZKMSigCallbackBase, public ZKMBlsKMeasurementListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onGet(const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
             const std::shared_ptr<BloodPressureKMeasurement1Analyzer>& measurement1,
             const std::shared_ptr<BloodPressureKMeasurement2Analyzer>& measurement2,
             const std::shared_ptr<BloodPressureKMeasurement3Analyzer>& measurement3) override;
  void onFinish(bool result) override;
};

class ZKMGlsMeasurementCallback : public ZKMSigCallbackBase, public ZKMGlsMeasurementListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onGet(const std::shared_ptr<GlucoseFeatureAnalyzer>& feature,
             const std::shared_ptr<GlucoseMeasurementAnalyzer>& measurement,
             const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& measurementContext) override;
  void onFinish(bool isSuccess) override;
};

class ZKMGlsRacpNumberOfStoredRecordsCallback : public ZKMSigCallbackBase,
                                                public ZKMRacpNumberOfStoredRecordsListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onGet(int32_t numberOfStoredRecords, bool isSuccess) override;
};

class ZKMPlxsMeasurementCallback : public ZKMSigCallbackBase, public ZKMPlxsMeasurementListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onGet(
      const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
      const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& measurement) override;
  void onFinish(bool isSuccess) override;
};

class ZKMPlxsRacpDeleteStoredRecordsCallback : public ZKMSigCallbackBase,
                                               public ZKMRacpDeleteStoredRecordsListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onDelete(bool isSuccess) override;
};

class ZKMPlxsRacpNumberOfStoredRecordsCallback : public ZKMSigCallbackBase,
                                                 public ZKMRacpNumberOfStoredRecordsListener {
 public:
  using ZKMSigCallbackBase::ZKMSigCallbackBase;
  void onGet(int32_t numberOfStoredRecords, bool isSuccess) override;
};

}  // namespace velmo
