/*
 * Drives a pulse oximeter over GATT: one read takes the live reading and the stored ones, and
 * separate operations count or delete the stored records. The features come first in a read and
 * decide whether storage is involved; onFeature then waits for the live reading or, in pairing
 * mode, goes straight to the stored records. The handlers share two completed flags, one per part,
 * and a result flag until callOnFinish reports. UUIDs pass through uuid(), which follows the
 * choice made by selectService. Handlers holding mLock call methods that take it again, so its own
 * thread must be able to re-enter it.
 */
#include "stp/ZKMSigPlxs.h"

#include <cctype>
#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
using platform::bluetooth::BluetoothUUID;
constexpr const char* kZKMSigPlxsTag = "ZKMSigPlxs";

// The lengths are compared first, so the loop can index both strings: "2a" matches "2A" but not
// "2a0".
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for most negative values, which a plain char may hold, hence the
    // cast.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}
}  // namespace

std::shared_ptr<ZKMSigPlxs> ZKMSigPlxs::create(std::shared_ptr<ZKMBleGattInterface> gattInterface,
                                               int32_t mode) {
  auto driver = std::make_shared<ZKMSigPlxs>(std::move(gattInterface), mode);
  // The choice is made before the driver is handed out, because later requests build their UUIDs
  // from it.
  driver->selectService();
  return driver;
}

ZKMSigPlxs::ZKMSigPlxs(std::shared_ptr<ZKMBleGattInterface> gattInterface, int32_t mode)
    : ZKMSigBase(std::move(gattInterface)), mConnectMode_(mode) {}

// The switch-off serves twice: it stops notifications left on earlier, and its result decides
// which set of UUIDs the driver uses.
void ZKMSigPlxs::selectService() {
  std::lock_guard lock(mLock);
  mServiceSelect_ = 0;
  if (!enableMeasurement(false)) {
    // No standard spot-check characteristic: the device offers the maker's twins.
    mServiceSelect_ = 1;
    // The choice has to be set by now, because enableMeasurement looks up its UUIDs through it.
    // This second result is not used.
    enableMeasurement(false);
  }
}

bool ZKMSigPlxs::getMeasurement(std::shared_ptr<ZKMPlxsMeasurementListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigPlxsTag, "getMeasurement", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  // Reads, counts and deletions share this one state, so each is refused while another runs. It is
  // set before the request so that an early reply is recognised.
  mProcessState_ = STATE_READING_FEATURES;
  mMeasurementListener_ = std::move(listener);
  // Only the feature read is sent here; what follows depends on the features, so onFeature sends
  // it.
  bool started = requestFeature();
  if (!started) {
    mMeasurementListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigPlxsTag, "getMeasurement", DebugLog::KIND_END, {"result = ", started});
  return started;
}

bool ZKMSigPlxs::getNumberOfStoredRecords(
    std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigPlxsTag, "getNumberOfStoredRecords", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  // onRecordAccessPoint picks its handler by the state. This one makes the count the final result,
  // while STATE_COUNTING_IN_READ makes it a step within a read.
  mProcessState_ = STATE_COUNTING_RECORDS;
  mNumberOfStoredRecordsListener_ = std::move(listener);
  bool started = requestNumberOfStoredRecord();
  if (!started) {
    mNumberOfStoredRecordsListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigPlxsTag, "getNumberOfStoredRecords", DebugLog::KIND_END,
                 {"result = ", started});
  return started;
}

bool ZKMSigPlxs::deleteStoredRecords(std::shared_ptr<ZKMRacpDeleteStoredRecordsListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigPlxsTag, "deleteStoredRecords", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  mProcessState_ = STATE_DELETING_RECORDS;
  mDeleteStoredRecordsListener_ = std::move(listener);
  bool started = requestDeleteStoredRecord();
  // A request that was not sent gets no answer, so the listener is released and the driver freed
  // for the next operation.
  if (!started) {
    mDeleteStoredRecordsListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigPlxsTag, "deleteStoredRecords", DebugLog::KIND_END, {"result = ", started});
  return started;
}

