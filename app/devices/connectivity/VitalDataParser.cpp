/*
 * Sorts the user records of a transfer into typed lists and mirrors those lists in vitalDataDict.
 * parseVitalData() asks recordKind() for each record's kind, decodes the record, appends the model
 * and then publishes the lists; the static parse methods decode through the same helpers but touch
 * no list. Pulse-wave models take a separate path: they gather in ppwDataList and reach the
 * dictionary when appendPPWData() merges them. Lists and dictionary grow across calls, so a reset
 * method has to run between one saved transfer and the next.
 */
#include "devices/connectivity/VitalDataParser.h"

#include <map>
#include <string_view>

#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "sync/VitalDataManager.h"

namespace vantaline {
namespace vitalparser {

bool isRecordSetMetadata(std::string_view key) {
  return key == "communicationStartTime" || key == "serialId";
}

bool isGenericRecordKey(std::string_view key) {
  return key == "totalNo" || key == "ordinalNo" || key == "startDate" || key == "endDate" ||
         key == "sequenceNo";
}

bool isPulseWaveItem(std::string_view key) {
  return key == "e00031" || key == "e00021" || key == "e00020" || key == "e0002e";
}

// The user number a record's key names: its decimal value, 1 when it is none.
int64_t userNumberOfKey(const std::string& key) {
  // Any 18 digits fit int64_t, whose maximum has 19, so the loop needs no overflow check. "12"
  // gives 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12; "2a", "-3" and an empty key give 1, while "0"
  // gives 0.
  if (key.empty() || key.size() > 18)
    return 1;
  int64_t number = 0;
  for (char c : key) {
    if (c < '0' || c > '9')
      return 1;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string measurementText(const std::optional<DataMeasurement>& item) {
  return item ? platform::Value(item->encode()).description() : "nil";
}

// The model of one user record, its userId from the record's key; none (logged) when the record
// does not decode.
template <typename Model>
std::optional<Model> decodeUserRecord(const std::string& key,
                                      const platform::Value& record,
                                      const char* modelName) {
  auto decoded = Model::decode(record);
  if (!decoded) {
    LogManager::addLog("", std::string("Error in parsing for ") + modelName + " with error " +
                               decoded.error().description());
    return std::nullopt;
  }
  // Set after decoding, so the key's number replaces whatever the decoder left in userId.
  decoded->userId = userNumberOfKey(key);
  return std::move(*decoded);
}

// The model of the last user record of the set that decodes.
template <typename Model>
std::optional<Model> decodeLastUserRecord(const platform::Dictionary& recordSet,
                                          const char* modelName) {
  // Last means last in the dictionary's iteration order. A record that fails to decode leaves the
  // earlier result in place: if the first decodes and the second does not, the first is returned.
  std::optional<Model> result;
  for (const auto& [key, record] : recordSet) {
    if (isRecordSetMetadata(key) || !record.isDictionary())
      continue;
    if (auto model = decodeUserRecord<Model>(key, record, modelName))
      result = std::move(model);
  }
  return result;
}

// Without a reading the model has no start date, which is why mergedPPWData() later drops it.
PPWDataModel pulseWaveOf(const std::optional<BloodPressureVitalDataModel>& reading) {
  PPWDataModel model;
  if (reading) {
    model.userId = reading->userId;
    model.startDate = reading->startDate;
    model.ppwData = reading->ppwData;
    model.ppwDataMeasurementInternalError = reading->ppwDataMeasurementInternalError;
    model.ppwDataDisplayedErrorNo = reading->ppwDataDisplayedErrorNo;
    model.ppwDataNoOfMeasurements = reading->ppwDataNoOfMeasurements;
    model.ppwDataDeviceInternalError = reading->ppwDataDeviceInternalError;
  }
  LogManager::addLog(
      "", "Errors in PPW Model received: MeasurementInternalError: " +
              measurementText(model.ppwDataMeasurementInternalError) +
              ", DataDisplayedErrorNo: " + measurementText(model.ppwDataDisplayedErrorNo) +
              ", DataNoOfMeasurements: " + measurementText(model.ppwDataNoOfMeasurements) +
              ", DataDeviceInternalError: " + measurementText(model.ppwDataDeviceInternalError));
  return model;
}

// Works on its own copy of the reading. With flag 1, a systolic measurement of 128 becomes 0 while
// the item itself stays; with flag 0 or no flag, nothing changes. Absent items stay absent.
BloodPressureVitalDataModel withoutValuesForAtrialFibrillation(BloodPressureVitalDataModel model) {
  const auto& flag = model.atrialFibrillationDetectionFlag;
  if (flag && flag->measurement && *flag->measurement >= 1) {
    for (auto* item : {&model.systolicBloodPressure, &model.diastolicBloodPressure, &model.pulse})
      if (*item)
        (*item)->measurement = int64_t{0};
  }
  return model;
}

// Sets the whole list under its key, so publishing again replaces the value instead of adding to
// it. An empty list leaves the key untouched.
template <typename Model>
void publishList(platform::Dictionary& dictionary,
                 const char* key,
                 const std::vector<Model>& list) {
  if (!list.empty())
    dictionary.set(key, transferredList(list));
}

}  // namespace vitalparser

// The first key that is not generic decides, and later keys are not looked at. A record with
// "startDate" and "e00021" gives 101; so does one with any item key when ppwDataReceived is true,
// without asking the registry.
std::optional<int> VitalDataParser::recordKind(const platform::Dictionary& record,
                                               bool ppwDataReceived) {
  for (const auto& [key, value] : record) {
    if (vitalparser::isGenericRecordKey(key))
      continue;
    if (vitalparser::isPulseWaveItem(key) || ppwDataReceived)
      return kPulseWaveKind;
    std::optional<int> category = ConnectedDeviceManager::shared().dataCategory(key);
    return category;
  }
  return std::nullopt;
}

const platform::Dictionary& VitalDataParser::parseVitalData(const platform::Dictionary& recordSet,
                                                            bool ppwDataReceived,
                                                            bool modifyBPDataForPPW) {
  LogManager::addLog("", "Parse received vital data");
  for (const auto& [key, value] : recordSet) {
    if (vitalparser::isRecordSetMetadata(key) || !value.isDictionary())
      continue;
    const std::optional<int> kind = recordKind(*value.asDictionary(), ppwDataReceived);
    if (!kind)
      continue;
    using vitalparser::decodeUserRecord;
    switch (*kind) {
      case 0: {
        auto reading = decodeUserRecord<BloodPressureVitalDataModel>(key, value,
                                                                     "BloodPressureVitalDataModel");
        // This branch appends a model even when decoding failed, with its fields absent; the other
        // branch drops such a record.
        if (modifyBPDataForPPW)
          bpDataList.push_back(vitalparser::withoutValuesForAtrialFibrillation(
              reading.value_or(BloodPressureVitalDataModel{})));
        else if (reading)
          bpDataList.push_back(std::move(*reading));
        break;
      }
      case 1:
        if (auto model = decodeUserRecord<WeightVitalDataModel>(key, value, "WeightVitalDataModel"))
          weightDataList.push_back(std::move(*model));
        break;
      case 2:
        if (auto model =
                decodeUserRecord<ActivityVitalDataModel>(key, value, "ActivityVitalDataModel"))
          activityDataList.push_back(std::move(*model));
        break;
      case 4:
        if (auto model = decodeUserRecord<SleepVitalDataModel>(key, value, "SleepVitalDataModel"))
          sleepDataList.push_back(std::move(*model));
        break;
      case -1:
        if (auto model = decodeUserRecord<RecordVitalDataModel>(key, value, "RecordVitalDataModel"))
          recordDataList.push_back(std::move(*model));
        break;
      case 6:
        if (auto model = decodeUserRecord<OxygenVitalDataModel>(key, value, "OxygenVitalDataModel"))
          pulseOximeterDataList.push_back(std::move(*model));
        break;
      case kPulseWaveKind:
        // The record is decoded as blood pressure because that model carries the pulse-wave items
        // too.
        ppwDataList.push_back(
            vitalparser::pulseWaveOf(decodeUserRecord<BloodPressureVitalDataModel>(
                key, value, "BloodPressureVitalDataModel")));
        break;
      default:
        break;
    }
  }
  // Runs once per set, after its records. The returned reference is to the member, so later calls
  // and resets change what the caller sees.
  publish();
  return vitalDataDict;
}

void VitalDataParser::publish() {
  vitalparser::publishList(vitalDataDict, VELMOVitalDataBloodPressureKey, bpDataList);
  vitalparser::publishList(vitalDataDict, VELMOVitalDataWeightKey, weightDataList);
  vitalparser::publishList(vitalDataDict, VELMOVitalDataActivityKey, activityDataList);
  vitalparser::publishList(vitalDataDict, VELMOVitalDataSleepKey, sleepDataList);
  vitalparser::publishList(vitalDataDict, VELMOVitalDataRecordKey, recordDataList);
  vitalparser::publishList(vitalDataDict, VELMOVitalDataPulseOximeterKey, pulseOximeterDataList);
}

std::optional<BloodPressureVitalDataModel> VitalDataParser::parseBloodPressureData(
    const platform::Dictionary& recordSet) {
  return vitalparser::decodeLastUserRecord<BloodPressureVitalDataModel>(
      recordSet, "BloodPressureVitalDataModel");
}

std::optional<WeightVitalDataModel> VitalDataParser::parseWeightData(
    const platform::Dictionary& recordSet) {
  return vitalparser::decodeLastUserRecord<WeightVitalDataModel>(recordSet, "WeightVitalDataModel");
}

std::optional<ActivityVitalDataModel> VitalDataParser::parseActivityData(
    const platform::Dictionary& recordSet) {
  return vitalparser::decodeLastUserRecord<ActivityVitalDataModel>(recordSet,
                                                                   "ActivityVitalDataModel");
}

std::optional<SleepVitalDataModel> VitalDataParser::parseSleepData(
    const platform::Dictionary& recordSet) {
  return vitalparser::decodeLastUserRecord<SleepVitalDataModel>(recordSet, "SleepVitalDataModel");
}

std::optional<RecordVitalDataModel> VitalDataParser::parseRecordData(
    const platform::Dictionary& recordSet) {
  return vitalparser::decodeLastUserRecord<RecordVitalDataModel>(recordSet, "RecordVitalDataModel");
}

std::optional<OxygenVitalDataModel> VitalDataParser::parseOxygenData(
    const platform::Dictionary& recordSet) {
  return vitalparser::decodeLastUserRecord<OxygenVitalDataModel>(recordSet, "OxygenVitalDataModel");
}

// A set without a decodable reading still yields a model, with no flag and so nothing to zero.
BloodPressureVitalDataModel VitalDataParser::parseModifiedBloodPressureData(
    const platform::Dictionary& recordSet) {
  return vitalparser::withoutValuesForAtrialFibrillation(
      parseBloodPressureData(recordSet).value_or(BloodPressureVitalDataModel{}));
}

PPWDataModel VitalDataParser::parsePPWData(const platform::Dictionary& recordSet) {
  return vitalparser::pulseWaveOf(parseBloodPressureData(recordSet));
}

// Two models with one start date, the first with error items but no wave data and the second with
// wave data, become one model holding both. userId stays that of the first.
std::vector<PPWDataModel> VitalDataParser::mergedPPWData(const std::vector<PPWDataModel>& list) {
  // The map orders by string comparison, so the result is chronological as far as the date text
  // sorts that way.
  std::map<std::string, PPWDataModel> byStart;
  for (const PPWDataModel& model : list) {
    if (!model.startDate)
      continue;
    auto [entry, inserted] = byStart.try_emplace(*model.startDate, model);
    if (inserted)
      continue;
    PPWDataModel& merged = entry->second;
    // An item whose value is absent counts as missing and gives way to the later model's item; a
    // value already present is kept.
    if (!merged.ppwData || !merged.ppwData->measurements)
      merged.ppwData = model.ppwData;
    for (auto part :
         {&PPWDataModel::ppwDataMeasurementInternalError, &PPWDataModel::ppwDataDisplayedErrorNo,
          &PPWDataModel::ppwDataNoOfMeasurements, &PPWDataModel::ppwDataDeviceInternalError}) {
      if (!(merged.*part) || !(merged.*part)->measurement)
        merged.*part = model.*part;
    }
  }
  std::vector<PPWDataModel> result;
  result.reserve(byStart.size());
  for (auto& [start, model] : byStart)
    result.push_back(std::move(model));
  return result;
}

// Merges the complete ppwDataList at each call, so a second call replaces the published value.
// resetAfterSave() removes that value with the dictionary but keeps the list, so calling this
// afterwards publishes it again.
const platform::Dictionary& VitalDataParser::appendPPWData() {
  std::vector<PPWDataModel> merged = mergedPPWData(ppwDataList);
  if (!merged.empty())
    vitalDataDict.set(VELMOVitalDataPPWKey, transferredList(std::move(merged)));
  return vitalDataDict;
}

void VitalDataParser::resetAfterSave() {
  // Dictionary and lists must be emptied together. Clearing the dictionary alone would let the
  // next publish() bring back saved readings; clearing the lists alone would leave the old values,
  // since empty lists are not published.
  vitalDataDict = platform::Dictionary();
  bpDataList.clear();
  weightDataList.clear();
  activityDataList.clear();
  sleepDataList.clear();
  recordDataList.clear();
  pulseOximeterDataList.clear();
}

void VitalDataParser::reset() {
  resetAfterSave();
  // The one list resetAfterSave() leaves; kept across a change of user, it would carry one user's
  // data into the next merge.
  ppwDataList.clear();
}

}  // namespace vantaline
