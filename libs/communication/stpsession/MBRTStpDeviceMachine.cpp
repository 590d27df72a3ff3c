// The session machine of MBRTStpDevice: its blocks and its states, regions and transitions.
#include <cstdlib>

#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTResume.h"
#include "api/MBRTSettingKeys.h"
#include "platform/dispatch/Clock.h"
#include "statemachine/TransitionTable.h"
#include "stpsession/MBRTStpDevice.h"
#include "stpsession/MBRTStpSigCallbackBase.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTStpDeviceMachineTag = "MBRTStpDevice";

template <typename T>
std::shared_ptr<T> heldCallback(const Value& v) {
  auto holder = v.objectAs<MBRTCallbackHolder<T>>();
  return holder ? holder->callback : nullptr;
}

template <typename T>
ArgType holderType() {
  return ArgType::object<MBRTCallbackHolder<T>>();
}

std::optional<Array> arrayOrNone(const Value& v) {
  if (const Array* a = v.asArray())
    return *a;
  return std::nullopt;
}

std::shared_ptr<ErrorInfo> codeErrorMBRTStpDeviceMachine(int64_t code) {
  return std::make_shared<ErrorInfo>(code);
}

}  // namespace

void MBRTStpDevice::createActions() {
  std::weak_ptr<MBRTStpDevice> weak = weak_from_this();
  // A block that runs body on the live session with the event's argument list.
  auto action = [weak](std::function<void(MBRTStpDevice&, const Value&, const Value&)> body) {
    return makeAction([weak, body](const Value& event, const Value& arg) {
      if (auto self = weak.lock())
        body(*self, event, arg);
    });
  };
  auto guard = [weak](std::function<bool(MBRTStpDevice&)> body) {
    return makeGuard([weak, body](const Value&) {
      auto self = weak.lock();
      return self ? body(*self) : false;
    });
  };

  notifyState = action([](MBRTStpDevice& s, const Value& event, const Value& arg) {
    s.notifyStateAction(event, arg);
  });
  finalize = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (StateMachine::checkEventArgs({ArgType::object<ErrorInfo>()}, arg)) {
      if (auto error = arg[0].objectAs<ErrorInfo>())
        s.sendBigQuery(error);
    }
    s.initVariable();
  });
  setDeviceParameterAction = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::dictionary()}, arg))
      return;
    const Dictionary* parameter = arg[0].asDictionary();
    if (!parameter)
      return;
    if (const Array* dimension =
            (*parameter)[MBRTSettingKeys::MBRT_GA_CUSTOM_DIMENSION_INFO].asArray()) {
      std::lock_guard lock(s.customDimensionMutex_);
      s.mCustomDimension_ = *dimension;
    }
    if (const std::string* name = (*parameter)[MBRTSettingKeys::MBRT_EQUIPMENT_NAME].asString())
      s.mDeviceName_ = *name;
    Value retry = (*parameter)[MBRTSettingKeys::MBRT_GET_VITALDATA_RETRY_MAX];
    if (retry.isNumber())
      s.mGetVitalDataRetryMax_ = retry.shortValue();
    if (s.mZkmDevice_)
      s.mZkmDevice_->setDeviceParameter(*parameter);
  });
  setArgConnect = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::number(), ArgType::number(), holderType<MBRTOnConnectStateChangeCallback>()},
            arg))
      return;
    s.mConnectMode_ = arg[0].longLongValue();
    s.mOnConnectStateChangeCallback_ = heldCallback<MBRTOnConnectStateChangeCallback>(arg[2]);
    if (s.mZkmDevice_)
      s.mZkmDevice_->setOnDeviceStateChangeCallback(s.shared_from_this());
  });
  connectAction = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::number(), ArgType::number(), holderType<MBRTOnConnectStateChangeCallback>()},
            arg))
      return;
    auto result = s.mZkmDevice_->connect(convertZKMConnectMode(arg[0].longLongValue()), 2,
                                         arg[1].longLongValue());
    if (!result || !result->isSuccess()) {
      MBRTDebugLog::e(kMBRTStpDeviceMachineTag, "connect", DebugLog::KIND_MESSAGE,
                      {"connect error."});
      s.issueEventAsyncWithLog(Value("INNER_EVT_COMMUNICATE_ERROR"),
                               Value(Array{result ? Value(result) : Value::null()}));
    }
  });
  disconnect = action([](MBRTStpDevice& s, const Value&, const Value&) {
    if (s.mZkmDevice_)
      s.mZkmDevice_->connectCancel(s.mErrorInfo_);
  });
  setCancelFlag =
      action([](MBRTStpDevice& s, const Value&, const Value&) { s.mUserCancelFlg_ = true; });
  setErrInfo = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<ErrorInfo>()}, arg))
      return;
    if (auto error = arg[0].objectAs<ErrorInfo>())
      s.mErrorInfo_ = error;
  });
  clearCallback = action([](MBRTStpDevice& s, const Value&, const Value&) {
    s.mOnGetProductIndexCallback_.reset();
    s.mOnGetDeviceSettingCallback_.reset();
    s.mOnGetVitalDataCallback_.reset();
    s.mOnGetVitalDataResumeCallback_.reset();
    s.mOnSetDeviceSettingCallback_.reset();
  });
  setArgGetProductIndex = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({holderType<MBRTOnGetProductIndexCallback>()}, arg))
      return;
    s.mOnGetProductIndexCallback_ = heldCallback<MBRTOnGetProductIndexCallback>(arg[0]);
  });
  getSystemId = action([](MBRTStpDevice& s, const Value&, const Value&) { s.getSystemIdAction(); });
  onGetSystemId = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<SystemIdAnalyzer>(), ArgType::number()},
                                      arg))
      return;
    auto systemId = arg[0].objectAs<SystemIdAnalyzer>();
    if (arg[1].boolValue() && systemId && systemId->mSystemId) {
      s.mProductIndex_ = *systemId->mSystemId;
    } else {
      MBRTDebugLog::e(kMBRTStpDeviceMachineTag, "onGetSystemId", DebugLog::KIND_MESSAGE,
                      {"SystemID can not got"});
      s.issueEventAsyncWithLog(Value("INNER_EVT_COMMUNICATE_ERROR"),
                               Value(Array{Value(codeErrorMBRTStpDeviceMachine(1))}));
    }
  });
  onGetProductIndex = action([](MBRTStpDevice& s, const Value&, const Value&) {
    auto callback = s.mOnGetProductIndexCallback_.lock();
    std::string productIndex = s.mProductIndex_;
    auto error = s.mErrorInfo_;
    s.postMBRTHandler([callback, productIndex, error] {
      if (!callback) {
        MBRTDebugLog::w(kMBRTStpDeviceMachineTag, "onGetProductIndex", DebugLog::KIND_MESSAGE,
                        {"callback is null."});
        return;
      }
      callback->onGetProductIndex(productIndex, error);
    });
  });
  setArgGetDeviceSetting = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::array(), holderType<MBRTOnGetDeviceSettingCallback>()}, arg))
      return;
    s.mUserIds_ = arrayOrNone(arg[0]);
    s.mOnGetDeviceSettingCallback_ = heldCallback<MBRTOnGetDeviceSettingCallback>(arg[1]);
    s.mCurrentTimeWriteFailed_ = false;
  });
  onGetDeviceSetting = action([](MBRTStpDevice& s, const Value&, const Value&) {
    s.writeBatterySetting();
    if (!s.mOutDeviceSetting_)
      s.mOutDeviceSetting_ = Dictionary();
    auto callback = s.mOnGetDeviceSettingCallback_.lock();
    Dictionary settings = *s.mOutDeviceSetting_;
    auto error = s.mErrorInfo_;
    s.postMBRTHandler([callback, settings, error] {
      if (!callback) {
        MBRTDebugLog::w(kMBRTStpDeviceMachineTag, "onGetDeviceSetting", DebugLog::KIND_MESSAGE,
                        {"callback is null."});
        return;
      }
      callback->onGetDeviceSetting(settings, error);
    });
  });
  setArgReadMeasurement = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::array(), ArgType::dictionary(), holderType<MBRTOnGetVitalDataCallback>(),
             holderType<MBRTOnGetVitalDataCompletedCallback>()},
            arg))
      return;
    s.mUserIds_ = arrayOrNone(arg[0]);
    if (const Dictionary* setting = arg[1].asDictionary())
      s.mInDeviceSetting_ = *setting;
    else
      s.mInDeviceSetting_.reset();
    s.mOnGetVitalDataCallback_ = heldCallback<MBRTOnGetVitalDataCallback>(arg[2]);
    s.mOnGetVitalDataCompletedCallback_ = heldCallback<MBRTOnGetVitalDataCompletedCallback>(arg[3]);
    s.mOnGetVitalDataResumeCallback_.reset();
    s.mResumeInfos_.clear();
    s.mHasResumeRequest_ = false;
    if (s.mUserIds_) {
      for (const Value& user : *s.mUserIds_) {
        auto resume = MBRTResume::initWithUserId(user.longLongValue());
        if (resume)
          s.mResumeInfos_.push_back(*resume);
      }
    }
    s.mVitalDataCount_ = 0;
    s.mLostVitalDataCount_ = 0;
    s.mCurrentTimeWriteFailed_ = false;
  });
  setArgReadMeasurementRsm = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::array(), holderType<MBRTOnGetVitalDataResumeCallback>()}, arg))
      return;
    s.mOnGetVitalDataResumeCallback_ = heldCallback<MBRTOnGetVitalDataResumeCallback>(arg[1]);
    s.mOnGetVitalDataCallback_.reset();
    s.mOnGetVitalDataCompletedCallback_.reset();
    s.mResumeInfos_.clear();
    s.mHasResumeRequest_ = true;
    Array users;
    if (const Array* records = arg[0].asArray()) {
      for (const Value& record : *records) {
        auto copy = s.copyResume(record.objectAs<MBRTResume>());
        if (!copy)
          continue;
        s.mResumeInfos_.push_back(copy);
        users.push_back(Value(copy->getUserId()));
      }
    }
    s.mUserIds_ = std::move(users);
    s.setInDeviceSettingsFromResumeInfo();
    s.mVitalDataCount_ = 0;
    s.mLostVitalDataCount_ = 0;
    s.mCurrentTimeWriteFailed_ = false;
  });
  initCommunication = action([](MBRTStpDevice& s, const Value&, const Value&) {
    s.initCommunicationProperty();
    s.mGetVitalDataCompletedFlag_ = false;
  });
  notifyTime = action([](MBRTStpDevice& s, const Value&, const Value&) {
    auto result = s.mZkmStpDevice_->ctsNotifyTime(
        std::make_shared<MBRTCurrentTimeNotifyCallback>(s.shared_from_this()));
    if (!result || !result->isSuccess())
      s.issueEventAsyncWithLog(Value("INNER_EVT_NO_SERVICE"), Value(Array{}));
  });
  onNotifyTime = action([](MBRTStpDevice& s, const Value&, const Value&) {
    auto result = s.mZkmStpDevice_->ctsSetTime(
        platform::Clock::now(), std::make_shared<MBRTCurrentTimeSetCallback>(s.shared_from_this()));
    if (!result || !result->isSuccess()) {
      MBRTDebugLog::e(kMBRTStpDeviceMachineTag, "onNotifyTime", DebugLog::KIND_MESSAGE,
                      {"no CTS service."});
      s.noteCurrentTimeWriteFailed();
    }
  });
  setTime = action([](MBRTStpDevice& s, const Value&, const Value&) {
    auto result = s.mZkmStpDevice_->ctsSetTime(
        platform::Clock::now(),
        std::make_shared<MBRTCurrentTimeSetCallback2>(s.shared_from_this()));
    if (!result || !result->isSuccess()) {
      s.noteCurrentTimeWriteFailed();
      s.issueEventAsyncWithLog(Value("EVT_ON_SET_CURRENT_TIME"), Value(Array{}));
    }
  });
  getBatteryLevel = action([](MBRTStpDevice& s, const Value&, const Value&) {
    auto listener = std::make_shared<MBRTBatteryLevelCallback>(s.shared_from_this());
    auto result = s.isNeedNotifyBatteryLevel() ? s.mZkmStpDevice_->basNotifyBatteryLevel(listener)
                                               : s.mZkmStpDevice_->basGetBatteryLevel(listener);
    if (!result || !result->isSuccess())
      MBRTDebugLog::w(kMBRTStpDeviceMachineTag, "getBatteryLevel", DebugLog::KIND_MESSAGE,
                      {"no Battery Level."});
  });
  onGetBatteryLevel = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BatteryLevelAnalyzer>(), ArgType::number()},
                                      arg))
      return;
    if (arg[1].boolValue()) {
      if (auto level = arg[0].objectAs<BatteryLevelAnalyzer>())
        s.mBatteryLevel_ = level;
    } else {
      MBRTDebugLog::e(kMBRTStpDeviceMachineTag, "onGetBatteryLevel", DebugLog::KIND_MESSAGE,
                      {"BatteryLevel can not got"});
      s.issueEventAsyncWithLog(Value("INNER_EVT_COMMUNICATE_ERROR"),
                               Value(Array{Value(codeErrorMBRTStpDeviceMachine(1))}));
    }
  });
  onFinishReadMeasurement = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    s.onFinishReadMeasurementAction(arg);
  });
  setArgSetDeviceSetting = action([](MBRTStpDevice& s, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs(
            {ArgType::array(), holderType<MBRTOnSetDeviceSettingCallback>()}, arg))
      return;
    s.mUserIds_ = arrayOrNone(arg[0]);
    s.mOnSetDeviceSettingCallback_ = heldCallback<MBRTOnSetDeviceSettingCallback>(arg[1]);
    s.mCurrentTimeWriteFailed_ = false;
  });
  onSetDeviceSetting =
      action([](MBRTStpDevice& s, const Value&, const Value&) { s.onSetDeviceSettingAction(); });

  isNeedNotifyTime = guard(
      [](MBRTStpDevice& s) { return s.isNeedNotifyCurrentTime() && !s.mCurrentTimeWriteFlag_; });
  isNeedReadMeasurement = guard([](MBRTStpDevice& s) {
    return !s.mOnGetVitalDataCallback_.expired() || !s.mOnGetVitalDataResumeCallback_.expired() ||
           s.isNeedGetMeasurementForDeviceSetting();
  });
  hasProductIndex = guard([](MBRTStpDevice& s) { return !s.mProductIndex_.empty(); });
  hasProductIndexCallback =
      guard([](MBRTStpDevice& s) { return !s.mOnGetProductIndexCallback_.expired(); });
  hasOutDeviceSetting = guard(
      [](MBRTStpDevice& s) { return s.mOutDeviceSetting_ && !s.mOutDeviceSetting_->empty(); });
  hasGetDeviceSettingCallback =
      guard([](MBRTStpDevice& s) { return !s.mOnGetDeviceSettingCallback_.expired(); });
  hasVitalDataCallback = guard([](MBRTStpDevice& s) {
    return !s.mOnGetVitalDataCallback_.expired() || !s.mOnGetVitalDataResumeCallback_.expired();
  });
  eventCallback = [](const Value& event, int64_t result) {
    MBRTDebugLog::d(
        kMBRTStpDeviceMachineTag, "eventCallback", DebugLog::KIND_MESSAGE,
        {result == StateMachine::ISSUE_RESULT_SUCCESS() ? "change:" : "keep:", "MBRT", "/", event});
  };
}

