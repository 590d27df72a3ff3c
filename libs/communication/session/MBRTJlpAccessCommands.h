// MBRTJlpAccessCommands: the proprietary access commands of a session. It builds the JL commands
// (access start, single-access read and write, access end, task commands) and the system commands
// of the watch-value area with their wait times and retry counts from the device definition,
// judges a command's response into an ErrorInfo code, writes the settings write index back block
// by block, fills in the body-composition data of a one-time-measurement task, and sends the
// access start and the access end.
//
// The session (MBRTJlpDevice) owns one of these and implements MBRTJlpCommandHost for it: the
// host gives the session fields the commands read and the session's own send and event posting.
// Builders answer nullptr on an argument error. Sends that fail inside a sequence are posted as
// "INNER_EVT_COMMUNICATE_ERROR" through the host. Nothing here takes a lock of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "api/ErrorInfo.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMSysCommand.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"
#include "session/MBRTJlpCommandHost.h"

namespace velmo {

class Status;

class MBRTJlpAccessCommands {
 public:
  // Codes of the judged responses and sequences.
  static constexpr int64_t RESULT_SUCCESS = 0;
  static constexpr int64_t RESULT_BLOCK_DIVISION = 1;
  static constexpr int64_t RESULT_ILLEGAL_VALUE = 2;
  static constexpr int64_t RESULT_NO_VALUE = 6;
  static constexpr int64_t RESULT_NO_WRITE_INDEX = 11;
  static constexpr int64_t RESULT_RESPONSE_LAYER = 0x0000000300000000;

  explicit MBRTJlpAccessCommands(MBRTJlpCommandHost& host) : host_(host) {}

  // JL commands.
  std::shared_ptr<ZKMJLCommand> createAccessStartCommand();
  std::shared_ptr<ZKMJLCommand> createSingleAccessReadCommand(uint32_t address, int64_t size);
  std::shared_ptr<ZKMJLCommand> createSingleAccessWriteCommand(
      uint32_t address,
      int64_t size,
      const std::optional<platform::Data>& writeData);
  std::shared_ptr<ZKMJLCommand> createAccessEndCommand(bool success, bool enableBuzzer);
  std::shared_ptr<ZKMJLCommand> createTaskCommand(const std::optional<platform::Data>& task);
  std::shared_ptr<ZKMJLCommand> createTaskCommandForReadMeasurement();

  // System commands of the watch-value area.
  std::shared_ptr<ZKMSysCommand> createAccessStartBleValueCommand();
  std::shared_ptr<ZKMSysCommand> createGetBleValueCommand(int64_t valueId);
  std::shared_ptr<ZKMSysCommand> createSetBleValueCommand(
      int64_t valueId,
      const std::optional<platform::Data>& writeData);
  std::shared_ptr<ZKMSysCommand> createAccessEndBleValueCommand(bool withCrcRequest);

  // Response judging.
  static ErrorInfo checkResultCode(const ZKMJLCommand& command);
  static bool isResultSuccess(const std::optional<platform::Data>& resultCode);
  static int64_t decisionErrorCodeWithResCommand(const ZKMJLCommand& command);

  // Writes block 0 and the update blocks of the write-index image. Data positions count bytes,
  // device addresses count words ("word_size_in_bytes"). Failures are posted; the answer is the
  // ErrorInfo of the start (code 0) except for a missing or unconvertible image (code 11).
  ErrorInfo writeWriteIndexBinary(const std::optional<platform::Data>& writeIndex,
                                  const std::vector<int64_t>& updateBlocks);
  ErrorInfo sendAccessStartCommand();
  // status: the running action's stop token, or nullptr.
  ErrorInfo sendAccessEndCommand(Status* status);
  // Fills the one-time-measurement task frame from user "0" of mDeviceSetting.
  ErrorInfo setBodyCompositionCalculate(ZKMJLCommand& command);

 private:
  double timeout(std::string_view section, double defaultValue) const;
  int64_t retryCount() const;
  std::shared_ptr<ZKMJLCommand> newJlCommand(std::string_view section, double defaultValue) const;
  std::shared_ptr<ZKMSysCommand> newSysCommand(std::string_view section, double defaultValue) const;

  MBRTJlpCommandHost& host_;
};

}  // namespace velmo
