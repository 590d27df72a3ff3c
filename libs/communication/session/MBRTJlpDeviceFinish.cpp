// MBRTJlpDevice: the end of a communication: open requests, the access end with its kind and its
// wait, and whether the access end counts as sent.
#include <chrono>

#include "api/MBRTResume.h"
#include "api/MBRTSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMSysCommand.h"
#include "platform/dispatch/Clock.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpDevice.h"
#include "session/MBRTJlpReadArguments.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

void MBRTJlpDevice::actCheckJlExRequest() {
  bool pending = false;
  bool listed = false;
  {
    std::lock_guard lock(reqJlMutex_);
    if (!mReqJlCommandList.empty()) {
      listed = true;
      if (const auto& first = mReqJlCommandList.front()) {
        auto code = first->getCommandCode();
        if (code) {
          auto c = static_cast<uint8_t>(*code & 0xFF);
          pending = c == ZKMJLCommand::SINGLE_ACCESS_EX_COMMAND_CODE() ||
                    c == ZKMJLCommand::ACCESS_START_COMMAND_CODE() ||
                    c == ZKMJLCommand::ACCESS_END_COMMAND_CODE();
        }
      }
    }
  }
  {
    std::lock_guard lock(mutex_);
    mIsJlExRequest = pending;
  }
  if (listed)
    MBRTDebugLog::d(mTag, "checkJlExRequest", DebugLog::KIND_MESSAGE, {"isJlExRequest:", pending});
}

void MBRTJlpDevice::actClearReqCommandList() {
  {
    std::lock_guard lock(reqJlMutex_);
    mReqJlCommandList.clear();
  }
  {
    std::lock_guard lock(reqSysMutex_);
    mReqSysCommandList.clear();
  }
  if (auto link = getJlpApi())
    link->clearReqCommandList();
}

bool MBRTJlpDevice::isSentAccessEnd() const {
  std::lock_guard lock(mutex_);
  return mAccessEndCommand &&
         mAccessEndCommand->getSendingState() != ZKMJlCommandState::JL_COMMAND_STATE_SENDING();
}

int64_t MBRTJlpDevice::getDelayTimeSendAccessEnd() const {
  std::lock_guard lock(mutex_);
  if (!mTimeSetting || !mAdjustUpdateTime)
    return -1;
  double seconds = mAdjustUpdateTime->timeIntervalSince(platform::Clock::now());
  auto t = static_cast<int64_t>(seconds * 1000.0);
  int64_t delay = t < 5100 ? t - 100 : 5000;
  MBRTDebugLog::d(mTag, "getDelayTimeSendAccessEnd", DebugLog::KIND_MESSAGE, {"delay:", delay});
  return delay;
}

std::shared_ptr<ErrorInfo> MBRTJlpDevice::sendAccessEndCommand(
    const std::shared_ptr<Status>& status) {
  return std::make_shared<ErrorInfo>(mCommands->sendAccessEndCommand(status.get()));
}

void MBRTJlpDevice::actSendAccessEnd(const std::shared_ptr<Status>& status) {
  auto result = sendAccessEndCommand(status);
  if (result->isSuccess() && !(status && status->isStop()))
    MBRTDebugLog::v(mTag, "sendAccessEnd", DebugLog::KIND_END);
}

void MBRTJlpDevice::actSetArgReadMeasurement(const platform::Value& arg) {
  MBRTDebugLog::d(mTag, "setArgReadMeasurement", DebugLog::KIND_START);
  if (!StateMachine::checkEventArgs(
          {ArgType::array(), ArgType::dictionary(),
           ArgType::object<MBRTCallbackBox<MBRTOnGetVitalDataCallback>>(),
           ArgType::object<MBRTCallbackBox<MBRTOnGetVitalDataCompletedCallback>>(),
           ArgType::number()},
          arg))
    return;
  const platform::Array* users = arg[size_t{0}].asArray();
  const platform::Dictionary* setting = arg[size_t{1}].asDictionary();
  bool fromOldData = arg[size_t{4}].isNumber() && arg[size_t{4}].boolValue();
  bool forcedAll = false;
  {
    std::lock_guard lock(mutex_);
    forcedAll = mParameter.get(MBRTSettingKeys::MBRT_FORCED_ALL_TRANSFER_FOR_DEBUG).boolValue();
    mUserIDs = users ? std::optional<platform::Array>(*users) : std::nullopt;
    mUserIDsOldApi = mUserIDs;
    mDeviceSetting = setting ? std::optional<platform::Dictionary>(*setting) : std::nullopt;
    mMeasurementCallback = unboxCallback<MBRTOnGetVitalDataCallback>(arg[size_t{2}]);
    mFinishCallback = unboxCallback<MBRTOnGetVitalDataCompletedCallback>(arg[size_t{3}]);
  }
  std::vector<int64_t> ids = jlpUserIDs().value_or(std::vector<int64_t>());
  auto args = MBRTJlpReadArguments::forReadMeasurement(
      *mMemoryMapAnalyzer, ids, [this](int64_t n) { return jlpLastSequenceNumber(n); }, fromOldData,
      forcedAll);
  std::lock_guard lock(mutex_);
  mResumeInfos = std::move(args.resumeInfos);
  mTransferParameter = args.transferParameter;
  mVitalDataCount = 0;
  mLostVitalDataCount = 0;
  MBRTDebugLog::d(mTag, "setArgReadMeasurement", DebugLog::KIND_END);
}

void MBRTJlpDevice::actSetArgReadMeasurementRsm(const platform::Value& arg) {
  MBRTDebugLog::d(mTag, "setArgReadMeasurementRsm", DebugLog::KIND_START);
  if (!StateMachine::checkEventArgs(
          {ArgType::number(), ArgType::array(),
           ArgType::object<MBRTCallbackBox<MBRTOnGetVitalDataResumeCallback>>()},
          arg))
    return;
  const platform::Array* resumes = arg[size_t{1}].asArray();
  auto args = MBRTJlpReadArguments::forReadMeasurementRsm(arg[size_t{0}],
                                                          resumes ? *resumes : platform::Array());
  platform::Array users;
  for (int64_t u : args.userIDs)
    users.push_back(platform::Value(u));
  std::lock_guard lock(mutex_);
  mTransferParameter = args.transferParameter;
  mGetVitalDataCallback = unboxCallback<MBRTOnGetVitalDataResumeCallback>(arg[size_t{2}]);
  mResumeInfos = std::move(args.resumeInfos);
  mUserIDs = users;
  mDeviceSetting = std::nullopt;
  mVitalDataCount = 0;
  mLostVitalDataCount = 0;
  MBRTDebugLog::d(mTag, "setArgReadMeasurementRsm", DebugLog::KIND_END);
}

}  // namespace velmo