void MBRTStpDevice::notifyStateAction(const Value&, const Value& arg) {
  int64_t previous = mConnectionState_.load();
  int64_t next = previous;
  std::shared_ptr<ErrorInfo> status;
  if (mDisconnected_->isCurrentState()) {
    next = 1;
    if (previous != 1) {
      status = arg[0].objectAs<ErrorInfo>();
      if (!status)
        status = mErrorInfo_;
      if (status && status->errorCode() == 0x200000006 && mGetVitalDataCompletedFlag_)
        status->setErrorCode(0);
    } else {
      status = std::make_shared<ErrorInfo>(0);
    }
    if (status && status->isSuccess() && !mUserCancelFlg_ && !mProductIndex_.empty()) {
      Dictionary information;
      information.set(MBRTRegisteredDeviceManager::KEY_BDADDRESS,
                      Value(mZkmDevice_ ? mZkmDevice_->getDeviceAddress() : std::string()));
      information.set(MBRTRegisteredDeviceManager::KEY_PROFILE, Value(mProfile_));
      MBRTRegisteredDeviceManager::storeDeviceInformation(mProductIndex_, information);
    }
  } else if (mConnecting_->isCurrentState()) {
    next = 2;
  } else if (mConnected_->isCurrentState()) {
    mCommunicationStartTime_ = platform::Clock::now();
    next = 3;
  } else if (mDisconnecting_->isCurrentState()) {
    next = 4;
  }
  if (next != previous) {
    MBRTDebugLog::i(kMBRTStpDeviceMachineTag, "notifyState", DebugLog::KIND_MESSAGE,
                    {Value(next), " <- ", Value(previous)});
    auto callback = mOnConnectStateChangeCallback_.lock();
    auto reported = status ? status : std::make_shared<ErrorInfo>(0);
    postMBRTHandler([callback, previous, next, reported] {
      if (!callback) {
        MBRTDebugLog::w(kMBRTStpDeviceMachineTag, "notifyState", DebugLog::KIND_MESSAGE,
                        {"callback is null."});
        return;
      }
      callback->onConnectStateChange(previous, next, 1, reported);
    });
  }
  mConnectionState_ = next;
}

