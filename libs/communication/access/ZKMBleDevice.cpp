/*
 * Drives one BLE session through a state machine that connects, sets up one of two protocol
 * drivers, runs it and disconnects. Commands are issued to the machine synchronously, and whether
 * it takes them decides the ErrorInfo returned; the session's state reports are queued as events.
 * The actions built in createActions() then act on the session and the drivers, and entering a
 * main state posts a report to a weakly held receiver. A process-wide factory caches devices by
 * session identifier and holds the class parameters that new devices start from.
 */
#include "access/ZKMBleDevice.h"

#include <mutex>

#include "access/ZKMDeviceDrivers.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/BLESettingKeys.h"
#include "api/ErrorInfo.h"
#include "api/ZKMSettingKeys.h"
#include "ble/BLEDevice.h"
#include "ble/BLEServiceUuids.h"
#include "ble/WeakReferenceCache.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"
#include "statemachine/StateMachine.h"
#include "statemachine/TransitionTable.h"
#include "tracking/BLEErrorInfo.h"
#include "tracking/BQRecord.h"
#include "tracking/ZKMTrackingData.h"
#include "tracking/ZKMTrackingKeys.h"
#include "util/QMVGCDHelper.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Value;

namespace {

// Both codes need more than 32 bits, so they must stay in 64-bit variables.
constexpr int64_t CODE_SUCCESS_ZKMBLEDEVICE = 0x100000000;
constexpr int64_t CODE_ILLEGAL_CALL_ZKMBLEDEVICE = 0x10000000c;
constexpr int64_t REPORT_EVENT = 1;

struct Factory {
  // Serialises creation, the settling wait included.
  std::recursive_mutex lock;
  WeakReferenceCache<ZKMDevice> cache{20};
  // The class table has a lock of its own, so that no reader waits behind a creation's wait.
  std::recursive_mutex parameterLock;
  // Empty until classParameter() fills it with the defaults, and again after a test reset.
  std::optional<platform::Dictionary> parameter;
};

Factory& factory() {
  // The object is not deleted, so device destructors that run while the process exits can still
  // use the cache. The reset takes both locks through scoped_lock, which cannot deadlock whatever
  // order other code uses.
  static Factory* f = [] {
    auto* made = new Factory();
    platform::testing::registerReset("velmo.ZKMBleDevice", [made] {
      std::scoped_lock lock(made->lock, made->parameterLock);
      made->cache.clear();
      made->parameter.reset();
    });
    return made;
  }();
  return *f;
}

// The class table; call with its lock held.
platform::Dictionary& classParameter(Factory& f) {
  if (!f.parameter)
    f.parameter = ZKMBleDevice::getDefaultParameter();
  return *f.parameter;
}

// Copies into `table` the entries of `given` whose keys it already has.
void mergeKnownKeys(platform::Dictionary& table, const platform::Dictionary& given) {
  for (const auto& [key, value] : given) {
    if (table.contains(key))
      table.set(key, value);
  }
}

std::shared_ptr<ZKMTrackingData> makeTrackingData(const platform::Dictionary& parameter) {
  auto data = std::make_shared<ZKMTrackingData>();
  data->setParameterDictionary(parameter);
  return data;
}

}  // namespace

// ---- class operations ----

std::shared_ptr<ZKMDevice> ZKMBleDevice::createZKMBleDevice(
    const std::shared_ptr<BLEDevice>& bleDevice) {
  // The lock is held from the cache lookup to the end, so two callers with the same identifier
  // cannot each make a device. It also covers the one-second wait, which delays other creations.
  Factory& f = factory();
  std::lock_guard lock(f.lock);
  // The cast yields null for a null pointer and also for a BLEDevice that is not a
  // BLEDeviceSession; both are logged alike and refused.
  auto session = std::dynamic_pointer_cast<BLEDeviceSession>(bleDevice);
  if (!session) {
    ZKMDebugLog::d("ZKMBleDevice", "createZKMBleDevice", 3, {"bleDevice is null."});
    return nullptr;
  }
  const std::string identifier = session->getUUID();
  // A cached device is returned at once, without the wait and without looking for drivers.
  if (auto cached = f.cache.get(identifier)) {
    ZKMDebugLog::d("ZKMBleDevice", "createZKMBleDevice", 3,
                   {"reuse ZKMBleDevice(" + identifier + ")"});
    return cached;
  }
  ZKMDebugLog::i("ZKMBleDevice", "createZKMBleDevice", 3, {"new ZKMBleDevice(" + identifier + ")"});
  if (auto makeOther = ZKMDeviceDrivers::deviceForLocalName(session->mLocalName())) {
    // A device reached through another kind of access object (the NFC card reader).
    auto other = makeOther(session);
    // Such a device gets neither init() nor the two protocol drivers, but shares the cache and the
    // wait.
    f.cache.put(identifier, other);
    platform::Clock::sleepFor(1.0);
    return other;
  }
  auto makeJlpDriver = ZKMDeviceDrivers::jlpDriver();
  auto makeStpDriver = ZKMDeviceDrivers::stpDriver();
  // Both makers are required although a connection uses one protocol, because init() makes both
  // drivers before a protocol has been chosen.
  if (!makeJlpDriver || !makeStpDriver) {
    ZKMDebugLog::e("ZKMBleDevice", "createZKMBleDevice", 3, {"no drivers are registered."});
    return nullptr;
  }
  std::shared_ptr<ZKMBleDevice> device(new ZKMBleDevice(session));
  // Has to follow the construction of the shared_ptr: init() calls weak_from_this() and
  // shared_from_this(), which have no owner to refer to inside the constructor.
  device->init(makeJlpDriver, makeStpDriver);
  f.cache.put(identifier, device);
  platform::Clock::sleepFor(1.0);
  return device;
}