// Swaps a standard UUID for the maker's twin when the twins are selected. A UUID that is not in
// the left column of the table comes back unchanged.
std::string ZKMSigPlxs::convertPlxVcUuid(const std::string& uuid) {
  std::lock_guard lock(mLock);
  if (mServiceSelect_ != 1)
    return uuid;
  // Built once, by the first call that gets this far, and reused afterwards.
  static const std::pair<std::string, std::string> twins[] = {
      {BLEServiceUuids::PULSE_OXIMETER(), BLEServiceUuids::VELMO_CUSTOM_PULSE_OXIMETER()},
      {BLECharacteristicUuids::PLX_FEATURES(), BLECharacteristicUuids::VELMO_CUSTOM_PLX_FEATURES()},
      {BLECharacteristicUuids::PLX_SPOT_CHECK_MEASUREMENT(),
       BLECharacteristicUuids::VELMO_CUSTOM_PLX_SPOT_CHECK_MEASUREMENT()},
      {BLECharacteristicUuids::RECORD_ACCESS_CONTROL_POINT(),
       BLECharacteristicUuids::VELMO_CUSTOM_RECORD_ACCESS_CONTROL_POINT()},
  };
  for (const auto& [standard, twin] : twins) {
    if (equalsIgnoringCase(uuid, standard))
      return twin;
  }
  return uuid;
}

BluetoothUUID ZKMSigPlxs::uuid(const std::string& standardUuid) {
  return BluetoothUUID::parse(convertPlxVcUuid(standardUuid));
}

// False until onFeature has stored the features, so an answer before that says nothing about the
// device.
bool ZKMSigPlxs::hasStorage() {
  std::lock_guard lock(mLock);
  return mFeature_ &&
         mFeature_->mSupportedFlags.mMeasurementStorageForSpotCheckMeasurementsBit == 1;
}

bool ZKMSigPlxs::enableMeasurement(bool enable) {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  ZKMBleGattCallback change;
  if (enable) {
    // The weak pointer lets the driver be destroyed while the subscription is still on; later
    // values are then dropped.
    change = [weak = weakSelf<ZKMSigPlxs>()](const std::optional<platform::Data>& value, bool ok) {
      if (auto self = weak.lock())
        self->onMeasurement(value, ok);
    };
  }
  return mZkmBleGatt()->enableNotification(
      uuid(BLEServiceUuids::PULSE_OXIMETER()),
      uuid(BLECharacteristicUuids::PLX_SPOT_CHECK_MEASUREMENT()), enable, nullptr, change);
}

bool ZKMSigPlxs::enableRacp() {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  return mZkmBleGatt()->enableNotification(
      uuid(BLEServiceUuids::PULSE_OXIMETER()),
      uuid(BLECharacteristicUuids::RECORD_ACCESS_CONTROL_POINT()), true, nullptr,
      [weak = weakSelf<ZKMSigPlxs>()](const std::optional<platform::Data>& value, bool ok) {
        if (auto self = weak.lock())
          self->onRecordAccessPoint(value, ok);
      });
}

bool ZKMSigPlxs::requestFeature() {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  return mZkmBleGatt()->readCharacteristic(
      uuid(BLEServiceUuids::PULSE_OXIMETER()), uuid(BLECharacteristicUuids::PLX_FEATURES()),
      [weak = weakSelf<ZKMSigPlxs>()](const std::optional<platform::Data>& value, bool ok) {
        if (auto self = weak.lock())
          self->onFeature(PulseOximeterFeaturesAnalyzer::analyze(value), ok);
      });
}