void MBRTStpDevice::getSystemIdAction() {
  auto result =
      mZkmStpDevice_->disGetSystemId(std::make_shared<MBRTSystemIdGetCallback>(shared_from_this()));
  if (result && result->isSuccess())
    return;
  auto address = makeSystemId();
  if (address) {
    auto systemId = std::make_shared<SystemIdAnalyzer>();
    systemId->mSystemId = *address;
    issueEventAsyncWithLog(Value("EVT_ON_GET_SYSTEM_ID"),
                           Value(Array{Value(systemId), Value(true)}));
  } else {
    MBRTDebugLog::e(kMBRTStpDeviceMachineTag, "getSystemId", DebugLog::KIND_MESSAGE,
                    {"SystemID is not found"});
    issueEventAsyncWithLog(Value("INNER_EVT_COMMUNICATE_ERROR"),
                           Value(Array{Value(codeErrorMBRTStpDeviceMachine(1))}));
  }
}

void MBRTStpDevice::writeBatterySetting() {
  if (mBatteryLevel_)
    setOutDeviceSettingsWithUserID(0, SETTING_BATTERY_REMAINING,
                                   static_cast<int64_t>(mBatteryLevel_->percentage));
}

void MBRTStpDevice::onFinishReadMeasurementAction(const Value& arg) {
  if (!StateMachine::checkEventArgs({ArgType::number()}, arg) || !arg[0].isNumber())
    return;
  mGetVitalDataCompletedFlag_ = arg[0].boolValue();
  if (mGetVitalDataCompletedFlag_)
    mErrorInfo_ = std::make_shared<ErrorInfo>(0);
  writeBatterySetting();

  std::vector<std::shared_ptr<MBRTResume>> resumes;
  for (const auto& r : mResumeInfos_) {
    auto copy = copyResume(r);
    if (!copy)
      continue;
    auto next = getOutDeviceSettingsWithUserID(r->getUserId(), SETTING_NEXT_SEQUENCE_NO);
    if (next) {
      Value data = (*next)[MBRTSettingKeys::EQUIPMENT_SETTING_DATA];
      int64_t n = data.isString() ? std::strtoll(data.asString()->c_str(), nullptr, 10)
                                  : data.longLongValue();
      copy->setResumeInfo(r->getUserId(), kNextSequenceNo, Value(n));
    }
    resumes.push_back(copy);
  }
  auto plain = mOnGetVitalDataCompletedCallback_.lock();
  auto resumeCallback = mOnGetVitalDataResumeCallback_.lock();
  Dictionary settings = mOutDeviceSetting_ ? *mOutDeviceSetting_ : Dictionary();
  auto error = mErrorInfo_;
  int64_t count = static_cast<int64_t>(mVitalDataCount_) + mLostVitalDataCount_;
  postMBRTHandler([plain, resumeCallback, settings, error, resumes, count] {
    if (!plain && !resumeCallback) {
      MBRTDebugLog::w(kMBRTStpDeviceMachineTag, "onFinishReadMeasurement", DebugLog::KIND_MESSAGE,
                      {"callback is null."});
      return;
    }
    MBRTDebugLog::i(kMBRTStpDeviceMachineTag, "onFinishReadMeasurement", DebugLog::KIND_MESSAGE,
                    {"onGetVitalDataCount=", Value(count)});
    if (plain)
      plain->onGetVitalDataCompleted(settings, nullptr, false, error);
    else
      resumeCallback->onGetVitalDataCompleted(resumes, settings, false, error);
  });
  if (mZkmDevice_ && mZkmDevice_->getDeviceState() == 3)
    mZkmDevice_->connectCancel(mErrorInfo_);
}

