// The BLE manager's state machine: its actions, guards and intervals, and the states and
// transitions they are wired into.
#include "api/ErrorInfo.h"
#include "ble/BLECentral.h"
#include "ble/BLEDevice.h"
#include "ble/BLEManager.h"
#include "ble/BLEScanObject.h"
#include "platform/app/ApplicationState.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/DispatchQueue.h"
#include "statemachine/ChoicePseudoState.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/TransitionTable.h"
#include "util/BLEDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kBLEManagerStateMachineTag = "BLEManager";
constexpr int64_t RESULT_BLUETOOTH_OFF_BLEMANAGERSTATEMACHINE = 0x200000002;
constexpr int64_t RESULT_SCAN_STOPPED = 0x20000000e;
constexpr int64_t RESULT_SCAN_TIMEOUT = 0x200000011;

// A payload that is no list, or is too short, gives nullptr here. setBluetoothStateChange_ relies
// on that, as it reads its argument without a checkEventArgs call first.
template <class T>
std::shared_ptr<T> objectArg(const platform::Value& args, size_t index) {
  const auto* list = args.asArray();
  if (!list || index >= list->size())
    return nullptr;
  return (*list)[index].objectAs<T>();
}

platform::Value argAtBLEManagerStateMachine(const platform::Value& args, size_t index) {
  const auto* list = args.asArray();
  return list && index < list->size() ? (*list)[index] : platform::Value();
}

// Keeps "no list given" apart from "empty list": a value that is no array gives nullopt, while an
// array without any string gives an empty vector. Entries of another type are dropped without an
// error, so ["a", 5, "b"] becomes {"a", "b"}.
std::optional<std::vector<std::string>> stringListBLEManagerStateMachine(
    const platform::Value& value) {
  const auto* list = value.asArray();
  if (!list)
    return std::nullopt;
  std::vector<std::string> out;
  for (const auto& v : *list)
    if (const auto* s = v.asString())
      out.push_back(*s);
  return out;
}

}  // namespace