// The keys listed here are also the accepted ones: mergeKnownKeys() drops what the table does not
// hold already, so a new setting must be added here before it can be set.
platform::Dictionary ZKMBleDevice::getDefaultParameter() {
  return platform::Dictionary{
      {ZKMSettingKeys::BLE_KEY_COM_PREPARE_TIMEOUT(), Value(60)},
      {ZKMSettingKeys::BLE_KEY_SYSCOM_TIMEOUT(), Value(10)},
      {ZKMSettingKeys::BLE_KEY_SYSCOM_RETRY_COUNT(), Value(3)},
      {ZKMSettingKeys::JL_COMMAND_RECEIVING_TIMEOUT(), Value(5)},
      {ZKMSettingKeys::MTU_SIZE(), Value(16)},
      {ZKMSettingKeys::USER_AUTHENTICATION_DELAY_TIME(), Value(50)},
      {ZKMSettingKeys::USER_REGISTRATION_DELAY_TIME(), Value(50)},
      {ZKMSettingKeys::USE_CHECK_FLAG(), Value(false)},
      {ZKMSettingKeys::PERIODIC_DELEGATE_INTERVAL(), Value(60)},
      {ZKMSettingKeys::WAIT_WAKEUP_DEVICE_TIME(), Value(500)},
  };
}

void ZKMBleDevice::setParameter(const std::optional<platform::Dictionary>& parameter) {
  Factory& f = factory();
  std::lock_guard lock(f.parameterLock);
  platform::Dictionary& table = classParameter(f);
  // The caller may mix settings of both levels in one dictionary. This table takes the keys it
  // knows, and the whole dictionary goes on to BLEDevice under the same lock, so getParameter()
  // does not see one half of the change.
  if (parameter)
    mergeKnownKeys(table, *parameter);
  BLEDevice::setParameter(parameter);
}

platform::Dictionary ZKMBleDevice::getParameter(
    const std::optional<std::vector<std::string>>& keys) {
  Factory& f = factory();
  std::lock_guard lock(f.parameterLock);
  platform::Dictionary result = BLEDevice::getParameter(keys);
  const platform::Dictionary& table = classParameter(f);
  if (!keys) {
    result.merge(table);
  } else {
    // For a requested key, a value from this table replaces the one BLEDevice gave. A key this
    // table lacks adds nothing and raises no error.
    for (const auto& key : *keys) {
      if (const Value* v = table.find(key))
        result.set(key, *v);
    }
  }
  return result;
}

int64_t ZKMBleDevice::getSparameterInt(const std::string& key) {
  Factory& f = factory();
  std::lock_guard lock(f.parameterLock);
  Value v = classParameter(f).get(key);
  // A value that is not a number reads as 0, which the caller cannot tell from a stored 0.
  return v.isNumber() ? v.longLongValue() : 0;
}

// ---- creation ----

ZKMBleDevice::ZKMBleDevice(std::shared_ptr<BLEDeviceSession> bleDevice)
    : mBleDevice_(std::move(bleDevice)),
      mTag_("ZKMBleDevice(" + (mBleDevice_ ? mBleDevice_->getUUID() : std::string("null")) + ")") {}

void ZKMBleDevice::init(const ZKMDeviceDrivers::JlpDriverMaker& makeJlpDriver,
                        const ZKMDeviceDrivers::StpDriverMaker& makeStpDriver) {
  std::weak_ptr<ZKMBleDevice> weak = weak_from_this();
  // A first registration without a queue; the initialize action registers again with the machine's
  // queue at each connect.
  mBleDevice_->setOnDeviceStateChangeCallback(weak);
  {
    Factory& f = factory();
    std::lock_guard lock(f.parameterLock);
    // Each new device puts the shared class table back to its defaults, which undoes earlier
    // setParameter() calls on it, and then starts from a copy.
    f.parameter = getDefaultParameter();
    std::lock_guard plock(mParameterLock_);
    mParameter = *f.parameter;
    noteParameterChangeLocked();
  }
  {
    std::lock_guard lock(fieldLock_);
    mCancelReason_ = ErrorInfo::make(CODE_SUCCESS_ZKMBLEDEVICE);
    mUserHash_.reset();
    // Locks are nested here as field lock, then parameter lock; code that takes both one by one
    // must keep this order.
    std::lock_guard plock(mParameterLock_);
    mZkmTrackingData_ = makeTrackingData(mParameter);
  }
  // Profile 2 selects the STP branch in isJlpMode. It is the starting value until bleConnect
  // stores the protocol of a connect() call.
  mProfile_.store(2);
  auto self = shared_from_this();
  mStpDevice = makeStpDriver(self);
  mJlpDevice = makeJlpDriver(self);
  // Lets the session find the services included in the Weight Scale service. The session drops
  // it again at its first return to DISCONNECTED.
  mBleDevice_->setDeviceParameter(
      platform::Dictionary{{BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST(),
                            Value(platform::Array{Value(BLEServiceUuids::WEIGHT_SCALE())})}});
}

