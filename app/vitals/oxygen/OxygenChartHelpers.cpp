#include "vitals/oxygen/OxygenChartHelpers.h"

#include <algorithm>
#include <cmath>

#include "base/AppLanguage.h"
#include "ui/HistoryDates.h"

namespace vantaline {

using platform::charts::EntryPtr;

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

std::shared_ptr<HistoryBloodPressureCompressedAxisLabelFormatter>
HistoryBloodPressureCompressedAxisLabelFormatter::forChart(
    const std::shared_ptr<platform::charts::ChartViewBase>& chart) {
  auto formatter = std::make_shared<HistoryBloodPressureCompressedAxisLabelFormatter>();
  formatter->chart = chart;
  formatter->viewType = ReadingFetchType::all;
  return formatter;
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
