#include "link/ZKMBleJlpDevice.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "access/ZKMBleDevice.h"
#include "api/ErrorInfo.h"
#include "api/ZKMSettingKeys.h"
#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEService.h"
#include "ble/BLEServiceUuids.h"
#include "link/ZKMDeviceDetailsDecoder.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpFrames.h"
#include "link/ZKMJlpSetupRules.h"
#include "link/ZKMSysCommand.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/dispatch/DispatchQueue.h"
#include "statemachine/ChoicePseudoState.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/Status.h"
#include "statemachine/TransitionTable.h"
#include "tracking/BLEErrorInfo.h"
#include "tracking/ZKMTrackingData.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Data;
using platform::Value;
using platform::bluetooth::BluetoothUUID;
using Uuids = BLECharacteristicUuids;
using Rules = ZKMJlpSetupRules;

namespace {

constexpr int64_t KIND = DebugLog::KIND_MESSAGE;
constexpr int64_t CODE_NO_RESPONSE = 0x0000000100000009;
constexpr int64_t CODE_WRITE_NOT_FOUND = 0x0000000200000004;

bool sameUuidZKMBleJlpDevice(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Whether the characteristic has the UUID of the text (as sameUuidZKMBleJlpDevice on its text),
// compared as values: the notifications of a transfer are matched without building texts.
bool hasUuidZKMBleJlpDevice(const std::shared_ptr<BLECharacteristic>& c,
                            const BluetoothUUID& uuid) {
  if (!c)
    return false;
  // A 128-bit UUID off the base UUID has no short form: equal values are then equal texts.
  static const BluetoothUUID base;
  if (!std::equal(uuid.bytes().begin() + 4, uuid.bytes().end(), base.bytes().begin() + 4)) {
    auto platformCharacteristic = c->characteristic();
    return platformCharacteristic && platformCharacteristic->uuid() == uuid;
  }
  return c->hasUuid(uuid);
}
const BluetoothUUID& blockComIn01ZKMBleJlpDevice() {
  static const BluetoothUUID uuid = BluetoothUUID::parse(Uuids::VELMO_BLOCK_COM_IN_01());
  return uuid;
}
const BluetoothUUID& systemComZKMBleJlpDevice() {
  static const BluetoothUUID uuid = BluetoothUUID::parse(Uuids::VELMO_SYSTEM_COM());
  return uuid;
}
const BluetoothUUID& notificationTimerZKMBleJlpDevice() {
  static const BluetoothUUID uuid = BluetoothUUID::parse(Uuids::VELMO_NOTIFICATION_TIMER());
  return uuid;
}

// The names of the events every report brings, made once (values are shared between threads).
const Value& changedEventZKMBleJlpDevice() {
  static const Value name(std::string("EVT_ON_CHARACTERISTIC_CHANGED"));
  return name;
}
const Value& writtenEventZKMBleJlpDevice() {
  static const Value name(std::string("EVT_ON_WRITE_CHARACTERISTIC"));
  return name;
}
const Value& useCheckOfferEventZKMBleJlpDevice() {
  static const Value name(std::string("EVT_CHECK_OTHER_APP_CONNECTING"));
  return name;
}

const std::vector<ArgType>& charDataErrorArgs() {
  static const std::vector<ArgType> args = {ArgType::object<BLECharacteristic>(), ArgType::data(),
                                            ArgType::object<ErrorInfo>()};
  return args;
}
const std::vector<ArgType>& charErrorArgs() {
  static const std::vector<ArgType> args = {ArgType::object<BLECharacteristic>(),
                                            ArgType::object<ErrorInfo>()};
  return args;
}

// An argument of the list as arg[index] gives it, read where it is kept.
const Value& argAtZKMBleJlpDevice(const Value& arg, size_t index) {
  static const Value absent;
  const Array* list = arg.asArray();
  return list && index < list->size() ? (*list)[index] : absent;
}
std::shared_ptr<BLECharacteristic> characteristicOf(const Value& arg) {
  return eventArgObject<BLECharacteristic>(argAtZKMBleJlpDevice(arg, 0));
}
std::optional<Data> dataOf(const Value& arg, size_t index) {
  if (const Data* d = argAtZKMBleJlpDevice(arg, index).asData())
    return *d;
  return std::nullopt;
}
// The first ErrorInfo in the list.
std::shared_ptr<ErrorInfo> errorOf(const Value& arg) {
  if (const Array* list = arg.asArray())
    for (const Value& item : *list)
      if (auto e = item.objectAs<ErrorInfo>())
        return e;
  return nullptr;
}
std::string uuidOf(const std::shared_ptr<BLECharacteristic>& c) {
  return c ? c->getUuid() : std::string();
}
// Seconds (a double) as whole milliseconds; -1 (no timer) for what cannot be one.
int64_t msecFromSeconds(double seconds) {
  if (!std::isfinite(seconds))
    return -1;
  double msec = seconds * 1000.0;
  if (msec < 0)
    return -1;
  return static_cast<int64_t>(std::min(msec, 9.0e15));
}
int64_t msecFromWholeSeconds(int64_t seconds) {
  if (seconds <= 0)
    return -1;
  return seconds > INT64_MAX / 1000 ? INT64_MAX : seconds * 1000;
}

// A link characteristic's UUID, to match the characteristics of reports by value. A 128-bit UUID
// off the base UUID has no short form, so an equal value means an equal text; the entry is then
// matched by value, any other by its text as sameUuidZKMBleJlpDevice does.
struct LinkUuidZKMBleJlpDevice {
  explicit LinkUuidZKMBleJlpDevice(std::string uuid) : text(std::move(uuid)) {
    auto parsed = BluetoothUUID::fromString(text);
    if (!parsed || text.size() != 36)
      return;
    static const BluetoothUUID base;
    bool offBase =
        !std::equal(parsed->bytes().begin() + 4, parsed->bytes().end(), base.bytes().begin() + 4);
    std::string lower = parsed->UUIDString();
    for (char& ch : lower)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (offBase && lower == text)
      value = *parsed;
  }
  std::string text;
  std::optional<BluetoothUUID> value;
};

constexpr size_t kNoMatchZKMBleJlpDevice = static_cast<size_t>(-1);

// Where in the list the entry stands that the characteristic's UUID reads as (its text is then
// the characteristic's getUuid()), or kNoMatchZKMBleJlpDevice.
size_t matchIndexZKMBleJlpDevice(const BLECharacteristic& c,
                                 const std::vector<LinkUuidZKMBleJlpDevice>& list) {
  auto platformCharacteristic = c.characteristic();
  std::optional<std::string> text;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (entry.value) {
      if (platformCharacteristic && platformCharacteristic->uuid() == *entry.value)
        return i;
      continue;
    }
    if (!text)
      text = c.getUuid();
    if (sameUuidZKMBleJlpDevice(*text, entry.text))
      return i;
  }
  return kNoMatchZKMBleJlpDevice;
}
bool matchesUuidZKMBleJlpDevice(const BLECharacteristic& c,
                                const std::vector<LinkUuidZKMBleJlpDevice>& list) {
  return matchIndexZKMBleJlpDevice(c, list) != kNoMatchZKMBleJlpDevice;
}

const std::vector<LinkUuidZKMBleJlpDevice>& comInMatchList() {
  static const std::vector<LinkUuidZKMBleJlpDevice> list = {
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_01()),
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_02()),
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_03()),
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_04()),
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_01_HR())};
  return list;
}
const std::vector<LinkUuidZKMBleJlpDevice>& plainComInMatchList() {
  static const std::vector<LinkUuidZKMBleJlpDevice> list = {
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_01()),
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_02()),
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_03()),
      LinkUuidZKMBleJlpDevice(Uuids::VELMO_BLOCK_COM_IN_04())};
  return list;
}

const std::vector<std::string>& comInCandidates() {
  static const std::vector<std::string> list = {
      Uuids::VELMO_BLOCK_COM_IN_01(), Uuids::VELMO_BLOCK_COM_IN_02(),
      Uuids::VELMO_BLOCK_COM_IN_03(), Uuids::VELMO_BLOCK_COM_IN_04(),
      Uuids::VELMO_BLOCK_COM_IN_01_HR()};
  return list;
}
const std::vector<std::string>& comOutCandidates() {
  static const std::vector<std::string> list = {
      Uuids::VELMO_BLOCK_COM_OUT_01(), Uuids::VELMO_BLOCK_COM_OUT_02(),
      Uuids::VELMO_BLOCK_COM_OUT_03(), Uuids::VELMO_BLOCK_COM_OUT_04(),
      Uuids::VELMO_BLOCK_COM_OUT_01_HR()};
  return list;
}
// The COM OUT candidates as values, in the same order.
const std::vector<BluetoothUUID>& comOutCandidateValues() {
  static const std::vector<BluetoothUUID> list = [] {
    std::vector<BluetoothUUID> values;
    for (const auto& text : comOutCandidates())
      values.push_back(BluetoothUUID::parse(text));
    return values;
  }();
  return list;
}

}  // namespace

// ---- creation and connection life ----

ZKMBleJlpDevice::ZKMBleJlpDevice(const std::shared_ptr<ZKMBleDevice>& zkmDevice)
    : mZkmDevice(zkmDevice), mBleDevice(zkmDevice ? zkmDevice->mBleDevice() : nullptr) {
  mTag_ = "ZKMBleJlpDevice(" + (mBleDevice ? mBleDevice->getUUID() : std::string("null")) + ")";
  mErrorGetDeviceDetails = ErrorInfo::make(RESULT_ACCEPTED);
}

ZKMBleJlpDevice::~ZKMBleJlpDevice() = default;

void ZKMBleJlpDevice::registerDriver() {
  ZKMDeviceDrivers::registerJlpDriver([](const std::shared_ptr<ZKMBleDevice>& owner) {
    return std::make_shared<ZKMBleJlpDevice>(owner);
  });
}

void ZKMBleJlpDevice::initialize() {
  ZKMDebugLog::v(mTag_, "initialize", DebugLog::KIND_START);
  setCurrentJl(nullptr);
  mZKMSysCommand.reset();
  mZKMJLCommandList.clear();
  mZKMSysCommandList.clear();
  mBlockLength.store(DEFAULT_BLOCK_LENGTH);
  {
    std::lock_guard lock(linkLock_);
    mJLServiceUUID.reset();
    mBlockComInUUIDs = std::make_shared<const std::vector<std::string>>();
    mBlockComOutUUIDs = std::make_shared<const std::vector<std::string>>();
    mJLStreamingUUID.reset();
    mJLServiceUUIDValue.reset();
  }
  mBlockComInSlots.clear();
  mBlockComOutSlots.clear();
  mUseHighRellabilty.store(false);
  mDeviceDetailsKey = std::vector<std::string>();
  ZKMDebugLog::v(mTag_, "initialize", DebugLog::KIND_END);
}

