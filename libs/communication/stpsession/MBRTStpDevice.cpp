/*
 * Turns each application call into an event for the session's state machine and carries results
 * back through callbacks. A request checks the link device first, then its own arguments, and is
 * then issued synchronously, so the returned code says whether the machine took the event and not
 * how the work ended. Link state changes and communication errors enter the same machine as
 * asynchronous events. Records and settings gather in the session's fields, with users keyed by
 * decimal text and settings by hexadecimal text. Records go out on the serial queue, which is
 * created together with the machine on its first use.
 */
#include "stpsession/MBRTStpDevice.h"

#include <cinttypes>
#include <cstdio>

#include "api/EquipmentSettingEntry.h"
#include "api/MBRTCommunicationLibrary.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTResume.h"
#include "api/MBRTSettingKeys.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "stpsession/MBRTStpSigCallbackBase.h"
#include "tracking/BQRecord.h"
#include "tracking/BigQueryREST.h"
#include "tracking/MBRTTrackingData.h"
#include "tracking/MBRTTrackingKeys.h"
#include "tracking/TelemetrySettings.h"
#include "util/MBRTDebugLog.h"
#include "util/QMVGCDHelper.h"

namespace velmo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTStpDeviceTag = "MBRTStpDevice";
// The constructor's size setting and sendBigQuery both use this data set and table pair, so a
// change here affects both calls alike.
constexpr const char* kMBRTStpDeviceDataSet = "ds_TANDRY_BLE";
constexpr const char* kMBRTStpDeviceTable = "tbl_TANDRY_BLE";

// Key form for user numbers in the setting and vital-data dictionaries: user 1 is stored under
// "1". The integer overloads of setOutDeviceSettingsWithUserID also use it to turn a value into
// text.
std::string decimalKey(int64_t v) {
  return std::to_string(v);
}

// Key form for device-setting identifiers: lower-case hexadecimal without prefix or padding, so
// 0x1021 becomes "1021" and 0x21808001 becomes "21808001". Writers and readers must both use it or
// lookups miss. A 64-bit value needs at most 16 digits and the terminator, which fits the buffer.
std::string hexKey(int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%" PRIx64, static_cast<uint64_t>(v));
  return buf;
}

// Boxes a callback as an object so that it can travel inside an event's argument array. The holder
// owns the callback for as long as the argument list exists, while the session's own fields are
// weak. The application therefore has to keep its callback object alive until the outcome has
// arrived.
template <typename T>
Value holderValue(std::shared_ptr<T> callback) {
  return Value(std::make_shared<MBRTCallbackHolder<T>>(std::move(callback)));
}

}  // namespace

// Does only what is possible before a shared_ptr owns the object; make calls finishInit for the
// rest.
MBRTStpDevice::MBRTStpDevice(std::shared_ptr<ZKMDevice> device, int64_t profile)
    : mProfile_(profile), mZkmDevice_(std::move(device)) {
  // Without an access object, or when it offers no standard-mode interface, this stays null and
  // checkDevice refuses the requests that call it.
  mZkmStpDevice_ = mZkmDevice_ ? mZkmDevice_->getStpApi() : nullptr;
  initVariable();
  BigQueryREST::setTankingMaxSize(20, TelemetrySettings::projectName(), kMBRTStpDeviceDataSet,
                                  kMBRTStpDeviceTable);
}

MBRTStpDevice::~MBRTStpDevice() = default;

// Second construction step, run by make once a shared_ptr owns the session. shared_from_this would
// throw in the constructor, and a virtual call there would reach the base's
// initCommunicationProperty instead of the subclass's.
void MBRTStpDevice::finishInit() {
  initCommunicationProperty();
  if (mZkmDevice_)
    mZkmDevice_->setOnDeviceStateChangeCallback(shared_from_this());
  mConnectionState_ = 1;
  mConnectMode_ = 0;
}

