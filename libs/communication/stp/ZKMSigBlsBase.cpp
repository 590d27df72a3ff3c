/*
 * Runs the part of a blood-pressure read that does not depend on the reading format.
 * getMeasurement stores the listener and requests the feature, onFeature checks it and subscribes,
 * and from then on values go straight to the driver's onMeasurementValue. callOnFinish is the
 * common way out on failure. State, listener and feature change only under the recursive lock,
 * which is also held while a listener runs, so a listener may call back into the driver on the
 * same thread.
 */
#include "stp/ZKMSigBlsBase.h"

#include <utility>

#include "stp/ZKMSigBls.h"
#include "stp/ZKMSigBlsK.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

template <typename Driver, typename FeatureAnalyzer, typename Listener>
std::shared_ptr<Driver> ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::create(
    std::shared_ptr<ZKMBleGattInterface> gattInterface) {
  auto driver = std::make_shared<Driver>(std::move(gattInterface));
  // The result is ignored: a driver is returned even without a GATT interface, and its
  // getMeasurement then returns false.
  driver->enableMeasurement(false);
  return driver;
}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::ZKMSigBlsBase(
    std::shared_ptr<ZKMBleGattInterface> gattInterface,
    const char* tag,
    const std::string& serviceUuid,
    const std::string& featureUuid,
    const std::string& measurementUuid)
    : ZKMSigBase(std::move(gattInterface)),
      mTag_(tag),
      mServiceUuid_(platform::bluetooth::BluetoothUUID::parse(serviceUuid)),
      mFeatureUuid_(platform::bluetooth::BluetoothUUID::parse(featureUuid)),
      mMeasurementUuid_(platform::bluetooth::BluetoothUUID::parse(measurementUuid)) {}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
bool ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::getMeasurement(
    std::shared_ptr<Listener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(mTag_, "getMeasurement", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  mMeasurementListener_ = std::move(listener);
  // onFeature drops a result in any other state, so listener and state must be in place before the
  // request goes out.
  mProcessState_ = STATE_READING_FEATURE;
  bool started = requestFeature();
  // Undoes the two assignments above so that the driver can be used again. The caller learns of
  // this failure from the return value alone; onFinish is not called.
  if (!started) {
    mMeasurementListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(mTag_, "getMeasurement", DebugLog::KIND_END, {"result = ", started});
  return started;
}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
bool ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::requestFeature() {
  std::lock_guard lock(mLock);
  auto weak = weakSelf<Driver>();
  // A null interface makes the whole expression false, which getMeasurement treats as a request
  // that was not sent.
  return mZkmBleGatt() && mZkmBleGatt()->readCharacteristic(
                              mServiceUuid_, mFeatureUuid_,
                              [weak](const std::optional<platform::Data>& value, bool ok) {
                                if (auto self = weak.lock())
                                  self->onFeature(FeatureAnalyzer::analyze(value), ok);
                              });
}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
bool ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::enableMeasurement(bool enable) {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  if (!enable) {
    return mZkmBleGatt()->enableNotification(mServiceUuid_, mMeasurementUuid_, false, nullptr,
                                             nullptr);
  }
  auto weak = weakSelf<Driver>();
  // The null argument is the slot for the subscription's outcome, so only values come back through
  // a callback here.
  return mZkmBleGatt()->enableNotification(
      mServiceUuid_, mMeasurementUuid_, true, nullptr,
      [weak](const std::optional<platform::Data>& value, bool ok) {
        if (auto self = weak.lock())
          self->onMeasurementValue(value, ok);
      });
}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
void ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::onFeature(
    const std::shared_ptr<FeatureAnalyzer>& feature,
    bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(mTag_, "onFeature", DebugLog::KIND_START_END);
  // Drops a late or repeated feature result, which would otherwise restart the subscription in the
  // middle of a read.
  if (mProcessState_ != STATE_READING_FEATURE)
    return;
  // Stored before the check, so a failed read also replaces the feature of an earlier one,
  // possibly with null.
  mFeature_ = feature;
  if (!isSuccess || !feature) {
    callOnFinish(false);
    return;
  }
  // Must come before the subscription: both drivers drop values in STATE_READING_FEATURE, so the
  // first one could be lost.
  mProcessState_ = STATE_AFTER_FEATURE;
  if (!enableMeasurement(true))
    callOnFinish(false);
}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
void ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::callOnFinish(bool result) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(mTag_, "callOnFinish", DebugLog::KIND_START_END, {"result = ", result});
  // The state is idle and the field empty before the listener runs. onFinish can thus start a new
  // read whose listener is not wiped afterwards, and a second call here finds nobody to notify.
  mProcessState_ = STATE_IDLE;
  if (auto listener = std::exchange(mMeasurementListener_, nullptr))
    listener->onFinish(result);
}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
uint64_t ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::mProcessState() {
  std::lock_guard lock(mLock);
  return mProcessState_;
}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
std::shared_ptr<FeatureAnalyzer> ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::mFeature() {
  // The feature outlives its read, since callOnFinish does not clear it.
  std::lock_guard lock(mLock);
  return mFeature_;
}

template <typename Driver, typename FeatureAnalyzer, typename Listener>
std::shared_ptr<Listener> ZKMSigBlsBase<Driver, FeatureAnalyzer, Listener>::mMeasurementListener() {
  std::lock_guard lock(mLock);
  return mMeasurementListener_;
}

// The template bodies live in this source file, so each driver needs its own instantiation here;
// without it, its users would not link.
template class ZKMSigBlsBase<ZKMSigBls, BloodPressureFeatureAnalyzer, ZKMBlsMeasurementListener>;
template class ZKMSigBlsBase<ZKMSigBlsK, BloodPressureKFeatureAnalyzer, ZKMBlsKMeasurementListener>;

}  // namespace velmo