int64_t ZKMBleJlpDevice::getBlockLength() const {
  return mBlockLength.load();
}

void ZKMBleJlpDevice::initBlockLength() {
  mBlockLength.store(DEFAULT_BLOCK_LENGTH);
}

std::optional<std::string> ZKMBleJlpDevice::jlServiceUuid() const {
  std::lock_guard lock(linkLock_);
  return mJLServiceUUID;
}
std::shared_ptr<const std::vector<std::string>> ZKMBleJlpDevice::blockComInUuids() const {
  std::lock_guard lock(linkLock_);
  return mBlockComInUUIDs;
}
std::vector<std::string> ZKMBleJlpDevice::blockComOutUuids() const {
  return *sharedBlockComOutUuids();
}
std::shared_ptr<const std::vector<std::string>> ZKMBleJlpDevice::sharedBlockComOutUuids() const {
  std::lock_guard lock(linkLock_);
  return mBlockComOutUUIDs;
}

// ---- helpers ----

int64_t ZKMBleJlpDevice::settingInt(const char* key) const {
  auto o = owner();
  return o ? o->getParameterInt(key) : 0;
}

bool ZKMBleJlpDevice::settingBool(const char* key) const {
  auto o = owner();
  return o && o->getParameterBool(key);
}

template <class F>
void ZKMBleJlpDevice::withTracking(F&& f) const {
  if (auto o = owner())
    if (auto tracking = o->mZkmTrackingData())
      f(*tracking);
}

std::shared_ptr<ZKMJLCommand> ZKMBleJlpDevice::currentJl() const {
  std::lock_guard lock(commandLock_);
  return mZKMJLCommand;
}

void ZKMBleJlpDevice::setCurrentJl(std::shared_ptr<ZKMJLCommand> command) {
  std::lock_guard lock(commandLock_);
  mZKMJLCommand = std::move(command);
}

void ZKMBleJlpDevice::setJlCommandState(int64_t state) {
  if (auto command = currentJl())
    command->setSendingState(state);
}

int64_t ZKMBleJlpDevice::getJlCommandState() {
  auto command = currentJl();
  return command ? command->getSendingState() : ZKMJlCommandState::JL_COMMAND_STATE_IDLING();
}

void ZKMBleJlpDevice::cancel(int64_t reason) {
  cancel(ErrorInfo::make(reason));
}