// Puts the per-session data back to its starting values. The profile number, the device objects,
// the connection state and the connect mode are not touched here.
void MBRTStpDevice::initVariable() {
  mProductIndex_.clear();
  // No value means no user filter, which differs from an empty list:
  // setOutDeviceSettingsWithUserID then keeps every user, whereas an empty list would let only
  // user 0 through.
  mUserIds_.reset();
  mInDeviceSetting_.reset();
  mOutDeviceSetting_.reset();
  mResumeInfos_.clear();
  mHasResumeRequest_ = false;
  mOnConnectStateChangeCallback_.reset();
  mOnGetProductIndexCallback_.reset();
  mOnGetDeviceSettingCallback_.reset();
  mOnGetVitalDataCallback_.reset();
  mOnGetVitalDataCompletedCallback_.reset();
  mOnGetVitalDataResumeCallback_.reset();
  mOnSetDeviceSettingCallback_.reset();
  mVitalDataCount_ = 0;
  mLostVitalDataCount_ = 0;
  mGetVitalDataCompletedFlag_ = false;
  mUserCancelFlg_ = false;
  mDeviceName_ = "undefined";
  {
    // The custom dimensions have their own mutex, also taken by sendBigQuery, so the clearing
    // cannot overlap with the read there.
    std::lock_guard lock(customDimensionMutex_);
    mCustomDimension_.clear();
  }
  // A fresh object with code 0, so an ErrorInfo handed out earlier is not altered by the reset.
  mErrorInfo_ = std::make_shared<ErrorInfo>(0);
  mCommunicationStartTime_.reset();
  mBatteryLevel_.reset();
  mGetVitalDataRetryMax_ = 2;
  mCurrentTimeWriteFailed_ = false;
}

// The base hook only writes a log line, using the concrete class's tag because logTag is virtual.
// Subclasses override it for their own preparation.
void MBRTStpDevice::initCommunicationProperty() {
  MBRTDebugLog::d(logTag(), "initCommunicationProperty", DebugLog::KIND_START_END);
}

// ---------------------------------------------------------------------------------------------
// Public operations.

ErrorInfoPtr MBRTStpDevice::checkDevice() const {
  if (!mZkmStpDevice_) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "checkDevice", DebugLog::KIND_MESSAGE,
                    {"ZKMDevice is null."});
    return ErrorInfo::make(RESULT_NO_DEVICE);
  }
  return nullptr;
}

// Waits for the machine's verdict on the event: success gives 0, any other result gives 16. The
// first command also builds the machine, through getStateMachine.
ErrorInfoPtr MBRTStpDevice::issueCommand(const char* event, const Value& arg) {
  if (issueEventSyncWithLog(Value(event), arg))
    return ErrorInfo::make(RESULT_ACCEPTED);
  MBRTDebugLog::w(kMBRTStpDeviceTag, "issueCommand", DebugLog::KIND_MESSAGE, {"can not call."});
  return ErrorInfo::make(RESULT_CAN_NOT_CALL);
}

// A missing callback is refused before the machine sees the event, so a bad call leaves its state
// alone. The device check comes first, so with both missing the answer is 1 and not 2. The
// argument order is mode, timeout, callback, and the code handling the event has to read it in
// that order.
ErrorInfoPtr MBRTStpDevice::connect(int64_t mode,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> callback) {
  if (auto error = checkDevice())
    return error;
  if (!callback) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "connect", DebugLog::KIND_MESSAGE, {"argument is null."});
    return ErrorInfo::make(RESULT_ILLEGAL_ARGUMENT);
  }
  return issueCommand("CMD_CONNECT",
                      Value(Array{Value(mode), Value(timeout), holderValue(std::move(callback))}));
}

// The log callback is not used; the call behaves like the three-argument form.
ErrorInfoPtr MBRTStpDevice::connect(int64_t mode,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> callback,
                                    CallbackPtr<MBRTOnGetCommunicateLogCallback>) {
  return connect(mode, timeout, std::move(callback));
}

// The user hash is not passed on; mode, timeout and callback alone form the request.
ErrorInfoPtr MBRTStpDevice::connect(int64_t mode,
                                    const platform::Data&,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> callback) {
  return connect(mode, timeout, std::move(callback));
}

