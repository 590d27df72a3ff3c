#include "stpsession/MBRTPlxpDevice.h"

#include "platform/dispatch/Clock.h"
#include "statemachine/TransitionTable.h"
#include "stpsession/MBRTBlpDevice.h"
#include "stpsession/MBRTStpProfileActions.h"
#include "stpsession/MBRTStpVitalData.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kPlxpTag = "MBRTPlxpDevice";

}  // namespace

void MBRTPlxpDevice::initCommunicationProperty() {
  MBRTStpDevice::initCommunicationProperty();
  mIsStoredRecordsReported_ = false;
  mUnsentDataTotalNumber_ = -1;
}

void MBRTPlxpDevice::createActions() {
  MBRTStpDevice::createActions();
  std::weak_ptr<MBRTPlxpDevice> weak = weakSelf<MBRTPlxpDevice>();
  makeDeviceSetting = makeUserCountSettingAction(weak);
  getNumberOfStoredRecords = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    auto result = self->mZkmStpDevice()->plxsGetNumberOfStoredRecords(
        std::make_shared<MBRTPlxsRacpNumberOfStoredRecordsCallback>(self));
    if (result && result->isSuccess()) {
      // In authentication mode the live reading comes besides the stored records.
      self->mUnsentDataTotalNumber_ = self->mConnectMode() == 0 ? 1 : 0;
    } else {
      MBRTDebugLog::e(kPlxpTag, "getNumberOfStoredRecords", DebugLog::KIND_MESSAGE,
                      {"request number of stored data can not executed"});
      self->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x1));
    }
  });
  checkNumberOfStoredRecordsResult = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self || !StateMachine::checkEventArgs({ArgType::number(), ArgType::number()}, arg))
      return;
    if (arg[1].boolValue())
      self->mUnsentDataTotalNumber_ += arg[0].intValue();
    else
      MBRTDebugLog::w(kPlxpTag, "checkNumberOfStoredRecordsResult", DebugLog::KIND_MESSAGE,
                      {"can not get number of stored data."});
  });
  getMeasurement = makeGetMeasurementAction<MBRTPlxsMeasurementCallback>(
      weak, kPlxpTag, &ZKMStpDevice::plxsGetMeasurement);
  onGetMeasurement =
      makeOnGetMeasurementAction<PulseOximeterFeaturesAnalyzer,
                                 PulseOximeterSpotCheckMeasurementAnalyzer>(weak, kPlxpTag);
  deleteStoredRecords = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    auto listener = std::make_shared<MBRTPlxsRacpDeleteStoredRecordsCallback>(self);
    if (self->mIsStoredRecordsReported_) {
      auto result = self->mZkmStpDevice()->plxsDeleteStoredRecords(listener);
      if (!result || !result->isSuccess()) {
        MBRTDebugLog::e(kPlxpTag, "deleteStoredRecords", DebugLog::KIND_MESSAGE,
                        {"deleteStoredRecords can not executed."});
        self->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x1));
      }
    } else {
      self->issueEventAsyncWithLog(Value("EVT_ON_DELETE_STORED_RECORDS"), Value(Array{true}));
    }
  });
}

void MBRTPlxpDevice::initStateMachineGettingDeviceSettingProfile(
    const std::shared_ptr<Region>& region) {
  buildMakingDeviceSettingRegion(region, makeDeviceSetting);
}

void MBRTPlxpDevice::initStateMachineReadingMeasurementProfile(
    const std::shared_ptr<Region>& region) {
  auto counting = State::create(region, "GETTING_NUMBER_OF_STORED_RECORDS");
  counting->addEntry(getNumberOfStoredRecords);
  auto getting = State::create(region, "GETTING_MEASUREMENT");
  getting->addEntry(getMeasurement);
  auto deleting = State::create(region, "DELETING_STORED_RECORDS");
  deleting->addEntry(deleteStoredRecords);
  auto end = SinkState::create(region, "END_READING_MEASUREMENT_PROFILE");
  using namespace transitions;
  on(counting, "EVT_ON_GET_NUMBER_OF_STORED_RECORDS", getting, {checkNumberOfStoredRecordsResult},
     nullptr, "onGetNumberOfStoredRecords");
  on(getting, "EVT_ON_GET_MEASUREMENT", stays, {onGetMeasurement}, nullptr, "onGetMeasurement");
  on(getting, "EVT_ON_FINISH_GET_MEASUREMENT", deleting, {}, nullptr, "onFinishGetMeasurement");
  on(deleting, "EVT_ON_DELETE_STORED_RECORDS", end, {}, nullptr, "onDeleteStoredRecords");
}