void ZKMBleJlpDevice::cancel(const std::shared_ptr<ErrorInfo>& reason) {
  ZKMDebugLog::i(mTag_, "connectCancel", KIND, {"reason = ", reason ? reason->toString() : "nil"});
  if (mBleDevice)
    mBleDevice->connectCancel(reason);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::write(const BluetoothUUID& characteristic,
                                                  const Data& data) {
  std::optional<BluetoothUUID> service;
  {
    std::lock_guard lock(linkLock_);
    service = mJLServiceUUIDValue;
  }
  if (!mBleDevice || !service)
    return ErrorInfo::make(CODE_WRITE_NOT_FOUND);
  return mBleDevice->writeCharacteristicWithServiceUuid(*service, characteristic, data, 0);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::read(const std::string& service,
                                                 const std::string& characteristic) {
  auto s = BluetoothUUID::fromString(service);
  auto c = BluetoothUUID::fromString(characteristic);
  if (!mBleDevice || !s || !c)
    return ErrorInfo::make(CODE_WRITE_NOT_FOUND);
  return mBleDevice->readCharacteristicWithServiceUuid(*s, *c);
}

void ZKMBleJlpDevice::setNotification(const std::optional<std::string>& characteristic,
                                      bool enable) {
  auto service = jlServiceUuid();
  auto s = service ? BluetoothUUID::fromString(*service) : std::nullopt;
  auto c = characteristic ? BluetoothUUID::fromString(*characteristic) : std::nullopt;
  if (!mBleDevice || !s || !c) {
    ZKMDebugLog::e(mTag_, "setNotification", KIND, {"characteristic is not found"});
    return;
  }
  mBleDevice->setNotificationValueWithServiceUuid(*s, *c, enable);
}

void ZKMBleJlpDevice::enableNotification(size_t comInIndex) {
  auto listPtr = blockComInUuids();
  const auto& list = *listPtr;
  if (comInIndex >= list.size()) {
    ZKMDebugLog::e(mTag_, "enableBlockCom", KIND,
                   {"blockComIn[", static_cast<int64_t>(comInIndex), "] is not found"});
    return;
  }
  setNotification(list[comInIndex], true);
}

std::vector<const Data*> ZKMBleJlpDevice::receivedBlocksInPlace() const {
  std::vector<const Data*> blocks;
  blocks.reserve(mBlockComInSlots.size());
  for (size_t slot : mBlockComInSlots)
    blocks.push_back(mJLReceiveBlocks[slot].asData());
  return blocks;
}

void ZKMBleJlpDevice::clearReceivedBlocks() {
  for (auto& block : mJLReceiveBlocks)
    block = Value();
  mJlExReceiveBlocks.clear();
}

void ZKMBleJlpDevice::clearQueues() {
  mZKMJLCommandList.clear();
  mZKMSysCommandList.clear();
}

template <class Deliver>
void ZKMBleJlpDevice::postReport(const char* method, Deliver deliver) {
  auto o = owner();
  if (!o)
    return;
  // The warning is written only while the device lives, so its tag is read then.
  o->postZKMHandler([weak = weak_from_this(), method, deliver = std::move(deliver)] {
    auto self = weak.lock();
    if (self && !deliver(*self))
      ZKMDebugLog::w(self->mTag_, method, KIND, {"callback is null"});
  });
}

void ZKMBleJlpDevice::reportJl(const std::shared_ptr<ZKMJLCommand>& command,
                               const std::shared_ptr<ErrorInfo>& status) {
  postReport("onReceiveResponseCommand", [command, status](ZKMBleJlpDevice& self) {
    std::lock_guard lock(self.mZkmOnReceiveJlCommandCallbackLock);
    auto receiver = self.mZkmOnReceiveJlCommandCallback.lock();
    if (receiver)
      receiver->onReceiveResponseCommand(command, status);
    return receiver != nullptr;
  });
}

void ZKMBleJlpDevice::reportSys(const std::shared_ptr<ZKMSysCommand>& command,
                                const std::shared_ptr<ErrorInfo>& info) {
  postReport("onReceiveResponseSysCommand", [command, info](ZKMBleJlpDevice& self) {
    std::lock_guard lock(self.mZkmOnReceiveSysCommandCallbackLock);
    auto receiver = self.mZkmOnReceiveSysCommandCallback.lock();
    if (receiver)
      receiver->onReceiveResponseSysCommand(command, info);
    return receiver != nullptr;
  });
}

// ---- block length, envelope, one-byte result ----

bool ZKMBleJlpDevice::needChangeMTU() const {
  // The access object keeps the setting beside its parameters: read without a look-up.
  auto o = owner();
  int64_t size = o ? o->mtuSizeSetting() : 0;
  ZKMDebugLog::d(mTag_, "needChangeMTU", KIND, {"zkmMtuSize = ", size});
  return size != DEFAULT_BLOCK_LENGTH;
}

void ZKMBleJlpDevice::updateBlockLength() {
  int64_t mtu = mBleDevice ? mBleDevice->getMTU() : 0;
  if (mtu > 3)
    mBlockLength.store(mtu);
  ZKMDebugLog::d(mTag_, "updateBlockLength", KIND,
                 {"MTU:", mtu, " ,BlockLength:", mBlockLength.load()});
}

std::optional<Data> ZKMBleJlpDevice::addCRC32ForHighRellabilty(const Bytes& frame) const {
  return ZKMJlpFrames::addCRC32ForHighRellabilty(frame, mUseHighRellabilty.load());
}

std::optional<Data> ZKMBleJlpDevice::removeCRC32ForHighRellabilty(const Bytes& bytes) const {
  return ZKMJlpFrames::removeCRC32ForHighRellabilty(bytes, mUseHighRellabilty.load());
}

bool ZKMBleJlpDevice::isResultSuccess(const Bytes& resultCode) {
  return ZKMJlpFrames::isResultSuccess(resultCode);
}

Data ZKMBleJlpDevice::createRandomNo(const std::string& tag) {
  return Rules::createRandomNo(tag);
}

int32_t ZKMBleJlpDevice::getShouldReadBlockNum() const {
  // Slot 0 holds the block of COM IN 1.
  return ZKMJlpFrames::getShouldReadBlockNum(mJLReceiveBlocks[0].asData(), mBlockComInSlots.size());
}

// ---- public operations ----

int64_t ZKMBleJlpDevice::getMaxCommandSize() {
  if (needChangeMTU())
    updateBlockLength();
  return ZKMJlpFrames::maxCommandSize(mBlockLength.load(), sharedBlockComOutUuids()->size(),
                                      mUseHighRellabilty.load());
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::issueRequest(const char* method,
                                                         std::string_view event,
                                                         const Value& arg,
                                                         bool commandRequest) {
  auto o = owner();
  bool taken = o && o->issueEventSyncWithLog(event, arg);
  if (taken)
    return ErrorInfo::make(RESULT_ACCEPTED);
  if (commandRequest && jlpModeCurrent_.load()) {
    ZKMDebugLog::w(mTag_, method, KIND, {"communication busy"});
    return ErrorInfo::make(RESULT_BUSY);
  }
  ZKMDebugLog::w(mTag_, method, KIND, {commandRequest ? "illegal mode" : "illegal call"});
  return ErrorInfo::make(RESULT_ILLEGAL);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::sendJlCommand(
    const std::shared_ptr<ZKMJLCommand>& command) {
  ZKMDebugLog::v(mTag_, "sendJlCommand", DebugLog::KIND_START);
  if (!command) {
    ZKMDebugLog::w(mTag_, "sendJlCommand", KIND, {"zkmJlCommad is null"});
    return ErrorInfo::make(RESULT_NO_COMMAND);
  }
  auto frame = command->getReqCommandPacketData();
  if (!frame || frame->empty()) {
    ZKMDebugLog::w(mTag_, "sendJlCommand", KIND, {"zkmJlCommad request is null"});
    return ErrorInfo::make(RESULT_NO_COMMAND);
  }
  if (static_cast<int64_t>(frame->size()) > getMaxCommandSize()) {
    ZKMDebugLog::e(mTag_, "sendJlCommand", KIND,
                   {"zkmJlCommad request is long ", static_cast<int64_t>(frame->size())});
    return ErrorInfo::make(RESULT_TOO_LONG);
  }
  // getMaxCommandSize has just taken the block length from the MTU where one is set.
  ZKMDebugLog::d(mTag_, "sendJlCommand", KIND);  // debug lines are dropped: no hex text for them
  auto result = issueRequest("sendJlCommand", "CMD_SEND_JL_COMMAND", Array{Value(command)}, true);
  ZKMDebugLog::v(mTag_, "sendJlCommand", DebugLog::KIND_END);
  return result;
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::sendSysCommand(
    const std::shared_ptr<ZKMSysCommand>& command) {
  if (!command) {
    ZKMDebugLog::w(mTag_, "sendSysCommand", KIND, {"argument is null"});
    return ErrorInfo::make(RESULT_NO_COMMAND);
  }
  auto frame = command->getReqCommandPacketData();
  if (!frame) {
    ZKMDebugLog::w(mTag_, "sendSysCommand", KIND, {"zkmSysCommad request is null"});
    return ErrorInfo::make(RESULT_NO_COMMAND);
  }
  if (frame->size() > 20) {
    ZKMDebugLog::e(mTag_, "sendSysCommand", KIND, {"zkmSysCommand request size is too long"});
    return ErrorInfo::make(RESULT_TOO_LONG);
  }
  ZKMDebugLog::d(mTag_, "sendSysCommand", KIND);  // debug lines are dropped: no hex text for them
  return issueRequest("sendSysCommand", "CMD_SEND_SYS_COMMAND", Array{Value(command)}, true);
}

void ZKMBleJlpDevice::setOnReceiveJlCommandCallback(
    const std::shared_ptr<ZKMOnReceiveJlCommandCallback>& callback) {
  std::lock_guard lock(mZkmOnReceiveJlCommandCallbackLock);
  mZkmOnReceiveJlCommandCallback = callback;
}

void ZKMBleJlpDevice::setOnReceiveSysCommandCallback(
    const std::shared_ptr<ZKMOnReceiveSysCommandCallback>& callback) {
  std::lock_guard lock(mZkmOnReceiveSysCommandCallbackLock);
  mZkmOnReceiveSysCommandCallback = callback;
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::setOnStreamingCallback(
    const std::shared_ptr<ZKMOnStreamingCallback>& callback) {
  Value receiver = callback ? Value(callback) : Value::null();
  return issueRequest("setOnStreamingCallback", "CMD_OPEN_STREAMING", Array{receiver}, false);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::clearReqCommandList() {
  return issueRequest("clearReqCommandList", "CMD_CLEAR_COMMAND_LIST", Value(), false);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::getDeviceDetails(
    const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback) {
  return getDeviceDetailsWithKey(callback, std::nullopt);
}

std::shared_ptr<ErrorInfo> ZKMBleJlpDevice::getDeviceDetailsWithKey(
    const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback,
    const std::optional<std::vector<std::string>>& deviceDetailsKeys) {
  Array keys;
  if (deviceDetailsKeys)
    for (const auto& key : *deviceDetailsKeys)
      keys.push_back(Value(key));
  Value receiver = callback ? Value(callback) : Value::null();
  return issueRequest("getDeviceDetailsWithKey", "CMD_GET_DEVICE_DETAILS",
                      Array{receiver, Value(keys)}, false);
}

// ---- GATT results ----

void ZKMBleJlpDevice::onCharacteristicWrite(
    const std::shared_ptr<BLECharacteristic>& characteristic,
    const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (auto o = owner())
    o->issueEventInPlace(writtenEventZKMBleJlpDevice(),
                         Array{platform::Value::objectOrNull(characteristic),
                               platform::Value::objectOrNull(errorInfo)});
}

void ZKMBleJlpDevice::onCharacteristicChanged(
    const std::shared_ptr<BLECharacteristic>& characteristic,
    const Value& readData,
    const std::shared_ptr<ErrorInfo>& errorInfo) {
  auto o = owner();
  if (!o)
    return;
  // The bytes go into the event shared, not copied.
  Value arg = Array{platform::Value::objectOrNull(characteristic), readData,
                    platform::Value::objectOrNull(errorInfo)};
  auto machine = o->getStateMachine();
  if (!machine)
    return;
  // The owner hands results over on its machine's queue: the events are then issued right there
  // (issueEventInPlace), and the queue is looked up once for both.
  const bool onQueue = machine->getSerialQueue()->isCurrent();
  const bool inPlace = onQueue && !machine->isDispatching();
  if (o->useCheckFlag()) {
    // The change is offered as possible use-check traffic before anything else sees it. In
    // "JLP_MODE" only isOtherAppConnecting takes the offer (no other state of the mode has a
    // transition for it, and no transition without event waits between two events there): a
    // change it does not hold for goes on at once, without a pass of the machine that could
    // change nothing.
    const Value& offer = useCheckOfferEventZKMBleJlpDevice();
    bool declined =
        inPlace && jlpModeCurrent_.load() && !isOtherAppTraffic(characteristic, readData.asData());
    if (!declined &&
        (onQueue ? machine->issueEvent(offer, arg) : machine->issueEventSync(offer, arg)) ==
            StateMachine::ISSUE_RESULT_SUCCESS())
      return;
  }
  const Value& changed = changedEventZKMBleJlpDevice();
  if (inPlace)
    machine->issueEvent(changed, arg);
  else
    machine->issueEventAsync(changed, arg);
}

bool ZKMBleJlpDevice::isOtherAppTraffic(const std::shared_ptr<BLECharacteristic>& c,
                                        const Data* data) const {
  const char* method = "isOtherAppConnecting";
  if (!c) {
    ZKMDebugLog::d(mTag_, method, KIND, {"Characteristic is null"});
    return false;
  }
  if (!hasUuidZKMBleJlpDevice(c, blockComIn01ZKMBleJlpDevice())) {
    ZKMDebugLog::d(mTag_, method, KIND, {"Uuid is not comIn01"});
    return false;
  }
  if (ZKMJLCommand::isUseCheckCommand(data)) {
    ZKMDebugLog::d(mTag_, method, KIND, {"Received a use check command"});
    return true;
  }
  auto command = currentJl();
  if (!command) {
    ZKMDebugLog::d(mTag_, method, KIND, {"Not ready to receive data"});
    return false;
  }
  if (command->requestAnsweredBy(data)) {
    ZKMDebugLog::d(mTag_, method, KIND, {"Request and response corresponded"});
    return false;
  }
  ZKMDebugLog::d(mTag_, method, KIND, {"Request and response did not correspond"});
  return true;
}

void ZKMBleJlpDevice::onNotificationSet(const std::shared_ptr<BLECharacteristic>& characteristic,
                                        const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (auto o = owner())
    o->issueEventAsync("EVT_ON_SET_NOTIFICATION",
                       Array{platform::Value::objectOrNull(characteristic),
                             platform::Value::objectOrNull(errorInfo)});
}

void ZKMBleJlpDevice::onDescriptorChanged(const std::shared_ptr<BLEDescriptor>& descriptor,
                                          const Data& readData,
                                          const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (auto o = owner())
    o->issueEventAsync("EVT_ON_DESCRIPTOR_CHANGED",
                       Array{platform::Value::objectOrNull(descriptor), Value(readData),
                             platform::Value::objectOrNull(errorInfo)});
}

void ZKMBleJlpDevice::onDescriptorWrite(const std::shared_ptr<BLEDescriptor>& descriptor,
                                        const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (auto o = owner())
    o->issueEventAsync("EVT_ON_WRITE_DESCRIPTOR", Array{platform::Value::objectOrNull(descriptor),
                                                        platform::Value::objectOrNull(errorInfo)});
}

// ---- closures ----

namespace {

template <class F>
ActionBlock bindAction(const std::weak_ptr<ZKMBleJlpDevice>& weak, F f) {
  return makeAction([weak, f](const Value& event, const Value& arg) {
    if (auto self = weak.lock())
      f(*self, event, arg);
  });
}
template <class F>
GuardBlock bindGuard(const std::weak_ptr<ZKMBleJlpDevice>& weak, F f) {
  return makeGuard([weak, f](const Value& arg) {
    auto self = weak.lock();
    return self ? f(*self, arg) : false;
  });
}
template <class F>
DoBlock bindDo(const std::weak_ptr<ZKMBleJlpDevice>& weak, F f) {
  return makeDo(
      [weak, f](const Value& event, const Value& arg, const std::shared_ptr<Status>& status) {
        if (auto self = weak.lock())
          f(*self, event, arg, status);
      });
}
template <class F>
IntervalBlock bindInterval(const std::weak_ptr<ZKMBleJlpDevice>& weak, F f) {
  return makeInterval([weak, f]() -> int64_t {
    auto self = weak.lock();
    return self ? f(*self) : -1;
  });
}

}  // namespace

void ZKMBleJlpDevice::createActions() {
  createSettingActions();
  createTransferActions();
  createDetailsActions();
}

void ZKMBleJlpDevice::sendSetupRequest(const char* method,
                                       const Data& request,
                                       const char* delayKey,
                                       const std::shared_ptr<Status>& status) {
  int64_t allowed = settingInt(ZKMSettingKeys::BLE_KEY_SYSCOM_RETRY_COUNT());
  int64_t count;
  {
    std::lock_guard lock(sysComLock_);
    count = mSysComCount;
  }
  if (count >= allowed) {
    ZKMDebugLog::e(mTag_, method, KIND, {"no answer"});
    cancel(Rules::REASON_SYSTEM_COM_NO_ANSWER);
    return;
  }
  if (delayKey && count == 0 && status) {
    status->waitStop(ZKMBleDevice::getSparameterInt(delayKey));
    if (status->isStop())
      return;
  }
  {
    std::lock_guard lock(sysComLock_);
    ++mSysComCount;
  }
  auto result = write(systemComZKMBleJlpDevice(), request);
  if (!result || !result->isSuccess())
    cancel(result ? result : ErrorInfo::make(CODE_WRITE_NOT_FOUND));
}

void ZKMBleJlpDevice::createSettingActions() {
  std::weak_ptr<ZKMBleJlpDevice> weak = weak_from_this();
  using Self = ZKMBleJlpDevice;

  selectJLCommandCharacteristic = bindAction(weak, [](Self& s, const Value&, const Value&) {
    ZKMDebugLog::v(s.mTag_, "selectJLCommandCharacteristic", DebugLog::KIND_START);
    if (!s.mBleDevice)
      return;
    auto services = s.mBleDevice->getServices(std::vector<BluetoothUUID>{
        BluetoothUUID::parse(BLEServiceUuids::VELMO_JORVEL_LINK()),
        BluetoothUUID::parse(BLEServiceUuids::VELMO_JORVEL_LINK_SHORT())});
    if (services.size() != 1) {
      ZKMDebugLog::e(s.mTag_, "selectJLCommandCharacteristic", KIND, {"no jl services"});
      s.cancel(RESULT_NO_SERVICE);
      return;
    }
    std::string service =
        sameUuidZKMBleJlpDevice(services.front()->getUuid(), BLEServiceUuids::VELMO_JORVEL_LINK())
            ? BLEServiceUuids::VELMO_JORVEL_LINK()
            : BLEServiceUuids::VELMO_JORVEL_LINK_SHORT();
    auto serviceUuid = BluetoothUUID::parse(service);
    auto has = [&](const std::string& c) {
      return s.mBleDevice->searchBLECharacteristic(serviceUuid, BluetoothUUID::parse(c)) != nullptr;
    };
    std::vector<std::string> ins, outs;
    std::vector<size_t> inSlots, outSlots;
    for (size_t i = 0; i < comInCandidates().size(); ++i)
      if (has(comInCandidates()[i])) {
        ins.push_back(comInCandidates()[i]);
        inSlots.push_back(i);
      }
    for (size_t i = 0; i < comOutCandidates().size(); ++i)
      if (has(comOutCandidates()[i])) {
        outs.push_back(comOutCandidates()[i]);
        outSlots.push_back(i);
      }
    std::optional<std::string> streaming;
    for (const auto& c : {Uuids::VELMO_STREAM_COM(), Uuids::VELMO_STREAM_COM_HR()})
      if (has(c))
        streaming = c;
    bool complete = !ins.empty() && !outs.empty();
    bool highReliability = complete && std::find(ins.begin(), ins.end(),
                                                 Uuids::VELMO_BLOCK_COM_IN_01_HR()) != ins.end();
    {
      std::lock_guard lock(s.linkLock_);
      s.mJLServiceUUID = service;
      s.mJLServiceUUIDValue = serviceUuid;
      s.mBlockComInUUIDs = std::make_shared<const std::vector<std::string>>(ins);
      s.mBlockComOutUUIDs = std::make_shared<const std::vector<std::string>>(outs);
      s.mJLStreamingUUID = streaming;
    }
    s.mBlockComInSlots = std::move(inSlots);
    s.mBlockComOutSlots = std::move(outSlots);
    s.mUseHighRellabilty.store(highReliability);
    if (!complete) {
      ZKMDebugLog::e(s.mTag_, "selectJLCommandCharacteristic", KIND, {"no jl characteristic"});
      s.cancel(RESULT_NO_SERVICE);
    }
    ZKMDebugLog::v(s.mTag_, "selectJLCommandCharacteristic", DebugLog::KIND_END);
  });

  bleConnectCancelForOtherApp = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.withTracking([](ZKMTrackingData& t) { ++t.interferenceCnt; });
    s.cancel(RESULT_OTHER_APP);
  });
  enableBlockCom1 =
      bindAction(weak, [](Self& s, const Value&, const Value&) { s.enableNotification(0); });
  enableBlockCom2 =
      bindAction(weak, [](Self& s, const Value&, const Value&) { s.enableNotification(1); });
  enableBlockCom3 =
      bindAction(weak, [](Self& s, const Value&, const Value&) { s.enableNotification(2); });
  enableBlockCom4 =
      bindAction(weak, [](Self& s, const Value&, const Value&) { s.enableNotification(3); });
  enableSystemCom = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.setNotification(Uuids::VELMO_SYSTEM_COM(), true);
  });
  enableTimerCom = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.setNotification(Uuids::VELMO_NOTIFICATION_TIMER(), true);
  });
  setPeriodicInterval = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.write(
        notificationTimerZKMBleJlpDevice(),
        Rules::periodicIntervalValue(s.settingInt(ZKMSettingKeys::PERIODIC_DELEGATE_INTERVAL())));
  });
  sendUseCheckCommand = bindAction(weak, [](Self& s, const Value&, const Value&) {
    Data random = createRandomNo(s.mTag_);
    auto request = ZKMJLCommand::createUseCheckCommand(random.bytes(), random.size());
    if (request && !s.mBlockComOutSlots.empty())
      s.write(comOutCandidateValues()[s.mBlockComOutSlots.front()], *request);
    std::lock_guard lock(s.linkLock_);
    s.mJLUseCheckRandomData = random;
  });
  resetSyscomCount = bindAction(weak, [](Self& s, const Value&, const Value&) {
    std::lock_guard lock(s.sysComLock_);
    s.mSysComCount = 0;
  });

  auto cancelByRefusal = [](bool registering) {
    return [registering](Self& s, const Value&, const Value& arg) {
      auto data = dataOf(arg, 1);
      auto error = eventArgObject<ErrorInfo>(arg[2]);
      if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg) || !data || !error) {
        s.cancel(RESULT_NO_SERVICE);
        return;
      }
      if (!error->isSuccess()) {
        s.cancel(error);
        return;
      }
      s.cancel(registering ? Rules::registerFailureReason(*data, s.mTag_)
                           : Rules::authenticateFailureReason(*data, s.mTag_));
    };
  };
  cancelByRegisterFailed = bindAction(weak, cancelByRefusal(true));
  cancelByAuthenticateFailed = bindAction(weak, cancelByRefusal(false));
  settingJLTimeout = bindAction(weak, [](Self& s, const Value&, const Value&) {
    ZKMDebugLog::e(s.mTag_, "settingJLTimeout", KIND, {"timeout"});
    s.cancel(Rules::REASON_SETTING_TIMEOUT);
  });

  waitWakeupDevice =
      bindDo(weak, [](Self& s, const Value&, const Value&, const std::shared_ptr<Status>& status) {
        if (status)
          status->waitStop(s.settingInt(ZKMSettingKeys::WAIT_WAKEUP_DEVICE_TIME()));
      });
  sendConfirmEncryption = bindDo(weak, [](Self& s, const Value&, const Value&,
                                          const std::shared_ptr<Status>& status) {
    s.sendSetupRequest("sendConfirmEncryption", Rules::confirmEncryptionRequest(), nullptr, status);
  });
  sendRegisterUser =
      bindDo(weak, [](Self& s, const Value&, const Value&, const std::shared_ptr<Status>& status) {
        auto o = s.owner();
        s.sendSetupRequest("sendRegisterUser",
                           Rules::registerUserRequest(o ? o->mUserHash() : std::nullopt),
                           ZKMSettingKeys::USER_REGISTRATION_DELAY_TIME(), status);
      });
  sendAuthenticateUser =
      bindDo(weak, [](Self& s, const Value&, const Value&, const std::shared_ptr<Status>& status) {
        auto o = s.owner();
        s.sendSetupRequest("sendAuthenticateUser",
                           Rules::authenticateUserRequest(o ? o->mUserHash() : std::nullopt),
                           ZKMSettingKeys::USER_AUTHENTICATION_DELAY_TIME(), status);
      });

  isJldMode = bindGuard(weak, [](Self& s, const Value&) {
    auto o = s.owner();
    return o && o->mProfile() == 3;
  });
  isPairingMode = bindGuard(weak, [](Self& s, const Value&) {
    return s.mBleDevice && s.mBleDevice->getConnectMode() == 1;
  });
  isGattSuccess = bindGuard(weak, [](Self&, const Value& arg) {
    auto error = errorOf(arg);
    return error && error->isSuccess();
  });
  auto systemAnswer = [](uint8_t first) {
    return [first](Self&, const Value& arg) {
      if (!arg[0].isPresent() || arg[0].isNull() || !arg[1].isPresent() || arg[1].isNull())
        return false;
      auto error = errorOf(arg);
      auto c = characteristicOf(arg);
      auto data = dataOf(arg, 1);
      return error && error->isSuccess() && c &&
             hasUuidZKMBleJlpDevice(c, systemComZKMBleJlpDevice()) && data && !data->empty() &&
             (*data)[0] == first;
    };
  };
  isGattSuccessConfirmEncryption = bindGuard(weak, systemAnswer(Rules::ANSWER_CONFIRM_ENCRYPTION));
  isGattSuccessRegisterUser = bindGuard(weak, systemAnswer(Rules::ANSWER_REGISTER_USER));
  isGattSuccessAuthenticateUser = bindGuard(weak, systemAnswer(Rules::ANSWER_AUTHENTICATE_USER));
  auto answerOf = [](const Value& arg) -> std::optional<Data> {
    auto data = dataOf(arg, 1);
    auto error = eventArgObject<ErrorInfo>(arg[2]);
    if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg) || !data || !error ||
        !error->isSuccess())
      return std::nullopt;
    return data;
  };
  isEncrypted = bindGuard(weak, [answerOf](Self& s, const Value& arg) {
    auto data = answerOf(arg);
    return data && Rules::isEncrypted(*data, s.mTag_);
  });
  isRegistered = bindGuard(weak, [answerOf](Self& s, const Value& arg) {
    auto data = answerOf(arg);
    return data && Rules::isResultSuccess(*data, s.mTag_);
  });
  isAuthenticated = bindGuard(weak, [answerOf](Self& s, const Value& arg) {
    auto data = answerOf(arg);
    return data && Rules::isResultSuccess(*data, s.mTag_);
  });
  needEnableTimerCom = bindGuard(weak, [](Self& s, const Value&) {
    auto service = s.jlServiceUuid();
    if (!service || !s.mBleDevice)
      return false;
    bool has = s.mBleDevice->searchBLECharacteristic(
                   BluetoothUUID::parse(*service),
                   BluetoothUUID::parse(Uuids::VELMO_NOTIFICATION_TIMER())) != nullptr;
    return has && s.settingInt(ZKMSettingKeys::PERIODIC_DELEGATE_INTERVAL()) > 0;
  });
  isUseCheckFlag = bindGuard(
      weak, [](Self& s, const Value&) { return s.settingBool(ZKMSettingKeys::USE_CHECK_FLAG()); });
  isMyUseCheckResCommand = bindGuard(weak, [](Self& s, const Value& arg) {
    const char* method = "isMyUseCheckResCommand";
    if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg))
      return false;
    auto c = characteristicOf(arg);
    auto data = dataOf(arg, 1);
    if (!c || !data) {
      ZKMDebugLog::w(s.mTag_, method, KIND, {"Argument is Invalid"});
      return false;
    }
    if (!hasUuidZKMBleJlpDevice(c, blockComIn01ZKMBleJlpDevice())) {
      ZKMDebugLog::d(s.mTag_, method, KIND, {"Uuid is not comIn01Uuid"});
      return false;
    }
    if (static_cast<int64_t>(data->size()) < ZKMJLCommand::getUseCheckCommandLength()) {
      ZKMDebugLog::w(s.mTag_, method, KIND, {"ReadData is longer or shorter than expected"});
      return false;
    }
    std::lock_guard lock(s.linkLock_);
    if (!s.mJLUseCheckRandomData) {
      ZKMDebugLog::w(s.mTag_, method, KIND, {"Not ready to receive data"});
      return false;
    }
    if (!Rules::isUseCheckEcho(*data, *s.mJLUseCheckRandomData)) {
      ZKMDebugLog::w(s.mTag_, method, KIND,
                     {"Received data does not correspond to transmitted data"});
      return false;
    }
    s.mJLUseCheckRandomData.reset();
    if (Rules::useCheckResult(*data) == Rules::USE_CHECK_ACCEPTED) {
      ZKMDebugLog::i(s.mTag_, method, KIND, {"Received use check response command"});
      return true;
    }
    ZKMDebugLog::w(s.mTag_, method, KIND,
                   {"I received a response command but an error was stored"});
    return false;
  });
  isResCommandForOtherApp = bindGuard(weak, [](Self& s, const Value& arg) {
    auto c = characteristicOf(arg);
    if (!c) {
      ZKMDebugLog::w(s.mTag_, "isResCommandForOtherApp", KIND, {"Argument is Invalid"});
      return false;
    }
    return matchesUuidZKMBleJlpDevice(*c, plainComInMatchList());
  });

  timeoutSystemCom = bindInterval(weak, [](Self& s) {
    return msecFromWholeSeconds(s.settingInt(ZKMSettingKeys::BLE_KEY_SYSCOM_TIMEOUT()));
  });
  timeoutMsecSettingJL = bindInterval(weak, [](Self& s) {
    return msecFromWholeSeconds(s.settingInt(ZKMSettingKeys::BLE_KEY_COM_PREPARE_TIMEOUT()));
  });
  timeoutUseCheckCommand = makeInterval(1000);
}