ErrorInfoPtr MBRTStpDevice::connect(int64_t mode,
                                    const platform::Data&,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> callback,
                                    CallbackPtr<MBRTOnGetCommunicateLogCallback>) {
  return connect(mode, timeout, std::move(callback));
}

ErrorInfoPtr MBRTStpDevice::connectCancel() {
  if (auto error = checkDevice())
    return error;
  return issueCommand("CMD_DISCONNECT", Value(Array{}));
}

// The flag has no effect.
ErrorInfoPtr MBRTStpDevice::connectCancel(bool) {
  return connectCancel();
}

// The explicit optional selects the overload below. Passing the plain dictionary would match this
// method again and recurse without end. The getDeviceSetting, getVitalData and setDeviceSetting
// forms that take plain arguments wrap them for the same reason.
ErrorInfoPtr MBRTStpDevice::setDeviceParameter(const Dictionary& parameter) {
  return setDeviceParameter(std::optional<Dictionary>(parameter));
}

ErrorInfoPtr MBRTStpDevice::setDeviceParameter(const std::optional<Dictionary>& parameter) {
  if (auto error = checkDevice())
    return error;
  if (!parameter) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "setDeviceParameter", DebugLog::KIND_MESSAGE,
                    {"parameter is null."});
    return ErrorInfo::make(RESULT_ACCEPTED);
  }
  return issueCommand("CMD_SET_DEVICE_PARAMETER", Value(Array{Value(*parameter)}));
}

// Asks the access object directly instead of the machine, so the answer can differ from
// mConnectionState. Without an access object it is 0, a value that onDeviceStateChange does not
// map to an event.
int64_t MBRTStpDevice::getDeviceState() {
  if (!mZkmDevice_) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "getDeviceState", DebugLog::KIND_MESSAGE,
                    {"ZKMDevice is null."});
    return 0;
  }
  return mZkmDevice_->getDeviceState();
}

ErrorInfoPtr MBRTStpDevice::getProductIndex(CallbackPtr<MBRTOnGetProductIndexCallback> callback) {
  if (auto error = checkDevice())
    return error;
  if (!callback) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "getProductIndex", DebugLog::KIND_MESSAGE,
                    {"callback is null."});
    return ErrorInfo::make(RESULT_ILLEGAL_ARGUMENT);
  }
  return issueCommand("CMD_GET_PRODUCT_INDEX", Value(Array{holderValue(std::move(callback))}));
}

ErrorInfoPtr MBRTStpDevice::getDeviceSetting(CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) {
  return getDeviceSetting(std::optional<Array>(), std::move(callback));
}

ErrorInfoPtr MBRTStpDevice::getDeviceSetting(const Array& userNumbers,
                                             CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) {
  return getDeviceSetting(std::optional<Array>(userNumbers), std::move(callback));
}

ErrorInfoPtr MBRTStpDevice::getDeviceSetting(const std::optional<Array>& userNumbers,
                                             CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) {
  if (auto error = checkDevice())
    return error;
  if (!callback) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "getDeviceSetting", DebugLog::KIND_MESSAGE,
                    {"callback is null."});
    return ErrorInfo::make(RESULT_ILLEGAL_ARGUMENT);
  }
  // A missing user list travels as the null value, which keeps the callback at index 1 in both
  // cases.
  return issueCommand("CMD_GET_DEVICE_SETTING",
                      Value(Array{userNumbers ? Value(*userNumbers) : Value::null(),
                                  holderValue(std::move(callback))}));
}

ErrorInfoPtr MBRTStpDevice::getVitalData(
    const Array& userNumbers,
    const Dictionary& deviceSetting,
    CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
    CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback) {
  return getVitalData(std::optional<Array>(userNumbers), std::optional<Dictionary>(deviceSetting),
                      std::move(vitalDataCallback), std::move(completedCallback));
}

