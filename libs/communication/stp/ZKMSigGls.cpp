/*
 * Reads or counts the records of a glucose meter as a chain of GATT replies steered by one state.
 * A read subscribes, reads the feature, and in onFeature asks for the records; notifications then
 * fill two buffers keyed by sequence number, where measurements meet their contexts, until the
 * control point's response ends the read. A count needs the control point alone. Methods that hold
 * mLock call others that take it again, so its own thread must be able to re-enter it;
 * onMeasurementData and the callOn methods take no lock and rely on their caller holding it.
 */
#include "stp/ZKMSigGls.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
using platform::bluetooth::BluetoothUUID;
constexpr const char* kZKMSigGlsTag = "ZKMSigGls";

BluetoothUUID serviceZKMSigGls() {
  return BluetoothUUID::parse(BLEServiceUuids::GLUCOSE());
}
BluetoothUUID measurement() {
  return BluetoothUUID::parse(BLECharacteristicUuids::GLUCOSE_MEASUREMENT());
}
BluetoothUUID measurementContext() {
  return BluetoothUUID::parse(BLECharacteristicUuids::GLUCOSE_MEASUREMENT_CONTEXT());
}
BluetoothUUID feature() {
  return BluetoothUUID::parse(BLECharacteristicUuids::GLUCOSE_FEATURE());
}
BluetoothUUID racp() {
  return BluetoothUUID::parse(BLECharacteristicUuids::RECORD_ACCESS_CONTROL_POINT());
}
}  // namespace

std::shared_ptr<ZKMSigGls> ZKMSigGls::create(std::shared_ptr<ZKMBleGattInterface> gattInterface) {
  auto driver = std::make_shared<ZKMSigGls>(std::move(gattInterface));
  // Nothing from an earlier use of the subscriptions may reach this driver.
  driver->enableMeasurement(false);
  // The results are not checked, so a meter that lacks the context characteristic still gets its
  // driver.
  driver->enableMeasurementContext(false);
  return driver;
}

