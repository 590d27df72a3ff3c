#include "nfc/ZKMBlePaSoRiDevice.h"

#include "api/ErrorInfo.h"
#include "link/ZKMJLCommand.h"
#include "nfc/ZKMPaSoRiDevice.h"
#include "statemachine/BaseState.h"
#include "statemachine/ChoicePseudoState.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/Status.h"
#include "statemachine/TransitionTable.h"
#include "tracking/BLEErrorInfo.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Value;

namespace {
constexpr size_t kReplyBlocks = 12;
constexpr size_t kReplyBytes = 16 * kReplyBlocks;
}  // namespace

ZKMBlePaSoRiDevice::ZKMBlePaSoRiDevice(const std::shared_ptr<ZKMPaSoRiDevice>& owner)
    : mTag("ZKMBlePaSoRiDevice(" +
           (owner && owner->mBleDevice ? owner->mBleDevice->getUUID() : std::string("null")) + ")"),
      mZkmBleDevice(owner) {}

std::shared_ptr<ErrorInfo> ZKMBlePaSoRiDevice::sendJlCommand(
    const std::shared_ptr<ZKMJLCommand>& command) {
  auto owner = mZkmBleDevice.lock();
  if (!owner)
    return ErrorInfo::make(ZKMPaSoRiDevice::CODE_ISSUE_FAILED);
  return ZKMPaSoRiDevice::checkEventResult(
      mTag, owner->issueEventSync("CMD_SEND_JL_COMMAND", Value(platform::Array{Value(command)})));
}

std::shared_ptr<ErrorInfo> ZKMBlePaSoRiDevice::clearReqCommandList() {
  auto owner = mZkmBleDevice.lock();
  if (!owner)
    return ErrorInfo::make(ZKMPaSoRiDevice::CODE_ISSUE_FAILED);
  return ZKMPaSoRiDevice::checkEventResult(
      mTag, owner->issueEventSync("CMD_CLEAR_COMMAND_LIST", Value()));
}

void ZKMBlePaSoRiDevice::setOnReceiveJlCommandCallback(
    const std::shared_ptr<ZKMOnReceiveJlCommandCallback>& callback) {
  std::lock_guard lock(mReceiveResponseCommandCallbackLock);
  mReceiveResponseCommandCallback = callback;
}

int64_t ZKMBlePaSoRiDevice::getJlCommandState() {
  std::lock_guard lock(lock_);
  return jlCommandState;
}

std::shared_ptr<ErrorInfo> ZKMBlePaSoRiDevice::sendSysCommand(
    const std::shared_ptr<ZKMSysCommand>&) {
  return ErrorInfo::make(ZKMPaSoRiDevice::CODE_CAN_NOT_CALL);
}

void ZKMBlePaSoRiDevice::setOnReceiveSysCommandCallback(
    const std::shared_ptr<ZKMOnReceiveSysCommandCallback>&) {}

std::shared_ptr<ErrorInfo> ZKMBlePaSoRiDevice::setOnStreamingCallback(
    const std::shared_ptr<ZKMOnStreamingCallback>&) {
  return ErrorInfo::make(ZKMPaSoRiDevice::CODE_CAN_NOT_CALL);
}

std::shared_ptr<ErrorInfo> ZKMBlePaSoRiDevice::getDeviceDetails(
    const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>&) {
  return nullptr;
}

std::shared_ptr<ErrorInfo> ZKMBlePaSoRiDevice::getDeviceDetailsWithKey(
    const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>&,
    const std::optional<std::vector<std::string>>&) {
  return nullptr;
}

