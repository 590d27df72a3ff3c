#include "devices/telehealth/TeleHealthConnectedDevice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/units/Util.h"
#include "data/TransferredModels.h"
#include "data/UserProfile.h"
#include "logging/CrashReporter.h"
#include "platform/db/Database.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace telehealthdevice {

// A whole number only when the value is one exactly; 0 for anything else (absent included).
int64_t wholeNumber(const platform::Value& value) {
  if (value.isInteger())
    return value.longLongValue();
  if (value.isDouble()) {
    const double d = value.doubleValue();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18)
      return static_cast<int64_t>(d);
  }
  return 0;
}

double floatingNumber(const platform::Value& value) {
  return value.isNumber() && !value.isBool() ? value.doubleValue() : 0.0;
}

double roundedToHundredths(double value) {
  return std::round(value * 100.0) / 100.0;
}

// Whole seconds since 1970, truncated toward zero, as text; "0" without a date.
std::string startDate(const platform::Value& value) {
  auto date = value.asDate();
  if (!date)
    return "0";
  return std::to_string(static_cast<int64_t>(std::trunc(date->timeIntervalSince1970)));
}

// The whole text as one decimal number.
std::optional<double> decimal(const std::string& text) {
  if (text.empty())
    return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace telehealthdevice

namespace thd = telehealthdevice;

void TeleHealthConnectedDevice::store(const platform::Value& value, uint64_t dataType) {
  switch (dataType) {
    case 0:
      std::printf("current time service\n");
      break;
    case 1:
      std::printf("battery service\n");
      break;
    case 2:
      modelName = value.isString() ? *value.asString() : std::string();
      std::printf("model name %s\n", modelName.c_str());
      break;
    case 3:
      category = value.isInteger() ? value.longLongValue() : 0;
      std::printf("category %lld\n", static_cast<long long>(category));
      break;
    case 5:
      std::printf("authenticated user index\n");
      break;
    case 10:
      std::printf("vital\n");
      convertMeasurementRecords(value);
      break;
    default:
      std::printf("for future use %llu\n", static_cast<unsigned long long>(dataType));
      break;
  }
}

void TeleHealthConnectedDevice::convertMeasurementRecords(const platform::Value& records) {
  const platform::Array* list = records.asArray();
  if (!list)
    return;
  std::vector<const platform::Dictionary*> dictionaries;
  for (const platform::Value& each : *list) {
    if (!each.isDictionary())
      return;
    dictionaries.push_back(each.asDictionary());
  }
  if (dictionaries.empty())
    return;
  if (category == kBloodPressureMonitor) {
    std::vector<BloodPressureVitalDataModel> models;
    for (const platform::Dictionary* record : dictionaries)
      models.push_back(bloodPressureModel(*record));
    vitalData.set("VELMOVitalDataBloodPressureKey", transferredList(std::move(models)));
  } else if (category == kWeightScale) {
    // The profile is read once for the list, and only when a record lacks its BMI.
    std::optional<std::optional<std::string>> height;
    std::vector<WeightVitalDataModel> models;
    for (const platform::Dictionary* record : dictionaries) {
      if (!record->find("BMI") && !height)
        height = signedInUserHeight();
      models.push_back(weightModel(*record, height.value_or(std::nullopt)));
    }
    vitalData.set("VELMOVitalDataWeightKey", transferredList(std::move(models)));
  }
}

BloodPressureVitalDataModel TeleHealthConnectedDevice::bloodPressureModel(
    const platform::Dictionary& record) {
  BloodPressureVitalDataModel model;
  model.systolicBloodPressureForTH = thd::wholeNumber(record.get("systolic"));
  model.diastolicBloodPressureForTH = thd::wholeNumber(record.get("diastolic"));
  model.meanArterialPressureForTH = thd::wholeNumber(record.get("meanArterialPressure"));
  model.pulseForTH = thd::wholeNumber(record.get("pulseRate"));
  model.sequenceNoForTH = thd::wholeNumber(record.get("sequenceNumber"));
  const platform::Value& status = record.get("bloodPressureMeasurementStatus");
  if (status.isPresent()) {
    // Only the four defined flags are read; reserved bits are ignored. Each field keeps the
    // masked value itself.
    const int64_t bits = thd::wholeNumber(status);
    model.movementErrorSymbolForTH = bits & 0x01;
    model.cuffWrapDetectionFlagForTH = bits & 0x02;
    model.irregularPulseDetectionFlagForTH = bits & 0x04;
    model.measurementPositonDetectionFlagForTH = bits & 0x20;
  }
  model.startDate = thd::startDate(record.get("timeStamp"));
  return model;
}

WeightVitalDataModel TeleHealthConnectedDevice::weightModel(
    const platform::Dictionary& record,
    const std::optional<std::string>& profileHeight) {
  WeightVitalDataModel model;
  double weight = thd::floatingNumber(record.get("weight"));
  const platform::Value& unit = record.get("weightUnit");
  if (unit.isString() && *unit.asString() == "lb")
    weight = Util::conversionKgLbsStLb(Util::unitPound, Util::unitKilogram, 0,
                                       static_cast<float>(weight));
  model.weightValueForTH = thd::roundedToHundredths(weight);
  if (const platform::Value* bmi = record.find("BMI")) {
    model.bmiValueForTH = thd::floatingNumber(*bmi);
  } else {
    double value = -1;
    if (profileHeight)
      if (auto height = thd::decimal(*profileHeight); height && *height != 0) {
        const double metres = *height / 100.0;
        value = thd::roundedToHundredths(weight / (metres * metres));
      }
    model.bmiValueForTH = value;
  }
  model.startDate = thd::startDate(record.get("timeStamp"));
  return model;
}

std::optional<std::string> TeleHealthConnectedDevice::signedInUserHeight() {
  auto database = platform::db::Database::open();
  if (!database) {
    CrashReporter::shared().recordError(database.error());
    return std::nullopt;
  }
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return std::nullopt;
  return profile->height();
}

platform::Dictionary TeleHealthConnectedDevice::pairingDeviceInfo() const {
  platform::Dictionary info;
  info.set("deviceLocalName", deviceLocalName);
  info.set("uuid", uuid);
  info.set("deviceSerialID", serialId);
  info.set("modelName", modelName);
  info.set("identifier", modelName);
  return info;
}

platform::Dictionary TeleHealthConnectedDevice::deviceInformation() const {
  platform::Dictionary info;
  info.set("VELMODeviceInformationLocalNameKey", deviceLocalName);
  info.set("VELMODeviceInformationUUIDKey", uuid);
  info.set("VELMODeviceInformationSerialIdKey", serialId);
  info.set("VELMODeviceInformationIdentityNameKey", modelName);
  info.set("VELMODeviceInformationDisplayNameKey", modelName);
  info.set("VELMODeviceTypeIsTelehealth", platform::Value(true));
  return info;
}

}  // namespace vantaline