bool ZKMSigPlxs::writeRacp(const std::optional<platform::Data>& request) {
  std::lock_guard lock(mLock);
  // The subscription comes before the write, or the device's answer would have no way to reach
  // onRecordAccessPoint. It is asked for with each request, so callers need not call enableRacp
  // first.
  if (!request || !mZkmBleGatt() || !enableRacp())
    return false;
  return mZkmBleGatt()->writeCharacteristic(
      uuid(BLEServiceUuids::PULSE_OXIMETER()),
      uuid(BLECharacteristicUuids::RECORD_ACCESS_CONTROL_POINT()), *request, nullptr);
}

bool ZKMSigPlxs::requestNumberOfStoredRecord() {
  return writeRacp(ZKMSigRacp::requestDataReportNumberOfStoredRecordsOfAllRecords());
}

bool ZKMSigPlxs::requestStoredRecord() {
  return writeRacp(ZKMSigRacp::requestDataReportStoredRecordsOfAllRecords());
}

bool ZKMSigPlxs::requestDeleteStoredRecord() {
  return writeRacp(ZKMSigRacp::requestDataDeleteStoredRecords());
}

void ZKMSigPlxs::onFeature(const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
                           bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigPlxsTag, "onFeature", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_READING_FEATURES)
    return;
  if (!isSuccess || !features) {
    callOnFinish(false);
    return;
  }
  // Stored before hasStorage() is asked below, since that looks at mFeature_.
  mFeature_ = features;
  // Starts the bookkeeping of this read: the result counts as good until a step fails, and a
  // device without storage has its stored part marked as done from the start.
  mReportNumberOfStoredRecords_ = 0;
  mReportedNumberOfStoredRecords_ = 0;
  mOnFinishResult_ = true;
  mReportOfMeasurementCompleted_ = false;
  mReportOfStoredRecordsCompleted_ = !hasStorage();
  // Outside pairing mode the stored records are not asked for yet; checkMeasurement does that once
  // the live reading has come.
  if (mConnectMode_ != MODE_PAIRING) {
    mProcessState_ = STATE_WAITING_MEASUREMENT;
    if (!enableMeasurement(true))
      callOnFinish(false);
    return;
  }
  // Pairing mode: no live reading is awaited.
  mReportOfMeasurementCompleted_ = true;
  if (!hasStorage()) {
    callOnFinish(true);
    return;
  }
  // The state goes first because the count's reply is sorted by it. The measurement subscription
  // precedes the count because the stored records arrive over it.
  mProcessState_ = STATE_COUNTING_IN_READ;
  if (!enableMeasurement(true) || !requestNumberOfStoredRecord())
    callOnFinish(false);
}

// Accepts live and stored readings alike. The state test is a range, so it depends on the numeric
// order of the state constants: a state numbered between the two limits would let readings
// through.
void ZKMSigPlxs::onMeasurement(const std::optional<platform::Data>& data, bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigPlxsTag, "onMeasurement", DebugLog::KIND_START_END);
  // While the features are read the read's bookkeeping still holds the previous read's
  // values, so a reading that comes then (over a subscription left on) is dropped.
  if (mProcessState_ < STATE_WAITING_MEASUREMENT || mProcessState_ > STATE_RECEIVING_STORED_RECORDS)
    return;
  auto m = PulseOximeterSpotCheckMeasurementAnalyzer::analyze(data);
  if (isSuccess && m && mFeature_) {
    if (checkMeasurement(mFeature_, m, data))
      callOnMeasurement(mFeature_, m);
  } else {
    // One failed or unreadable value ends the whole read: with both flags set, the test below
    // finishes it with false, even if stored records are still due.
    mOnFinishResult_ = false;
    mReportOfMeasurementCompleted_ = true;
    mReportOfStoredRecordsCompleted_ = true;
  }
  // Example without storage: onFeature has already set the stored flag, a live reading with a
  // status sets the other, and the read finishes with true here. With storage the stored flag is
  // still false, so the read goes on until the control point answers. The state is idle if a reply
  // handled within the calls above has already ended the read.
  if (mProcessState_ != STATE_IDLE && mReportOfMeasurementCompleted_ &&
      mReportOfStoredRecordsCompleted_)
    onReadCompleted();
}