void ZKMBlePaSoRiDevice::createActions() {
  auto owner = mZkmBleDevice.lock();
  std::weak_ptr<ZKMPaSoRiDevice> weakOwner = owner;
  std::weak_ptr<ZKMBlePaSoRiDevice> weakSelf = weak_from_this();

  addJLCommandList = makeAction([weakSelf](const Value&, const Value& arg) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    const auto* list = arg.asArray();
    if (!list || list->size() != 1)
      return;
    auto command = (*list)[0].objectAs<ZKMJLCommand>();
    if (!command)
      return;
    std::lock_guard lock(self->lock_);
    self->mZKMJLCommandList.push_back(command);
  });
  clearRequestCommandList = makeAction([weakSelf](const Value&, const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    std::lock_guard lock(self->lock_);
    self->mZKMJLCommandList.clear();
  });
  initJLCommand = makeAction([weakSelf](const Value&, const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    std::lock_guard lock(self->lock_);
    self->jlCommand.reset();
    self->retryCount = 0;
  });
  hasSendJlCommand = makeGuard([weakSelf](const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return false;
    std::lock_guard lock(self->lock_);
    return !self->mZKMJLCommandList.empty();
  });
  setJLCommand = makeAction([weakSelf](const Value&, const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    std::lock_guard lock(self->lock_);
    if (self->mZKMJLCommandList.empty())
      return;
    self->jlCommand = self->mZKMJLCommandList.front();
    self->mZKMJLCommandList.pop_front();
    // Every command starts with the full number of attempts; an access-end request gets one,
    // whether it fails while being written or while its reply is awaited.
    const auto& request = self->jlCommand->reqCommandPacketData;
    self->kJlRetryNum =
        request && request->size() >= 2 && (*request)[0] == 0x08 && (*request)[1] == 0x0F ? 0 : 3;
  });
  tmrJlTimeout = makeInterval([weakSelf]() -> int64_t {
    auto self = weakSelf.lock();
    if (!self)
      return -1;
    std::lock_guard lock(self->lock_);
    if (!self->jlCommand)
      return -1;
    return static_cast<int64_t>(self->jlCommand->mJlCommandSendingTimeout * 1000.0);
  });
  incRetryCount = makeAction([weakSelf](const Value&, const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    std::lock_guard lock(self->lock_);
    ++self->retryCount;
    ZKMDebugLog::v(self->mTag, "incRetryCount", 3, {"incRetryCount ", Value(self->retryCount)});
  });
  canRetry = makeGuard([weakSelf](const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return false;
    std::lock_guard lock(self->lock_);
    return self->retryCount >= 0 && static_cast<uint64_t>(self->retryCount) < self->kJlRetryNum;
  });
  communicationError = makeAction([weakSelf, weakOwner](const Value&, const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    {
      std::lock_guard lock(self->lock_);
      self->jlCommandState = 0;
      self->mZKMJLCommandList.clear();
    }
    auto owner = weakOwner.lock();
    if (!owner)
      return;
    auto result =
        owner->mBleDevice->connectCancel(ErrorInfo::make(ZKMPaSoRiDevice::CODE_JL_COMMAND_FAILED));
    std::lock_guard lock(owner->fieldLock_);
    owner->cancelResult = result;
  });
  jlCommandCallback = makeAction([weakSelf, weakOwner](const Value&, const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    std::shared_ptr<ZKMJLCommand> command;
    bool answered;
    {
      std::lock_guard lock(self->lock_);
      self->jlCommandState = 0;
      command = self->jlCommand;
      answered = command && command->resCommandPacketData.has_value();
      if (!answered)
        self->mZKMJLCommandList.clear();
    }
    auto owner = weakOwner.lock();
    if (!owner || !command)
      return;
    auto result = ErrorInfo::make(answered ? ZKMPaSoRiDevice::CODE_SUCCESS
                                           : ZKMPaSoRiDevice::CODE_JL_COMMAND_FAILED);
    owner->postZKMPaSoRiHandler([self, weakOwner, command, result] {
      auto owner = weakOwner.lock();
      if (!owner)
        return;
      std::lock_guard lock(self->mReceiveResponseCommandCallbackLock);
      if (auto receiver = self->mReceiveResponseCommandCallback.lock())
        receiver->onReceiveResponseCommand(command, result);
    });
  });

  jlSend = makeDo(
      [weakSelf, weakOwner](const Value&, const Value&, const std::shared_ptr<Status>& status) {
        auto self = weakSelf.lock();
        if (!self)
          return;
        auto owner = weakOwner.lock();
        if (!owner)
          return;
        std::optional<platform::Data> request;
        {
          std::lock_guard lock(self->lock_);
          self->jlCommandState = 1;
          if (!self->jlCommand)
            return;
          self->jlCommand->resCommandPacketData.reset();
          request = self->jlCommand->reqCommandPacketData;
        }
        if (!request) {
          ZKMDebugLog::e(self->mTag, "jlSend", 3, {"reqCommandPacketData is nil"});
          return;
        }
        if (request->size() > static_cast<size_t>(kMaxCommandSize)) {
          // More than the mailbox holds: never written, the command runs into its time-out.
          // Ending here would go on to read the blocks, which still hold the answer to the
          // request before.
          ZKMDebugLog::e(self->mTag, "jlSend", 3, {"reqCommandPacketData is too long"});
          while (!status->isStop())
            status->waitStop(1000);
          return;
        }
        const UINT32 blocks = static_cast<UINT32>((request->size() + 15) / 16);
        std::vector<UINT8> data(16 * blocks, 0);
        std::copy(request->begin(), request->end(), data.begin());
        std::vector<UINT8> list;
        for (UINT32 i = 0; i < blocks; ++i) {
          list.push_back(0x80);
          list.push_back(static_cast<UINT8>(0xB0 + i));
        }
        const UINT8 service[2] = {static_cast<UINT8>(kMailboxService & 0xFF),
                                  static_cast<UINT8>(kMailboxService >> 8)};
        const auto timeout = static_cast<UINT32>(owner->parameters().kPaSoRiReadWriteTimeoutMsec);
        while (!status->isStop()) {
          UINT8 sf1 = 0, sf2 = 0;
          UINT32 r =
              felica_cc_write_without_encryption(owner->pFelica, owner->pCard, 1, service, blocks,
                                                 list.data(), data.data(), &sf1, &sf2, timeout);
          if (r == NFC110_SUCCESS)
            return;
          status->waitStop(1);
        }
      });

  jlReceive = makeDo([weakSelf, weakOwner](const Value&, const Value&,
                                           const std::shared_ptr<Status>& status) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    auto owner = weakOwner.lock();
    if (!owner)
      return;
    std::shared_ptr<ZKMJLCommand> command;
    {
      std::lock_guard lock(self->lock_);
      command = self->jlCommand;
      if (!command)
        return;
      const auto& request = command->reqCommandPacketData;
      if (request && request->size() >= 2 && (*request)[0] == 0x08 && (*request)[1] == 0x0F)
        self->kJlRetryNum = 0;
      self->jlCommandState = 3;
    }
    if (!command->reqCommandPacketData)
      ZKMDebugLog::e(self->mTag, "jlReceive", 3, {"reqCommandPacketData is nil"});
    std::vector<UINT8> list;
    for (UINT32 i = 0; i < kReplyBlocks; ++i) {
      list.push_back(0x80);
      list.push_back(static_cast<UINT8>(0xB0 + i));
    }
    const UINT8 service[2] = {static_cast<UINT8>(kMailboxService & 0xFF),
                              static_cast<UINT8>(kMailboxService >> 8)};
    const auto timeout = static_cast<UINT32>(owner->parameters().kPaSoRiReadWriteTimeoutMsec);
    UINT8 data[kReplyBytes];
    while (!status->isStop()) {
      UINT8 sf1 = 0, sf2 = 0;
      UINT32 r =
          felica_cc_read_without_encryption(owner->pFelica, owner->pCard, 1, service, kReplyBlocks,
                                            list.data(), data, &sf1, &sf2, timeout);
      if (r == NFC110_SUCCESS && data[0] <= kReplyBytes) {
        std::lock_guard lock(self->lock_);
        command->resCommandPacketData = platform::Data(data, data[0]);
        return;
      }
      status->waitStop(1);
    }
  });
}

