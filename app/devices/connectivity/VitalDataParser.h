// VitalDataParser: turns the record sets that a device transfer delivers into the app's vital-data
// models and collects them, one list per kind, until the transfer is saved. After each record set
// it publishes every non-empty list under its transfer key ("VELMOVitalDataBloodPressureKey" and
// the others of VitalDataManager.h) in vitalDataDict, so that dictionary always holds everything
// gathered since the last reset.
//
// A record set holds "serialId", "communicationStartTime" and one record per user number of the
// device ("1", "2", ...); each user record becomes one model of the kind its first item key names
// (the pulse-wave items "e00020", "e00021", "e0002e", "e00031" make a pulse-wave data set).
// Pulse-wave data sets are published merged by start date by appendPPWData() only.
//
// One parser belongs to one transfer session and is used from one queue at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ActivityVitalDataModel.h"
#include "data/BloodPressureVitalDataModel.h"
#include "data/OxygenVitalDataModel.h"
#include "data/PPWDataModel.h"
#include "data/RecordVitalDataModel.h"
#include "data/SleepVitalDataModel.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferredModels.h"
#include "data/WeightVitalDataModel.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class VitalDataParser {
 public:
  // The parser's mark for a pulse-wave data set.
  static constexpr int kPulseWaveKind = 101;

  platform::Dictionary vitalDataDict;
  std::vector<BloodPressureVitalDataModel> bpDataList;
  std::vector<WeightVitalDataModel> weightDataList;
  std::vector<ActivityVitalDataModel> activityDataList;
  std::vector<SleepVitalDataModel> sleepDataList;
  std::vector<RecordVitalDataModel> recordDataList;
  std::vector<OxygenVitalDataModel> pulseOximeterDataList;
  std::vector<PPWDataModel> ppwDataList;

  // Adds one model per user record of the set to the list of its kind and republishes the lists.
  // With ppwDataReceived every record that names an item is a pulse-wave data set; with
  // modifyBPDataForPPW blood pressure is read through parseModifiedBloodPressureData. Returns
  // vitalDataDict.
  const platform::Dictionary& parseVitalData(const platform::Dictionary& recordSet,
                                             bool ppwDataReceived,
                                             bool modifyBPDataForPPW);

  // The kind of one user record: 101 for a pulse-wave data set, else the data category of its
  // first item key (-1 event record, -2 another "e" key, 0 blood pressure, 1 weight, 2 activity,
  // 4 sleep, 6 pulse oximeter, other digits name no kind); none for a record of generic keys only
  // or a key whose category has no value.
  static std::optional<int> recordKind(const platform::Dictionary& record, bool ppwDataReceived);

  // The model of the last user record of the set that decodes, its userId the record's key (1 when
  // the key is no decimal number); none when no record decodes. A record that fails is logged.
  static std::optional<BloodPressureVitalDataModel> parseBloodPressureData(
      const platform::Dictionary& recordSet);
  static std::optional<WeightVitalDataModel> parseWeightData(const platform::Dictionary& recordSet);
  static std::optional<ActivityVitalDataModel> parseActivityData(
      const platform::Dictionary& recordSet);
  static std::optional<SleepVitalDataModel> parseSleepData(const platform::Dictionary& recordSet);
  static std::optional<RecordVitalDataModel> parseRecordData(const platform::Dictionary& recordSet);
  static std::optional<OxygenVitalDataModel> parseOxygenData(const platform::Dictionary& recordSet);
  // Blood pressure of a pulse-wave monitor where the region asks for the pulse-wave consent: a
  // reading with atrial fibrillation detected (flag 1 or more) keeps its systolic, diastolic and
  // pulse items with measurement 0. A record that does not decode gives a model of absent fields.
  static BloodPressureVitalDataModel parseModifiedBloodPressureData(
      const platform::Dictionary& recordSet);
  // The pulse-wave fields of the set's blood-pressure reading (every field absent when it does not
  // decode); the error items are logged.
  static PPWDataModel parsePPWData(const platform::Dictionary& recordSet);

  // One model per start date (models without one are dropped): for each part the first model in
  // list order that has it wins. Ordered by start date.
  static std::vector<PPWDataModel> mergedPPWData(const std::vector<PPWDataModel>& list);
  // Publishes the merged pulse-wave data sets under "VELMOVitalDataPPWKey" when there are any;
  // ppwDataList is kept. Returns vitalDataDict.
  const platform::Dictionary& appendPPWData();

  // The one-reading dictionary of the sonic thermometer: "VELMOVitalDataTemperatureKey" holding
  // the model of the reading (not a list); empty when the reading gives no model. Touches no list.
  template <typename ThermometerData>
  static platform::Dictionary temperatureData(const ThermometerData& thermometerData) {
    platform::Dictionary result;
    if (auto model = TemperatureVitalDataModel::create(thermometerData))
      result.set("VELMOVitalDataTemperatureKey", transferredValue(std::move(*model)));
    return result;
  }

  // After a transfer was saved: vitalDataDict and the six reading lists are emptied; the
  // pulse-wave data sets stay for the pulse-wave pass that follows.
  void resetAfterSave();
  // At sign-out and when another user signs in: everything is emptied, the pulse-wave data sets
  // too.
  void reset();

 private:
  void publish();
};

}  // namespace vantaline
