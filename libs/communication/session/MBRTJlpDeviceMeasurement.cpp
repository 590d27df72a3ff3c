// MBRTJlpDevice: the transfer of stored readings: the read plan set up from the resumes, every
// batch of read commands queued in one pass, each answer cut into records that are decoded and
// reported on the handler queue, the resumes moved to the device's latest record at the end, and
// the completion.
#include <string>
#include <string_view>

#include "api/MBRTResume.h"
#include "api/MBRTSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpDefinition.h"
#include "session/MBRTJlpDevice.h"
#include "session/MBRTJlpSettingWriter.h"
#include "session/MBRTJlpSettings.h"
#include "session/MBRTJlpTransferPlan.h"
#include "session/MBRTJlpVitalData.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {

// A memory-map key with the index number in place of its "%ld".
std::string indexKey(std::string_view format, int64_t n) {
  std::string out(format);
  auto at = out.find("%ld");
  if (at != std::string::npos)
    out.replace(at, 3, std::to_string(n));
  return out;
}

}  // namespace

std::shared_ptr<MBRTJlpVitalData> MBRTJlpDevice::makeVitalDataDecoder() {
  auto vitalData = std::make_shared<MBRTJlpVitalData>(mMemoryMapAnalyzer);
  std::lock_guard lock(mutex_);
  vitalData->mSerialID = mSerialID;
  vitalData->mCommunicationStartTime = mCommunicationStartTime;
  vitalData->mIsIllegalEquipment = mIsIllegalEquipment;
  vitalData->mLostVitalDataCount = mLostVitalDataCount;
  std::weak_ptr<MBRTJlpDevice> weak = weak_from_this();
  vitalData->checkSumTracking = [weak](const platform::Data& bytes) {
    if (auto self = weak.lock())
      self->checkSumTracking(bytes, "");
  };
  return vitalData;
}

void MBRTJlpDevice::actMakeTransferInformations() {
  MBRTDebugLog::d(mTag, "makeTransferInformations", DebugLog::KIND_START);
  platform::Dictionary model = modelSection();
  platform::Dictionary map;
  platform::Dictionary definition;
  platform::Data readIndex;
  std::vector<std::shared_ptr<MBRTResume>> resumes;
  int64_t parameter = 0;
  bool taskTransfer = false;
  {
    std::lock_guard lock(mutex_);
    map = mMemoryMapSection;
    if (const auto* d =
            mParameter.get(MBRTSettingKeys::MBRT_EQUIPMENT_DEFINITION_INFO).asDictionary())
      definition = *d;
    readIndex = mReadIndexBinary;
    resumes = mResumeInfos;
    parameter = mTransferParameter;
    taskTransfer = MBRTJlpDefinition::isTaskCommandDataTransfer(mReadDeviceSetting);
    mMbrtJlpMeasurement.reset();
    mVitalData.reset();
  }
  if (taskTransfer) {
    // The device answers one task command with its one-time measurement, read as index 0.
    auto vitalData = makeVitalDataDecoder();
    {
      std::lock_guard lock(mutex_);
      mVitalData = vitalData;
      mTotalReadNum = 1;
      mTotalReadByteSize = -1;
      mReadByteSize = 0;
    }
    {
      std::lock_guard lock(unsentIndexesMutex_);
      mUnsentMeasurementIndexes.push_back(0);
    }
    MBRTDebugLog::d(mTag, "makeTransferInformations", DebugLog::KIND_END);
    return;
  }
  // The snapshots taken above move into the plan.
  auto measurement =
      MBRTJlpMeasurement::initWithAnalyzer(mMemoryMapAnalyzer, std::move(model), std::move(map),
                                           std::move(definition), readIndex, getJlpApi());
  std::optional<std::vector<int64_t>> indexes;
  if (measurement)
    indexes = measurement->setMeasurementTransferInfo(resumes, parameter);
  if (!indexes) {
    MBRTDebugLog::e(mTag, "makeTransferInformations", DebugLog::KIND_MESSAGE,
                    {"fail setMeasurementTransferInfo"});
    raiseCommunicateError(13);
    return;
  }
  if (indexes->empty())
    MBRTDebugLog::d(mTag, "makeTransferInformations", DebugLog::KIND_MESSAGE,
                    {"no unsent measurement indexes."});
  auto vitalData = makeVitalDataDecoder();
  {
    std::lock_guard lock(mutex_);
    mMbrtJlpMeasurement = measurement;
    mVitalData = vitalData;
    mTotalReadNum = measurement->getTotalReadNum();
    mTotalReadByteSize = measurement->getTotalReadByteSize();
    mReadByteSize = 0;
  }
  {
    std::lock_guard lock(unsentIndexesMutex_);
    mUnsentMeasurementIndexes.insert(mUnsentMeasurementIndexes.end(), indexes->begin(),
                                     indexes->end());
  }
  MBRTDebugLog::d(mTag, "makeTransferInformations", DebugLog::KIND_END);
}

