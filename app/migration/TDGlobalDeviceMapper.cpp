#include "migration/TDGlobalDeviceMapper.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace vantaline {
namespace globaldevicemapper {

std::map<std::string, std::vector<std::string>> loadSupportedDevices() {
  auto path = platform::Bundle::main().pathForResource("TDGlobalDeviceModels", "json");
  if (!path)
    return {};
  auto data = platform::files::readFile(*path);
  if (!data)
    return {};
  auto parsed = platform::Json::parse(data->toString());
  if (!parsed || !parsed->asDictionary())
    return {};
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [name, models] : *parsed->asDictionary()) {
    const platform::Array* list = models.asArray();
    if (!list)
      return {};
    std::vector<std::string> names;
    for (const platform::Value& model : *list) {
      if (!model.asString())
        return {};
      names.push_back(*model.asString());
    }
    out.emplace(name, std::move(names));
  }
  return out;
}

}  // namespace globaldevicemapper

const std::map<std::string, std::vector<std::string>>& TDGlobalDeviceMapper::supportedDevices() {
  if (!supportedDevices_)
    supportedDevices_ = globaldevicemapper::loadSupportedDevices();
  return *supportedDevices_;
}

std::vector<VitalDataCategory> TDGlobalDeviceMapper::supportedVitals(
    const std::vector<std::string>& deviceTypes) {
  std::vector<VitalDataCategory> found;
  if (std::find(deviceTypes.begin(), deviceTypes.end(), "MBRT") != deviceTypes.end()) {
    found.push_back(VitalDataCategory::bloodPressure);
    availableBpDevices.push_back("MBRT");
  }
  const std::array<std::pair<const char*, std::pair<std::vector<std::string>*, VitalDataCategory>>,
                   4>
      lists{{
          {"BP_MODELS", {&availableBpDevices, VitalDataCategory::bloodPressure}},
          {"WEIGHT_MODELS", {&availableWeightDevices, VitalDataCategory::weight}},
          {"THERMOMETER_MODELS", {&availableThermometerDevices, VitalDataCategory::temperature}},
          {"PULSE_OXIMETER_MODELS",
           {&availablePulseOximeterDevices, VitalDataCategory::bloodOxygen}},
      }};
  const auto& table = supportedDevices();
  for (const std::string& type : deviceTypes) {
    for (const auto& [name, target] : lists) {
      auto models = table.find(name);
      if (models == table.end() ||
          std::find(models->second.begin(), models->second.end(), type) == models->second.end())
        continue;
      target.first->push_back(type);
      if (std::find(found.begin(), found.end(), target.second) == found.end())
        found.push_back(target.second);
      break;
    }
  }
  std::vector<VitalDataCategory> ordered;
  for (VitalDataCategory vital : {VitalDataCategory::bloodPressure, VitalDataCategory::weight,
                                  VitalDataCategory::temperature, VitalDataCategory::bloodOxygen})
    if (std::find(found.begin(), found.end(), vital) != found.end())
      ordered.push_back(vital);
  return ordered;
}

}  // namespace vantaline