ZKMBleDevice::~ZKMBleDevice() {
  // Weak references have already expired when a destructor runs, so a successor may be cached
  // under the same identifier by now. That is why the entry is removed only if it has expired.
  if (mBleDevice_)
    factory().cache.delIfExpired(mBleDevice_->getUUID());
}

// ---- machine ----

std::shared_ptr<StateMachine> ZKMBleDevice::getStateMachine() {
  // Once made and active the machine never changes: it is then taken without the lock.
  if (machineReady_.load(std::memory_order_acquire))
    return mStateMachine;
  // A second caller may have waited here while the first built the machine, hence the new test
  // under the lock. The flag is stored after initStateMachine() has returned, and its release
  // order makes the finished machine visible to readers that skip the lock.
  std::lock_guard lock(machineLock_);
  if (!mStateMachine) {
    mZkmSerialQueue = QMVGCDHelper::serialQueueWithLabel(std::string("ZKMBleDeviceHandler"));
    initStateMachine();
    machineReady_.store(true, std::memory_order_release);
  }
  return mStateMachine;
}

bool ZKMBleDevice::issueEventSync(std::string_view event, const Value& arg) {
  return getStateMachine()->issueEventSync(StateMachine::eventName(event), arg) ==
         StateMachine::ISSUE_RESULT_SUCCESS();
}

bool ZKMBleDevice::issueEventSyncWithLog(std::string_view event, const Value& arg) {
  // The machine must be fetched before eventCallback is read, because createActions() sets that
  // callback while the machine is being built.
  auto machine = getStateMachine();
  const Value& name = StateMachine::eventName(event);
  int64_t r = machine->issueEventSync(name, arg);
  // The trace names the event and its result only (not the machine's configuration), so it is
  // written here rather than handed to the machine's queue.
  if (eventCallback)
    eventCallback(name, r);
  return r == StateMachine::ISSUE_RESULT_SUCCESS();
}

void ZKMBleDevice::issueEventAsync(std::string_view event, const Value& arg) {
  getStateMachine()->issueEventAsync(StateMachine::eventName(event), arg);
}

void ZKMBleDevice::issueEventAsyncWithLog(std::string_view event, const Value& arg) {
  getStateMachine()->issueEventAsync(StateMachine::eventName(event), arg, eventCallback);
}

// Looks up the event's name value and leaves the choice between issuing now and queueing to the
// overload below.
void ZKMBleDevice::issueEventInPlace(std::string_view event, const Value& arg) {
  issueEventInPlace(StateMachine::eventName(event), arg);
}

void ZKMBleDevice::issueEventInPlace(const Value& event, const Value& arg) {
  auto machine = getStateMachine();
  // An event runs at once only on the machine's own queue and outside a dispatch. One raised from
  // inside an action is queued, so the running transition finishes before it.
  if (machine->getSerialQueue()->isCurrent() && !machine->isDispatching())
    machine->issueEvent(event, arg);
  else
    machine->issueEventAsync(event, arg);
}

// Passing null sends later reports back to the device's own serial queue.
void ZKMBleDevice::setReportQueue(std::shared_ptr<platform::DispatchQueue> queue) {
  std::lock_guard lock(machineLock_);
  mReportQueue = std::move(queue);
}

void ZKMBleDevice::postZKMHandler(std::function<void()> block) {
  std::shared_ptr<platform::DispatchQueue> queue;
  {
    // The lock covers just the choice of queue. The local shared_ptr then keeps that queue alive
    // if setReportQueue() replaces it meanwhile. Before the first getStateMachine() call there may
    // be no queue at all, and the block is dropped.
    std::lock_guard lock(machineLock_);
    queue = mReportQueue ? mReportQueue : mZkmSerialQueue;
  }
  if (queue)
    queue->async(std::move(block));
}

