#include "vitals/weight/HistroyWeightCellViewModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/AppLanguage.h"
#include "base/TimeFormat.h"
#include "base/units/Util.h"
#include "data/Record.h"
#include "data/WeightProfile.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "ui/ColorHelpers.h"
#include "ui/DecimalSeparator.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace {

using platform::graphics::AttributedString;
using platform::graphics::TextAttributes;

platform::graphics::TextAttributes attributes(double size) {
  return TextAttributes(fontNamed("Lato-Regular", size), colorFromHexString("#0A1F44", 1));
}

std::string unitLabel(const std::string& unit) {
  if (unit == "lbs")
    return localized("def_lbs");
  if (unit == "st")
    return localized("def_stone");
  return localized("def_kg");
}

// A reading's moment in the given pattern, at the reading's own offset, in the app's language.
std::string readingText(const Weight& reading, const std::string& pattern, bool isTemplate) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  const int64_t offset = Record::integerFromText(reading.timeZone());
  auto zone = platform::TimeZone::createWithSecondsFromGMT(
      offset > -86400 && offset < 86400 ? static_cast<int>(offset) : 0);
  formatter.setTimeZone(zone.value_or(platform::TimeZone::gmt()));
  if (isTemplate)
    formatter.setLocalizedDateFormatFromTemplate(pattern);
  else
    formatter.setDateFormat(pattern);
  return formatter.string(platform::Date(static_cast<double>(reading.startDate() / 1000)));
}

// The time of day as the chart above the rows writes it, at the reading's own offset.
std::string timeText(const Weight& reading) {
  const int64_t offset = Record::integerFromText(reading.timeZone());
  return timeOfDayText(platform::Date(static_cast<double>(reading.startDate() / 1000)),
                       offset > -86400 && offset < 86400 ? static_cast<int>(offset) : 0);
}

double measureOf(const Weight& w, HistroyWeightCellViewModel::Measure measure) {
  using M = HistroyWeightCellViewModel::Measure;
  switch (measure) {
    case M::restingMetabolism:
      return w.restingMetabolism();
    case M::visceralFatLevel:
      return w.visceralFatLevel();
    case M::bodyFatPercentage:
      return w.bodyFatPercentage();
    case M::skeletalMuscle:
      return w.skeletalMusclePercentage();
  }
  return -1;
}

}  // namespace

HistroyWeightCellViewModel::HistroyWeightCellViewModel(const std::optional<Weight>& reading)
    : weight(reading) {
  BMIText = bmiText();
  restingMetabolism = restingMetabolismText();
  weightCategory = weightCategoryText();
  weightText = weightAttributedText(true);
  readingTime = readingTimeText();
  readingDateTime = readingDateTimeText();
  isManual = weight && weight->isManual();
  readingAppType = weight ? weight->app() : "TDM";
}

double HistroyWeightCellViewModel::roundedTo(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

std::pair<double, double> HistroyWeightCellViewModel::stonesAndPounds(double kilograms) {
  const auto kg = static_cast<float>(kilograms);
  double stones =
      roundedTo(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, kg), 1);
  double pounds =
      roundedTo(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, kg), 1);
  if (pounds >= 14) {
    stones += 1;
    pounds = roundedTo(pounds - 14, 1);
  }
  return {stones, pounds};
}

std::string HistroyWeightCellViewModel::displayNumber(double value) {
  return displayNumber(value, usesDecimalComma());
}

std::string HistroyWeightCellViewModel::displayNumber(double value, bool decimalComma) {
  std::string text;
  if (value == std::floor(value) && std::fabs(value) < 9e18) {
    text = std::to_string(static_cast<int64_t>(value));
  } else {
    text = Weight::decimalText(roundedTo(value, 2));
  }
  if (decimalComma)
    std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string HistroyWeightCellViewModel::weightUnit() {
  auto profile = WeightProfile::current();
  return profile ? profile->weightUnit : "kg";
}

bool HistroyWeightCellViewModel::usesDecimalComma() {
  return currentDecimalSeparator().find(',') != std::string::npos;
}

AttributedString HistroyWeightCellViewModel::weightAttributedText(bool storeValueString) {
  const std::string unit = weightUnit();
  std::string number = "--";
  if (weight) {
    notes = weight->notes();
    double value = weight->measurement();
    if (unit == "lbs")
      value = roundedTo(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0,
                                                  static_cast<float>(value)),
                        1);
    number = displayNumber(value);
  }
  if (storeValueString)
    weightValueString = number;
  if (unit == "st" && weight) {
    const auto [stones, pounds] = stonesAndPounds(weight->measurement());
    auto part = [&, stones = stones, pounds = pounds](int flag) {
      return decimalFormatted(Weight::decimalText(flag ? stones : pounds)).value_or("");
    };
    AttributedString text;
    text.append(part(1), attributes(22));
    text.append(localized("def_stone") + " ", attributes(11));
    text.append(part(0), attributes(22));
    text.append(localized("def_lb"), attributes(11));
    return text;
  }
  AttributedString text;
  text.append(number, attributes(22));
  text.append(" " + unitLabel(unit), attributes(11));
  return text;
}

std::string HistroyWeightCellViewModel::bmiText() {
  if (!weight || !(weight->bmi() > 0))
    return "--";
  return displayNumber(weight->bmi());
}

std::string HistroyWeightCellViewModel::weightCategoryText() {
  // The stored BMI's band; a BMI of 0 falls in the first band.
  return WeightDataManager::shared().bmiCategory(weight);
}

std::string HistroyWeightCellViewModel::measurementText(Measure measure) const {
  if (!weight || !(measureOf(*weight, measure) > 0))
    return "--";
  return displayNumber(measureOf(*weight, measure));
}

std::string HistroyWeightCellViewModel::percentageText(Measure measure) const {
  const std::string text = measurementText(measure);
  return text == "--" ? text : text + "%";
}

std::string HistroyWeightCellViewModel::restingMetabolismText() {
  return measurementText(Measure::restingMetabolism);
}

std::string HistroyWeightCellViewModel::visceralFatLevelText() {
  return measurementText(Measure::visceralFatLevel);
}

std::string HistroyWeightCellViewModel::bodyFatPercentageText() {
  return percentageText(Measure::bodyFatPercentage);
}

std::string HistroyWeightCellViewModel::skeletalMusclePercentageText() {
  return percentageText(Measure::skeletalMuscle);
}

std::string HistroyWeightCellViewModel::readingTimeText() {
  return weight ? timeText(*weight) : std::string();
}

std::string HistroyWeightCellViewModel::readingDateTimeText() {
  if (!weight)
    return {};
  return readingText(*weight, "MMM dd, yyyy", true) + "\n" + timeText(*weight);
}

std::string HistroyWeightCellViewModel::dateTimeText() {
  if (!weight)
    return "--";
  return readingText(*weight, "yyyyMMMdd", true) + "\n" + timeText(*weight);
}

}  // namespace vantaline