// A false fromOldData is only logged; the read goes ahead exactly as in the four-argument form.
ErrorInfoPtr MBRTStpDevice::getVitalData(
    const Array& userNumbers,
    const Dictionary& deviceSetting,
    CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
    CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback,
    bool fromOldData) {
  if (!fromOldData)
    MBRTDebugLog::w(kMBRTStpDeviceTag, "getVitalData", DebugLog::KIND_MESSAGE,
                    {"not support from new data."});
  return getVitalData(userNumbers, deviceSetting, std::move(vitalDataCallback),
                      std::move(completedCallback));
}

ErrorInfoPtr MBRTStpDevice::getVitalData(
    const std::optional<Array>& userNumbers,
    const std::optional<Dictionary>& deviceSetting,
    CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
    CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback) {
  if (auto error = checkDevice())
    return error;
  if (!vitalDataCallback || !completedCallback) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "getVitalData", DebugLog::KIND_MESSAGE,
                    {"callback is null."});
    return ErrorInfo::make(RESULT_ILLEGAL_ARGUMENT);
  }
  // Each entry must be a number and not negative. The list {1, 2} passes, while {1, -1} or a text
  // "1" refuses the whole request with code 2. An empty list passes, since there is nothing to
  // reject. isNumber is tested first so that only numbers are converted.
  if (userNumbers) {
    for (const Value& user : *userNumbers) {
      if (!user.isNumber() || user.longLongValue() < 0) {
        MBRTDebugLog::e(kMBRTStpDeviceTag, "getVitalData", DebugLog::KIND_MESSAGE,
                        {"userIds is illegal."});
        return ErrorInfo::make(RESULT_ILLEGAL_ARGUMENT);
      }
    }
  }
  // Four fixed positions: users, settings, record callback, completion callback. Null values stand
  // in for missing users or settings so that the callbacks do not shift.
  return issueCommand("CMD_READ_MEASUREMENT",
                      Value(Array{userNumbers ? Value(*userNumbers) : Value::null(),
                                  deviceSetting ? Value(*deviceSetting) : Value::null(),
                                  holderValue(std::move(vitalDataCallback)),
                                  holderValue(std::move(completedCallback))}));
}

ErrorInfoPtr MBRTStpDevice::getVitalData(
    int64_t params,
    const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
    CallbackPtr<MBRTOnGetVitalDataResumeCallback> callback) {
  if (auto error = checkDevice())
    return error;
  // Null entries are left out for the duplicate check only. With {user 1, null, user 2} the check
  // sees two records, while the command below carries three entries with a null value in the
  // middle.
  std::vector<std::shared_ptr<MBRTResume>> present;
  for (const auto& r : resumeInfos)
    if (r)
      present.push_back(r);
  // A missing callback and a positive duplicate check share one log message and code 2, so the log
  // alone does not tell them apart.
  if (!callback || MBRTResume::checkDupricateResumeInfosUser(present)) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "getVitalData", DebugLog::KIND_MESSAGE,
                    {"argument is null."});
    return ErrorInfo::make(RESULT_ILLEGAL_ARGUMENT);
  }
  // Zero only causes a warning. The value of params is not part of the command, so it does not
  // change what is read.
  if (params == 0)
    MBRTDebugLog::w(kMBRTStpDeviceTag, "getVitalData", DebugLog::KIND_MESSAGE,
                    {"not support parameter."});
  Array records;
  for (const auto& r : resumeInfos)
    records.push_back(r ? Value(r) : Value::null());
  return issueCommand("CMD_READ_MEASUREMENT_RSM",
                      Value(Array{Value(std::move(records)), holderValue(std::move(callback))}));
}

// A null record becomes a list with one null entry, not an empty list.
ErrorInfoPtr MBRTStpDevice::getVitalData(int64_t params,
                                         std::shared_ptr<MBRTResume> resumeInfo,
                                         CallbackPtr<MBRTOnGetVitalDataResumeCallback> callback) {
  return getVitalData(params, std::vector<std::shared_ptr<MBRTResume>>{std::move(resumeInfo)},
                      std::move(callback));
}

