#include "stpsession/MBRTGlpDevice.h"

#include "api/MBRTSettingKeys.h"
#include "statemachine/TransitionTable.h"
#include "stpsession/MBRTStpProfileActions.h"
#include "stpsession/MBRTStpVitalData.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTGlpDeviceTag = "MBRTGlpDevice";
constexpr int64_t kUser = 1;

std::shared_ptr<ErrorInfo> codeErrorMBRTGlpDevice(int64_t code) {
  return std::make_shared<ErrorInfo>(code);
}

}  // namespace

void MBRTGlpDevice::initCommunicationProperty() {
  MBRTStpDevice::initCommunicationProperty();
  mStoredDataTotalNumber = -1;
  mUnsendStoredDataTotalNumber = -1;
  mSendStoredDataTotalNumber = -1;
  mUnsendSequenceNumber = -1;
  mFirstSequenceNumber = -1;
  mLastSequenceNumber = -1;
  mDeficitSequenceNumber = -1;
}

void MBRTGlpDevice::createActions() {
  MBRTStpDevice::createActions();
  std::weak_ptr<MBRTGlpDevice> weak = weakSelf<MBRTGlpDevice>();

  getNumberOfStoredRecords = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    auto result = self->mZkmStpDevice()->glsGetNumberOfStoredRecords(
        0, std::make_shared<MBRTGlsRacpNumberOfStoredRecordsCallback>(self));
    if (!result || !result->isSuccess()) {
      MBRTDebugLog::e(kMBRTGlpDeviceTag, "getNumberOfStoredRecords", DebugLog::KIND_MESSAGE,
                      {"request number of stored data can not executed"});
      self->sendConnectCancelEvent(codeErrorMBRTGlpDevice(1));
    }
  });
  checkNumberOfStoredRecordsResult = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self || !StateMachine::checkEventArgs({ArgType::number(), ArgType::number()}, arg))
      return;
    if (arg[1].boolValue()) {
      self->mStoredDataTotalNumber = arg[0].intValue();
      self->setOutDeviceSettingsWithUserID(kUser, kMBRTSettingUserCount,
                                           int64_t{self->mStoredDataTotalNumber >= 1 ? 2 : 0});
    } else {
      MBRTDebugLog::e(kMBRTGlpDeviceTag, "checkNumberOfStoredRecordsResult", DebugLog::KIND_MESSAGE,
                      {"request number of stored data is error"});
      self->sendConnectCancelEvent(codeErrorMBRTGlpDevice(18));
    }
  });
  getNumberOfUnsentStoredRecords = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    int64_t operand = 0;
    self->mUnsendSequenceNumber = 0;
    if (auto setting = self->getInDeviceSettingsWithUserID(kUser, SETTING_NEXT_SEQUENCE_NO)) {
      Value data = (*setting)[MBRTSettingKeys::EQUIPMENT_SETTING_DATA];
      std::optional<int64_t> a;
      if (data.isNumber())
        a = data.longLongValue();
      else if (const std::string* text = data.asString(); text && !text->empty())
        a = std::strtoll(text->c_str(), nullptr, 10);
      if (a && *a >= 1 && *a <= 0xFFFF) {
        self->mUnsendSequenceNumber = *a;
        operand = *a - 1;
      }
    }
    auto result = self->mZkmStpDevice()->glsGetNumberOfStoredRecords(
        operand, std::make_shared<MBRTGlsRacpNumberOfUnsentStoredRecordsCallback>(self));
    if (!result || !result->isSuccess()) {
      MBRTDebugLog::e(kMBRTGlpDeviceTag, "getNumberOfUnsentStoredRecords", DebugLog::KIND_MESSAGE,
                      {"request number of stored data can not executed"});
      self->sendConnectCancelEvent(codeErrorMBRTGlpDevice(1));
    }
  });
  checkNumberOfUnsentStoredRecordsResult = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self || !StateMachine::checkEventArgs({ArgType::number(), ArgType::number()}, arg))
      return;
    if (!arg[1].boolValue()) {
      MBRTDebugLog::e(kMBRTGlpDeviceTag, "checkNumberOfUnsentStoredRecordsResult",
                      DebugLog::KIND_MESSAGE, {"request number of stored data is error"});
      self->sendConnectCancelEvent(codeErrorMBRTGlpDevice(18));
      return;
    }
    int32_t c = arg[0].intValue();
    if (c != 0 && self->mStoredDataTotalNumber >= c) {
      self->mUnsendStoredDataTotalNumber = self->mUnsendSequenceNumber >= 1 ? c - 1 : c;
    } else {
      self->mUnsendStoredDataTotalNumber = self->mStoredDataTotalNumber;
      self->mUnsendSequenceNumber = 0;
    }
  });
  getMeasurement = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    if (self->mUnsendStoredDataTotalNumber != 0) {
      auto result = self->mZkmStpDevice()->glsGetMeasurement(
          self->mUnsendSequenceNumber, std::make_shared<MBRTGlsMeasurementCallback>(self));
      if (!result || !result->isSuccess()) {
        MBRTDebugLog::e(kMBRTGlpDeviceTag, "getMeasurement", DebugLog::KIND_MESSAGE,
                        {"getMeasurement can not executed"});
        self->sendConnectCancelEvent(codeErrorMBRTGlpDevice(1));
      }
    } else {
      self->setOutDeviceSettingsWithUserID(kUser, SETTING_NEXT_SEQUENCE_NO,
                                           self->mUnsendSequenceNumber);
      self->issueEventAsyncWithLog(Value("EVT_ON_FINISH_GET_MEASUREMENT"),
                                   Value(Array{Value(int64_t{1})}));
    }
  });
  onGetMeasurement = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self)
      return;
    if (!StateMachine::checkEventArgs({ArgType::object<GlucoseFeatureAnalyzer>(),
                                       ArgType::object<GlucoseMeasurementAnalyzer>(),
                                       ArgType::object<GlucoseMeasurementContextAnalyzer>()},
                                      arg))
      return;
    auto feature = arg[0].objectAs<GlucoseFeatureAnalyzer>();
    auto measurement = arg[1].objectAs<GlucoseMeasurementAnalyzer>();
    // A measurement the meter sends without a context is a complete record.
    if (!feature || !measurement) {
      MBRTDebugLog::e(kMBRTGlpDeviceTag, "onGetMeasurement", DebugLog::KIND_MESSAGE,
                      {"VitalData is illegal."});
      self->sendConnectCancelEvent(codeErrorMBRTGlpDevice(1));
      return;
    }
    self->analyzeVitalData(*feature, *measurement,
                           arg[2].objectAs<GlucoseMeasurementContextAnalyzer>());
  });
  onFinishGetMeasurement = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    int64_t n;
    if (self->mSendStoredDataTotalNumber == self->mUnsendStoredDataTotalNumber)
      n = self->mLastSequenceNumber + 1;
    else if (self->mLastSequenceNumber - self->mUnsendStoredDataTotalNumber + 1 ==
             self->mFirstSequenceNumber)
      n = self->mDeficitSequenceNumber;
    else if (self->mUnsendSequenceNumber == self->mFirstSequenceNumber)
      n = self->mDeficitSequenceNumber;
    else
      n = self->mUnsendSequenceNumber;
    self->setOutDeviceSettingsWithUserID(kUser, SETTING_NEXT_SEQUENCE_NO, n >= 1 ? n : 0);
  });
}

