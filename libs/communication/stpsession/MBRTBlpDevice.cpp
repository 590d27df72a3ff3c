#include "stpsession/MBRTBlpDevice.h"

#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kTag = "MBRTBlpDevice";
constexpr int64_t kUnitMmHg = 0x5010;
constexpr int64_t kUnitKPa = 0x5003;
constexpr int64_t kUnitPulse = 0xF0A0;
constexpr int64_t kSettingUserCount = 0x100F;

}  // namespace

void buildMakingDeviceSettingRegion(const std::shared_ptr<Region>& region,
                                    const ActionBlock& makeDeviceSetting) {
  auto making = State::create(region, "MAKING_DEVICE_SETTING_PROFILE");
  making->addEntry(makeDeviceSetting);
  auto end = SinkState::create(region, "END_READING_DEVICE_SETTING");
  making->setTransaction(nullptr, end, nullptr, "deviceSettingMade");
}

void MBRTBlpDevice::createActions() {
  MBRTStpDevice::createActions();
  std::weak_ptr<MBRTBlpDevice> weak = weakSelf<MBRTBlpDevice>();
  makeDeviceSetting = makeAction([weak](const Value&, const Value&) {
    if (auto self = weak.lock())
      self->setOutDeviceSettingsWithUserID(1, kSettingUserCount, int64_t{0});
  });
  getMeasurement = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    auto result = self->mZkmStpDevice()->blsGetMeasurement(
        std::make_shared<MBRTBlsMeasurementCallback>(self));
    if (!result || !result->isSuccess()) {
      MBRTDebugLog::e(kTag, "getMeasurement", DebugLog::KIND_MESSAGE,
                      {"getMeasurement can not executed."});
      self->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x1));
    }
  });
  onGetMeasurement = makeAction([weak](const Value&, const Value& arg) {
    auto self = weak.lock();
    if (!self)
      return;
    if (!StateMachine::checkEventArgs({ArgType::object<BloodPressureFeatureAnalyzer>(),
                                       ArgType::object<BloodPressureMeasurementAnalyzer>()},
                                      arg))
      return;
    auto feature = arg[0].objectAs<BloodPressureFeatureAnalyzer>();
    auto measurement = arg[1].objectAs<BloodPressureMeasurementAnalyzer>();
    if (!feature || !measurement) {
      MBRTDebugLog::e(kTag, "onGetMeasurement", DebugLog::KIND_MESSAGE, {"VitalData is illegal."});
      self->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x1));
      return;
    }
    self->analyzeVitalData(*feature, *measurement);
  });
}

void MBRTBlpDevice::initStateMachineGettingDeviceSettingProfile(
    const std::shared_ptr<Region>& region) {
  buildMakingDeviceSettingRegion(region, makeDeviceSetting);
}

void MBRTBlpDevice::initStateMachineReadingMeasurementProfile(
    const std::shared_ptr<Region>& region) {
  auto getting = State::create(region, "GETTING_MEASUREMENT");
  getting->addEntry(getMeasurement);
  auto end = SinkState::create(region, "END_READING_MEASUREMENT_PROFILE");
  getting->setTransaction("EVT_ON_GET_MEASUREMENT", nullptr, nullptr, onGetMeasurement,
                          "onGetMeasurement");
  getting->setTransaction("EVT_ON_FINISH_GET_MEASUREMENT", nullptr, end, nullptr,
                          "onFinishGetMeasurement");
}

void MBRTBlpDevice::analyzeVitalData(const BloodPressureFeatureAnalyzer& feature,
                                     const BloodPressureMeasurementAnalyzer& m) {
  int64_t user = 1;
  if (m.flags.userIDFlag == 1)
    user = m.userID == 0 ? 255 : static_cast<int64_t>(m.userID);
  bool listed = false;
  if (mUserIds()) {
    for (const Value& u : *mUserIds())
      if (u.isNumber() && u.longLongValue() == user)
        listed = true;
  }
  if (!listed)
    return;

  if (m.flags.timeStampFlag != 1) {
    MBRTDebugLog::w(kTag, "analyzeVitalData", DebugLog::KIND_MESSAGE, {"No timeStamp."});
    return;
  }
  std::optional<platform::Date> date;
  if (m.timeStamp && m.timeStamp->year != 0 && m.timeStamp->month != 0 && m.timeStamp->day != 0)
    date = MBRTStpVitalData::dateOf(*m.timeStamp);
  if (!date) {
    MBRTDebugLog::w(kTag, "analyzeVitalData", DebugLog::KIND_MESSAGE, {"TimeStamp is illegal."});
    return;
  }
  if (m.systolic.isSpecial() || m.diastolic.isSpecial()) {
    MBRTDebugLog::w(kTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"BloodPressure is not a measured value."});
    return;
  }

  Dictionary record;
  record.set("sequenceNo", Value(int64_t{0}));
  std::string text = MBRTStpVitalData::dateText(*date);
  record.set("startDate", Value(text));
  record.set("endDate", Value(text));
  int64_t unit = m.flags.bloodPressureUnitsFlag == 0 ? kUnitMmHg : kUnitKPa;
  record.set("0001", MBRTStpVitalData::item(m.systolic.mantissa, m.systolic.exponent, unit));
  record.set("0002", MBRTStpVitalData::item(m.diastolic.mantissa, m.diastolic.exponent, unit));
  if (!m.meanArterialPressure.isSpecial())
    record.set("0010", MBRTStpVitalData::item(m.meanArterialPressure.mantissa,
                                              m.meanArterialPressure.exponent, unit));
  if (m.flags.pulseRateFlag == 1 && !m.pulseRate.isSpecial())
    record.set("0003",
               MBRTStpVitalData::item(m.pulseRate.mantissa, m.pulseRate.exponent, kUnitPulse));
  if (m.flags.measurementStatusFlag == 1 && m.measurementStatus)
    addBloodPressureStatusItems(record, *m.measurementStatus, feature.bloodPressureFeature);

  Dictionary vitalData;
  vitalData.set(std::to_string(user), Value(std::move(record)));
  callOnGetVitalDataCallback(vitalData, -1);
}

void MBRTBlsMeasurementCallback::onGet(
    const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
    const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement) {
  if (auto device = mMbrtDevice.lock())
    device->issueEventAsyncWithLog(Value("EVT_ON_GET_MEASUREMENT"),
                                   Value(Array{objectOrNull(feature), objectOrNull(measurement)}));
}

void MBRTBlsMeasurementCallback::onFinish(bool isSuccess) {
  auto device = mMbrtDevice.lock();
  if (!device)
    return;
  if (isSuccess)
    device->issueEventAsyncWithLog(Value("EVT_ON_FINISH_GET_MEASUREMENT"), Value(Array{true}));
  else
    device->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x12));
}

}  // namespace velmo
