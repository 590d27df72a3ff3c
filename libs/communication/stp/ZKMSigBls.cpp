/*
 * Supplies the blood-pressure driver's UUIDs and its measurement step, while the shared base runs
 * the feature read and the subscription that lead up to it.
 */
#include "stp/ZKMSigBls.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

ZKMSigBls::ZKMSigBls(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : ZKMSigBlsBase(std::move(gattInterface),
                    "ZKMSigBls",
                    BLEServiceUuids::BLOOD_PRESSURE(),
                    BLECharacteristicUuids::BLOOD_PRESSURE_FEATURE(),
                    BLECharacteristicUuids::BLOOD_PRESSURE_MEASUREMENT()) {}

void ZKMSigBls::onMeasurementValue(const std::optional<platform::Data>& value, bool isSuccess) {
  onMeasurement(BloodPressureMeasurementAnalyzer::analyze(value), isSuccess);
}

void ZKMSigBls::onMeasurement(const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement,
                              bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(mTag_, "onMeasurement", DebugLog::KIND_START_END);
  // A value that comes after callOnFinish has set the state to idle stops here.
  if (mProcessState_ != STATE_RECEIVING_MEASUREMENTS)
    return;
  // A good reading leaves the state alone, so the next value is accepted too; one unparsed or
  // failed value ends the read.
  if (measurement && isSuccess && mFeature_)
    callOnMeasurement(mFeature_, measurement);
  else
    callOnFinish(false);
}

void ZKMSigBls::callOnMeasurement(
    const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
    const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement) {
  std::lock_guard lock(mLock);
  // The listener stays in its field for further readings; the local copy keeps it alive should
  // onGet end the read.
  if (auto listener = mMeasurementListener_)
    listener->onGet(feature, measurement);
}

}  // namespace velmo