void ZKMSigPlxs::onReadCompleted() {
  callOnFinish(mOnFinishResult_);
}

// The status is used only if the reading carries it and the features declare support for it.
bool ZKMSigPlxs::hasMeasurementStatus(
    const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
    const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m) {
  return m->mFlags.mMeasurementStatusBit == 1 &&
         features->mSupportedFlags.mMeasurementStatusSupportBit == 1;
}

bool ZKMSigPlxs::isStoredRecord(
    const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m) {
  return m->mMeasurementStatus && m->mMeasurementStatus->mDatafromMeasurementStorageBit == 1;
}

// Sorts a reading into stored or live. A stored one raises the counter that onReportStoredRecord
// compares later; a live one completes its part of the read and, if stored records are still due,
// asks for their count. The return value tells whether the reading goes on to the listener.
bool ZKMSigPlxs::checkMeasurement(
    const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
    const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m,
    const std::optional<platform::Data>&) {
  if (!hasMeasurementStatus(features, m))
    return true;
  if (isStoredRecord(m)) {
    ++mReportedNumberOfStoredRecords_;
    return true;
  }
  mReportOfMeasurementCompleted_ = true;
  mProcessState_ = STATE_COUNTING_IN_READ;
  if (!mReportOfStoredRecordsCompleted_ && !requestNumberOfStoredRecord()) {
    // No count will come, so the stored part is marked as done; onMeasurement then ends the read
    // at once with false.
    mReportOfStoredRecordsCompleted_ = true;
    mOnFinishResult_ = false;
    return false;
  }
  return true;
}

void ZKMSigPlxs::onRecordAccessPoint(const std::optional<platform::Data>& data, bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigPlxsTag, "onRecordAccessPoint", DebugLog::KIND_START_END);
  auto response = ZKMSigRacp::parseResponse(data);
  switch (mProcessState_) {
    case STATE_COUNTING_IN_READ:
    case STATE_COUNTING_RECORDS:
      onReportNumberOfStoredRecord(response, isSuccess);
      break;
    case STATE_RECEIVING_STORED_RECORDS:
      onReportStoredRecord(response, isSuccess);
      break;
    case STATE_DELETING_RECORDS:
      onDeleteStoredRecord(response, isSuccess);
      break;
    // In the other states no control point answer is awaited, and the value is dropped.
    default:
      break;
  }
}

bool ZKMSigPlxs::isSuccessResponse(const std::optional<ZKMSigRacp::Response>& response,
                                   bool isSuccess,
                                   uint8_t requestOpCode) {
  // The request op code must match too, so a late response to another kind of request is not taken
  // for this one.
  return response && isSuccess && response->opCode == ZKMSigRacp::OP_CODE_RESPONSE_CODE &&
         response->requestOpCode == requestOpCode &&
         response->responseValue == ZKMSigRacp::RESPONSE_SUCCESS;
}

void ZKMSigPlxs::onReportNumberOfStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                              bool isSuccess) {
  bool result = response && isSuccess &&
                response->opCode == ZKMSigRacp::OP_CODE_NUMBER_OF_STORED_RECORDS_RESPONSE;
  if (result)
    mReportNumberOfStoredRecords_ = static_cast<int32_t>(response->numberOfRecords);
  else
    mOnFinishResult_ = false;
  // A count started by getNumberOfStoredRecords ends here.
  if (mProcessState_ == STATE_COUNTING_RECORDS) {
    callOnNumberOfStoredRecords(mReportNumberOfStoredRecords_, result);
    return;
  }
  // Counting within a read.
  if (mReportNumberOfStoredRecords_ <= 0) {
    // With a count of 0 there is no report to wait for. A failed first count lands here too, its
    // number still 0 from onFeature, and the read then finishes with false.
    mReportOfStoredRecordsCompleted_ = true;
    if (mReportOfMeasurementCompleted_)
      callOnFinish(mOnFinishResult_);
    return;
  }
  // Set before the request, so that the response closing the report reaches onReportStoredRecord.
  mProcessState_ = STATE_RECEIVING_STORED_RECORDS;
  if (!requestStoredRecord())
    callOnFinish(false);
}

