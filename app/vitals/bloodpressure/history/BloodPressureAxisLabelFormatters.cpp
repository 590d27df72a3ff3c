/*
 * Turns axis positions into label text for the blood-pressure and pulse graphs. The y-axis
 * formatters that look for a goal or an average round the position down before they match it. The
 * goal formatters share one decision routine in their base class and supply only the wording
 * through overrides. That routine changes its own flags when the goals are close, so its answer
 * can depend on earlier calls. The x-axis formatter instead uses the position as an index into a
 * list of readings.
 */
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/AppLanguage.h"
#include "platform/foundation/TextCase.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

// The whole number below the value, or none for a value that is not finite or out of range.
std::optional<int64_t> floorValue(double value) {
  // NaN and infinity are turned away first, because casting them to an integer is undefined
  // behaviour.
  if (!std::isfinite(value))
    return std::nullopt;
  const double f = std::floor(value);
  // The largest int64_t has no exact double and converts up to 2^63, which no longer fits, so the
  // upper test is >=. The lower limit is exactly -2^63 and is allowed.
  if (f < static_cast<double>(std::numeric_limits<int64_t>::min()) ||
      f >= static_cast<double>(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  return static_cast<int64_t>(f);
}

// The whole-number part of a goal.
std::string goalText(double goal) {
  // Cuts towards zero where floorValue() rounds down; for goals of 0 or more both agree, so 129.9
  // gives 129.
  return std::isfinite(goal) ? std::to_string(static_cast<int64_t>(std::trunc(goal))) : "";
}

constexpr const char* kThreeTabs = "\t\t\t";

}  // namespace

std::string wholeNumberText(double value) {
  const auto f = floorValue(value);
  return f ? std::to_string(*f) : "";
}

// --- Goals ---

std::string BloodPressureGoalLabelFormatter::stringForValue(double value,
                                                            const platform::charts::AxisBase&) {
  const auto whole = floorValue(value);
  if (!whole)
    return "";
  const auto f = static_cast<double>(*whole);
  // The limit is inclusive: goals 88 and 80 count as close, 120 and 80 get a label each.
  const bool close = std::abs(diastolicGoal - systolicGoal) <= 8;
  // The diastolic goal is tested first, so it wins when both goals are equal. With goals 88 and
  // 80, a call at 80 clears systolicEnabled and returns the merged label; a later call at 88 fails
  // the flag test and falls through to otherLabel(). The matched line's own flag stays set, so
  // asking again at 80 gives the same text.
  if (f == diastolicGoal && diastolicEnabled) {
    if (!close)
      return goalLabel(f, true);
    systolicEnabled = false;
    return mergedLabel(f, true);
  }
  if (f == systolicGoal && systolicEnabled) {
    if (!close)
      return goalLabel(f, false);
    diastolicEnabled = false;
    return mergedLabel(f, false);
  }
  return otherLabel(value);
}

// With goals 88 and 80, the line at 80 carries the text for 88 and the line at 88 the text for 80.
std::string BloodPressureGoalLabelFormatter::mergedLabel(double, bool valueIsDiastolic) const {
  return valueIsDiastolic ? goalLabel(systolicGoal, false) : goalLabel(diastolicGoal, true);
}

std::string HistoryBloodPressureCompressedYAxisLabelFormatterForGoals::goalLabel(double goal,
                                                                                 bool) const {
  return goalText(goal);
}

std::string HistoryBloodPressureCompressedYAxisLabelFormatterForGoals::otherLabel(
    double value) const {
  const auto f = floorValue(value);
  const double average = std::floor(averageValue);
  // Matched before the grid lines, so the average is labelled even when limitLineValue does not
  // hold it.
  if (f && static_cast<double>(*f) == average)
    return platform::uppercased(localized("def_goal"));
  // Compares the unrounded value, so the position must be the very number stored in the list.
  if (std::find(limitLineValue.begin(), limitLineValue.end(), value) == limitLineValue.end())
    return "";
  // Keeps grid numbers from crowding a goal or the average. Both bounds are strict: a mark at 120
  // silences 125 but not 128.
  for (const double mark : {diastolicGoal, systolicGoal, average})
    if (value - 8 < mark && mark < value + 8)
      return "";
  return wholeNumberText(value);
}

std::string HistoryBloodPressureExtendedYAxisLabelFormatterForGoals::goalLabel(double goal,
                                                                               bool) const {
  return goalText(goal) + kThreeTabs;
}

std::string HistoryBloodPressureExtendedYAxisLabelFormatterForGoals::otherLabel(
    double value) const {
  const auto f = floorValue(value);
  if (f && static_cast<double>(*f) == std::floor(averageValue))
    return platform::uppercased(localized("def_goal")) + "\t\t";
  return "";
}

// The prefixes are looked up once, so a formatter keeps the texts of the language it was built in.
BloodPressureHistoryYAxisLabelFormatterForGoals::BloodPressureHistoryYAxisLabelFormatterForGoals()
    : diastolicText(localized("def_dia_goal")), systolicText(localized("def_sys_goal")) {}

std::string BloodPressureHistoryYAxisLabelFormatterForGoals::goalLabel(double goal,
                                                                       bool diastolic) const {
  return (diastolic ? diastolicText : systolicText) + " " + goalText(goal) + "      ";
}

// With goals 88 and 80 asked for at 80, the systolic text with 88 stands above the diastolic text
// with 80.
std::string BloodPressureHistoryYAxisLabelFormatterForGoals::mergedLabel(
    double f,
    bool valueIsDiastolic) const {
  return valueIsDiastolic ? goalLabel(systolicGoal, false) + "\n" + goalLabel(f, true)
                          : goalLabel(diastolicGoal, true) + "\n" + goalLabel(f, false);
}

std::string BloodPressureHistoryYAxisLabelFormatterForGoals::otherLabel(double) const {
  return "";
}

// --- Averages and pulse ---

std::string HistoryBloodPressureExtendedYAxisLabelFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase&) {
  const auto whole = floorValue(value);
  if (!whole)
    return "";
  const auto f = static_cast<double>(*whole);
  // The two averages are compared as they are, so they must be whole numbers to match;
  // averageValue is floored first, so 93.3 matches at 93.
  if (f == diastolicAverage || f == systolicAverage)
    return std::to_string(*whole) + kThreeTabs;
  if (f == std::floor(averageValue))
    return localized("def_avg") + kThreeTabs;
  return "";
}

