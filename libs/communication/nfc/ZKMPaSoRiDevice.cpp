#include "nfc/ZKMPaSoRiDevice.h"

#include "access/ZKMDeviceDrivers.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/ErrorInfo.h"
#include "nfc/NfcReaderSettings.h"
#include "nfc/ZKMBlePaSoRiDevice.h"
#include "platform/dispatch/DispatchQueue.h"
#include "statemachine/BaseHasNullTransactionsState.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/Status.h"
#include "statemachine/TransitionTable.h"
#include "tracking/BLEErrorInfo.h"
#include "util/QMVGCDHelper.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Value;

namespace {

std::mutex& classLockZKMPaSoRiDevice() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::shared_ptr<ErrorInfo> errorArgZKMPaSoRiDevice(const Value& arg) {
  if (auto e = arg.objectAs<ErrorInfo>())
    return e;
  return ErrorInfo::make(ZKMPaSoRiDevice::CODE_SUCCESS);
}

const char* eventOfLowerState(uint64_t state) {
  switch (state) {
    case 0x10:
      return "BLE_STCHG_DISCONNECT";
    case 0x20:
      return "BLE_STCHG_CONNECTING";
    case 0x30:
      return "BLE_STCHG_CONNECT";
    case 0x40:
      return "BLE_STCHG_DISCONNECTING";
    default:
      return nullptr;
  }
}

}  // namespace

// ---- creation ----

ZKMPaSoRiDevice::ZKMPaSoRiDevice(std::shared_ptr<BLEDeviceSession> bleDevice)
    : mTag("ZKMPaSoRiDevice(" + (bleDevice ? bleDevice->getUUID() : std::string("nil")) + ")"),
      mBleDevice(std::move(bleDevice)) {}

ZKMPaSoRiDevice::~ZKMPaSoRiDevice() = default;

std::shared_ptr<ZKMPaSoRiDevice> ZKMPaSoRiDevice::initWithBleDriver(
    const std::shared_ptr<BLEDeviceSession>& bleDevice) {
  if (!bleDevice)
    return nullptr;
  std::shared_ptr<ZKMPaSoRiDevice> self(new ZKMPaSoRiDevice(bleDevice));
  self->mJlpDevice = std::make_shared<ZKMBlePaSoRiDevice>(self);
  bleDevice->setOnDeviceStateChangeCallback(std::weak_ptr<BLEOnDeviceStateChangeCallback>(self));
  bleDevice->setOnGattCommunicationCallback(std::weak_ptr<BLEOnGattCommunicationCallback>(self));
  self->cancelReason = ErrorInfo::make(CODE_SUCCESS);
  return self;
}

void ZKMPaSoRiDevice::registerDevice() {
  ZKMDeviceDrivers::registerDeviceForLocalName(
      "PaSoRi", [](const std::shared_ptr<BLEDeviceSession>& session) -> std::shared_ptr<ZKMDevice> {
        return initWithBleDriver(session);
      });
}

void ZKMPaSoRiDevice::setParameter(const std::optional<platform::Dictionary>& parameter) {
  std::lock_guard lock(classLockZKMPaSoRiDevice());
  BLEDevice::setParameter(parameter);
}

ZKMPaSoRiDriverParameters ZKMPaSoRiDevice::parameters() const {
  std::lock_guard lock(fieldLock_);
  return parameters_;
}

// ---- events ----

std::shared_ptr<StateMachine> ZKMPaSoRiDevice::getStateMachine() {
  std::lock_guard lock(lock_);
  if (!mStateMachine) {
    serialQueue = QMVGCDHelper::serialQueueWithLabel(std::string("ZKMPaSoRiDeviceHandler"));
    createActions();
    mJlpDevice->createActions();
    initStateMachine();
    mStateMachine->active();
  }
  return mStateMachine;
}

int64_t ZKMPaSoRiDevice::issueEventSync(const std::string& event, const Value& arg) {
  return getStateMachine()->issueEventSync(Value(event), arg);
}

void ZKMPaSoRiDevice::issueEventAsync(const std::string& event, const Value& arg) {
  getStateMachine()->issueEventAsync(Value(event), arg, IssueCallback());
}