void ZKMBleDevice::createActions() {
  // The closures hold the device weakly. The device owns its actions, so a strong reference would
  // form a cycle and its destructor would not run; with a weak one, an action that outlives the
  // device does nothing.
  std::weak_ptr<ZKMBleDevice> weak = weak_from_this();
  const std::string tag = mTag_;

  notifyState = makeAction([weak](const Value&, const Value&) {
    if (auto self = weak.lock())
      self->notifyStateNow();
  });

  initialize = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    // Clears the reason of the previous connection, which would otherwise be reported with the
    // states of this one.
    self->setCancelReason(ErrorInfo::make(CODE_SUCCESS_ZKMBLEDEVICE));
    self->mJlpDevice->initialize();
    {
      // scoped_lock takes both locks without risk of deadlock. The tracking data is made anew for
      // each attempt, from the parameters as they are now, so changes made while disconnected
      // count.
      std::scoped_lock lock(self->fieldLock_, self->mParameterLock_);
      self->mZkmTrackingData_ = makeTrackingData(self->mParameter);
    }
    // The session's reports go straight to this machine's queue, where they are handled.
    auto queue = self->getStateMachine()->getSerialQueue();
    self->mBleDevice_->setOnDeviceStateChangeCallback(weak, queue);
    self->mBleDevice_->setOnGattCommunicationCallback(weak, queue);
  });

  // The checked types follow the array built in connect(): mode flag, user hash or null, protocol,
  // timeout. Both places must change together, because the entries are read by position.
  bleConnect = makeAction([weak, tag](const Value& event, const Value& arg) {
    auto self = weak.lock();
    if (!self ||
        !StateMachine::checkEventArgs(
            {ArgType::number(), ArgType::data(), ArgType::number(), ArgType::number()}, arg))
      return;
    const platform::Array& args = *arg.asArray();
    {
      std::lock_guard lock(self->fieldLock_);
      // A null entry clears the hash, so one from an earlier connection cannot carry over.
      if (const platform::Data* hash = args[1].asData())
        self->mUserHash_ = *hash;
      else
        self->mUserHash_.reset();
    }
    // Stored before the link is opened, since isJlpMode reads it as soon as EVT_BLE_CONNECTED
    // arrives.
    self->mProfile_.store(args[2].longLongValue());
    int64_t mode = args[0].boolValue() ? 1 : 0;
    auto result = self->mBleDevice_->connect(mode, args[3].longLongValue());
    if (!result || !result->isSuccess()) {
      ZKMDebugLog::w(tag, "bleConnect", 3, {"connect failed", Value(result)});
      // Queued rather than issued directly, because this action itself runs within the handling of
      // CMD_CONNECT. The event leads through the junction back to DISCONNECTED.
      self->issueEventAsyncWithLog("EVT_CONNECT_FAILED",
                                   Value(platform::Array{result ? Value(result) : Value::null()}));
    }
    (void)event;
  });

  bleConnectCancel = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self || !StateMachine::checkEventArgs({ArgType::object<ErrorInfo>()}, arg))
      return;
    // This only passes the request to the session. The state changes later, when the session
    // reports that it is disconnecting or the connect fails.
    self->mBleDevice_->connectCancel((*arg.asArray())[0].objectAs<ErrorInfo>());
  });

  setDeviceParameterAction = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self || !StateMachine::checkEventArgs({ArgType::dictionary()}, arg))
      return;
    const platform::Dictionary* given = (*arg.asArray())[0].asDictionary();
    // Without a dictionary the device's own table stays as it is, but the session is still called,
    // with nullopt. A given dictionary reaches the session whole, including keys this table
    // ignores.
    if (given) {
      std::lock_guard lock(self->mParameterLock_);
      mergeKnownKeys(self->mParameter, *given);
      self->noteParameterChangeLocked();
    }
    self->mBleDevice_->setDeviceParameter(given ? std::optional<platform::Dictionary>(*given)
                                                : std::nullopt);
  });

  setErrInfo = makeAction([weak, tag](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self || !StateMachine::checkEventArgs({ArgType::object<ErrorInfo>()}, arg))
      return;
    auto reason = (*arg.asArray())[0].objectAs<ErrorInfo>();
    self->setCancelReason(reason);
    ZKMDebugLog::d(tag, "setErrInfo", 3, {"mCancelReason = ", Value(reason)});
  });

  updateDisconnectErrInfo = makeAction([weak, tag](const Value&, const Value&) {
    auto self = weak.lock();
    // Just profile 2 has a driver here that can refine the reason. It starts from the stored one,
    // so setErrInfo must have run first.
    if (!self || self->mProfile() != 2)
      return;
    auto reason = self->mStpDevice->updateDisconnectError(self->mCancelReason());
    self->setCancelReason(reason);
    ZKMDebugLog::d(tag, "updateDisconnectErrInfo", 3, {"mCancelReason = ", Value(reason)});
  });

  finalize = makeAction([weak, tag](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    ZKMDebugLog::i(tag, "finalize", 3, {"finalize"});
    auto reason = self->mCancelReason();
    auto tracking = self->mZkmTrackingData();
    if (reason && tracking) {
      // The block length has to be read before initBlockLength() below resets it. The tracking
      // record is attached to the stored reason object itself, which is the one notifyStateNow()
      // hands to the receiver.
      tracking->jlCommand.setMtu(self->mJlpDevice->getBlockLength());
      reason->setComTracking(tracking->makeBQRecord(), ZKMTrackingKeys::get().category());
    }
    self->mJlpDevice->initBlockLength();
    platform::Dictionary table;
    {
      // The class table is copied out and its lock released before the device's lock is taken, so
      // the two are not nested here. Replacing the table ends the effect of setDeviceParameter():
      // such values last until the connection is over.
      Factory& f = factory();
      std::lock_guard lock(f.parameterLock);
      table = classParameter(f);
    }
    std::lock_guard lock(self->mParameterLock_);
    self->mParameter = std::move(table);
    self->noteParameterChangeLocked();
  });

  isJlpMode = makeGuard([weak, tag](const Value&) {
    auto self = weak.lock();
    int64_t profile = self ? self->mProfile() : 2;
    // Profiles 1 and 3 choose JLP and any other number STP; a device that is gone counts as 2.
    bool jlp = profile == 1 || profile == 3;
    ZKMDebugLog::v(tag, "isJlpMode", 3, {Value(jlp)});
    return jlp;
  });

  // Debug lines are dropped, so the machine's description is not built for them.
  eventCallback = [tag](const Value& event, int64_t result) {
    ZKMDebugLog::d(tag, "eventCallback", 3,
                   {result == StateMachine::ISSUE_RESULT_SUCCESS() ? "change:" : "keep:", event});
  };

  // The drivers' actions must exist before initStateMachine() lets the drivers build their states.
  mJlpDevice->createActions();
  mStpDevice->createActions();
}

