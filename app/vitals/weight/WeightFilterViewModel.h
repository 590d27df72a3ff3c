// The automatic weight filter's settings and texts. A transferred reading of a filtering scale is
// stored discarded when it lies more than the chosen range away from the newest kept reading
// (WeightDataManager); the user picks 5 kg or 10 kg, or switches the filter off. The settings
// live in the signed-in user's profile (weightRange, isWeightFilteringActive). One view model is
// shared by the screens of one flow; it reads the database and the profile once, when made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Weight.h"
#include "platform/db/Object.h"
#include "platform/graphics/AttributedString.h"

namespace vantaline {

enum class WeightFilter : int64_t { fiveKgFilter = 5, tenKgFilter = 10 };

// 5 and 10 only.
std::optional<WeightFilter> weightFilter(int64_t rawValue);

enum class FilteringFlow { onboardingFlow, onboardingRetryFlow, editingFlow };

class WeightFilterViewModel {
 public:
  WeightFilterViewModel();

  std::optional<Weight> latestWeight;
  bool isAutoFilteringOff = false;
  WeightFilter selectedFilter = WeightFilter::fiveKgFilter;
  std::optional<Weight> measuredWeight;
  // The scale the screens are about (its ConnectedDevice record), set by whoever opens them.
  std::optional<platform::db::Object> connectedDevice;
  bool measureAgainFlag = false;
  std::vector<WeightFilter> filters{WeightFilter::fiveKgFilter, WeightFilter::tenKgFilter};

  // The newest kept reading measured not after today; without one, an unsaved reading of the
  // profile's weight when that reads as a number above 0; otherwise none.
  static std::optional<Weight> loadLatestWeight();
  // Writes the range and the on/off choice into the profile and stores it as waiting for
  // upload; nothing without a profile. Whether it was stored.
  bool saveFilterSettings();

  // The range (5 or 10 kg) in the user's unit: "5 kg", "11 lbs", stones and pounds.
  static std::string rangeText(int64_t kilograms);
  // A weight in the user's unit: kilograms to 2 decimals, pounds to 1, or stones and pounds.
  static std::string weightText(double kilograms);
  // Whole stones (when not 0) and the remaining pounds with their labels.
  static std::string stoneText(double kilograms);
  // The large text of a measured weight; "--" without a profile.
  static platform::graphics::AttributedString measuredWeightAttributedText(const Weight& weight);
};

}  // namespace vantaline
