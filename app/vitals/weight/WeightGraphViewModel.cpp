#include "vitals/weight/WeightGraphViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/AppLanguage.h"
#include "base/units/Util.h"
#include "data/Record.h"
#include "data/WeightProfile.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/WQFonts.h"
#include "ui/WeightUnitLabel.h"
#include "vitals/oxygen/HistoryGraphData.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/weight/DashboardWeightViewModel.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace {

using platform::charts::ChartEntry;
using platform::charts::EntryPtr;
using platform::charts::Highlight;
using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::Font;

constexpr const char* kWeightMarkerColor = "#0A1F44";

double roundedTo(double value, int decimals) {
  return HistroyWeightCellViewModel::roundedTo(value, decimals);
}

// Whole stones (flag 1) or the pounds beyond them (flag 0), rounded to 1 decimal, as text.
std::string goalStonePart(double kilograms, int flag) {
  const auto [stones, pounds] = HistroyWeightCellViewModel::stonesAndPounds(kilograms);
  return decimalFormatted(Weight::decimalText(flag ? stones : pounds)).value_or("");
}

std::string lowercasedLabel(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The signed-in user's stored weight goal in kilograms (0 without one or a closed database).
double storedWeightGoal() {
  return DashboardWeightViewModel::goalWeight().value_or(0);
}

}  // namespace

std::optional<std::string> WeightGraphViewModel::userUnit() {
  auto profile = WeightProfile::current();
  if (!profile)
    return std::nullopt;
  return WeightProfile::normalizedUnit(profile->weightUnit);
}

double WeightGraphViewModel::pounds(double kilograms) {
  return Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0,
                                   static_cast<float>(kilograms));
}

WeightGraphViewModel::WeightGraphViewModel(const WeightGraphViewModel& other)
    : lastReadingValueText(other.lastReadingValueText),
      weightValueText(other.weightValueText),
      bmiValueText(other.bmiValueText),
      latestReading(other.latestReading),
      readings(other.readings),
      readingStartDate(other.readingStartDate) {
  loadLatestReading();
}

void WeightGraphViewModel::loadLatestReading() {
  const std::any newest = WeightDataManager::shared().latestReading();
  const auto* reading = std::any_cast<Weight>(&newest);
  latestReading = reading ? std::optional<Weight>(*reading) : std::nullopt;
}

int WeightGraphViewModel::visibleEntryCount() const {
  return readingsPerScreen(readings.size());
}

double WeightGraphViewModel::visibleXRangeMaximum() const {
  const double perScreen = std::round(platform::ui::Screen::main().bounds().size.width / 100);
  return std::min(perScreen, static_cast<double>(readings.size()));
}

std::optional<double> WeightGraphViewModel::plottedValue(double kilograms,
                                                         int kilogramDecimals,
                                                         int poundDecimals) {
  const auto unit = userUnit();
  if (!unit)
    return std::nullopt;
  if (*unit == "kg")
    return kilogramDecimals < 0 ? kilograms : roundedTo(kilograms, kilogramDecimals);
  return roundedTo(pounds(kilograms), poundDecimals);
}

const std::vector<Weight>& WeightGraphViewModel::rangeReadings() const {
  return weightData.empty() ? readings : weightData;
}

std::pair<WeightDataSetType, double> WeightGraphViewModel::maximumValue(
    bool bodyComposition) const {
  const auto& list = rangeReadings();
  if (list.empty())
    return {WeightDataSetType::weight, 0};
  if (bodyComposition) {
    double best = 0;
    auto kind = WeightDataSetType::weight;
    for (const auto& reading : list) {
      if (best < reading.bodyFatPercentage()) {
        best = reading.bodyFatPercentage();
        kind = WeightDataSetType::bodyFat;
      }
      if (best < reading.skeletalMusclePercentage()) {
        best = reading.skeletalMusclePercentage();
        kind = WeightDataSetType::skeletalMuscle;
      }
    }
    return {kind, best};
  }
  double best = goalWeightInUserUnit().value_or(0);
  for (const auto& reading : list)
    if (auto value = plottedValue(reading.measurement(), -1, 2))
      best = std::max(best, *value);
  return {WeightDataSetType::weight, best};
}

