// MBRTJlpDevice: the session's state machine: its blocks, states, regions, transitions, timers
// and guards.
#include <algorithm>

#include "api/MBRTSettingKeys.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "session/MBRTJlpDefinition.h"
#include "session/MBRTJlpDevice.h"
#include "statemachine/TransitionTable.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Value;

void MBRTJlpDevice::createActions() {
  std::weak_ptr<MBRTJlpDevice> weak = weak_from_this();
  auto action = [weak](void (*fn)(MBRTJlpDevice&, const Value&, const Value&)) {
    return makeAction([weak, fn](const Value& event, const Value& arg) {
      if (auto self = weak.lock())
        fn(*self, event, arg);
    });
  };
  auto activity = [weak](void (*fn)(MBRTJlpDevice&, const std::shared_ptr<Status>&)) {
    return makeDo([weak, fn](const Value&, const Value&, const std::shared_ptr<Status>& status) {
      if (auto self = weak.lock())
        fn(*self, status);
    });
  };
  auto guard = [weak](bool (*fn)(MBRTJlpDevice&, const Value&)) {
    return makeGuard([weak, fn](const Value& arg) {
      auto self = weak.lock();
      return self ? fn(*self, arg) : false;
    });
  };
  auto& b = blocks;
  using S = MBRTJlpDevice;
  using V = const Value&;
  using St = const std::shared_ptr<Status>&;

  b.finalize = action([](S& s, V, V a) { s.actFinalize(a); });
  b.notifyState = action([](S& s, V e, V a) { s.actNotifyState(e, a); });
  b.setDeviceParameter = action([](S& s, V, V a) { s.actSetDeviceParameter(a); });
  b.setArgConnect = action([](S& s, V, V a) { s.actSetArgConnect(a); });
  b.connect = action([](S& s, V, V a) { s.actConnect(a); });
  b.disconnect = action([](S& s, V, V) { s.actDisconnect(); });
  b.setCancelFlag = action([](S& s, V, V a) { s.actSetCancelFlag(a); });
  b.setErrInfo = action([](S& s, V, V a) { s.actSetErrInfo(a); });
  b.removeReqJlCommandList = action([](S& s, V, V a) { s.actRemoveReqJlCommandList(a); });
  b.removeReqSysCommandList = action([](S& s, V, V a) { s.actRemoveReqSysCommandList(a); });
  b.onReceiveJlCommand = action([](S& s, V, V a) { s.actOnReceiveJlCommand(a); });
  b.onReceiveSysCommand = action([](S& s, V, V a) { s.actOnReceiveSysCommand(a); });
  b.initVariables = action([](S& s, V, V) { s.initVariable(); });
  b.onStreaming = action([](S& s, V, V a) { s.actOnStreaming(a); });
  b.onPeriodicCallback = action([](S& s, V, V) { s.actOnPeriodicCallback(); });
  b.clearCallback = action([](S& s, V, V) { s.actClearCallback(); });
  b.keepAlive = action([](S& s, V, V) { s.actKeepAlive(); });
  b.incCountAccessEnd = action([](S& s, V, V) { s.actIncCountAccessEnd(); });
  b.setArgGetSerialID = action([](S& s, V, V a) { s.actSetArgGetSerialID(a); });
  b.checkMemoryMap = activity([](S& s, St st) { s.actCheckMemoryMap(st); });
  b.sendAccessStart = activity([](S& s, St st) { s.actSendAccessStart(st); });
  b.storeProductIndex = action([](S& s, V, V a) { s.actStoreProductIndex(a); });
  b.checkProductIndex = action([](S& s, V, V) { s.actCheckProductIndex(); });
  b.getSystemID = action([](S& s, V, V) { s.actGetSystemID(); });
  b.setSerialID = action([](S& s, V, V) { s.actSetSerialID(); });
  b.onGetSerialID = action([](S& s, V, V) { s.actOnGetSerialID(); });
  b.notifyIgnoreError = action([](S& s, V, V a) { s.actNotifyIgnoreError(a); });
  b.setArgGetDeviceSetting = action([](S& s, V, V a) { s.actSetArgGetDeviceSetting(a); });
  b.initReadIndex = action([](S& s, V, V) { s.actInitReadIndex(); });
  b.readReadIndex = activity([](S& s, St st) { s.actReadReadIndex(st); });
  b.storeReadIndex = action([](S& s, V, V a) { s.actStoreReadIndex(a); });
  b.parseReadIndex = action([](S& s, V, V) { s.actParseReadIndex(); });
  b.onGetDeviceSetting = action([](S& s, V, V) { s.actOnGetDeviceSetting(); });
  b.setArgGetUnsentNum = action([](S& s, V, V a) { s.actSetArgGetUnsentNum(a); });
  b.onGetUnsentNum = action([](S& s, V, V) { s.actOnGetUnsentNum(); });
  b.setArgReadMeasurement = action([](S& s, V, V a) { s.actSetArgReadMeasurement(a); });
  b.setArgReadMeasurementRsm = action([](S& s, V, V a) { s.actSetArgReadMeasurementRsm(a); });
  b.readMeasurementRsmDelay = action([](S& s, V, V a) {
    std::weak_ptr<MBRTJlpDevice> self = s.weak_from_this();
    s.postMBRTHandler([self, a] {
      if (auto session = self.lock())
        session->issueEventAsyncWithLog("CMD_READ_MEASUREMENT_RSM", a);
    });
  });
  b.requestAdditionalParam = action([](S& s, V, V) { s.actRequestAdditionalParam(); });
  b.setAdditionalParam = action([](S& s, V, V a) { s.actSetAdditionalParam(a); });
  b.makeTransferInformations = action([](S& s, V, V) { s.actMakeTransferInformations(); });
  b.readMeasurement = activity([](S& s, St st) { s.actReadMeasurement(st); });
  b.finishReadMeasurement = activity([](S& s, St) { s.actFinishReadMeasurement(); });
  b.parseMeasurement = action([](S& s, V, V a) { s.actParseMeasurement(a); });
  b.finishParseMeasurement = action([](S& s, V, V) { s.actFinishParseMeasurement(); });
  b.onFinishReadMeasurement = action([](S& s, V, V) { s.actOnFinishReadMeasurement(); });
  b.setArgSetDeviceSetting = action([](S& s, V, V a) { s.actSetArgSetDeviceSetting(a); });
  b.updateDeviceSetting = action([](S& s, V, V) { s.actUpdateDeviceSetting(); });
  b.writeWriteIndex = activity([](S& s, St st) { s.actWriteWriteIndex(st); });
  b.parseWriteIndex = action([](S& s, V, V) { s.actParseWriteIndex(); });
  b.getDeviceDetails = action([](S& s, V, V) { s.actGetDeviceDetails(); });
  b.setArgSetNotifySetting = action([](S& s, V, V a) { s.actSetArgSetNotifySetting(a); });
  b.sendAccessStartBleValue = activity([](S& s, St st) { s.actSendAccessStartBleValue(st); });
  b.makeNotifyCommands = action([](S& s, V, V) { s.actMakeNotifyCommands(); });
  b.writeNotifySetting = activity([](S& s, St st) { s.actWriteNotifySetting(st); });
  b.onSetNotifySetting = action([](S& s, V, V) { s.actOnSetNotifySetting(); });
  b.setArgSendTaskCommand = action([](S& s, V, V a) { s.actSetArgSendTaskCommand(a); });
  b.sendSingleTaskCommand = activity([](S& s, St st) { s.actSendSingleTaskCommand(st); });
  b.onSendTaskCommand = action([](S& s, V e, V a) { s.actOnSendTaskCommand(e, a); });
  b.checkJlExRequest = action([](S& s, V, V) { s.actCheckJlExRequest(); });
  b.clearReqCommandList = action([](S& s, V, V) { s.actClearReqCommandList(); });
  b.sendAccessEndBleValue = activity([](S& s, St st) { s.actSendAccessEndBleValue(st); });
  b.sendAccessEnd = activity([](S& s, St st) { s.actSendAccessEnd(st); });
  b.onSetDeviceSetting = action([](S& s, V, V) { s.actOnSetDeviceSetting(); });

  b.isCompletedJlResponse = guard([](S& s, V) { return s.isCompletedJlResponse(); });
  b.isCompletedSysResponse = guard([](S& s, V) { return s.isCompletedSysResponse(); });
  b.sentAccessStartBleValue = guard([](S& s, V) {
    std::lock_guard lock(s.mutex_);
    return s.mSentAccessStartBleValue;
  });
  b.hasSerialID = guard([](S& s, V) { return s.hasSerialID(); });
  b.sentAccessStart = guard([](S& s, V) { return s.sentAccessStart(); });
  b.isUserCancel = guard([](S& s, V) { return s.isUserCancel(); });
  b.hasSerialIDCallback = guard([](S& s, V) { return !s.mGetSerialIDCallback.expired(); });
  b.hasDeviceSettingCallback =
      guard([](S& s, V) { return !s.mGetDeviceSettingCallback.expired(); });
  b.hasUnsentNumCallback = guard([](S& s, V) { return !s.mGetUnsentNumCallback.expired(); });
  b.hasSetDeviceSettingCallback =
      guard([](S& s, V) { return !s.mSetDeviceSettingCallback.expired(); });
  b.hasMeasurementCallback = guard([](S& s, V) { return s.hasMeasurementCallback(); });
  b.isNeedAdditionalRequest = guard([](S& s, V) { return s.isNeedAdditionalRequest(); });
  b.isKeepConnection = guard([](S& s, V) { return s.isKeepConnection(); });
  b.isSupportJLID = guard([](S& s, V) { return s.isSupportJLID(); });
  b.needGetDeviceDetails = guard([](S& s, V) { return s.needGetDeviceDetails(); });
  b.hasReadIndex = guard([](S& s, V) { return s.hasReadIndex(); });
  b.isCompletedReadingMeasurement =
      guard([](S& s, V) { return s.isCompletedReadingMeasurement(); });
  b.isCancelSuccess = guard([](S&, V a) { return MBRTJlpDevice::isCancelSuccess(a); });

  b.timeoutKeepAlive = makeInterval([weak]() -> int64_t {
    if (auto self = weak.lock())
      MBRTDebugLog::v(self->mTag, "timeoutKeepAlive", DebugLog::KIND_START_END);
    return KEEP_ALIVE_INTERVAL_MSEC;
  });
  b.timeoutDelayDisconnect = makeInterval([weak]() -> int64_t {
    auto self = weak.lock();
    if (!self)
      return -1;
    MBRTDebugLog::v(self->mTag, "timeoutDelayDisconnect", DebugLog::KIND_START_END);
    return self->modelSectionValue(MBRTSettingKeys::MBRT_CONNECTION_CANCEL_DELAY_TIME)
        .longLongValue();
  });
  b.eventCallback = [weak](const Value& event, int64_t result) {
    if (auto self = weak.lock())
      self->eventCallback(event, result);
  };

  namedBlocks_ = {
      {"finalize", b.finalize},
      {"notifyState", b.notifyState},
      {"setDeviceParameter", b.setDeviceParameter},
      {"setArgConnect", b.setArgConnect},
      {"connect", b.connect},
      {"disconnect", b.disconnect},
      {"setCancelFlag", b.setCancelFlag},
      {"setErrInfo", b.setErrInfo},
      {"removeReqJlCommandList", b.removeReqJlCommandList},
      {"removeReqSysCommandList", b.removeReqSysCommandList},
      {"onReceiveJlCommand", b.onReceiveJlCommand},
      {"onReceiveSysCommand", b.onReceiveSysCommand},
      {"initVariables", b.initVariables},
      {"onStreaming", b.onStreaming},
      {"onPeriodicCallback", b.onPeriodicCallback},
      {"clearCallback", b.clearCallback},
      {"keepAlive", b.keepAlive},
      {"incCountAccessEnd", b.incCountAccessEnd},
      {"setArgGetSerialID", b.setArgGetSerialID},
      {"checkMemoryMap", b.checkMemoryMap},
      {"sendAccessStart", b.sendAccessStart},
      {"storeProductIndex", b.storeProductIndex},
      {"checkProductIndex", b.checkProductIndex},
      {"getSystemID", b.getSystemID},
      {"setSerialID", b.setSerialID},
      {"onGetSerialID", b.onGetSerialID},
      {"notifyIgnoreError", b.notifyIgnoreError},
      {"setArgGetDeviceSetting", b.setArgGetDeviceSetting},
      {"initReadIndex", b.initReadIndex},
      {"readReadIndex", b.readReadIndex},
      {"storeReadIndex", b.storeReadIndex},
      {"parseReadIndex", b.parseReadIndex},
      {"onGetDeviceSetting", b.onGetDeviceSetting},
      {"setArgGetUnsentNum", b.setArgGetUnsentNum},
      {"onGetUnsentNum", b.onGetUnsentNum},
      {"setArgReadMeasurement", b.setArgReadMeasurement},
      {"setArgReadMeasurementRsm", b.setArgReadMeasurementRsm},
      {"readMeasurementRsmDelay", b.readMeasurementRsmDelay},
      {"requestAdditionalParam", b.requestAdditionalParam},
      {"setAdditionalParam", b.setAdditionalParam},
      {"makeTransferInformations", b.makeTransferInformations},
      {"readMeasurement", b.readMeasurement},
      {"finishReadMeasurement", b.finishReadMeasurement},
      {"parseMeasurement", b.parseMeasurement},
      {"finishParseMeasurement", b.finishParseMeasurement},
      {"onFinishReadMeasurement", b.onFinishReadMeasurement},
      {"setArgSetDeviceSetting", b.setArgSetDeviceSetting},
      {"updateDeviceSetting", b.updateDeviceSetting},
      {"writeWriteIndex", b.writeWriteIndex},
      {"parseWriteIndex", b.parseWriteIndex},
      {"getDeviceDetails", b.getDeviceDetails},
      {"setArgSetNotifySetting", b.setArgSetNotifySetting},
      {"sendAccessStartBleValue", b.sendAccessStartBleValue},
      {"makeNotifyCommands", b.makeNotifyCommands},
      {"writeNotifySetting", b.writeNotifySetting},
      {"onSetNotifySetting", b.onSetNotifySetting},
      {"setArgSendTaskCommand", b.setArgSendTaskCommand},
      {"sendSingleTaskCommand", b.sendSingleTaskCommand},
      {"onSendTaskCommand", b.onSendTaskCommand},
      {"checkJlExRequest", b.checkJlExRequest},
      {"clearReqCommandList", b.clearReqCommandList},
      {"sendAccessEndBleValue", b.sendAccessEndBleValue},
      {"sendAccessEnd", b.sendAccessEnd},
      {"onSetDeviceSetting", b.onSetDeviceSetting},
      {"isCompletedJlResponse", b.isCompletedJlResponse},
      {"isCompletedSysResponse", b.isCompletedSysResponse},
      {"sentAccessStartBleValue", b.sentAccessStartBleValue},
      {"hasSerialID", b.hasSerialID},
      {"sentAccessStart", b.sentAccessStart},
      {"isUserCancel", b.isUserCancel},
      {"hasSerialIDCallback", b.hasSerialIDCallback},
      {"hasDeviceSettingCallback", b.hasDeviceSettingCallback},
      {"hasUnsentNumCallback", b.hasUnsentNumCallback},
      {"hasSetDeviceSettingCallback", b.hasSetDeviceSettingCallback},
      {"hasMeasurementCallback", b.hasMeasurementCallback},
      {"isNeedAdditionalRequest", b.isNeedAdditionalRequest},
      {"isKeepConnection", b.isKeepConnection},
      {"isSupportJLID", b.isSupportJLID},
      {"needGetDeviceDetails", b.needGetDeviceDetails},
      {"hasReadIndex", b.hasReadIndex},
      {"isCompletedReadingMeasurement", b.isCompletedReadingMeasurement},
      {"isCancelSuccess", b.isCancelSuccess},
      {"timeoutKeepAlive", b.timeoutKeepAlive},
      {"timeoutDelayDisconnect", b.timeoutDelayDisconnect},
  };
}

