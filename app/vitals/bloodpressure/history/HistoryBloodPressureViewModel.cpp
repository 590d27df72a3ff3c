#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

#include "base/AnalyticsEvents.h"

namespace vantaline {

// The current week, as a standard history starts.
HistoryBloodPressureViewModel::HistoryBloodPressureViewModel() : readingEndDate(readingStartDate) {
  if (auto week = startOfWeek(platform::Date::now())) {
    readingStartDate = *week;
    readingEndDate = endOfWeek(*week);
  }
}

void HistoryBloodPressureViewModel::showNextPeriod() {
  analyticsEvents().trackAction("HISTORY_BP_NEXT_GRAPH_ACTION", "HISTORY_BP");
  const platform::Date next = nextPeriodStart(readingStartDate, fetchType);
  if (next == readingStartDate)
    return;
  readingStartDate = next;
  if (auto end = periodEndDate(next, fetchType))
    readingEndDate = *end;
  reloadReadings();
}

void HistoryBloodPressureViewModel::showPreviousPeriod() {
  analyticsEvents().trackAction("HISTORY_BP_PREVIOUS_GRAPH_ACTION", "HISTORY_BP");
  readingStartDate = previousPeriodStart(readingStartDate, fetchType);
  if (auto end = periodEndDate(readingStartDate, fetchType))
    readingEndDate = *end;
  reloadReadings();
}

void HistoryBloodPressureViewModel::reloadReadings() {
  if (reloadHook)
    reloadHook();
}

}  // namespace vantaline
