// ZKMJLCommand: one JL command exchange with a device in proprietary mode. The class-level
// operations build request frames (length byte, command code, four fixed bytes, data, a zero byte
// and an XOR check byte), check a response against its request and read single-access frames;
// an object holds one exchange: its request and, once matched, its response, the sending timeout,
// the retry count, the sending state and the outcome of the link device's checks. Builders answer
// nullopt on bad arguments and never write a length that does not fit the length byte; readers
// answer their stated default for a missing or short frame and never read past it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "api/ErrorInfo.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"

namespace velmo {

// Command and response codes.
inline constexpr uint8_t kAccessStartCommandCode = 0x00;
inline constexpr uint8_t kAccessStartResCommandCode = 0x80;
inline constexpr uint8_t kSingleAccessCommandCode = 0x01;
inline constexpr uint8_t kSingleAccessResCommandCode = 0x81;
inline constexpr uint8_t kSingleAccessExCommandCode = 0x03;
inline constexpr uint8_t kSingleAccessExResCommandCode = 0x83;
inline constexpr uint8_t kAccessEndCommandCode = 0x0F;
inline constexpr uint8_t kAccessEndResCommandCode = 0x8F;
inline constexpr uint8_t kTaskCommandCode = 0x30;
inline constexpr uint8_t kTaskResCommandCode = 0xB0;

inline constexpr int64_t kJlCommandSendTimeDefault = 10;
inline constexpr int64_t kJlCommandRetryNumDefault = 3;
inline constexpr int64_t kJlRetryNumDefault = 3;

// Sending states of a command.
class ZKMJlCommandState {
 public:
  static int64_t JL_COMMAND_STATE_IDLING() { return 0; }
  static int64_t JL_COMMAND_STATE_SENDING() { return 1; }
  static int64_t JL_COMMAND_STATE_WAITING_RESPONSE() { return 2; }
  static int64_t JL_COMMAND_STATE_RECEIVING() { return 3; }
};

class ZKMJLCommand : public platform::Object {
 public:
  // A frame, or none.
  using Bytes = std::optional<platform::Data>;

  // Outcome codes the link device stores in errorInfoOfResponse.
  static constexpr int64_t RESPONSE_ACCEPTED = 0x0000000100000000;
  static constexpr int64_t RESPONSE_BCC_ERROR = 0x0000000100000002;
  static constexpr int64_t RESPONSE_LENGTH_ERROR = 0x0000000100000004;
  static constexpr int64_t RESPONSE_TIMEOUT = 0x0000000100000009;
  static constexpr int64_t RESPONSE_NOT_MATCH = 0x000000010000001A;
  static constexpr int64_t RESPONSE_CRC32_ERROR = 0x000000010000001C;
  static constexpr int64_t EX_RESPONSE_FRAME_ERROR = 0x000000010000001E;
  static constexpr int64_t EX_RESPONSE_CHECKSUM_ERROR = 0x000000010000001F;
  static constexpr int64_t EX_RESPONSE_SEQUENCE_ERROR = 0x0000000100000020;
  static constexpr int64_t EX_RESPONSE_LENGTH_ERROR = 0x0000000100000022;
  static constexpr int64_t EX_RESPONSE_BCC_ERROR = 0x0000000100000023;
  static constexpr int64_t EX_RESPONSE_NOT_MATCH = 0x0000000100000024;
  static constexpr int64_t EX_RESPONSE_RESULT_ERROR = 0x0000000100000025;

  // Largest number of data bytes a standard frame carries: its length byte holds n + 8.
  static constexpr size_t MAX_DATA_LENGTH = 247;

  // Code getters.
  static uint8_t ACCESS_START_COMMAND_CODE() { return kAccessStartCommandCode; }
  static uint8_t ACCESS_START_RES_COMMAND_CODE() { return kAccessStartResCommandCode; }
  static uint8_t SINGLE_ACCESS_COMMAND_CODE() { return kSingleAccessCommandCode; }
  static uint8_t SINGLE_ACCESS_RES_COMMAND_CODE() { return kSingleAccessResCommandCode; }
  static uint8_t SINGLE_ACCESS_EX_COMMAND_CODE() { return kSingleAccessExCommandCode; }
  static uint8_t SINGLE_ACCESS_EX_RES_COMMAND_CODE() { return kSingleAccessExResCommandCode; }
  static uint8_t ACCESS_END_COMMAND_CODE() { return kAccessEndCommandCode; }
  static uint8_t ACCESS_END_RES_COMMAND_CODE() { return kAccessEndResCommandCode; }
  static uint8_t RUN_SINGLE_TASK_COMMAND_CODE() { return kTaskCommandCode; }
  static uint8_t COMMAND_CODE_OF_TASK_COMMAND() { return kTaskCommandCode; }
  static uint8_t RUN_SINGLE_TASK_RES_COMMAND_CODE() { return kTaskResCommandCode; }
  static uint8_t TASK_CODE_OF_ONE_TIME_MEASUREMENT() { return 0x00; }