double WeightGraphViewModel::minimumValue(bool bodyComposition) const {
  const auto& list = rangeReadings();
  if (list.empty())
    return 0;
  if (bodyComposition) {
    std::optional<double> lowest;
    for (const auto& reading : list)
      for (double v : {reading.skeletalMusclePercentage(), reading.bodyFatPercentage()})
        if (v > 0)
          lowest = lowest ? std::min(*lowest, v) : v;
    return lowest.value_or(300);
  }
  // Starts from the first plotted value, so that values above any fixed start count.
  std::optional<double> lowest;
  for (const auto& reading : list)
    if (auto value = plottedValue(reading.measurement(), -1, 1))
      lowest = lowest ? std::min(*lowest, *value) : *value;
  return lowest.value_or(0);
}

std::vector<Highlight> WeightGraphViewModel::highlights(bool bodyComposition) const {
  std::vector<Highlight> out;
  for (size_t i = 0; i < readings.size(); ++i) {
    const double x = static_cast<double>(i);
    if (bodyComposition) {
      out.push_back(Highlight{x, readings[i].bodyFatPercentage(), 0});
      out.push_back(Highlight{x, readings[i].skeletalMusclePercentage(), 1});
    } else if (auto value = plottedValue(readings[i].measurement(), 2, 1)) {
      out.push_back(Highlight{x, *value, 0});
    }
  }
  return out;
}

std::vector<EntryPtr> WeightGraphViewModel::chartDataEntries(WeightDataSetType set,
                                                             FeatureType feature) const {
  std::vector<EntryPtr> out;
  for (size_t i = 0; i < readings.size(); ++i) {
    const Weight& reading = readings[i];
    const double x = static_cast<double>(i);
    if (set == WeightDataSetType::weight) {
      auto value = plottedValue(reading.measurement(), 2, 1);
      if (!value) {
        out.push_back(std::make_shared<ChartEntry>(0, 0));
        continue;
      }
      out.push_back(std::make_shared<ChartEntry>(
          x, *value, ChartEntry::Data(markerText(reading, set, feature))));
      continue;
    }
    const double percentage = set == WeightDataSetType::bodyFat
                                  ? reading.bodyFatPercentage()
                                  : reading.skeletalMusclePercentage();
    if (percentage > 0)
      out.push_back(std::make_shared<ChartEntry>(
          x, roundedTo(percentage, 2), ChartEntry::Data(markerText(reading, set, feature))));
  }
  return out;
}

AttributedString WeightGraphViewModel::markerText(const Weight& reading,
                                                  WeightDataSetType set,
                                                  FeatureType feature) const {
  AttributedString text;
  if (feature == FeatureType::STANDARD)
    return text;
  const Color color = colorFromHexString(kWeightMarkerColor, 1);
  auto run = [&](const std::string& s, const char* font, double size) {
    text.append(s, platform::graphics::TextAttributes(fontNamed(font, size), color));
  };
  auto lineBreak = [&] { run("\n", "Lato-Bold", 12); };
  const std::string date = readingDateText(reading);
  const std::string weight = formattedWeight(reading.measurement());
  switch (set) {
    case WeightDataSetType::weight:
      run(date, "Lato-Bold", 13);
      lineBreak();
      run(weight, "Lato-Black", 16);
      break;
    case WeightDataSetType::bodyFat:
      if (maximumValue(true).first == WeightDataSetType::bodyFat) {
        run(date, "Lato-Bold", 12);
        lineBreak();
        run(weight, "Lato-Black", 14);
        lineBreak();
      }
      run(formattedPercentage(reading.bodyFatPercentage()), "Lato-Black", 18);
      break;
    case WeightDataSetType::skeletalMuscle:
      if (maximumValue(true).first == WeightDataSetType::skeletalMuscle) {
        run(date, "Lato-Bold", 12);
        lineBreak();
        if (auto unit = userUnit())
          run(weight, "Lato-Black", *unit == "st" ? 12 : 14);
        lineBreak();
      }
      run(formattedPercentage(reading.skeletalMusclePercentage()), "Lato-Black", 18);
      break;
  }
  platform::graphics::ParagraphStyle style;
  style.alignment = platform::graphics::TextAlignment::center;
  text.setParagraphStyle(style);
  return text;
}

