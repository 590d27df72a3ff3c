#include "base/VitalDataCategory.h"

#include <array>
#include <utility>

namespace vantaline {

namespace {

constexpr std::array<std::pair<VitalDataCategory, std::string_view>, 15> kRawValues{{
    {VitalDataCategory::bloodPressure, "bloodPressure"},
    {VitalDataCategory::activity, "activity"},
    {VitalDataCategory::sleep, "sleep"},
    {VitalDataCategory::weight, "weight"},
    {VitalDataCategory::record, "record"},
    {VitalDataCategory::symptom, "symptom"},
    {VitalDataCategory::medicationReading, "medicationReading"},
    {VitalDataCategory::userMedication, "userMedication"},
    {VitalDataCategory::ekg, "ekg"},
    {VitalDataCategory::bloodOxygen, "bloodOxygen"},
    {VitalDataCategory::activityAH, "activityAH"},
    {VitalDataCategory::temperature, "temperature"},
    {VitalDataCategory::reminder, "reminder"},
    {VitalDataCategory::sivaro, "sivaro"},
    {VitalDataCategory::ppwData, "ppwData"},
}};

}  // namespace

std::string_view rawValue(VitalDataCategory category) {
  for (const auto& [c, text] : kRawValues) {
    if (c == category) {
      return text;
    }
  }
  return {};
}

std::optional<VitalDataCategory> vitalDataCategory(std::string_view text) {
  for (const auto& [c, raw] : kRawValues) {
    if (raw == text) {
      return c;
    }
  }
  return std::nullopt;
}

}  // namespace vantaline
