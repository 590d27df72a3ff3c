#include "base/LastSyncKey.h"

namespace vantaline {

std::optional<std::string> lastSyncKey(VitalDataCategory category) {
  switch (category) {
    case VitalDataCategory::bloodPressure:
      return "bpLastSync";
    case VitalDataCategory::activity:
      return "activityLastSync";
    case VitalDataCategory::sleep:
      return "sleepLastSync";
    case VitalDataCategory::weight:
      return "weightLastSync";
    case VitalDataCategory::record:
      return "recordLastSync";
    case VitalDataCategory::symptom:
      return "symptomLastSync";
    case VitalDataCategory::medicationReading:
      return "medicationLastSync";
    case VitalDataCategory::ekg:
      return "ekgLastSync";
    case VitalDataCategory::bloodOxygen:
      return "oxygenLastSync";
    case VitalDataCategory::activityAH:
      return "activityAppleHealthLastSync";
    case VitalDataCategory::temperature:
      return "temperatureLastSync";
    case VitalDataCategory::reminder:
      return "reminderLastSync";
    case VitalDataCategory::userMedication:
    case VitalDataCategory::sivaro:
    case VitalDataCategory::ppwData:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace vantaline
