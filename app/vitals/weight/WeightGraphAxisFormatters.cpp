#include "vitals/weight/WeightGraphAxisFormatters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/AppLanguage.h"
#include "data/Record.h"
#include "data/UserProfile.h"
#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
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

// The percentage rounded down followed by "%" and `spaces` blanks; empty without readings, for
// a value that is not finite or past the integer range, and for a negative one unless allowed.
std::string percentLabel(const std::shared_ptr<WeightGraphViewModel>& viewModel,
                         double value,
                         size_t spaces,
                         bool allowNegative) {
  if (!viewModel || viewModel->readings.empty() || !std::isfinite(value))
    return "";
  const double whole = std::floor(value);
  if (whole < static_cast<double>(std::numeric_limits<int64_t>::min()) ||
      whole >= static_cast<double>(std::numeric_limits<int64_t>::max()) ||
      (!allowNegative && whole < 0))
    return "";
  return std::to_string(static_cast<int64_t>(whole)) + "%" + std::string(spaces, ' ');
}

// The date pattern of the signed-in user's region ("NA" when the country is not listed), a named
// day in two digits as in the list's headers ("Jan 06" above "Jan 06, 2025").
std::string regionDatePattern() {
  const auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  const auto country = profile ? profile->country() : std::nullopt;
  const auto region = country ? UserProfileManager::regionCode(*country) : std::nullopt;
  return twoDigitDayPattern(localized(region.value_or("NA")));
}

}  // namespace

std::string WeightGraphXAxisFormatter::stringForValue(double value,
                                                      const platform::charts::AxisBase&) {
  if (!dataSource || !std::isfinite(value) || value < 0)
    return "";
  const double index = std::trunc(value);
  if (index >= static_cast<double>(dataSource->size()))
    return "";
  const Weight& reading = (*dataSource)[static_cast<size_t>(index)];
  if (reading.isInvalidated())
    return "";
  return readingAxisLabel(reading.startDate(), reading.timeZone(), valueFormat, regionDatePattern);
}

std::string BodyCompositionYAxisFormatter::stringForValue(double value,
                                                          const platform::charts::AxisBase&) {
  return percentLabel(viewModel, value, 8, true);
}

std::string BodyCompositionExtendedYAxisFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase&) {
  return percentLabel(viewModel, value, 15, false);
}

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
