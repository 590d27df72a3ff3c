// MBRTJlpDevice: writing device settings, the clock and the pairing user back to the device. The
// write builds on the settings read in the same communication: per user the DCI rule decides
// whose settings win, the clock is set by the device's time rule, every written user is marked as
// paired, and the result is encoded into the write index, whose changed blocks are written. After
// the access end the written index is reported in the device-setting form.
#include <chrono>
#include <limits>

#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTSettingKeys.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/dispatch/Clock.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpDevice.h"
#include "session/MBRTJlpSettingWriter.h"
#include "session/MBRTJlpSettings.h"
#include "session/MBRTJlpTimeWriter.h"
#include "session/QMVTimeSetting.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Dictionary;
using platform::Value;

namespace {

// How long the write activity holds its state at most while the error of a failed build is on
// the way.
constexpr int64_t kFailedWriteHoldMsec = 10000;

}  // namespace

// Fills the session fields that actUpdateDeviceSetting and actOnSetDeviceSetting read later. The
// array must hold, in this order, the user ids, the settings, the time setting and the boxed
// callback. When checkEventArgs rejects it, no field changes and the values of an earlier request
// stay in place.
void MBRTJlpDevice::actSetArgSetDeviceSetting(const Value& arg) {
  MBRTDebugLog::d(mTag, "setArgSetDeviceSetting", DebugLog::KIND_START);
  if (!StateMachine::checkEventArgs(
          {ArgType::array(), ArgType::dictionary(), ArgType::object<QMVTimeSetting>(),
           ArgType::object<MBRTCallbackBox<MBRTOnSetDeviceSettingCallback>>()},
          arg))
    return;
  std::lock_guard lock(mutex_);
  if (const auto* ids = arg[size_t{0}].asArray())
    mUserIDs = *ids;
  else
    mUserIDs.reset();
  const Dictionary* setting = arg[size_t{1}].asDictionary();
  mWriteDeviceSetting = setting ? *setting : Dictionary();
  mTimeSetting = arg[size_t{2}].objectAs<QMVTimeSetting>();
  mSetDeviceSettingCallback = unboxCallback<MBRTOnSetDeviceSettingCallback>(arg[size_t{3}]);
  // Ids in mUserIDsOldApi win over those just taken from the event, so this has to come after the
  // assignment above.
  if (mUserIDsOldApi)
    mUserIDs = mUserIDsOldApi;
  // A flag left over from an earlier failed build would make actWriteWriteIndex hold its state and
  // send nothing for this request.
  mSettingWriteFailed = false;
  MBRTDebugLog::v(mTag, "setArgSetDeviceSetting", DebugLog::KIND_END);
}