void ZKMBleJlpDevice::createTransferActions() {
  std::weak_ptr<ZKMBleJlpDevice> weak = weak_from_this();
  using Self = ZKMBleJlpDevice;

  initJLCommandState = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.setJlCommandState(ZKMJlCommandState::JL_COMMAND_STATE_IDLING());
  });
  initJLCommand = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.setCurrentJl(nullptr);
    s.mJLSendCount = 0;
    s.mJLSendBlocks.clear();
    s.clearReceivedBlocks();
  });
  initSYSCommand = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.mZKMSysCommand.reset();
    std::lock_guard lock(s.sysComLock_);
    s.mSysComCount = 0;
  });
  addJLCommandList = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<ZKMJLCommand>()}, arg))
      return;
    if (auto command = arg[0].objectAs<ZKMJLCommand>())
      s.mZKMJLCommandList.push_back(command);
  });
  clearRequestCommandList =
      bindAction(weak, [](Self& s, const Value&, const Value&) { s.clearQueues(); });
  openStreaming = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<ZKMOnStreamingCallback>()}, arg))
      return;
    auto receiver = arg[0].objectAs<ZKMOnStreamingCallback>();
    s.mZkmOnStreamingCallback = receiver;
    std::optional<std::string> streaming;
    {
      std::lock_guard lock(s.linkLock_);
      streaming = s.mJLStreamingUUID;
    }
    s.setNotification(streaming, receiver != nullptr);
  });
  addSysCommandList = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<ZKMSysCommand>()}, arg))
      return;
    if (auto command = arg[0].objectAs<ZKMSysCommand>())
      s.mZKMSysCommandList.push_back(command);
  });
  parseJLCommand = bindAction(weak, [](Self& s, const Value&, const Value&) {
    if (s.mZKMJLCommandList.empty())
      return;
    auto command = s.mZKMJLCommandList.front();
    s.mZKMJLCommandList.pop_front();
    s.setCurrentJl(command);
    command->setSendingState(ZKMJlCommandState::JL_COMMAND_STATE_SENDING());
    s.mJLSendBlocks.clear();
    auto frame = s.addCRC32ForHighRellabilty(command->getReqCommandPacketData());
    if (!frame) {
      ZKMDebugLog::e(s.mTag_, "parseJLCommand", KIND, {"jlSendData is null"});
      return;
    }
    // At most one block per COM OUT characteristic, in their order.
    s.mJLSendBlocks = ZKMJlpFrames::splitIntoBlocks(
        frame, static_cast<size_t>(std::max<int64_t>(s.mBlockLength.load(), 1)),
        s.mBlockComOutSlots.size());
    s.withTracking([](ZKMTrackingData& t) { ++t.jlCommand.requestCnt; });
  });
  setSysCommand = bindAction(weak, [](Self& s, const Value&, const Value&) {
    if (s.mZKMSysCommandList.empty())
      return;
    s.mZKMSysCommand = s.mZKMSysCommandList.front();
    s.mZKMSysCommandList.pop_front();
  });
  initJLSend = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.mJLSendPos = 0;
    ++s.mJLSendCount;
    s.mJLReReadCount = 0;
    s.clearReceivedBlocks();
  });
  writeComOut = bindAction(weak, [](Self& s, const Value&, const Value&) {
    const auto& outs = s.mBlockComOutSlots;
    if (s.mJLSendPos < 0 || s.mJLSendPos >= static_cast<int64_t>(outs.size())) {
      s.setJlCommandState(ZKMJlCommandState::JL_COMMAND_STATE_WAITING_RESPONSE());
      ZKMDebugLog::d(s.mTag_, "writeComOut", KIND, {"mJLSendPos is over length"});
      return;
    }
    auto position = static_cast<size_t>(s.mJLSendPos);
    if (position >= s.mJLSendBlocks.size()) {
      s.setJlCommandState(ZKMJlCommandState::JL_COMMAND_STATE_WAITING_RESPONSE());
      ZKMDebugLog::d(s.mTag_, "writeComOut", KIND, {"sendData is null"});
      return;
    }
    s.write(comOutCandidateValues()[outs[position]], s.mJLSendBlocks[position]);
    ++s.mJLSendPos;
  });
  readComIn1 = bindAction(weak, [](Self& s, const Value&, const Value&) {
    if (s.mJLReceiveBlocks[0].asData())  // COM IN 1's block is in
      return;
    s.withTracking([](ZKMTrackingData& t) { ++t.jlCommand.rspLossCnt; });
    auto ins = s.blockComInUuids();
    auto service = s.jlServiceUuid();
    if (!ins->empty() && service)
      s.read(*service, ins->front());
  });
  readMissComIn = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.withTracking([](ZKMTrackingData& t) { ++t.jlCommand.rspLossCnt; });
    ++s.mJLReReadCount;
    auto insPtr = s.blockComInUuids();
    const auto& ins = *insPtr;
    for (size_t i = 0; i < ins.size() && i < s.mBlockComInSlots.size(); ++i) {
      if (s.mJLReceiveBlocks[s.mBlockComInSlots[i]].asData())
        continue;
      ZKMDebugLog::i(s.mTag_, "readMissComIn", KIND,
                     {"re-read miss blockComIn[", static_cast<int64_t>(i), "]"});
      if (auto service = s.jlServiceUuid())
        s.read(*service, ins[i]);
      return;
    }
  });
  initSysSend = bindAction(weak, [](Self& s, const Value&, const Value&) {
    std::lock_guard lock(s.sysComLock_);
    ++s.mSysComCount;
  });
  writeSystemCom = bindAction(weak, [](Self& s, const Value&, const Value&) {
    if (!s.mZKMSysCommand)
      return;
    auto result = s.write(systemComZKMBleJlpDevice(),
                          s.mZKMSysCommand->getReqCommandPacketData().value_or(Data()));
    if (!result || !result->isSuccess())
      s.cancel(result ? result : ErrorInfo::make(CODE_WRITE_NOT_FOUND));
  });
  storeBlock = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg))
      return;
    s.setJlCommandState(ZKMJlCommandState::JL_COMMAND_STATE_RECEIVING());
    auto c = characteristicOf(arg);
    const Value& data = argAtZKMBleJlpDevice(arg, 1);
    if (!c || !data.asData()) {
      ZKMDebugLog::w(s.mTag_, "storeBlock", KIND, {"read miss"});
      return;
    }
    // The block is kept as the value its report carried (no copy of its bytes), in the slot of
    // its COM IN characteristic; a block of any other characteristic is never read back.
    size_t slot = matchIndexZKMBleJlpDevice(*c, comInMatchList());
    if (slot < s.mJLReceiveBlocks.size())
      s.mJLReceiveBlocks[slot] = data;
  });
  joinJLCommand = bindAction(weak, [](Self& s, const Value&, const Value&) {
    if (auto command = s.currentJl())
      ZKMJlpFrames::joinJLCommand(*command, s.receivedBlocksInPlace(), s.mUseHighRellabilty.load());
  });
  storeJlExBlock = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg))
      return;
    s.setJlCommandState(ZKMJlCommandState::JL_COMMAND_STATE_RECEIVING());
    auto c = characteristicOf(arg);
    auto data = dataOf(arg, 1);
    if (!c || !data) {
      ZKMDebugLog::w(s.mTag_, "storeJlExBlock", KIND, {"read miss"});
      return;
    }
    s.mJlExReceiveBlocks.push_back(*data);
  });
  joinJlExCommand = bindAction(weak, [](Self& s, const Value&, const Value&) {
    if (auto command = s.currentJl())
      ZKMJlpFrames::joinJlExCommand(*command, s.mJlExReceiveBlocks);
  });
  callbackJLResponse = bindAction(weak, [](Self& s, const Value&, const Value&) {
    auto command = s.currentJl();
    s.withTracking([](ZKMTrackingData& t) { ++t.jlCommand.responseCnt; });
    s.reportJl(command, command ? command->errorInfoOfResponse : nullptr);
  });
  callbackJLResponseBroken = bindAction(weak, [](Self& s, const Value&, const Value&) {
    auto command = s.currentJl();
    s.clearQueues();
    s.reportJl(command, command ? command->errorInfoOfResponse : nullptr);
  });
  jlExResponseTimeout = bindAction(weak, [](Self& s, const Value&, const Value&) {
    if (auto command = s.currentJl())
      command->errorInfoOfResponse = ErrorInfo::make(CODE_NO_RESPONSE);
  });
  callbackJLTimeout = bindAction(weak, [](Self& s, const Value&, const Value&) {
    auto command = s.currentJl();
    s.clearQueues();
    s.reportJl(command, ErrorInfo::make(CODE_NO_RESPONSE));
  });
  callbackJLFail = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    ZKMDebugLog::i(s.mTag_, "callbackJLFail", KIND, {"JL command send fail."});
    if (!StateMachine::checkEventArgs(charErrorArgs(), arg))
      return;
    auto command = s.currentJl();
    s.clearQueues();
    s.reportJl(command, eventArgObject<ErrorInfo>(arg[1]));
  });
  callbackSysResponse = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg))
      return;
    auto command = s.mZKMSysCommand;
    auto error = eventArgObject<ErrorInfo>(arg[2]);
    if (error && error->isSuccess()) {
      auto data = dataOf(arg, 1);
      ZKMDebugLog::w(s.mTag_, "callbackSysResponse", KIND,
                     {"response = ", data ? data->hex() : std::string("nil")});
      if (command)
        command->resSysCommandPacketData = data;
    } else {
      s.clearQueues();
    }
    s.reportSys(command, error);
  });
  callbackSysTimeout = bindAction(weak, [](Self& s, const Value&, const Value&) {
    ZKMDebugLog::i(s.mTag_, "callbackSysTimeout", KIND, {"SYS command send timeout."});
    auto command = s.mZKMSysCommand;
    s.clearQueues();
    s.reportSys(command, ErrorInfo::make(CODE_NO_RESPONSE));
  });
  callbackSysFail = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    ZKMDebugLog::i(s.mTag_, "callbackSysFail", KIND, {"SYS command send fail."});
    if (!StateMachine::checkEventArgs(charErrorArgs(), arg))
      return;
    auto command = s.mZKMSysCommand;
    s.clearQueues();
    s.reportSys(command, eventArgObject<ErrorInfo>(arg[1]));
  });
  bleConnectCancelForOtherAppInJlpMode =
      bindAction(weak, [](Self& s, const Value&, const Value& arg) {
        s.withTracking([](ZKMTrackingData& t) { ++t.interferenceCnt; });
        auto c = characteristicOf(arg);
        if (c && hasUuidZKMBleJlpDevice(c, blockComIn01ZKMBleJlpDevice()) &&
            ZKMJLCommand::isUseCheckCommand(dataOf(arg, 1))) {
          ZKMDebugLog::d(s.mTag_, "bleConnectCancelForOtherAppInJlpMode", KIND,
                         {"Received a use check commandnd"});
          return;
        }
        s.cancel(RESULT_OTHER_APP);
      });
  cntJLCommandTimeout = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.withTracking([](ZKMTrackingData& t) { ++t.jlCommand.timeoutCnt; });
  });
  cntJLResponseBroken = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.withTracking([](ZKMTrackingData& t) { ++t.jlCommand.jlResponseBrokenCnt; });
  });
  onNotificationCallback = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg))
      return;
    auto c = characteristicOf(arg);
    if (!c)
      return;
    if (hasUuidZKMBleJlpDevice(c, notificationTimerZKMBleJlpDevice())) {
      if (auto o = s.owner())
        o->callOnPeriodicCallback();
      return;
    }
    std::optional<std::string> streaming;
    {
      std::lock_guard lock(s.linkLock_);
      streaming = s.mJLStreamingUUID;
    }
    if (!streaming || !sameUuidZKMBleJlpDevice(c->getUuid(), *streaming) || s.currentJl())
      return;
    auto data = dataOf(arg, 1);
    if (!data)
      return;
    auto unwrapped = s.removeCRC32ForHighRellabilty(data);
    if (!unwrapped) {
      ZKMDebugLog::w(s.mTag_, "onNotificationCallback", KIND,
                     {"stream response CRC32 check error"});
      s.withTracking([](ZKMTrackingData& t) { ++t.jlCommand.jlResponseBrokenCnt; });
      return;
    }
    auto receiver = s.mZkmOnStreamingCallback.lock();
    auto error = eventArgObject<ErrorInfo>(arg[2]);
    std::string tag = s.mTag_;
    if (auto o = s.owner())
      o->postZKMHandler([receiver, payload = *unwrapped, error, tag] {
        if (!receiver) {
          ZKMDebugLog::w(tag, "onNotificationCallback", KIND, {"onStreaming callback is null"});
          return;
        }
        receiver->onStreaming(payload, error);
      });
  });

  isOtherAppConnecting = bindGuard(weak, [](Self& s, const Value& arg) {
    return s.isOtherAppTraffic(characteristicOf(arg), argAtZKMBleJlpDevice(arg, 1).asData());
  });
  hasSendJlCommand =
      bindGuard(weak, [](Self& s, const Value&) { return !s.mZKMJLCommandList.empty(); });
  hasSendSysCommand =
      bindGuard(weak, [](Self& s, const Value&) { return !s.mZKMSysCommandList.empty(); });
  isJlComRes = bindGuard(weak, [](Self&, const Value& arg) {
    auto c = characteristicOf(arg);
    return c && matchesUuidZKMBleJlpDevice(*c, comInMatchList());
  });
  canRetrySendJLCommand = bindGuard(weak, [](Self& s, const Value&) {
    auto command = s.currentJl();
    return command && s.mJLSendCount < command->mJlCommandRetryNum;
  });
  checkJLResponseBroken = bindGuard(weak, [](Self& s, const Value&) {
    auto command = s.currentJl();
    auto info = command ? command->errorInfoOfResponse : nullptr;
    return !(info && info->isSuccess());
  });
  isSysComRes = bindGuard(weak, [](Self&, const Value& arg) {
    auto c = characteristicOf(arg);
    return c && hasUuidZKMBleJlpDevice(c, systemComZKMBleJlpDevice());
  });
  isWriteFail = bindGuard(weak, [](Self&, const Value& arg) {
    auto error = eventArgObject<ErrorInfo>(arg[1]);
    return StateMachine::checkEventArgs(charErrorArgs(), arg) && error && !error->isSuccess();
  });
  canRetrySendSysCommand = bindGuard(weak, [](Self& s, const Value&) {
    if (!s.mZKMSysCommand)
      return false;
    std::lock_guard lock(s.sysComLock_);
    return s.mSysComCount < s.mZKMSysCommand->mSysCommandRetryNum;
  });
  isWriteSuccess = bindGuard(weak, [](Self&, const Value& arg) {
    auto error = eventArgObject<ErrorInfo>(arg[1]);
    return StateMachine::checkEventArgs(charErrorArgs(), arg) && error && error->isSuccess();
  });
  isJLLastBlock = bindGuard(weak, [](Self& s, const Value&) {
    const auto& slots = s.mBlockComInSlots;
    int64_t expected = s.getShouldReadBlockNum();
    if (expected < 1 || expected > static_cast<int64_t>(slots.size()))
      return false;
    return s.mJLReceiveBlocks[slots[static_cast<size_t>(expected - 1)]].asData() != nullptr;
  });
  isJlExCommand = bindGuard(weak, [](Self& s, const Value&) {
    auto command = s.currentJl();
    if (!command)
      return false;
    auto code = command->getCommandCode();
    return code && *code == ZKMJLCommand::SINGLE_ACCESS_EX_COMMAND_CODE();
  });
  isJlExLastPacket = bindGuard(weak, [](Self& s, const Value&) {
    return !s.mJlExReceiveBlocks.empty() &&
           ZKMJlpFrames::isJlExLastPacket(s.mJlExReceiveBlocks.back());
  });
  // Complete when every expected block is in; a response whose missing blocks have been re-read
  // as often as allowed is taken as it is, and its join then reports the missing bytes.
  isCompletedResponse = bindGuard(weak, [](Self& s, const Value&) {
    const auto& slots = s.mBlockComInSlots;
    int64_t expected = std::min<int64_t>(s.getShouldReadBlockNum(), slots.size());
    for (int64_t i = 0; i < expected; ++i) {
      if (s.mJLReceiveBlocks[slots[static_cast<size_t>(i)]].asData())
        continue;
      ZKMDebugLog::d(s.mTag_, "isCompletedResponse", KIND, {"blockComIn[", i, "] is null"});
      int64_t limit = RE_READ_LIMIT_PER_BLOCK * static_cast<int64_t>(slots.size());
      if (s.mJLReReadCount >= limit) {
        ZKMDebugLog::e(s.mTag_, "isCompletedResponse", KIND,
                       {"re-read limit reached: blockComIn[", i, "] is missing"});
        return true;
      }
      return false;
    }
    return true;
  });

  timeoutReceivingJL = bindInterval(weak, [](Self& s) {
    return msecFromWholeSeconds(s.settingInt(ZKMSettingKeys::JL_COMMAND_RECEIVING_TIMEOUT()));
  });
  timeoutJLCommand = bindInterval(weak, [](Self& s) -> int64_t {
    auto command = s.currentJl();
    return command ? msecFromSeconds(command->mJlCommandSendingTimeout) : -1;
  });
  timeoutSysCommand = bindInterval(weak, [](Self& s) -> int64_t {
    return s.mZKMSysCommand ? msecFromSeconds(s.mZKMSysCommand->mSysCommandSendingTimeout) : -1;
  });
}

