// The conversions of BloodPressure: a monitor's reading into a record, the cloud's reading object
// into a record (with the single measurements of a Quorel averaged reading), and a record back
// into the cloud's reading object.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/Milliseconds.h"
#include "base/ZonedTimestampFormatter.h"
#include "data/DownloadedRecords.h"
#include "data/Record.h"
#include "data/TakenTimeAndPlace.h"
#include "data/UploadFields.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

namespace vantaline {

namespace bloodpressureconversions {

using platform::Dictionary;
using platform::Value;

// The integer reading of a device item, or the fallback when it is absent.
int64_t measured(const std::optional<DataMeasurement>& item, int64_t fallback = 0) {
  return item && item->measurement ? *item->measurement : fallback;
}

// A text that is as a whole a decimal integer (an optional sign, then digits) within the 64-bit
// range.
std::optional<int64_t> wholeIntegerText(const std::optional<std::string>& text) {
  if (!text || text->empty())
    return std::nullopt;
  const char* begin = text->data();
  const char* end = begin + text->size();
  if (*begin == '+')
    ++begin;
  int64_t value = 0;
  auto [ptr, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || ptr != end || begin == end)
    return std::nullopt;
  return value;
}

std::optional<std::string> textEntry(const std::optional<Dictionary>& dictionary, const char* key) {
  if (!dictionary)
    return std::nullopt;
  const Value value = dictionary->get(key);
  return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

// A number with an integral value within the 64-bit range (a boolean counts as 0 or 1).
std::optional<int64_t> integralNumber(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int:
      return value.longLongValue();
    case Value::Kind::UInt:
      if (value.unsignedLongLongValue() >
          static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
      return value.longLongValue();
    case Value::Kind::Double: {
      const double d = value.doubleValue();
      if (!std::isfinite(d) || std::trunc(d) != d || d >= 9223372036854775808.0 ||
          d < -9223372036854775808.0)
        return std::nullopt;
      return static_cast<int64_t>(d);
    }
    default:
      return std::nullopt;
  }
}

// The rules of the cloud's reading object.
int64_t number(const Value& value) {
  return integralNumber(value).value_or(0);
}

int64_t numberOrText(const Value& value) {
  if (auto n = integralNumber(value))
    return *n;
  return value.isString() ? Record::integerFromText(value.stringValue()) : 0;
}

std::optional<int64_t> textToNumber(const Value& value) {
  if (!value.isString())
    return std::nullopt;
  return Record::integerFromText(value.stringValue());
}

std::string text(const Value& value) {
  return value.isString() ? value.stringValue() : std::string();
}

std::optional<std::string> optionalText(const Value& value) {
  return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

std::vector<std::string> keysOf(const Value& value) {
  const auto* object = value.asDictionary();
  return object ? object->keys() : std::vector<std::string>();
}

// The "quorel" elements, ascending by their integer "measurementNumber"; elements without one
// come last, in received order.
std::vector<Dictionary> subReadingsInOrder(const platform::Array& elements) {
  std::vector<std::pair<std::optional<int64_t>, Dictionary>> items;
  for (const auto& element : elements) {
    const auto* object = element.asDictionary();
    if (!object)
      continue;
    const Value number = object->get("measurementNumber");
    items.emplace_back(number.isBool() ? std::nullopt : integralNumber(number), *object);
  }
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    if (!a.first || !b.first)
      return a.first.has_value() && !b.first.has_value();
    return *a.first < *b.first;
  });
  std::vector<Dictionary> out;
  out.reserve(items.size());
  for (auto& item : items)
    out.push_back(std::move(item.second));
  return out;
}

}  // namespace bloodpressureconversions

namespace bpconv = bloodpressureconversions;

BloodPressure::BloodPressure(const BloodPressureVitalDataModel& vitalData,
                             const std::optional<platform::Dictionary>& deviceInfo)
    : BloodPressure() {
  const auto& m = vitalData;
  const platform::Value telehealthFlag =
      deviceInfo ? deviceInfo->get("VELMODeviceTypeIsTelehealth") : platform::Value();
  if (telehealthFlag.isBool() && telehealthFlag.boolValue()) {
    setSystolic(m.systolicBloodPressureForTH.value_or(0));
    setDiastolic(m.diastolicBloodPressureForTH.value_or(0));
    setPulse(m.pulseForTH.value_or(0));
    setMeanArterialPressure(m.meanArterialPressureForTH.value_or(0));
    setPositionDetection(m.measurementPositonDetectionFlagForTH.value_or(0));
    setCuffFlag(m.cuffWrapDetectionFlagForTH.value_or(1));
    setCuffWrapDetection(m.cuffWrapDetectionFlagForTH.value_or(1));
    setIrregularFlag(m.irregularPulseDetectionFlagForTH == 1 ? 1 : 0);
    setCountIrregularHB(m.irregularPulseDetectionFlagForTH.value_or(0));
    setIrregularPulseDetection(m.irregularPulseDetectionFlagForTH.value_or(0));
    setMovementFlag(m.movementErrorSymbolForTH == 1 ? 1 : 0);
    const auto seconds = bpconv::wholeIntegerText(m.startDate);
    setStartDate(seconds ? millisecondsOfSeconds(*seconds) : 0);
  } else {
    setSystolic(bpconv::measured(m.systolicBloodPressure));
    setDiastolic(bpconv::measured(m.diastolicBloodPressure));
    setPulse(bpconv::measured(m.pulse));
    setMeanArterialPressure(bpconv::measured(m.meanArterialPressure));
    setPositionDetection(bpconv::measured(m.measurementPositonDetectionFlag));
    setCuffFlag(bpconv::measured(m.cuffWrapGuide, 1));
    setCuffWrapDetection(bpconv::measured(m.cuffWrapDetectionFlag, 1));
    setIrregularFlag(bpconv::measured(m.irregularHeartbeatSymbol) == 1 ? 1 : 0);
    setCountIrregularHB(bpconv::measured(m.kenOutIrregularPulseBackFew));
    setIrregularPulseDetection(bpconv::measured(m.irregularPulseDetectionFlag));
    setMovementFlag(bpconv::measured(m.movementErrorSymbol) == 1 ? 1 : 0);
    setStartDate(millisecondsOfWholeSeconds(Utilities::timeInterval(m.startDate)));
  }

  setPositioningIndicator(bpconv::measured(m.positioningIndicator));
  setRoomTemperature(bpconv::measured(m.roomTemperature));
  setConsecutiveMeasurement(bpconv::measured(m.continuousMeasurementTimes));
  setCountArtificatDetection(bpconv::measured(m.artifactDetectionTimes));
  setCountIrregularHeartBeat(bpconv::measured(m.irregularHeartBeatDetectionTimes));
  setMovementDetection(bpconv::measured(m.movementDetectionFlag));
  setInternalDeviceTemperature(bpconv::measured(m.equipmentInternalTemperature));
  setMeasurementStartingMethod(bpconv::measured(m.measurementStartingMethod));
  setMets(static_cast<double>(bpconv::measured(m.measurementMETs)));
  setDateEnable(bpconv::measured(m.measurementDateEnable));
  setErrorDetails(bpconv::measured(m.measurementErrorDetails));
  setErrorCode(bpconv::measured(m.measurementErrorCode));
  const int64_t afib = bpconv::measured(m.atrialFibrillationDetectionFlag);
  setAtrialFibrillationDetection(afib >= 1 ? afib : 0);
  setTimeZoneDevice(bpconv::measured(m.bloodPressureTimeDifference));
  setSequenceNumber(m.sequenceNo.value_or(0));
  setUserNumberInDevice(m.userId.value_or(1));
  setEkgID(m.ekgID);
  setErrorCodeNightMode(bpconv::measured(m.errorCodeNightMode));
  setMeasurementMode(m.measurementMode());
  setAtrialFibrillationMode(bpconv::measured(m.atrialFibrillationMode));
  setMeasurementKindNightMode(bpconv::measured(m.measurementKindNightMode));
  setCountMeasurementSuccessNightMode(bpconv::measured(m.countMeasurementSuccessNightMode));
  setCountMeasurementErrorNightMode(bpconv::measured(m.countMeasurementErrorNightMode));
  setMeasurementStartDateNightMode(m.measurementStartDateNightModeInterval());
  setDisplayedErrorCodeNightMode(bpconv::measured(m.displayedErrorCodeNightMode));

  setTransferDate(currentTimeMilliseconds());
  setCreatedDate(currentTimeMilliseconds());

  stampTakenTimeAndPlace(*this);

  if (deviceInfo) {
    setDeviceLocalName(asciiLowercase(
        bpconv::textEntry(deviceInfo, "VELMODeviceInformationLocalNameKey").value_or("")));
    setDeviceSerialID(
        bpconv::textEntry(deviceInfo, "VELMODeviceInformationSerialIdKey").value_or(""));
    setDeviceModel(
        bpconv::textEntry(deviceInfo, "VELMODeviceInformationDisplayNameKey").value_or(""));
    setDeviceSeries(bpconv::textEntry(deviceInfo, "VELMODeviceSeries").value_or("other"));
  }
}

BloodPressure::BloodPressure(const platform::Dictionary& d, bool isQuorelSubReading)
    : BloodPressure() {
  using bpconv::number;
  using bpconv::numberOrText;
  using bpconv::optionalText;
  using bpconv::text;
  auto textToNumber = [&](const char* key, auto set) {
    if (auto n = bpconv::textToNumber(d.get(key)))
      (this->*set)(*n);
  };

  setApp(optionalText(d.get("app")));
  const platform::Value measurementDate = d.get("measurementDate");
  if (isQuorelSubReading && measurementDate.isString()) {
    auto date = zonedTimestampFormatter()->date(measurementDate.stringValue());
    setStartDate(date ? milliseconds(*date) : 0);
  } else {
    setStartDate(number(measurementDate));
  }
  setTransferDate(number(d.get("transferDate")));
  setSystolic(numberOrText(d.get("systolic")));
  setDiastolic(numberOrText(d.get("diastolic")));
  setPulse(numberOrText(d.get("pulse")));
  setMeanArterialPressure(numberOrText(d.get("meanArterialPressure")));
  setTimeZone(text(d.get("timeZone")));
  setIrregularFlag(numberOrText(d.get("irregularHB")) == 1 ? 1 : 0);
  setMovementFlag(numberOrText(d.get("movementError")) == 1 ? 1 : 0);
  setDeviceModel(text(d.get("deviceModel")));
  setDeviceLocalName(text(d.get("deviceLocalName")));
  setDeviceSerialID(text(d.get("deviceSerialID")));
  setIsManual(numberOrText(d.get("isManualEntry")) != 0);
  setIsDeleted(numberOrText(d.get("deleteFlag")) != 0);
  setUserNumberInDevice(numberOrText(d.get("userNumberInDevice")));
  setNotes(text(d.get("notes")));
  setDeviceSeries(text(d.get("deviceSeries")));
  setConsumed(bpconv::keysOf(d.get("consumed")));
  setSymptoms(bpconv::keysOf(d.get("symptoms")));
  textToNumber("timeZoneDevice", &BloodPressure::setTimeZoneDevice);
  textToNumber("countArtificatDetection", &BloodPressure::setCountArtificatDetection);
  textToNumber("countIrregularHB", &BloodPressure::setCountIrregularHB);
  textToNumber("countIrregularHeartBeat", &BloodPressure::setCountIrregularHeartBeat);
  textToNumber("errNumber", &BloodPressure::setErrorCode);
  textToNumber("errorDetails", &BloodPressure::setErrorDetails);
  setPositioningIndicator(number(d.get("positioningIndicator")));
  textToNumber("roomTemperature", &BloodPressure::setRoomTemperature);
  setCuffFlag(number(d.get("cuffFlag")));
  setConsecutiveMeasurement(number(d.get("consecutiveMeasurement")));
  setIrregularPulseDetection(number(d.get("irregularPulseDetection")));
  setMovementDetection(number(d.get("movementDetect")));
  setCuffWrapDetection(bpconv::integralNumber(d.get("cuffWrapDetect")).value_or(1));
  setPositionDetection(number(d.get("positionDetect")));
  textToNumber("internalDeviceTemp", &BloodPressure::setInternalDeviceTemperature);
  setMeasurementStartingMethod(number(d.get("measurementStartingMethod")));
  if (auto mets = DownloadedRecords::decimalText(d.get("mets")))
    setMets(*mets);
  setDateEnable(number(d.get("dateEnabled")));
  setAtrialFibrillationDetection(numberOrText(d.get("atrialFibrillationDetection")) == 1 ? 1 : 0);
  textToNumber("sequenceNo", &BloodPressure::setSequenceNumber);
  const platform::Value measurementNumber = d.get("measurementNumber");
  if (!measurementNumber.isBool())
    if (auto n = bpconv::integralNumber(measurementNumber))
      setConsecutiveMeasurement(*n);
  setLatitude(optionalText(d.get("latitude")));
  setLongitude(optionalText(d.get("longitude")));
  setZipCode(optionalText(d.get("zipCode")));
  if (const auto* elements = d.get("quorel").asArray()) {
    std::vector<BloodPressureWithQuorel> subReadings;
    for (const auto& element : bpconv::subReadingsInOrder(*elements)) {
      auto copy = BloodPressureWithQuorel::copying(BloodPressure(element, true));
      copy.setDeviceModel(deviceModel());
      copy.setDeviceSerialID(deviceSerialID());
      copy.setDeviceLocalName(deviceLocalName());
      copy.setUserNumberInDevice(userNumberInDevice());
      copy.setTimeZone(timeZone());
      copy.setMeasurementLocalDate(localDate(copy.startDate(), timeZone()));
      copy.setApp(app());
      subReadings.push_back(copy);
    }
    setQuorel(subReadings);
  }
  setEkgID(optionalText(d.get("ekgID")));
  setErrorCodeNightMode(number(d.get("errorCodeNightMode")));
  setMeasurementMode(number(d.get("measurementMode")));
  setAtrialFibrillationMode(number(d.get("atrialFibrillationMode")));
  setMeasurementKindNightMode(number(d.get("measurementKindNightMode")));
  setCountMeasurementSuccessNightMode(number(d.get("countMeasurementSuccessNightMode")));
  setCountMeasurementErrorNightMode(number(d.get("countMeasurementErrorNightMode")));
  setMeasurementStartDateNightMode(number(d.get("measurementStartDateNightMode")));
  setDisplayedErrorCodeNightMode(number(d.get("displayedErrorCodeNightMode")));
  setCreatedDate(number(d.get("createdDate")));
  if (!isQuorelSubReading)
    updateMeasurementLocalDate();
}

platform::Dictionary BloodPressure::toDictionary() const {
  using platform::Value;
  auto asText = [](int64_t v) { return Value(std::to_string(v)); };
  auto flagText = [](bool v) { return Value(v ? "1" : "0"); };
  UploadDictionaryBuilder d(64);
  d.add("measurementDate", Value(startDate()));
  d.add("systolic", asText(systolic()));
  d.add("diastolic", asText(diastolic()));
  d.add("pulse", asText(pulse()));
  d.add("meanArterialPressure", asText(meanArterialPressure()));
  d.add("transferDate", Value(transferDate()));
  d.add("timeZone", Value(timeZone()));
  d.add("irregularHB", asText(irregularFlag()));
  d.add("movementError", asText(movementFlag()));
  d.add("deviceModel", Value(deviceModel()));
  d.add("deviceLocalName", Value(deviceLocalName()));
  d.add("deviceSerialID", Value(deviceSerialID()));
  d.add("isManualEntry", flagText(isManual()));
  d.add("deleteFlag", flagText(isDeleted()));
  d.add("userNumberInDevice", asText(userNumberInDevice()));
  d.add("notes", Value(notes()));
  d.add("consumed", Value(consumedDictionary()));
  d.add("symptoms", Value(symptomsDictionary()));
  d.add("timeZoneDevice", asText(timeZoneDevice()));
  d.add("countArtificatDetection", asText(countArtificatDetection()));
  d.add("countIrregularHB", asText(countIrregularHB()));
  d.add("countIrregularHeartBeat", asText(countIrregularHeartBeat()));
  d.add("errNumber", asText(errorCode()));
  d.add("errorDetails", asText(errorDetails()));
  d.add("deviceType", Value("ios"));
  d.add("positioningIndicator", Value(positioningIndicator()));
  d.add("roomTemperature", asText(roomTemperature()));
  d.add("cuffFlag", Value(cuffFlag()));
  d.add("irregularPulseDetection", Value(irregularPulseDetection()));
  d.add("movementDetect", Value(movementDetection()));
  d.add("cuffWrapDetect", Value(cuffWrapDetection()));
  d.add("positionDetect", Value(positionDetection()));
  d.add("internalDeviceTemp", asText(internalDeviceTemperature()));
  d.add("measurementStartingMethod", Value(measurementStartingMethod()));
  d.add("mets", Value(shortestDecimalText(mets())));
  d.add("dateEnabled", Value(dateEnable()));
  d.add("atrialFibrillationDetection", Value(atrialFibrillationDetection()));
  d.add("sequenceNo", asText(sequenceNumber()));
  d.add("measurementNumber", Value(consecutiveMeasurement()));
  d.add("measurementLocalDate", Value(measurementLocalDate()));
  d.add("deviceSeries", Value(deviceSeries()));
  const auto subReadings = quorel();
  if (!subReadings.empty()) {
    platform::Array list;
    list.reserve(subReadings.size());
    for (const auto& subReading : subReadings)
      list.push_back(Value(subReading.toDictionary()));
    d.add("quorel", Value(std::move(list)));
  }
  if (auto v = ekgID())
    d.add("ekgID", Value(*v));
  if (auto v = latitude())
    d.add("latitude", Value(*v));
  if (auto v = longitude())
    d.add("longitude", Value(*v));
  if (auto v = zipCode())
    d.add("zipCode", Value(*v));
  d.add("errorCodeNightMode", Value(errorCodeNightMode()));
  d.add("measurementMode", Value(measurementMode()));
  d.add("atrialFibrillationMode", Value(atrialFibrillationMode()));
  d.add("measurementKindNightMode", Value(measurementKindNightMode()));
  d.add("countMeasurementSuccessNightMode", Value(countMeasurementSuccessNightMode()));
  d.add("countMeasurementErrorNightMode", Value(countMeasurementErrorNightMode()));
  d.add("measurementStartDateNightMode", Value(measurementStartDateNightMode()));
  d.add("displayedErrorCodeNightMode", Value(displayedErrorCodeNightMode()));
  d.add("createdDate", Value(createdDate()));
  d.add("platform", Value("ios"));
  addPhoneFields(d);
  return d.take();
}

}  // namespace vantaline