void ZKMPaSoRiDevice::postZKMPaSoRiHandler(std::function<void()> block) {
  std::shared_ptr<platform::DispatchQueue> queue;
  {
    std::lock_guard lock(lock_);
    queue = serialQueue;
  }
  if (queue)
    queue->async(std::move(block));
}

std::shared_ptr<ErrorInfo> ZKMPaSoRiDevice::checkEventResult(const std::string& tag,
                                                             int64_t result) {
  if (result == StateMachine::ISSUE_RESULT_SUCCESS())
    return ErrorInfo::make(CODE_SUCCESS);
  ZKMDebugLog::e(tag, "CHECK_EVENT_RESULT", 3, {"issue result ", Value(result)});
  return ErrorInfo::make(result == StateMachine::ISSUE_RESULT_IGNORE() ? CODE_CAN_NOT_CALL
                                                                       : CODE_ISSUE_FAILED);
}

void ZKMPaSoRiDevice::issueConnectCancel(const std::shared_ptr<ErrorInfo>& reason) {
  issueEventAsync("CMD_CONNECT_CANCEL", Value(reason));
}

void ZKMPaSoRiDevice::sendPaSoRiError() {
  issueEventAsync("PASORI_ERROR", Value(ErrorInfo::make(CODE_PASORI_ERROR)));
}

void ZKMPaSoRiDevice::sendPasskeyError() {
  issueEventAsync("PASSKEY_ERROR", Value(ErrorInfo::make(CODE_PASSKEY_ERROR)));
}

void ZKMPaSoRiDevice::readerError(UINT32 result) {
  sendPaSoRiError();
  ZKMDebugLog::e(mTag, "DO_PASORI_ERROR_CHECK", 3,
                 {"PaSoRi Api Error(", Value(static_cast<int64_t>(result)), ")"});
}

// ---- ZKMDevice ----

std::shared_ptr<ErrorInfo> ZKMPaSoRiDevice::setDeviceParameter(
    const std::optional<platform::Dictionary>& parameter) {
  Value arg = parameter ? Value(*parameter) : Value();
  return checkEventResult(mTag, issueEventSync("CMD_SET_DEVICE_PARAMETER", arg));
}

platform::Dictionary ZKMPaSoRiDevice::getDeviceParameter(
    const std::optional<std::vector<std::string>>& keys) {
  return mBleDevice->getDeviceParameter(keys);
}

std::shared_ptr<ErrorInfo> ZKMPaSoRiDevice::connect(int64_t, int64_t, int64_t timeout) {
  auto result = checkEventResult(mTag, issueEventSync("CMD_CONNECT", Value(timeout)));
  if (!result->isSuccess())
    return result;
  std::lock_guard lock(fieldLock_);
  return connectResult ? connectResult : result;
}

std::shared_ptr<ErrorInfo> ZKMPaSoRiDevice::connect(int64_t connectionMode,
                                                    const std::optional<platform::Data>&,
                                                    int64_t protocol,
                                                    int64_t timeout) {
  return connect(connectionMode, protocol, timeout);
}

std::shared_ptr<ErrorInfo> ZKMPaSoRiDevice::connectCancel(
    const std::shared_ptr<ErrorInfo>& reason) {
  auto given = reason ? reason : ErrorInfo::make(CODE_SUCCESS);
  auto result = checkEventResult(mTag, issueEventSync("CMD_CONNECT_CANCEL", Value(given)));
  if (!result->isSuccess())
    return result;
  std::lock_guard lock(fieldLock_);
  return cancelResult ? cancelResult : result;
}

std::shared_ptr<ZKMJlpDevice> ZKMPaSoRiDevice::getJlpApi() {
  return mJlpDevice;
}

void ZKMPaSoRiDevice::setOnDeviceStateChangeCallback(
    const std::shared_ptr<ZKMOnDeviceStateChangeCallback>& callback) {
  std::lock_guard lock(mDeviceStateChangeCallbackLock);
  mDeviceStateChangeCallback = callback;
}

int64_t ZKMPaSoRiDevice::getDeviceState() const {
  std::lock_guard lock(fieldLock_);
  return lastState;
}

std::string ZKMPaSoRiDevice::getDeviceAddress() const {
  return mBleDevice->getUUID();
}

void ZKMPaSoRiDevice::onDeviceStateChange(uint64_t,
                                          uint64_t newState,
                                          int64_t,
                                          const std::shared_ptr<ErrorInfo>& errStatus) {
  if (const char* event = eventOfLowerState(newState))
    issueEventAsync(event, Value(errStatus));
}