// Fills the action, guard and interval members that initStateMachine wires into states and
// transitions, so it has to run before any of them is created. The manager must already be owned
// by a shared_ptr: called from the constructor, weak_from_this() would be empty and every wrapped
// action would do nothing.
void BLEManager::createActions() {
  // The manager stores these closures as members, so capturing a shared_ptr to it would make it
  // own itself and it would never be destroyed. Locking the weak pointer for each run also keeps
  // the manager alive until the body returns.
  std::weak_ptr<BLEManager> weakSelf = weak_from_this();
  // Wraps a member body so that it runs only while the manager lives.
  auto action = [weakSelf](auto body) {
    return makeAction([weakSelf, body](const platform::Value& event, const platform::Value& arg) {
      if (auto self = weakSelf.lock())
        body(*self, event, arg);
    });
  };
  using V = const platform::Value&;

  // The new state is stored before the listener is told, so a listener that reads the stored state
  // during the report finds the same value.
  notifyStateOn_ = action([](BLEManager& self, V, V) {
    self.mBluetoothState_ = 2;
    self.notifyState(2);
  });
  notifyStateOff_ = action([](BLEManager& self, V, V) {
    self.mBluetoothState_ = 1;
    self.notifyState(1);
  });
  // Second entry action of BLUETOOTH_ON, so both counters restart whenever that state is entered:
  // they cover the time since Bluetooth last came on, not the life of the process.
  initialize_ = action([](BLEManager& self, V, V) {
    self.mConnectDevice_ = 0;
    self.mConnectCnt_ = 0;
  });
  // Takes over the pending filter as WAIT_SCAN is left. callStartScan_ reads only
  // scanFilterUuids_, so restarts within SCANNING keep the filter the scan began with, and a
  // filter set meanwhile waits until the machine has been back in WAIT_SCAN.
  initScan_ = action([](BLEManager& self, V, V) {
    std::lock_guard lock(self.filterMutex_);
    self.scanFilterUuids_ = self.scanFilterUuidsTmp_;
  });
  // Any application state other than active counts as background. A process launched in the
  // background therefore measures its background time from here, as no
  // EVT_APP_DID_ENTER_BACKGROUND may follow.
  initApp_ = action([](BLEManager& self, V, V) {
    if (platform::ApplicationState::shared().applicationState() !=
        platform::ApplicationState::State::active)
      self.enterBgDate_ = platform::Clock::now();
    else
      self.enterBgDate_.reset();
  });
  enterBackground_ =
      action([](BLEManager& self, V, V) { self.enterBgDate_ = platform::Clock::now(); });
  enterForeground_ = action([](BLEManager& self, V, V) { self.enterBgDate_.reset(); });

  // The payload is [identifiers, local names, time-out, listener]. The time-out callback does not
  // remove the request itself; it posts EVT_SCAN_TIMEOUT, so that the removal runs as an action on
  // the machine's queue like every other change to the requests.
  addScanListener_ = action([weakSelf](BLEManager&, V, V arg) {
    if (!StateMachine::checkEventArgs({ArgType::array(), ArgType::array(), ArgType::number(),
                                       ArgType::object<BLEOnScanListener>()},
                                      arg))
      return;
    auto listener = objectArg<BLEOnScanListener>(arg, 3);
    BLEScanObject::addBLEScanObject(
        listener, stringListBLEManagerStateMachine(argAtBLEManagerStateMachine(arg, 0)),
        stringListBLEManagerStateMachine(argAtBLEManagerStateMachine(arg, 1)),
        argAtBLEManagerStateMachine(arg, 2).longLongValue(),
        [weakSelf](const std::shared_ptr<BLEOnScanListener>& l,
                   const std::shared_ptr<BLEScanObject>& request) {
          BLEDebugLog::d(kBLEManagerStateMachineTag, "addScanListener", 3,
                         {"addBLEScanObject callback run"});
          if (auto self = weakSelf.lock())
            self->issueEventAsyncWithLog("EVT_SCAN_TIMEOUT",
                                         platform::Array{platform::Value::objectOrNull(l),
                                                         platform::Value::objectOrNull(request)});
        });
  });
  removeScanListener_ = action([](BLEManager&, V, V arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLEOnScanListener>()}, arg))
      return;
    BLEScanObject::removeBLEScanObject(objectArg<BLEOnScanListener>(arg, 0), RESULT_SCAN_STOPPED);
  });
  // The nullptr listener stands for every request. This runs on the way from BLUETOOTH_ON to
  // BLUETOOTH_OFF, so requests end with the Bluetooth-off result rather than the one used for
  // CMD_STOP_SCAN.
  stopAllScan_ = action([](BLEManager&, V, V) {
    BLEScanObject::removeBLEScanObject(nullptr, RESULT_BLUETOOTH_OFF_BLEMANAGERSTATEMACHINE);
  });
  scanTimeout_ = action([](BLEManager&, V, V arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::object<BLEOnScanListener>(), ArgType::object<BLEScanObject>()}, arg))
      return;
    BLEScanObject::removeBLEScanObject(objectArg<BLEOnScanListener>(arg, 0),
                                       objectArg<BLEScanObject>(arg, 1), RESULT_SCAN_TIMEOUT);
  });
  scanReport_ = action([](BLEManager&, V, V) { BLEScanObject::outputScanReport(); });
  // The filter is copied under the lock and the central is called after its release, so
  // filterMutex_ is never held during a call into the wrapper.
  callStartScan_ = action([](BLEManager& self, V, V) {
    std::optional<std::vector<platform::bluetooth::BluetoothUUID>> filter;
    {
      std::lock_guard lock(self.filterMutex_);
      filter = self.scanFilterUuids_;
    }
    self.mBleCentral_->startScan(filter);
  });
  callStopScan_ = action([](BLEManager& self, V, V) { self.mBleCentral_->stopScan(); });
  // The request is added before the scan is started again, so results of the restarted scan are
  // already checked against it. The transition stays in SCANNING, which means no entry action
  // would start the scan; it has to be called here, also when the inner state is WAITING_RESCAN.
  addScanListenerAndRestart_ = action([](BLEManager& self, V event, V arg) {
    (*self.addScanListener_)(event, arg);
    (*self.callStartScan_)(event, arg);
  });
  // The payload is [peripheral, signal strength, scan record]. A match does not change the state
  // from within this action; it posts EVT_FIND_TARGET_DEVICE, which only SCAN_RUNNING answers, by
  // moving to WAITING_RESCAN.
  findDevice_ = action([](BLEManager& self, V, V arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<platform::bluetooth::Peripheral>(),
                                       ArgType::number(), ArgType::dictionary()},
                                      arg))
      return;
    auto peripheral = objectArg<platform::bluetooth::Peripheral>(arg, 0);
    platform::Value record = argAtBLEManagerStateMachine(arg, 2);
    if (!record.isDictionary())
      record = platform::Value();
    if (BLEScanObject::deviceConfirm(peripheral,
                                     argAtBLEManagerStateMachine(arg, 1).longLongValue(), record))
      self.issueEventAsync("EVT_FIND_TARGET_DEVICE", platform::Array{});
  });

  // A device that hasAdded already reports is ignored, so asking again changes neither its
  // priority nor its callback. To move it within the queue it must be removed first.
  addConnectionDevice_ = action([](BLEManager& self, V, V arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLEDevice>(), ArgType::number(),
                                       ArgType::object<BLEConnectionTurnCallback>()},
                                      arg))
      return;
    auto device = objectArg<BLEDevice>(arg, 0);
    if (!device || self.hasAdded(device))
      return;
    auto callback = objectArg<BLEConnectionTurnCallback>(arg, 2);
    std::lock_guard lock(self.listsMutex_);
    self.mConnectionWaitQueue_.add(platform::Value(device),
                                   argAtBLEManagerStateMachine(arg, 1).longLongValue());
    if (callback)
      self.mConnectionCallbackMap_[device->getUUID()] = callback;
    else
      self.mConnectionCallbackMap_.erase(device->getUUID());
  });
  // The session may be waiting, connecting or connected, so it is taken out of every container at
  // once; one left in mConnectingDevices_ would keep all later devices from getting a turn. The
  // action is wired in BLUETOOTH_OFF too, so sessions can leave the lists while no turns are
  // handed out.
  removeConnectionDevice_ = action([](BLEManager& self, V, V arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLEDevice>()}, arg))
      return;
    auto device = objectArg<BLEDevice>(arg, 0);
    if (!device) {
      BLEDebugLog::v(kBLEManagerStateMachineTag, "removeConnectionDevice", 3, {"device is null"});
      return;
    }
    std::lock_guard lock(self.listsMutex_);
    self.mConnectionWaitQueue_.remove(platform::Value(device));
    self.mConnectionCallbackMap_.erase(device->getUUID());
    std::erase(self.mConnectedList_, device);
    std::erase(self.mConnectingDevices_, device);
  });
  // Only a device that holds the connecting turn can become connected. If it was removed in the
  // meantime, a late CMD_TRANSIT_DEVICE is dropped and takes up no place under the connection
  // limit.
  transitToConnected_ = action([](BLEManager& self, V, V arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLEDevice>()}, arg))
      return;
    auto device = objectArg<BLEDevice>(arg, 0);
    if (!device || !self.isConnecting(device))
      return;
    std::lock_guard lock(self.listsMutex_);
    self.mConnectedList_.push_back(device);
    std::erase(self.mConnectingDevices_, device);
  });
  // Hands out at most one turn per run. Example with a limit of 3 and two devices connected: A
  // gets the turn and B waits because A is connecting; once A is connected the list holds three,
  // so B goes on waiting until one of them is removed.
  execNextConnect_ = action([](BLEManager& self, V, V) {
    bool empty;
    {
      std::lock_guard lock(self.listsMutex_);
      empty = self.mConnectionWaitQueue_.isEmpty();
    }
    if (empty || self.hasConnectingDevice() || self.isConnectedListMax()) {
      self.logLists("execNextConnect");
      return;
    }
    std::shared_ptr<BLEConnectionTurnCallback> callback;
    {
      std::lock_guard lock(self.listsMutex_);
      auto device = self.mConnectionWaitQueue_.peek().objectAs<BLEDevice>();
      if (!device)
        return;
      auto it = self.mConnectionCallbackMap_.find(device->getUUID());
      if (it == self.mConnectionCallbackMap_.end())
        return;
      // The device moves from the wait queue to mConnectingDevices_ before its callback runs, so
      // the turn is already taken when the session hears of it. The callback is copied out and
      // called after the lock is released, because listsMutex_ is not recursive.
      callback = it->second;
      self.mConnectionWaitQueue_.poll();
      self.mConnectingDevices_.push_back(device);
    }
    (*callback)();
    self.logLists("execNextConnect");
  });
  countUpDevice_ = action([](BLEManager& self, V, V) {
    BLEDebugLog::d(kBLEManagerStateMachineTag, "countUpDevice", 3,
                   {"mConnectDevice = ", ++self.mConnectDevice_});
  });
  // The floor matters after Bluetooth was switched off and on: initialize_ has set the counter to
  // 0, and a disconnect event arriving for an earlier session would take it to -1.
  countDownDevice_ = action([](BLEManager& self, V, V) {
    if (--self.mConnectDevice_ < 0)
      self.mConnectDevice_ = 0;
    BLEDebugLog::d(kBLEManagerStateMachineTag, "countDownDevice", 3,
                   {"mConnectDevice = ", self.mConnectDevice_.load()});
  });
  // Counts connections made and is not lowered on disconnect, unlike mConnectDevice_.
  countUpConnect_ = action([](BLEManager& self, V, V) {
    BLEDebugLog::d(kBLEManagerStateMachineTag, "countUpConnect", 3,
                   {"mConnectCnt = ", ++self.mConnectCnt_});
  });
  // The manager keeps only a weak pointer, so the caller must hold on to the listener to get later
  // reports. The posted block holds it strongly, which guarantees this first one. The state is
  // read when the block runs, not when it is queued, so a change in between is reported with its
  // newer value.
  setBluetoothStateChange_ = action([weakSelf](BLEManager& self, V, V arg) {
    auto listener = objectArg<BLEOnBluetoothStateChangeCallback>(arg, 0);
    {
      std::lock_guard lock(self.listenerMutex_);
      self.mOnBluetoothStateChangeCallback_ = listener;
    }
    self.postBLEHandler([weakSelf, listener] {
      auto manager = weakSelf.lock();
      if (!listener) {
        BLEDebugLog::w(kBLEManagerStateMachineTag, "setBluetoothStateChange", 3,
                       {"callback is null"});
        return;
      }
      if (manager)
        listener->onBluetoothStateChange(manager->mBluetoothState_.load());
    });
  });

  // Decides the branch when the Bluetooth region starts. Only 2 leads to BLUETOOTH_ON; 0, 1 and 3
  // all lead to BLUETOOTH_OFF.
  isBluetoothOn_ = makeGuard([weakSelf](V) {
    auto self = weakSelf.lock();
    return self && self->getBluetoothState() == 2;
  });
  // Guards the way back from SCANNING to WAIT_SCAN: the scan goes on for as long as any request is
  // left, whichever way the others ended.
  isNoScanListener_ = makeGuard([](V) { return !BLEScanObject::hasScanObject(); });
  timeoutScanReport_ = makeInterval([weakSelf]() -> int64_t {
    auto self = weakSelf.lock();
    return self ? self->scanReportIntervalMsec() : -1;
  });
  timeoutReScan_ = makeInterval([weakSelf]() -> int64_t {
    auto self = weakSelf.lock();
    return self ? self->reScanTimeoutMsec() : -1;
  });
  // Logs whether an event was taken ("change:") or not ("keep:"). A transition marked stays may
  // thus be logged as a change although the state is the same.
  eventCallback_ = [weakSelf](const platform::Value& event, int64_t result) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    std::string state = self->mStateMachine_ ? self->mStateMachine_->toString() : "";
    BLEDebugLog::i(
        kBLEManagerStateMachineTag, "eventCallback", 3,
        {result == StateMachine::ISSUE_RESULT_SUCCESS() ? "change:" : "keep:", state, "/", event});
  };
}