// The four getVitalDataCompleted forms answer 0 at once. They post no event and do not check the
// device, so the answer is the same in any state, even without a link device.
ErrorInfoPtr MBRTStpDevice::getVitalDataCompleted(const Dictionary&) {
  return ErrorInfo::make(RESULT_ACCEPTED);
}
ErrorInfoPtr MBRTStpDevice::getVitalDataCompleted(const Dictionary&, bool) {
  return ErrorInfo::make(RESULT_ACCEPTED);
}
ErrorInfoPtr MBRTStpDevice::getVitalDataCompleted(const Dictionary&,
                                                  std::shared_ptr<QMVTimeSetting>) {
  return ErrorInfo::make(RESULT_ACCEPTED);
}
ErrorInfoPtr MBRTStpDevice::getVitalDataCompleted(const Dictionary&,
                                                  std::shared_ptr<QMVTimeSetting>,
                                                  bool) {
  return ErrorInfo::make(RESULT_ACCEPTED);
}

ErrorInfoPtr MBRTStpDevice::setDeviceSetting(const Array& userNumbers,
                                             const Dictionary& deviceSetting,
                                             CallbackPtr<MBRTOnSetDeviceSettingCallback> callback) {
  return setDeviceSetting(std::optional<Array>(userNumbers), deviceSetting, std::move(callback));
}

ErrorInfoPtr MBRTStpDevice::setDeviceSetting(const std::optional<Array>& userNumbers,
                                             const Dictionary& deviceSetting,
                                             CallbackPtr<MBRTOnSetDeviceSettingCallback> callback) {
  if (auto error = checkDevice())
    return error;
  if (!callback) {
    MBRTDebugLog::e(kMBRTStpDeviceTag, "setDeviceSetting", DebugLog::KIND_MESSAGE,
                    {"callback is null."});
    return ErrorInfo::make(RESULT_ILLEGAL_ARGUMENT);
  }
  MBRTDebugLog::d(kMBRTStpDeviceTag, "setDeviceSetting", DebugLog::KIND_MESSAGE,
                  {Value(deviceSetting)});
  return issueCommand("CMD_SET_DEVICE_SETTING",
                      Value(Array{userNumbers ? Value(*userNumbers) : Value::null(),
                                  holderValue(std::move(callback))}));
}

// Translates the access object's state numbers into machine events; a number outside 1 to 4 is
// ignored. The event is posted asynchronously, so the notifying thread does not wait for the
// machine. The old state and the event number are not used.
void MBRTStpDevice::onDeviceStateChange(int64_t,
                                        int64_t newState,
                                        int64_t,
                                        const std::shared_ptr<ErrorInfo>& reason) {
  const char* event = nullptr;
  switch (newState) {
    case 1:
      event = "EVT_DISCONNECTED";
      break;
    case 2:
      event = "EVT_CONNECTING";
      break;
    case 3:
      event = "EVT_CONNECTED";
      break;
    case 4:
      event = "EVT_DISCONNECTING";
      break;
    default:
      return;
  }
  // The event's argument list thus holds an ErrorInfo even when the access object gave no reason.
  auto errStatus = reason ? reason : std::make_shared<ErrorInfo>(1);
  issueEventAsyncWithLog(Value(event), Value(Array{Value(errStatus)}));
}

// ---------------------------------------------------------------------------------------------
// Machine access.

std::shared_ptr<StateMachine> MBRTStpDevice::getStateMachine() {
  std::lock_guard lock(machineMutex_);
  if (!mStateMachine_) {
    mMbrtSerialQueue_ = QMVGCDHelper::serialQueueWithLabel(std::string("MBRTStpDeviceHandler"));
    initStateMachine();
  }
  return mStateMachine_;
}

// The queue pointer is copied under the lock and used after releasing it, so the lock is not held
// during the submission. Before the first getStateMachine call there is no queue and the task is
// dropped.
void MBRTStpDevice::postMBRTHandler(std::function<void()> task) {
  std::shared_ptr<platform::DispatchQueue> queue;
  {
    std::lock_guard lock(machineMutex_);
    queue = mMbrtSerialQueue_;
  }
  if (queue)
    queue->async(std::move(task));
}

