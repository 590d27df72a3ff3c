#include "stpsession/MBRTBlpKDevice.h"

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

constexpr const char* kBlpKTag = "MBRTBlpKDevice";

}  // namespace

void MBRTBlpKDevice::createActions() {
  MBRTStpDevice::createActions();
  std::weak_ptr<MBRTBlpKDevice> weak = weakSelf<MBRTBlpKDevice>();
  makeDeviceSetting = makeUserCountSettingAction(weak);
  getMeasurement = makeGetMeasurementAction<MBRTBlsKMeasurementCallback>(
      weak, kBlpKTag, &ZKMStpDevice::blskGetMeasurement);
  onGetMeasurement =
      makeOnGetMeasurementAction<BloodPressureKFeatureAnalyzer, BloodPressureKMeasurement1Analyzer,
                                 BloodPressureKMeasurement2Analyzer,
                                 BloodPressureKMeasurement3Analyzer>(weak, kBlpKTag);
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
  using namespace transitions;
  on(getting, "EVT_ON_GET_MEASUREMENT", stays, {onGetMeasurement}, nullptr, "onGetMeasurement");
  on(getting, "EVT_ON_FINISH_GET_MEASUREMENT", end, {}, nullptr, "onFinishGetMeasurement");
}

void MBRTBlpKDevice::analyzeVitalData(const BloodPressureKFeatureAnalyzer& feature,
                                      const BloodPressureKMeasurement1Analyzer& p1,
                                      const BloodPressureKMeasurement2Analyzer& p2,
                                      const BloodPressureKMeasurement3Analyzer& p3) {
  if (p1.systolic.isSpecial() || p1.diastolic.isSpecial()) {
    MBRTDebugLog::w(kBlpKTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"BloodPressure is not a measured value."});
    return;
  }
  Dictionary record;
  record.set("sequenceNo", Value(int64_t{0}));
  if (p1.flags.timeStampFlag != 1) {
    MBRTDebugLog::w(kBlpKTag, "analyzeVitalData", DebugLog::KIND_MESSAGE, {"No timeStamp."});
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
      MBRTDebugLog::w(kBlpKTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                      {"TimeStamp is illegal."});
    }
  }
  int64_t unit = p1.flags.bloodPressureUnitsFlag == 0 ? MBRTStpVitalData::UNIT_MMHG
                                                      : MBRTStpVitalData::UNIT_KPA;
  record.set("0001", MBRTStpVitalData::sfloatItem(p1.systolic, unit));
  record.set("0002", MBRTStpVitalData::sfloatItem(p1.diastolic, unit));
  if (!p1.meanArterialPressure.isSpecial())
    record.set("0010", MBRTStpVitalData::sfloatItem(p1.meanArterialPressure, unit));
  if (p1.flags.pulseRateFlag == 1 && !p1.pulseRate.isSpecial())
    record.set("0003", MBRTStpVitalData::sfloatItem(p1.pulseRate, MBRTStpVitalData::UNIT_PULSE));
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

}  // namespace velmo
