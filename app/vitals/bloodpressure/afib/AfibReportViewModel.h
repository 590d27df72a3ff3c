// AfibReportViewModel: the counts of the monthly AFib overview. A month runs from the first day of
// the date's month at local midnight to 30 days later (the period the medication report shares).
// AFib readings are those of the "ppw" series with a non-zero AFib result; readings with a
// night-mode error count in neither figure. The day states of a calendar grid come from one query
// over the grid's days, sorted into days.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/foundation/Date.h"
#include "vitals/bloodpressure/AfibReportCalendarCell.h"

namespace vantaline {

class BloodPressure;

class AfibReportViewModel {
 public:
  struct MonthCounts {
    int64_t afibReadings = 0;
    int64_t readings = 0;
  };

  int64_t afibReadingCount(platform::Date inMonthOf) const;
  int64_t readingCount(platform::Date inMonthOf) const;
  // Both counts from one read of the month: firstDayOfMonth(containing:) of the date through
  // thirtyDaysAfterMonthStart(of:), whatever the month's length.
  MonthCounts monthCounts(platform::Date inMonthOf) const;

  // The AFib state of each day (keyed by its start) from `firstDay` through `lastDay` (both day
  // starts), read in one query: days without a reading are absent (no measurement taken).
  static std::map<platform::Date, AfibState> dayStates(platform::Date firstDay,
                                                       platform::Date lastDay);
  // The state of a day holding these readings.
  static AfibState state(const std::vector<BloodPressure>& dayReadings);
  // A reading that marks a day or counts as a detection.
  static bool isAfibReading(const BloodPressure& reading);
};

}  // namespace vantaline