ZKMSigGls::ZKMSigGls(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : ZKMSigBase(std::move(gattInterface)) {}

// This only starts the read: true means that the feature request went out, and the records come
// later through onFeature and the notification handlers.
bool ZKMSigGls::getMeasurement(int32_t sequenceNumber,
                               std::shared_ptr<ZKMGlsMeasurementListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigGlsTag, "getMeasurement", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  // State and listener are in place before the first request, so a reply finds them however early
  // it comes.
  mProcessState_ = STATE_READING_FEATURE;
  mMeasurementListener_ = std::move(listener);
  mRequestSequenceNumber_ = sequenceNumber;
  // A read that ended badly can leave halves behind, and an old context could otherwise be paired
  // with a new measurement of the same sequence number.
  mMeasurementBuffer_.clear();
  mMeasurementContextBuffer_.clear();
  // A meter that keeps no contexts need not offer the context characteristic.
  const bool keepsContexts =
      mZkmBleGatt() && mZkmBleGatt()->hasCharacteristic(serviceZKMSigGls(), measurementContext());
  // The feature read comes last because its reply sets off the request for the records, and the
  // subscriptions that carry them must have been asked for by then. The chain stops at the first
  // request that fails.
  bool started = enableMeasurement(true) && (!keepsContexts || enableMeasurementContext(true)) &&
                 enableRacp() && requestFeature();
  if (!started) {
    mMeasurementListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigGlsTag, "getMeasurement", DebugLog::KIND_END, {"result = ", started});
  return started;
}

bool ZKMSigGls::getNumberOfStoredRecords(
    int32_t sequenceNumber,
    std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigGlsTag, "getNumberOfStoredRecords", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  // This state makes onRecordAccessPoint take the next control point value as a count rather than
  // as the end of a report.
  mProcessState_ = STATE_COUNTING_RECORDS;
  mNumberOfStoredRecordsListener_ = std::move(listener);
  bool started = enableRacp() && requestNumberOfStoredRecord(sequenceNumber);
  if (!started) {
    mNumberOfStoredRecordsListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigGlsTag, "getNumberOfStoredRecords", DebugLog::KIND_END,
                 {"result = ", started});
  return started;
}

bool ZKMSigGls::enableMeasurement(bool enable) {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  // The callback stays empty when switching off, as no more values are wanted.
  ZKMBleGattCallback change;
  if (enable) {
    change = [weak = weakSelf<ZKMSigGls>()](const std::optional<platform::Data>& value, bool ok) {
      if (auto self = weak.lock())
        self->onMeasurement(GlucoseMeasurementAnalyzer::getSequenceNumber(value), value, ok);
    };
  }
  return mZkmBleGatt()->enableNotification(serviceZKMSigGls(), measurement(), enable, nullptr,
                                           change);
}

bool ZKMSigGls::enableMeasurementContext(bool enable) {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  ZKMBleGattCallback change;
  if (enable) {
    change = [weak = weakSelf<ZKMSigGls>()](const std::optional<platform::Data>& value, bool ok) {
      if (auto self = weak.lock())
        self->onMeasurementContext(GlucoseMeasurementContextAnalyzer::getSequenceNumber(value),
                                   value, ok);
    };
  }
  return mZkmBleGatt()->enableNotification(serviceZKMSigGls(), measurementContext(), enable,
                                           nullptr, change);
}

bool ZKMSigGls::enableRacp() {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  // Answers to a count and to a report both arrive over this subscription; onRecordAccessPoint
  // tells them apart by the state.
  return mZkmBleGatt()->enableNotification(
      serviceZKMSigGls(), racp(), true, nullptr,
      [weak = weakSelf<ZKMSigGls>()](const std::optional<platform::Data>& value, bool ok) {
        if (auto self = weak.lock())
          self->onRecordAccessPoint(value, ok);
      });
}

bool ZKMSigGls::requestFeature() {
  std::lock_guard lock(mLock);
  if (!mZkmBleGatt())
    return false;
  return mZkmBleGatt()->readCharacteristic(
      serviceZKMSigGls(), feature(),
      [weak = weakSelf<ZKMSigGls>()](const std::optional<platform::Data>& value, bool ok) {
        if (auto self = weak.lock())
          self->onFeature(GlucoseFeatureAnalyzer::analyze(value), ok);
      });
}

bool ZKMSigGls::requestNumberOfStoredRecord(int32_t sequenceNumber) {
  return writeRacp(
      ZKMSigRacp::requestDataReportNumberOfStoredRecordsOfGreaterThanOrEqualTo(sequenceNumber));
}

bool ZKMSigGls::requestStoredRecord(int32_t sequenceNumber) {
  return writeRacp(
      ZKMSigRacp::requestDataReportStoredRecordsOfGreaterThanOrEqualTo(sequenceNumber));
}

// A request the RACP cannot carry (a sequence number outside 0 to 0xFFFF) is not sent.
bool ZKMSigGls::writeRacp(const std::optional<platform::Data>& request) {
  std::lock_guard lock(mLock);
  if (!request || !mZkmBleGatt())
    return false;
  // No write callback is given: the result says only whether the write was sent, and the meter's
  // answer comes through the subscription made by enableRacp.
  return mZkmBleGatt()->writeCharacteristic(serviceZKMSigGls(), racp(), *request, nullptr);
}

void ZKMSigGls::onFeature(const std::shared_ptr<GlucoseFeatureAnalyzer>& feature, bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigGlsTag, "onFeature", DebugLog::KIND_START_END);
  // Drops a feature that no read is waiting for, as when requestFeature was called on its own.
  if (mProcessState_ != STATE_READING_FEATURE)
    return;
  mFeature_ = feature;
  if (!isSuccess || !feature) {
    callOnFinish(false);
    return;
  }
  // The state changes before the request is written, since onMeasurement and onMeasurementContext
  // drop what arrives in any other state.
  mProcessState_ = STATE_RECEIVING_RECORDS;
  if (!requestStoredRecord(mRequestSequenceNumber_))
    callOnFinish(false);
}