void ZKMBleDevice::initStateMachine() {
  // Comes first because the states and transitions below are built from these actions.
  createActions();
  const std::string id = mBleDevice_ ? mBleDevice_->getUUID() : std::string("null");
  auto sm = StateMachine::create("ZKM:" + id);

  // The four main states share notifyState as entry action, so each change between them is
  // reported from one place.
  mDisconnected = State::create(sm, notifyState, nullptr, nullptr, "DISCONNECTED");
  mConnecting = State::create(sm, notifyState, nullptr, nullptr, "CONNECTING");
  mConnected = State::create(sm, notifyState, nullptr, nullptr, "CONNECTED");
  mDisconnecting = State::create(sm, notifyState, nullptr, nullptr, "DISCONNECTING");
  auto junction = JunctionPseudoStateWithoutGuard::create(sm, "DISCONNECT_JUNCTION");

  auto connectingRegion = mConnecting->addRegion();
  auto waitBleConnected =
      State::create(connectingRegion, bleConnect, nullptr, nullptr, "WAIT_BLE_CONNECTED");
  // While connecting, the path runs from the wait for the link through this choice to one of the
  // two set-up states and on to END_CONNECTING, which completes CONNECTING.
  auto branchJlSetting = ChoicePseudoState::create(connectingRegion, "BRANCH_JL_SETTING");
  mSettingJl = State::create(connectingRegion, "SETTING_JL");
  mSettingStp = State::create(connectingRegion, "SETTING_STP");
  auto endConnecting = SinkState::create(connectingRegion, "END_CONNECTING");

  auto connectedRegion = mConnected->addRegion();
  auto branchConnectMode = ChoicePseudoState::create(connectedRegion, "BRANCH_CONNECT_MODE");
  mStpMode = State::create(connectedRegion, "STP_MODE");
  mJlpMode = State::create(connectedRegion, "JLP_MODE");

  using namespace transitions;

  // Event transitions, each named after its event.
  on(mDisconnected, "CMD_CONNECT", mConnecting, {initialize}, nullptr, "CMD_CONNECT");
  // Parameters are taken while disconnected or connected. CONNECTING and DISCONNECTING get no such
  // transition here, so a change cannot fall into the middle of a set-up.
  on(mDisconnected, "CMD_SET_DEVICE_PARAMETER", stays, {setDeviceParameterAction}, nullptr,
     "CMD_SET_DEVICE_PARAMETER");
  on(mConnecting, "EVT_BLE_DISCONNECTING", mDisconnecting, {}, nullptr, "EVT_BLE_DISCONNECTING");
  // A failed connect goes straight to the junction, skipping DISCONNECTING. It still passes
  // through finalize, as an ordinary disconnect does.
  on(mConnecting, "EVT_CONNECT_FAILED", junction, {setErrInfo}, nullptr, "EVT_CONNECT_FAILED");
  on(mConnecting, "CMD_CONNECT_CANCEL", stays, {bleConnectCancel}, nullptr, "CMD_CONNECT_CANCEL");
  on(mConnected, "EVT_BLE_DISCONNECTING", mDisconnecting, {}, nullptr, "EVT_BLE_DISCONNECTING");
  on(mConnected, "CMD_CONNECT_CANCEL", stays, {bleConnectCancel}, nullptr, "CMD_CONNECT_CANCEL");
  on(mConnected, "CMD_SET_DEVICE_PARAMETER", stays, {setDeviceParameterAction}, nullptr,
     "CMD_SET_DEVICE_PARAMETER");
  // The order of the two actions matters: the first stores the session's reason, the second reads
  // and replaces it.
  on(mDisconnecting, "EVT_BLE_DISCONNECTED", junction, {setErrInfo, updateDisconnectErrInfo},
     nullptr, "EVT_BLE_DISCONNECTED");
  on(waitBleConnected, "EVT_BLE_CONNECTED", branchJlSetting, {}, nullptr, "EVT_BLE_CONNECTED");

  // Completion transitions.
  done(mConnecting, nullptr, mConnected, {}, "END_CONNECTING");
  done(junction, nullptr, mDisconnected, {finalize}, "DISCONNECT_JUNCTION");
  done(mSettingJl, nullptr, endConnecting, {}, "END_SETTING_JL");
  done(mSettingStp, nullptr, endConnecting, {}, "END_SETTING_STP");

  // Choices.
  branch(branchJlSetting, isJlpMode, {mSettingJl}, {mSettingStp});
  // The guard is evaluated again on reaching CONNECTED. It agrees with the first choice because
  // the profile is stored by bleConnect alone once init() is done.
  branch(branchConnectMode, isJlpMode, {mJlpMode}, {mStpMode});

  // The drivers fill in their own states while the machine is still inactive; active() has to stay
  // the last step.
  mJlpDevice->initStateMachineSettingJl(mSettingJl);
  mJlpDevice->initStateMachineJlpMode(mJlpMode);
  mStpDevice->initStateMachineSettingStp(mSettingStp);
  mStpDevice->initStateMachineStpMode(mStpMode);

  mStateMachine = sm;
  sm->active();
}

