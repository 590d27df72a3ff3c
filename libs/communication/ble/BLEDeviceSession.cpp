/*
 * Runs one peripheral's connection as a state machine and turns public calls and platform
 * callbacks into events for it. A call issues a CMD_ event synchronously, so its result says
 * whether the machine took the command; callbacks issue their events asynchronously. createActions
 * builds the steps and initStateMachine wires them into the states, both on the first use of
 * getStateMachine. In CONNECTED one request is awaited at a time and later ones wait in a cache.
 * Outcomes reach the receivers through notifyState and deliver.
 */
#include "ble/BLEDeviceSession.h"

#include <algorithm>
#include <limits>
#include <random>

#include "api/BLESettingKeys.h"
#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEDescriptorUuids.h"
#include "ble/BLEManager.h"
#include "ble/BLEManagerCallbacks.h"
#include "ble/BLEPlatformError.h"
#include "ble/BLEService.h"
#include "ble/BLEServiceUuids.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/Service.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/Status.h"
#include "statemachine/TransitionTable.h"
#include "tracking/BLEErrorInfo.h"
#include "tracking/BLETrackingData.h"
#include "tracking/BLETrackingKeys.h"
#include "tracking/BQRecord.h"
#include "util/BLEDebugLog.h"
#include "util/QMVDataConvert.h"
#include "util/QMVGCDHelper.h"

