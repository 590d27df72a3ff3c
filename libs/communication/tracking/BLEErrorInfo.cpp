/*
 * Gives Bluetooth results their codes and sends the tracking record they carry. The makeErrorInfo
 * functions choose between a plain code and a platform error, whose domain decides the code.
 * Layers add their parts through setComTracking, and sendBigQuery hands the whole record to the
 * inserter or to BigQueryREST. The switch, credentials, URL and inserter are shared by all objects
 * under one mutex, while each object guards the creation of its own record with another.
 */
#include "tracking/BLEErrorInfo.h"

#include <cinttypes>
#include <cstdio>
#include <mutex>

#include "platform/testing/Reset.h"
#include "tracking/BigQueryREST.h"
#include "util/BLEDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kBLEErrorInfoTag = "BLEErrorInfo";

// Every field is read and written under mutex, as the setters may run on other threads than a
// send.
struct Settings {
  std::mutex mutex;
  bool enabled = true;
  std::string userId;
  std::string password;
  std::string url;
  BLEErrorInfo::Inserter inserter;
};

// Created once at first use and never deleted, so it can still be used while static objects are
// destroyed at exit. A field added to Settings must also be restored in the reset hook, or its
// value carries over from one test to the next.
Settings& settings() {
  static Settings* s = [] {
    auto* created = new Settings();
    platform::testing::registerReset("velmo.BLEErrorInfo", [created] {
      std::lock_guard<std::mutex> lock(created->mutex);
      created->enabled = true;
      created->userId.clear();
      created->password.clear();
      created->url.clear();
      created->inserter = nullptr;
    });
    return created;
  }();
  return *s;
}

// Keeps only the low 32 bits of the platform code, because a negative code is sign-extended and
// would overwrite the layer: -1 becomes 0xFFFFFFFF. Code 5 in layer 0x0000001200000000 gives
// 0x0000001200000005. The layer constant must have an empty low half.
int64_t inLayer(int64_t layer, int64_t platformCode) {
  uint64_t low = static_cast<uint64_t>(platformCode) & 0xFFFFFFFFu;
  if (low == 0)
    low = 0xFFFFFFFFu;
  return layer | static_cast<int64_t>(low);
}

}  // namespace

BLEErrorInfo::BLEErrorInfo(int64_t errorCode) : ErrorInfo(errorCode) {}

BLEErrorInfo::BLEErrorInfo(const platform::Error& error) : ErrorInfo(error) {
  // Assigned after the base constructor has run, so the Bluetooth mapping decides the final code.
  errorCode_ = codeOfPlatformError(error);
  BLEDebugLog::d(kBLEErrorInfoTag, "initWithNSError", DebugLog::KIND_MESSAGE,
                 {error.domain(), " error:", toString()});
}

int64_t BLEErrorInfo::codeOfPlatformError(const platform::Error& error) {
  if (error.domain() == BluetoothErrorDomain)
    return inLayer(LAYER_CB_ERROR, error.code());
  if (error.domain() == ATTErrorDomain)
    return inLayer(LAYER_ATT_ERROR, error.code());
  return PLATFORM_ERROR_CODE;
}

std::shared_ptr<BLEErrorInfo> BLEErrorInfo::makeErrorInfo(
    int64_t errorCode,
    const std::optional<platform::Error>& error) {
  // A platform error wins: the code passed beside it is ignored and worked out again from the
  // error's domain.
  if (error)
    return std::make_shared<BLEErrorInfo>(*error);
  return std::make_shared<BLEErrorInfo>(errorCode);
}

// The new object takes over only the code or error. A tracking record held by the given result is
// not carried along.
std::shared_ptr<BLEErrorInfo> BLEErrorInfo::makeErrorInfo(
    const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (!errorInfo)
    return std::make_shared<BLEErrorInfo>(0);
  return makeErrorInfo(errorInfo->errorCode(), errorInfo->error());
}

