/*
 * Supplies the blood-pressure parts of a standard-mode session: its action blocks, its two
 * state-machine regions and the conversion of a measurement into an application record. One region
 * makes the device setting and ends; the other requests measurements on entry and handles each
 * measurement event until the finish event arrives. analyzeVitalData filters a decoded measurement
 * by user, time stamp and pressure values, then delivers what remains through the vital-data
 * callback. The region methods use the blocks that createActions assigns, so it has to run first.
 */
#include "stpsession/MBRTBlpDevice.h"

#include "statemachine/TransitionTable.h"
#include "stpsession/MBRTStpProfileActions.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kBlpTag = "MBRTBlpDevice";

}  // namespace

void buildMakingDeviceSettingRegion(const std::shared_ptr<Region>& region,
                                    const ActionBlock& makeDeviceSetting) {
  auto making = State::create(region, "MAKING_DEVICE_SETTING_PROFILE");
  making->addEntry(makeDeviceSetting);
  auto end = SinkState::create(region, "END_READING_DEVICE_SETTING");
  // Takes no event: the region moves to its sink once the making state completes.
  transitions::done(making, nullptr, end, {}, "deviceSettingMade");
}

void MBRTBlpDevice::createActions() {
  MBRTStpDevice::createActions();
  // The blocks are members of this object, so a strong pointer held inside them would keep the
  // session alive through itself.
  std::weak_ptr<MBRTBlpDevice> weak = weakSelf<MBRTBlpDevice>();
  makeDeviceSetting = makeUserCountSettingAction(weak);
  getMeasurement = makeGetMeasurementAction<MBRTBlsMeasurementCallback>(
      weak, kBlpTag, &ZKMStpDevice::blsGetMeasurement);
  onGetMeasurement =
      makeOnGetMeasurementAction<BloodPressureFeatureAnalyzer, BloodPressureMeasurementAnalyzer>(
          weak, kBlpTag);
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
  using namespace transitions;
  // The state stays current, so any number of measurements can arrive; only the finish event below
  // leads to the sink.
  on(getting, "EVT_ON_GET_MEASUREMENT", stays, {onGetMeasurement}, nullptr, "onGetMeasurement");
  on(getting, "EVT_ON_FINISH_GET_MEASUREMENT", end, {}, nullptr, "onFinishGetMeasurement");
}

void MBRTBlpDevice::analyzeVitalData(const BloodPressureFeatureAnalyzer& feature,
                                     const BloodPressureMeasurementAnalyzer& m) {
  // Without the user ID flag the record belongs to user 1; with it, ID 0 becomes 255 and ID 2
  // stays 2.
  int64_t user = 1;
  if (m.flags.userIDFlag == 1)
    user = m.userID == 0 ? 255 : static_cast<int64_t>(m.userID);
  // Stays false when the request has no user list, so the measurement is then dropped without a
  // warning. List entries that are not numbers are skipped.
  bool listed = false;
  if (mUserIds()) {
    for (const Value& u : *mUserIds())
      if (u.isNumber() && u.longLongValue() == user)
        listed = true;
  }
  if (!listed)
    return;

  if (m.flags.timeStampFlag != 1) {
    MBRTDebugLog::w(kBlpTag, "analyzeVitalData", DebugLog::KIND_MESSAGE, {"No timeStamp."});
    return;
  }
  std::optional<platform::Date> date;
  // The flag alone is not enough: the stamp must be present, and a zero year, month or day leaves
  // the date empty without calling dateOf.
  if (m.timeStamp && m.timeStamp->year != 0 && m.timeStamp->month != 0 && m.timeStamp->day != 0)
    date = MBRTStpVitalData::dateOf(*m.timeStamp);
  if (!date) {
    MBRTDebugLog::w(kBlpTag, "analyzeVitalData", DebugLog::KIND_MESSAGE, {"TimeStamp is illegal."});
    return;
  }
  // One reserved value, such as mantissa 2047 with exponent 0, drops the whole record, since it
  // would otherwise be stored as a pressure of 2047.
  if (m.systolic.isSpecial() || m.diastolic.isSpecial()) {
    MBRTDebugLog::w(kBlpTag, "analyzeVitalData", DebugLog::KIND_MESSAGE,
                    {"BloodPressure is not a measured value."});
    return;
  }

  Dictionary record;
  record.set("sequenceNo", Value(int64_t{0}));
  // A measurement carries a single time stamp, so start and end get the same text.
  std::string text = MBRTStpVitalData::dateText(*date);
  record.set("startDate", Value(text));
  record.set("endDate", Value(text));
  // One flag sets the unit of all three pressures; the pulse rate has its own.
  int64_t unit = m.flags.bloodPressureUnitsFlag == 0 ? MBRTStpVitalData::UNIT_MMHG
                                                     : MBRTStpVitalData::UNIT_KPA;
  record.set("0001", MBRTStpVitalData::item(m.systolic.mantissa, m.systolic.exponent, unit));
  record.set("0002", MBRTStpVitalData::item(m.diastolic.mantissa, m.diastolic.exponent, unit));
  if (!m.meanArterialPressure.isSpecial())
    record.set("0010", MBRTStpVitalData::item(m.meanArterialPressure.mantissa,
                                              m.meanArterialPressure.exponent, unit));
  // Needs both the flag and a real value; otherwise the key is absent, not zero.
  if (m.flags.pulseRateFlag == 1 && !m.pulseRate.isSpecial())
    record.set("0003", MBRTStpVitalData::item(m.pulseRate.mantissa, m.pulseRate.exponent,
                                              MBRTStpVitalData::UNIT_PULSE));
  // The measurement supplies the status, but the feature's support bits decide which items are
  // added.
  if (m.flags.measurementStatusFlag == 1 && m.measurementStatus)
    addBloodPressureStatusItems(record, *m.measurementStatus, feature.bloodPressureFeature);

  Dictionary vitalData;
  // Keyed by the user number as text, for example "255" for user ID 0. The record is moved from
  // here, so every item must be set before this line.
  vitalData.set(std::to_string(user), Value(std::move(record)));
  callOnGetVitalDataCallback(vitalData, -1);
}

}  // namespace velmo