void ZKMSigPlxs::onReportStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                      bool isSuccess) {
  bool answered = isSuccessResponse(response, isSuccess, ZKMSigRacp::OP_CODE_REPORT_STORED_RECORDS);
  // A success response does not prove that each record arrived, so the numbers are compared: a
  // count of 3 and three stored readings give true, while a lost one leaves 2 against 3 and the
  // read finishes with false.
  bool result = answered && mReportedNumberOfStoredRecords_ == mReportNumberOfStoredRecords_;
  if (answered && !result)
    ZKMDebugLog::w(kZKMSigPlxsTag, "onReportStoredRecord", DebugLog::KIND_MESSAGE,
                   {"Insufficient number of recorded data."});
  callOnFinish(result);
}

void ZKMSigPlxs::onDeleteStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                      bool isSuccess) {
  callOnDelete(isSuccessResponse(response, isSuccess, ZKMSigRacp::OP_CODE_DELETE_STORED_RECORDS));
}

void ZKMSigPlxs::callOnMeasurement(
    const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
    const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m) {
  if (mMeasurementListener_)
    mMeasurementListener_->onGet(features, m);
}

void ZKMSigPlxs::callOnFinish(bool result) {
  // Emptying the member and going idle first lets the listener start another operation from
  // onFinish; a further finish would find no listener to call.
  auto listener = std::exchange(mMeasurementListener_, nullptr);
  mProcessState_ = STATE_IDLE;
  if (listener)
    listener->onFinish(result);
}

void ZKMSigPlxs::callOnNumberOfStoredRecords(int32_t numberOfStoredRecords, bool result) {
  auto listener = std::exchange(mNumberOfStoredRecordsListener_, nullptr);
  mProcessState_ = STATE_IDLE;
  if (listener)
    listener->onGet(numberOfStoredRecords, result);
}

void ZKMSigPlxs::callOnDelete(bool result) {
  auto listener = std::exchange(mDeleteStoredRecordsListener_, nullptr);
  mProcessState_ = STATE_IDLE;
  if (listener)
    listener->onDelete(result);
}

uint64_t ZKMSigPlxs::mProcessState() {
  std::lock_guard lock(mLock);
  return mProcessState_;
}
// 0 stands for the standard UUIDs, 1 for the maker's twins.
int32_t ZKMSigPlxs::mServiceSelect() {
  std::lock_guard lock(mLock);
  return mServiceSelect_;
}
int32_t ZKMSigPlxs::mConnectMode() {
  std::lock_guard lock(mLock);
  return mConnectMode_;
}
int32_t ZKMSigPlxs::mReportNumberOfStoredRecords() {
  std::lock_guard lock(mLock);
  return mReportNumberOfStoredRecords_;
}
// The stored readings seen in the current read; the value stays after the read until the next
// one's features reset it.
int32_t ZKMSigPlxs::mReportedNumberOfStoredRecords() {
  std::lock_guard lock(mLock);
  return mReportedNumberOfStoredRecords_;
}
bool ZKMSigPlxs::mReportOfMeasurementCompleted() {
  std::lock_guard lock(mLock);
  return mReportOfMeasurementCompleted_;
}
bool ZKMSigPlxs::mReportOfStoredRecordsCompleted() {
  std::lock_guard lock(mLock);
  return mReportOfStoredRecordsCompleted_;
}
// Says something only once a read has its features: onFeature sets it to true, and a failing step
// may clear it.
bool ZKMSigPlxs::mOnFinishResult() {
  std::lock_guard lock(mLock);
  return mOnFinishResult_;
}
std::shared_ptr<PulseOximeterFeaturesAnalyzer> ZKMSigPlxs::mFeature() {
  std::lock_guard lock(mLock);
  return mFeature_;
}

}  // namespace velmo