// Works on local copies taken under the mutex and puts results back under short locks, so the
// rules and the encoding run without holding it. The order matters: the settings must be final
// before they are encoded, and the encoding must be complete before the checksums are set.
// mWriteIndexBinary is replaced only on the last step, so a failure leaves the previous image as
// it was.
void MBRTJlpDevice::actUpdateDeviceSetting() {
  MBRTDebugLog::d(mTag, "updateDeviceSetting", DebugLog::KIND_START);
  Dictionary read;
  Dictionary write;
  platform::Data readIndex;
  platform::Data writeIndex;
  std::shared_ptr<QMVTimeSetting> timeSetting;
  std::optional<std::string> serial;
  int64_t mode = 0;
  uint64_t accessStart = 0;
  {
    std::lock_guard lock(mutex_);
    read = mReadDeviceSetting;
    write = mWriteDeviceSetting;
    readIndex = mReadIndexBinary;
    writeIndex = mWriteIndexBinary;
    timeSetting = mTimeSetting;
    serial = mSerialID;
    mode = mConnectMode;
    accessStart = mTimeStampOfAccessStart;
  }
  // Both forms of the read are needed: the rules take the parsed settings, and the image starts
  // from the raw index. A parse that yields nothing still passes the first test, because
  // actParseReadIndex then stores an empty entry under "0".
  if (read.empty() || readIndex.empty()) {
    MBRTDebugLog::e(mTag, "updateDeviceSetting", DebugLog::KIND_MESSAGE, {"readIndex is null."});
    return;
  }

  MBRTJlpSettingWriter::updateSettingWithDCI(
      write, read, mode, [&serial](const std::string& userKey) -> std::optional<int64_t> {
        // Without a serial there is nothing to look up, and the rule gets no value at all. With
        // one, -1 is passed as the default, so a missing entry stays distinct from a missing
        // serial.
        if (!serial)
          return std::nullopt;
        return MBRTRegisteredDeviceManager::getLongLong(
            *serial, std::string(MBRTRegisteredDeviceManager::KEY_DCI) + userKey, -1);
      });
  if (timeSetting) {
    MBRTJlpTimeWriter::Clock clock;
    clock.adjusted = modelSectionValue(MBRTSettingKeys::MBRT_ADJUST_UPDATE_TIME).boolValue();
    clock.adjustMsec = MBRTJlpSettingWriter::getAdjustUpdateTime(mUserDefaults.get());
    auto now = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(platform::Clock::monotonicNow())
            .count());
    // Whole seconds since the access start, rounded down: 2,500,000,000 ns gives 2. The
    // subtraction is unsigned, so a start later than now would wrap to a huge number; the
    // comparison turns that case into 0.
    clock.elapsedSec =
        now >= accessStart ? static_cast<int64_t>((now - accessStart) / 1000000000u) : int64_t{0};
    auto adjusted =
        MBRTJlpTimeWriter::updateTimeSetting(write, read, *timeSetting, *mMemoryMapAnalyzer, clock);
    // mAdjustUpdateTime keeps its former value when the time rule returns nothing.
    if (adjusted) {
      std::lock_guard lock(mutex_);
      mAdjustUpdateTime = adjusted;
    }
  }
  // Has to run before the encoding, since a mark set afterwards would be missing from the image.
  MBRTJlpSettingWriter::updatePairingUserId(write, jlpUserIDs(), *mMemoryMapAnalyzer);
  {
    std::lock_guard lock(mutex_);
    mWriteDeviceSetting = write;
  }

  // A second write in the same communication builds on the first.
  platform::Data image = writeIndex.empty() ? readIndex : writeIndex;
  // The settings are encoded over a full copy of an existing index, so bytes the encoder does not
  // touch keep the values they had there.
  ErrorInfo encoded = mMemoryMapAnalyzer->setSettingInfoWriteIndex(
      &image, Value(mSettings->makeDeviceSetting(write)));
  if (!encoded.isSuccess()) {
    MBRTDebugLog::e(mTag, "updateDeviceSetting", DebugLog::KIND_MESSAGE,
                    {"fail set writeIndex.", " errorCode:", encoded.toString()});
    {
      // The flag is set before the error is posted, so the write activity can already see it, and
      // the inner block ends first so that posting happens without the mutex held.
      std::lock_guard lock(mutex_);
      mSettingWriteFailed = true;
    }
    jlpPostCommunicateError(encoded);
    return;
  }
  // Follows the encoding because sums taken earlier would describe the old bytes.
  ErrorInfo sums = mMemoryMapAnalyzer->setSettingInfoWriteIndexCheckSum(&image);
  if (!sums.isSuccess()) {
    MBRTDebugLog::e(mTag, "updateDeviceSetting", DebugLog::KIND_MESSAGE,
                    {"fail set checkSum.", " errorCode:", sums.toString()});
    {
      std::lock_guard lock(mutex_);
      mSettingWriteFailed = true;
    }
    jlpPostCommunicateError(sums);
    return;
  }
  std::lock_guard lock(mutex_);
  mWriteIndexBinary = image;
  MBRTDebugLog::v(mTag, "updateDeviceSetting", DebugLog::KIND_END);
}