void MBRTPlxpDevice::analyzeVitalData(const PulseOximeterFeaturesAnalyzer& f,
                                      const PulseOximeterSpotCheckMeasurementAnalyzer& m) {
  Dictionary record;
  record.set("sequenceNo", Value(int64_t{0}));

  if (m.mFlags.mMeasurementStatusBit == 1 && f.mSupportedFlags.mMeasurementStatusSupportBit == 1 &&
      m.mMeasurementStatus) {
    auto status = static_cast<int16_t>(m.mMeasurementStatus->mMeasurementStatusData &
                                       f.mMeasurementStatusSupport);
    record.set("0604", MBRTStpVitalData::item(status, 0, 0));
    if (m.mMeasurementStatus->mDatafromMeasurementStorageBit == 1)
      mIsStoredRecordsReported_ = true;
  } else {
    MBRTDebugLog::w(kPlxpTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"No MeasurementStatus."});
  }

  platform::Date date = platform::Clock::now();
  if (f.mSupportedFlags.mTimestampForSpotCheckMeasurementsBit == 1) {
    std::optional<platform::Date> stamped;
    if (m.mFlags.mTimeStampBit == 1 && m.mFlags.mDeviceClockIsNotSetBit == 0 && m.mTimeStamp)
      stamped = MBRTStpVitalData::dateOf(*m.mTimeStamp);
    if (!stamped) {
      setMLostVitalDataCount(mLostVitalDataCount() + 1);
      MBRTDebugLog::w(kPlxpTag, "analyzeVitalData", DebugLog::KIND_MESSAGE, {"No timeStamp."});
      return;
    }
    date = *stamped;
  }
  if (m.mSpO2.isSpecial()) {
    setMLostVitalDataCount(mLostVitalDataCount() + 1);
    MBRTDebugLog::w(kPlxpTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"SpO2 is not a measured value."});
    return;
  }
  std::string text = MBRTStpVitalData::dateText(date);
  record.set("startDate", Value(text));
  record.set("endDate", Value(text));
  record.set("0601", MBRTStpVitalData::sfloatItem(m.mSpO2, MBRTStpVitalData::UNIT_PERCENT));
  if (!m.mPulseRate.isSpecial())
    record.set("0602", MBRTStpVitalData::sfloatItem(m.mPulseRate, MBRTStpVitalData::UNIT_PULSE));
  if (m.mFlags.mPulseAmplitudeIndexBit == 1 &&
      f.mSupportedFlags.mPulseAmplitudeIndexFieldBit == 1) {
    if (!m.mPulseAmplitudeIndex.isSpecial())
      record.set("0603", MBRTStpVitalData::sfloatItem(m.mPulseAmplitudeIndex,
                                                      MBRTStpVitalData::UNIT_PERCENT));
  } else {
    MBRTDebugLog::w(kPlxpTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"No PulseAmplitudeIndex."});
  }
  if (m.mFlags.mDeviceAndSensorStatusBit == 1 &&
      f.mSupportedFlags.mDeviceAndSensorStatusSupportBit == 1) {
    record.set("0605", MBRTStpVitalData::item(
                           m.mDeviceAndSensorStatus & f.mDeviceAndSensorStatusSupport, 0, 0));
  } else {
    MBRTDebugLog::w(kPlxpTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"No DeviceAndSensorStatus."});
  }

  Dictionary vitalData;
  vitalData.set("1", Value(std::move(record)));
  callOnGetVitalDataCallback(vitalData, mUnsentDataTotalNumber_);
}

void MBRTPlxsRacpDeleteStoredRecordsCallback::onDelete(bool isSuccess) {
  auto device = mMbrtDevice.lock();
  if (!device)
    return;
  if (isSuccess)
    device->issueEventAsyncWithLog(Value("EVT_ON_DELETE_STORED_RECORDS"), Value(Array{true}));
  else
    device->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x12));
}

}  // namespace velmo