void ZKMBleDevice::notifyStateNow() {
  // Derives the number to report from the state that is current now: 1 disconnected, 2 connecting,
  // 3 connected, 4 disconnecting. If none is current, the old number stays and prevState becomes
  // null, so the next entry is not reported.
  int64_t oldState = mZkmConnectionState.load();
  State* current = nullptr;
  int64_t newState = oldState;
  if (mDisconnected->isCurrentState()) {
    current = mDisconnected.get();
    newState = 1;
  } else if (mConnecting->isCurrentState()) {
    current = mConnecting.get();
    newState = 2;
  } else if (mConnected->isCurrentState()) {
    current = mConnected.get();
    newState = 3;
  } else if (mDisconnecting->isCurrentState()) {
    current = mDisconnecting.get();
    newState = 4;
  }
  mZkmConnectionState.store(newState);
  // With no previous state, as at activation, nothing is reported; entering the same main state
  // again is silent too.
  if (prevState && prevState != current) {
    ZKMDebugLog::i(mTag_, "notifyState", 3,
                   {"notifyState", Value(newState), " <- ", Value(oldState)});
    std::weak_ptr<ZKMBleDevice> weak = weak_from_this();
    const std::string tag = mTag_;
    postZKMHandler([weak, tag, oldState, newState] {
      auto self = weak.lock();
      if (!self)
        return;
      // The lock is held during the call, so setOnDeviceStateChangeCallback() on another thread
      // returns only after a running report is over, and the replaced receiver gets no further
      // state report.
      std::lock_guard lock(self->callbackLock_);
      auto receiver = self->mZkmOnDeviceStateChangeCallback.lock();
      if (!receiver) {
        ZKMDebugLog::w(tag, "notifyState", 3, {"callback is null"});
      } else if (!receiver->respondsToOnDeviceStateChange()) {
        ZKMDebugLog::w(tag, "notifyState", 3, {"callback is no response"});
      } else {
        // The two state numbers were captured at the change, but the reason is read when the block
        // runs.
        receiver->onDeviceStateChange(oldState, newState, REPORT_EVENT, self->mCancelReason());
      }
    });
  }
  prevState = current;
}

// ---- commands ----

std::shared_ptr<ErrorInfo> ZKMBleDevice::commandResult(bool taken,
                                                       const char* method,
                                                       bool debugOnly) {
  // Success means that the machine took the command, not that the work is done: connect() returns
  // it while the link is still being opened, and the outcome comes through the receiver.
  if (taken)
    return ErrorInfo::make(CODE_SUCCESS_ZKMBLEDEVICE);
  if (debugOnly)
    ZKMDebugLog::d(mTag_, method, 3, {"can not update"});
  else
    ZKMDebugLog::w(mTag_, method, 3, {"can not call"});
  return ErrorInfo::make(CODE_ILLEGAL_CALL_ZKMBLEDEVICE);
}

std::shared_ptr<ErrorInfo> ZKMBleDevice::connect(int64_t connectionMode,
                                                 int64_t protocol,
                                                 int64_t timeout) {
  return connect(connectionMode, std::nullopt, protocol, timeout);
}

std::shared_ptr<ErrorInfo> ZKMBleDevice::connect(int64_t connectionMode,
                                                 const std::optional<platform::Data>& userHashId,
                                                 int64_t protocol,
                                                 int64_t timeout) {
  // The parameter table is copied into the line only when info lines print.
  if (DebugLog::isInfoEnabled()) {
    std::lock_guard lock(mParameterLock_);
    ZKMDebugLog::i(
        mTag_, "connect", 3,
        {"mode:", Value(connectionMode), "protocol:", Value(protocol), "timeout:", Value(timeout)});
    ZKMDebugLog::i(mTag_, "connect", 3, {"Param:", Value(mParameter)});
  }
  // Only mode 1 becomes true; any other mode, 2 for example, reaches the session as 0. The order
  // of the entries is the one bleConnect reads.
  Value arg(platform::Array{Value(connectionMode == 1),
                            userHashId ? Value(*userHashId) : Value::null(), Value(protocol),
                            Value(timeout)});
  return commandResult(issueEventSyncWithLog("CMD_CONNECT", arg), "connect", false);
}

std::shared_ptr<ErrorInfo> ZKMBleDevice::connectCancel(const std::shared_ptr<ErrorInfo>& reason) {
  // A missing reason becomes a success ErrorInfo, so the action's argument is an object and not
  // null.
  auto r = reason ? reason : ErrorInfo::make(CODE_SUCCESS_ZKMBLEDEVICE);
  return commandResult(
      issueEventSyncWithLog("CMD_CONNECT_CANCEL", Value(platform::Array{Value(r)})),
      "connectCancel", false);
}

std::shared_ptr<ErrorInfo> ZKMBleDevice::setDeviceParameter(
    const std::optional<platform::Dictionary>& parameter) {
  Value arg(platform::Array{parameter ? Value(*parameter) : Value::null()});
  bool taken = issueEventSyncWithLog("CMD_SET_DEVICE_PARAMETER", arg);
  // Debug lines are dropped: the parameter table is not copied for this one.
  if (taken)
    ZKMDebugLog::d(mTag_, "setDeviceParameter", 3);
  // A refusal is logged at debug level here, whereas the other two commands log a warning; the
  // code returned is the same.
  return commandResult(taken, "setDeviceParameter", true);
}