void ZKMSigGls::onMeasurement(int32_t sequenceNumber,
                              const std::optional<platform::Data>& data,
                              bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigGlsTag, "onMeasurement", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_RECEIVING_RECORDS)
    return;
  // A failed notification ends the whole read, whereas a value without a usable sequence number is
  // skipped and the read goes on.
  if (!isSuccess) {
    callOnFinish(false);
    return;
  }
  if (sequenceNumber == -1 || !data)
    return;
  // A repeated sequence number replaces the value still waiting under it, so the newest one is
  // paired.
  mMeasurementBuffer_[std::to_string(sequenceNumber)] = *data;
  onMeasurementData(sequenceNumber);
}

void ZKMSigGls::onMeasurementContext(int32_t sequenceNumber,
                                     const std::optional<platform::Data>& data,
                                     bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigGlsTag, "onMeasurementContext", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_RECEIVING_RECORDS)
    return;
  if (!isSuccess) {
    callOnFinish(false);
    return;
  }
  if (sequenceNumber == -1 || !data)
    return;
  mMeasurementContextBuffer_[std::to_string(sequenceNumber)] = *data;
  onMeasurementData(sequenceNumber);
}

// A measurement is complete on its own unless its flags announce a context; then it waits for
// the context of its sequence number (which may also have come first).
void ZKMSigGls::onMeasurementData(int32_t sequenceNumber) {
  auto key = std::to_string(sequenceNumber);
  auto m = mMeasurementBuffer_.find(key);
  if (m == mMeasurementBuffer_.end())
    return;
  if (!GlucoseMeasurementAnalyzer::isContextInformationFollows(m->second)) {
    // Parsed before the erase, which destroys the bytes that m refers to.
    auto measurement = GlucoseMeasurementAnalyzer::analyze(m->second);
    mMeasurementBuffer_.erase(m);
    // A context sent for a measurement that announced none belongs to nothing.
    mMeasurementContextBuffer_.erase(key);
    if (measurement)
      callOnMeasurement(mFeature_, measurement, nullptr);
    return;
  }
  // Example: measurement 12 announces a context and arrives first, so it stays buffered here until
  // context 12 calls this method again. Had context 12 come first, that call would have found no
  // measurement and returned, and this one finds both.
  auto c = mMeasurementContextBuffer_.find(key);
  if (c == mMeasurementContextBuffer_.end())
    return;
  auto measurement = GlucoseMeasurementAnalyzer::analyze(m->second);
  auto context = GlucoseMeasurementContextAnalyzer::analyze(c->second);
  // Both entries leave the buffers before the listener is called. If either value did not parse,
  // neither is passed on.
  mMeasurementBuffer_.erase(m);
  mMeasurementContextBuffer_.erase(c);
  if (measurement && context)
    callOnMeasurement(mFeature_, measurement, context);
}

void ZKMSigGls::onRecordAccessPoint(const std::optional<platform::Data>& data, bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigGlsTag, "onRecordAccessPoint", DebugLog::KIND_START_END);
  auto response = ZKMSigRacp::parseResponse(data);
  if (mProcessState_ == STATE_RECEIVING_RECORDS)
    onReportStoredRecord(response, isSuccess);
  else if (mProcessState_ == STATE_COUNTING_RECORDS)
    onReportNumberOfStoredRecord(response, isSuccess);
}

// "No records found" counts as a good end too: a meter with nothing from the requested number on
// finishes with true.
void ZKMSigGls::onReportStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                     bool isSuccess) {
  bool result = response && isSuccess && response->opCode == ZKMSigRacp::OP_CODE_RESPONSE_CODE &&
                response->requestOpCode == ZKMSigRacp::OP_CODE_REPORT_STORED_RECORDS &&
                (response->responseValue == ZKMSigRacp::RESPONSE_SUCCESS ||
                 response->responseValue == ZKMSigRacp::RESPONSE_NO_RECORDS_FOUND);
  // The waiting measurements go out before callOnFinish, which lets go of the listener they are
  // meant for. After a bad end they are not passed on, and stay buffered until the next read
  // clears them.
  if (result)
    passOnMeasurementsWithoutContext();
  callOnFinish(result);
}