void BLEManager::initStateMachine() {
  createActions();
  auto machine = StateMachine::create(std::string("BLEManager"));

  auto bleManager = State::create(machine, std::string("bleManager"));
  // Two parallel regions, so the background time is followed whether Bluetooth is on or off.
  auto appRegion = bleManager->addRegion();
  auto bluetoothRegion = bleManager->addRegion();

  auto application = State::create(appRegion, initApp_, nullptr, nullptr, "APPLICATION");
  auto branchBluetooth =
      ChoicePseudoState::create(bluetoothRegion, std::string("BRANCH_BLUETOOTH_STATE"));
  auto bluetoothOn =
      State::create(bluetoothRegion, notifyStateOn_, nullptr, nullptr, "BLUETOOTH_ON");
  bluetoothOn->addEntry(initialize_);
  auto bluetoothOff =
      State::create(bluetoothRegion, notifyStateOff_, nullptr, nullptr, "BLUETOOTH_OFF");

  // Scanning and connection turns run side by side within BLUETOOTH_ON, and both end when it is
  // left. CMD_START_SCAN and CMD_ADD_DEVICE have no transition in BLUETOOTH_OFF.
  auto scanRegion = bluetoothOn->addRegion();
  auto connectionRegion = bluetoothOn->addRegion();
  auto waitScan = State::create(scanRegion, nullptr, nullptr, initScan_, "WAIT_SCAN");
  // Stopping is tied to leaving SCANNING, so the last request ending and Bluetooth going off both
  // stop the platform scan without a call of their own.
  auto scanning = State::create(scanRegion, nullptr, nullptr, callStopScan_, "SCANNING");
  auto connectionManager = State::create(connectionRegion, std::string("CONNECTION_MANAGER"));
  auto scanningRegion = scanning->addRegion();
  // Starting is the entry action, so each transition back from WAITING_RESCAN restarts the scan
  // just by entering this state.
  auto scanRunning =
      State::create(scanningRegion, callStartScan_, nullptr, nullptr, "SCAN_RUNNING");
  auto waitingRescan = State::create(scanningRegion, std::string("WAITING_RESCAN"));

  using namespace transitions;

  // Event transitions.
  on(application, "EVT_APP_DID_ENTER_BACKGROUND", stays, {enterBackground_});
  on(application, "EVT_APP_DID_BECOME_FOREGROUND", stays, {enterForeground_});
  on(bluetoothOff, "CMD_REMOVE_DEVICE", stays, {removeConnectionDevice_});
  on(bluetoothOff, "CMD_SET_BLUETOOTH_STATE_CALLBACK", stays, {setBluetoothStateChange_});
  on(bluetoothOff, "CMD_STOP_SCAN", stays, {removeScanListener_});
  on(bluetoothOff, "EVT_BLUETOOTH_ON", bluetoothOn);
  on(bluetoothOn, "EVT_BLUETOOTH_OFF", bluetoothOff, {stopAllScan_});
  on(bluetoothOn, "CMD_SET_BLUETOOTH_STATE_CALLBACK", stays, {setBluetoothStateChange_});
  on(waitScan, "CMD_STOP_SCAN", stays, {removeScanListener_});
  on(waitScan, "CMD_START_SCAN", scanning, {addScanListener_});
  on(scanning, "CMD_START_SCAN", stays, {addScanListenerAndRestart_});
  on(scanning, "CMD_STOP_SCAN", stays, {removeScanListener_});
  on(scanning, "EVT_SCAN_TIMEOUT", stays, {scanTimeout_});
  on(connectionManager, "CMD_ADD_DEVICE", stays, {addConnectionDevice_});
  on(connectionManager, "CMD_REMOVE_DEVICE", stays, {removeConnectionDevice_});
  on(connectionManager, "CMD_TRANSIT_DEVICE", stays, {transitToConnected_});
  on(connectionManager, "EVT_DEVICE_CONNECTING", stays, {countUpDevice_});
  on(connectionManager, "EVT_DEVICE_DISCONNECTED", stays, {countDownDevice_});
  on(connectionManager, "EVT_DEVICE_CONNECTED", stays, {countUpConnect_});
  on(scanRunning, "EVT_FIND_DEVICE", stays, {findDevice_});
  on(scanRunning, "EVT_FIND_TARGET_DEVICE", waitingRescan);
  // Moving to WAITING_RESCAN does not stop the platform scan, so results still arrive and are
  // checked. A further match has no transition here and does not prolong the wait.
  on(waitingRescan, "EVT_FIND_DEVICE", stays, {findDevice_});
  // The application region handles the same event, clearing enterBgDate_, while this transition
  // cuts the remaining wait short.
  on(waitingRescan, "EVT_APP_DID_BECOME_FOREGROUND", scanRunning);

  // Completion transitions.
  done(scanning, isNoScanListener_, waitScan, {scanReport_});
  // Runs without a guard; execNextConnect_ itself checks whether a turn can be given.
  done(connectionManager, nullptr, stays, {execNextConnect_});

  // Choice.
  branch(branchBluetooth, isBluetoothOn_, {bluetoothOn}, {bluetoothOff});

  // Time-outs.
  every(scanning, "TIMEOUT_SCAN_REPORT", timeoutScanReport_, stays, {scanReport_});
  after(waitingRescan, "TIMEOUT_RE_SCAN", timeoutReScan_, scanRunning);

  // Stored before active(), so that actions and callbacks run by the activation find the machine
  // and its states in place.
  mStateMachine_ = machine;
  mBluetoothOn_ = bluetoothOn;
  mBluetoothOff_ = bluetoothOff;
  machine->active();
}

}  // namespace velmo
