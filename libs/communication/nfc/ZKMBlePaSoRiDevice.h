// ZKMBlePaSoRiDevice: the proprietary command link of a device reached through the NFC card
// reader. JL commands are queued; each request is written into the card's mailbox blocks and the
// blocks are read until the device's reply is there, within the command's sending time-out and a
// bounded number of attempts (once after an access-end request). A command that never gets a
// reply cancels the connection with 0x000000010000000A. The reader has no system commands and no
// streaming. Its states live inside the owner's connected state.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/ZKMJlpDevice.h"
#include "statemachine/StateMachineCallbacks.h"

namespace velmo {

class BLEDeviceSession;
class State;
class ZKMPaSoRiDevice;

class ZKMBlePaSoRiDevice : public ZKMJlpDevice,
                           public std::enable_shared_from_this<ZKMBlePaSoRiDevice> {
 public:
  static constexpr int64_t kMaxCommandSize = 190;
  static constexpr uint16_t kMailboxService = 0x0009;

  explicit ZKMBlePaSoRiDevice(const std::shared_ptr<ZKMPaSoRiDevice>& owner);

  int64_t getMaxCommandSize() override { return kMaxCommandSize; }
  std::shared_ptr<ErrorInfo> sendJlCommand(const std::shared_ptr<ZKMJLCommand>& command) override;
  void setOnReceiveJlCommandCallback(
      const std::shared_ptr<ZKMOnReceiveJlCommandCallback>& callback) override;
  int64_t getJlCommandState() override;
  std::shared_ptr<ErrorInfo> sendSysCommand(const std::shared_ptr<ZKMSysCommand>& command) override;
  void setOnReceiveSysCommandCallback(
      const std::shared_ptr<ZKMOnReceiveSysCommandCallback>& callback) override;
  std::shared_ptr<ErrorInfo> setOnStreamingCallback(
      const std::shared_ptr<ZKMOnStreamingCallback>& callback) override;
  std::shared_ptr<ErrorInfo> clearReqCommandList() override;
  std::shared_ptr<ErrorInfo> getDeviceDetails(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback) override;
  std::shared_ptr<ErrorInfo> getDeviceDetailsWithKey(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback,
      const std::optional<std::vector<std::string>>& deviceDetailsKeys) override;

 private:
  friend class ZKMPaSoRiDevice;
  void createActions();
  void initStateMachineJlCommunication(const std::shared_ptr<State>& connected);

  std::string mTag;
  std::weak_ptr<ZKMPaSoRiDevice> mZkmBleDevice;
  std::weak_ptr<ZKMOnReceiveJlCommandCallback> mReceiveResponseCommandCallback;
  std::mutex mReceiveResponseCommandCallbackLock;
  mutable std::mutex lock_;
  std::deque<std::shared_ptr<ZKMJLCommand>> mZKMJLCommandList;
  std::shared_ptr<ZKMJLCommand> jlCommand;
  uint64_t kJlRetryNum = 3;
  int64_t retryCount = 0;
  int64_t jlCommandState = 0;

  ActionBlock addJLCommandList, clearRequestCommandList, setJLCommand, jlCommandCallback,
      initJLCommand, incRetryCount, communicationError;
  GuardBlock canRetry, hasSendJlCommand;
  DoBlock jlSend, jlReceive;
  IntervalBlock tmrJlTimeout;
};

}  // namespace velmo