namespace velmo {

namespace {

using platform::Value;

// A result must be compared with this value, not tested for zero. The codes need 64 bits: cut to
// 32, 0x200000006 would become 6 and success would become 0.
constexpr int64_t CODE_SUCCESS_BLEDEVICESESSION = 0x200000000;
constexpr int64_t CODE_BLUETOOTH_OFF = 0x200000002;
constexpr int64_t CODE_ILLEGAL_CALL_BLEDEVICESESSION = 0x200000003;
constexpr int64_t CODE_NULL_OBJECT = 0x200000004;
constexpr int64_t CODE_LINK_LOST_BLEDEVICESESSION = 0x200000006;
constexpr int64_t CODE_ALREADY_CONNECTED = 0x200000007;
constexpr int64_t CODE_GATT_ERROR = 0x20000000f;
constexpr int64_t CODE_CONNECT_TIMEOUT = 0x200000012;
constexpr int64_t CODE_PAIRING_REMOVED = 0x200000016;
constexpr int64_t CODE_DISCOVER_TIMEOUT = 0x200000021;
constexpr int64_t CODE_OBJECT_NOT_FOUND = 0x200000023;
constexpr int64_t CODE_NO_NOTIFICATION = 0x200000024;
constexpr int64_t CODE_GATT_TIMEOUT = 0x200000026;

// Each revision string is read at most this many times per connection.
constexpr uint32_t kPropertyRead = 0x02;
// The masks follow the GATT characteristic properties field, one bit per ability, so they can be
// combined: notify with indicate gives 0x30.
constexpr uint32_t kPropertyWriteNoResponse = 0x04;
constexpr uint32_t kPropertyWrite = 0x08;
constexpr uint32_t kPropertyNotify = 0x10;
constexpr uint32_t kPropertyIndicate = 0x20;

std::shared_ptr<BLEErrorInfo> result(int64_t code) {
  return std::make_shared<BLEErrorInfo>(code);
}

// Gives the i-th event argument, or a shared absent value when args is not a list or is too short,
// so callers need no bounds check. The result can refer into args and must not outlive it.
const Value& argAtBLEDeviceSession(const Value& args, size_t i) {
  static const Value absent;
  const platform::Array* list = args.asArray();
  if (!list || i >= list->size())
    return absent;
  return (*list)[i];
}

std::shared_ptr<ErrorInfo> errorArgBLEDeviceSession(const Value& v) {
  return eventArgObject<ErrorInfo>(v);
}

}  // namespace

// ---- creation ----

std::shared_ptr<BLEDeviceSession> BLEDeviceSession::create(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<std::string>& localName,
    int64_t rssi) {
  // Every device the registry makes is a session.
  return std::static_pointer_cast<BLEDeviceSession>(
      BLEDevice::createBLEDevice(peripheral, localName, rssi));
}

// Builds the session in two steps, because BLEPeripheral::create is given a session that a
// shared_ptr already owns. createBLEDevice calls this under the class lock; the session gets its
// own copy of the parameters.
std::shared_ptr<BLEDeviceSession> BLEDeviceSession::make(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<std::string>& localName,
    int64_t rssi,
    const platform::Dictionary& parameter) {
  std::shared_ptr<BLEDeviceSession> session(
      new BLEDeviceSession(peripheral, localName, rssi, parameter));
  session->mBlePeripheral = BLEPeripheral::create(peripheral, session);
  return session;
}

BLEDeviceSession::BLEDeviceSession(std::shared_ptr<platform::bluetooth::Peripheral> peripheral,
                                   const std::optional<std::string>& localName,
                                   int64_t rssi,
                                   const platform::Dictionary& parameter)
    : BLEDevice(std::move(peripheral), localName, rssi, parameter) {}

BLEDeviceSession::~BLEDeviceSession() = default;

// Needs a shared_ptr owner, so it cannot be used in the constructor, where shared_from_this would
// throw.
std::shared_ptr<BLEDeviceSession> BLEDeviceSession::self() {
  return std::static_pointer_cast<BLEDeviceSession>(shared_from_this());
}

// A monotonic reading for the tracking times: the difference of two readings is not disturbed when
// the wall clock is set.
uint64_t BLEDeviceSession::clockReading() {
  return static_cast<uint64_t>(platform::Clock::monotonicNow().count());
}

// A missing or non-numeric value reads as 0, which the callers take as not set: a pause gives 0, a
// limit gives -1, and a retry count of 0 allows no retry.
int64_t BLEDeviceSession::paramInt(const std::string& key) const {
  Value v = getParameterValue(key);
  return v.isNumber() ? v.longLongValue() : 0;
}

int64_t BLEDeviceSession::getMTU() const {
  return mBlePeripheral->getMTU();
}

// Clears what the last connection left behind, including requests still cached, which must not run
// on the new link. initialize calls it before it stores the new mode and time-out, because both
// are zeroed here.
void BLEDeviceSession::initVariable() {
  mCancelReason = nullptr;
  mConnectPriority = 8;
  mConnectRetryCount = 0;
  mConnectMode.store(0);
  mConnectingTimeout = 0;
  mConnectedTime.store(0);
  mGattActionCache.clear();
  // A request left unanswered by the last connection is not awaited by this one.
  mReCallGattAction = nullptr;
  mReCallGattArgs = Value();
  setWaitingCharacteristic(nullptr);
}

// ---- machine plumbing ----

std::shared_ptr<StateMachine> BLEDeviceSession::getStateMachine() {
  // Building under this lock gives two first callers the same machine. It cannot be built in the
  // constructor, since createActions needs self().
  std::lock_guard lock(machineMutex_);
  if (!mStateMachine) {
    mBleSerialQueue = QMVGCDHelper::serialQueueWithLabel(std::string("BLEDeviceHandler"));
    initStateMachine();
  }
  return mStateMachine;
}

bool BLEDeviceSession::issueEventSync(std::string_view event, const Value& arg) {
  return getStateMachine()->issueEventSync(StateMachine::eventName(event), arg) ==
         StateMachine::ISSUE_RESULT_SUCCESS();
}

bool BLEDeviceSession::issueEventSyncWithLog(std::string_view event, const Value& arg) {
  const Value& name = StateMachine::eventName(event);
  int64_t r = getStateMachine()->issueEventSync(name, arg);
  if (eventCallback)
    eventCallback(name, r);
  return r == StateMachine::ISSUE_RESULT_SUCCESS();
}

void BLEDeviceSession::issueEventAsync(std::string_view event, const Value& arg) {
  getStateMachine()->issueEventAsync(StateMachine::eventName(event), arg);
}

void BLEDeviceSession::issueEventAsyncWithLog(std::string_view event, const Value& arg) {
  // The callback only writes an info line: without info lines the event goes without it (a copy
  // of the callback less per event).
  static const std::function<void(const Value&, int64_t)> none;
  getStateMachine()->issueEventAsync(StateMachine::eventName(event), arg,
                                     DebugLog::isInfoEnabled() ? eventCallback : none);
}

void BLEDeviceSession::postBLEHandler(std::function<void()> block) {
  // The queue exists once getStateMachine has run; a block posted earlier is dropped.
  if (mBleSerialQueue)
    mBleSerialQueue->async(std::move(block));
}

void BLEDeviceSession::postTo(const std::shared_ptr<platform::DispatchQueue>& queue,
                              std::function<void()> block) {
  // A receiver registered without a queue is called on the session's own serial queue.
  if (queue)
    queue->async(std::move(block));
  else
    postBLEHandler(std::move(block));
}

// ---- connection ----

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::connect(int64_t connectMode, int64_t timeoutSec) {
  Value duplicate = getParameterValue(BLESettingKeys::DUPLICATE_CONNECTION());
  bool dup = duplicate.isNumber() && duplicate.boolValue();
  // A manager state other than 2 is answered as Bluetooth off, before the machine is asked.
  if (BLEManager::getInstance()->getBluetoothState() != 2) {
    BLEDebugLog::w(mTag(), "connect", 3, {"Bluetooth state is off"});
    return result(CODE_BLUETOOTH_OFF);
  }
  // The platform's state is asked before the machine. State 1 refuses the call in either case,
  // state 2 only together with the duplicate setting. Otherwise the machine decides, and there
  // only DISCONNECTED has a transition for CMD_CONNECT.
  int64_t state = mBlePeripheral->getConnectionState();
  if ((dup && state == 2) || state == 1) {
    BLEDebugLog::w(mTag(), "connect", 3, {"Device is already connected. ", getUUID()});
    return result(CODE_ALREADY_CONNECTED);
  }
  // Saturated: seconds too many to count in milliseconds mean a time-out that is never due.
  constexpr int64_t kMaxSec = std::numeric_limits<int64_t>::max() / 1000;
  // 30 seconds become 30000. Zero or a negative value becomes 0, for which timeoutConnect gives -1
  // instead of a time. The bound is tested before the multiplication, because signed overflow is
  // undefined.
  int64_t timeoutMs = timeoutSec <= 0        ? 0
                      : timeoutSec > kMaxSec ? std::numeric_limits<int64_t>::max()
                                             : timeoutSec * 1000;
  // Success means that the attempt has started, not that a link exists; the outcome comes later
  // through onDeviceStateChange.
  if (!issueEventSyncWithLog("CMD_CONNECT", Value({Value(connectMode), Value(timeoutMs)}))) {
    BLEDebugLog::w(mTag(), "connect", 3, {"connect can not call"});
    return result(CODE_ILLEGAL_CALL_BLEDEVICESESSION);
  }
  return result(CODE_SUCCESS_BLEDEVICESESSION);
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::connectCancel(
    const std::shared_ptr<ErrorInfo>& reason) {
  // Without a reason the success code is stored as the cancel reason. notifyState reports it with
  // DISCONNECTED, so the receiver can tell a requested end from a failure.
  std::shared_ptr<BLEErrorInfo> r =
      reason ? BLEErrorInfo::makeErrorInfo(reason) : result(CODE_SUCCESS_BLEDEVICESESSION);
  // CONNECTING and CONNECTED have a transition for this command; in the other two states the call
  // is refused as illegal.
  if (!issueEventSyncWithLog("CMD_CONNECT_CANCEL", Value({Value(r)})))
    return result(CODE_ILLEGAL_CALL_BLEDEVICESESSION);
  return result(CODE_SUCCESS_BLEDEVICESESSION);
}

// Sends the parameters through the machine, so the merge does not run in the middle of another
// step. DISCONNECTED and CONNECTED take the command, and setDeviceParameterAction then calls the
// base version. Success means that the command was taken; entries with unknown keys are still
// dropped.
std::shared_ptr<BLEErrorInfo> BLEDeviceSession::setDeviceParameter(
    const std::optional<platform::Dictionary>& parameter) {
  if (!issueEventSyncWithLog("CMD_SET_DEVICE_PARAMETER",
                             Value({parameter ? Value(*parameter) : Value::null()})))
    return result(CODE_ILLEGAL_CALL_BLEDEVICESESSION);
  return result(CODE_SUCCESS_BLEDEVICESESSION);
}

// The receiver is held weakly and looked up again for each report, so registering it does not keep
// it alive. Receiver and queue change under one lock, so a report cannot pair a new receiver with
// an old queue.
void BLEDeviceSession::setOnDeviceStateChangeCallback(
    std::weak_ptr<BLEOnDeviceStateChangeCallback> callback,
    std::shared_ptr<platform::DispatchQueue> queue) {
  std::lock_guard lock(callbackMutex_);
  mOnDeviceStateChangeCallback = std::move(callback);
  mStateCallbackQueue = std::move(queue);
}

// Held like the state receiver. This one gets the request answers and changed values that deliver
// sends.
void BLEDeviceSession::setOnGattCommunicationCallback(
    std::weak_ptr<BLEOnGattCommunicationCallback> callback,
    std::shared_ptr<platform::DispatchQueue> queue) {
  std::lock_guard lock(callbackMutex_);
  mOnGattCommunicationCallback = std::move(callback);
  mGattCallbackQueue = std::move(queue);
}

// The reason stored last before DISCONNECTED is the one reported. The machine's beforeState goes
// into the tracking record beside it.
void BLEDeviceSession::setCancelReason(const std::shared_ptr<ErrorInfo>& reason) {
  mCancelReason = reason;
  if (mBleTrackingData && mStateMachine)
    mBleTrackingData->result.errorState = mStateMachine->beforeState();
}

// ---- peripheral callbacks (wrapper's machine queue) ----

void BLEDeviceSession::recordGattStatus(const platform::Error& error, bool setResultCode) {
  // The record belongs to the session's machine: write it there, ahead of the event that follows.
  std::weak_ptr<BLEDeviceSession> weak = self();
  // The block holds the session weakly and does nothing if the session is gone by then. The status
  // is appended to the running trial, if there is one; with setResultCode it also becomes the
  // connection's overall status, replacing an earlier one.
  getStateMachine()->getSerialQueue()->async([weak, error, setResultCode] {
    auto s = weak.lock();
    if (!s)
      return;
    if (s->mConnectTrialData)
      s->mConnectTrialData->error.gattStatusCodes.push_back(error);
    if (setResultCode && s->mBleTrackingData)
      s->mBleTrackingData->result.gattStatusCode = error.code();
  });
}

void BLEDeviceSession::onConnectionStateChange(const ErrorOpt& error, int64_t newState) {
  if (error) {
    recordGattStatus(*error, true);
    // Code 14 in Core Bluetooth's error domain says that the peer removed its pairing information.
    // A cancel goes straight to DISCONNECTING, whereas EVT_GATT_DISCONNECTED in GATT_CONNECTED
    // could lead to a retry.
    if (error->domain() == platform::bluetooth::BluetoothErrorDomain && error->code() == 14) {
      BLEDebugLog::e(mTag(), "onConnectionStateChange", 3, {Value(error->description())});
      issueEventAsyncWithLog("CMD_CONNECT_CANCEL", Value({Value(result(CODE_PAIRING_REMOVED))}));
      return;
    }
    // Another error counts as a lost link, whatever newState says. The event leads from
    // CALL_CONNECT_API to STOPPING_TURN, from GATT_CONNECTED to the retry choice and from
    // CONNECTED to DISCONNECTING.
    issueEventAsyncWithLog("EVT_GATT_DISCONNECTED",
                           Value({Value(result(CODE_LINK_LOST_BLEDEVICESESSION))}));
    return;
  }
  // 0 is disconnected and 2 is connected; another value issues no event.
  if (newState == 0)
    issueEventAsyncWithLog("EVT_GATT_DISCONNECTED",
                           Value({Value(result(CODE_LINK_LOST_BLEDEVICESESSION))}));
  else if (newState == 2)
    issueEventAsyncWithLog("EVT_GATT_CONNECTED",
                           Value({Value(result(CODE_SUCCESS_BLEDEVICESESSION))}));
}

// 1 and 4 are Core Bluetooth's resetting and powered-off manager states. Both end a running
// connection without a retry, but a reset is reported as a lost link and powered off as Bluetooth
// off. Other states issue nothing.
void BLEDeviceSession::onBluetoothStateChange(int64_t state) {
  if (state == 1) {
    BLEDebugLog::w(mTag(), "onBluetoothStateChange", 3, {"CBManagerStateResetting"});
    issueEventAsyncWithLog("EVT_BLUETOOTH_OFF",
                           Value({Value(result(CODE_LINK_LOST_BLEDEVICESESSION))}));
  } else if (state == 4) {
    issueEventAsyncWithLog("EVT_BLUETOOTH_OFF", Value({Value(result(CODE_BLUETOOTH_OFF))}));
  }
}

void BLEDeviceSession::onServicesDiscovered(const ErrorOpt& error) {
  if (error) {
    BLEDebugLog::w(mTag(), "onServicesDiscovered", 3, {Value(error->description())});
    // With false the error joins the trial's list, but the connection's overall status stays as it
    // is.
    recordGattStatus(*error, false);
    issueEventAsyncWithLog("EVT_GATT_ERROR", Value({Value(result(CODE_GATT_ERROR))}));
    return;
  }
  // The event carries no services: getServicesAction fetches them from mBlePeripheral on entry to
  // the next state.
  issueEventAsyncWithLog("EVT_DISCOVERED_SERVICES", Value(platform::Array{}));
}

bool BLEDeviceSession::isNeedRetryCbattErrorInsufficient(
    const std::optional<platform::Error>& error) {
  // ATT errors 5 and 15 are insufficient authentication and insufficient encryption. The callbacks
  // answer them with EVT_ENCRYPTION_ERROR, on which WAIT_RESPONSE repeats the request instead of
  // reporting a failure.
  return error && error->domain() == platform::bluetooth::ATTErrorDomain &&
         (error->code() == 5 || error->code() == 15);
}

namespace {
std::shared_ptr<BLEErrorInfo> completionError(const std::optional<platform::Error>& e) {
  // The success code goes in together with the optional platform error, so success and failure
  // travel in the same event argument.
  return BLEErrorInfo::makeErrorInfo(CODE_SUCCESS_BLEDEVICESESSION, e);
}
}  // namespace

// Maps the platform object to the session's own characteristic, then sorts the value. An unknown
// object cancels the connection, a security error asks for a repeat, and the rest becomes a read
// answer or a changed value. An error without a value must pass the first test, or it could not
// reach the second.
void BLEDeviceSession::onCharacteristicChanged(const std::shared_ptr<Characteristic>& c,
                                               const ErrorOpt& e) {
  auto ble = getBLECharacteristic(c);
  // The bytes are shared with the characteristic, not copied.
  Value value = c ? c->valueObject() : Value();
  // A failed read of a characteristic never read before has no value: that is the error's
  // answer, not a missing object.
  if (!ble || (!value.isData() && !e)) {
    BLEDebugLog::e(mTag(), "onCharacteristicChanged", 3, {"characteristic not found"});
    issueEventAsyncWithLog("CMD_CONNECT_CANCEL", Value({Value(result(CODE_OBJECT_NOT_FOUND))}));
    return;
  }
  if (isNeedRetryCbattErrorInsufficient(e)) {
    BLEDebugLog::w(mTag(), "onCharacteristicChanged", 3,
                   {"INSUFFICIENT Error:", Value(e->description())});
    issueEventAsyncWithLog("EVT_ENCRYPTION_ERROR", Value());
    return;
  }
  // Empty bytes stand in for an error's absent value, because onCharacteristicChangedAction
  // requires data as its second argument.
  if (!value.isData())
    value = Value(platform::Data());
  // Core Bluetooth reports read answers and notifications through the same callback, so the
  // awaited characteristic tells them apart. While a read of one characteristic is awaited, its
  // value counts as the answer and a value of another one as a change. isAwaitedRead tests this
  // again when the machine handles the event.
  auto waiting = waitingCharacteristic();
  bool isRead = waiting && waiting->hasSameUuid(*ble);
  issueEventAsyncWithLog(isRead ? "EVT_ON_READ_CHARACTERISTIC" : "EVT_ON_CHARACTERISTIC_CHANGED",
                         Value({Value(ble), std::move(value), Value(completionError(e))}));
}

void BLEDeviceSession::onCharacteristicWrite(const std::shared_ptr<Characteristic>& c,
                                             const ErrorOpt& e) {
  auto ble = getBLECharacteristic(c);
  // A write answer with no match in the discovered list cannot be assigned to a request, so the
  // connection is cancelled.
  if (!ble) {
    BLEDebugLog::e(mTag(), "onCharacteristicWrite", 3, {"characteristic not found"});
    issueEventAsyncWithLog("CMD_CONNECT_CANCEL", Value({Value(result(CODE_OBJECT_NOT_FOUND))}));
    return;
  }
  // No completion is issued here, so the request stays the awaited one and can be repeated.
  if (isNeedRetryCbattErrorInsufficient(e)) {
    BLEDebugLog::w(mTag(), "onCharacteristicWrite", 3,
                   {"INSUFFICIENT Error:", Value(e->description())});
    issueEventAsyncWithLog("EVT_ENCRYPTION_ERROR", Value());
    return;
  }
  // Other errors still end the request: they travel in the completion object and reach the
  // receiver with it.
  issueEventAsyncWithLog("EVT_ON_WRITE_CHARACTERISTIC",
                         Value({Value(ble), Value(completionError(e))}));
}

// Reports the outcome of a change of subscription with the same three cases as a write.
// EVT_ON_SET_NOTIFICATION then returns the machine to WAIT_REQUEST.
void BLEDeviceSession::onNotificationSet(const std::shared_ptr<Characteristic>& c,
                                         const ErrorOpt& e) {
  auto ble = getBLECharacteristic(c);
  if (!ble) {
    BLEDebugLog::e(mTag(), "onNotificationSet", 3, {"characteristic not found"});
    issueEventAsyncWithLog("CMD_CONNECT_CANCEL", Value({Value(result(CODE_OBJECT_NOT_FOUND))}));
    return;
  }
  if (isNeedRetryCbattErrorInsufficient(e)) {
    BLEDebugLog::w(mTag(), "onNotificationSet", 3,
                   {"INSUFFICIENT Error:", Value(e->description())});
    issueEventAsyncWithLog("EVT_ENCRYPTION_ERROR", Value());
    return;
  }
  issueEventAsyncWithLog("EVT_ON_SET_NOTIFICATION", Value({Value(ble), Value(completionError(e))}));
}

void BLEDeviceSession::onDescriptorRead(const std::shared_ptr<Descriptor>& d, const ErrorOpt& e) {
  auto ble = getBLEDescriptor(d);
  // The value is taken from the session's descriptor object. Its absence cancels the connection
  // only when the platform reported no error; with an error, empty bytes are sent on, since
  // onReadDescriptor requires data.
  std::optional<platform::Data> value = ble ? ble->getValue() : std::nullopt;
  if (!ble || (!value && !e)) {
    BLEDebugLog::e(mTag(), "onDescriptorRead", 3, {"descriptor not found"});
    issueEventAsyncWithLog("CMD_CONNECT_CANCEL", Value({Value(result(CODE_OBJECT_NOT_FOUND))}));
    return;
  }
  if (isNeedRetryCbattErrorInsufficient(e)) {
    BLEDebugLog::w(mTag(), "onDescriptorRead", 3, {"INSUFFICIENT Error:", Value(e->description())});
    issueEventAsyncWithLog("EVT_ENCRYPTION_ERROR", Value());
    return;
  }
  issueEventAsyncWithLog(
      "EVT_ON_READ_DESCRIPTOR",
      Value({Value(ble), Value(value.value_or(platform::Data())), Value(completionError(e))}));
}

// Follows the characteristic write: an unknown object cancels, a security error repeats, and the
// rest ends the request.
void BLEDeviceSession::onDescriptorWrite(const std::shared_ptr<Descriptor>& d, const ErrorOpt& e) {
  auto ble = getBLEDescriptor(d);
  if (!ble) {
    BLEDebugLog::e(mTag(), "onDescriptorWrite", 3, {"descriptor not found"});
    issueEventAsyncWithLog("CMD_CONNECT_CANCEL", Value({Value(result(CODE_OBJECT_NOT_FOUND))}));
    return;
  }
  if (isNeedRetryCbattErrorInsufficient(e)) {
    BLEDebugLog::w(mTag(), "onDescriptorWrite", 3,
                   {"INSUFFICIENT Error:", Value(e->description())});
    issueEventAsyncWithLog("EVT_ENCRYPTION_ERROR", Value());
    return;
  }
  issueEventAsyncWithLog("EVT_ON_WRITE_DESCRIPTOR", Value({Value(ble), Value(completionError(e))}));
}

// ---- search ----

std::vector<std::shared_ptr<BLEService>> BLEDeviceSession::getServices(
    const UuidList& uuids) const {
  std::lock_guard lock(serviceListMutex_);
  // No filter and an empty filter both give the whole list. The caller gets a copy, so a later
  // clearServices does not empty it.
  if (!uuids || uuids->empty())
    return mBleServiceList;
  std::vector<std::shared_ptr<BLEService>> out;
  for (const auto& s : mBleServiceList)
    for (const auto& u : *uuids)
      if (s->hasUuid(u)) {
        out.push_back(s);
        // One match is enough, so a service that fits two of the given UUIDs is listed once.
        break;
      }
  return out;
}

std::shared_ptr<BLECharacteristic> BLEDeviceSession::searchBLECharacteristic(
    const std::optional<BluetoothUUID>& serviceUuid,
    const std::optional<BluetoothUUID>& characteristicUuid) const {
  if (!serviceUuid || !characteristicUuid) {
    BLEDebugLog::w(mTag(), "searchBLECharacteristic", 3, {"Illegal argument"});
    return nullptr;
  }
  return findBLECharacteristic(*serviceUuid, *characteristicUuid);
}

namespace {
// Whether two UUIDs have the same text (the same value in the same form).
bool sameTextBLEDeviceSession(const platform::bluetooth::BluetoothUUID& a,
                              const platform::bluetooth::BluetoothUUID& b) {
  // Equal values can come in forms of different width. Comparing the width too gives each form its
  // own remembered entry.
  return a.width() == b.width() && a == b;
}
}  // namespace

void BLEDeviceSession::dropStaleFoundCharacteristics(uint64_t treeGeneration) const {
  // Needs serviceListMutex_ held. What is remembered is valid for one pair of generations, that of
  // the BLEService trees and that of this session's list. When either has moved, the entries are
  // dropped, because they could belong to an earlier discovery.
  if (foundTreeGeneration_ == treeGeneration && foundListGeneration_ == serviceListGeneration_)
    return;
  foundCharacteristics_.clear();
  foundTreeGeneration_ = treeGeneration;
  foundListGeneration_ = serviceListGeneration_;
}

std::shared_ptr<BLECharacteristic> BLEDeviceSession::findBLECharacteristic(
    const BluetoothUUID& serviceUuid,
    const BluetoothUUID& characteristicUuid) const {
  // The first service and its first characteristic with the UUIDs, found in place (as the first
  // of getServices and of getBleCharacteristics), or as found before while nothing changed.
  std::shared_ptr<BLEService> service;
  // Read before the search, so a change made during it shows as a different number in the test at
  // the end.
  const uint64_t treeGeneration = BLEService::treeGeneration();
  uint64_t listGeneration = 0;
  {
    std::lock_guard lock(serviceListMutex_);
    dropStaleFoundCharacteristics(treeGeneration);
    for (const auto& f : foundCharacteristics_)
      if (sameTextBLEDeviceSession(f.service, serviceUuid) &&
          sameTextBLEDeviceSession(f.characteristic, characteristicUuid))
        return f.found;
    listGeneration = serviceListGeneration_;
    for (const auto& s : mBleServiceList)
      if (s->hasUuid(serviceUuid)) {
        service = s;
        break;
      }
  }
  // A miss is not remembered, so the next call searches again.
  if (!service) {
    BLEDebugLog::w(mTag(), "searchBLECharacteristic", 3,
                   {"Device dose not have ", serviceUuid.UUIDString()});
    return nullptr;
  }
  // Runs without the list lock. The shared_ptr in service keeps the object alive if clearServices
  // empties the list meanwhile.
  auto found = service->firstBleCharacteristic(characteristicUuid);
  if (!found) {
    BLEDebugLog::w(mTag(), "searchBLECharacteristic", 3,
                   {"Service dose not have ", characteristicUuid.UUIDString()});
    return nullptr;
  }
  {
    // Remembered only when nothing changed while it was searched.
    std::lock_guard lock(serviceListMutex_);
    // If clearServices moves the list generation from 4 to 5 during the search, the result is
    // still returned but not stored. A later call then cannot get a characteristic of the cleared
    // list from memory.
    if (listGeneration == serviceListGeneration_ &&
        treeGeneration == BLEService::treeGeneration()) {
      dropStaleFoundCharacteristics(treeGeneration);
      foundCharacteristics_.push_back({serviceUuid, characteristicUuid, found});
    }
  }
  return found;
}

std::shared_ptr<BLEDescriptor> BLEDeviceSession::searchBLEDescriptor(
    const std::optional<BluetoothUUID>& serviceUuid,
    const std::optional<BluetoothUUID>& characteristicUuid,
    const std::optional<BluetoothUUID>& descriptorUuid) const {
  auto c = searchBLECharacteristic(serviceUuid, characteristicUuid);
  if (!descriptorUuid || !c) {
    BLEDebugLog::w(mTag(), "searchBLEDescriptor", 3, {"Illegal argument"});
    return nullptr;
  }
  auto list = c->getBleDescriptor(std::vector<BluetoothUUID>{*descriptorUuid});
  if (list.empty()) {
    BLEDebugLog::w(mTag(), "searchBLEDescriptor", 3,
                   {"Characteristic dose not have ", descriptorUuid->UUIDString()});
    return nullptr;
  }
  return list.front();
}

// Goes by the UUIDs of service and characteristic, not by object identity. A characteristic
// without a service gives nullptr, which the callbacks answer by cancelling the connection.
std::shared_ptr<BLECharacteristic> BLEDeviceSession::getBLECharacteristic(
    const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic) const {
  if (!characteristic)
    return nullptr;
  auto service = characteristic->service();
  if (!service)
    return nullptr;
  return findBLECharacteristic(service->uuid(), characteristic->uuid());
}

std::shared_ptr<BLEDescriptor> BLEDeviceSession::getBLEDescriptor(
    const std::shared_ptr<platform::bluetooth::Descriptor>& descriptor) const {
  if (!descriptor)
    return nullptr;
  auto c = descriptor->characteristic();
  // Two links lead back from the descriptor, to its characteristic and to that one's service. If
  // either is empty the result is nullptr.
  auto service = c ? c->service() : nullptr;
  if (!service)
    return nullptr;
  return searchBLEDescriptor(service->uuid(), c->uuid(), descriptor->uuid());
}

// ---- requests ----

// The refusal's text is made only for a request that is refused: `uuid` (when given) gives the
// UUID text that follows it.
std::shared_ptr<BLEErrorInfo> BLEDeviceSession::postRequest(std::string_view event,
                                                            const Value& arg,
                                                            bool withLog,
                                                            std::string_view refusal,
                                                            const BLECharacteristic* uuidOf,
                                                            const BLEDescriptor* descriptorUuidOf) {
  // WAIT_REQUEST starts the request and WAIT_RESPONSE caches it; both count as taken. No state
  // outside CONNECTED takes these commands, so there the caller gets the illegal-call code. The
  // answer itself comes through the GATT receiver.
  bool taken = withLog ? issueEventSyncWithLog(event, arg) : issueEventSync(event, arg);
  if (!taken) {
    std::string text(refusal);
    if (uuidOf)
      text += uuidOf->getUuid();
    if (descriptorUuidOf)
      text += descriptorUuidOf->getUuid();
    BLEDebugLog::w(mTag(), event, 3, {Value(text)});
    return result(CODE_ILLEGAL_CALL_BLEDEVICESESSION);
  }
  return result(CODE_SUCCESS_BLEDEVICESESSION);
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::readCharacteristic(
    const std::shared_ptr<BLECharacteristic>& characteristic) {
  if (!characteristic) {
    BLEDebugLog::w(mTag(), "readCharacteristic", 3, {"characteristic is null."});
    return result(CODE_NULL_OBJECT);
  }
  // A lacking read property is logged, but the request is still posted.
  if (!(characteristic->getProperties() & kPropertyRead))
    BLEDebugLog::e(mTag(), "readCharacteristic", 3, {"PROPERTY_READ not support."});
  return postRequest("CMD_READ_CHARACTERISTIC", Value({Value(characteristic)}), false,
                     "illegal call");
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::writeCharacteristic(
    const std::shared_ptr<BLECharacteristic>& characteristic,
    const std::optional<platform::Data>& writeData,
    uint64_t writeType) {
  if (!characteristic) {
    BLEDebugLog::w(mTag(), "writeCharacteristic", 3, {"characteristic is null."});
    return result(CODE_NULL_OBJECT);
  }
  if (!writeData) {
    BLEDebugLog::w(mTag(), "writeCharacteristic", 3,
                   {"writeData is nil, ", characteristic->getUuid()});
    return result(CODE_NULL_OBJECT);
  }
  // 1 is a write without response. Another value is sent on as 0, a write with response, so 5
  // becomes 0. A lacking property is logged and does not stop the request.
  if (writeType == 1) {
    if (!(characteristic->getProperties() & kPropertyWriteNoResponse))
      BLEDebugLog::e(mTag(), "writeCharacteristic", 3, {"PROPERTY_WRITE_NO_RESPONSE not support."});
  } else if (!(characteristic->getProperties() & kPropertyWrite)) {
    BLEDebugLog::e(mTag(), "writeCharacteristic", 3, {"PROPERTY_WRITE not support."});
  }
  return postRequest(
      "CMD_WRITE_CHARACTERISTIC",
      Value({Value(characteristic), Value(*writeData), Value(int64_t{writeType == 1 ? 1 : 0})}),
      false, "illegal call, ", characteristic.get());
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::setNotificationValue(
    const std::shared_ptr<BLECharacteristic>& characteristic,
    bool isNotify) {
  if (!characteristic) {
    BLEDebugLog::w(mTag(), "setNotificationValue", 3, {"characteristic is null."});
    return result(CODE_GATT_ERROR);
  }
  // Tested before the command is issued, so a characteristic that has no configuration descriptor
  // does not move the machine into WAIT_RESPONSE.
  auto cccd = BluetoothUUID::parse(BLEDescriptorUuids::CLIENT_CHARACTERISTIC_CONFIGURATION());
  if (characteristic->getBleDescriptor(std::vector<BluetoothUUID>{cccd}).empty()) {
    BLEDebugLog::w(mTag(), "setNotificationValue", 3,
                   {"characteristic has no descriptor. ", characteristic->getUuid()});
    return result(CODE_GATT_ERROR);
  }
  // Either bit is enough. Properties 0x12, read and notify, give 0x12 & 0x30 = 0x10 and go on;
  // 0x0a, read and write, gives 0 and is refused.
  if (!(characteristic->getProperties() & (kPropertyNotify | kPropertyIndicate))) {
    BLEDebugLog::w(mTag(), "setNotificationValue", 3,
                   {"characteristic can not enable notification. ", characteristic->getUuid()});
    return result(CODE_NO_NOTIFICATION);
  }
  return postRequest("CMD_SET_NOTIFICATION",
                     Value({Value(characteristic), Value(int64_t{isNotify ? 1 : 0})}), true,
                     "illegal call");
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::readDescriptor(
    const std::shared_ptr<BLEDescriptor>& descriptor) {
  if (!descriptor) {
    BLEDebugLog::w(mTag(), "readDescriptor", 3, {"bleDescriptor is null."});
    return result(CODE_NULL_OBJECT);
  }
  return postRequest("CMD_READ_DESCRIPTOR", Value({Value(descriptor)}), true, "illegal call");
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::writeDescriptor(
    const std::shared_ptr<BLEDescriptor>& descriptor,
    const std::optional<platform::Data>& writeData) {
  if (!descriptor) {
    BLEDebugLog::w(mTag(), "writeDescriptor", 3, {"bleDescriptor is null."});
    return result(CODE_NULL_OBJECT);
  }
  if (!writeData) {
    BLEDebugLog::w(mTag(), "writeDescriptor", 3, {"writeData is nil, ", descriptor->getUuid()});
    return result(CODE_NULL_OBJECT);
  }
  return postRequest("CMD_WRITE_DESCRIPTOR", Value({Value(descriptor), Value(*writeData)}), true,
                     "illegal call, ", nullptr, descriptor.get());
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::readCharacteristicWithServiceUuid(
    const BluetoothUUID& service,
    const BluetoothUUID& c) {
  // UUIDs that match nothing give nullptr, so the caller gets the null-object code and not a
  // not-found code of its own.
  return readCharacteristic(findBLECharacteristic(service, c));
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::writeCharacteristicWithServiceUuid(
    const BluetoothUUID& service,
    const BluetoothUUID& c,
    const std::optional<platform::Data>& writeData,
    uint64_t writeType) {
  return writeCharacteristic(findBLECharacteristic(service, c), writeData, writeType);
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::setNotificationValueWithServiceUuid(
    const BluetoothUUID& service,
    const BluetoothUUID& c,
    bool isNotify) {
  // A characteristic that is not found gives the GATT error code here, because that is how
  // setNotificationValue answers nullptr.
  return setNotificationValue(findBLECharacteristic(service, c), isNotify);
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::readDescriptorWithServiceUuid(
    const BluetoothUUID& service,
    const BluetoothUUID& c,
    const BluetoothUUID& d) {
  return readDescriptor(searchBLEDescriptor(service, c, d));
}

std::shared_ptr<BLEErrorInfo> BLEDeviceSession::writeDescriptorWithServiceUuid(
    const BluetoothUUID& service,
    const BluetoothUUID& c,
    const BluetoothUUID& d,
    const std::optional<platform::Data>& writeData) {
  return writeDescriptor(searchBLEDescriptor(service, c, d), writeData);
}

// Remembers the request just sent, so that retryGattCommunication can repeat it. An empty action
// leaves the earlier one in place. initWaitRequest forgets it when the answer has come.
void BLEDeviceSession::setReCallGattAction(const ActionBlock& action, const Value& args) {
  if (!action) {
    BLEDebugLog::w(mTag(), "setReCallGattAction", 3, {"action is null"});
    return;
  }
  // Kept as the action and its argument; the retry calls one with the other.
  mReCallGattAction = action;
  mReCallGattArgs = args;
}

// ---- state report and tracking ----

void BLEDeviceSession::notifyState() {
  // This runs as the entry action of the four coarse states: it finds the current one, stores its
  // number and time, and reports a change. The old number must be read before setStateID
  // overwrites it.
  int64_t oldState = mStateID();
  std::shared_ptr<ErrorInfo> report = result(CODE_SUCCESS_BLEDEVICESESSION);
  State* current = nullptr;
  if (mDisconnected->isCurrentState()) {
    current = mDisconnected.get();
    // Read before setStateID clears the flag: the entry at machine start is not the end of a
    // connection and gets no time.
    if (!mFirstStartFlg() && mBleTrackingData)
      mBleTrackingData->time.disconnectedMsStart = clockReading();
    setStateID(STATE_DISCONNECTED);
    mConnectedTime.store(0);
    // DISCONNECTED reports the reason stored on the way there; the other three states report
    // success.
    report = mCancelReason;
  } else if (mConnecting->isCurrentState()) {
    current = mConnecting.get();
    if (mBleTrackingData)
      mBleTrackingData->time.connectingMsStart = clockReading();
    setStateID(STATE_CONNECTING);
  } else if (mConnected->isCurrentState()) {
    current = mConnected.get();
    if (mBleTrackingData)
      mBleTrackingData->time.connectMsStart = clockReading();
    setStateID(STATE_CONNECTED);
  } else if (mDisconnecting->isCurrentState()) {
    current = mDisconnecting.get();
    if (mBleTrackingData)
      mBleTrackingData->time.disconnectingMsStart = clockReading();
    setStateID(STATE_DISCONNECTING);
  }
  int64_t newState = mStateID();
  // The first entry has no previous state and a state entered again is no change, so neither is
  // reported.
  if (prevState && prevState != current) {
    BLEDebugLog::i(mTag(), "notifyState", 3, {Value(newState), "<-", Value(oldState)});
    if (current == mDisconnected.get() && report)
      closeTrackingRecord(report);
    std::shared_ptr<BLEOnDeviceStateChangeCallback> receiver;
    std::shared_ptr<platform::DispatchQueue> queue;
    {
      // The lock covers just the copies. The posted block holds the receiver strongly, so the
      // receiver lives until it has been called.
      std::lock_guard lock(callbackMutex_);
      receiver = mOnDeviceStateChangeCallback.lock();
      queue = mStateCallbackQueue;
    }
    if (!receiver) {
      BLEDebugLog::w(mTag(), "notifyState", 3, {"callback is null"});
    } else {
      postTo(queue, [receiver, oldState, newState, report] {
        receiver->onDeviceStateChange(static_cast<uint64_t>(oldState),
                                      static_cast<uint64_t>(newState), -1, report);
      });
    }
  }
  prevState = current;
}

void BLEDeviceSession::closeTrackingRecord(const std::shared_ptr<ErrorInfo>& reason) {
  if (!mBleTrackingData)
    return;
  auto& t = *mBleTrackingData;
  auto name = getPeripheral()->name();
  // rfind from position 0 is a prefix test. The name goes into the record when it starts with
  // neither prefix; otherwise the field stays empty.
  if (name && name->rfind("Nodarvix", 0) != 0 && name->rfind("NodArvix", 0) != 0)
    t.peripheral.deviceName = *name;
  else
    t.peripheral.deviceName = std::nullopt;
  t.bootMs = static_cast<int64_t>(BLEManager::getInstance()->getBootMs());
  t.result.connectMode = mConnectMode.load();
  t.result.errorInfo = reason;
  // initGattConnecting opens one trial per entry into GATT_CONNECTING, so a connection that needed
  // two retries has three trials.
  t.result.trialCount = static_cast<int64_t>(t.trials.size());
  t.peripheral.rssi = mRssi();
  // The record is attached to the reason itself. notifyState does this before it posts the report,
  // so the receiver finds the record in the error it is given.
  reason->setComTracking(makeBQRecord(t), BLETrackingKeys::get().category());
}

std::shared_ptr<BQRecord> BLEDeviceSession::makeBQRecord(BLETrackingData& t) {
  return t.makeBQRecord();
}

// ---- device information ----

void BLEDeviceSession::readDeviceInformation(const std::shared_ptr<Status>& status) {
  // Runs as the do step of GET_DEVICE_INFO and starts at most one read per run. The answer enters
  // the state again and so runs it again: the first run asks for the firmware string, the second
  // for the software string, and the third finds nothing left and returns, which completes the
  // state.
  auto service = BluetoothUUID::parse(BLEServiceUuids::DEVICE_INFORMATION());
  auto firmware = searchBLECharacteristic(
      service, BluetoothUUID::parse(BLECharacteristicUuids::FIRMWARE_REVISION_STRING()));
  auto software = searchBLECharacteristic(
      service, BluetoothUUID::parse(BLECharacteristicUuids::SOFTWARE_REVISION_STRING()));
  // Each string is asked for once per connection, so an empty answer is not read again and again.
  std::shared_ptr<BLECharacteristic> target;
  // exchange comes last in the test, so the flag is set only for a string that is now really asked
  // for.
  if (firmware && firmware->getValue().empty() && !firmwareReadAsked_.exchange(true))
    target = firmware;
  else if (software && software->getValue().empty() && !softwareReadAsked_.exchange(true))
    target = software;
  if (!target)
    return;
  mBlePeripheral->readCharacteristic(target->characteristic());
  // Holds the do step while the answer is on its way, since returning here would complete the
  // state and move on to SET_DEVICE_INFO. The argument bounds the wait.
  status->waitStop(10000);
}

// ---- actions ----

// The call goes to the queue in one piece with its receiver (no call object of its own).
template <typename Call>
void BLEDeviceSession::deliver(Call call) {
  // Receiver and queue are copied under the lock and the call is posted outside it. Without a
  // receiver the answer is dropped with a warning.
  std::shared_ptr<BLEOnGattCommunicationCallback> receiver;
  std::shared_ptr<platform::DispatchQueue> queue;
  {
    std::lock_guard lock(callbackMutex_);
    receiver = mOnGattCommunicationCallback.lock();
    queue = mGattCallbackQueue;
  }
  if (!receiver) {
    BLEDebugLog::w(mTag(), "deliver", 3, {"callback is null"});
    return;
  }
  postTo(queue, [receiver, call = std::move(call)] { call(*receiver); });
}

// Builds the actions, guards and time-out values that initStateMachine hands to the states. They
// hold the session weakly, because the session owns them and a strong reference back would keep it
// alive for good.
void BLEDeviceSession::createActions() {
  std::weak_ptr<BLEDeviceSession> weak = self();
  // Wraps a step so that the session is held while the step runs and the step is skipped when the
  // session is gone.
  auto act = [weak](auto body) {
    return makeAction([weak, body](const Value& event, const Value& arg) {
      if (auto s = weak.lock())
        body(*s, event, arg);
    });
  };
  // A session that is gone gives -1, as the limits below do when no positive time is set.
  auto interval = [weak](auto body) {
    return makeInterval([weak, body]() -> int64_t {
      auto s = weak.lock();
      return s ? body(*s) : -1;
    });
  };
  // With the session gone a guard answers false, so its transition is not taken.
  auto guard = [weak](auto body) {
    return makeGuard([weak, body](const Value& arg) {
      auto s = weak.lock();
      return s && body(*s, arg);
    });
  };

  // Starts an attempt: old values are cleared, the mode and time-out are stored, and a new
  // tracking record is opened. It runs on the transition into CONNECTING, ahead of the entry
  // actions there, so initGattConnecting finds a record to add its trial to.
  initialize = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::number(), ArgType::number()}, arg))
      return;
    s.initVariable();
    s.mConnectMode.store(argAtBLEDeviceSession(arg, 0).longLongValue());
    s.mConnectingTimeout = argAtBLEDeviceSession(arg, 1).longLongValue();
    auto t = std::make_shared<BLETrackingData>();
    t->setParameterDictionary(s.getDeviceParameterOfDefaultKeys());
    t->setParameterDictionary(BLEDevice::getParameter(std::nullopt));
    auto manager = BLEManager::getInstance();
    t->bootMs = static_cast<int64_t>(manager->getBootMs());
    t->bootCnt = manager->getBootCnt();
    t->connectCnt = manager->getConnectCnt();
    t->peripheral.connectionState = s.mBlePeripheral->getConnectionState();
    t->peripheral.uuidStr = s.getUUID();
    t->time.timestamp = platform::Clock::now();
    s.mBleTrackingData = t;
    s.mConnectTrialData = nullptr;
  });

  // Calls the base version by name, because the session's own override would issue this same
  // command again from inside the machine.
  setDeviceParameterAction = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::dictionary()}, arg))
      return;
    if (const auto* d = argAtBLEDeviceSession(arg, 0).asDictionary())
      s.BLEDevice::setDeviceParameter(*d);
  });

  setErrArg = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<ErrorInfo>()}, arg))
      return;
    s.setCancelReason(errorArgBLEDeviceSession(argAtBLEDeviceSession(arg, 0)));
  });

  // Runs on the way to DISCONNECTED, so parameters set in DISCONNECTED before a connect last for
  // that one connection.
  finalize = act([](BLEDeviceSession& s, const Value&, const Value&) { s.resetDeviceParameter(); });

  transitToConnected = act([](BLEDeviceSession& s, const Value&, const Value&) {
    BLEManager::getInstance()->transitToConnected(s.self());
  });

  // The session does not connect at once but queues with the manager, whose callback becomes
  // EVT_START_TURN. The callback holds the session weakly, so a pending turn does not keep it
  // alive.
  addConnectionDevice = act([weak](BLEDeviceSession& s, const Value&, const Value&) {
    auto turn = BLEConnectionTurnCallback::create([weak] {
      if (auto d = weak.lock())
        d->issueEventAsyncWithLog("EVT_START_TURN", Value(platform::Array{}));
    });
    BLEManager::getInstance()->addConnectionDevice(s.self(), s.mConnectPriority, turn);
    // The first request of a connection goes in with the 8 from initVariable, later ones of the
    // same connection with -8.
    s.mConnectPriority = -8;
  });

  // One trial can count several connect calls, because a call that times out comes back here
  // within GATT_CONNECTING.
  callConnectPeripheral = act([](BLEDeviceSession& s, const Value&, const Value&) {
    s.mBlePeripheral->connect();
    if (s.mConnectTrialData)
      ++s.mConnectTrialData->api.connectGatt;
  });

  removeConnectionDevice = act([](BLEDeviceSession& s, const Value&, const Value&) {
    BLEManager::getInstance()->removeConnectionDevice(s.self());
  });

  // In DISCONNECTING the trial is already closed by the exit of CONNECTING, so the disconnect call
  // made there is not counted.
  callConnectCancelPeripheral = act([](BLEDeviceSession& s, const Value&, const Value&) {
    s.mBlePeripheral->disconnect();
    if (s.mConnectTrialData)
      ++s.mConnectTrialData->api.disconnect;
  });

  // Wall-clock milliseconds since 1970, unlike the monotonic tracking times. notifyState sets the
  // value back to 0 in DISCONNECTED.
  setGattConnectedTime = act([](BLEDeviceSession& s, const Value&, const Value&) {
    s.mConnectedTime.store(
        static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000));
  });

  // The generation moves together with the list, so a search under way does not remember a
  // characteristic of the old list.
  clearServices = act([](BLEDeviceSession& s, const Value&, const Value&) {
    std::lock_guard lock(s.serviceListMutex_);
    s.mBleServiceList.clear();
    ++s.serviceListGeneration_;
    s.foundCharacteristics_.clear();
  });

  callDiscoverServices = act([](BLEDeviceSession& s, const Value&, const Value&) {
    // A new discovery lets both revision strings be asked for again, also after a retry within the
    // same connect call.
    s.firmwareReadAsked_.store(false);
    s.softwareReadAsked_.store(false);
    std::optional<std::vector<std::string>> included;
    Value list = s.getParameterValue(BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST());
    // An array is passed on as a list even when it is empty, as in the defaults; another type is
    // passed on as no list. Entries that are not strings are skipped.
    if (const auto* a = list.asArray()) {
      included.emplace();
      for (const auto& v : *a)
        if (v.isString())
          included->push_back(v.stringValue());
    }
    s.mBlePeripheral->startDiscoverServices(std::nullopt, included);
    if (s.mConnectTrialData)
      s.mConnectTrialData->times.discoverServicesMsStart = clockReading();
  });

  getServicesAction = act([](BLEDeviceSession& s, const Value&, const Value&) {
    if (s.mConnectTrialData)
      s.mConnectTrialData->times.discoverServicesMsEnd = clockReading();
    // No list from the platform counts as an empty one. Finding no services is logged but does not
    // end the attempt.
    auto services = s.mBlePeripheral->getServices().value_or(
        std::vector<std::shared_ptr<platform::bluetooth::Service>>{});
    std::lock_guard lock(s.serviceListMutex_);
    for (const auto& service : services)
      s.mBleServiceList.push_back(BLEService::create(service));
    ++s.serviceListGeneration_;
    BLEDebugLog::d(s.mTag(), "getServices", 3, {"num:", Value(int64_t(services.size()))});
    if (services.empty())
      BLEDebugLog::e(s.mTag(), "getServices", 3, {"no services"});
  });

  getDeviceInformation =
      makeDo([weak](const Value&, const Value&, const std::shared_ptr<Status>& status) {
        if (auto s = weak.lock())
          s->readDeviceInformation(status);
      });

  // Requests nothing: it converts the values that the reads of GET_DEVICE_INFO left in the
  // characteristics. A characteristic that was not found leaves its field as it is.
  setDeviceInformation = act([](BLEDeviceSession& s, const Value&, const Value&) {
    if (!s.mBleTrackingData)
      return;
    auto service = BluetoothUUID::parse(BLEServiceUuids::DEVICE_INFORMATION());
    if (auto c = s.searchBLECharacteristic(
            service, BluetoothUUID::parse(BLECharacteristicUuids::FIRMWARE_REVISION_STRING())))
      s.mBleTrackingData->peripheral.firmwareRevision =
          QMVDataConvert::convertByteToString(c->getValue());
    if (auto c = s.searchBLECharacteristic(
            service, BluetoothUUID::parse(BLECharacteristicUuids::SOFTWARE_REVISION_STRING())))
      s.mBleTrackingData->peripheral.softwareRevision =
          QMVDataConvert::convertByteToString(c->getValue());
  });

  // The time-out actions name their reason themselves, because they do not take it from the
  // event's argument as setErrArg does.
  setErrConnectTimeout = act([](BLEDeviceSession& s, const Value&, const Value&) {
    s.setCancelReason(result(CODE_CONNECT_TIMEOUT));
  });
  setErrDiscoverServicesTimeout = act([](BLEDeviceSession& s, const Value&, const Value&) {
    s.setCancelReason(result(CODE_DISCOVER_TIMEOUT));
    s.mBlePeripheral->cancelDiscoverServices();
  });
  setGattCommunicationTimeout = act([](BLEDeviceSession& s, const Value&, const Value&) {
    s.setCancelReason(result(CODE_GATT_TIMEOUT));
  });
  // Counts links lost in GATT_CONNECTED. A connect call that fails or times out queues again
  // without raising the count.
  retryCountUp = act([](BLEDeviceSession& s, const Value&, const Value&) {
    ++s.mConnectRetryCount;
    BLEDebugLog::d(s.mTag(), "retryCountUp", 3, {Value(s.mConnectRetryCount)});
  });

  // Discovery never outlives the link it was started on.
  cancelDiscovery = act([](BLEDeviceSession& s, const Value&, const Value&) {
    s.mBlePeripheral->cancelDiscoverServices();
  });

  // Runs on entry into GATT_CONNECTING, at the first connect and after a retry. The trial is
  // stored before it is numbered, so the first one gets 1.
  initGattConnecting = act([](BLEDeviceSession& s, const Value&, const Value&) {
    if (!s.mBleTrackingData)
      return;
    auto trial = std::make_shared<BLETrialData>();
    s.mBleTrackingData->trials.push_back(trial);
    trial->trialId = static_cast<int64_t>(s.mBleTrackingData->trials.size());
    trial->times.connectMsStart = clockReading();
    s.mConnectTrialData = trial;
  });
  exitGattConnecting = act([](BLEDeviceSession& s, const Value&, const Value&) {
    if (s.mConnectTrialData)
      s.mConnectTrialData->times.connectMsEnd = clockReading();
  });
  // Closes the trial, on a retry and on leaving CONNECTING. When the argument is a single
  // ErrorInfo, the trial also gets its code and the machine's beforeState. Clearing
  // mConnectTrialData makes later steps leave the closed trial alone.
  setTrackingTrialData = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!s.mConnectTrialData)
      return;
    const platform::Array* list = arg.asArray();
    if (list && list->size() == 1 &&
        StateMachine::checkEventArgs({ArgType::object<ErrorInfo>()}, arg)) {
      auto e = errorArgBLEDeviceSession(argAtBLEDeviceSession(arg, 0));
      s.mConnectTrialData->error.errorCode = e ? static_cast<uint64_t>(e->errorCode()) : 0;
      s.mConnectTrialData->error.state = s.mStateMachine->beforeState();
    }
    s.mConnectTrialData->device.connectedNum = BLEManager::getInstance()->getPeripheralCnt();
    s.mConnectTrialData = nullptr;
  });
  notifyStateAction = act([](BLEDeviceSession& s, const Value&, const Value&) { s.notifyState(); });

  // With the default of 3, the first three losses find counts of 0, 1 and 2 and are retried; the
  // fourth finds 3 and ends the attempt. The choice tests this before retryCountUp runs.
  canConnectRetry = guard([](BLEDeviceSession& s, const Value&) {
    return s.mConnectRetryCount < s.paramInt(BLESettingKeys::UNSTABLE_CONNECTION_RETRY_COUNT());
  });
  // Asks the platform instead of trusting an event, so the steps that follow start when the link
  // is reported down.
  isDisconnected = guard([](BLEDeviceSession& s, const Value&) {
    return s.mBlePeripheral->getConnectionState() == 0;
  });

  timeoutConnect = interval([](BLEDeviceSession& s) -> int64_t {
    return s.mConnectingTimeout > 0 ? s.mConnectingTimeout : -1;
  });
  // The time for one connect call, in milliseconds. The defaults 6 and 1000 give 6 * 1000 plus a
  // random 0 to 999, so 6000 to 6999. A setting of 0 or less gives -1.
  timeoutCallConnectApi = interval([](BLEDeviceSession& s) -> int64_t {
    int64_t base = s.paramInt(BLESettingKeys::CONNECTION_OPTIMIZE_TO());
    if (base <= 0)
      return -1;
    int64_t margin = s.paramInt(BLESettingKeys::CONNECTION_OPTIMIZE_TO_MARGIN());
    int64_t extra = 0;
    if (margin > 0) {
      // A generator per thread needs no lock. The upper end is margin - 1 because the distribution
      // includes both ends.
      static thread_local std::mt19937_64 rng{std::random_device{}()};
      extra = std::uniform_int_distribution<int64_t>(0, margin - 1)(rng);
    }
    // Saturated: seconds too many to count in milliseconds mean a time-out that is never due.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Dividing the limit tests the sum below without overflowing it.
    if (base > (kMax - extra) / 1000)
      return kMax;
    return base * 1000 + extra;
  });
  // For pauses: a missing, zero or negative setting gives 0. The limits, such as
  // timeoutDiscoverService, give -1 in that case.
  auto positiveOrZero = [interval](std::string key) {
    return interval([key](BLEDeviceSession& s) -> int64_t {
      int64_t v = s.paramInt(key);
      return v > 0 ? v : 0;
    });
  };
  timeoutBeforeConnect = positiveOrZero(BLESettingKeys::GUARD_TIMEOUT());
  // The longer setting counts. The defaults 1000 and 0 give 1000 ms; a configuration wait of 2500
  // would give 2500 ms.
  timeoutWaitTransferConnected = interval([](BLEDeviceSession& s) -> int64_t {
    int64_t v = std::max(s.paramInt(BLESettingKeys::UNSTABLE_CONNECTION_TIMEOUT()),
                         s.paramInt(BLESettingKeys::CONFIGURATION_WAIT_MILLIS()));
    return v > 0 ? v : 0;
  });
  timeoutWaitBeforeDiscoverServices =
      positiveOrZero(BLESettingKeys::FIRST_CONNECTION_WAIT_TIMEOUT());
  timeoutDiscoverService = interval([](BLEDeviceSession& s) -> int64_t {
    int64_t v = s.paramInt(BLESettingKeys::DISCOVER_SERVICE_TIMEOUT());
    return v > 0 ? v : -1;
  });
  timeoutWaitAfterDiscoverServices =
      positiveOrZero(BLESettingKeys::AFTER_DISCOVER_SERVICES_TIMEOUT());
  timeoutWaitAfterDisconnect = positiveOrZero(BLESettingKeys::AFTER_DISCONNECT_TIMEOUT());
  // Armed for every request: the key's text is made once.
  timeoutGattCommunication = interval(
      [key = BLESettingKeys::GATT_COMMUNICATION_TIMEOUT()](BLEDeviceSession& s) -> int64_t {
        int64_t v = s.paramInt(key);
        return v > 0 ? v : -1;
      });

  // ---- GATT half ----
  initWaitRequest = act([](BLEDeviceSession& s, const Value&, const Value&) {
    s.mReCallGattAction = nullptr;
    s.mReCallGattArgs = Value();
    s.setWaitingCharacteristic(nullptr);
  });

  // The awaited characteristic is set before the read goes out, because the answer arrives on
  // another queue and onCharacteristicChanged compares with it there.
  callReadCharacteristic = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLECharacteristic>()}, arg))
      return;
    auto c = eventArgObject<BLECharacteristic>(argAtBLEDeviceSession(arg, 0));
    s.setWaitingCharacteristic(c);
    s.mBlePeripheral->readCharacteristic(c ? c->characteristic() : nullptr);
    s.setReCallGattAction(s.callReadCharacteristic, arg);
  });

  callWriteCharacteristic = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::object<BLECharacteristic>(), ArgType::data(), ArgType::number()}, arg))
      return;
    auto c = eventArgObject<BLECharacteristic>(argAtBLEDeviceSession(arg, 0));
    const platform::Data* data = argAtBLEDeviceSession(arg, 1).asData();
    int64_t type = argAtBLEDeviceSession(arg, 2).longLongValue();
    s.mBlePeripheral->writeCharacteristic(c ? c->characteristic() : nullptr, data, type);
    s.setReCallGattAction(s.callWriteCharacteristic, arg);
    // The platform gives no answer to a write without response, so the session issues one itself
    // to end WAIT_RESPONSE. It is queued, because this action runs on the transition into
    // WAIT_RESPONSE, which must be finished before that state can take the event.
    if (type == 1)
      s.issueEventAsyncWithLog(
          "EVT_ON_WRITE_CHARACTERISTIC",
          Value({platform::Value::objectOrNull(c), Value(result(CODE_SUCCESS_BLEDEVICESESSION))}));
  });

  callSetNotification = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLECharacteristic>(), ArgType::number()},
                                      arg))
      return;
    auto c = eventArgObject<BLECharacteristic>(argAtBLEDeviceSession(arg, 0));
    if (!c)
      return;
    // A cached request can run long after setNotificationValue tested it, so the descriptor and
    // the properties are tested again.
    auto cccd = BluetoothUUID::parse(BLEDescriptorUuids::CLIENT_CHARACTERISTIC_CONFIGURATION());
    if (c->getBleDescriptor(std::vector<BluetoothUUID>{cccd}).empty()) {
      BLEDebugLog::e(s.mTag(), "callSetNotification", 3, {"no bleDescriptors"});
      return;
    }
    if (!(c->getProperties() & (kPropertyNotify | kPropertyIndicate))) {
      BLEDebugLog::e(s.mTag(), "callSetNotification", 3, {"unsupport"});
      return;
    }
    s.mBlePeripheral->setNotification(c->characteristic(),
                                      argAtBLEDeviceSession(arg, 1).boolValue());
    s.setReCallGattAction(s.callSetNotification, arg);
  });

  // Descriptor answers have an event of their own, so no awaited characteristic is set here,
  // unlike in callReadCharacteristic.
  callReadDescriptor = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLEDescriptor>()}, arg))
      return;
    auto d = eventArgObject<BLEDescriptor>(argAtBLEDeviceSession(arg, 0));
    s.mBlePeripheral->readDescriptor(d ? d->descriptor() : nullptr);
    s.setReCallGattAction(s.callReadDescriptor, arg);
  });

  // The bytes stay in arg, which setReCallGattAction keeps, so a repeat sends the same data.
  callWriteDescriptor = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLEDescriptor>(), ArgType::data()}, arg))
      return;
    auto d = eventArgObject<BLEDescriptor>(argAtBLEDeviceSession(arg, 0));
    const platform::Data* data = argAtBLEDeviceSession(arg, 1).asData();
    s.mBlePeripheral->writeDescriptor(d ? d->descriptor() : nullptr,
                                      data ? std::optional<platform::Data>(*data) : std::nullopt);
    s.setReCallGattAction(s.callWriteDescriptor, arg);
  });

  // Serves changed values and read answers alike, and the receiver gets both through
  // onCharacteristicChanged. The difference lies in the transition: an awaited answer also returns
  // the machine to WAIT_REQUEST.
  onCharacteristicChangedAction = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::object<BLECharacteristic>(), ArgType::data(), ArgType::object<ErrorInfo>()},
            arg))
      return;
    auto c = eventArgObject<BLECharacteristic>(argAtBLEDeviceSession(arg, 0));
    // The bytes are shared with the event's argument, not copied.
    Value value = argAtBLEDeviceSession(arg, 1);
    auto e = errorArgBLEDeviceSession(argAtBLEDeviceSession(arg, 2));
    s.deliver([c, value = std::move(value), e](BLEOnGattCommunicationCallback& r) {
      // The argument check let only bytes through.
      r.onCharacteristicChanged(c, value, e);
    });
  });
  // Also runs for the event that callWriteCharacteristic issues itself, so the receiver sees both
  // kinds of write end in the same way.
  onWriteCharacteristic = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::object<BLECharacteristic>(), ArgType::object<ErrorInfo>()}, arg))
      return;
    auto c = eventArgObject<BLECharacteristic>(argAtBLEDeviceSession(arg, 0));
    auto e = errorArgBLEDeviceSession(argAtBLEDeviceSession(arg, 1));
    s.deliver([c, e](BLEOnGattCommunicationCallback& r) { r.onCharacteristicWrite(c, e); });
  });
  onSetNotification = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::object<BLECharacteristic>(), ArgType::object<ErrorInfo>()}, arg))
      return;
    auto c = eventArgObject<BLECharacteristic>(argAtBLEDeviceSession(arg, 0));
    auto e = errorArgBLEDeviceSession(argAtBLEDeviceSession(arg, 1));
    s.deliver([c, e](BLEOnGattCommunicationCallback& r) { r.onNotificationSet(c, e); });
  });
  onReadDescriptor = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::object<BLEDescriptor>(), ArgType::data(), ArgType::object<ErrorInfo>()}, arg))
      return;
    auto d = eventArgObject<BLEDescriptor>(argAtBLEDeviceSession(arg, 0));
    // Taken out of the argument by value, since the block runs later on the receiver's queue.
    platform::Data value = argAtBLEDeviceSession(arg, 1).asData()
                               ? *argAtBLEDeviceSession(arg, 1).asData()
                               : platform::Data();
    auto e = errorArgBLEDeviceSession(argAtBLEDeviceSession(arg, 2));
    s.deliver(
        [d, value, e](BLEOnGattCommunicationCallback& r) { r.onDescriptorChanged(d, value, e); });
  });
  onWriteDescriptor = act([](BLEDeviceSession& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::object<BLEDescriptor>(), ArgType::object<ErrorInfo>()}, arg))
      return;
    auto d = eventArgObject<BLEDescriptor>(argAtBLEDeviceSession(arg, 0));
    auto e = errorArgBLEDeviceSession(argAtBLEDeviceSession(arg, 1));
    s.deliver([d, e](BLEOnGattCommunicationCallback& r) { r.onDescriptorWrite(d, e); });
  });

  // Turns the command's name into the action a direct request would have run and stores it with
  // its argument; nothing is sent yet. Requests join at the end and callCachedGattAction takes
  // them from the front, so they run in the order in which they came.
  cacheGattAction = act([weak](BLEDeviceSession& s, const Value& event, const Value& arg) {
    std::string name = event.stringValue();
    ActionBlock action;
    if (name == "CMD_READ_DESCRIPTOR")
      action = s.callReadDescriptor;
    else if (name == "CMD_WRITE_DESCRIPTOR")
      action = s.callWriteDescriptor;
    else if (name == "CMD_READ_CHARACTERISTIC")
      action = s.callReadCharacteristic;
    else if (name == "CMD_WRITE_CHARACTERISTIC")
      action = s.callWriteCharacteristic;
    else if (name == "CMD_SET_NOTIFICATION")
      action = s.callSetNotification;
    else
      return;
    s.mGattActionCache.push_back([weak, action, arg] {
      if (weak.lock())
        (*action)(Value(), arg);
    });
    BLEDebugLog::d(s.mTag(), "cacheGattAction", 3, {"add gattActionCache : ", Value(name)});
  });
  // With two requests cached, the awaited answer leads to WAIT_REQUEST, this guard holds, and the
  // first cached request moves the machine back to WAIT_RESPONSE. Its answer does the same for the
  // second, after which the cache is empty and the machine rests.
  hasGattCache =
      guard([](BLEDeviceSession& s, const Value&) { return !s.mGattActionCache.empty(); });
  // A value taken for a read's answer when it came is that answer only while the read is still
  // the request awaited: one that came right behind the answer is a changed value.
  isAwaitedRead = guard([](BLEDeviceSession& s, const Value& arg) {
    // Say a notification follows right behind a read's answer and both were taken for answers. The
    // first ends the wait and clears the awaited characteristic. If a cached write has put the
    // machine into WAIT_RESPONSE again, the second finds nothing awaited here and does not end
    // that write.
    auto c = eventArgObject<BLECharacteristic>(argAtBLEDeviceSession(arg, 0));
    auto waiting = s.waitingCharacteristic();
    return c && waiting && waiting->hasSameUuid(*c);
  });
  callCachedGattAction = act([](BLEDeviceSession& s, const Value&, const Value&) {
    if (s.mGattActionCache.empty())
      return;
    // Moved out before the erase destroys its slot, and run last, so the cache is in order while
    // the action runs.
    auto first = std::move(s.mGattActionCache.front());
    s.mGattActionCache.erase(s.mGattActionCache.begin());
    first();
  });
  // Repeats the awaited request after an authentication or encryption error. The transition stays
  // in WAIT_RESPONSE, so the receiver hears nothing of the failed try; the record counts it in
  // gattRetry.
  retryGattCommunication = act([](BLEDeviceSession& s, const Value&, const Value&) {
    if (!s.mReCallGattAction) {
      BLEDebugLog::e(s.mTag(), "retryGattCommunication", 3, {"mReCallGattAction is null"});
      return;
    }
    BLEDebugLog::w(s.mTag(), "retryGattCommunication", 3, {"run"});
    // Taken first: the action sets the request it repeats again.
    auto recall = s.mReCallGattAction;
    Value args = s.mReCallGattArgs;
    BLEDebugLog::w(s.mTag(), "setReCallGattAction", 3, {"retry gatt communication."});
    (*recall)(Value(), args);
    if (s.mBleTrackingData)
      ++s.mBleTrackingData->result.gattRetry;
  });
  // Changed values are delivered at once in this machine; nothing is ever held back.
  callbackCharacteristicChanged = act([](BLEDeviceSession&, const Value&, const Value&) {});

  // Logs the machine's description after an event, with "change:" when the event was taken and
  // "keep:" when it was not.
  eventCallback = [weak](const Value& event, int64_t r) {
    auto s = weak.lock();
    // The machine's description is built only for a line that prints.
    if (!s || !s->mStateMachine || !DebugLog::isInfoEnabled())
      return;
    BLEDebugLog::i(s->mTag(), "eventCallback", 3,
                   {r == StateMachine::ISSUE_RESULT_SUCCESS() ? "change:" : "keep:",
                    Value(s->mStateMachine->toString()), event});
  };
}