void MBRTJlpDevice::actReadMeasurement(const std::shared_ptr<Status>& status) {
  MBRTDebugLog::d(mTag, "readMeasurement", DebugLog::KIND_START);
  runActivity(status, [this, &status] {
    std::shared_ptr<MBRTJlpMeasurement> measurement;
    platform::Data w;
    bool taskTransfer = false;
    {
      std::lock_guard lock(mutex_);
      mWriteIndexBinary = mReadIndexBinary;
      w = mWriteIndexBinary;
      measurement = mMbrtJlpMeasurement;
      taskTransfer = MBRTJlpDefinition::isTaskCommandDataTransfer(mReadDeviceSetting);
    }
    if (taskTransfer) {
      readMeasurementByTaskCommand();
      return;
    }
    if (!measurement)
      return;
    size_t i = 0;
    bool stopped = status && status->isStop();
    while (!stopped) {
      int64_t n = 0;
      {
        std::lock_guard lock(unsentIndexesMutex_);
        if (mUnsentMeasurementIndexes.empty())
          break;
        if (i >= mUnsentMeasurementIndexes.size())
          i = 0;
        n = mUnsentMeasurementIndexes[i];
      }
      auto key = indexKey(MBRTSettingKeys::MBRT_INDEX_NUM_OF_UNSEND_UPDATE_EACH_TIME, n);
      bool eachTime = false;
      {
        std::lock_guard lock(mutex_);
        eachTime = mMemoryMapSection.get(key).boolValue();
      }
      auto commands = measurement->getMeasurementCommands(n);
      if (!commands) {
        raiseCommunicateError(12);
        return;
      }
      if (!commands->empty()) {
        for (const auto& command : *commands) {
          auto result = sendJlCommand(command);
          if (!result->isSuccess()) {
            MBRTDebugLog::e(mTag, "readMeasurement", DebugLog::KIND_MESSAGE,
                            {"fail send command."});
            ++raisedErrors_;
            issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{result});
            return;
          }
        }
        if (eachTime && !writeBackUnsentCount(*measurement, n, w, status))
          return;
        // With equal transfer opportunity the indexes take turns batch by batch; without it
        // the same index is asked again until it is exhausted.
        if (measurement->isTransferOpprtunity())
          ++i;
      } else {
        std::lock_guard lock(unsentIndexesMutex_);
        if (i < mUnsentMeasurementIndexes.size())
          mUnsentMeasurementIndexes.erase(mUnsentMeasurementIndexes.begin() +
                                          static_cast<std::ptrdiff_t>(i));
      }
      stopped = status && status->isStop();
    }
    // Every unsent count of the session's users is cleared in the bytes written back.
    auto users = jlpUserIDs().value_or(std::vector<int64_t>());
    auto cleared = mMemoryMapAnalyzer->setSettingInfoWriteIndexUnsend(&w, users, std::nullopt);
    if (!cleared.isSuccess()) {
      MBRTDebugLog::e(mTag, "readMeasurement", DebugLog::KIND_MESSAGE,
                      {"fail clear unsentNum.", " errorCode:", cleared.errorCode()});
      ++raisedErrors_;
      issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR",
                             platform::Array{std::make_shared<ErrorInfo>(cleared)});
      return;
    }
    std::lock_guard lock(mutex_);
    mWriteIndexBinary = w;
  });
  MBRTDebugLog::d(mTag, "readMeasurement", DebugLog::KIND_END);
}

