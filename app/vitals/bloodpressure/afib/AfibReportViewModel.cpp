/*
 * Counts a month's AFib detections and works out the AFib state of single days or of a run of days
 * from readings fetched through the shared data manager. Both single-figure methods go through
 * monthCounts(), and the counts and the day states alike rest on isAfibReading(), so they agree on
 * what a detection is. Nothing is kept between calls, so each count or grid queries the readings
 * again.
 */
#include "vitals/bloodpressure/afib/AfibReportViewModel.h"

#include <algorithm>

#include "base/CalendarDates.h"
#include "base/PeriodEnd.h"
#include "data/TransferTimes.h"
#include "platform/foundation/Calendar.h"
#include "ui/DateHelpers.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace vantaline {

bool AfibReportViewModel::isAfibReading(const BloodPressure& reading) {
  return reading.deviceSeries() == "ppw" && reading.atrialFibrillationDetection() != 0;
}

AfibReportViewModel::MonthCounts AfibReportViewModel::monthCounts(platform::Date inMonthOf) const {
  MonthCounts counts;
  auto readings = BloodPressureDataManager::shared().fetchReadings(
      firstDayOfMonth(inMonthOf), thirtyDaysAfterMonthStart(inMonthOf), true, false);
  counts.readings = static_cast<int64_t>(readings.size());
  counts.afibReadings = std::count_if(readings.begin(), readings.end(), isAfibReading);
  return counts;
}

// Runs the whole month's query for one figure; a caller that needs both reads once through
// monthCounts().
int64_t AfibReportViewModel::afibReadingCount(platform::Date inMonthOf) const {
  return monthCounts(inMonthOf).afibReadings;
}

int64_t AfibReportViewModel::readingCount(platform::Date inMonthOf) const {
  return monthCounts(inMonthOf).readings;
}

AfibState AfibReportViewModel::state(const std::vector<BloodPressure>& dayReadings) {
  // Tested first because any_of over an empty list is false, which would pass a day without
  // readings off as notDetected.
  if (dayReadings.empty())
    return AfibState::measurementNotTaken;
  return std::any_of(dayReadings.begin(), dayReadings.end(), isAfibReading)
             ? AfibState::detected
             : AfibState::notDetected;
}

std::map<platform::Date, AfibState> AfibReportViewModel::dayStates(platform::Date firstDay,
                                                                   platform::Date lastDay) {
  std::map<platform::Date, AfibState> states;
  if (lastDay < firstDay)
    return states;
  auto readings = BloodPressureDataManager::shared().fetchReadings(startOfDay(firstDay),
                                                                   endOfDay(lastDay), true, false);
  if (readings.empty())
    return states;
  // Each day's local bounds, as the day-by-day query compares them; readings come oldest first.
  auto calendar = platform::Calendar::current();
  // Moves only forward across all days, so the grid takes one pass over the readings; this depends
  // on their order.
  size_t next = 0;
  for (platform::Date day = calendar.startOfDay(firstDay);
       !(lastDay < day) && next < readings.size();) {
    int64_t from = localMilliseconds(startOfDay(day).milliseconds());
    int64_t to = localMilliseconds(periodEndThroughLastSecond(endOfDay(day).milliseconds()));
    // A reading before the day's start would otherwise hold next in place and leave all later days
    // empty.
    while (next < readings.size() && readings[next].measurementLocalDate() < from)
      ++next;
    bool any = false, afib = false;
    for (; next < readings.size() && readings[next].measurementLocalDate() <= to; ++next) {
      any = true;
      afib = afib || isAfibReading(readings[next]);
    }
    if (any)
      states[day] = afib ? AfibState::detected : AfibState::notDetected;
    // Steps by calendar day, not by 24 hours, so a day of 23 or 25 hours at a clock change still
    // leads to the next day's start.
    auto following = calendar.dateByAdding(platform::Calendar::Component::day, 1, day);
    if (!following)
      break;
    day = calendar.startOfDay(*following);
  }
  return states;
}

}  // namespace vantaline
