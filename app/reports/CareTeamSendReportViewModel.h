// CareTeamSendReportViewModel: the period of a report sent to the care team on demand. It starts
// with the last 30 days (local midnight 30 days ago to now) and keeps every change within the
// period rules: a from date moves the to date to 30 days later (capped at now) when the period
// would be empty, reversed or longer than 30 days; a to date moves the from date to 30 days
// earlier in the same cases. The vitals ticked for the report are not kept here: they are the
// `active` flags of the stored supported features. Main thread only.
#pragma once

#include <optional>

#include "platform/foundation/Date.h"

namespace vantaline {

class CareTeamSendReportViewModel {
 public:
  // Longest period the rules keep, in days.
  static constexpr int longestPeriodDays = 30;

  CareTeamSendReportViewModel();

  double textPadding = 10.0;
  std::optional<platform::Date> startDate;
  platform::Date endDate;

  void updateStartDate(platform::Date date);
  void updateEndDate(platform::Date date);
  // Whether an enabled supported feature is ticked (its `active` is 1).
  static bool isAnyVitalSelected();
};

}  // namespace vantaline