bool MBRTStpDevice::issueEventSync(const Value& event, const Value& arg) {
  return getStateMachine()->issueEventSync(event, arg) == StateMachine::ISSUE_RESULT_SUCCESS();
}

// Like issueEventSync, but also reports the event and its raw result code to eventCallback when
// one is set, whether or not the machine accepted it.
bool MBRTStpDevice::issueEventSyncWithLog(const Value& event, const Value& arg) {
  int64_t result = getStateMachine()->issueEventSync(event, arg);
  if (eventCallback)
    eventCallback(event, result);
  return result == StateMachine::ISSUE_RESULT_SUCCESS();
}

void MBRTStpDevice::issueEventAsync(const Value& event, const Value& arg) {
  getStateMachine()->issueEventAsync(event, arg);
}

void MBRTStpDevice::issueEventAsyncWithLog(const Value& event, const Value& arg) {
  auto machine = getStateMachine();
  machine->issueEventAsync(event, arg, eventCallback);
}

// Reports a failure to the machine without waiting. A null error is sent as a null value, so the
// argument list has one element either way.
void MBRTStpDevice::sendConnectCancelEvent(std::shared_ptr<ErrorInfo> errorInfo) {
  issueEventAsyncWithLog(Value("INNER_EVT_COMMUNICATE_ERROR"),
                         Value(Array{errorInfo ? Value(errorInfo) : Value::null()}));
}

// ---------------------------------------------------------------------------------------------
// Records and settings.

std::shared_ptr<MBRTResume> MBRTStpDevice::copyResume(
    const std::shared_ptr<MBRTResume>& resume) const {
  return resume ? resume->documentCopy() : nullptr;
}

// Counts a record, adds the session's data to a copy and queues the delivery. Without a dictionary
// nothing is counted or delivered. The counters and fields are read here on the calling thread;
// the queued task uses only its captured values, so later changes to the session do not alter a
// record already queued.
void MBRTStpDevice::callOnGetVitalDataCallback(const std::optional<Dictionary>& vitalData,
                                               int64_t totalReadNum) {
  if (!vitalData)
    return;
  Dictionary data = *vitalData;
  data.set("serialId", Value(mProductIndex_));
  // If no start time was noted, the current time is used, so the field is present in every
  // delivered record.
  data.set("communicationStartTime",
           Value(mCommunicationStartTime_ ? *mCommunicationStartTime_ : platform::Clock::now()));
  mVitalDataCount_ += 1;
  // Lost records count as read, so that progress can reach the total. The third delivered record
  // after one lost record gives 3 + 1 = 4.
  int64_t readNum = static_cast<int64_t>(mVitalDataCount_) + mLostVitalDataCount_;

  std::shared_ptr<MBRTResume> resume;
  // Picks the first resume record whose user number is a key of this dictionary: a record under
  // "2" goes with the resume record of user 2. Without a match the application gets a null resume
  // record.
  for (const auto& r : mResumeInfos_) {
    if (vitalData->contains(decimalKey(r->getUserId()))) {
      resume = copyResume(r);
      break;
    }
  }
  // Locking here turns the weak references into strong ones that the task captures, so a callback
  // alive now stays alive until its delivery has run.
  auto plain = mOnGetVitalDataCallback_.lock();
  auto resumeCallback = mOnGetVitalDataResumeCallback_.lock();
  postMBRTHandler([plain, resumeCallback, data, resume, totalReadNum, readNum] {
    auto error = std::make_shared<ErrorInfo>(0);
    // The plain callback takes precedence; the resume callback is used only when the plain one is
    // absent or gone. If neither is left, the record is just logged, though it has already been
    // counted.
    if (plain) {
      plain->onGetVitalData(data, error);
    } else if (resumeCallback) {
      resumeCallback->onGetVitalData(data, resume, totalReadNum, readNum, error);
    } else {
      MBRTDebugLog::w(kMBRTStpDeviceTag, "onFinishReadMeasurement", DebugLog::KIND_MESSAGE,
                      {"callback is null."});
    }
  });
}