void ZKMBleJlpDevice::createDetailsActions() {
  std::weak_ptr<ZKMBleJlpDevice> weak = weak_from_this();
  using Self = ZKMBleJlpDevice;
  using Decoder = ZKMDeviceDetailsDecoder;

  auto hasKey = [](const Self& s, const std::string& key) {
    return s.mDeviceDetailsKey &&
           std::find(s.mDeviceDetailsKey->begin(), s.mDeviceDetailsKey->end(), key) !=
               s.mDeviceDetailsKey->end();
  };

  initSetDeviceDetailsKey = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::object<ZKMOnGetDeviceDetailsCallback>(), ArgType::array()}, arg))
      return;
    s.mZkmOnGetDeviceDetailsCallback = arg[0].objectAs<ZKMOnGetDeviceDetailsCallback>();
    s.mResultGetDeviceDetails = platform::Dictionary();
    s.mErrorGetDeviceDetails = ErrorInfo::make(RESULT_ACCEPTED);
    s.mDetailsRepeatCount = 0;
    std::vector<std::string> keys;
    if (const Array* list = arg[1].asArray())
      for (const auto& key : *list)
        if (const std::string* text = key.asString())
          keys.push_back(*text);
    s.mDeviceDetailsKey = keys;
  });
  readDeviceInformation = bindAction(weak, [hasKey](Self& s, const Value&, const Value&) {
    if (s.mDetailsRepeatCount >= DETAILS_REPEAT_LIMIT)
      return;
    for (const auto& [key, uuid] : Decoder::deviceInformationKeys()) {
      if (!hasKey(s, key))
        continue;
      s.mErrorGetDeviceDetails = s.read(BLEServiceUuids::DEVICE_INFORMATION(), uuid);
      return;
    }
  });
  sendAccessStartBleValue = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.mErrorGetDeviceDetails =
        s.write(systemComZKMBleJlpDevice(), ZKMSysCommand::createAccessStartBleValue());
  });
  sendAccessEndBleValue = bindAction(weak, [](Self& s, const Value&, const Value&) {
    s.mErrorGetDeviceDetails =
        s.write(systemComZKMBleJlpDevice(), ZKMSysCommand::createAccessEndBleValue());
  });
  getBleValue = bindAction(weak, [hasKey](Self& s, const Value&, const Value&) {
    if (s.mDetailsRepeatCount >= DETAILS_REPEAT_LIMIT)
      return;
    for (const auto& [key, parameter] : Decoder::bleValueKeys()) {
      if (!hasKey(s, key))
        continue;
      s.mErrorGetDeviceDetails =
          s.write(systemComZKMBleJlpDevice(), ZKMSysCommand::createGetBleValue(parameter));
      return;
    }
    if (s.mDeviceDetailsKey)
      s.mDeviceDetailsKey->clear();
  });
  storeDeviceInformation = bindAction(weak, [](Self& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg))
      return;
    auto c = characteristicOf(arg);
    auto data = dataOf(arg, 1);
    std::optional<Decoder::Entry> entry;
    if (c && data) {
      if (hasUuidZKMBleJlpDevice(c, systemComZKMBleJlpDevice()))
        entry = Decoder::fromBleValueAnswer(*data);
      else
        entry = Decoder::fromDeviceInformation(c->getUuid(), *data);
    }
    if (entry) {
      s.mResultGetDeviceDetails.set(entry->first, Value(entry->second));
      ZKMDebugLog::i(s.mTag_, "storeDeviceInformation", KIND,
                     {"got ", entry->first, " : ", data->hex()});
      if (s.mDeviceDetailsKey)
        std::erase(*s.mDeviceDetailsKey, entry->first);
      s.mDetailsRepeatCount = 0;
      return;
    }
    ZKMDebugLog::w(s.mTag_, "storeDeviceInformation", KIND, {"ignore ", uuidOf(c)});
    if (++s.mDetailsRepeatCount >= DETAILS_REPEAT_LIMIT) {
      ZKMDebugLog::e(s.mTag_, "storeDeviceInformation", KIND, {"no usable answer"});
      s.mErrorGetDeviceDetails = ErrorInfo::make(RESULT_DETAILS_UNUSABLE);
    }
  });
  onGetDeviceDetails = bindAction(weak, [](Self& s, const Value&, const Value&) {
    auto receiver = s.mZkmOnGetDeviceDetailsCallback.lock();
    auto result = s.mResultGetDeviceDetails;
    auto error = s.mErrorGetDeviceDetails;
    std::string tag = s.mTag_;
    if (auto o = s.owner())
      o->postZKMHandler([receiver, result, error, tag] {
        if (!receiver) {
          ZKMDebugLog::w(tag, "onGetDeviceDetails", KIND, {"callback is null"});
          return;
        }
        receiver->onGetDeviceDetails(result, error);
      });
  });

  hasNoDISKeys = bindGuard(weak, [hasKey](Self& s, const Value&) {
    for (const auto& entry : Decoder::deviceInformationKeys())
      if (hasKey(s, entry.first))
        return false;
    return true;
  });
  hasNoReadData = bindGuard(weak, [](Self& s, const Value&) {
    return !s.mDeviceDetailsKey || s.mDeviceDetailsKey->empty();
  });
  isErrGetDeviceDetails = bindGuard(weak, [](Self& s, const Value&) {
    return s.mErrorGetDeviceDetails && !s.mErrorGetDeviceDetails->isSuccess();
  });
  isDeviceInformation = bindGuard(weak, [](Self&, const Value& arg) {
    if (!StateMachine::checkEventArgs(charDataErrorArgs(), arg))
      return false;
    auto c = characteristicOf(arg);
    auto service = c ? c->getBleService() : nullptr;
    return service &&
           sameUuidZKMBleJlpDevice(service->getUuid(), BLEServiceUuids::DEVICE_INFORMATION());
  });
}

