#include "stpsession/MBRTBlpKDevice.h"

#include "stpsession/MBRTBlpDevice.h"
#include "stpsession/MBRTStpVitalData.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kTag = "MBRTBlpKDevice";
constexpr int64_t kUnitMmHg = 0x5010;
constexpr int64_t kUnitKPa = 0x5003;
constexpr int64_t kUnitPulse = 0xF0A0;
constexpr int64_t kSettingUserCount = 0x100F;

Value kItem(const ZKMStpSFloat& v, int64_t unit) {
  if (v.mantissa == 0)
    return MBRTStpVitalData::item(MBRTStpVitalData::ZERO_MANTISSA_MEASUREMENT, 0, unit);
  return MBRTStpVitalData::item(v.mantissa, v.exponent, unit);
}

}  // namespace

void MBRTBlpKDevice::createActions() {
  MBRTStpDevice::createActions();
  std::weak_ptr<MBRTBlpKDevice> weak = weakSelf<MBRTBlpKDevice>();
  makeDeviceSetting = makeAction([weak](const Value&, const Value&) {
    if (auto self = weak.lock())
      self->setOutDeviceSettingsWithUserID(1, kSettingUserCount, int64_t{0});
  });
  getMeasurement = makeAction([weak](const Value&, const Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    auto result = self->mZkmStpDevice()->blskGetMeasurement(
        std::make_shared<MBRTBlsKMeasurementCallback>(self));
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
    if (!StateMachine::checkEventArgs({ArgType::object<BloodPressureKFeatureAnalyzer>(),
                                       ArgType::object<BloodPressureKMeasurement1Analyzer>(),
                                       ArgType::object<BloodPressureKMeasurement2Analyzer>(),
                                       ArgType::object<BloodPressureKMeasurement3Analyzer>()},
                                      arg))
      return;
    auto feature = arg[0].objectAs<BloodPressureKFeatureAnalyzer>();
    auto m1 = arg[1].objectAs<BloodPressureKMeasurement1Analyzer>();
    auto m2 = arg[2].objectAs<BloodPressureKMeasurement2Analyzer>();
    auto m3 = arg[3].objectAs<BloodPressureKMeasurement3Analyzer>();
    if (!feature || !m1 || !m2 || !m3) {
      MBRTDebugLog::e(kTag, "onGetMeasurement", DebugLog::KIND_MESSAGE, {"VitalData is illegal."});
      self->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x1));
      return;
    }
    self->analyzeVitalData(*feature, *m1, *m2, *m3);
  });
}

void MBRTBlpKDevice::initStateMachineGettingDeviceSettingProfile(
    const std::shared_ptr<Region>& region) {
  buildMakingDeviceSettingRegion(region, makeDeviceSetting);
}

void MBRTBlpKDevice::initStateMachineReadingMeasurementProfile(
    const std::shared_ptr<Region>& region) {
  auto getting = State::create(region, "GETTING_MEASUREMENT");
  getting->addEntry(getMeasurement);
  auto end = SinkState::create(region, "END_READING_MEASUREMENT_PROFILE");
  getting->setTransaction("EVT_ON_GET_MEASUREMENT", nullptr, nullptr, onGetMeasurement,
                          "onGetMeasurement");
  getting->setTransaction("EVT_ON_FINISH_GET_MEASUREMENT", nullptr, end, nullptr,
                          "onFinishGetMeasurement");
}

void MBRTBlpKDevice::analyzeVitalData(const BloodPressureKFeatureAnalyzer& feature,
                                      const BloodPressureKMeasurement1Analyzer& p1,
                                      const BloodPressureKMeasurement2Analyzer& p2,
                                      const BloodPressureKMeasurement3Analyzer& p3) {
  if (p1.systolic.isSpecial() || p1.diastolic.isSpecial()) {
    MBRTDebugLog::w(kTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"BloodPressure is not a measured value."});
    return;
  }
  Dictionary record;
  record.set("sequenceNo", Value(int64_t{0}));
  if (p1.flags.timeStampFlag != 1) {
    MBRTDebugLog::w(kTag, "analyzeVitalData", DebugLog::KIND_MESSAGE, {"No timeStamp."});
  } else {
    std::optional<platform::Date> date;
    if (p1.timeStamp && p1.timeStamp->year != 0 && p1.timeStamp->month != 0 &&
        p1.timeStamp->day != 0)
      date = MBRTStpVitalData::dateOf(*p1.timeStamp);
    if (date) {
      std::string text = MBRTStpVitalData::dateText(*date);
      record.set("startDate", Value(text));
      record.set("endDate", Value(text));
    } else {
      MBRTDebugLog::w(kTag, "analyzeVitalData", DebugLog::KIND_MESSAGE, {"TimeStamp is illegal."});
    }
  }
  int64_t unit = p1.flags.bloodPressureUnitsFlag == 0 ? kUnitMmHg : kUnitKPa;
  record.set("0001", kItem(p1.systolic, unit));
  record.set("0002", kItem(p1.diastolic, unit));
  if (!p1.meanArterialPressure.isSpecial())
    record.set("0010", kItem(p1.meanArterialPressure, unit));
  if (p1.flags.pulseRateFlag == 1 && !p1.pulseRate.isSpecial())
    record.set("0003", kItem(p1.pulseRate, kUnitPulse));
  if (p1.flags.measurementStatusFlag == 1 && p1.measurementStatus)
    addBloodPressureStatusItems(record, *p1.measurementStatus, feature.bloodPressureFeature);

  if (p1.flags.warningStatusFlag == 1) {
    setOutDeviceSettingsWithUserID(0, 0x10000032, int64_t{p2.warningStatus.initialLeakAirFlag});
    setOutDeviceSettingsWithUserID(0, 0x10000033, int64_t{p2.warningStatus.leakAirFlag});
    setOutDeviceSettingsWithUserID(0, 0x10000034, int64_t{p2.warningStatus.printerErrorFlag});
    setOutDeviceSettingsWithUserID(0, 0x10000035, int64_t{p2.warningStatus.noPaperFlag});
  }
  if (p1.flags.cuffUseFlag == 1)
    setOutDeviceSettingsWithUserID(0, 0x10000031, static_cast<int64_t>(p2.cuffUse));
  if (p1.flags.patientIdFlag == 1)
    setOutDeviceSettingsWithUserID(0, 0x10000030,
                                   p3.patientIdHigh.value_or("") + p2.patientIdLow.value_or(""));

  Dictionary vitalData;
  vitalData.set("1", Value(std::move(record)));
  callOnGetVitalDataCallback(vitalData, -1);
}

void MBRTBlsKMeasurementCallback::onGet(
    const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
    const std::shared_ptr<BloodPressureKMeasurement1Analyzer>& measurement1,
    const std::shared_ptr<BloodPressureKMeasurement2Analyzer>& measurement2,
    const std::shared_ptr<BloodPressureKMeasurement3Analyzer>& measurement3) {
  if (auto device = mMbrtDevice.lock())
    device->issueEventAsyncWithLog(
        Value("EVT_ON_GET_MEASUREMENT"),
        Value(Array{objectOrNull(feature), objectOrNull(measurement1), objectOrNull(measurement2),
                    objectOrNull(measurement3)}));
}

void MBRTBlsKMeasurementCallback::onFinish(bool isSuccess) {
  auto device = mMbrtDevice.lock();
  if (!device)
    return;
  if (isSuccess)
    device->issueEventAsyncWithLog(Value("EVT_ON_FINISH_GET_MEASUREMENT"), Value(Array{true}));
  else
    device->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x12));
}

}  // namespace velmo