  // Per-kind sending timeouts, whole seconds.
  static int64_t ACCESS_START_TIMEOUT_DEFAULT() { return 5; }
  static int64_t SINGLE_READ_TIMEOUT_DEFAULT() { return 5; }
  static int64_t SINGLE_WRITE_TIMEOUT_DEFAULT() { return 5; }
  static int64_t ACCESS_END_OK_TIMEOUT_DEFAULT() { return 10; }
  static int64_t ACCESS_END_NG_TIMEOUT_DEFAULT() { return 10; }
  static int64_t TASK_COMMAND_TIMEOUT_DEFAULT() { return 5; }

  // Frame builders.
  static Bytes createCommandWithCommandCode(uint8_t code,
                                            const Bytes& fixedData,
                                            const Bytes& data);
  static Bytes createTaskWithCommandCode(uint8_t code, uint8_t taskCode, const Bytes& data);
  static Bytes createAccessStart(bool animation);
  static Bytes createSingleAccess(const Bytes& address,
                                  const Bytes& writeData,
                                  const Bytes& size,
                                  bool isRead);
  static Bytes createSingleAccessEx(const Bytes& address, const Bytes& size);
  static Bytes createAccessEnd(bool buzzer);
  static Bytes createAccessEndError(bool buzzer);
  static Bytes createUseCheckCommand(const uint8_t* bytes, size_t arrayLength);

  // Frame checks and readers.
  static bool checkReqCommandAndResCommand(const Bytes& request, const Bytes& response);
  // The same for frames read where they are kept (nullptr: none).
  static bool checkReqCommandAndResCommand(const platform::Data* request,
                                           const platform::Data* response);
  static bool isUseCheckCommand(const Bytes& frame);
  static bool isUseCheckCommand(const platform::Data* frame);
  static bool verifyBcc(const Bytes& frame);
  static int8_t bccWithData(const uint8_t* bytes, size_t length);
  static bool verifyCheckSum(const Bytes& packet);
  static Bytes getAddressFromCommand(const Bytes& frame);
  static int64_t getDataSizeFromCommand(const Bytes& frame);
  static int64_t getUseCheckCommandLength() { return 8; }
  static uint8_t settingAnimationStatus(bool animation) { return animation ? 0x10 : 0x11; }
  static uint8_t settingBuzzerStatus(bool buzzer) { return buzzer ? 0x00 : 0x01; }
  static platform::Data setRWForSingleAccess(bool isRead);
  static platform::Data getRWAndAddrByte(const platform::Data& rw, const platform::Data& address);

  // A sending timeout not above 0 becomes 10 s, a negative retry count 3.
  ZKMJLCommand(double sendingTimeout, int64_t retryNum);
  ZKMJLCommand(const ZKMJLCommand& other);
  ZKMJLCommand& operator=(const ZKMJLCommand&) = delete;
  std::shared_ptr<ZKMJLCommand> copy() const { return std::make_shared<ZKMJLCommand>(*this); }

  // Stores the bytes as the response when they answer the request; otherwise clears it.
  bool setAndCheckResCommandPacketData(const Bytes& response);
  // The same, taking the bytes over when they are stored.
  bool setAndCheckResCommandPacketData(Bytes&& response);
  Bytes getReqCommandPacketData() const;
  // checkReqCommandAndResCommand of this command's request and the bytes, without a copy of the
  // request.
  bool requestAnsweredBy(const platform::Data* response) const;
  Bytes getResCommandPacketData() const;
  // Request byte 1; an error when there is no request to read it from.
  platform::Result<int64_t> getCommandCode() const;
  Bytes getDataFromResCommandPacketData() const;
  uint64_t getAccessEndDataFormatType() const;
  platform::Data getSettingReflectResult() const;
  platform::Data getResultCodeFromResCommandPacketData() const;
  void setSendingState(int64_t state) { mSendingState = state; }
  int64_t getSendingState() const { return mSendingState; }
  int64_t getJlCommandSendingTimeout() const;
  int64_t getJlCommandRetryNum() const { return mJlCommandRetryNum; }

  std::string description() const override { return "ZKMJLCommand"; }

  // Plain fields (unlocked).
  double mJlCommandSendingTimeout = 10.0;
  int64_t mJlCommandRetryNum = 3;
  Bytes reqCommandPacketData;
  Bytes resCommandPacketData;
  // Set by the link's machine, read by the session.
  std::atomic<int64_t> mSendingState{0};
  std::shared_ptr<ErrorInfo> errorInfoOfResponse;

 private:
  mutable std::recursive_mutex lock_;
};

}  // namespace velmo