// Stores one setting under user and identifier; for user 1 and 0x1021 the result is {"1": {"1021":
// entry}}. A second write with the same pair replaces the first, while the user's other settings
// stay.
void MBRTStpDevice::setOutDeviceSettingsWithUserID(int64_t userId,
                                                   int64_t deviceSettingId,
                                                   const std::string& stringData,
                                                   int64_t exponent,
                                                   int64_t unit) {
  // Done before the user filter, so the dictionary exists, possibly empty, even when the setting
  // is then dropped.
  if (!mOutDeviceSetting_)
    mOutDeviceSetting_ = Dictionary();
  // User 0 bypasses the filter. With a requested list {1, 2}, settings of users 0, 1 and 2 are
  // kept and those of user 3 are dropped.
  if (userId != 0 && mUserIds_) {
    bool listed = false;
    for (const Value& u : *mUserIds_)
      if (u.isNumber() && u.longLongValue() == userId)
        listed = true;
    if (!listed)
      return;
  }
  // The nested dictionaries are copied, changed and stored back from the inside out; changing only
  // the inner copy would leave the session's settings as they were.
  Dictionary out = *mOutDeviceSetting_;
  Dictionary user;
  if (const Dictionary* existing = out[decimalKey(userId)].asDictionary())
    user = *existing;
  user.set(hexKey(deviceSettingId), Value(equipmentSettingEntry(stringData, exponent, unit)));
  out.set(decimalKey(userId), Value(std::move(user)));
  mOutDeviceSetting_ = std::move(out);
}

// Numbers are stored as decimal text, so 87 and "87" give the same entry.
void MBRTStpDevice::setOutDeviceSettingsWithUserID(int64_t userId,
                                                   int64_t deviceSettingId,
                                                   int64_t intData,
                                                   int64_t exponent,
                                                   int64_t unit) {
  setOutDeviceSettingsWithUserID(userId, deviceSettingId, decimalKey(intData), exponent, unit);
}

void MBRTStpDevice::setOutDeviceSettingsWithUserID(int64_t userId,
                                                   int64_t deviceSettingId,
                                                   const std::string& stringData) {
  setOutDeviceSettingsWithUserID(userId, deviceSettingId, stringData, 0, 0);
}

void MBRTStpDevice::setOutDeviceSettingsWithUserID(int64_t userId,
                                                   int64_t deviceSettingId,
                                                   int64_t intData) {
  setOutDeviceSettingsWithUserID(userId, deviceSettingId, decimalKey(intData), 0, 0);
}

namespace {
// No settings at all, an unknown user and an entry that is not a dictionary all give no value. The
// result is a copy, so changing it does not change the session.
std::optional<Dictionary> userEntry(const std::optional<Dictionary>& settings, int64_t userId) {
  if (!settings)
    return std::nullopt;
  if (const Dictionary* d = (*settings)[decimalKey(userId)].asDictionary())
    return *d;
  return std::nullopt;
}
// Second lookup step, by hexadecimal setting key. It passes a missing user on as no value, which
// lets the two-argument getters chain both steps without checks of their own.
std::optional<Dictionary> settingOf(const std::optional<Dictionary>& user, int64_t settingId) {
  if (!user)
    return std::nullopt;
  if (const Dictionary* d = (*user)[hexKey(settingId)].asDictionary())
    return *d;
  return std::nullopt;
}
}  // namespace

std::optional<Dictionary> MBRTStpDevice::getOutDeviceSettingsWithUserID(int64_t userId) const {
  return userEntry(mOutDeviceSetting_, userId);
}

std::optional<Dictionary> MBRTStpDevice::getInDeviceSettingsWithUserID(int64_t userId) const {
  return userEntry(mInDeviceSetting_, userId);
}

