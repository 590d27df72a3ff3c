#include "vitals/oxygen/OxygenChartHelpers.h"

#include <algorithm>
#include <cmath>

#include "base/AppLanguage.h"
#include "ui/HistoryDates.h"

namespace vantaline {

using platform::charts::EntryPtr;

bool isLongGap(int64_t fromSeconds, int64_t toSeconds, ReadingFetchType type) {
  using Component = platform::Calendar::Component;
  const auto calendar = platform::Calendar::current();
  platform::Date from(static_cast<double>(fromSeconds));
  platform::Date to(static_cast<double>(toSeconds));
  switch (type) {
    case ReadingFetchType::all: {
      auto hours =
          calendar.dateComponents(platform::Calendar::ComponentSet(Component::hour), from, to).hour;
      return hours && *hours > 720;
    }
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly: {
      auto days =
          calendar.dateComponents(platform::Calendar::ComponentSet(Component::day), from, to).day;
      return days && *days > (type == ReadingFetchType::weekly ? 90 : 365);
    }
    case ReadingFetchType::yearly: {
      from = startOfMonth(from).value_or(from);
      to = startOfMonth(to).value_or(to);
      auto months =
          calendar.dateComponents(platform::Calendar::ComponentSet(Component::month), from, to)
              .month;
      return months && *months > 36;
    }
    default:
      return false;
  }
}

namespace compressedaxis {

std::string HistoryBloodPressureCompressedAxisLabelFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase&) {
  if (!std::isfinite(value) || value < 0 || value >= static_cast<double>(dataSource.size()))
    return "";
  const auto* bucket = readingDateAt(dataSource, static_cast<size_t>(value));
  if (!bucket || std::floor(value) != value)
    return "";
  const char* pattern = viewType == ReadingFetchType::all      ? "HH"
                        : viewType == ReadingFetchType::yearly ? "MMM"
                                                               : "dd";
  return dateString(bucket->date, static_cast<int>(bucket->timeZone), appLocalizedLanguage(),
                    pattern);
}

std::string HistoryCompressedPulseYAxisLabelFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase&) {
  if (std::find(limitLineValue.begin(), limitLineValue.end(), value) == limitLineValue.end())
    return "";
  return std::to_string(static_cast<int64_t>(std::floor(value)));
}

}  // namespace compressedaxis

}  // namespace vantaline
