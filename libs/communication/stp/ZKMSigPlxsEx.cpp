#include "stp/ZKMSigPlxsEx.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
constexpr const char* kZKMSigPlxsExTag = "ZKMSigPlxsEx";
}  // namespace

std::shared_ptr<ZKMSigPlxsEx> ZKMSigPlxsEx::create(
    std::shared_ptr<ZKMBleGattInterface> gattInterface,
    int32_t mode) {
  auto driver = std::make_shared<ZKMSigPlxsEx>(std::move(gattInterface), mode);
  driver->selectService();
  return driver;
}

ZKMSigPlxsEx::ZKMSigPlxsEx(std::shared_ptr<ZKMBleGattInterface> gattInterface, int32_t mode)
    : ZKMSigPlxs(std::move(gattInterface), mode) {}

bool ZKMSigPlxsEx::requestFeature2() {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  return mZkmBleGatt()->readCharacteristic(
      uuid(BLEServiceUuids::PULSE_OXIMETER()), uuid(BLECharacteristicUuids::PLX_FEATURES()),
      [weak = weakSelf<ZKMSigPlxsEx>()](const std::optional<platform::Data>&, bool) {
        if (auto self = weak.lock())
          self->onFeature2();
      });
}

void ZKMSigPlxsEx::onFeature2() {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigPlxsExTag, "onFeature2", DebugLog::KIND_START_END);
  if (mProcessState_ == STATE_WAITING_MEASUREMENT)
    callOnFinish(mOnFinishResult_);
}

bool ZKMSigPlxsEx::requestStoredRecord() {
  std::lock_guard lock(mLock);
  mReportCounts_.clear();
  ++mStoredRecordRequests_;
  return ZKMSigPlxs::requestStoredRecord();
}

void ZKMSigPlxsEx::onFeature(const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
                             bool isSuccess) {
  std::lock_guard lock(mLock);
  bool reading = mProcessState_ == STATE_READING_FEATURES;
  if (reading) {
    mReportedStoredRecordsDataList_.clear();
    mStoredRecordRequests_ = 0;
    mReadCounts_.clear();
    mReportCounts_.clear();
  }
  ZKMSigPlxs::onFeature(features, isSuccess);
  // Normal mode with storage: count the stored readings while the live one is awaited.
  if (reading && mProcessState_ == STATE_WAITING_MEASUREMENT && !mReportOfStoredRecordsCompleted_) {
    mProcessState_ = STATE_COUNTING_IN_READ;
    if (!requestNumberOfStoredRecord())
      callOnFinish(false);
  }
}

bool ZKMSigPlxsEx::checkMeasurement(
    const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
    const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m,
    const std::optional<platform::Data>& data) {
  bool stored;
  if (hasMeasurementStatus(features, m))
    stored = isStoredRecord(m);
  else if (mProcessState_ == STATE_RECEIVING_STORED_RECORDS)
    stored = true;  // no status to tell: the report of the stored readings is under way
  else
    return true;
  if (stored) {
    // Each report brings every stored reading again, in whatever order and with whatever gaps.
    platform::Data bytes = data.value_or(platform::Data{});
    size_t& inRead = mReadCounts_[bytes];
    if (++mReportCounts_[bytes] <= inRead)
      return false;
    ++inRead;
    mReportedStoredRecordsDataList_.push_back(std::move(bytes));
    ++mReportedNumberOfStoredRecords_;
    return true;
  }
  if (mReportOfMeasurementCompleted_)
    return false;
  mReportOfMeasurementCompleted_ = true;
  return true;
}

void ZKMSigPlxsEx::onReportStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                        bool isSuccess) {
  if (isSuccessResponse(response, isSuccess, ZKMSigRacp::OP_CODE_REPORT_STORED_RECORDS)) {
    if (static_cast<int64_t>(mReportedStoredRecordsDataList_.size()) <
        mReportNumberOfStoredRecords_) {
      if (mStoredRecordRequests_ < MAX_STORED_RECORD_REQUESTS) {
        ZKMDebugLog::i(kZKMSigPlxsExTag, "onReportStoredRecord", DebugLog::KIND_MESSAGE,
                       {"retry request Stored Record."});
        if (!requestStoredRecord())
          callOnFinish(false);
        return;
      }
      ZKMDebugLog::w(kZKMSigPlxsExTag, "onReportStoredRecord", DebugLog::KIND_MESSAGE,
                     {"Insufficient number of recorded data."});
      mOnFinishResult_ = false;
    }
  } else {
    mOnFinishResult_ = false;
  }
  mReportOfStoredRecordsCompleted_ = true;
  if (mReportOfMeasurementCompleted_)
    callOnFinish(mOnFinishResult_);
}

void ZKMSigPlxsEx::onReadCompleted() {
  if (mProcessState_ != STATE_WAITING_MEASUREMENT) {
    callOnFinish(mOnFinishResult_);
    return;
  }
  if (!requestFeature2())
    callOnFinish(false);
}

std::vector<platform::Data> ZKMSigPlxsEx::mReportedStoredRecordsDataList() {
  std::lock_guard lock(mLock);
  return mReportedStoredRecordsDataList_;
}

}  // namespace velmo
