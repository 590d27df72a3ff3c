#include "link/ZKMBleJlpDevice.h"

#include "access/ZKMBleDevice.h"
#include "api/ErrorInfo.h"
#include "ble/BLEDeviceSession.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
constexpr int64_t CODE_ILLEGAL_MODE = 0x10000000c;
}

ZKMBleJlpDevice::ZKMBleJlpDevice(const std::shared_ptr<ZKMBleDevice>& zkmDevice)
    : mZkmDevice(zkmDevice), mBleDevice(zkmDevice ? zkmDevice->mBleDevice() : nullptr) {
  mTag_ = "ZKMBleJlpDevice(" + (mBleDevice ? mBleDevice->getUUID() : std::string("null")) + ")";
}

ZKMBleJlpDevice::~ZKMBleJlpDevice() = default;

void ZKMBleJlpDevice::createActions() {}

// The set-up state gets no region, so it is at its end as soon as it has been entered.
void ZKMBleJlpDevice::initStateMachineSettingJl(const std::shared_ptr<State>& /*state*/) {}

void ZKMBleJlpDevice::initStateMachineJlpMode(const std::shared_ptr<State>& /*state*/) {}

void ZKMBleJlpDevice::initialize() {
  mBlockLength.store(DEFAULT_BLOCK_LENGTH);
}

int64_t ZKMBleJlpDevice::getBlockLength() const {
  return mBlockLength.load();
}

void ZKMBleJlpDevice::initBlockLength() {
  mBlockLength.store(DEFAULT_BLOCK_LENGTH);
}

void ZKMBleJlpDevice::onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>&,
                                            const std::shared_ptr<ErrorInfo>&) {}
void ZKMBleJlpDevice::onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>&,
                                              const platform::Data&,
                                              const std::shared_ptr<ErrorInfo>&) {}
void ZKMBleJlpDevice::onNotificationSet(const std::shared_ptr<BLECharacteristic>&,
                                        const std::shared_ptr<ErrorInfo>&) {}
void ZKMBleJlpDevice::onDescriptorChanged(const std::shared_ptr<BLEDescriptor>&,
                                          const platform::Data&,
                                          const std::shared_ptr<ErrorInfo>&) {}
void ZKMBleJlpDevice::onDescriptorWrite(const std::shared_ptr<BLEDescriptor>&,
                                        const std::shared_ptr<ErrorInfo>&) {}

int64_t ZKMBleJlpDevice::getMaxCommandSize() {
  return 0;
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::sendJlCommand(const std::shared_ptr<ZKMJLCommand>&) {
  ZKMDebugLog::w(mTag_, "sendJlCommand", 3, {"illegal mode"});
  return ErrorInfo::make(CODE_ILLEGAL_MODE);
}

void ZKMBleJlpDevice::setOnReceiveJlCommandCallback(
    const std::shared_ptr<ZKMOnReceiveJlCommandCallback>&) {}

int64_t ZKMBleJlpDevice::getJlCommandState() {
  return 0;
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::sendSysCommand(const std::shared_ptr<ZKMSysCommand>&) {
  ZKMDebugLog::w(mTag_, "sendSysCommand", 3, {"illegal mode"});
  return ErrorInfo::make(CODE_ILLEGAL_MODE);
}

void ZKMBleJlpDevice::setOnReceiveSysCommandCallback(
    const std::shared_ptr<ZKMOnReceiveSysCommandCallback>&) {}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::setOnStreamingCallback(
    const std::shared_ptr<ZKMOnStreamingCallback>&) {
  ZKMDebugLog::w(mTag_, "setOnStreamingCallback", 3, {"illegal call"});
  return ErrorInfo::make(CODE_ILLEGAL_MODE);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::clearReqCommandList() {
  ZKMDebugLog::w(mTag_, "clearReqCommandList", 3, {"illegal call"});
  return ErrorInfo::make(CODE_ILLEGAL_MODE);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::getDeviceDetails(
    const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback) {
  return getDeviceDetailsWithKey(callback, std::nullopt);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::getDeviceDetailsWithKey(
    const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>&,
    const std::optional<std::vector<std::string>>&) {
  ZKMDebugLog::w(mTag_, "getDeviceDetailsWithKey", 3, {"illegal call"});
  return ErrorInfo::make(CODE_ILLEGAL_MODE);
}

}  // namespace velmo