std::string HistoryPulseExtendedYAxisLabelFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase&) {
  // An empty text is returned without the tabs, so an unusable value gives no label at all.
  const std::string f = wholeNumberText(value);
  return f.empty() ? f : f + kThreeTabs;
}

std::string BloodPressureYAxisLabelFormatter::stringForValue(double value,
                                                             const platform::charts::AxisBase&) {
  const auto whole = floorValue(value);
  if (!whole)
    return "";
  const auto f = static_cast<double>(*whole);
  // The diastolic average wins when both are equal; any other position leaves the key null and the
  // label empty.
  const char* key = f == diastolicAverage  ? "chart_bp_dia_avg_prefix"
                    : f == systolicAverage ? "chart_bp_sys_avg_prefix"
                                           : nullptr;
  return key ? localized(key) + " " + std::to_string(*whole) + "      " : "";
}

std::string PulseYAxisLabelFormatter::stringForValue(double value,
                                                     const platform::charts::AxisBase&) {
  const std::string f = wholeNumberText(value);
  return f.empty() ? f : f + "        ";
}

// --- Reading dates ---

std::string BloodPressureAxisLabelFormatter::stringForValue(double value,
                                                            const platform::charts::AxisBase&) {
  if (!isXaxis || !dataSource || !std::isfinite(value))
    return "";
  // Position 2.9 gives reading 2, and -0.5 gives reading 0. The range is checked on the double,
  // before the cast to size_t, because casting a negative or huge value would be undefined.
  const double index = std::trunc(value);
  if (index < 0 || index >= static_cast<double>(dataSource->size()))
    return "";
  const BloodPressure& reading = (*dataSource)[static_cast<size_t>(index)];
  // Tested before the date and time zone are read, because the list can still hold a reading that
  // was deleted meanwhile.
  if (reading.isInvalidated())
    return "";
  return readingAxisLabel(reading.startDate(), reading.timeZone(), valueFormat,
                          [] { return localized(currentUserMonthDayFormat()); });
}

}  // namespace vantaline