// Sends the image that actUpdateDeviceSetting left in mWriteIndexBinary. The fields are copied
// under the mutex first, so it is free while the commands run inside runActivity.
void MBRTJlpDevice::actWriteWriteIndex(const std::shared_ptr<Status>& status) {
  MBRTDebugLog::d(mTag, "writeWriteIndex", DebugLog::KIND_START);
  platform::Data writeIndex;
  platform::Data readIndex;
  Dictionary memoryMap;
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    writeIndex = mWriteIndexBinary;
    readIndex = mReadIndexBinary;
    memoryMap = mMemoryMapSection;
    failed = mSettingWriteFailed;
  }
  if (failed) {
    // The index could not be built and its error is on the way: an index left from before is
    // not sent in its place.
    if (status)
      status->waitStop(kFailedWriteHoldMsec);
    return;
  }
  runActivity(status, [&] {
    // The read index serves as the base for finding changed blocks, also on a second write in the
    // same communication, whose image already contains the first write's changes.
    auto blocks = MBRTJlpSettingWriter::getUpdateBlocks(*mMemoryMapAnalyzer, memoryMap, writeIndex,
                                                        readIndex);
    mCommands->writeWriteIndexBinary(
        writeIndex.empty() ? std::nullopt : std::optional<platform::Data>(writeIndex), blocks);
  });
  MBRTDebugLog::v(mTag, "writeWriteIndex", DebugLog::KIND_END);
}

// The model must support iBeacon, otherwise the answer is false whatever else is stored. After
// that the decision rests on the parameters, the connect mode and whether a proximity UUID is
// already registered under this serial; no serial counts as not stored.
bool MBRTJlpDevice::requestIBeaconInfo() const {
  std::optional<std::string> serial;
  int64_t mode = 0;
  Dictionary parameter;
  {
    std::lock_guard lock(mutex_);
    serial = mSerialID;
    mode = mConnectMode;
    parameter = mParameter;
  }
  Dictionary model = modelSection();
  if (!model.get(MBRTSettingKeys::MBRT_I_BEACON).boolValue())
    return false;
  bool stored = serial && !MBRTRegisteredDeviceManager::getString(
                               *serial, MBRTRegisteredDeviceManager::KEY_IBEACON_PROXIMITY_UUID, "")
                               .empty();
  return MBRTJlpTimeWriter::requestIBeaconInfo(model, parameter, stored, mode);
}

// Tests the same two conditions by which actGetDeviceDetails picks its keys. Keep both in step: a
// condition added only here would lead to a request with an empty key list.
bool MBRTJlpDevice::needGetDeviceDetails() const {
  return requestIBeaconInfo() ||
         modelSectionValue(MBRTSettingKeys::MBRT_FIRMWARE_UPDATE).boolValue();
}

// Asks the link for the details and returns without waiting for the values. Both key groups may be
// requested together, which gives five keys.
void MBRTJlpDevice::actGetDeviceDetails() {
  MBRTDebugLog::d(mTag, "getDeviceDetails", DebugLog::KIND_START);
  std::vector<std::string> keys;
  if (requestIBeaconInfo())
    keys.insert(keys.end(),
                {"I_BEACON_PROXIMITY_UUID", "I_BEACON_MAJOR_VALUE", "I_BEACON_MINOR_VALUE"});
  if (modelSectionValue(MBRTSettingKeys::MBRT_FIRMWARE_UPDATE).boolValue())
    keys.insert(keys.end(), {"FIRMWARE_REVISION", "SOFTWARE_REVISION"});
  auto link = getJlpApi();
  // Without a link, or when the link refuses the request, no answer would ever leave the state.
  if (!link) {
    MBRTDebugLog::e(mTag, "getDeviceDetails", DebugLog::KIND_MESSAGE, {"jlpApi is null."});
    raiseCommunicateError(1);
    return;
  }
  auto result = link->getDeviceDetailsWithKey(shared_from_this(), keys);
  // A null result counts as accepted; only a result that carries an error ends the communication
  // here.
  if (result && !result->isSuccess()) {
    MBRTDebugLog::e(mTag, "getDeviceDetails", DebugLog::KIND_MESSAGE,
                    {"fail get deviceDetails. errorCode:", result->toString()});
    jlpPostCommunicateError(*result);
    return;
  }
  MBRTDebugLog::v(mTag, "getDeviceDetails", DebugLog::KIND_END);
}

