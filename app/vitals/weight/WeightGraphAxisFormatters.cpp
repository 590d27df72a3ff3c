#include "vitals/weight/WeightGraphAxisFormatters.h"

#include <algorithm>
#include <cmath>

#include "ui/Localization.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

namespace {

std::string uppercasedGoal(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string goalWithDecimalComma(std::string text) {
  if (HistroyWeightCellViewModel::usesDecimalComma())
    std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

}  // namespace

std::string WeightGraphYAxisFormatter::stringForValue(double value,
                                                      const platform::charts::AxisBase&) {
  const auto goal = viewModel ? WeightGraphViewModel::goalWeightInUserUnit() : std::nullopt;
  if (!goal || value != std::ceil(*goal))
    return "";
  return localized("def_goal") + " \n" +
         goalWithDecimalComma(WeightGraphViewModel::goalWeightFormattedText());
}

std::string WeightGraphExtendedYAxisFormatter::stringForValue(double value,
                                                              const platform::charts::AxisBase&) {
  const auto goal = viewModel ? WeightGraphViewModel::goalWeightInUserUnit() : std::nullopt;
  if (!goal || !(value - 2 < *goal && *goal <= value + 2))
    return "";
  return uppercasedGoal(localized("def_goal")) + std::string(24, ' ') + "\n" +
         goalWithDecimalComma(WeightGraphViewModel::goalWeightText());
}

std::string HistoryWeightCompressedYAxisLabelFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase&) {
  if (std::round(value) == std::round(goalValue))
    return uppercasedGoal(localized("def_goal")) + "\n" + goalValueString;
  const double goalFloor = std::floor(goalValue);
  const bool nearGoal = value - minMaxRange < goalFloor && goalFloor < value + minMaxRange;
  if (std::find(limitLineValue.begin(), limitLineValue.end(), value) != limitLineValue.end() &&
      !nearGoal)
    return std::to_string(static_cast<long long>(std::round(value)));
  return "";
}

}  // namespace vantaline
