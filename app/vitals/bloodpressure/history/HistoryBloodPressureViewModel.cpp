#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

#include "base/AnalyticsEvents.h"

namespace vantaline {

HistoryBloodPressureViewModel::HistoryBloodPressureViewModel()
    : readingEndDate(periodEndDate(readingStartDate, fetchType).value_or(readingStartDate)) {}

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
