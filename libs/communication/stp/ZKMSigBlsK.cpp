/*
 * Collects one reading from three successive values, using the process state as the part counter.
 * The base moves the state to STATE_WAITING_PART1 once the feature is in; onMeasurement then
 * stores two parts and delivers them along with the third.
 */
#include "stp/ZKMSigBlsK.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

ZKMSigBlsK::ZKMSigBlsK(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : ZKMSigBlsBase(std::move(gattInterface),
                    "ZKMSigBlsK",
                    BLEServiceUuids::BLOOD_PRESSURE_K(),
                    BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_FEATURE(),
                    BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_MEASUREMENT()) {}

bool ZKMSigBlsK::isGettingMeasurement() {
  std::lock_guard lock(mLock);
  // STATE_WAITING_PART1 is left out: the feature is in, but no part of a reading has come yet.
  return mProcessState_ == STATE_READING_FEATURE || mProcessState_ == STATE_WAITING_PART2 ||
         mProcessState_ == STATE_WAITING_PART3;
}

void ZKMSigBlsK::onMeasurement(const std::optional<platform::Data>& value, bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(mTag_, "onMeasurement", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_WAITING_PART1 && mProcessState_ != STATE_WAITING_PART2 &&
      mProcessState_ != STATE_WAITING_PART3)
    return;
  if (!isSuccess) {
    callOnFinish(false);
    return;
  }
  // The state runs 2, 3, 4 and back to 0, so a fourth value is dropped by the check above. A part
  // that does not parse still advances the state and is passed on as null; only isSuccess = false
  // breaks off the reading.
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
      // Set before the listener is called, so that onGet may start the next read at once. A
      // complete reading does not lead to onFinish.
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

}  // namespace velmo
