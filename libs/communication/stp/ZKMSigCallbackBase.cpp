/*
 * Translates driver results into named events for the device object. Each override packs its
 * arguments into a list in a fixed order and passes it to post, the one place that touches the
 * weak device pointer. Handlers see only the event name and the positions in the list, so renaming
 * an event or reordering its values means changing its handler as well.
 */
#include "stp/ZKMSigCallbackBase.h"

#include "access/ZKMBleDevice.h"

namespace velmo {

using platform::Array;
using platform::Value;

void ZKMSigCallbackBase::post(const char* event, Array arguments) const {
  // The locked pointer keeps the device alive for the length of the call; if it is already gone,
  // the arguments are simply discarded.
  if (auto device = mZkmBleDevice.lock())
    device->issueEventAsyncWithLog(event, Value(std::move(arguments)));
}

void ZKMSystemIdGetCallback::onGet(const std::shared_ptr<SystemIdAnalyzer>& systemId,
                                   bool isSuccess) {
  // A missing record still fills its slot, so the flag stays at index 1 on failure too.
  post("EVT_DIS_ON_GET_SYSTEM_ID", {platform::Value::objectOrNull(systemId), Value(isSuccess)});
}

void ZKMCurrentTimeSetCallback::onSet(bool isSuccess) {
  post("EVT_CTS_ON_SET_TIME", {Value(isSuccess)});
}

void ZKMCurrentTimeNotifyCallback::onEnable(bool isSuccess) {
  post("EVT_CTS_ON_NOTIFY_ENABLE", {Value(isSuccess)});
}

void ZKMCurrentTimeNotifyCallback::onGet(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime,
                                         bool isSuccess) {
  // The record can be null while the flag is true: ZKMSigCts reports a ten-byte value that does
  // not parse in this way. A handler has to test both elements.
  post("EVT_CTS_ON_NOTIFY_TIME", {platform::Value::objectOrNull(currentTime), Value(isSuccess)});
}

void ZKMBatteryLevelCallback::onGet(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel,
                                    bool isSuccess) {
  // ZKMSigBas takes the same listener type for a single read and for a subscription, and the event
  // does not tell which of them gave the level.
  post("EVT_BAS_ON_GET_BATTERY_LEVEL",
       {platform::Value::objectOrNull(batteryLevel), Value(isSuccess)});
}

void ZKMBlsMeasurementCallback::onGet(
    const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
    const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement) {
  // There is no flag in this list, because ZKMSigBls::onMeasurement calls the listener only with
  // both records present and reports failure through onFinish.
  post("EVT_BLS_ON_GET_MEASUREMENT",
       {platform::Value::objectOrNull(feature), platform::Value::objectOrNull(measurement)});
}

void ZKMBlsMeasurementCallback::onFinish(bool result) {
  post("EVT_BLS_ON_FINISH_MEASUREMENT", {Value(result)});
}

void ZKMBlsKMeasurementCallback::onGet(
    const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
    const std::shared_ptr<BloodPressureKMeasurement1Analyzer>& measurement1,
    const std::shared_ptr<BloodPressureKMeasurement2Analyzer>& measurement2,
    const std::shared_ptr<BloodPressureKMeasurement3Analyzer>& measurement3) {
  // The list has four slots whatever was parsed, so part 3 is found at index 3 even when part 1 or
  // 2 is null.
  post("EVT_BLSK_ON_GET_MEASUREMENT",
       {platform::Value::objectOrNull(feature), platform::Value::objectOrNull(measurement1),
        platform::Value::objectOrNull(measurement2), platform::Value::objectOrNull(measurement3)});
}

void ZKMBlsKMeasurementCallback::onFinish(bool result) {
  post("EVT_BLSK_ON_FINISH_MEASUREMENT", {Value(result)});
}

void ZKMGlsMeasurementCallback::onGet(
    const std::shared_ptr<GlucoseFeatureAnalyzer>& feature,
    const std::shared_ptr<GlucoseMeasurementAnalyzer>& measurement,
    const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& measurementContext) {
  // The context keeps index 2 when it is null, so the list length does not show whether there was
  // one.
  post("EVT_GLS_ON_GET_MEASUREMENT",
       {platform::Value::objectOrNull(feature), platform::Value::objectOrNull(measurement),
        platform::Value::objectOrNull(measurementContext)});
}

void ZKMGlsMeasurementCallback::onFinish(bool isSuccess) {
  post("EVT_GLS_ON_FINISH_MEASUREMENT", {Value(isSuccess)});
}

void ZKMGlsRacpNumberOfStoredRecordsCallback::onGet(int32_t numberOfStoredRecords, bool isSuccess) {
  // The count is posted whatever the flag says; index 1 has to be checked before index 0 is used.
  post("EVT_GLS_ON_GET_NUMBER_OF_STORED_RECORDS", {Value(numberOfStoredRecords), Value(isSuccess)});
}

void ZKMPlxsMeasurementCallback::onGet(
    const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
    const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& measurement) {
  post("EVT_PLXS_ON_GET_MEASUREMENT",
       {platform::Value::objectOrNull(features), platform::Value::objectOrNull(measurement)});
}

void ZKMPlxsMeasurementCallback::onFinish(bool isSuccess) {
  post("EVT_PLXS_ON_FINISH_MEASUREMENT", {Value(isSuccess)});
}

void ZKMPlxsRacpDeleteStoredRecordsCallback::onDelete(bool isSuccess) {
  post("EVT_PLXS_ON_DELETE_STORED_RECORDS", {Value(isSuccess)});
}

void ZKMPlxsRacpNumberOfStoredRecordsCallback::onGet(int32_t numberOfStoredRecords,
                                                     bool isSuccess) {
  // Same listener interface and same list as the GLS counterpart; only the event name tells the
  // two services apart.
  post("EVT_PLXS_ON_GET_NUMBER_OF_STORED_RECORDS",
       {Value(numberOfStoredRecords), Value(isSuccess)});
}

}  // namespace velmo