// Replaces the requested settings with those decoded from the image, so the report in
// actOnSetDeviceSetting shows what the index really holds rather than what was asked for.
void MBRTJlpDevice::actParseWriteIndex() {
  MBRTDebugLog::d(mTag, "parseWriteIndex", DebugLog::KIND_START);
  std::lock_guard lock(mutex_);
  mWriteDeviceSetting = mMemoryMapAnalyzer->parseSettingInfoIndex(&mWriteIndexBinary);
  MBRTDebugLog::v(mTag, "parseWriteIndex", DebugLog::KIND_END);
}

// Reports the outcome of the write to one receiver: the settings callback if it still exists,
// otherwise the finish callback. Settings are handed over only when the access end was sent and
// the session has no error; in the other cases the receiver gets an empty dictionary together with
// the error.
void MBRTJlpDevice::actOnSetDeviceSetting() {
  MBRTDebugLog::d(mTag, "onSetDeviceSetting", DebugLog::KIND_START);
  const bool sent = isSentAccessEnd();
  std::shared_ptr<QMVTimeSetting> timeSetting;
  std::shared_ptr<MBRTOnSetDeviceSettingCallback> setCallback;
  std::shared_ptr<MBRTOnGetVitalDataCompletedCallback> finishCallback;
  std::shared_ptr<ErrorInfo> error;
  Dictionary written;
  {
    std::lock_guard lock(mutex_);
    timeSetting = mTimeSetting;
    setCallback = mSetDeviceSettingCallback.lock();
    if (!setCallback)
      finishCallback = mFinishCallback.lock();
    // A session without a recorded error is given code 0, so error is never null below.
    error = mErrorInfo ? mErrorInfo : ErrorInfo::make(0);
    written = mWriteDeviceSetting;
  }
  std::optional<Dictionary> setting;
  if (sent) {
    if (error->isSuccess())
      setting = mSettings->makeDeviceSetting(written);
  } else {
    // A settings write whose access end never left the phone is still answered, with the
    // session's error (or code 1 when the write simply could not be finished).
    if (!timeSetting)
      return;
    if (error->isSuccess())
      error = ErrorInfo::make(1);
    MBRTDebugLog::w(mTag, "onSetDeviceSetting", DebugLog::KIND_MESSAGE,
                    {"accessEnd is not sent. errorCode:", error->toString()});
  }
  {
    // Answered once: a later report finds no receiver.
    std::lock_guard lock(mutex_);
    if (setCallback)
      mSetDeviceSettingCallback.reset();
  }
  const bool isSetting = timeSetting ? timeSetting->isSetting : false;
  std::string tag = mTag;
  // The lambda captures copies and not the session, so it does not depend on the session still
  // existing when it runs. The shared pointers keep the chosen receiver alive until then.
  postMBRTHandler([tag, setCallback, finishCallback, setting, timeSetting, isSetting, error] {
    if (setCallback) {
      MBRTDebugLog::i(tag, "onSetDeviceSetting:callback.onSetDeviceSetting", DebugLog::KIND_MESSAGE,
                      {"isTimeSetting:", isSetting, " ", error->toString()});
      setCallback->onSetDeviceSetting(setting.value_or(Dictionary()), isSetting, error);
    } else if (finishCallback) {
      MBRTDebugLog::i(tag, "onSetDeviceSetting:callback.onGetVitalDataCompleted",
                      DebugLog::KIND_MESSAGE, {error->toString()});
      finishCallback->onGetVitalDataCompleted(setting.value_or(Dictionary()), timeSetting, false,
                                              error);
    } else {
      MBRTDebugLog::w(tag, "onSetDeviceSetting", DebugLog::KIND_MESSAGE, {"callback is null."});
    }
  });
  MBRTDebugLog::v(mTag, "onSetDeviceSetting", DebugLog::KIND_END);
}

}  // namespace velmo