// ---- the machine ----

void ZKMBleJlpDevice::initStateMachineSettingJl(const std::shared_ptr<State>& settingJl) {
  if (!settingJl)
    return;
  settingJl->addEntry(selectJLCommandCharacteristic);
  settingJl->addDo(waitWakeupDevice);
  auto region = settingJl->addRegion();
  auto enablingBlockCom1 =
      State::create(region, enableBlockCom1, nullptr, nullptr, std::string("ENABLING_BLOCK_COM1"));
  auto enablingSystemCom =
      State::create(region, enableSystemCom, nullptr, nullptr, std::string("ENABLING_SYSTEM_COM"));
  auto branchJld = ChoicePseudoState::create(region, "BRANCH_ENABLE_JLD_CCCD");
  auto enablingBlockCom2 =
      State::create(region, enableBlockCom2, nullptr, nullptr, std::string("ENABLING_BLOCK_COM2"));
  auto enablingBlockCom3 =
      State::create(region, enableBlockCom3, nullptr, nullptr, std::string("ENABLING_BLOCK_COM3"));
  auto enablingBlockCom4 =
      State::create(region, enableBlockCom4, nullptr, nullptr, std::string("ENABLING_BLOCK_COM4"));
  auto branchTimer = ChoicePseudoState::create(region, "BRANCH_TIMER_COM_ENABLE");
  auto enablingTimerCom =
      State::create(region, enableTimerCom, nullptr, nullptr, std::string("ENABLING_TIMER_COM"));
  auto setInterval = State::create(region, setPeriodicInterval, nullptr, nullptr,
                                   std::string("SET_PERIODIC_INTERVAL"));
  auto branchUseCheck = ChoicePseudoState::create(region, "BRANCH_USE_CHECKING_MODE");
  auto useChecking =
      State::create(region, sendUseCheckCommand, nullptr, nullptr, std::string("USE_CHECKING"));
  auto confirmingUser =
      State::create(region, resetSyscomCount, nullptr, nullptr, std::string("CONFIRMING_JL_USER"));
  auto endSettingJl = SinkState::create(region, "END_SETTING_JL");
  auto wakeUp =
      State::create(region, nullptr, waitWakeupDevice, nullptr, std::string("ENABLING_SYSTEM_COM"));

  auto userRegion = confirmingUser->addRegion();
  auto confirmingEncryption = State::create(userRegion, nullptr, sendConfirmEncryption, nullptr,
                                            std::string("CONFIRMING_ENCRYPTION"));
  auto branchEncrypted = ChoicePseudoState::create(userRegion, "BRANCH_ENCRYPTED");
  auto branchPairing = ChoicePseudoState::create(userRegion, "BRANCH_PAIRING_MODE");
  auto registering = State::create(userRegion, nullptr, sendRegisterUser, nullptr,
                                   std::string("REGISTERING_USER"));
  auto branchRegistered = ChoicePseudoState::create(userRegion, "BRANCH_REGISTERD");
  auto confirmFailed = State::create(userRegion, "CONFIRM_FAILED");
  auto authenticating = State::create(userRegion, nullptr, sendAuthenticateUser, nullptr,
                                      std::string("AUTHENTICATING_USER"));
  auto branchAuthenticated = ChoicePseudoState::create(userRegion, "BRANCH_AUTHENTICATED");
  auto endConfirm = SinkState::create(userRegion, "END_CONFIRM_JL_USER");

  using namespace transitions;
  const std::string setNotification = "EVT_ON_SET_NOTIFICATION";
  const std::string changed = "EVT_ON_CHARACTERISTIC_CHANGED";

  // Event transitions.
  on(settingJl, "EVT_CHECK_OTHER_APP_CONNECTING", stays, {bleConnectCancelForOtherApp},
     isResCommandForOtherApp, "OTHER_APP_CONNECTING");
  on(enablingBlockCom1, setNotification, enablingSystemCom, {}, isGattSuccess);
  on(enablingSystemCom, setNotification, branchJld, {}, isGattSuccess);
  on(enablingBlockCom2, setNotification, enablingBlockCom3, {}, isGattSuccess);
  on(enablingBlockCom3, setNotification, enablingBlockCom4, {}, isGattSuccess);
  on(enablingBlockCom4, setNotification, branchTimer, {}, isGattSuccess);
  on(enablingTimerCom, setNotification, setInterval, {}, isGattSuccess);
  on(setInterval, "EVT_ON_WRITE_CHARACTERISTIC", branchUseCheck, {}, isGattSuccess);
  on(useChecking, "EVT_CHECK_OTHER_APP_CONNECTING", endSettingJl, {}, isMyUseCheckResCommand);
  on(confirmingEncryption, changed, branchEncrypted, {resetSyscomCount},
     isGattSuccessConfirmEncryption);
  on(registering, changed, branchRegistered, {}, isGattSuccessRegisterUser);
  on(authenticating, changed, branchAuthenticated, {}, isGattSuccessAuthenticateUser);

  // Completion transitions.
  done(wakeUp, nullptr, branchUseCheck);
  done(confirmingUser, nullptr, enablingBlockCom2);

  // Choices.
  branch(branchJld, isJldMode, {wakeUp}, {confirmingUser});
  branch(branchTimer, needEnableTimerCom, {enablingTimerCom}, {branchUseCheck});
  branch(branchUseCheck, isUseCheckFlag, {useChecking}, {endSettingJl});
  branch(branchEncrypted, isEncrypted, {branchPairing}, {confirmingEncryption});
  branch(branchPairing, isPairingMode, {registering}, {authenticating});
  branch(branchRegistered, isRegistered, {endConfirm}, {confirmFailed, {cancelByRegisterFailed}});
  branch(branchAuthenticated, isAuthenticated, {endConfirm},
         {confirmFailed, {cancelByAuthenticateFailed}});

  // Time-outs.
  after(settingJl, "TIMEOUT_SETTING_JL", timeoutMsecSettingJL, stays, {settingJLTimeout});
  after(useChecking, "TIMEOUT_USE_CHECK_COMMAND_SENDING", timeoutUseCheckCommand, useChecking);
  after(confirmingEncryption, "TIMEOUT_SYSTEM_COM", timeoutSystemCom, confirmingEncryption);
  after(registering, "TIMEOUT_SYSTEM_COM", timeoutSystemCom, registering);
  after(authenticating, "TIMEOUT_SYSTEM_COM", timeoutSystemCom, authenticating);
}