// An index that keeps its unsent count up to date on the device gets it rewritten after each
// batch: the write index goes out, and the access is ended and started again so that the device
// takes it. False when the read must stop (the failure has been reported).
bool MBRTJlpDevice::writeBackUnsentCount(MBRTJlpMeasurement& measurement,
                                         int64_t index,
                                         platform::Data& writeIndex,
                                         const std::shared_ptr<Status>& status) {
  MBRTDebugLog::d(mTag, "readMeasurement", DebugLog::KIND_MESSAGE,
                  {"writeIndexBinary1:", writeIndex});
  ErrorInfo r = measurement.updateUnsentVitalDataNum(index, writeIndex);
  MBRTDebugLog::d(mTag, "readMeasurement", DebugLog::KIND_MESSAGE,
                  {"writeIndexBinary2:", writeIndex});
  if (r.errorCode() == 16)
    return true;
  if (!r.isSuccess()) {
    MBRTDebugLog::e(mTag, "readMeasurement", DebugLog::KIND_MESSAGE, {"fail update unsent num."});
    ++raisedErrors_;
    issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR",
                           platform::Array{std::make_shared<ErrorInfo>(r)});
    return false;
  }
  platform::Data readIndex;
  platform::Dictionary memoryMap;
  {
    std::lock_guard lock(mutex_);
    mWriteIndexBinary = writeIndex;
    readIndex = mReadIndexBinary;
    memoryMap = mMemoryMapSection;
  }
  // Each step reports its own failure; the first one ends the read.
  const uint64_t before = raisedErrors_.load();
  auto blocks =
      MBRTJlpSettingWriter::getUpdateBlocks(*mMemoryMapAnalyzer, memoryMap, writeIndex, readIndex);
  if (!mCommands->writeWriteIndexBinary(writeIndex, blocks).isSuccess() ||
      raisedErrors_.load() != before)
    return false;
  if (!mCommands->sendAccessEndCommand(status.get()).isSuccess() || raisedErrors_.load() != before)
    return false;
  return mCommands->sendAccessStartCommand().isSuccess() && raisedErrors_.load() == before;
}

void MBRTJlpDevice::readMeasurementByTaskCommand() {
  {
    std::lock_guard lock(unsentIndexesMutex_);
    if (!mUnsentMeasurementIndexes.empty())
      mUnsentMeasurementIndexes.erase(mUnsentMeasurementIndexes.begin());
  }
  // A missing personal value gives no command and nothing to read; any other failure to build
  // it has been raised by the builder.
  auto command = mCommands->createTaskCommandForReadMeasurement();
  if (!command)
    return;
  auto result = sendJlCommand(command);
  if (result->isSuccess())
    return;
  MBRTDebugLog::e(mTag, "readMeasurement", DebugLog::KIND_MESSAGE, {"fail send task command."});
  ++raisedErrors_;
  issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{result});
}

void MBRTJlpDevice::actFinishReadMeasurement() {
  std::lock_guard lock(mutex_);
  mWriteDeviceSetting = mMemoryMapAnalyzer->parseSettingInfoIndex(&mWriteIndexBinary);
}