void ZKMPaSoRiDevice::onNotificationSet(const std::shared_ptr<BLECharacteristic>&,
                                        const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (!errorInfo || errorInfo->isSuccess())
    issueEventAsync("BLE_EVT_ENCRIPTED", Value());
  else
    issueConnectCancel(errorInfo);
}

// ---- the card ----

bool ZKMPaSoRiDevice::cardMatches(bool validateBlock) {
  auto p = parameters();
  if (!validateBlock) {
    auto idm = NfcReaderSettings::idm();
    return idm && utl_memcmp(card.idm, idm->bytes(), 4) == 0;
  }
  auto code = NfcReaderSettings::validateCode();
  if (!code)
    return false;
  const UINT8 service[2] = {0x0B, 0x00};
  const UINT8 list[2] = {0x80, 0x82};
  UINT8 block[16];
  UINT8 sf1 = 0, sf2 = 0;
  UINT32 r =
      felica_cc_read_without_encryption(pFelica, pCard, 1, service, 1, list, block, &sf1, &sf2,
                                        static_cast<UINT32>(p.kPaSoRiReadWriteTimeoutMsec));
  return r == NFC110_SUCCESS && utl_memcmp(block + 8, code->bytes(), 2) == 0;
}

// ---- the machine ----

void ZKMPaSoRiDevice::createActions() {
  std::weak_ptr<ZKMPaSoRiDevice> weak = weak_from_this();

  setDeviceParameterAction = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self)
      return;
    std::optional<platform::Dictionary> dict;
    if (auto d = arg.asDictionary())
      dict = *d;
    {
      std::lock_guard lock(self->fieldLock_);
      self->parameters_.setDeviceParameter(dict);
    }
    self->mBleDevice->setDeviceParameter(dict);
  });
  bleConnect = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self)
      return;
    auto result = self->mBleDevice->connect(0, arg.isNumber() ? arg.longLongValue() : 0);
    std::lock_guard lock(self->fieldLock_);
    self->connectResult = result;
  });
  bleConnectCancel = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self)
      return;
    auto result = self->mBleDevice->connectCancel(errorArgZKMPaSoRiDevice(arg));
    std::lock_guard lock(self->fieldLock_);
    self->cancelResult = result;
  });
  resetOpenRetryCount = makeAction([weak](const Value&, const Value&) {
    if (auto self = weak.lock())
      self->openRetryCount = 0;
  });
  incOpenRetryCount = makeAction([weak](const Value&, const Value&) {
    if (auto self = weak.lock()) {
      ++self->openRetryCount;
      ZKMDebugLog::v(self->mTag, "incOpenRetryCount", 3,
                     {"incOpenRetryCount ", Value(self->openRetryCount)});
    }
  });
  canOpenRetry = makeGuard([weak](const Value&) {
    auto self = weak.lock();
    if (!self)
      return false;
    ZKMDebugLog::v(self->mTag, "canOpenRetry", 3, {"canOpenRetry ", Value(self->openRetryCount)});
    return self->openRetryCount < kOpenRetryNumDefault;
  });
  storeCancelReason = makeAction([weak](const Value&, const Value& arg) {
    if (auto self = weak.lock()) {
      std::lock_guard lock(self->fieldLock_);
      self->cancelReason = errorArgZKMPaSoRiDevice(arg);
    }
  });
  pollingTimeout = makeAction([weak](const Value&, const Value&) {
    if (auto self = weak.lock())
      self->issueConnectCancel(ErrorInfo::make(CODE_POLLING_TIMEOUT));
  });
  nfc110Close = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    // Only a reader that was opened is closed: a close of nothing would report a reader error
    // that the next open attempt would take for its own.
    void* lower = static_cast<BLEDevice*>(self->mBleDevice.get());
    void* none = reinterpret_cast<void*>(~uintptr_t{0});
    if (!self->nfc110.priv_data || self->nfc110.handle == lower || self->nfc110.handle == none ||
        self->nfc110.handle == nullptr)
      return;
    if (UINT32 r = nfc110_close(self->pNfc110))
      self->readerError(r);
  });
  tmrPollingTimeout = makeInterval([weak]() -> int64_t {
    auto self = weak.lock();
    return self ? self->parameters().kNfcPollingTimeoutMsec : -1;
  });

  nfc110Open = makeDo([weak](const Value&, const Value&, const std::shared_ptr<Status>& status) {
    auto self = weak.lock();
    if (!self || status->isStop())
      return;
    auto p = self->parameters();
    self->nfc110.handle = static_cast<BLEDevice*>(self->mBleDevice.get());
    UINT32 r = nfc110_ble_open(self->pNfc110, "");
    if (r == NFC110_ERROR_IO) {
      self->sendPasskeyError();
      ZKMDebugLog::e(self->mTag, "DO_PASORI_ERROR_CHECK", 3,
                     {"PaSoRi Api Error(", Value(int64_t{9}), ")"});
      ZKMDebugLog::e(self->mTag, "DO_PASORI_ERROR_CHECK", 3, {"PassKey Error."});
      return;
    }
    if (r != NFC110_SUCCESS)
      return self->readerError(r);
    if (status->isStop())
      return;
    r = nfc110_initialize_device(self->pNfc110,
                                 static_cast<UINT32>(p.kPaSoRiInitializeTimeoutMsec));
    if (r != NFC110_SUCCESS)
      return self->readerError(r);
    if (status->isStop())
      return;
    // This platform has no mobile system version below 11.
    r = nfc110_set_ble_peripheral_parameter(self->pNfc110, 12, 12, 0, 0xFFFF,
                                            static_cast<UINT32>(p.kPaSoRiSetParameterTimeoutMsec));
    if (r != NFC110_SUCCESS)
      return self->readerError(r);
    self->issueEventAsync("PASORI_OPENED", Value());
  });

  felicaPolling = makeDo([weak](const Value&, const Value&, const std::shared_ptr<Status>& status) {
    auto self = weak.lock();
    if (!self || status->isStop())
      return;
    if (UINT32 r = felica_cc_stub_nfc110_initialize(self->pFelica, self->pNfc110))
      return self->readerError(r);
    bool roundA = true;
    for (;;) {
      if (status->isStop())
        return;
      auto p = self->parameters();
      const UINT8 optionA[4] = {0x88, 0xB4, 0x00, 0x00};
      const UINT8 optionB[4] = {0xFE, 0xE1, 0x00, 0x00};
      felica_polling_extra_t extra{};
      UINT32 r = felica_cc_polling(self->pFelica, roundA ? optionA : optionB, self->pCard, &extra,
                                   static_cast<UINT32>(p.kPaSoRiPollingTimeoutMsec));
      if (r != NFC110_SUCCESS && r != NFC110_ERROR_TIMEOUT)
        return self->readerError(r);
      if (r == NFC110_SUCCESS && self->cardMatches(roundA)) {
        self->issueEventAsync("PASORI_CONNECTED", Value());
        return;
      }
      status->waitStop(static_cast<int64_t>(p.kNfcPollingIntervalMsec));
      roundA = !roundA;
    }
  });

  nfc110Cancel = makeDo([weak](const Value&, const Value&, const std::shared_ptr<Status>& status) {
    auto self = weak.lock();
    if (!self || status->isStop())
      return;
    if (UINT32 r = nfc110_cancel_command(self->pNfc110))
      return self->readerError(r);
    if (status->isStop())
      return;
    if (UINT32 r = nfc110_rf_off(self->pNfc110,
                                 static_cast<UINT32>(self->parameters().kPaSoRiRfOffTimeoutMsec)))
      return self->readerError(r);
    if (status->isStop())
      return;
    std::shared_ptr<ErrorInfo> reason;
    {
      std::lock_guard lock(self->fieldLock_);
      reason = self->cancelReason;
    }
    self->mBleDevice->connectCancel(reason);
  });
}

