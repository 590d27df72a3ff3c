#include "link/ZKMSysCommand.h"

#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Data;

namespace {

using Bytes = std::optional<platform::Data>;

constexpr const char* kZKMSysCommandTag = "ZKMSysCommand";

std::recursive_mutex& classLockZKMSysCommand() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

void logErrorZKMSysCommand(const char* method, const char* message) {
  ZKMDebugLog::e(kZKMSysCommandTag, method, DebugLog::KIND_MESSAGE, {message});
}

Data frame20(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  Data frame(20, 0x00);
  frame[0] = b0;
  frame[1] = b1;
  frame[2] = b2;
  frame[3] = b3;
  return frame;
}

}  // namespace

Data ZKMSysCommand::createAccessStartBleValue() {
  std::lock_guard lock(classLockZKMSysCommand());
  return frame20(ACCESS_START_BLE_VALUE_DATA_TYPE, 0x00, 0x00, 0x00);
}

Data ZKMSysCommand::createGetBleValue(uint8_t parameterId) {
  std::lock_guard lock(classLockZKMSysCommand());
  return frame20(GET_BLE_VALUE_DATA_TYPE, parameterId, 0x00, 0x00);
}

Bytes ZKMSysCommand::createSetBleValue(uint8_t parameterId, const Bytes& writeData) {
  std::lock_guard lock(classLockZKMSysCommand());
  if (!writeData || writeData->size() > SET_BLE_VALUE_WRITE_DATA_MAX_SIZE) {
    logErrorZKMSysCommand("createSetBleValue", "bad address size");
    return std::nullopt;
  }
  Data frame{SET_BLE_VALUE_DATA_TYPE, parameterId, static_cast<uint8_t>(writeData->size())};
  frame.append(*writeData);
  return frame;
}

Data ZKMSysCommand::createAccessEndBleValue() {
  std::lock_guard lock(classLockZKMSysCommand());
  return frame20(ACCESS_END_BLE_VALUE_DATA_TYPE, RSV, 0x00, 0x00);
}

Data ZKMSysCommand::createAccessEndBleValue(uint8_t crcReqStartId, uint8_t crcReqEndId) {
  std::lock_guard lock(classLockZKMSysCommand());
  return frame20(ACCESS_END_BLE_VALUE_DATA_TYPE, CRC_REQUEST, crcReqStartId, crcReqEndId);
}

ZKMSysCommand::ZKMSysCommand(double sendingTimeout, int64_t retryNum)
    : mSysCommandSendingTimeout(sendingTimeout > 0
                                    ? sendingTimeout
                                    : static_cast<double>(SYS_COMMAND_SEND_TIMEOUT_DEFAULT)),
      mSysCommandRetryNum(retryNum < 0 ? SYS_COMMAND_RETRY_NUM_DEFAULT : retryNum) {}

ZKMSysCommand::ZKMSysCommand(const ZKMSysCommand& other)
    : platform::Object(other),
      mSysCommandSendingTimeout(other.mSysCommandSendingTimeout),
      mSysCommandRetryNum(other.mSysCommandRetryNum) {
  std::lock_guard lock(other.lock_);
  reqSysCommandPacketData = other.reqSysCommandPacketData;
  resSysCommandPacketData = other.resSysCommandPacketData;
}

Bytes ZKMSysCommand::getReqCommandPacketData() const {
  std::lock_guard lock(lock_);
  return reqSysCommandPacketData;
}

Bytes ZKMSysCommand::getResCommandPacketData() const {
  std::lock_guard lock(lock_);
  return resSysCommandPacketData;
}

Bytes ZKMSysCommand::getReqWriteData() const {
  std::lock_guard lock(lock_);
  if (!reqSysCommandPacketData) {
    logErrorZKMSysCommand("getReqWriteData", "reqCommandPacketData is nil");
    return std::nullopt;
  }
  return reqSysCommandPacketData->size() < IDX_REQ_DATA
             ? std::nullopt
             : reqSysCommandPacketData->suffix(IDX_REQ_DATA);
}

int64_t ZKMSysCommand::getReqDataType() const {
  std::lock_guard lock(lock_);
  auto type = reqSysCommandPacketData ? reqSysCommandPacketData->at(0) : std::nullopt;
  if (!type) {
    logErrorZKMSysCommand("getReqDataType", "reqCommandPacketData is nil");
    return -1;
  }
  return *type;
}

int64_t ZKMSysCommand::getResDataType() const {
  std::lock_guard lock(lock_);
  auto type = resSysCommandPacketData ? resSysCommandPacketData->at(0) : std::nullopt;
  if (!type) {
    logErrorZKMSysCommand("getResDataType", "resCommandPacketData is nil");
    return -1;
  }
  return *type;
}

std::shared_ptr<ErrorInfo> ZKMSysCommand::getResErrorInfo() const {
  std::lock_guard lock(lock_);
  if (!resSysCommandPacketData) {
    logErrorZKMSysCommand("getResErrorInfo", "resCommandPacketData is nil");
    return ErrorInfo::make(SYS_RESULT_OTHER);
  }
  auto result = resSysCommandPacketData->at(IDX_RES_RESULT_CODE);
  if (!result)
    return ErrorInfo::make(SYS_RESULT_OTHER);
  switch (*result) {
    case velmo::RESULT_CODE_SUCCESS:
      return ErrorInfo::make(SYS_RESULT_SUCCESS);
    case velmo::RESULT_CODE_ILLEGAL_PARAMETER_ID:
      return ErrorInfo::make(SYS_RESULT_ILLEGAL_PARAMETER_ID);
    case RESULT_CODE_OUT_OF_RANGE_DATA:
      return ErrorInfo::make(SYS_RESULT_OUT_OF_RANGE_DATA);
    case RESULT_CODE_EQUIPMENT_FAULT:
      return ErrorInfo::make(SYS_RESULT_EQUIPMENT_FAULT);
    case RESULT_CODE_ILLEGAL_CRC_PARAMETER_ID:
      return ErrorInfo::make(SYS_RESULT_ILLEGAL_CRC_PARAMETER_ID);
    case RESULT_CODE_STP_MODE:
      return ErrorInfo::make(SYS_RESULT_STP_MODE);
    case RESULT_CODE_BLE_ACCESS_START_NO_RECEIVED:
      return ErrorInfo::make(SYS_RESULT_ACCESS_START_NO_RECEIVED);
    default:
      return ErrorInfo::make(SYS_RESULT_OTHER);
  }
}

std::shared_ptr<ErrorInfo> ZKMSysCommand::verifyCRC(uint16_t crc) const {
  std::lock_guard lock(lock_);
  if (!resSysCommandPacketData || !reqSysCommandPacketData) {
    logErrorZKMSysCommand("verifyCRC", "resCommandPacketData is nil");
    return ErrorInfo::make(SYS_RESULT_NO_PACKET);
  }
  const Data& req = *reqSysCommandPacketData;
  if (req.at(IDX_REQ_DATA_TYPE) != ACCESS_END_BLE_VALUE_DATA_TYPE ||
      req.at(IDX_REQ_CRC_REQUEST) != CRC_REQUEST)
    return ErrorInfo::make(SYS_RESULT_SUCCESS);
  auto deviceCrc = resSysCommandPacketData->readUInt16LE(IDX_RES_CRC_DATA);
  return ErrorInfo::make(deviceCrc == crc ? SYS_RESULT_SUCCESS : SYS_RESULT_CRC_MISMATCH);
}

int64_t ZKMSysCommand::getSysCommandSendingTimeout() const {
  return static_cast<int64_t>(mSysCommandSendingTimeout);
}

}  // namespace velmo