// The report is complete: a measurement still waiting for the context it announced gets none, and
// is passed on alone, in the order of the sequence numbers, rather than lost.
void ZKMSigGls::passOnMeasurementsWithoutContext() {
  // The numeric key restores the order of the numbers: as text, 9, 10 and 100 would sort as "10",
  // "100", "9". std::stoll can parse each key because std::to_string made it.
  std::map<int64_t, platform::Data> waiting;
  for (auto& [key, data] : mMeasurementBuffer_)
    waiting.emplace(std::stoll(key), std::move(data));
  // The buffers are emptied before the listener is called; contexts whose measurement never came
  // are dropped here.
  mMeasurementBuffer_.clear();
  mMeasurementContextBuffer_.clear();
  for (const auto& [sequenceNumber, data] : waiting) {
    if (auto measurement = GlucoseMeasurementAnalyzer::analyze(data))
      callOnMeasurement(mFeature_, measurement, nullptr);
  }
}

void ZKMSigGls::onReportNumberOfStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                             bool isSuccess) {
  // A plain response code, such as a refusal of the request, is not a count and is reported as 0
  // with false.
  if (response && isSuccess &&
      response->opCode == ZKMSigRacp::OP_CODE_NUMBER_OF_STORED_RECORDS_RESPONSE)
    callOnNumberOfStoredRecords(static_cast<int32_t>(response->numberOfRecords), true);
  else
    callOnNumberOfStoredRecords(0, false);
}

void ZKMSigGls::callOnMeasurement(
    const std::shared_ptr<GlucoseFeatureAnalyzer>& feature,
    const std::shared_ptr<GlucoseMeasurementAnalyzer>& measurement,
    const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& context) {
  if (mMeasurementListener_)
    mMeasurementListener_->onGet(feature, measurement, context);
}

void ZKMSigGls::callOnFinish(bool result) {
  // The listener is taken out and the state set to idle before onFinish runs, so the listener can
  // start the next operation from inside it.
  auto listener = std::exchange(mMeasurementListener_, nullptr);
  mProcessState_ = STATE_IDLE;
  if (listener)
    listener->onFinish(result);
}

void ZKMSigGls::callOnNumberOfStoredRecords(int32_t numberOfStoredRecords, bool result) {
  auto listener = std::exchange(mNumberOfStoredRecordsListener_, nullptr);
  mProcessState_ = STATE_IDLE;
  if (listener)
    listener->onGet(numberOfStoredRecords, result);
}

uint64_t ZKMSigGls::mProcessState() {
  std::lock_guard lock(mLock);
  return mProcessState_;
}

// Returns -1 until the first read, then the number last asked for, even after that read has ended.
int32_t ZKMSigGls::mRequestSequenceNumber() {
  std::lock_guard lock(mLock);
  return mRequestSequenceNumber_;
}

// The feature outlives its read and stays until the reply of another read replaces it, possibly
// with null.
std::shared_ptr<GlucoseFeatureAnalyzer> ZKMSigGls::mFeature() {
  std::lock_guard lock(mLock);
  return mFeature_;
}

std::shared_ptr<ZKMGlsMeasurementListener> ZKMSigGls::mMeasurementListener() {
  std::lock_guard lock(mLock);
  return mMeasurementListener_;
}

std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> ZKMSigGls::mNumberOfStoredRecordsListener() {
  std::lock_guard lock(mLock);
  return mNumberOfStoredRecordsListener_;
}

// Returns a copy made under the lock, so the caller can walk through it while notifications change
// the buffer.
std::map<std::string, platform::Data> ZKMSigGls::mMeasurementBuffer() {
  std::lock_guard lock(mLock);
  return mMeasurementBuffer_;
}

std::map<std::string, platform::Data> ZKMSigGls::mMeasurementContextBuffer() {
  std::lock_guard lock(mLock);
  return mMeasurementContextBuffer_;
}

}  // namespace velmo
