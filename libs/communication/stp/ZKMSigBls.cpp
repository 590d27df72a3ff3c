#include "stp/ZKMSigBls.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
using platform::bluetooth::BluetoothUUID;
constexpr const char* TAG = "ZKMSigBls";

BluetoothUUID service() {
  return BluetoothUUID::parse(BLEServiceUuids::BLOOD_PRESSURE());
}
BluetoothUUID feature() {
  return BluetoothUUID::parse(BLECharacteristicUuids::BLOOD_PRESSURE_FEATURE());
}
BluetoothUUID measurement() {
  return BluetoothUUID::parse(BLECharacteristicUuids::BLOOD_PRESSURE_MEASUREMENT());
}
}  // namespace

std::shared_ptr<ZKMSigBls> ZKMSigBls::create(std::shared_ptr<ZKMBleGattInterface> gattInterface) {
  auto driver = std::make_shared<ZKMSigBls>(std::move(gattInterface));
  driver->enableMeasurement(false);
  return driver;
}

ZKMSigBls::ZKMSigBls(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : ZKMSigBase(std::move(gattInterface)) {}

bool ZKMSigBls::getMeasurement(std::shared_ptr<ZKMBlsMeasurementListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(TAG, "getMeasurement", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  mMeasurementListener_ = std::move(listener);
  mProcessState_ = STATE_READING_FEATURE;
  bool started = requestFeature();
  if (!started) {
    mMeasurementListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(TAG, "getMeasurement", DebugLog::KIND_END, {"result = ", started});
  return started;
}

bool ZKMSigBls::requestFeature() {
  std::lock_guard lock(mLock);
  auto weak = weakSelf<ZKMSigBls>();
  return mZkmBleGatt() &&
         mZkmBleGatt()->readCharacteristic(
             service(), feature(), [weak](const std::optional<platform::Data>& value, bool ok) {
               if (auto self = weak.lock())
                 self->onFeature(BloodPressureFeatureAnalyzer::analyze(value), ok);
             });
}

bool ZKMSigBls::enableMeasurement(bool enable) {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  if (!enable)
    return mZkmBleGatt()->enableNotification(service(), measurement(), false, nullptr, nullptr);
  auto weak = weakSelf<ZKMSigBls>();
  return mZkmBleGatt()->enableNotification(
      service(), measurement(), true, nullptr,
      [weak](const std::optional<platform::Data>& value, bool ok) {
        if (auto self = weak.lock())
          self->onMeasurement(BloodPressureMeasurementAnalyzer::analyze(value), ok);
      });
}

void ZKMSigBls::onFeature(const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
                          bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(TAG, "onFeature", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_READING_FEATURE)
    return;
  mFeature_ = feature;
  if (!isSuccess || !feature) {
    callOnFinish(false);
    return;
  }
  mProcessState_ = STATE_RECEIVING_MEASUREMENTS;
  if (!enableMeasurement(true))
    callOnFinish(false);
}

void ZKMSigBls::onMeasurement(const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement,
                              bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(TAG, "onMeasurement", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_RECEIVING_MEASUREMENTS)
    return;
  if (measurement && isSuccess && mFeature_)
    callOnMeasurement(mFeature_, measurement);
  else
    callOnFinish(false);
}

void ZKMSigBls::callOnMeasurement(
    const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
    const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement) {
  std::lock_guard lock(mLock);
  if (auto listener = mMeasurementListener_)
    listener->onGet(feature, measurement);
}

void ZKMSigBls::callOnFinish(bool result) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(TAG, "callOnFinish", DebugLog::KIND_START_END, {"result = ", result});
  mProcessState_ = STATE_IDLE;
  if (auto listener = std::exchange(mMeasurementListener_, nullptr))
    listener->onFinish(result);
}

uint64_t ZKMSigBls::mProcessState() {
  std::lock_guard lock(mLock);
  return mProcessState_;
}

std::shared_ptr<BloodPressureFeatureAnalyzer> ZKMSigBls::mFeature() {
  std::lock_guard lock(mLock);
  return mFeature_;
}

std::shared_ptr<ZKMBlsMeasurementListener> ZKMSigBls::mMeasurementListener() {
  std::lock_guard lock(mLock);
  return mMeasurementListener_;
}

}  // namespace velmo