std::optional<Dictionary> MBRTStpDevice::getOutDeviceSettingsWithUserID(
    int64_t userId,
    int64_t deviceSettingId) const {
  return settingOf(getOutDeviceSettingsWithUserID(userId), deviceSettingId);
}

std::optional<Dictionary> MBRTStpDevice::getInDeviceSettingsWithUserID(
    int64_t userId,
    int64_t deviceSettingId) const {
  return settingOf(getInDeviceSettingsWithUserID(userId), deviceSettingId);
}

// Makes the resume records look like settings supplied by the application. User 2 with a next
// number of 17 gives {"2": {"21808001": entry}}, where the entry holds 17 with exponent 0 and unit
// 0. Without resume records the In settings stay untouched, even if unset.
void MBRTStpDevice::setInDeviceSettingsFromResumeInfo() {
  if (mResumeInfos_.empty())
    return;
  Dictionary in = mInDeviceSetting_ ? *mInDeviceSetting_ : Dictionary();
  for (const auto& r : mResumeInfos_) {
    int64_t user = r->getUserId();
    Value next = r->getResumeInfo(user, kNextSequenceNo);
    // A record without a next number adds nothing, and whatever the user already had in the In
    // settings stays.
    if (!next.isPresent() || next.isNull())
      continue;
    Dictionary entry;
    // The value is stored in the type the resume record holds, not converted to text as the
    // integer Out settings are.
    entry.set(MBRTSettingKeys::EQUIPMENT_SETTING_DATA, next);
    entry.set(MBRTSettingKeys::EQUIPMENT_SETTING_EXPONENT, Value(int64_t{0}));
    entry.set(MBRTSettingKeys::EQUIPMENT_SETTING_UNIT, Value(int64_t{0}));
    Dictionary userEntryDict;
    userEntryDict.set(hexKey(SETTING_NEXT_SEQUENCE_NO), Value(std::move(entry)));
    // Replaces the user's whole In entry instead of merging into it; entries of users without a
    // resume record remain.
    in.set(decimalKey(user), Value(std::move(userEntryDict)));
  }
  mInDeviceSetting_ = std::move(in);
}

// The system identifier is the access object's address, unchanged. A missing access object or an
// empty address gives no value, so callers have to handle that case.
std::optional<std::string> MBRTStpDevice::makeSystemId() const {
  if (!mZkmDevice_)
    return std::nullopt;
  std::string address = mZkmDevice_->getDeviceAddress();
  if (address.empty())
    return std::nullopt;
  return address;
}

// Only mode 1 is kept; any other value, negative ones included, becomes 0.
int64_t MBRTStpDevice::convertZKMConnectMode(int64_t mode) {
  return mode == 1 ? 1 : 0;
}

// Builds the tracking record from the session's fields, attaches it to the error object and then
// has that object send it. Without an error object it returns early, and the user-cancel flag
// keeps its value.
void MBRTStpDevice::sendBigQuery(const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (!errorInfo)
    return;
  const auto& keys = MBRTTrackingKeys::get();
  MBRTTrackingData data;
  data.version = MBRTCommunicationLibrary::VERSION();
  data.deviceName = mDeviceName_;
  data.cancel = mUserCancelFlg_;
  data.errorCodeNo = static_cast<uint64_t>(errorInfo->errorCode());
  {
    // Only the first custom dimension is reported, as the transfer mode; with an empty list that
    // field keeps its default. The lock covers just this read and is released before the sending.
    std::lock_guard lock(customDimensionMutex_);
    if (!mCustomDimension_.empty())
      data.transferMode = mCustomDimension_[0].stringValue();
  }
  errorInfo->setComTracking(data.makeBQRecord(), keys.category());
  auto upload = TelemetrySettings::upload();
  errorInfo->sendBigQuery(upload.projectName, kMBRTStpDeviceDataSet, kMBRTStpDeviceTable,
                          upload.userId, upload.password);
  // Cleared after the record has taken its value, so that one cancellation is not reported again
  // with the next connection.
  mUserCancelFlg_ = false;
}

}  // namespace velmo