platform::Dictionary ZKMBleDevice::getDeviceParameter(
    const std::optional<std::vector<std::string>>& keys) {
  platform::Dictionary result = mBleDevice_->getDeviceParameter(keys);
  // Only a list of keys brings in values from the device's own table, where they replace the
  // session's. Without one the answer is the session's alone.
  if (keys) {
    std::lock_guard lock(mParameterLock_);
    for (const auto& key : *keys) {
      if (const Value* v = mParameter.find(key))
        result.set(key, *v);
    }
  }
  return result;
}

std::shared_ptr<ZKMJlpDevice> ZKMBleDevice::getJlpApi() {
  return mJlpDevice ? mJlpDevice->getJlpApi() : nullptr;
}

std::shared_ptr<ZKMStpDevice> ZKMBleDevice::getStpApi() {
  return mStpDevice ? mStpDevice->getStpApi() : nullptr;
}

void ZKMBleDevice::setOnDeviceStateChangeCallback(
    const std::shared_ptr<ZKMOnDeviceStateChangeCallback>& callback) {
  std::lock_guard lock(callbackLock_);
  // The receiver is not kept alive by the device. Once its owner drops it, state changes are
  // logged and go undelivered.
  mZkmOnDeviceStateChangeCallback = callback;
}

std::string ZKMBleDevice::getDeviceAddress() const {
  return mBleDevice_ ? mBleDevice_->getUUID() : std::string();
}

// ---- fields for the drivers ----

std::optional<platform::Data> ZKMBleDevice::mUserHash() const {
  // Returns a copy made under the lock, so a driver can go on using it while bleConnect stores the
  // hash of a new connection.
  std::lock_guard lock(fieldLock_);
  return mUserHash_;
}

std::shared_ptr<ZKMTrackingData> ZKMBleDevice::mZkmTrackingData() const {
  std::lock_guard lock(fieldLock_);
  return mZkmTrackingData_;
}

std::shared_ptr<ErrorInfo> ZKMBleDevice::mCancelReason() const {
  std::lock_guard lock(fieldLock_);
  return mCancelReason_;
}

void ZKMBleDevice::setCancelReason(std::shared_ptr<ErrorInfo> reason) {
  std::lock_guard lock(fieldLock_);
  mCancelReason_ = std::move(reason);
}

// Reads the device's own table, unlike getSparameterInt(), which reads the class table. An absent
// key and a value that is no number both give 0.
int64_t ZKMBleDevice::getParameterInt(std::string_view key) const {
  std::lock_guard lock(mParameterLock_);
  const Value* v = mParameter.find(key);
  return v && v->isNumber() ? v->longLongValue() : 0;
}

bool ZKMBleDevice::getParameterBool(std::string_view key) const {
  std::lock_guard lock(mParameterLock_);
  const Value* v = mParameter.find(key);
  return v && v->isNumber() && v->boolValue();
}

// Mirrors two settings into atomics that can be read without the lock. It must run, with
// mParameterLock_ held, after each change of mParameter, or the mirrors go stale. An absent or
// non-numeric setting gives false or 0.
void ZKMBleDevice::noteParameterChangeLocked() {
  const Value* flag = mParameter.find(ZKMSettingKeys::USE_CHECK_FLAG());
  useCheckFlag_.store(flag && flag->isNumber() && flag->boolValue(), std::memory_order_release);
  const Value* mtu = mParameter.find(ZKMSettingKeys::MTU_SIZE());
  mtuSize_.store(mtu && mtu->isNumber() ? mtu->longLongValue() : 0, std::memory_order_release);
}

void ZKMBleDevice::callOnPeriodicCallback() {
  std::shared_ptr<ZKMOnDeviceStateChangeCallback> receiver;
  {
    std::lock_guard lock(callbackLock_);
    // The strong reference travels with the block, so the receiver lives until the call is made.
    // Unlike a state report, this call runs without callbackLock_ and goes to the receiver
    // registered when it was posted.
    receiver = mZkmOnDeviceStateChangeCallback.lock();
  }
  const std::string tag = mTag_;
  postZKMHandler([receiver, tag] {
    if (!receiver)
      ZKMDebugLog::w(tag, "callOnPeriodicCallback", 3, {"callback is null"});
    else if (!receiver->respondsToOnPeriodic())
      ZKMDebugLog::w(tag, "callOnPeriodicCallback", 3, {"callback is no response"});
    else
      receiver->onPeriodic();
  });
}

// ---- BLE session reports ----

void ZKMBleDevice::onDeviceStateChange(uint64_t /*oldState*/,
                                       uint64_t newState,
                                       int64_t /*event*/,
                                       const std::shared_ptr<ErrorInfo>& errStatus) {
  const char* event = nullptr;
  // Translates the session's state into a machine event; a number outside the four is ignored.
  // EVT_BLE_CONNECTING has no transition in initStateMachine(), as the machine is already in
  // CONNECTING through the command.
  switch (newState) {
    case BLEDevice::STATE_DISCONNECTED:
      event = "EVT_BLE_DISCONNECTED";
      break;
    case BLEDevice::STATE_CONNECTING:
      event = "EVT_BLE_CONNECTING";
      break;
    case BLEDevice::STATE_CONNECTED:
      event = "EVT_BLE_CONNECTED";
      break;
    case BLEDevice::STATE_DISCONNECTING:
      event = "EVT_BLE_DISCONNECTING";
      break;
    default:
      return;
  }
  // Queued even on the machine's own queue, so reports are handled one after another and not
  // inside a running transition.
  issueEventAsyncWithLog(event,
                         Value(platform::Array{errStatus ? Value(errStatus) : Value::null()}));
}