void ZKMBlePaSoRiDevice::initStateMachineJlCommunication(const std::shared_ptr<State>& connected) {
  auto region = connected->addRegion();
  auto idling = State::create(region, initJLCommand, nullptr, nullptr, "IDLING");
  auto communicating = State::create(region, "JL_COMMUNICATING");
  auto inner = communicating->addRegion();
  auto sending = State::create(inner, nullptr, jlSend, nullptr, "JL_SENDING");
  auto receiving = State::create(inner, nullptr, jlReceive, nullptr, "JL_RECEIVING");
  auto end = SinkState::create(inner, "JL_COMMUNICATE_END");
  auto judge = ChoicePseudoState::create(region, "RETRY_JUDGE");
  auto waitDisconnecting = State::create(region, "WAIT_DISCONNECTING");

  // What the link holds lives only as long as the connection: a command still waiting when the
  // connection ends is never sent on a later one.
  std::weak_ptr<ZKMBlePaSoRiDevice> weakSelf = weak_from_this();
  connected->addExit(makeAction([weakSelf](const Value&, const Value&) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    std::lock_guard lock(self->lock_);
    self->mZKMJLCommandList.clear();
    self->jlCommand.reset();
    self->jlCommandState = 0;
  }));

  using namespace transitions;

  // Event transitions.
  on(connected, "CMD_SEND_JL_COMMAND", stays, {addJLCommandList});
  on(connected, "CMD_CLEAR_COMMAND_LIST", stays, {clearRequestCommandList});

  // Completion transitions.
  done(idling, hasSendJlCommand, communicating, {setJLCommand});
  done(sending, nullptr, receiving);
  done(receiving, nullptr, end);
  done(communicating, nullptr, idling, {jlCommandCallback});

  // Choice.
  branch(judge, canRetry, {communicating}, {waitDisconnecting, {communicationError}});

  // Time-outs.
  after(communicating, "TIMEOUT_JL_COMMAND", tmrJlTimeout, judge, {incRetryCount});
}

}  // namespace velmo
