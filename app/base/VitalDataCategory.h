// VitalDataCategory: the kinds of stored data; every sync, save and notification path is keyed by
// it. The raw value of a case is its name ("bloodPressure", "weight", "ekg").
#pragma once

#include <optional>
#include <string_view>

namespace vantaline {

enum class VitalDataCategory {
  bloodPressure,
  activity,
  sleep,
  weight,
  record,
  symptom,
  medicationReading,
  userMedication,
  ekg,
  bloodOxygen,
  activityAH,
  temperature,
  reminder,
  sivaro,
  ppwData,
};

std::string_view rawValue(VitalDataCategory category);
std::optional<VitalDataCategory> vitalDataCategory(std::string_view rawValue);

}  // namespace vantaline
