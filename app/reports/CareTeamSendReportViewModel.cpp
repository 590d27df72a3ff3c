/*
 * Holds the two ends of the report period and, when one is set, moves the other if the pair breaks
 * the length rules. The date just chosen is kept as given; only the opposite end gives way.
 */
#include "reports/CareTeamSendReportViewModel.h"

#include <algorithm>

#include "platform/foundation/Calendar.h"
#include "reports/CareTeamManager.h"

namespace vantaline {

namespace sendreportperiod {

using Component = platform::Calendar::Component;

// The date n days from D by the current calendar; now when it cannot be formed.
platform::Date addingDays(int days, platform::Date date) {
  return platform::Calendar::current()
      .dateByAdding(Component::day, days, date)
      .value_or(platform::Date::now());
}

// Whole days from A to B; 0 when the calendar gives none.
int wholeDays(platform::Date from, platform::Date to) {
  return platform::Calendar::current().dateComponents(Component::day, from, to).day.value_or(0);
}

// Negative counts pass: -3 is neither 0 nor above 30. Callers therefore compare the dates
// themselves to catch a reversed period.
bool outsideRules(int days) {
  return days == 0 || days > CareTeamSendReportViewModel::longestPeriodDays;
}

}  // namespace sendreportperiod

namespace srp = sendreportperiod;

// Midnight to now adds part of a day to the 30, but only whole days are counted, so the initial
// period is within the limit.
CareTeamSendReportViewModel::CareTeamSendReportViewModel()
    : startDate(srp::addingDays(-longestPeriodDays,
                                platform::Calendar::current().startOfDay(platform::Date::now()))),
      endDate(platform::Date::now()) {}

void CareTeamSendReportViewModel::updateStartDate(platform::Date date) {
  const auto now = platform::Date::now();
  const bool afterEnd = date > endDate;
  startDate = date;
  // With the end at now, a start 45 days ago moves the end to 15 days ago. A start 10 days ago
  // with an end 12 days ago would give 20 days ahead, so now is used.
  if (afterEnd || srp::outsideRules(srp::wholeDays(date, endDate)))
    endDate = std::min(srp::addingDays(longestPeriodDays, date), now);
}

void CareTeamSendReportViewModel::updateEndDate(platform::Date date) {
  const platform::Date start = startDate.value_or(platform::Date::now());
  endDate = date;
  if (date < start || srp::outsideRules(srp::wholeDays(start, date)))
    startDate = srp::addingDays(-longestPeriodDays, date);
}

bool CareTeamSendReportViewModel::isAnyVitalSelected() {
  const auto features = CareTeamManager::shared().enabledSupportedFeatures();
  return std::any_of(features.begin(), features.end(),
                     [](const CareTeamSupportedFeature& feature) { return feature.active() == 1; });
}

}  // namespace vantaline