void MBRTGlpDevice::initStateMachineGettingDeviceSettingProfile(
    const std::shared_ptr<Region>& region) {
  auto counting = State::create(region, "GETTING_NUMBER_OF_STORED_RECORDS");
  counting->addEntry(getNumberOfStoredRecords);
  auto end = SinkState::create(region, "END_READING_DEVICE_SETTING");
  transitions::on(counting, "EVT_ON_GET_NUMBER_OF_STORED_RECORDS", end,
                  {checkNumberOfStoredRecordsResult}, nullptr, "onGetNumberOfStoredRecords");
}

void MBRTGlpDevice::initStateMachineReadingMeasurementProfile(
    const std::shared_ptr<Region>& region) {
  auto counting = State::create(region, "GETTING_NUMBER_OF_STORED_RECORDS");
  counting->addEntry(getNumberOfStoredRecords);
  auto countingUnsent = State::create(region, "GETTING_NUMBER_OF_UNSENT_STORED_RECORDS");
  countingUnsent->addEntry(getNumberOfUnsentStoredRecords);
  auto getting = State::create(region, "GETTING_MEASUREMENT");
  getting->addEntry(getMeasurement);
  auto end = SinkState::create(region, "END_READING_MEASUREMENT_PROFILE");
  using namespace transitions;
  on(counting, "EVT_ON_GET_NUMBER_OF_STORED_RECORDS", countingUnsent,
     {checkNumberOfStoredRecordsResult}, nullptr, "onGetNumberOfStoredRecords");
  on(countingUnsent, "EVT_ON_GET_NUMBER_OF_UNSENT_STORED_RECORDS", getting,
     {checkNumberOfUnsentStoredRecordsResult}, nullptr, "onGetNumberOfUnsentStoredRecords");
  on(getting, "EVT_ON_GET_MEASUREMENT", stays, {onGetMeasurement}, nullptr, "onGetMeasurement");
  on(getting, "EVT_ON_FINISH_GET_MEASUREMENT", end, {onFinishGetMeasurement}, nullptr,
     "onFinishGetMeasurement");
}

