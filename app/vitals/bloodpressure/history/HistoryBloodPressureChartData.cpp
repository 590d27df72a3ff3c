// The graph data of the blood-pressure history: the y range and averages over the history's own
// list, highlights and entries over the loaded readings; EXTENDED entries carry a tooltip and, for
// systolic, a category-coloured dot.
#include "base/AppLanguage.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ImageHelpers.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

namespace {

using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::TextAttributes;

bool isExtended() {
  return bloodPressureHistoryViewType() == FeatureType::EXTENDED;
}

// A 10-point dot of the colour ringed in white, 4 points wide.
std::optional<platform::graphics::Image> categoryDot(const Color& color) {
  auto context =
      platform::graphics::BitmapContext::create({10, 10}, platform::ui::Screen::main().scale());
  if (!context)
    return std::nullopt;
  (*context)->setFillColor(color);
  (*context)->fill(platform::graphics::Path::rect({0, 0, 10, 10}));
  return circularImage((*context)->image(), Color::whiteColor(), 4);
}

}  // namespace

const std::vector<BloodPressure>& HistoryBloodPressureViewModel::sourceReadings() const {
  return bloodPressureHistoryViewType() == FeatureType::STANDARD ? readings : bpReadingsList;
}

double HistoryBloodPressureViewModel::maximumValue(bool isPulse) {
  return BloodPressureDashboardViewModel::maximumValue(sourceReadings(), isPulse);
}

double HistoryBloodPressureViewModel::minimumValue(bool isPulse) {
  return BloodPressureDashboardViewModel::minimumValue(sourceReadings(), isPulse);
}

std::vector<platform::charts::Highlight> HistoryBloodPressureViewModel::highlights(bool isPulse) {
  return BloodPressureDashboardViewModel::highlights(readings, isPulse, isExtended());
}

AttributedString HistoryBloodPressureViewModel::attributedValue(
    int64_t value,
    const Color& color,
    const platform::graphics::Font& font) {
  return AttributedString(value == 0 || value == -1 ? "--" : std::to_string(value),
                          TextAttributes(font, color));
}

AttributedString HistoryBloodPressureViewModel::tooltip(const BloodPressure& reading,
                                                        DataSetType type,
                                                        const Color& valueColor,
                                                        const TooltipContext& context) const {
  const Color dark = colorFromHexString("#0A1F44", 1);
  const auto label = TextAttributes(WQFonts::latoBold12(), dark);
  int64_t moment = BloodPressureDataManager::lastQuorelSubReadingStartDate(reading);
  if (moment == 0)
    moment = reading.startDate();
  // The day in the app language's "MMM dd, yyyy" and the time in the user's 12- or 24-hour form,
  // both at the reading's own offset.
  const platform::Date instant(static_cast<double>(moment / 1000));
  const auto offset = static_cast<int>(integerValue(reading.timeZone()));
  AttributedString text;
  text.append(
      formatDate(instant, offset, context.language, false) + " " +
          convertTimeString(timeString(instant, offset), context.is24Hour, context.language),
      label);
  text.append("\n", label);
  if (type == DataSetType::pulse) {
    text.append(attributedValue(reading.pulse(), dark, WQFonts::latoBold18()));
    return text;
  }
  text.append(attributedValue(reading.systolic(), valueColor, WQFonts::latoBold18()));
  text.append("/", TextAttributes(WQFonts::latoBold18(), valueColor));
  text.append(attributedValue(reading.diastolic(), valueColor, WQFonts::latoBold18()));
  return text;
}

std::vector<platform::charts::EntryPtr> HistoryBloodPressureViewModel::chartEntries(
    DataSetType type) {
  const bool extended = isExtended();
  // Read once for the whole list: the user's clock choice reads the profile and the locale.
  const TooltipContext context{appLocalizedLanguage(), UserProfileManager::is24HourTime()};
  std::vector<platform::charts::EntryPtr> entries;
  entries.reserve(readings.size());
  for (size_t i = 0; i < readings.size(); ++i) {
    const BloodPressure& reading = readings[i];
    auto entry = std::make_shared<platform::charts::ChartEntry>(
        static_cast<double>(i), static_cast<double>(value(reading, type)));
    if (extended && type != DataSetType::diastolic) {
      const Color color = reading.classificationColor();
      entry->data = tooltip(reading, type, color, context);
      if (type == DataSetType::systolic)
        entry->icon = categoryDot(color);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

XValueFormat HistoryBloodPressureViewModel::xValueFormat() {
  return fetchType == ReadingFetchType::daily ? XValueFormat::time : XValueFormat::dateTime;
}

void HistoryBloodPressureViewModel::calculateAverage(bool, AverageCompletion completion) {
  if (!completion)
    return;
  // Only measured pressures count: a reading of a pulse alone (0/0 mmHg) is left out.
  std::vector<BloodPressure> list;
  for (const auto& reading : sourceReadings())
    if (reading.systolic() >= 1 && reading.diastolic() >= 1)
      list.push_back(reading);
  if (list.empty()) {
    completion(0, 0);
    return;
  }
  const auto average = BloodPressureDataManager::shared().averageOfReadings(list);
  completion(static_cast<int64_t>(average.systolic), static_cast<int64_t>(average.diastolic));
}

}  // namespace vantaline