void BLEErrorInfo::setTrackingUserInfo(std::string userId, std::string password) {
  BLEDebugLog::d(kBLEErrorInfoTag, "setTrackingUserInfo", DebugLog::KIND_START_END);
  Settings& s = settings();
  // Both values change under one lock, so a send cannot pair a new user id with an old password.
  std::lock_guard<std::mutex> lock(s.mutex);
  s.userId = std::move(userId);
  s.password = std::move(password);
}

void BLEErrorInfo::setTrackingURL(std::string url) {
  {
    // The inner block releases the mutex before BigQueryREST is called, so no lock is held across
    // that call. url is copied, not moved, because it is needed again below.
    Settings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.url = url;
  }
  BigQueryREST::setTrackingURL(url.empty() ? std::nullopt : std::optional<std::string>(url));
}

std::string BLEErrorInfo::trackingURL() {
  Settings& s = settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.url;
}

void BLEErrorInfo::setEnableTracking(bool enable) {
  BLEDebugLog::d(kBLEErrorInfoTag, "setEnableTracking", DebugLog::KIND_MESSAGE, {enable});
  Settings& s = settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.enabled = enable;
}

bool BLEErrorInfo::isTrackingEnabled() {
  Settings& s = settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.enabled;
}

void BLEErrorInfo::setInserter(Inserter inserter) {
  Settings& s = settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.inserter = std::move(inserter);
}

// The reference is used after the lock is gone, which works only because the pointer is never
// replaced once set. Keep it that way when changing this class.
const std::shared_ptr<BQRecord>& BLEErrorInfo::comTracking() const {
  std::lock_guard<std::mutex> lock(trackingMutex_);
  if (!comTracking_)
    comTracking_ = std::make_shared<BQRecord>();
  return comTracking_;
}

// sendBigQuery passes this same object as the callback, so a caller can look here for the outcome
// of the send.
const std::shared_ptr<BigQuerySendResult>& BLEErrorInfo::bigQueryCallback() const {
  std::lock_guard<std::mutex> lock(trackingMutex_);
  if (!bigQueryCallback_)
    bigQueryCallback_ = std::make_shared<BigQuerySendResult>();
  return bigQueryCallback_;
}

void BLEErrorInfo::setComTracking(std::shared_ptr<BQRecord> value, std::string_view key) {
  comTracking()->putRecordField(std::move(value), key);
}

void BLEErrorInfo::sendBigQuery(std::string_view project,
                                std::string_view dataSet,
                                std::string_view table,
                                std::string_view userId,
                                std::string_view password) {
  // The settings are copied under the lock and used after it is released, so an inserter may call
  // the setters without a deadlock, and a setInserter on another thread cannot destroy the
  // function while it runs.
  Settings& s = settings();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.enabled) {
    lock.unlock();
    BLEDebugLog::i(kBLEErrorInfoTag, "sendBigQuery", DebugLog::KIND_MESSAGE,
                   {"BigQueryREST insertRecord isn't Called"});
    return;
  }
  // Credentials are taken as a pair: with a stored id but no stored password, both come from the
  // arguments.
  bool stored = !s.userId.empty() && !s.password.empty();
  std::string id = stored ? s.userId : std::string(userId);
  std::string pass = stored ? s.password : std::string(password);
  Inserter inserter = s.inserter;
  lock.unlock();
  BLEDebugLog::i(kBLEErrorInfoTag, "sendBigQuery", DebugLog::KIND_MESSAGE,
                 {"BigQueryREST insertRecord is Called"});
  // comTracking() creates the record if no layer has added to it, so the inserter gets an empty
  // record rather than null. Its return value is not used.
  if (inserter)
    inserter(std::string(project), std::string(dataSet), std::string(table), comTracking(),
             bigQueryCallback(), id, pass);
  else
    BigQueryREST::insertRecord(std::string(project), std::string(dataSet), std::string(table),
                               comTracking(), bigQueryCallback(), id, pass);
}

}  // namespace velmo