std::optional<Dictionary> MBRTGlpDevice::analyzeMeasurementData(
    const GlucoseFeatureAnalyzer& feature,
    const GlucoseMeasurementAnalyzer& m) {
  if (!m.mTimeStamp)
    return std::nullopt;
  int64_t offset = m.mFlags.mTimeOffsetPresentBit == 1 ? m.mTimeOffset : 0;
  auto date = MBRTStpVitalData::dateOf(*m.mTimeStamp, offset);
  if (!date)
    return std::nullopt;
  Dictionary record;
  record.set("sequenceNo", Value(m.mSequenceNumber));
  std::string text = MBRTStpVitalData::dateText(*date);
  record.set("startDate", Value(text));
  record.set("endDate", Value(text));
  if (m.mFlags.mGlucoseConcentrationTypeAndSampleLocationPresentBit == 1) {
    const ZKMStpSFloat& c = m.mGlucoseConcentration;
    if (!c.isSpecial()) {
      bool molar = m.mFlags.mGlucoseConcentrationUnitsBit == 1;
      record.set("0901", MBRTStpVitalData::item(
                             c.mantissa, c.exponent + (molar ? 3 : 5),
                             molar ? MBRTStpVitalData::UNIT_MMOL_L : MBRTStpVitalData::UNIT_MG_DL));
    }
    record.set("0903", MBRTStpVitalData::item(m.mType, 0, 0));
    record.set("0904", MBRTStpVitalData::item(m.mSampleLocation, 0, 0));
  }
  if (m.mFlags.mSensorStatusAnnunciationPresentBit == 1 && m.mSensorStatusAnnunciation &&
      feature.mSensorResultHighLowDetectionSupportedBit == 1) {
    const auto& a = *m.mSensorStatusAnnunciation;
    int64_t highLow = a.mSensorResultHigherThanTheDeviceCanProcess == 1  ? 1
                      : a.mSensorResultLowerThanTheDeviceCanProcess == 1 ? 2
                                                                         : 0;
    record.set("0905", MBRTStpVitalData::item(highLow, 0, 0));
  }
  // A concentration that is no number is a reading only when the meter says the result was out
  // of its range (the high or low item); otherwise it would reach the caller without a value.
  if (m.mFlags.mGlucoseConcentrationTypeAndSampleLocationPresentBit == 1 &&
      m.mGlucoseConcentration.isSpecial()) {
    int64_t highLow = record["0905"]["measurement"].longLongValue();
    if (highLow != 1 && highLow != 2)
      return std::nullopt;
  }
  return record;
}

Dictionary MBRTGlpDevice::analyzeMeasurementContextData(
    const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& context) {
  Dictionary items;
  if (context && context->mFlags.mMealPresentBit == 1)
    items.set("0902", MBRTStpVitalData::item(context->mMeal, 0, 0));
  return items;
}

void MBRTGlpDevice::analyzeVitalData(
    const GlucoseFeatureAnalyzer& feature,
    const GlucoseMeasurementAnalyzer& measurement,
    const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& context) {
  int64_t s = measurement.mSequenceNumber;
  auto record = analyzeMeasurementData(feature, measurement);
  // The meter did send this reading, whether or not it can be delivered: it counts towards the
  // resume point, so that a reading refused now is not asked for again at every later transfer
  // together with all the readings after it.
  if (mFirstSequenceNumber == -1)
    mFirstSequenceNumber = s;
  if (mLastSequenceNumber == -1 || mLastSequenceNumber < s)
    mLastSequenceNumber = s;
  if (mDeficitSequenceNumber == -1 || mDeficitSequenceNumber == s)
    mDeficitSequenceNumber = s + 1;
  mSendStoredDataTotalNumber += 1;
  if (!record) {
    MBRTDebugLog::e(kMBRTGlpDeviceTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"Vital Data Parse Error"});
    setMLostVitalDataCount(mLostVitalDataCount() + 1);
    return;
  }
  record->merge(analyzeMeasurementContextData(context));
  Dictionary vitalData;
  vitalData.set("1", Value(std::move(*record)));
  callOnGetVitalDataCallback(vitalData, mUnsendStoredDataTotalNumber);
}

}  // namespace velmo
