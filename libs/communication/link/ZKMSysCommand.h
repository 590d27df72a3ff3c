// ZKMSysCommand: one system command exchange over the link's system characteristic. The
// class-level builders make the request frames (20 bytes, or the used length of a set command);
// an object holds the request, the response as received, the sending timeout and the retry
// count, and reads the response's result code as an ErrorInfo and the CRC that closes a series of
// writes. Readers never read past the stored frames.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "api/ErrorInfo.h"
#include "link/ZKMJLCommand.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace velmo {

inline constexpr uint8_t ACCESS_START_BLE_VALUE_DATA_TYPE = 0x30;
inline constexpr uint8_t ACCESS_END_BLE_VALUE_DATA_TYPE = 0x31;
inline constexpr uint8_t GET_BLE_VALUE_DATA_TYPE = 0x33;
inline constexpr uint8_t SET_BLE_VALUE_DATA_TYPE = 0x34;
inline constexpr uint8_t ACCESS_START_BLE_VALUE_RES_COMMAND_CODE = 0xB0;
inline constexpr uint8_t ACCESS_END_BLE_VALUE_RES_COMMAND_CODE = 0xB1;
inline constexpr uint8_t GET_BLE_VALUE_RES_COMMAND_CODE = 0xB3;
inline constexpr uint8_t SET_BLE_VALUE_RES_COMMAND_CODE = 0xB4;
inline constexpr size_t ACCESS_START_BLE_VALUE_FL = 20;
inline constexpr size_t ACCESS_END_BLE_VALUE_FL = 20;
inline constexpr size_t GET_BLE_VALUE_FL = 20;
inline constexpr size_t SET_BLE_VALUE_FL = 20;
inline constexpr size_t SET_BLE_VALUE_WRITE_DATA_MAX_SIZE = 16;
inline constexpr uint8_t RSV = 0x00;
inline constexpr uint8_t CRC_REQUEST = 0x01;

inline constexpr size_t IDX_REQ_DATA_TYPE = 0;
inline constexpr size_t IDX_REQ_PARAMETER_ID = 1;
inline constexpr size_t IDX_REQ_DATA_SIZE = 2;
inline constexpr size_t IDX_REQ_DATA = 3;
inline constexpr size_t IDX_REQ_CRC_REQUEST = 1;
inline constexpr size_t IDX_REQ_CRC_START_ID = 2;
inline constexpr size_t IDX_REQ_CRC_END_ID = 3;
inline constexpr size_t IDX_RES_DATA_TYPE = 0;
inline constexpr size_t IDX_RES_RESULT_CODE = 1;
inline constexpr size_t IDX_RES_PARAMETER_ID = 2;
inline constexpr size_t IDX_RES_CRC_DATA = 2;
inline constexpr size_t IDX_RES_DATA_SIZE = 3;
inline constexpr size_t IDX_RES_DATA = 4;

inline constexpr uint8_t RESULT_CODE_SUCCESS = 0x00;
inline constexpr uint8_t RESULT_CODE_ILLEGAL_PARAMETER_ID = 0x03;
inline constexpr uint8_t RESULT_CODE_OUT_OF_RANGE_DATA = 0x04;
inline constexpr uint8_t RESULT_CODE_EQUIPMENT_FAULT = 0x05;
inline constexpr uint8_t RESULT_CODE_ILLEGAL_CRC_PARAMETER_ID = 0x0D;
inline constexpr uint8_t RESULT_CODE_STP_MODE = 0x18;
inline constexpr uint8_t RESULT_CODE_BLE_ACCESS_START_NO_RECEIVED = 0x19;

inline constexpr int64_t SYS_COMMAND_SEND_TIMEOUT_DEFAULT = 10;
inline constexpr int64_t SYS_COMMAND_RETRY_NUM_DEFAULT = 3;

class ZKMSysCommand : public platform::Object {
 public:
  using Bytes = std::optional<platform::Data>;

  static constexpr int64_t SYS_RESULT_SUCCESS = 0x0000000100000000;
  static constexpr int64_t SYS_RESULT_OTHER = 0x0000000100000011;
  static constexpr int64_t SYS_RESULT_ILLEGAL_PARAMETER_ID = 0x0000000100000012;
  static constexpr int64_t SYS_RESULT_OUT_OF_RANGE_DATA = 0x0000000100000013;
  static constexpr int64_t SYS_RESULT_EQUIPMENT_FAULT = 0x0000000100000014;
  static constexpr int64_t SYS_RESULT_ILLEGAL_CRC_PARAMETER_ID = 0x0000000100000015;
  static constexpr int64_t SYS_RESULT_STP_MODE = 0x0000000100000016;
  static constexpr int64_t SYS_RESULT_ACCESS_START_NO_RECEIVED = 0x0000000100000017;
  static constexpr int64_t SYS_RESULT_CRC_MISMATCH = 0x0000000100000018;
  static constexpr int64_t SYS_RESULT_NO_PACKET = 0x000000010000000B;

  static uint8_t RESULT_CODE_SUCCESS() { return velmo::RESULT_CODE_SUCCESS; }
  static uint8_t RESULT_CODE_ILLEGAL_PARAMETER_ID() {
    return velmo::RESULT_CODE_ILLEGAL_PARAMETER_ID;
  }
  static int64_t ACCESS_START_BLE_VALUE_TIMEOUT_DEFAULT() { return 10; }
  static int64_t GET_BLE_VALUE_TIMEOUT_DEFAULT() { return 10; }
  static int64_t SET_BLE_VALUE_TIMEOUT_DEFAULT() { return 10; }
  static int64_t ACCESS_END_BLE_VALUE_TIMEOUT_DEFAULT() { return 10; }

  static platform::Data createAccessStartBleValue();
  static platform::Data createGetBleValue(uint8_t parameterId);
  static Bytes createSetBleValue(uint8_t parameterId, const Bytes& writeData);
  static platform::Data createAccessEndBleValue();
  static platform::Data createAccessEndBleValue(uint8_t crcReqStartId, uint8_t crcReqEndId);

  // A sending timeout not above 0 becomes 10 s, a negative retry count 3.
  ZKMSysCommand(double sendingTimeout, int64_t retryNum);
  ZKMSysCommand(const ZKMSysCommand& other);
  ZKMSysCommand& operator=(const ZKMSysCommand&) = delete;
  std::shared_ptr<ZKMSysCommand> copy() const { return std::make_shared<ZKMSysCommand>(*this); }

  Bytes getReqCommandPacketData() const;
  Bytes getResCommandPacketData() const;
  Bytes getReqWriteData() const;
  int64_t getReqDataType() const;
  int64_t getResDataType() const;
  std::shared_ptr<ErrorInfo> getResErrorInfo() const;
  std::shared_ptr<ErrorInfo> verifyCRC(uint16_t crc) const;
  int64_t getSysCommandSendingTimeout() const;
  int64_t getSysCommandRetryNum() const { return mSysCommandRetryNum; }

  std::string description() const override { return "ZKMSysCommand"; }

  double mSysCommandSendingTimeout = 10.0;
  int64_t mSysCommandRetryNum = 3;
  Bytes reqSysCommandPacketData;
  Bytes resSysCommandPacketData;

 private:
  mutable std::recursive_mutex lock_;
};

}  // namespace velmo
