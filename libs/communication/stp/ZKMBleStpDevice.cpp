/*
 * Runs the requests of one BLE device against its services by way of the owner's state machine. A
 * public request becomes an event; its action stores the listener in a slot and starts a service
 * driver, and a later result event hands the data to the listener in that slot, on the owner's
 * handler queue. Slots are guarded by slotLock_, the driver set by driverLock_. createActions()
 * has to run before the two initStateMachine methods, which copy the action blocks it fills in.
 */
#include "stp/ZKMBleStpDevice.h"

#include <functional>
#include <vector>

#include "access/ZKMBleDevice.h"
#include "access/ZKMBleGatt.h"
#include "api/ErrorInfo.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEServiceUuids.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Calendar.h"
#include "statemachine/StateMachine.h"
#include "statemachine/TransitionTable.h"
#include "stp/ZKMBleStpServiceEx.h"
#include "stp/ZKMSigCallbackBase.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Value;

namespace {

// All five codes need more than 32 bits, so they must stay int64_t on the whole way to ErrorInfo;
// cut to 32 bits, CODE_NO_SERVICE would become 0xB and CODE_SUCCESS_ZKMBLESTPDEVICE 0.
constexpr int64_t CODE_SUCCESS_ZKMBLESTPDEVICE = 0x100000000;
constexpr int64_t CODE_NO_SERVICE = 0x10000000B;
constexpr int64_t CODE_CAN_NOT_UPDATE = 0x10000000C;
constexpr int64_t CODE_NO_BATTERY_LEVEL = 0x20000000D;
constexpr int64_t CODE_LINK_LOST_ZKMBLESTPDEVICE = 0x200000006;

// Carries a caller's listener inside an event's argument list.
template <typename L>
class ListenerHolder : public platform::Object {
 public:
  explicit ListenerHolder(std::shared_ptr<L> listener) : listener(std::move(listener)) {}
  std::shared_ptr<L> listener;
};

// A missing listener becomes Value::null() rather than an empty holder, so the argument list keeps
// its length and the listener its position.
template <typename L>
Value listenerArg(const std::shared_ptr<L>& listener) {
  return listener ? Value(std::make_shared<ListenerHolder<L>>(listener)) : Value::null();
}

template <typename L>
ArgType listenerType() {
  return ArgType::object<ListenerHolder<L>>();
}

template <typename L>
std::shared_ptr<L> listenerOf(const Value& v) {
  auto holder = v.objectAs<ListenerHolder<L>>();
  return holder ? holder->listener : nullptr;
}

}  // namespace

// zkmDevice may be null: the BLE device is then null too, the tag ends in (nil), hasService()
// answers false and createStpService makes no drivers. The owner is held weakly, so each use locks
// it first and copes with its absence.
ZKMBleStpDevice::ZKMBleStpDevice(const std::shared_ptr<ZKMBleDevice>& zkmDevice)
    : mZkmBleDevice(zkmDevice), mBleDevice(zkmDevice ? zkmDevice->mBleDevice() : nullptr) {
  std::string uuid = mBleDevice ? mBleDevice->getUUID() : std::string();
  mTag_ = "ZKMBleStpDevice(" + (uuid.empty() ? std::string("nil") : uuid) + ")";
}

ZKMBleStpDevice::~ZKMBleStpDevice() = default;

// The factory uses make_shared because weak_from_this(), on which the actions and posted jobs
// depend, gives an empty pointer for an object no shared_ptr owns.
void ZKMBleStpDevice::registerDriver() {
  ZKMDeviceDrivers::registerStpDriver([](const std::shared_ptr<ZKMBleDevice>& owner) {
    return std::make_shared<ZKMBleStpDevice>(owner);
  });
}

std::string ZKMBleStpDevice::mTag() const {
  std::lock_guard lock(tagLock_);
  return mTag_;
}

// Hands out a copy, so callers test and use the driver pointers without holding driverLock_;
// createStpService or deleteStpService may change the member meanwhile without altering that copy.
ZKMBleStpDevice::Drivers ZKMBleStpDevice::drivers() const {
  std::lock_guard lock(driverLock_);
  return drivers_;
}

// When the owner is gone the job is dropped, and with it the listener call it would have made.
void ZKMBleStpDevice::postToOwner(std::function<void()> job) const {
  if (auto owner = mZkmBleDevice.lock())
    owner->postZKMHandler(std::move(job));
}

// Asks the BLE device for services matching this one UUID. No UUID or no device gives false
// silently; text that does not parse as a UUID and a service that is not found both give false
// with a log line.
bool ZKMBleStpDevice::hasService(const std::optional<std::string>& uuid) const {
  if (!uuid || !mBleDevice)
    return false;
  auto parsed = platform::bluetooth::BluetoothUUID::fromString(*uuid);
  if (parsed &&
      !mBleDevice->getServices(std::vector<platform::bluetooth::BluetoothUUID>{*parsed}).empty())
    return true;
  ZKMDebugLog::i(mTag(), "hasService", DebugLog::KIND_MESSAGE, {"not has service UUID(", *uuid});
  return false;
}