void ZKMBleJlpDevice::initStateMachineJlpMode(const std::shared_ptr<State>& jlpMode) {
  if (!jlpMode)
    return;
  mJlpMode = jlpMode;
  std::weak_ptr<ZKMBleJlpDevice> weak = weak_from_this();
  jlpMode->addEntry(makeAction([weak](const Value&, const Value&) {
    if (auto self = weak.lock())
      self->jlpModeCurrent_.store(true);
  }));
  jlpMode->addExit(makeAction([weak](const Value&, const Value&) {
    if (auto self = weak.lock())
      self->jlpModeCurrent_.store(false);
  }));

  auto region = jlpMode->addRegion();
  auto inner =
      State::create(region, clearRequestCommandList, nullptr, nullptr, std::string("JLP_MODE"));
  auto details = State::create(region, initSetDeviceDetailsKey, nullptr, nullptr,
                               std::string("GET_DEVICE_DETAILS"));

  auto modeRegion = inner->addRegion();
  auto wait = State::create(modeRegion, "WAIT_JL_COMMAND");
  wait->addEntry(initJLCommandState)->addEntry(initJLCommand)->addEntry(initSYSCommand);
  auto branchRetry = ChoicePseudoState::create(modeRegion, "BRANCH_RETRY_JL_COMMAND");
  auto sending =
      State::create(modeRegion, initJLSend, nullptr, nullptr, std::string("JL_COMMAND_SENDING"));
  auto branchEx = ChoicePseudoState::create(modeRegion, "BRANCH_JL_EX_COMMAND");
  auto receiving =
      State::create(modeRegion, readComIn1, nullptr, nullptr, std::string("JL_COMMAND_RECEIVING"));
  auto exReceiving = State::create(modeRegion, "JL_EX_COMMAND_RECEIVING");
  auto branchRetrySys = ChoicePseudoState::create(modeRegion, "BRANCH_RETRY_SYS_COMMAND");
  auto sysSending =
      State::create(modeRegion, initSysSend, nullptr, nullptr, std::string("SYS_COMMAND_SENDING"));
  auto branchBroken = ChoicePseudoState::create(modeRegion, "BRANCH_CHECK_JL_RESPONSE_BROKEN");
  auto branchRetryBcc =
      ChoicePseudoState::create(modeRegion, "BRANCH_RETRY_JL_COMMAND_FOR_BCC_ERROR");

  auto sendingRegion = sending->addRegion();
  auto writingComOut =
      State::create(sendingRegion, writeComOut, nullptr, nullptr, std::string("WRITING_COM_OUT"));
  auto receivingRegion = receiving->addRegion();
  auto receivingComIn = State::create(receivingRegion, "RECEIVING_COM_IN");
  auto readingMiss = State::create(receivingRegion, readMissComIn, nullptr, nullptr,
                                   std::string("READING_MISS_COM_IN"));
  auto branchRead = ChoicePseudoState::create(receivingRegion, "BRANCH_READ_COMPLETED");
  auto endReceiving = SinkState::create(receivingRegion, "END_JL_COMMAND_RECEIVING");
  auto exRegion = exReceiving->addRegion();
  auto receivingEx = State::create(exRegion, "RECEIVING_COM_IN_EX");
  auto endEx = SinkState::create(exRegion, "END_JL_EX_COMMAND_RECEIVING");
  auto sysRegion = sysSending->addRegion();
  auto writingSystem =
      State::create(sysRegion, writeSystemCom, nullptr, nullptr, std::string("WRITING_SYSTEM_COM"));

  auto detailsRegion = details->addRegion();
  auto readingInfo = State::create(detailsRegion, readDeviceInformation, nullptr, nullptr,
                                   std::string("READING_DEVICE_INFORMATION"));
  auto branchBleValue = ChoicePseudoState::create(detailsRegion, "BRANCH_GET_BLE_VALUE");
  auto startBleValue = State::create(detailsRegion, sendAccessStartBleValue, nullptr, nullptr,
                                     std::string("START_GET_BLE_VALUE"));
  auto gettingBleValue =
      State::create(detailsRegion, getBleValue, nullptr, nullptr, std::string("GETTING_BLE_VALUE"));
  auto endBleValue = State::create(detailsRegion, sendAccessEndBleValue, nullptr, nullptr,
                                   std::string("END_GET_BLE_VALUE"));
  auto endDetails = SinkState::create(detailsRegion, "END_GET_DEVICE_DETAILS");

  using namespace transitions;
  const std::string changed = "EVT_ON_CHARACTERISTIC_CHANGED";
  const std::string written = "EVT_ON_WRITE_CHARACTERISTIC";

  // Event transitions. Requests and notifications are taken anywhere in the mode.
  on(inner, "EVT_CHECK_OTHER_APP_CONNECTING", stays, {bleConnectCancelForOtherAppInJlpMode},
     isOtherAppConnecting);
  on(inner, changed, stays, {onNotificationCallback});
  on(inner, "CMD_SEND_JL_COMMAND", stays, {addJLCommandList});
  on(inner, "CMD_SEND_SYS_COMMAND", stays, {addSysCommandList});
  on(inner, "CMD_CLEAR_COMMAND_LIST", stays, {clearRequestCommandList});
  on(inner, "CMD_OPEN_STREAMING", stays, {openStreaming});
  on(wait, "CMD_GET_DEVICE_DETAILS", details);
  // JL commands.
  on(sending, changed, branchEx, {}, isJlComRes);
  on(sending, written, wait, {callbackJLFail});
  on(writingComOut, written, writingComOut, {}, isWriteSuccess);
  on(receivingComIn, changed, stays, {storeBlock}, isJlComRes);
  on(readingMiss, changed, branchRead, {storeBlock}, isJlComRes);
  // Extended responses.
  on(receivingEx, changed, receivingEx, {storeJlExBlock});
  // System commands.
  on(sysSending, changed, wait, {callbackSysResponse}, isSysComRes);
  on(sysSending, written, wait, {callbackSysFail}, isWriteFail);
  // Device details.
  on(readingInfo, changed, readingInfo, {storeDeviceInformation}, isDeviceInformation);
  on(startBleValue, changed, gettingBleValue, {}, isSysComRes);
  on(gettingBleValue, changed, gettingBleValue, {storeDeviceInformation}, isSysComRes);
  on(endBleValue, changed, endDetails, {}, isSysComRes);

  // Completion transitions; those of one state are tried in the order they stand.
  done(wait, hasSendJlCommand, sending, {parseJLCommand});
  done(wait, hasSendSysCommand, sysSending, {setSysCommand});
  done(receiving, nullptr, branchBroken);
  done(exReceiving, nullptr, branchBroken);
  done(receivingComIn, isJLLastBlock, branchRead);
  done(receivingEx, isJlExLastPacket, endEx, {joinJlExCommand});
  done(details, nullptr, inner, {onGetDeviceDetails});
  done(readingInfo, hasNoDISKeys, branchBleValue);
  done(readingInfo, isErrGetDeviceDetails, endDetails);
  done(startBleValue, isErrGetDeviceDetails, endDetails);
  done(gettingBleValue, isErrGetDeviceDetails, endDetails);
  done(gettingBleValue, hasNoReadData, endBleValue);
  done(endBleValue, isErrGetDeviceDetails, endDetails);

  // Choices.
  branch(branchRetry, canRetrySendJLCommand, {sending}, {wait, {callbackJLTimeout}});
  branch(branchBroken, checkJLResponseBroken, {branchRetryBcc, {cntJLResponseBroken}},
         {wait, {callbackJLResponse}});
  branch(branchRetryBcc, canRetrySendJLCommand, {sending}, {wait, {callbackJLResponseBroken}});
  branch(branchEx, isJlExCommand, {exReceiving, {storeJlExBlock}}, {receiving, {storeBlock}});
  branch(branchRead, isCompletedResponse, {endReceiving, {joinJLCommand}}, {readingMiss});
  branch(branchRetrySys, canRetrySendSysCommand, {sysSending}, {wait, {callbackSysTimeout}});
  branch(branchBleValue, hasNoReadData, {endDetails}, {startBleValue});

  // Time-outs.
  after(writingComOut, "TIMEOUT_JL_COMMAND_SENDING", timeoutJLCommand, branchRetry,
        {cntJLCommandTimeout});
  after(receivingComIn, "TIMEOUT_JL_COMMAND_RECEIVING", timeoutReceivingJL, readingMiss);
  after(receivingEx, "TIMEOUT_JL_EX_COMMAND_RECEIVING", timeoutReceivingJL, endEx,
        {jlExResponseTimeout});
  after(writingSystem, "TIMEOUT_SYS_COMMAND_SENDING", timeoutSysCommand, branchRetrySys);
}

}  // namespace velmo