void MBRTStpDevice::onSetDeviceSettingAction() {
  // A time write that failed or could not start is not reported as a time setting.
  bool timeSetting = mErrorInfo_ && mErrorInfo_->isSuccess() && !mCurrentTimeWriteFailed_.load();
  if (timeSetting)
    mGetVitalDataCompletedFlag_ = true;
  auto callback = mOnSetDeviceSettingCallback_.lock();
  Dictionary settings = mOutDeviceSetting_ ? *mOutDeviceSetting_ : Dictionary();
  auto error = mErrorInfo_;
  postMBRTHandler([callback, settings, timeSetting, error] {
    if (!callback) {
      MBRTDebugLog::w(kMBRTStpDeviceMachineTag, "onSetDeviceSetting", DebugLog::KIND_MESSAGE,
                      {"callback is null."});
      return;
    }
    callback->onSetDeviceSetting(settings, timeSetting, error);
  });
}

void MBRTStpDevice::initStateMachineGettingDeviceSettingProfile(const std::shared_ptr<Region>&) {}

void MBRTStpDevice::initStateMachineReadingMeasurementProfile(const std::shared_ptr<Region>&) {}

void MBRTStpDevice::initStateMachine() {
  auto machine = StateMachine::create("MBRT");
  mStateMachine_ = machine;
  createActions();

  mDisconnected_ = State::create(machine, "DISCONNECTED");
  mDisconnected_->addEntry(notifyState)->addEntry(finalize);
  mConnecting_ = State::create(machine, "CONNECTING");
  mConnecting_->addEntry(notifyState);
  mConnected_ = State::create(machine, "CONNECTED");
  mConnected_->addEntry(notifyState)->addEntry(initCommunication);
  mDisconnecting_ = State::create(machine, "DISCONNECTING");
  mDisconnecting_->addEntry(notifyState);
  auto disconnectJunction = JunctionPseudoState::create(machine, "DISCONNECT_JUNCTION");

  auto connectedRegion = mConnected_->addRegion();
  auto communication = State::create(connectedRegion, "COMMUNICATION");
  auto communicationRegion = communication->addRegion();
  auto waitingRequest = State::create(communicationRegion, "WAITING_REQUEST");
  waitingRequest->addEntry(clearCallback);
  auto gettingProductIndex = State::create(communicationRegion, "GETTING_PRODUCT_INDEX");
  auto gettingDeviceSetting = State::create(communicationRegion, "GETTING_DEVICE_SETTING");
  auto readingMeasurement = State::create(communicationRegion, "READING_MEASUREMENT");
  auto settingDeviceSetting = State::create(communicationRegion, "SETTING_DEVICE_SETTING");
  auto branchOnGetProductIndex =
      ChoicePseudoState::create(communicationRegion, "BRANCH_ON_GET_PRODUCT_INDEX");
  auto branchOnGetDeviceSetting =
      ChoicePseudoState::create(communicationRegion, "BRANCH_ON_GET_DEVICE_SETTING");
  auto branchOnFinishReadMeasurement =
      ChoicePseudoState::create(communicationRegion, "BRANCH_ON_FINISH_READ_MEASUREMENT");
  auto branchOnSetDeviceSetting =
      ChoicePseudoState::create(communicationRegion, "BRANCH_ON_SET_DEVICE_SETTING");

  auto productIndexRegion = gettingProductIndex->addRegion();
  auto branchGetProductIndex =
      ChoicePseudoState::create(productIndexRegion, "BRANCH_GET_PRODUCT_INDEX");
  auto gettingSystemId = State::create(productIndexRegion, "GETTING_SYSTEM_ID");
  gettingSystemId->addEntry(getSystemId);
  auto endGettingProductIndex = SinkState::create(productIndexRegion, "END_GETTING_PRODUCT_INDEX");

  auto deviceSettingRegion = gettingDeviceSetting->addRegion();
  auto branchDeviceSetting =
      ChoicePseudoState::create(deviceSettingRegion, "BRANCH_DEVICE_SETTING");
  auto gettingDeviceSettingProfile =
      State::create(deviceSettingRegion, "GETTING_DEVICE_SETTING_PROFILE");
  initStateMachineGettingDeviceSettingProfile(gettingDeviceSettingProfile->addRegion());
  auto endGettingDeviceSetting =
      SinkState::create(deviceSettingRegion, "END_GETTING_DEVICE_SETTING");

  auto measurementRegion = readingMeasurement->addRegion();
  auto branchReadMeasurement =
      ChoicePseudoState::create(measurementRegion, "BRANCH_READ_MEASUREMENT");
  auto enablingCurrentTime = State::create(measurementRegion, "ENABLING_CURRENT_TIME");
  enablingCurrentTime->addEntry(notifyTime);
  auto branchOnNotifyTime = ChoicePseudoState::create(measurementRegion, "BRANCH_ON_NOTIFY_TIME");
  auto settingCurrentTime = State::create(measurementRegion, "SETTING_CURRENT_TIME");
  settingCurrentTime->addEntry(setTime);
  auto gettingBatteryLevel = State::create(measurementRegion, "GETTING_BATTERY_LEVEL");
  gettingBatteryLevel->addEntry(getBatteryLevel);
  auto readingMeasurementProfile = State::create(measurementRegion, "READING_MEASUREMENT_PROFILE");
  initStateMachineReadingMeasurementProfile(readingMeasurementProfile->addRegion());
  auto endReadingMeasurement = SinkState::create(measurementRegion, "END_READING_MEASUREMENT");

  auto settingRegion = settingDeviceSetting->addRegion();
  auto enablingCurrentTimeDevice = State::create(settingRegion, "ENABLING_CURRENT_TIME_DEVICE");
  enablingCurrentTimeDevice->addEntry(notifyTime);
  auto branchWaitNotifyTimeDevice =
      ChoicePseudoState::create(settingRegion, "BRANCH_WAIT_NOTIFY_TIME_DEVICE");
  auto settingCurrentTimeDevice = State::create(settingRegion, "SETTING_CURRENT_TIME_DEVICE");
  settingCurrentTimeDevice->addEntry(setTime);
  auto waitingCurrentTimeDevice = State::create(settingRegion, "WAITING_CURRENT_TIME_DEVICE");
  auto endSettingDeviceSetting = SinkState::create(settingRegion, "END_SETTING_DEVICE_SETTING");

  using namespace transitions;

  // Event transitions.
  on(mDisconnected_, "CMD_SET_DEVICE_PARAMETER", stays, {setDeviceParameterAction}, nullptr,
     "setDeviceParameter");
  on(mDisconnected_, "CMD_CONNECT", mConnecting_, {setArgConnect, connectAction}, nullptr,
     "connect");
  on(mConnecting_, "EVT_CONNECTED", mConnected_, {}, nullptr, "connected");
  on(mConnecting_, "EVT_DISCONNECTING", mDisconnecting_, {}, nullptr, "disconnecting");
  on(mConnecting_, "EVT_DISCONNECTED", disconnectJunction, {}, nullptr, "disconnected");
  on(mConnecting_, "INNER_EVT_COMMUNICATE_ERROR", disconnectJunction, {setErrInfo}, nullptr,
     "communicateError");
  on(mConnecting_, "CMD_DISCONNECT", stays, {setCancelFlag, disconnect}, nullptr, "cancel");
  on(mConnected_, "EVT_DISCONNECTING", mDisconnecting_, {}, nullptr, "disconnecting");
  on(mConnected_, "EVT_DISCONNECTED", disconnectJunction, {}, nullptr, "disconnected");
  on(mDisconnecting_, "EVT_DISCONNECTED", disconnectJunction, {}, nullptr, "disconnected");
  on(communication, "CMD_DISCONNECT", stays, {setCancelFlag, disconnect}, nullptr, "cancel");
  on(communication, "INNER_EVT_COMMUNICATE_ERROR", stays, {setErrInfo, disconnect}, nullptr,
     "communicateError");
  on(waitingRequest, "CMD_GET_PRODUCT_INDEX", gettingProductIndex, {setArgGetProductIndex}, nullptr,
     "getProductIndex");
  on(waitingRequest, "CMD_GET_DEVICE_SETTING", gettingProductIndex, {setArgGetDeviceSetting},
     nullptr, "getDeviceSetting");
  on(waitingRequest, "CMD_READ_MEASUREMENT", gettingProductIndex, {setArgReadMeasurement}, nullptr,
     "readMeasurement");
  on(waitingRequest, "CMD_READ_MEASUREMENT_RSM", gettingProductIndex, {setArgReadMeasurementRsm},
     nullptr, "readMeasurementRsm");
  on(waitingRequest, "CMD_SET_DEVICE_SETTING", gettingProductIndex, {setArgSetDeviceSetting},
     nullptr, "setDeviceSetting");
  on(waitingRequest, "CMD_SET_DEVICE_PARAMETER", stays, {setDeviceParameterAction}, nullptr,
     "setDeviceParameter");
  on(gettingSystemId, "EVT_ON_GET_SYSTEM_ID", endGettingProductIndex, {onGetSystemId}, nullptr,
     "onGetSystemId");
  on(enablingCurrentTime, "EVT_ON_ENABLE_CURRENT_TIME", branchOnNotifyTime, {}, nullptr, "enabled");
  on(enablingCurrentTime, "INNER_EVT_NO_SERVICE", gettingBatteryLevel, {}, nullptr, "noService");
  on(settingCurrentTime, "EVT_ON_SET_CURRENT_TIME", gettingBatteryLevel, {}, nullptr, "timeSet");
  on(readingMeasurement, "EVT_ON_NOTIFY_CURRENT_TIME", stays, {onNotifyTime}, isNeedNotifyTime,
     "onNotifyTime");
  on(readingMeasurement, "EVT_ON_GET_BATTERY_LEVEL", stays, {onGetBatteryLevel}, nullptr,
     "onGetBatteryLevel");
  on(enablingCurrentTimeDevice, "EVT_ON_ENABLE_CURRENT_TIME", branchWaitNotifyTimeDevice, {},
     nullptr, "enabled");
  on(enablingCurrentTimeDevice, "INNER_EVT_NO_SERVICE", endSettingDeviceSetting, {}, nullptr,
     "noService");
  on(waitingCurrentTimeDevice, "EVT_ON_NOTIFY_CURRENT_TIME", settingCurrentTimeDevice, {}, nullptr,
     "notified");
  on(settingCurrentTimeDevice, "EVT_ON_SET_CURRENT_TIME", endSettingDeviceSetting, {}, nullptr,
     "timeSet");

  // Completion transitions.
  done(disconnectJunction, nullptr, mDisconnected_, {}, "toDisconnected");
  done(gettingProductIndex, nullptr, branchOnGetProductIndex, {}, "productIndexDone");
  // Once the profile's region has ended the step is done, even when the request's user list
  // filtered out every setting it made; waiting for a setting that cannot come would leave the
  // request unanswered until the link ends.
  done(gettingDeviceSettingProfile, nullptr, endGettingDeviceSetting, {}, "deviceSettingDone");
  done(gettingDeviceSetting, nullptr, branchOnGetDeviceSetting, {}, "deviceSettingDone");
  done(gettingBatteryLevel, nullptr, readingMeasurementProfile, {}, "batteryRequested");
  done(readingMeasurementProfile, nullptr, endReadingMeasurement, {}, "measurementDone");
  done(readingMeasurement, nullptr, branchOnFinishReadMeasurement, {}, "readMeasurementDone");
  done(settingDeviceSetting, nullptr, waitingRequest, {onSetDeviceSetting, disconnect},
       "settingDone");

  // Choices.
  branch(branchGetProductIndex, hasProductIndex, {endGettingProductIndex, {}, "hasProductIndex"},
         {gettingSystemId, {}, "readSystemId"});
  branch(branchOnGetProductIndex, hasProductIndexCallback,
         {waitingRequest, {onGetProductIndex}, "answerProductIndex"},
         {gettingDeviceSetting, {}, "toDeviceSetting"});
  branch(branchDeviceSetting, hasOutDeviceSetting,
         {endGettingDeviceSetting, {}, "hasOutDeviceSetting"},
         {gettingDeviceSettingProfile, {}, "readDeviceSetting"});
  branch(branchOnGetDeviceSetting, hasGetDeviceSettingCallback,
         {waitingRequest, {onGetDeviceSetting}, "answerDeviceSetting"},
         {readingMeasurement, {}, "toReadMeasurement"});
  branch(branchReadMeasurement, isNeedReadMeasurement, {enablingCurrentTime, {}, "readMeasurement"},
         {endReadingMeasurement, {}, "noMeasurement"});
  branch(branchOnNotifyTime, isNeedNotifyTime, {gettingBatteryLevel, {}, "waitNotification"},
         {settingCurrentTime, {}, "setNow"});
  branch(branchOnFinishReadMeasurement, hasVitalDataCallback,
         {waitingRequest, {onFinishReadMeasurement}, "answerMeasurement"},
         {branchOnSetDeviceSetting, {}, "toSetting"});
  branch(branchOnSetDeviceSetting, isNeedReadMeasurement,
         {waitingRequest, {onSetDeviceSetting}, "answerSetting"},
         {settingDeviceSetting, {}, "toSettingTime"});
  branch(branchWaitNotifyTimeDevice, isNeedNotifyTime,
         {waitingCurrentTimeDevice, {}, "waitNotification"},
         {settingCurrentTimeDevice, {}, "setNow"});

  machine->active();
}

}  // namespace velmo
