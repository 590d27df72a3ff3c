#include "stp/ZKMBleStpDevice.h"

#include "access/ZKMBleDevice.h"
#include "api/ErrorInfo.h"
#include "ble/BLEDeviceSession.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
constexpr int64_t CODE_NO_SERVICE = 0x10000000b;
}

ZKMBleStpDevice::ZKMBleStpDevice(const std::shared_ptr<ZKMBleDevice>& zkmDevice)
    : mZkmDevice(zkmDevice), mBleDevice(zkmDevice ? zkmDevice->mBleDevice() : nullptr) {
  mTag_ = "ZKMBleStpDevice(" + (mBleDevice ? mBleDevice->getUUID() : std::string("null")) + ")";
}

ZKMBleStpDevice::~ZKMBleStpDevice() = default;

void ZKMBleStpDevice::createActions() {}

// No region: the set-up state is at its end as soon as it has been entered.
void ZKMBleStpDevice::initStateMachineSettingStp(const std::shared_ptr<State>& /*state*/) {}

void ZKMBleStpDevice::initStateMachineStpMode(const std::shared_ptr<State>& /*state*/) {}

void ZKMBleStpDevice::callOnFinish() {}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::updateDisconnectError(
    const std::shared_ptr<ErrorInfo>& errorInfo) {
  return errorInfo;
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::notAvailable(const char* method) const {
  ZKMDebugLog::e(mTag_, method, 3, {"not have the service."});
  return ErrorInfo::make(CODE_NO_SERVICE);
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::disGetSystemId(
    const std::shared_ptr<ZKMSystemIdGetListener>&) {
  return notAvailable("disGetSystemId");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::ctsSetTime(
    const std::optional<platform::Date>&,
    const std::shared_ptr<ZKMCurrentTimeSetListener>&) {
  return notAvailable("ctsSetTime");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::ctsNotifyTime(
    const std::shared_ptr<ZKMCurrentTimeNotifyListener>&) {
  return notAvailable("ctsNotifyTime");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::basGetBatteryLevel(
    const std::shared_ptr<ZKMBatteryLevelListener>&) {
  return notAvailable("basGetBatteryLevel");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::basNotifyBatteryLevel(
    const std::shared_ptr<ZKMBatteryLevelListener>&) {
  return notAvailable("basNotifyBatteryLevel");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::blsGetMeasurement(
    const std::shared_ptr<ZKMBlsMeasurementListener>&) {
  return notAvailable("blsGetMeasurement");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::blskGetMeasurement(
    const std::shared_ptr<ZKMBlsKMeasurementListener>&) {
  return notAvailable("blskGetMeasurement");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::glsGetMeasurement(
    int64_t,
    const std::shared_ptr<ZKMGlsMeasurementListener>&) {
  return notAvailable("glsGetMeasurement");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::glsGetNumberOfStoredRecords(
    int64_t,
    const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>&) {
  return notAvailable("glsGetNumberOfStoredRecords");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::plxsGetMeasurement(
    const std::shared_ptr<ZKMPlxsMeasurementListener>&) {
  return notAvailable("plxsGetMeasurement");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::plxsDeleteStoredRecords(
    const std::shared_ptr<ZKMRacpDeleteStoredRecordsListener>&) {
  return notAvailable("plxsDeleteStoredRecords");
}
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::plxsGetNumberOfStoredRecords(
    const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>&) {
  return notAvailable("plxsGetNumberOfStoredRecords");
}

}  // namespace velmo