// ---------------------------------------------------------------------------------------------
// Requests.

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::request(const char* method,
                                                    bool hasDriver,
                                                    const char* event,
                                                    Array arguments) {
  // Shared path of the public requests, which pass in the event name, a driver check made just
  // before and the arguments. Success means that the state machine took the event; whether the
  // operation worked is told to the listener.
  int64_t code = CODE_SUCCESS_ZKMBLESTPDEVICE;
  // Without the service object or the driver no event is issued, so the listener is neither stored
  // nor called and the caller learns of it only from CODE_NO_SERVICE. stpService is tested
  // separately because deleteStpService clears that pointer alone and leaves the driver pointers
  // set.
  if (!drivers().stpService || !hasDriver) {
    ZKMDebugLog::e(mTag(), method, DebugLog::KIND_MESSAGE, {"not have the service."});
    return ErrorInfo::make(CODE_NO_SERVICE);
  }
  auto owner = mZkmBleDevice.lock();
  if (!owner || !owner->issueEventSyncWithLog(event, Value(std::move(arguments)))) {
    ZKMDebugLog::d(mTag(), method, DebugLog::KIND_MESSAGE, {"can not update."});
    code = CODE_CAN_NOT_UPDATE;
  }
  return ErrorInfo::make(code);
}

// Event names in these requests are the keys of the table in initStateMachineStpMode(); a name
// changed in one place only would find no action there. The arguments follow the order the
// matching action expects, with the listener last.
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::disGetSystemId(
    const std::shared_ptr<ZKMSystemIdGetListener>& listener) {
  return request("disGetSystemId", drivers().dis != nullptr, "EVT_DIS_GET_SYSTEM_ID",
                 {listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::ctsSetTime(
    const std::optional<platform::Date>& date,
    const std::shared_ptr<ZKMCurrentTimeSetListener>& listener) {
  // The calendar fields serve the log line only, with 0 for a missing one; the request carries the
  // date itself.
  if (date) {
    platform::Calendar calendar;
    auto c = calendar.dateComponents(
        {platform::Calendar::Component::year, platform::Calendar::Component::month,
         platform::Calendar::Component::day, platform::Calendar::Component::hour,
         platform::Calendar::Component::minute, platform::Calendar::Component::second,
         platform::Calendar::Component::weekday},
        *date);
    ZKMDebugLog::i(
        mTag(), "ctsSetTime", DebugLog::KIND_MESSAGE,
        {Value(c.year.value_or(0)), "/", Value(c.month.value_or(0)), "/", Value(c.day.value_or(0)),
         " ", Value(c.hour.value_or(0)), ":", Value(c.minute.value_or(0)), ":",
         Value(c.second.value_or(0)), " ", Value(c.weekday.value_or(0))});
  }
  // A missing date travels as Value::null() so that the listener stays the second argument.
  return request("ctsSetTime", drivers().cts != nullptr, "EVT_CTS_SET_TIME",
                 {date ? Value(*date) : Value::null(), listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::ctsNotifyTime(
    const std::shared_ptr<ZKMCurrentTimeNotifyListener>& listener) {
  return request("ctsNotifyTime", drivers().cts != nullptr, "EVT_CTS_NOTIFY_TIME",
                 {listenerArg(listener)});
}

// Shares its listener slot with basNotifyBatteryLevel(), so the later of the two requests decides
// who gets the levels.
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::basGetBatteryLevel(
    const std::shared_ptr<ZKMBatteryLevelListener>& listener) {
  return request("basGetBatteryLevel", drivers().bas != nullptr, "EVT_BAS_GET_BATTERY_LEVEL",
                 {listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::basNotifyBatteryLevel(
    const std::shared_ptr<ZKMBatteryLevelListener>& listener) {
  return request("basNotifyBatteryLevel", drivers().bas != nullptr, "EVT_BAS_NOTIFY_BATTERY_LEVEL",
                 {listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::blsGetMeasurement(
    const std::shared_ptr<ZKMBlsMeasurementListener>& listener) {
  return request("blsGetMeasurement", drivers().bls != nullptr, "EVT_BLS_GET_MEASUREMENT",
                 {listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::blskGetMeasurement(
    const std::shared_ptr<ZKMBlsKMeasurementListener>& listener) {
  return request("blskGetMeasurement", drivers().blsK != nullptr, "EVT_BLSK_GET_MEASUREMENT",
                 {listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::glsGetMeasurement(
    int64_t sequenceNumber,
    const std::shared_ptr<ZKMGlsMeasurementListener>& listener) {
  return request("glsGetMeasurement", drivers().gls != nullptr, "EVT_GLS_GET_MEASUREMENT",
                 {Value(sequenceNumber), listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::glsGetNumberOfStoredRecords(
    int64_t sequenceNumber,
    const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>& listener) {
  return request("glsGetNumberOfStoredRecords", drivers().gls != nullptr,
                 "EVT_GLS_GET_NUMBER_OF_STORED_RECORDS",
                 {Value(sequenceNumber), listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::plxsGetMeasurement(
    const std::shared_ptr<ZKMPlxsMeasurementListener>& listener) {
  return request("plxsGetMeasurement", drivers().plxs != nullptr, "EVT_PLXS_GET_MEASUREMENT",
                 {listenerArg(listener)});
}

std::shared_ptr<ErrorInfo> ZKMBleStpDevice::plxsDeleteStoredRecords(
    const std::shared_ptr<ZKMRacpDeleteStoredRecordsListener>& listener) {
  return request("plxsDeleteStoredRecords", drivers().plxs != nullptr,
                 "EVT_PLXS_DELETE_STORED_RECORDS", {listenerArg(listener)});
}

// Uses the same slot as glsGetNumberOfStoredRecords(), so one count listener can wait at a time,
// whichever of the two services is asked.
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::plxsGetNumberOfStoredRecords(
    const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>& listener) {
  return request("plxsGetNumberOfStoredRecords", drivers().plxs != nullptr,
                 "EVT_PLXS_GET_NUMBER_OF_STORED_RECORDS", {listenerArg(listener)});
}

// ---------------------------------------------------------------------------------------------
// End of a connection.

void ZKMBleStpDevice::callOnFinish() {
  // Called by deleteStpService; completes a blood pressure request whose end has not been reported
  // yet. The pending listener gets onFinish(true); if a finish event or a failed start has already
  // emptied the slot, nothing is called, so a request is not finished twice.
  auto d = drivers();
  std::weak_ptr<ZKMBleStpDevice> weak = weak_from_this();
  if (d.bls) {
    // With a battery service, the measurement counts as finished only once a battery level has
    // arrived. Otherwise the listener stays in its slot without a call, and
    // updateDisconnectError() reports the missing level through the error code.
    if (d.bas && !mGetBatteryLevelFlg_.load())
      return;
    // Only a weak pointer goes into the job, so a queued job neither keeps this object alive nor
    // touches it after its end.
    postToOwner([weak] {
      auto self = weak.lock();
      if (!self)
        return;
      std::shared_ptr<ZKMBlsMeasurementListener> listener;
      {
        // The listener is moved out under slotLock_ and called after the lock is released, because
        // a listener may issue a new request whose action needs the same lock.
        std::lock_guard lock(self->slotLock_);
        listener = std::move(self->slots_.blsMeasurement);
        self->slots_.blsMeasurement = nullptr;
      }
      if (listener)
        listener->onFinish(true);
    });
  } else if (d.blsK && !d.blsK->isGettingMeasurement()) {
    // Reached only without bls, and only when blsK is not in the middle of getting a measurement;
    // the steps are then the same as above, with its own slot.
    postToOwner([weak] {
      auto self = weak.lock();
      if (!self)
        return;
      std::shared_ptr<ZKMBlsKMeasurementListener> listener;
      {
        std::lock_guard lock(self->slotLock_);
        listener = std::move(self->slots_.blsKMeasurement);
        self->slots_.blsKMeasurement = nullptr;
      }
      if (listener)
        listener->onFinish(true);
    });
  }
}

// Works on the caller's ErrorInfo in place and returns the same pointer, null included. Of the two
// cases only the missing battery level changes the code: with bls and bas present and
// mGetBatteryLevelFlg_ false, it becomes CODE_NO_BATTERY_LEVEL whatever it was before.
std::shared_ptr<ErrorInfo> ZKMBleStpDevice::updateDisconnectError(
    const std::shared_ptr<ErrorInfo>& errorInfo) {
  auto d = drivers();
  if (d.bls) {
    if (d.bas && !mGetBatteryLevelFlg_.load()) {
      ZKMDebugLog::i(mTag(), "updateDisconnectError", DebugLog::KIND_MESSAGE,
                     {"not get BatteryLevel."});
      if (errorInfo)
        errorInfo->setErrorCode(CODE_NO_BATTERY_LEVEL);
    }
  } else if (errorInfo && errorInfo->errorCode() == CODE_LINK_LOST_ZKMBLESTPDEVICE && d.plxs) {
    // A lost link while a plxs listener still waits is only logged; the slot and the error code
    // stay as they are.
    bool pending;
    {
      std::lock_guard lock(slotLock_);
      pending = slots_.plxsMeasurement != nullptr;
    }
    if (pending)
      ZKMDebugLog::i(mTag(), "updateDisconnectError", DebugLog::KIND_MESSAGE,
                     {"not complete getMeasurement."});
  }
  return errorInfo;
}

// ---------------------------------------------------------------------------------------------
// Actions.

void ZKMBleStpDevice::createActions() {
  // The blocks capture a weak pointer because they are stored in members of this object; a shared
  // one would make the object own itself and never be freed. Called from the constructor,
  // weak_from_this() would still be empty and each action would return at once.
  std::weak_ptr<ZKMBleStpDevice> weak = weak_from_this();

  createStpService = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self || !self->mBleDevice)
      return;
    // Entering the state again with a service still in place keeps it, along with its drivers.
    if (self->drivers().stpService)
      return;
    // The set is built in a local and published in one step at the end, so drivers() never shows a
    // half-filled one and the service lookups run without driverLock_.
    Drivers d;
    d.bleGatt = ZKMBleGatt::create(self->mBleDevice);
    // Connect mode 1 gives 0; every other connect mode gives 1.
    int64_t mode = self->mBleDevice->getConnectMode() == 1 ? 0 : 1;
    d.stpService = std::make_shared<ZKMBleStpServiceEx>(d.bleGatt, mode);
    // A driver is taken only for a service the device has. A pointer left null is what makes a
    // request answer CODE_NO_SERVICE.
    if (self->hasService(BLEServiceUuids::DEVICE_INFORMATION()))
      d.dis = d.stpService->getDisApi();
    if (self->hasService(BLEServiceUuids::CURRENT_TIME()))
      d.cts = d.stpService->getCtsApi();
    if (self->hasService(BLEServiceUuids::BATTERY_SERVICE()))
      d.bas = d.stpService->getBasApi();
    if (self->hasService(BLEServiceUuids::BLOOD_PRESSURE()))
      d.bls = d.stpService->getBlsApi();
    if (self->hasService(BLEServiceUuids::BLOOD_PRESSURE_K()))
      d.blsK = d.stpService->getBlsKApi();
    bool glucose = self->hasService(BLEServiceUuids::GLUCOSE());
    // Either of the two oximeter services is enough; the custom one is looked up only when the
    // standard one is absent.
    bool oximeter = self->hasService(BLEServiceUuids::PULSE_OXIMETER()) ||
                    self->hasService(BLEServiceUuids::VELMO_CUSTOM_PULSE_OXIMETER());
    takeGlsPlxsDrivers(*self, d, glucose, oximeter);
    std::lock_guard lock(self->driverLock_);
    self->drivers_ = std::move(d);
  });
  deleteStpService = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    // callOnFinish() comes first because it reads the drivers, and before the lock because
    // drivers() takes driverLock_ itself.
    self->callOnFinish();
    std::lock_guard lock(self->driverLock_);
    self->drivers_.stpService = nullptr;
  });

  // A request row: checks the arguments (the parameters, then the listener), stores the listener
  // in its slot, starts the driver with a new adapter and, when it cannot start, reports the
  // failure to the listener then held by the slot.
  auto requestAction = [weak]<typename L, typename Start, typename Failure>(
                           std::vector<ArgType> types, std::shared_ptr<L> Slots::*slot,
                           const char* warning, Start start, Failure failure, bool battery) {
    // The listener type goes last, so its index is types.size() - 1: for ctsSetTime_ the types are
    // date and listener and the listener is arg[1]; for a request without parameters it is arg[0].
    types.push_back(listenerType<L>());
    return makeAction(
        [weak, types, slot, warning, start, failure, battery](const Value&, const Value& arg) {
          auto self = weak.lock();
          if (!self || !StateMachine::checkEventArgs(types, arg))
            return;
          {
            std::lock_guard lock(self->slotLock_);
            // The slot is filled before the driver starts, since results find their listener only
            // through it. A listener from an earlier request that is still there is replaced and
            // hears nothing more.
            self->slots_.*slot = listenerOf<L>(arg[types.size() - 1]);
          }
          // A new battery request forgets the earlier level, so callOnFinish() and
          // updateDisconnectError() judge by this request alone. The reset comes before the start,
          // or it could wipe out a quick result.
          if (battery)
            self->mGetBatteryLevelFlg_ = false;
          auto owner = self->mZkmBleDevice.lock();
          if (!owner)
            return;
          if (start(*self, self->drivers(), arg, owner))
            return;
          self->postToOwner([weak, slot, warning, failure] {
            auto self = weak.lock();
            if (!self)
              return;
            std::shared_ptr<L> listener;
            {
              std::lock_guard lock(self->slotLock_);
              // Emptying the slot here ends the request: a stray result event afterwards finds no
              // listener and is only logged.
              listener = std::move(self->slots_.*slot);
              self->slots_.*slot = nullptr;
            }
            if (listener)
              failure(*listener);
            else
              ZKMDebugLog::w(self->mTag(), "callOnFailure", DebugLog::KIND_MESSAGE, {warning});
          });
        });
  };

  disGetSystemId_ = requestAction(
      {}, &Slots::systemIdGet, "mSystemIdGetListener is null",
      [](ZKMBleStpDevice&, const Drivers& d, const Value&, const std::shared_ptr<ZKMBleDevice>& o) {
        // A driver pointer that is null by the time the action runs counts as a failed start, so
        // the listener still gets its answer.
        return d.dis && d.dis->getSystemId(std::make_shared<ZKMSystemIdGetCallback>(o));
      },
      [](ZKMSystemIdGetListener& l) { l.onGet(nullptr, false); }, false);
  ctsSetTime_ = requestAction(
      {ArgType::date()}, &Slots::currentTimeSet, "mCurrentTimeSetListener is null",
      [](ZKMBleStpDevice&, const Drivers& d, const Value& arg,
         const std::shared_ptr<ZKMBleDevice>& o) {
        // An argument that yields no date also counts as a failed start and ends in onSet(false).
        auto date = arg[0].asDate();
        return d.cts && date &&
               d.cts->setTime(*date, std::make_shared<ZKMCurrentTimeSetCallback>(o));
      },
      [](ZKMCurrentTimeSetListener& l) { l.onSet(false); }, false);
  ctsNotifyTime_ = requestAction(
      {}, &Slots::currentTimeNotify, "mCurrentTimeNotifyListener is null",
      [](ZKMBleStpDevice&, const Drivers& d, const Value&, const std::shared_ptr<ZKMBleDevice>& o) {
        return d.cts && d.cts->notifyTime(std::make_shared<ZKMCurrentTimeNotifyCallback>(o));
      },
      [](ZKMCurrentTimeNotifyListener& l) { l.onEnable(false); }, false);
  basGetBatteryLevel_ = requestAction(
      {}, &Slots::batteryLevel, "mBatteryLevelListener is null",
      [](ZKMBleStpDevice&, const Drivers& d, const Value&, const std::shared_ptr<ZKMBleDevice>& o) {
        return d.bas && d.bas->getBatteryLevel(std::make_shared<ZKMBatteryLevelCallback>(o));
      },
      [](ZKMBatteryLevelListener& l) { l.onGet(nullptr, false); }, true);
  basNotifyBatteryLevel_ = requestAction(
      {}, &Slots::batteryLevel, "mBatteryLevelListener is null",
      [](ZKMBleStpDevice&, const Drivers& d, const Value&, const std::shared_ptr<ZKMBleDevice>& o) {
        return d.bas && d.bas->notifyBatteryLevel(std::make_shared<ZKMBatteryLevelCallback>(o));
      },
      [](ZKMBatteryLevelListener& l) { l.onGet(nullptr, false); }, true);
  blsGetMeasurement_ = requestAction(
      {}, &Slots::blsMeasurement, "mBlsMeasurementListener is null",
      [](ZKMBleStpDevice&, const Drivers& d, const Value&, const std::shared_ptr<ZKMBleDevice>& o) {
        return d.bls && d.bls->getMeasurement(std::make_shared<ZKMBlsMeasurementCallback>(o));
      },
      [](ZKMBlsMeasurementListener& l) { l.onFinish(false); }, false);
  blskGetMeasurement_ = requestAction(
      {}, &Slots::blsKMeasurement, "mBlsKMeasurementListener is null",
      [](ZKMBleStpDevice&, const Drivers& d, const Value&, const std::shared_ptr<ZKMBleDevice>& o) {
        return d.blsK && d.blsK->getMeasurement(std::make_shared<ZKMBlsKMeasurementCallback>(o));
      },
      [](ZKMBlsKMeasurementListener& l) { l.onFinish(false); }, false);
  glsGetNumberOfStoredRecords_ = requestAction(
      {ArgType::number()}, &Slots::racpNumberOfStoredRecords,
      "mRacpNumberOfStoredRecordsListener is null",
      [](ZKMBleStpDevice& self, const Drivers& d, const Value& arg,
         const std::shared_ptr<ZKMBleDevice>& o) {
        // true marks the count request and false, in glsGetMeasurement_, the measurement request.
        // The 64-bit argument is narrowed to int32_t, so sequence numbers have to fit that range.
        return self.startGls(d, true, static_cast<int32_t>(arg[0].longLongValue()), o);
      },
      [](ZKMRacpNumberOfStoredRecordsListener& l) { l.onGet(0, false); }, false);
  glsGetMeasurement_ = requestAction(
      {ArgType::number()}, &Slots::glsMeasurement, "mGlsMeasurementListener is null",
      [](ZKMBleStpDevice& self, const Drivers& d, const Value& arg,
         const std::shared_ptr<ZKMBleDevice>& o) {
        return self.startGls(d, false, static_cast<int32_t>(arg[0].longLongValue()), o);
      },
      [](ZKMGlsMeasurementListener& l) { l.onFinish(false); }, false);
  // The number handed to startPlxs() tells the three plxs requests apart: 0 for the measurements,
  // 1 for deleting the stored records, 2 for counting them.
  plxsGetMeasurement_ = requestAction(
      {}, &Slots::plxsMeasurement, "mPlxsMeasurementListener is null",
      [](ZKMBleStpDevice& self, const Drivers& d, const Value&,
         const std::shared_ptr<ZKMBleDevice>& o) { return self.startPlxs(d, 0, o); },
      [](ZKMPlxsMeasurementListener& l) { l.onFinish(false); }, false);
  plxsDeleteStoredRecords_ = requestAction(
      {}, &Slots::racpDeleteStoredRecords, "mRacpDeleteStoredRecordsListener is null",
      [](ZKMBleStpDevice& self, const Drivers& d, const Value&,
         const std::shared_ptr<ZKMBleDevice>& o) { return self.startPlxs(d, 1, o); },
      [](ZKMRacpDeleteStoredRecordsListener& l) { l.onDelete(false); }, false);
  plxsGetNumberOfStoredRecords_ = requestAction(
      {}, &Slots::racpNumberOfStoredRecords, "mRacpNumberOfStoredRecordsListener is null",
      [](ZKMBleStpDevice& self, const Drivers& d, const Value&,
         const std::shared_ptr<ZKMBleDevice>& o) { return self.startPlxs(d, 2, o); },
      [](ZKMRacpNumberOfStoredRecordsListener& l) { l.onGet(0, false); }, false);

  // A result row: checks the arguments and hands them, on the owner's handler queue, to the
  // listener then held by the slot, clearing the slot after a one-shot result.
  auto resultAction = [weak]<typename L>(std::vector<ArgType> types,
                                         std::shared_ptr<L> Slots::*slot, const char* warning,
                                         bool clear, std::function<void(L&, const Value&)> call,
                                         bool battery) {
    return makeAction(
        [weak, types, slot, warning, clear, call, battery](const Value&, const Value& arg) {
          auto self = weak.lock();
          if (!self || !StateMachine::checkEventArgs(types, arg))
            return;
          // battery is tested first because some events carry a single argument and have no
          // arg[1]. The flag is set here, not in the posted job, so a disconnect handled before
          // the listener is called already counts the level as received.
          if (battery && arg[1].boolValue())
            self->mGetBatteryLevelFlg_ = true;
          self->postToOwner([weak, slot, warning, clear, call, arg] {
            auto self = weak.lock();
            if (!self)
              return;
            std::shared_ptr<L> listener;
            {
              std::lock_guard lock(self->slotLock_);
              // Copied, not moved: when clear is false, as for measurements and notifications, the
              // listener has to stay for the next event. When clear is true the slot is emptied
              // before the call, so a listener can start a follow-up request without having its
              // new slot entry erased.
              listener = self->slots_.*slot;
              if (clear)
                self->slots_.*slot = nullptr;
            }
            if (listener)
              call(*listener, arg);
            else
              ZKMDebugLog::w(self->mTag(), "callOnResult", DebugLog::KIND_MESSAGE, {warning});
          });
        });
  };
  auto flag = [](const Value& v) { return v.boolValue(); };
  auto count = [](const Value& v) { return v.intValue(); };

  // The std::function type is spelled out in these rows because L cannot be deduced from a bare
  // lambda passed for a std::function<void(L&, const Value&)> parameter. The true ahead of it
  // means one-shot: a system ID request ends with its first result.
  disOnGetSystemId = resultAction({ArgType::object<SystemIdAnalyzer>(), ArgType::number()},
                                  &Slots::systemIdGet, "mSystemIdGetListener is null", true,
                                  std::function<void(ZKMSystemIdGetListener&, const Value&)>(
                                      [flag](ZKMSystemIdGetListener& l, const Value& a) {
                                        l.onGet(a[0].objectAs<SystemIdAnalyzer>(), flag(a[1]));
                                      }),
                                  false);
  ctsOnSetTime = resultAction(
      {ArgType::number()}, &Slots::currentTimeSet, "mCurrentTimeSetListener is null", true,
      std::function<void(ZKMCurrentTimeSetListener&, const Value&)>(
          [flag](ZKMCurrentTimeSetListener& l, const Value& a) { l.onSet(flag(a[0])); }),
      false);
  // Enabling and the times that follow use one slot and neither clears it, so the listener keeps
  // receiving until another ctsNotifyTime request replaces it.
  ctsOnNotifyEnable = resultAction(
      {ArgType::number()}, &Slots::currentTimeNotify, "mCurrentTimeNotifyListener is null", false,
      std::function<void(ZKMCurrentTimeNotifyListener&, const Value&)>(
          [flag](ZKMCurrentTimeNotifyListener& l, const Value& a) { l.onEnable(flag(a[0])); }),
      false);
  ctsOnNotifyTime =
      resultAction({ArgType::object<CurrentTimeAnalyzer>(), ArgType::number()},
                   &Slots::currentTimeNotify, "mCurrentTimeNotifyListener is null", false,
                   std::function<void(ZKMCurrentTimeNotifyListener&, const Value&)>(
                       [flag](ZKMCurrentTimeNotifyListener& l, const Value& a) {
                         l.onGet(a[0].objectAs<CurrentTimeAnalyzer>(), flag(a[1]));
                       }),
                   false);
  // Serves both the single read and the notifications, so the slot is kept after a result. The
  // closing true lets a successful level set mGetBatteryLevelFlg_.
  basOnGetBatteryLevel =
      resultAction({ArgType::object<BatteryLevelAnalyzer>(), ArgType::number()},
                   &Slots::batteryLevel, "mBatteryLevelListener is null", false,
                   std::function<void(ZKMBatteryLevelListener&, const Value&)>(
                       [flag](ZKMBatteryLevelListener& l, const Value& a) {
                         l.onGet(a[0].objectAs<BatteryLevelAnalyzer>(), flag(a[1]));
                       }),
                   true);
  // Each measurement event calls onGet and keeps the listener; blsOnFinishMeasurement then ends
  // the request and empties the slot. Three measurement events and a finish event therefore give
  // three onGet calls and one onFinish. The blsk, gls and plxs pairs work alike.
  blsOnGetMeasurement =
      resultAction({ArgType::object<BloodPressureFeatureAnalyzer>(),
                    ArgType::object<BloodPressureMeasurementAnalyzer>()},
                   &Slots::blsMeasurement, "mBlsMeasurementListener is null", false,
                   std::function<void(ZKMBlsMeasurementListener&, const Value&)>(
                       [](ZKMBlsMeasurementListener& l, const Value& a) {
                         l.onGet(a[0].objectAs<BloodPressureFeatureAnalyzer>(),
                                 a[1].objectAs<BloodPressureMeasurementAnalyzer>());
                       }),
                   false);
  blsOnFinishMeasurement = resultAction(
      {ArgType::number()}, &Slots::blsMeasurement, "mBlsMeasurementListener is null", true,
      std::function<void(ZKMBlsMeasurementListener&, const Value&)>(
          [flag](ZKMBlsMeasurementListener& l, const Value& a) { l.onFinish(flag(a[0])); }),
      false);
  // The four arguments are matched by position and type, so the event must list the feature record
  // first and then measurements 1, 2 and 3.
  blskOnGetMeasurement =
      resultAction({ArgType::object<BloodPressureKFeatureAnalyzer>(),
                    ArgType::object<BloodPressureKMeasurement1Analyzer>(),
                    ArgType::object<BloodPressureKMeasurement2Analyzer>(),
                    ArgType::object<BloodPressureKMeasurement3Analyzer>()},
                   &Slots::blsKMeasurement, "mBlsKMeasurementListener is null", false,
                   std::function<void(ZKMBlsKMeasurementListener&, const Value&)>(
                       [](ZKMBlsKMeasurementListener& l, const Value& a) {
                         l.onGet(a[0].objectAs<BloodPressureKFeatureAnalyzer>(),
                                 a[1].objectAs<BloodPressureKMeasurement1Analyzer>(),
                                 a[2].objectAs<BloodPressureKMeasurement2Analyzer>(),
                                 a[3].objectAs<BloodPressureKMeasurement3Analyzer>());
                       }),
                   false);
  blskOnFinishMeasurement = resultAction(
      {ArgType::number()}, &Slots::blsKMeasurement, "mBlsKMeasurementListener is null", true,
      std::function<void(ZKMBlsKMeasurementListener&, const Value&)>(
          [flag](ZKMBlsKMeasurementListener& l, const Value& a) { l.onFinish(flag(a[0])); }),
      false);
  glsOnGetMeasurement = resultAction(
      {ArgType::object<GlucoseFeatureAnalyzer>(), ArgType::object<GlucoseMeasurementAnalyzer>(),
       ArgType::object<GlucoseMeasurementContextAnalyzer>()},
      &Slots::glsMeasurement, "mGlsMeasurementListener is null", false,
      std::function<void(ZKMGlsMeasurementListener&, const Value&)>(
          [](ZKMGlsMeasurementListener& l, const Value& a) {
            l.onGet(a[0].objectAs<GlucoseFeatureAnalyzer>(),
                    a[1].objectAs<GlucoseMeasurementAnalyzer>(),
                    a[2].objectAs<GlucoseMeasurementContextAnalyzer>());
          }),
      false);
  glsOnFinishMeasurement = resultAction(
      {ArgType::number()}, &Slots::glsMeasurement, "mGlsMeasurementListener is null", true,
      std::function<void(ZKMGlsMeasurementListener&, const Value&)>(
          [flag](ZKMGlsMeasurementListener& l, const Value& a) { l.onFinish(flag(a[0])); }),
      false);
  // The count comes first and the success flag second; both are numbers, so the type check would
  // not notice them swapped.
  glsOnGetNumberOfStoredRecords =
      resultAction({ArgType::number(), ArgType::number()}, &Slots::racpNumberOfStoredRecords,
                   "mRacpNumberOfStoredRecordsListener is null", true,
                   std::function<void(ZKMRacpNumberOfStoredRecordsListener&, const Value&)>(
                       [flag, count](ZKMRacpNumberOfStoredRecordsListener& l, const Value& a) {
                         l.onGet(count(a[0]), flag(a[1]));
                       }),
                   false);
  plxsOnGetMeasurement =
      resultAction({ArgType::object<PulseOximeterFeaturesAnalyzer>(),
                    ArgType::object<PulseOximeterSpotCheckMeasurementAnalyzer>()},
                   &Slots::plxsMeasurement, "mPlxsMeasurementListener is null", false,
                   std::function<void(ZKMPlxsMeasurementListener&, const Value&)>(
                       [](ZKMPlxsMeasurementListener& l, const Value& a) {
                         l.onGet(a[0].objectAs<PulseOximeterFeaturesAnalyzer>(),
                                 a[1].objectAs<PulseOximeterSpotCheckMeasurementAnalyzer>());
                       }),
                   false);
  plxsOnFinishMeasurement = resultAction(
      {ArgType::number()}, &Slots::plxsMeasurement, "mPlxsMeasurementListener is null", true,
      std::function<void(ZKMPlxsMeasurementListener&, const Value&)>(
          [flag](ZKMPlxsMeasurementListener& l, const Value& a) { l.onFinish(flag(a[0])); }),
      false);
  plxsOnDeleteStoredRecords =
      resultAction({ArgType::number()}, &Slots::racpDeleteStoredRecords,
                   "mRacpDeleteStoredRecordsListener is null", true,
                   std::function<void(ZKMRacpDeleteStoredRecordsListener&, const Value&)>(
                       [flag](ZKMRacpDeleteStoredRecordsListener& l, const Value& a) {
                         l.onDelete(flag(a[0]));
                       }),
                   false);
  plxsOnGetNumberOfStoredRecords =
      resultAction({ArgType::number(), ArgType::number()}, &Slots::racpNumberOfStoredRecords,
                   "mRacpNumberOfStoredRecordsListener is null", true,
                   std::function<void(ZKMRacpNumberOfStoredRecordsListener&, const Value&)>(
                       [flag, count](ZKMRacpNumberOfStoredRecordsListener& l, const Value& a) {
                         l.onGet(count(a[0]), flag(a[1]));
                       }),
                   false);
}

// Entry to this state makes the drivers; the exit action that closes the service belongs to the
// state given to initStateMachineStpMode(), so the drivers last across the change from one to the
// other.
void ZKMBleStpDevice::initStateMachineSettingStp(const std::shared_ptr<State>& state) {
  state->addEntry(createStpService);
}

void ZKMBleStpDevice::initStateMachineStpMode(const std::shared_ptr<State>& state) {
  state->addExit(deleteStpService);
  // The table copies the action blocks as they are now, so createActions() must have filled them;
  // a block assigned later would not reach the state. An action added there needs a row here,
  // under the event name its request or result uses.
  const std::vector<std::pair<const char*, ActionBlock>> rows = {
      {"EVT_DIS_GET_SYSTEM_ID", disGetSystemId_},
      {"EVT_CTS_SET_TIME", ctsSetTime_},
      {"EVT_CTS_NOTIFY_TIME", ctsNotifyTime_},
      {"EVT_BAS_GET_BATTERY_LEVEL", basGetBatteryLevel_},
      {"EVT_BAS_NOTIFY_BATTERY_LEVEL", basNotifyBatteryLevel_},
      {"EVT_BLS_GET_MEASUREMENT", blsGetMeasurement_},
      {"EVT_BLSK_GET_MEASUREMENT", blskGetMeasurement_},
      {"EVT_GLS_GET_NUMBER_OF_STORED_RECORDS", glsGetNumberOfStoredRecords_},
      {"EVT_GLS_GET_MEASUREMENT", glsGetMeasurement_},
      {"EVT_PLXS_GET_MEASUREMENT", plxsGetMeasurement_},
      {"EVT_PLXS_DELETE_STORED_RECORDS", plxsDeleteStoredRecords_},
      {"EVT_PLXS_GET_NUMBER_OF_STORED_RECORDS", plxsGetNumberOfStoredRecords_},
      {"EVT_DIS_ON_GET_SYSTEM_ID", disOnGetSystemId},
      {"EVT_CTS_ON_SET_TIME", ctsOnSetTime},
      {"EVT_CTS_ON_NOTIFY_ENABLE", ctsOnNotifyEnable},
      {"EVT_CTS_ON_NOTIFY_TIME", ctsOnNotifyTime},
      {"EVT_BAS_ON_GET_BATTERY_LEVEL", basOnGetBatteryLevel},
      {"EVT_BLS_ON_GET_MEASUREMENT", blsOnGetMeasurement},
      {"EVT_BLS_ON_FINISH_MEASUREMENT", blsOnFinishMeasurement},
      {"EVT_BLSK_ON_GET_MEASUREMENT", blskOnGetMeasurement},
      {"EVT_BLSK_ON_FINISH_MEASUREMENT", blskOnFinishMeasurement},
      {"EVT_GLS_ON_GET_MEASUREMENT", glsOnGetMeasurement},
      {"EVT_GLS_ON_FINISH_MEASUREMENT", glsOnFinishMeasurement},
      {"EVT_GLS_ON_GET_NUMBER_OF_STORED_RECORDS", glsOnGetNumberOfStoredRecords},
      {"EVT_PLXS_ON_GET_MEASUREMENT", plxsOnGetMeasurement},
      {"EVT_PLXS_ON_FINISH_MEASUREMENT", plxsOnFinishMeasurement},
      {"EVT_PLXS_ON_DELETE_STORED_RECORDS", plxsOnDeleteStoredRecords},
      {"EVT_PLXS_ON_GET_NUMBER_OF_STORED_RECORDS", plxsOnGetNumberOfStoredRecords},
  };
  // Each event runs its action in STP_MODE; the transition is named after its event.
  for (const auto& [event, action] : rows)
    transitions::on(state, event, transitions::stays, {action}, nullptr, event);
}

}  // namespace velmo