void ZKMPaSoRiDevice::initStateMachine() {
  std::weak_ptr<ZKMPaSoRiDevice> weak = weak_from_this();
  auto notifyStateFor = [weak](int64_t newState) {
    return makeAction([weak, newState](const Value&, const Value& arg) {
      auto self = weak.lock();
      if (!self)
        return;
      auto status = newState == 1 ? errorArgZKMPaSoRiDevice(arg) : ErrorInfo::make(CODE_SUCCESS);
      int64_t oldState;
      {
        std::lock_guard lock(self->fieldLock_);
        oldState = self->lastState;
        if (oldState == newState)
          return;
        self->lastState = newState;
      }
      self->postZKMPaSoRiHandler([weak, oldState, newState, status] {
        auto self = weak.lock();
        if (!self)
          return;
        std::lock_guard lock(self->mDeviceStateChangeCallbackLock);
        auto receiver = self->mDeviceStateChangeCallback.lock();
        if (!receiver || !receiver->respondsToOnDeviceStateChange()) {
          ZKMDebugLog::w(self->mTag, "notifyState", 3, {"callback is no response"});
          return;
        }
        receiver->onDeviceStateChange(oldState, newState, 1, status);
      });
    });
  };

  auto m = StateMachine::create(std::string("ZKMPaSoRi:") + mBleDevice->getUUID());
  mStateMachine = m;
  mDisconnected = State::create(m, notifyStateFor(1), nullptr, nullptr, "DISCONNECT");
  mConnecting = State::create(m, notifyStateFor(2), nullptr, nullptr, "CONNECTING");
  auto connectingRegion = mConnecting->addRegion();
  auto bleConnecting = State::create(connectingRegion, "BLE_CONNECTING");
  auto opening = State::create(connectingRegion, nullptr, nfc110Open, nullptr, "NFC110_OPENING");
  auto polling = State::create(connectingRegion, nullptr, felicaPolling, nullptr, "FELICA_POLLING");
  auto openRetry = JunctionPseudoState::create(connectingRegion, "OPEN_RETRY");
  mConnected = State::create(m, notifyStateFor(3), nullptr, nullptr, "CONNECT");
  mDisconnecting = State::create(m, notifyStateFor(4), nullptr, nullptr, "DISCONNECTING");
  auto disconnectingRegion = mDisconnecting->addRegion();
  auto canceling =
      State::create(disconnectingRegion, nullptr, nfc110Cancel, nullptr, "NFC110_CANCELING");
  auto bleDisconnecting = State::create(disconnectingRegion, "BLE_DISCONNECTING");

  using namespace transitions;

  // Event transitions.
  on(mDisconnected, "BLE_STCHG_CONNECTING", mConnecting);
  on(mDisconnected, "CMD_CONNECT", stays, {bleConnect});
  on(mDisconnected, "CMD_SET_DEVICE_PARAMETER", stays, {setDeviceParameterAction});
  on(mConnecting, "PASORI_CONNECTED", mConnected);
  on(mConnecting, "PASORI_ERROR", stays, {bleConnectCancel});
  on(mConnecting, "PASSKEY_ERROR", stays, {bleConnectCancel});
  on(mConnecting, "BLE_STCHG_DISCONNECTING", bleDisconnecting);
  on(mConnecting, "CMD_CONNECT_CANCEL", mDisconnecting, {storeCancelReason});
  on(mConnecting, "BLE_STCHG_DISCONNECT", mDisconnected, {nfc110Close});
  on(bleConnecting, "CMD_CONNECT_CANCEL", stays, {bleConnectCancel});
  on(bleConnecting, "BLE_STCHG_CONNECT", opening, {resetOpenRetryCount});
  on(opening, "PASORI_ERROR", openRetry, {incOpenRetryCount}, canOpenRetry);
  on(opening, "PASORI_OPENED", polling);
  on(mConnected, "BLE_STCHG_DISCONNECTING", bleDisconnecting);
  on(mConnected, "CMD_CONNECT_CANCEL", mDisconnecting, {storeCancelReason});
  on(mConnected, "BLE_STCHG_DISCONNECT", mDisconnected, {nfc110Close});
  on(mDisconnecting, "BLE_STCHG_DISCONNECT", mDisconnected, {nfc110Close});
  on(mDisconnecting, "PASORI_ERROR", stays, {bleConnectCancel});
  on(canceling, "BLE_STCHG_DISCONNECTING", bleDisconnecting);
  on(bleDisconnecting, "BLE_STCHG_DISCONNECTING", stays);

  // Completion transitions.
  done(openRetry, nullptr, opening, {nfc110Close});

  // Time-outs.
  after(polling, "TIMEOUT_POLLING", tmrPollingTimeout, stays, {pollingTimeout});

  mJlpDevice->initStateMachineJlCommunication(mConnected);
}

}  // namespace velmo