std::optional<double> WeightGraphViewModel::goalWeightInUserUnit() {
  const auto unit = userUnit();
  if (!unit)
    return std::nullopt;
  const double goal = storedWeightGoal();
  if (!(goal > 0))
    return std::nullopt;
  return *unit == "kg" ? goal : roundedTo(pounds(goal), 2);
}

std::string WeightGraphViewModel::goalWeightText() {
  const auto unit = userUnit();
  const std::string pound = lowercasedLabel(localized("def_lb"));
  std::string label = pound;
  if (unit == "kg")
    label = localized("def_kg");
  else if (unit == "st")
    label = localized("def_stone");
  const double goal = unit ? storedWeightGoal() : 0;
  // No goal has no value: never "0 kg" beside the link that adds one.
  if (!(goal > 0))
    return "--";
  if (unit == "st") {
    const double kilograms = roundedTo(goal, 2);
    return goalStonePart(kilograms, 1) + " " + label + " " + goalStonePart(kilograms, 0) + " " +
           pound;
  }
  const double value = unit == "kg" ? goal : roundedTo(pounds(goal), 1);
  return HistroyWeightCellViewModel::displayNumber(roundedTo(value, 2)) + " " + label;
}

std::string WeightGraphViewModel::goalWeightFormattedText() {
  const auto unit = userUnit();
  const double goal = unit ? storedWeightGoal() : 0;
  if (!(goal > 0))
    return "";
  char buffer[64];
  if (*unit == "kg") {
    std::snprintf(buffer, sizeof buffer, "%.2f", roundedTo(goal, 2));
    return buffer + (" " + localized("def_kg"));
  }
  if (*unit == "lbs") {
    std::snprintf(buffer, sizeof buffer, "%.1f lbs", roundedTo(pounds(goal), 1));
    return buffer;
  }
  return goalStonePart(goal, 1) + " " + localized("def_stone") + " " + goalStonePart(goal, 0) +
         " " + localized("def_lb");
}

std::string WeightGraphViewModel::readingDateText(const Weight& reading) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  const int offset = graphOffset(Record::integerFromText(reading.timeZone()));
  formatter.setTimeZone(
      platform::TimeZone::createWithSecondsFromGMT(offset).value_or(platform::TimeZone::gmt()));
  formatter.setLocalizedDateFormatFromTemplate("MMM dd, yyyy");
  return formatter.string(platform::Date(static_cast<double>(reading.startDate() / 1000)));
}

std::string WeightGraphViewModel::formattedWeight(double kilograms) {
  const auto unit = userUnit();
  if (!unit)
    return HistroyWeightCellViewModel::displayNumber(kilograms) + localized("def_kg");
  if (*unit == "kg")
    return HistroyWeightCellViewModel::displayNumber(roundedTo(kilograms, 2)) + weightUnitLabel(1);
  if (*unit == "lbs")
    return HistroyWeightCellViewModel::displayNumber(roundedTo(pounds(kilograms), 1)) +
           weightUnitLabel(0);
  return goalStonePart(kilograms, 1) + " " + localized("def_stone") + " " +
         goalStonePart(kilograms, 0) + " " + localized("def_lbs");
}

std::string WeightGraphViewModel::formattedPercentage(double value) {
  if (!(value > 0))
    return "--";
  return HistroyWeightCellViewModel::displayNumber(value) + "%";
}

AttributedString WeightGraphViewModel::markerAttributedString(const std::string& text,
                                                              const Color& color,
                                                              const Font& font) {
  AttributedString out(text, platform::graphics::TextAttributes(font, color));
  platform::graphics::ParagraphStyle style;
  style.alignment = platform::graphics::TextAlignment::center;
  out.setParagraphStyle(style);
  return out;
}

}  // namespace vantaline