std::shared_ptr<const void> MBRTJlpDevice::callbackNamed(const std::string& name) const {
  auto found = namedBlocks_.find(name);
  return found == namedBlocks_.end() ? nullptr : found->second;
}

void MBRTJlpDevice::initStateMachine() {
  auto& b = blocks;
  auto m = StateMachine::create(std::string("MBRT"));
  auto state = [](const std::shared_ptr<BaseRegion>& region, const char* name) {
    return State::create(region, name);
  };
  auto choice = [](const std::shared_ptr<BaseRegion>& region, const char* name) {
    return ChoicePseudoState::create(region, name);
  };
  auto sink = [](const std::shared_ptr<BaseRegion>& region, const char* name) {
    return SinkState::create(region, name);
  };

  // Top region.
  auto disconnected = state(m, "DISCONNECTED");
  auto connecting = state(m, "CONNECTING");
  auto connected = state(m, "CONNECTED");
  auto disconnecting = state(m, "DISCONNECTING");
  auto disconnectJunction = JunctionPseudoState::create(m, "DISCONNECT_JUNCTION");
  disconnected->addEntry(b.notifyState)->addEntry(b.finalize);
  connecting->addEntry(b.notifyState);
  connected->addEntry(b.notifyState);
  disconnecting->addEntry(b.notifyState);

  // Inside CONNECTED.
  auto connectedRegion = connected->addRegion();
  auto communication = state(connectedRegion, "COMMUNICATION");
  auto finishCommunication = state(connectedRegion, "FINISH_COMMUNICATION");
  communication->addEntry(b.initVariables);
  finishCommunication->addEntry(b.checkJlExRequest)->addEntry(b.clearReqCommandList);

  // Inside COMMUNICATION.
  auto comm = communication->addRegion();
  auto waitingRequest = state(comm, "WAITING_REQUEST");
  auto checkingMemoryMap = state(comm, "CHECKING_MEMORY_MAP");
  auto gettingSerialId = state(comm, "GETTING_SERIAL_ID");
  auto gettingDeviceSetting = state(comm, "GETTING_DEVICE_SETTING");
  auto readingMeasurement = state(comm, "READING_MEASUREMENT");
  auto settingDeviceSetting = state(comm, "SETTING_DEVICE_SETTING");
  auto settingNotifySetting = state(comm, "SETTING_NOTIFY_SETTING");
  auto sendingTaskCommand = state(comm, "SENDING_TASK_COMMAND");
  auto endCommunication = sink(comm, "END_COMMUNICATION");
  auto branchOnGetSerialId = choice(comm, "BRANCH_ON_GET_SERIAL_ID");
  auto branchOnGetDeviceSetting = choice(comm, "BRANCH_ON_GET_DEVICE_SETTING");
  auto branchOnGetUnsentNum = choice(comm, "BRANCH_ON_GET_UNSENT_NUM");
  auto branchOnSetDeviceSetting = choice(comm, "BRANCH_ON_SET_DEVICE_SETTING");
  auto branchOnFinishReadMeasurement = choice(comm, "BRANCH_ON_FINISH_READ_MEASUREMENT");
  waitingRequest->addEntry(b.clearReqCommandList)->addEntry(b.clearCallback);
  checkingMemoryMap->addDo(b.checkMemoryMap);
  settingDeviceSetting->addEntry(b.updateDeviceSetting);

  // Inside FINISH_COMMUNICATION.
  auto fin = finishCommunication->addRegion();
  auto branchAccessEndBleValue = choice(fin, "BRANCH_ACCESS_END_BLE_VALUE");
  auto sendingAccessEndBleValue = state(fin, "SENDING_ACCESS_END_BLE_VALUE");
  auto branchAccessEnd = choice(fin, "BRANCH_ACCESS_END");
  auto sendingAccessEnd = state(fin, "SENDING_ACCESS_END");
  auto branchKeepConnection = choice(fin, "BRANCH_KEEP_CONNECTION");
  auto branchUserCancel = choice(fin, "BRANCH_USER_CANCEL");
  auto delayCanceling = state(fin, "DELAY_CANCELING");
  auto canceling = state(fin, "CANCELING");
  auto endFinishCommunication = sink(fin, "END_FINISH_COMMUNICATION");
  sendingAccessEndBleValue->addDo(b.sendAccessEndBleValue);
  sendingAccessEnd->addDo(b.sendAccessEnd)->addExit(b.onSetDeviceSetting);
  canceling->addEntry(b.disconnect);

  // Inside WAITING_REQUEST.
  auto wait = waitingRequest->addRegion();
  auto idle = state(wait, "IDLE");
  auto keepingAlive = state(wait, "KEEPING_ALIVE");

  // Inside GETTING_SERIAL_ID.
  auto serial = gettingSerialId->addRegion();
  auto branchGetSerialId = choice(serial, "BRANCH_GET_SERIAL_ID");
  auto sendingAccessStart = state(serial, "SENDING_ACCESS_START");
  auto branchGetSystemId = choice(serial, "BRANCH_GET_SYSTEM_ID");
  auto checkingProductIndex = state(serial, "CHECKING_PRODUCT_INDEX");
  auto gettingSystemId = state(serial, "GETTING_SYSTEM_ID");
  auto endGettingSerialId = sink(serial, "END_GETTING_SERIAL_ID");
  sendingAccessStart->addDo(b.sendAccessStart);
  checkingProductIndex->addEntry(b.checkProductIndex);
  gettingSystemId->addEntry(b.getSystemID);

  // Inside GETTING_DEVICE_SETTING.
  auto setting = gettingDeviceSetting->addRegion();
  auto branchDeviceSetting = choice(setting, "BRANCH_DEVICE_SETTING");
  auto readingReadIndex = state(setting, "READING_READ_INDEX");
  auto parsingReadIndex = state(setting, "PARSING_READ_INDEX");
  auto endGettingDeviceSetting = sink(setting, "END_GETTING_DEVICE_SETTING");
  readingReadIndex->addEntry(b.initReadIndex)->addDo(b.readReadIndex);
  parsingReadIndex->addEntry(b.parseReadIndex);

  // Inside READING_MEASUREMENT.
  auto reading = readingMeasurement->addRegion();
  auto branchReadMeasurement = choice(reading, "BRANCH_READ_MEASUREMENT");
  auto branchWaitAdditionalParam = choice(reading, "BRANCH_WAIT_ADDITIONAL_PARAM");
  auto waitingAdditionalParam = state(reading, "WAITING_ADDITIONAL_PARAM");
  auto readingUserMeasurement = state(reading, "READING_USER_MEASUREMENT");
  auto waitParseMeasurement = state(reading, "WAIT_PARSE_MEASUREMENT");
  auto endReadingMeasurement = sink(reading, "END_READING_MEASUREMENT");
  waitingAdditionalParam->addEntry(b.requestAdditionalParam);
  readingUserMeasurement->addEntry(b.makeTransferInformations)
      ->addDo(b.readMeasurement)
      ->addDo(b.finishReadMeasurement);
  waitParseMeasurement->addEntry(b.finishParseMeasurement);

  // Inside SETTING_DEVICE_SETTING.
  auto writing = settingDeviceSetting->addRegion();
  auto writingWriteIndex = state(writing, "WRITING_WRITE_INDEX");
  auto branchGetDeviceDetails = choice(writing, "BRANCH_GET_DEVICE_DETAILS");
  auto gettingDeviceDetails = state(writing, "GETTING_DEVICE_DETAILS");
  auto parsingWriteIndex = state(writing, "PARSING_WRITE_INDEX");
  auto endSettingDeviceSetting = sink(writing, "END_SETTING_DEVICE_SETTING");
  writingWriteIndex->addDo(b.writeWriteIndex);
  gettingDeviceDetails->addEntry(b.getDeviceDetails);
  parsingWriteIndex->addEntry(b.parseWriteIndex);

  // Inside SETTING_NOTIFY_SETTING.
  auto notify = settingNotifySetting->addRegion();
  auto startNotifySetting = state(notify, "START_NOTIFY_SETTING");
  auto writingNotifySetting = state(notify, "WRITING_NOTIFY_SETTING");
  auto endNotifySetting = state(notify, "END_NOTIFY_SETTING");
  auto endSettingNotifySetting = sink(notify, "END_SETTING_NOTIFY_SETTING");
  startNotifySetting->addDo(b.sendAccessStartBleValue);
  writingNotifySetting->addEntry(b.makeNotifyCommands)->addDo(b.writeNotifySetting);
  endNotifySetting->addDo(b.sendAccessEndBleValue);

  // Inside SENDING_TASK_COMMAND.
  auto task = sendingTaskCommand->addRegion();
  auto sendingSingleTaskCommand = state(task, "SENDING_SINGLE_TASK_COMMAND");
  auto endSendingTaskCommand = sink(task, "END_SENDING_TASK_COMMAND");
  sendingSingleTaskCommand->addDo(b.sendSingleTaskCommand);

  using namespace transitions;

  // Event transitions.
  on(disconnected, "CMD_SET_DEVICE_PARAMETER", stays, {b.setDeviceParameter});
  on(disconnected, "CMD_CONNECT", connecting, {b.setArgConnect, b.connect});
  on(connecting, "EVT_CONNECTED", connected);
  on(connecting, "EVT_DISCONNECTING", disconnecting);
  on(connecting, "EVT_DISCONNECTED", disconnectJunction);
  on(connecting, "INNER_EVT_COMMUNICATE_ERROR", disconnectJunction, {b.setErrInfo});
  on(connecting, "CMD_DISCONNECT", stays, {b.setCancelFlag, b.disconnect});
  on(connected, "EVT_DISCONNECTING", disconnecting);
  on(connected, "EVT_DISCONNECTED", disconnectJunction);
  on(connected, "EVT_JL_COM_RES", stays, {b.onReceiveJlCommand});
  on(connected, "EVT_SYS_COM_RES", stays, {b.onReceiveSysCommand});
  on(connected, "EVT_ON_STREAM_SUCCESS", stays, {b.onStreaming});
  on(connected, "EVT_ON_PERIODIC_CALLBACK", stays, {b.onPeriodicCallback});
  on(connected, "INNER_EVT_TERM_SINGLE_ACCESS", connected);
  on(disconnecting, "EVT_DISCONNECTED", disconnectJunction);
  on(communication, "CMD_DISCONNECT", finishCommunication, {b.setCancelFlag});
  on(communication, "INNER_EVT_COMMUNICATE_ERROR", finishCommunication, {b.setErrInfo});
  on(communication, "INNER_EVT_JL_COM_RES_ERROR", finishCommunication, {b.setErrInfo});
  on(communication, "INNER_EVT_SYS_COM_RES_ERROR", finishCommunication, {b.setErrInfo});
  on(communication, "EVT_DEVICE_DETAILS_ERROR", finishCommunication, {b.setErrInfo});
  on(finishCommunication, "CMD_DISCONNECT", stays, {b.setCancelFlag}, b.isKeepConnection);
  on(waitingRequest, "CMD_GET_SERIAL_ID", checkingMemoryMap, {b.setArgGetSerialID});
  on(waitingRequest, "CMD_GET_DEVICE_SETTING", checkingMemoryMap, {b.setArgGetDeviceSetting});
  on(waitingRequest, "CMD_READ_MEASUREMENT", checkingMemoryMap, {b.setArgReadMeasurement});
  on(waitingRequest, "CMD_READ_MEASUREMENT_RSM", checkingMemoryMap, {b.setArgReadMeasurementRsm});
  on(waitingRequest, "CMD_SET_DEVICE_SETTING", checkingMemoryMap, {b.setArgSetDeviceSetting});
  on(waitingRequest, "CMD_GET_UNSENT_NUM", checkingMemoryMap, {b.setArgGetUnsentNum});
  on(waitingRequest, "CMD_SET_NOTIFY_SETTING", settingNotifySetting, {b.setArgSetNotifySetting});
  on(waitingRequest, "CMD_SEND_TASK_COMMAND", sendingTaskCommand, {b.setArgSendTaskCommand});
  on(waitingRequest, "CMD_SET_DEVICE_PARAMETER", stays, {b.setDeviceParameter});
  on(gettingSerialId, "INNER_EVT_IGNORE_ERROR", waitingRequest, {b.notifyIgnoreError});
  on(settingDeviceSetting, "CMD_DISCONNECT", stays, {}, b.isCancelSuccess);
  on(sendingAccessEndBleValue, "INNER_EVT_SYS_COM_RES_SUCCESS", stays, {b.removeReqSysCommandList});
  on(sendingAccessEndBleValue, "INNER_EVT_SYS_COM_RES_ERROR", stays,
     {b.setErrInfo, b.removeReqSysCommandList});
  on(sendingAccessEnd, "INNER_EVT_JL_COM_RES_SUCCESS", stays, {b.removeReqJlCommandList});
  on(sendingAccessEnd, "INNER_EVT_JL_COM_RES_ERROR", stays,
     {b.setErrInfo, b.removeReqJlCommandList});
  on(delayCanceling, "CMD_READ_MEASUREMENT_RSM", communication, {b.readMeasurementRsmDelay});
  on(delayCanceling, "CMD_DISCONNECT", canceling);
  on(sendingAccessStart, "INNER_EVT_JL_COM_RES_SUCCESS", stays,
     {b.storeProductIndex, b.removeReqJlCommandList});
  on(gettingSystemId, "EVT_DEVICE_DETAILS_SUCCESS", endGettingSerialId, {b.setSerialID});
  on(readingReadIndex, "INNER_EVT_JL_COM_RES_SUCCESS", stays,
     {b.storeReadIndex, b.removeReqJlCommandList});
  on(waitingAdditionalParam, "CMD_SET_ADDITIONAL_PARAM", readingUserMeasurement,
     {b.setAdditionalParam});
  on(readingUserMeasurement, "INNER_EVT_JL_COM_RES_SUCCESS", stays,
     {b.parseMeasurement, b.removeReqJlCommandList});
  on(waitParseMeasurement, "INNER_EVT_FINISH_MEASUREMENT", endReadingMeasurement);
  on(writingWriteIndex, "INNER_EVT_JL_COM_RES_SUCCESS", stays, {b.removeReqJlCommandList});
  on(gettingDeviceDetails, "EVT_DEVICE_DETAILS_SUCCESS", parsingWriteIndex);
  on(startNotifySetting, "INNER_EVT_SYS_COM_RES_SUCCESS", stays, {b.removeReqSysCommandList});
  on(writingNotifySetting, "INNER_EVT_SYS_COM_RES_SUCCESS", stays, {b.removeReqSysCommandList});
  on(endNotifySetting, "INNER_EVT_SYS_COM_RES_SUCCESS", stays, {b.removeReqSysCommandList});
  on(sendingSingleTaskCommand, "INNER_EVT_JL_COM_RES_SUCCESS", endSendingTaskCommand,
     {b.removeReqJlCommandList});
  on(sendingSingleTaskCommand, "INNER_EVT_IGNORE_ERROR", endSendingTaskCommand,
     {b.removeReqJlCommandList});

  // Completion transitions.
  done(disconnectJunction, nullptr, disconnected);
  done(communication, nullptr, finishCommunication);
  done(finishCommunication, nullptr, communication, {b.incCountAccessEnd});
  done(checkingMemoryMap, nullptr, gettingSerialId);
  done(gettingSerialId, nullptr, branchOnGetSerialId);
  done(gettingDeviceSetting, nullptr, branchOnGetDeviceSetting);
  done(readingMeasurement, nullptr, branchOnFinishReadMeasurement);
  done(settingDeviceSetting, nullptr, endCommunication);
  done(settingNotifySetting, nullptr, waitingRequest, {b.onSetNotifySetting});
  done(sendingTaskCommand, nullptr, waitingRequest, {b.onSendTaskCommand});
  done(sendingAccessEndBleValue, b.isCompletedSysResponse, branchAccessEnd, {b.onSetNotifySetting});
  done(sendingAccessEnd, b.isCompletedJlResponse, branchKeepConnection);
  done(sendingAccessStart, b.isCompletedJlResponse, branchGetSystemId);
  done(checkingProductIndex, b.hasSerialID, endGettingSerialId);
  done(readingReadIndex, b.isCompletedJlResponse, parsingReadIndex);
  done(parsingReadIndex, b.hasReadIndex, endGettingDeviceSetting);
  done(readingUserMeasurement, b.isCompletedReadingMeasurement, waitParseMeasurement);
  done(writingWriteIndex, b.isCompletedJlResponse, branchGetDeviceDetails);
  done(parsingWriteIndex, nullptr, endSettingDeviceSetting);
  done(startNotifySetting, b.isCompletedSysResponse, writingNotifySetting);
  done(writingNotifySetting, b.isCompletedSysResponse, endNotifySetting);
  done(endNotifySetting, b.isCompletedSysResponse, endSettingNotifySetting);

  // Choices.
  branch(branchOnGetSerialId, b.hasSerialIDCallback, {waitingRequest, {b.onGetSerialID}},
         {gettingDeviceSetting});
  branch(branchOnGetDeviceSetting, b.hasDeviceSettingCallback,
         {waitingRequest, {b.onGetDeviceSetting}}, {branchOnGetUnsentNum});
  branch(branchOnGetUnsentNum, b.hasUnsentNumCallback, {waitingRequest, {b.onGetUnsentNum}},
         {branchOnSetDeviceSetting});
  branch(branchOnSetDeviceSetting, b.hasSetDeviceSettingCallback, {settingDeviceSetting},
         {readingMeasurement});
  branch(branchOnFinishReadMeasurement, b.hasMeasurementCallback,
         {keepingAlive, {b.onFinishReadMeasurement}}, {settingDeviceSetting});
  branch(branchAccessEndBleValue, b.sentAccessStartBleValue, {sendingAccessEndBleValue},
         {branchAccessEnd});
  branch(branchAccessEnd, b.sentAccessStart, {sendingAccessEnd}, {branchKeepConnection});
  branch(branchKeepConnection, b.isKeepConnection, {endFinishCommunication}, {branchUserCancel});
  branch(branchUserCancel, b.isUserCancel, {canceling}, {delayCanceling});
  branch(branchGetSerialId, b.hasSerialID, {endGettingSerialId}, {sendingAccessStart});
  branch(branchGetSystemId, b.isSupportJLID, {checkingProductIndex}, {gettingSystemId});
  branch(branchDeviceSetting, b.hasReadIndex, {endGettingDeviceSetting}, {readingReadIndex});
  branch(branchReadMeasurement, b.hasMeasurementCallback, {branchWaitAdditionalParam},
         {endReadingMeasurement});
  branch(branchWaitAdditionalParam, b.isNeedAdditionalRequest, {waitingAdditionalParam},
         {readingUserMeasurement});
  branch(branchGetDeviceDetails, b.needGetDeviceDetails, {gettingDeviceDetails},
         {parsingWriteIndex});

  // Time-outs.
  every(keepingAlive, "TIMEOUT_KEEP_ALIVE", b.timeoutKeepAlive, stays, {b.keepAlive});
  after(delayCanceling, "TIMEOUT_DELAY_DISCONNECT", b.timeoutDelayDisconnect, canceling);

  mStateMachine = m;
  mDisconnected = disconnected;
  mConnecting = connecting;
  mConnected = connected;
  mDisconnecting = disconnecting;
  m->active();
}

