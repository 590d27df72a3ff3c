// HistoryBloodPressureCompressedAxisLabelFormatter: the multi-line date labels under the x axis of
// the compressed history graphs. Each x position is one slot of the compressed data source: a
// period key (an hour, a day, a week or a month by viewType) or a gap placeholder. Slot by slot it
// chooses which parts of the date to print (hour, day, weekday, month, year) and prints a small
// mark ("•", or "˙" under the hours of blood pressure) where a full label would crowd its
// neighbours: labels show on every seventh slot, on the last one and beside a gap; the hours on
// the three-hour marks. Date parts are read at the slot's own offset from GMT, texts in the app
// language. Formatters and calendars are kept between calls. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "platform/foundation/Calendar.h"
#include "ui/HistoryDates.h"

namespace platform::charts {
class ChartViewBase;
}

namespace vantaline {

// The x-axis label form of the blood-pressure graphs.
enum class XValueFormat { time = 0, date = 1, dateTime = 2 };

// The month-and-day pattern of the app language, its day in two digits as in the app's other dates
// ("MMM dd" in American English, "dd. MMM" in German, "dd 'de' MMM" in Spanish and Portuguese,
// "dd MMM" otherwise).
std::string currentUserMonthDayFormat();
// A reading's label under a list graph's x axis, read at the reading's own offset from GMT (its
// stored time zone, whole seconds of the start): the time in the user's 12 or 24 hours, the date
// in the pattern `datePattern` gives (asked only for a date), or the time over the date; texts in
// the app language.
std::string readingAxisLabel(int64_t startDateMilliseconds,
                             const std::string& timeZone,
                             XValueFormat format,
                             const std::function<std::string()>& datePattern);

class HistoryBloodPressureCompressedAxisLabelFormatter
    : public platform::charts::AxisValueFormatter {
 public:
  // The vital categories that change the hour labels; bloodPressure writes "˙" and AM/PM or HR.
  enum class VitalCategory { bloodPressure, weight, temperature, bloodOxygen };

  struct Flags {
    bool shown = false;
    bool nextToGap = false;
  };

  HistoryBloodPressureCompressedAxisLabelFormatter(
      std::weak_ptr<platform::charts::ChartViewBase> chart,
      bool isXaxis);

  std::weak_ptr<platform::charts::ChartViewBase> chart;
  bool isXaxis;
  XValueFormat valueFormat = XValueFormat::time;
  // A period key or a gap placeholder per x position.
  std::optional<std::vector<std::variant<ReadingDate, int64_t>>> dataSource;
  ReadingFetchType viewType = ReadingFetchType::all;
  platform::Calendar calendar = platform::Calendar::current();
  std::optional<VitalCategory> vitalCategory;

  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;

  Flags labelFlags(int64_t index) const;
  Flags hourLabelFlags(int64_t index);
  bool isGap(int64_t index) const;
  bool isNextToGap(int64_t index) const;

 private:
  const ReadingDate* dateAt(int64_t index) const;
  // The calendar in the zone of the offset (the device's when no zone has it).
  const platform::Calendar& calendarAt(int64_t secondsFromGMT);
  int component(platform::Calendar::Component part, const ReadingDate& date);
  std::string text(const ReadingDate& date, const std::string& pattern) const;
  std::string weekLabel(int64_t i, const ReadingDate& date);
  std::string monthLabel(int64_t i, const ReadingDate& date);
  std::string hourLabel(int64_t i, const ReadingDate& date);
  std::string yearLabel(int64_t i, const ReadingDate& date);
  std::string halfYearLabel(int64_t i, const ReadingDate& date);

  std::map<int64_t, platform::Calendar> calendars_;
};

}  // namespace vantaline