void MBRTJlpDevice::actParseMeasurement(const platform::Value& arg) {
  if (arg.count() != 2)
    return;
  auto command = arg[size_t{1}].objectAs<ZKMJLCommand>();
  std::shared_ptr<MBRTJlpMeasurement> measurement;
  bool taskTransfer = false;
  {
    std::lock_guard lock(mutex_);
    measurement = mMbrtJlpMeasurement;
    taskTransfer = MBRTJlpDefinition::isTaskCommandDataTransfer(mReadDeviceSetting);
  }
  if (!command)
    return;
  std::optional<std::vector<MBRTJlpBlockData>> blocks;
  if (taskTransfer) {
    // The whole answer is the one-time measurement: one record of index 0.
    auto data = MBRTJlpDefinition::convertIndexData(command->getDataFromResCommandPacketData(),
                                                    mMemoryMapAnalyzer->getReverseInfo());
    if (!data) {
      MBRTDebugLog::e(mTag, "parseMeasurement", DebugLog::KIND_MESSAGE,
                      {"fail reverse measurement binary."});
      return;
    }
    MBRTJlpBlockData block;
    block.binary = *data;
    block.vitalDataIndexID = 0;
    block.totalNo = 1;
    block.ordinalNo = 1;
    std::lock_guard lock(mutex_);
    mReadByteSize = mTotalReadByteSize = static_cast<int64_t>(data->size());
    blocks = std::vector<MBRTJlpBlockData>{std::move(block)};
  } else {
    if (!measurement)
      return;
    // A record read answered with other than the bytes asked for would shift every later record
    // of its index onto the wrong bytes, or leave the last one never whole and passed over.
    if (MBRTJlpMeasurement::isReadAnswerOfAnotherSize(*command)) {
      raiseCommunicateError(MBRTJlpSettings::RESULT_CONVERT);
      return;
    }
    blocks = measurement->getMeasurementBlocks(command);
    if (!blocks)
      return;
    std::lock_guard lock(mutex_);
    if (auto data = command->getDataFromResCommandPacketData())
      mReadByteSize += static_cast<int64_t>(data->size());
  }
  int64_t total = 0;
  int64_t read = 0;
  std::shared_ptr<MBRTJlpVitalData> vitalData;
  std::vector<std::shared_ptr<MBRTResume>> resumes;
  platform::Data readIndex;
  int64_t parameter = 0;
  {
    std::lock_guard lock(mutex_);
    total = mTotalReadByteSize;
    read = mReadByteSize;
    vitalData = mVitalData;
    resumes = mResumeInfos;
    readIndex = mReadIndexBinary;
    parameter = mTransferParameter;
  }
  std::weak_ptr<MBRTJlpDevice> weak = weak_from_this();
  postMBRTHandler([weak, total, read] {
    auto self = weak.lock();
    if (!self)
      return;
    auto cb = self->mGetVitalDataCallback.lock();
    MBRTDebugLog::d(self->mTag, "parseMeasurement", DebugLog::KIND_MESSAGE,
                    {"TotalReadByteSize:", total, ", ReadByteSize:", read});
    if (cb)
      cb->onReadByteProgress(total, read);
  });
  if (blocks->empty()) {
    MBRTDebugLog::d(mTag, "parseMeasurement", DebugLog::KIND_MESSAGE, {"vitalBlock is getting."});
    return;
  }
  if (!vitalData)
    return;
  postMBRTHandler([weak, vitalData, blocks = std::move(*blocks), resumes, readIndex, parameter] {
    auto self = weak.lock();
    if (!self)
      return;
    vitalData->reportBlocks(
        blocks, resumes, readIndex, parameter,
        [&self, &vitalData](const platform::Dictionary& d, const std::shared_ptr<MBRTResume>& r,
                            const ErrorInfo& err) {
          {
            std::lock_guard lock(self->mutex_);
            self->mLostVitalDataCount = vitalData->mLostVitalDataCount;
            if (vitalData->mIsIllegalEquipment)
              self->mIsIllegalEquipment = true;
          }
          self->onReadMeasurement(d, r, err);
        });
    std::lock_guard lock(self->mutex_);
    self->mLostVitalDataCount = vitalData->mLostVitalDataCount;
  });
}

