// TemperatureDashboardViewModel: a window of temperature readings (its start and end, the
// reading in focus, the newest valid reading, the readings of the window) and the texts and
// counts the temperature screens make of them: the newest value in the user's unit, the
// last-reading line and how many readings a graph screen shows. The history's view model derives
// from it and fills `readings`. Main queue only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/Temperature.h"
#include "platform/foundation/Date.h"

namespace vantaline {

class TemperatureDashboardViewModel {
 public:
  // The window of today, with the newest valid reading loaded.
  TemperatureDashboardViewModel();
  virtual ~TemperatureDashboardViewModel() = default;

  // readingEndDate = readingStartDate plus one calendar day.
  void updateReadingWindow();
  // latestReading = selectedReading = the newest valid reading (none when there is none or the
  // database does not open).
  void loadLatestReading();
  // How many readings a graph screen shows: the screen's width / 100, at most readings.size().
  int visibleReadingCount() const;
  // The newest value with one decimal in the signed-in user's unit ("0" without a reading or a
  // profile), without a trailing ".0".
  std::string latestTemperatureText() const;
  // "<def_last_reading>: <date>, <time>" at the reading's own offset; none without a reading.
  std::optional<std::string> lastReadingText() const;
  // The value rounded to one decimal, in "en-GB" decimal style without a zero decimal ("37",
  // "36.6"); "0" when that gives nothing.
  static std::string oneDecimalText(double value);

  platform::Date readingStartDate;
  platform::Date readingEndDate;
  std::optional<Temperature> selectedReading;
  std::optional<Temperature> latestReading;
  std::vector<Temperature> readings;
  std::vector<Temperature> readingsForAverage;
};

}  // namespace vantaline