// ---- structure ----

void BLEDeviceSession::initStateMachine() {
  // The order counts: State::create is given the action members, so createActions must fill them
  // first, and the transitions need the states.
  mStateMachine = StateMachine::create("BLE:" + getUUID());
  createActions();
  auto& m = mStateMachine;

  // The actions after the parent are entry, do and exit. CONNECTING closes its trial on exit, so
  // this happens whether it ends in CONNECTED or in DISCONNECTING.
  mDisconnected = State::create(m, notifyStateAction, nullptr, nullptr, "DISCONNECTED");
  mConnecting = State::create(m, notifyStateAction, nullptr, setTrackingTrialData, "CONNECTING");
  mConnected = State::create(m, notifyStateAction, nullptr, nullptr, "CONNECTED");
  mDisconnecting = State::create(m, notifyStateAction, nullptr, nullptr, "DISCONNECTING");

  // CONNECTING has three stages: GATT_CONNECTING gets the link, GATT_CONNECTED discovers the
  // services and GET_PERIPHERAL_DATA reads the revision strings.
  auto connectingRegion = mConnecting->addRegion();
  auto gattConnecting = State::create(connectingRegion, initGattConnecting, nullptr,
                                      exitGattConnecting, "GATT_CONNECTING");
  // Leaving GATT_CONNECTED, for whatever reason, ends a discovery still under way.
  auto gattConnected =
      State::create(connectingRegion, nullptr, nullptr, cancelDiscovery, "GATT_CONNECTED");
  auto branchRetry = ChoicePseudoState::create(connectingRegion, "BRANCH_DISCONNECT_RETRY");
  auto getPeripheralData = State::create(connectingRegion, "GET_PERIPHERAL_DATA");
  auto endConnecting = SinkState::create(connectingRegion, "END_CONNECTING");

  // The loop of connect calls: wait for the turn, call the platform and, on failure, give up the
  // turn, disconnect, pause and queue again. It stays inside GATT_CONNECTING, so one trial and the
  // caller's time-out span its rounds.
  auto gcRegion = gattConnecting->addRegion();
  auto waitingTurn = State::create(gcRegion, addConnectionDevice, nullptr, nullptr, "WAITING_TURN");
  auto callConnectApi =
      State::create(gcRegion, callConnectPeripheral, nullptr, nullptr, "CALL_CONNECT_API");
  auto stoppingTurn =
      State::create(gcRegion, removeConnectionDevice, nullptr, nullptr, "STOPPING_TURN");
  // Both entries are needed: the first gives the turn back to the manager, this one withdraws the
  // platform's connect call.
  stoppingTurn->addEntry(callConnectCancelPeripheral);
  auto waitBeforeConnect = State::create(gcRegion, "WAIT_BEFORE_CONNECT");
  auto endGattConnecting = SinkState::create(gcRegion, "END_GATT_CONNECTING");

  // Two regions run side by side, one a settling time and the other the discovery. GATT_CONNECTED
  // completes when both have reached their sinks, so with the defaults not before 1000 ms, however
  // fast the discovery is.
  auto transferRegion = gattConnected->addRegion();
  auto waitTransfer = State::create(transferRegion, "WAIT_TRANSFER_CONNECTED");
  auto endWaitTransfer = SinkState::create(transferRegion, "END_WAIT_TRANSFER_CONNECTED");
  auto discoverRegion = gattConnected->addRegion();
  // The old list is cleared before the pause, so a search during it cannot find a service of the
  // last link.
  auto waitBeforeDiscover = State::create(discoverRegion, clearServices, nullptr, nullptr,
                                          "WAIT_BEFORE_DISCOVER_SERVICES");
  auto discoverServices =
      State::create(discoverRegion, callDiscoverServices, nullptr, nullptr, "DISCOVER_SERVICES");
  auto waitAfterDiscover = State::create(discoverRegion, getServicesAction, nullptr, nullptr,
                                         "WAIT_AFEER_DISCOVER_SERVICES");
  auto endGattConnected = SinkState::create(discoverRegion, "END_GATT_CONNECTED");

  auto pdRegion = getPeripheralData->addRegion();
  auto getDeviceInfo =
      State::create(pdRegion, nullptr, getDeviceInformation, nullptr, "GET_DEVICE_INFO");
  auto setDeviceInfo =
      State::create(pdRegion, setDeviceInformation, nullptr, nullptr, "SET_DEVICE_INFO");
  auto endPeripheralData = SinkState::create(pdRegion, "END_GET_PERIPHERAL_DATA");

  auto connectedRegion = mConnected->addRegion();
  auto waitRequest =
      State::create(connectedRegion, initWaitRequest, nullptr, nullptr, "WAIT_REQUEST");
  auto waitResponse = State::create(connectedRegion, nullptr, nullptr,
                                    callbackCharacteristicChanged, "WAIT_RESPONSE");

  // The teardown is the same from CONNECTING and from CONNECTED: leave the manager, disconnect,
  // wait for the link to be down, then pause.
  auto disconnectingRegion = mDisconnecting->addRegion();
  auto gattDisconnecting = State::create(disconnectingRegion, removeConnectionDevice, nullptr,
                                         nullptr, "GATT_DISCONNECTING");
  gattDisconnecting->addEntry(callConnectCancelPeripheral);
  auto waitAfterDisconnect = State::create(disconnectingRegion, "WAIT_AFTER_DISCONNECT");
  auto endDisconnecting = SinkState::create(disconnectingRegion, "END_DISCONNECTING");

  using namespace transitions;

  // Event transitions.
  on(mDisconnected, "CMD_CONNECT", mConnecting, {initialize});
  on(mDisconnected, "CMD_SET_DEVICE_PARAMETER", stays, {setDeviceParameterAction});
  // A transition on a coarse state holds in its inner states too, so a cancel works while the
  // session waits for its turn as well as during discovery.
  on(mConnecting, "CMD_CONNECT_CANCEL", mDisconnecting, {setErrArg});
  on(mConnecting, "EVT_BLUETOOTH_OFF", mDisconnecting, {setErrArg});
  on(mConnected, "CMD_SET_DEVICE_PARAMETER", stays, {setDeviceParameterAction});
  on(mConnected, "CMD_CONNECT_CANCEL", mDisconnecting, {setErrArg});
  on(mConnected, "EVT_GATT_DISCONNECTED", mDisconnecting, {setErrArg});
  on(mConnected, "EVT_BLUETOOTH_OFF", mDisconnecting, {setErrArg});
  // The reason is stored before the choice is made, so it is in place if no retry is left. A
  // successful retry does not clear it, but CONNECTED reports success regardless.
  on(gattConnected, "EVT_GATT_DISCONNECTED", branchRetry, {setErrArg});
  // A link lost while the revision strings are read ends the attempt at once.
  on(getPeripheralData, "EVT_GATT_DISCONNECTED", mDisconnecting, {setErrArg});
  on(waitingTurn, "EVT_START_TURN", callConnectApi);
  on(callConnectApi, "EVT_GATT_CONNECTED", endGattConnecting, {setGattConnectedTime});
  // No reason is stored and no retry is counted: a failed connect call goes round the loop again.
  on(callConnectApi, "EVT_GATT_DISCONNECTED", stoppingTurn);
  on(discoverServices, "EVT_DISCOVERED_SERVICES", waitAfterDiscover);
  // Unlike stays, this leaves the state and enters it again, so the do step runs anew. The answer
  // comes as a changed value because readDeviceInformation sets no awaited characteristic.
  on(getDeviceInfo, "EVT_ON_CHARACTERISTIC_CHANGED", getDeviceInfo);
  // CONNECTED: one request at a time.
  on(waitRequest, "EVT_ON_CHARACTERISTIC_CHANGED", stays, {onCharacteristicChangedAction});
  on(waitRequest, "CMD_READ_DESCRIPTOR", waitResponse, {callReadDescriptor});
  on(waitRequest, "CMD_WRITE_DESCRIPTOR", waitResponse, {callWriteDescriptor});
  on(waitRequest, "CMD_READ_CHARACTERISTIC", waitResponse, {callReadCharacteristic});
  on(waitRequest, "CMD_WRITE_CHARACTERISTIC", waitResponse, {callWriteCharacteristic});
  on(waitRequest, "CMD_SET_NOTIFICATION", waitResponse, {callSetNotification});
  on(waitResponse, "EVT_ON_CHARACTERISTIC_CHANGED", stays, {onCharacteristicChangedAction});
  on(waitResponse, "EVT_ENCRYPTION_ERROR", stays, {retryGattCommunication});
  on(waitResponse, "EVT_ON_READ_DESCRIPTOR", waitRequest, {onReadDescriptor});
  on(waitResponse, "EVT_ON_WRITE_DESCRIPTOR", waitRequest, {onWriteDescriptor});
  on(waitResponse, "EVT_ON_READ_CHARACTERISTIC", waitRequest, {onCharacteristicChangedAction},
     isAwaitedRead);
  // Any other value taken for an answer is delivered as a changed value, whatever is awaited.
  on(mConnected, "EVT_ON_READ_CHARACTERISTIC", stays, {onCharacteristicChangedAction});
  on(waitResponse, "EVT_ON_WRITE_CHARACTERISTIC", waitRequest, {onWriteCharacteristic});
  on(waitResponse, "EVT_ON_SET_NOTIFICATION", waitRequest, {onSetNotification});
  // A request that comes while another is answered waits in the cache.
  on(waitResponse, "CMD_READ_DESCRIPTOR", stays, {cacheGattAction});
  on(waitResponse, "CMD_WRITE_DESCRIPTOR", stays, {cacheGattAction});
  on(waitResponse, "CMD_READ_CHARACTERISTIC", stays, {cacheGattAction});
  on(waitResponse, "CMD_WRITE_CHARACTERISTIC", stays, {cacheGattAction});
  on(waitResponse, "CMD_SET_NOTIFICATION", stays, {cacheGattAction});

  // Completion transitions.
  done(mConnecting, nullptr, mConnected, {transitToConnected});
  done(mDisconnecting, nullptr, mDisconnected, {finalize});
  done(gattConnecting, nullptr, gattConnected);
  done(gattConnected, nullptr, getPeripheralData);
  done(getPeripheralData, nullptr, endConnecting);
  // The next round starts when the platform reports the link down, and then pauses for the guard
  // time, 1000 ms by default.
  done(stoppingTurn, isDisconnected, waitBeforeConnect);
  done(getDeviceInfo, nullptr, setDeviceInfo);
  done(setDeviceInfo, nullptr, endPeripheralData);
  done(gattDisconnecting, isDisconnected, waitAfterDisconnect);
  done(waitRequest, hasGattCache, waitResponse, {callCachedGattAction});

  // Choice.
  branch(branchRetry, canConnectRetry, {stoppingTurn, {setTrackingTrialData, retryCountUp}},
         {mDisconnecting});

  // Time-outs.
  after(gattConnecting, "TIMEOUT_GATT_CONNECT", timeoutConnect, mDisconnecting,
        {setErrConnectTimeout});
  // Ends one connect call, not the attempt: STOPPING_TURN leads back to the queue.
  after(callConnectApi, "TIMEOUT_CALL_CONNECT_API", timeoutCallConnectApi, stoppingTurn);
  after(waitBeforeConnect, "TIMEOUT_BEFORE_CONNECT", timeoutBeforeConnect, waitingTurn);
  after(waitTransfer, "TIMEOUT_WAIT_TRANSFER_CONNECTED", timeoutWaitTransferConnected,
        endWaitTransfer);
  after(waitBeforeDiscover, "TIMEOUT_BEFORE_DISCOVER_SERVICE", timeoutWaitBeforeDiscoverServices,
        discoverServices);
  // A discovery that takes too long ends the attempt without a retry, whereas a link lost in the
  // same state goes to the retry choice.
  after(discoverServices, "TIMEOUT_DISCOVER_SERVICE", timeoutDiscoverService, mDisconnecting,
        {setErrDiscoverServicesTimeout});
  after(waitAfterDiscover, "TIMEOUT_AFTER_DISCOVER_SERVICE", timeoutWaitAfterDiscoverServices,
        endGattConnected);
  // Bounds the wait for a disconnect that the platform does not confirm, so the session still
  // reaches DISCONNECTED. It uses the setting of the pause that otherwise follows, 1000 ms by
  // default.
  after(gattDisconnecting, "TIMEOUT_GATT_DISCONNECTING", timeoutWaitAfterDisconnect,
        endDisconnecting, {setGattCommunicationTimeout});
  after(waitAfterDisconnect, "TIMEOUT_AFTER_DISCONNECT", timeoutWaitAfterDisconnect,
        endDisconnecting);
  // An unanswered request ends the whole connection, after 30000 ms by default. Requests cached
  // behind it are dropped when the next connection begins.
  after(waitResponse, "TIMEOUT_GATT_COMMUNICATION", timeoutGattCommunication, mDisconnecting,
        {setGattCommunicationTimeout});

  // Comes last, because the machine enters DISCONNECTED here and runs its entry action, so the
  // states and transitions must be in place.
  mStateMachine->active();
}

}  // namespace velmo