bool ZKMBleDevice::isLinkDriverCurrent() const {
  // True while the JLP driver is setting up or running. In other states the characteristic and
  // descriptor results below are dropped. The pointers are tested because they are null until the
  // machine has been built.
  return (mSettingJl && mSettingJl->isCurrentState()) || (mJlpMode && mJlpMode->isCurrentState());
}

// The results are handed over on the machine's queue, where the current state can be read
// safely. The session hands them to that queue directly, in order; a result that arrives another
// way is queued there.
void ZKMBleDevice::onMachineQueue(std::function<void()> block) {
  auto machine = getStateMachine();
  auto queue = machine->getSerialQueue();
  if (queue->isCurrent() && !machine->isDispatching())
    block();
  else
    queue->async(std::move(block));
}

bool ZKMBleDevice::runsOnMachineQueue() {
  // Being on the right queue is not enough: during a dispatch the current state may be about to
  // change, so such a result has to wait its turn.
  auto machine = getStateMachine();
  return machine->getSerialQueue()->isCurrent() && !machine->isDispatching();
}

// A report handed straight to the machine's queue is handled where it stands, without a copy of
// its data or a queued block; one that arrives another way is queued there as onMachineQueue does.
void ZKMBleDevice::onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& characteristic,
                                           const platform::Value& readData,
                                           const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (runsOnMachineQueue()) {
    if (isLinkDriverCurrent())
      mJlpDevice->onCharacteristicChanged(characteristic, readData, errorInfo);
    // Returns even if the driver was not current: that result is dropped, not queued for later.
    return;
  }
  std::weak_ptr<ZKMBleDevice> weak = weak_from_this();
  // The arguments are captured by value, since the caller's references may be gone when the block
  // runs. The state is tested inside the block, so it is the state at handling time that decides.
  getStateMachine()->getSerialQueue()->async([weak, characteristic, readData, errorInfo] {
    auto self = weak.lock();
    if (self && self->isLinkDriverCurrent())
      self->mJlpDevice->onCharacteristicChanged(characteristic, readData, errorInfo);
  });
}

void ZKMBleDevice::onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& characteristic,
                                         const std::shared_ptr<ErrorInfo>& errorInfo) {
  // Same two paths as for a changed characteristic: in place on the machine's queue, otherwise
  // queued with the state tested on arrival.
  if (runsOnMachineQueue()) {
    if (isLinkDriverCurrent())
      mJlpDevice->onCharacteristicWrite(characteristic, errorInfo);
    return;
  }
  std::weak_ptr<ZKMBleDevice> weak = weak_from_this();
  getStateMachine()->getSerialQueue()->async([weak, characteristic, errorInfo] {
    auto self = weak.lock();
    if (self && self->isLinkDriverCurrent())
      self->mJlpDevice->onCharacteristicWrite(characteristic, errorInfo);
  });
}

void ZKMBleDevice::onNotificationSet(const std::shared_ptr<BLECharacteristic>& characteristic,
                                     const std::shared_ptr<ErrorInfo>& errorInfo) {
  // No in-place path here: even on the machine's queue this result goes to the end, behind blocks
  // already waiting.
  std::weak_ptr<ZKMBleDevice> weak = weak_from_this();
  getStateMachine()->getSerialQueue()->async([weak, characteristic, errorInfo] {
    auto self = weak.lock();
    if (self && self->isLinkDriverCurrent())
      self->mJlpDevice->onNotificationSet(characteristic, errorInfo);
  });
}

void ZKMBleDevice::onDescriptorChanged(const std::shared_ptr<BLEDescriptor>& descriptor,
                                       const platform::Data& readData,
                                       const std::shared_ptr<ErrorInfo>& errorInfo) {
  std::weak_ptr<ZKMBleDevice> weak = weak_from_this();
  // The data is copied into the block, as the caller's reference need not outlive this call.
  getStateMachine()->getSerialQueue()->async([weak, descriptor, readData, errorInfo] {
    auto self = weak.lock();
    if (self && self->isLinkDriverCurrent())
      self->mJlpDevice->onDescriptorChanged(descriptor, readData, errorInfo);
  });
}

void ZKMBleDevice::onDescriptorWrite(const std::shared_ptr<BLEDescriptor>& descriptor,
                                     const std::shared_ptr<ErrorInfo>& errorInfo) {
  std::weak_ptr<ZKMBleDevice> weak = weak_from_this();
  getStateMachine()->getSerialQueue()->async([weak, descriptor, errorInfo] {
    auto self = weak.lock();
    // As in the other reports, a device that is gone or a machine that has left the JLP states by
    // now means the result is dropped.
    if (self && self->isLinkDriverCurrent())
      self->mJlpDevice->onDescriptorWrite(descriptor, errorInfo);
  });
}

}  // namespace velmo
