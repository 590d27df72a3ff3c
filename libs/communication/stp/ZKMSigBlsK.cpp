#include "stp/ZKMSigBlsK.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
using platform::bluetooth::BluetoothUUID;
constexpr const char* TAG = "ZKMSigBlsK";

BluetoothUUID service() {
  return BluetoothUUID::parse(BLEServiceUuids::BLOOD_PRESSURE_K());
}
BluetoothUUID feature() {
  return BluetoothUUID::parse(BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_FEATURE());
}
BluetoothUUID measurement() {
  return BluetoothUUID::parse(BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_MEASUREMENT());
}
}  // namespace

std::shared_ptr<ZKMSigBlsK> ZKMSigBlsK::create(std::shared_ptr<ZKMBleGattInterface> gattInterface) {
  auto driver = std::make_shared<ZKMSigBlsK>(std::move(gattInterface));
  driver->enableMeasurement(false);
  return driver;
}

ZKMSigBlsK::ZKMSigBlsK(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : ZKMSigBase(std::move(gattInterface)) {}

bool ZKMSigBlsK::getMeasurement(std::shared_ptr<ZKMBlsKMeasurementListener> listener) {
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

bool ZKMSigBlsK::requestFeature() {
  std::lock_guard lock(mLock);
  auto weak = weakSelf<ZKMSigBlsK>();
  return mZkmBleGatt() &&
         mZkmBleGatt()->readCharacteristic(
             service(), feature(), [weak](const std::optional<platform::Data>& value, bool ok) {
               if (auto self = weak.lock())
                 self->onFeature(BloodPressureKFeatureAnalyzer::analyze(value), ok);
             });
}

bool ZKMSigBlsK::enableMeasurement(bool enable) {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  if (!enable)
    return mZkmBleGatt()->enableNotification(service(), measurement(), false, nullptr, nullptr);
  auto weak = weakSelf<ZKMSigBlsK>();
  return mZkmBleGatt()->enableNotification(
      service(), measurement(), true, nullptr,
      [weak](const std::optional<platform::Data>& value, bool ok) {
        if (auto self = weak.lock())
          self->onMeasurement(value, ok);
      });
}

bool ZKMSigBlsK::isGettingMeasurement() {
  std::lock_guard lock(mLock);
  return mProcessState_ == STATE_READING_FEATURE || mProcessState_ == STATE_WAITING_PART2 ||
         mProcessState_ == STATE_WAITING_PART3;
}

void ZKMSigBlsK::onFeature(const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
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
  mProcessState_ = STATE_WAITING_PART1;
  if (!enableMeasurement(true))
    callOnFinish(false);
}

void ZKMSigBlsK::onMeasurement(const std::optional<platform::Data>& value, bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(TAG, "onMeasurement", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_WAITING_PART1 && mProcessState_ != STATE_WAITING_PART2 &&
      mProcessState_ != STATE_WAITING_PART3)
    return;
  if (!isSuccess) {
    callOnFinish(false);
    return;
  }
  switch (mProcessState_) {
    case STATE_WAITING_PART1:
      mMeasurement1_ = BloodPressureKMeasurement1Analyzer::analyze(value);
      mProcessState_ = STATE_WAITING_PART2;
      break;
    case STATE_WAITING_PART2:
      mMeasurement2_ = BloodPressureKMeasurement2Analyzer::analyze(value);
      mProcessState_ = STATE_WAITING_PART3;
      break;
    default: {
      auto measurement3 = BloodPressureKMeasurement3Analyzer::analyze(value);
      mProcessState_ = STATE_IDLE;
      callOnMeasurement(mFeature_, mMeasurement1_, mMeasurement2_, measurement3);
      break;
    }
  }
}

void ZKMSigBlsK::callOnMeasurement(
    const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
    const std::shared_ptr<BloodPressureKMeasurement1Analyzer>& measurement1,
    const std::shared_ptr<BloodPressureKMeasurement2Analyzer>& measurement2,
    const std::shared_ptr<BloodPressureKMeasurement3Analyzer>& measurement3) {
  std::lock_guard lock(mLock);
  if (auto listener = mMeasurementListener_)
    listener->onGet(feature, measurement1, measurement2, measurement3);
}

void ZKMSigBlsK::callOnFinish(bool result) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(TAG, "callOnFinish", DebugLog::KIND_START_END, {"result = ", result});
  mProcessState_ = STATE_IDLE;
  if (auto listener = std::exchange(mMeasurementListener_, nullptr))
    listener->onFinish(result);
}

uint64_t ZKMSigBlsK::mProcessState() {
  std::lock_guard lock(mLock);
  return mProcessState_;
}

std::shared_ptr<BloodPressureKFeatureAnalyzer> ZKMSigBlsK::mFeature() {
  std::lock_guard lock(mLock);
  return mFeature_;
}

std::shared_ptr<ZKMBlsKMeasurementListener> ZKMSigBlsK::mMeasurementListener() {
  std::lock_guard lock(mLock);
  return mMeasurementListener_;
}

}  // namespace velmo
