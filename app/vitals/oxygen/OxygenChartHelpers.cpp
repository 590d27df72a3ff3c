#include "vitals/oxygen/OxygenChartHelpers.h"

#include <algorithm>
#include <cmath>

#include "base/AppLanguage.h"
#include "ui/HistoryDates.h"

namespace vantaline {

using platform::charts::EntryPtr;

namespace compressedaxis {

std::string HistoryCompressedPulseYAxisLabelFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase&) {
  if (std::find(limitLineValue.begin(), limitLineValue.end(), value) == limitLineValue.end())
    return "";
  return std::to_string(static_cast<int64_t>(std::floor(value)));
}

}  // namespace compressedaxis

}  // namespace vantaline