void MBRTJlpDevice::onReadMeasurement(const platform::Dictionary& vitalData,
                                      const std::shared_ptr<MBRTResume>& resumeInfo,
                                      const ErrorInfo& errorInfo) {
  std::shared_ptr<MBRTOnGetVitalDataResumeCallback> resumeCallback;
  std::shared_ptr<MBRTOnGetVitalDataCallback> recordCallback;
  int64_t total = 0;
  int64_t done = 0;
  {
    std::lock_guard lock(mutex_);
    mVitalDataCount += 1;
    total = mTotalReadNum;
    done = mVitalDataCount + mLostVitalDataCount;
    resumeCallback = mGetVitalDataCallback.lock();
    recordCallback = mMeasurementCallback.lock();
  }
  auto err = std::make_shared<ErrorInfo>(errorInfo);
  if (resumeCallback) {
    if (!errorInfo.isSuccess())
      MBRTDebugLog::w(mTag, "onReadMeasurement", DebugLog::KIND_MESSAGE,
                      {"vitalData[", done, "] is error:", errorInfo.errorCode()});
    resumeCallback->onGetVitalData(vitalData, resumeInfo, total, done, err);
  } else if (recordCallback) {
    recordCallback->onGetVitalData(vitalData, err);
  } else {
    MBRTDebugLog::w(mTag, "onReadMeasurement", DebugLog::KIND_MESSAGE, {"callback is null."});
  }
}

void MBRTJlpDevice::actFinishParseMeasurement() {
  std::shared_ptr<MBRTJlpVitalData> vitalData;
  std::vector<std::shared_ptr<MBRTResume>> resumes;
  platform::Data readIndex;
  {
    std::lock_guard lock(mutex_);
    vitalData = mVitalData;
    resumes = mResumeInfos;
    readIndex = mReadIndexBinary;
  }
  std::weak_ptr<MBRTJlpDevice> weak = weak_from_this();
  // Queued behind every record report, so the resumes move to the latest record only after the
  // application has all the records.
  postMBRTHandler([weak, vitalData, resumes, readIndex] {
    auto self = weak.lock();
    if (!self)
      return;
    if (vitalData)
      vitalData->finishResumes(resumes, readIndex);
    MBRTDebugLog::d(self->mTag, "finishParseMeasurement", DebugLog::KIND_MESSAGE, {"issue event."});
    self->issueEventAsyncWithLog("INNER_EVT_FINISH_MEASUREMENT",
                                 platform::Array{ErrorInfo::make(0)});
  });
}

void MBRTJlpDevice::actOnFinishReadMeasurement() {
  std::shared_ptr<MBRTOnGetVitalDataResumeCallback> resumeCallback;
  std::shared_ptr<MBRTOnGetVitalDataCompletedCallback> finishCallback;
  std::optional<platform::Dictionary> setting;
  std::shared_ptr<QMVTimeSetting> timeSetting;
  std::vector<std::shared_ptr<MBRTResume>> resumes;
  int64_t count = 0;
  int64_t lost = 0;
  auto error = errorInfo();
  if (!error)
    error = ErrorInfo::make(0);
  platform::Dictionary written;
  {
    std::lock_guard lock(mutex_);
    written = mWriteDeviceSetting;
    timeSetting = mTimeSetting;
    resumes = mResumeInfos;
    count = mVitalDataCount;
    lost = mLostVitalDataCount;
    resumeCallback = mGetVitalDataCallback.lock();
    if (!resumeCallback)
      finishCallback = mFinishCallback.lock();
  }
  if (error->isSuccess())
    setting = mSettings->makeDeviceSetting(written);
  std::string tag = mTag;
  postMBRTHandler([=] {
    if (resumeCallback) {
      MBRTDebugLog::i(tag, "onFinishReadMeasurement", DebugLog::KIND_MESSAGE,
                      {"VitalDataCount=", count, ",LostVitalDataCount=", lost});
      resumeCallback->onGetVitalDataCompleted(resumes, setting.value_or(platform::Dictionary()),
                                              true, error);
    } else if (finishCallback) {
      finishCallback->onGetVitalDataCompleted(setting.value_or(platform::Dictionary()), timeSetting,
                                              true, error);
    } else {
      MBRTDebugLog::w(tag, "onFinishReadMeasurement", DebugLog::KIND_MESSAGE,
                      {"callback is null."});
    }
  });
}

}  // namespace velmo