// ---- guards ----

bool MBRTJlpDevice::isCompletedJlResponse() const {
  std::lock_guard lock(reqJlMutex_);
  return mReqJlCommandList.empty();
}

bool MBRTJlpDevice::isCompletedSysResponse() const {
  std::lock_guard lock(reqSysMutex_);
  return mReqSysCommandList.empty();
}

bool MBRTJlpDevice::hasSerialID() const {
  std::lock_guard lock(mutex_);
  return mSerialID && !mSerialID->empty();
}

bool MBRTJlpDevice::isSingleAccessing() const {
  std::lock_guard lock(mutex_);
  return mProductIndexBinary.has_value();
}

bool MBRTJlpDevice::sentAccessStart() const {
  std::lock_guard lock(mutex_);
  return mProductIndexBinary.has_value() && !mIsJlExRequest;
}

bool MBRTJlpDevice::isUserCancel() const {
  return userCancelRequest() != 0;
}

bool MBRTJlpDevice::hasMeasurementCallback() const {
  return !mMeasurementCallback.expired() || !mGetVitalDataCallback.expired();
}

bool MBRTJlpDevice::isNeedAdditionalRequest() const {
  std::lock_guard lock(mutex_);
  return !mGetVitalDataCallback.expired() &&
         MBRTJlpDefinition::isTaskCommandDataTransfer(mReadDeviceSetting) && mConnectMode == 0;
}

bool MBRTJlpDevice::isKeepConnection() {
  bool result = false;
  if (modelSectionValue(MBRTSettingKeys::MBRT_KEEP_CONNECTION).boolValue()) {
    std::lock_guard lock(mutex_);
    if (mConnectMode != 1 && mUserCancelRequest == 0) {
      auto code = mErrorInfo ? mErrorInfo->errorCode() : 0;
      if (code >= 21 && code <= 26)
        mErrorInfo = ErrorInfo::make(0);
      result = !mErrorInfo || mErrorInfo->isSuccess();
    }
  }
  MBRTDebugLog::d(mTag, "isKeepConnection", DebugLog::KIND_MESSAGE, {result});
  return result;
}

bool MBRTJlpDevice::isSupportJLID() const {
  if (!modelSectionValue(MBRTSettingKeys::MBRT_JL_ID).boolValue())
    return false;
  std::optional<platform::Data> index;
  {
    std::lock_guard lock(mutex_);
    index = mProductIndexBinary;
  }
  auto text = MBRTJlpDefinition::getProductIndexStringWithData(index);
  if (text.empty())
    return true;
  auto part = text.substr(12, 16);
  std::transform(part.begin(), part.end(), part.begin(), ::toupper);
  return part != "FFFFFFFFFFFFFFFF";
}

bool MBRTJlpDevice::hasReadIndex() const {
  std::lock_guard lock(mutex_);
  return !mReadDeviceSetting.empty();
}

bool MBRTJlpDevice::isCompletedReadingMeasurement() const {
  {
    std::lock_guard lock(unsentIndexesMutex_);
    if (!mUnsentMeasurementIndexes.empty())
      return false;
  }
  return isCompletedJlResponse();
}

bool MBRTJlpDevice::isCancelSuccess(const Value& arg) {
  if (!StateMachine::checkEventArgs({ArgType::number()}, arg) || arg.count() != 1)
    return false;
  return arg[size_t{0}].isNumber() && arg[size_t{0}].longLongValue() == 1;
}

}  // namespace velmo
