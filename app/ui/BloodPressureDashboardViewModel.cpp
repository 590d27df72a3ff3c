/*
 * Keeps one date and moves it by calendar days; whether it is today is worked out anew on each
 * call, so the title can change after midnight without the date being touched.
 */
#include "ui/BloodPressureDashboardViewModel.h"

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "ui/Localization.h"

namespace vantaline {

BloodPressureDashboardViewModel::BloodPressureDashboardViewModel()
    : readingStartDate(platform::Clock::now()) {}

bool BloodPressureDashboardViewModel::isToday() const {
  auto calendar = platform::Calendar::current();
  // Compares day starts because the stored date carries a time: 00:10 and 23:50 of one day count
  // as equal.
  return calendar.startOfDay(readingStartDate) == calendar.startOfDay(platform::Clock::now());
}

std::string BloodPressureDashboardViewModel::dayTitle() const {
  if (isToday())
    return localized("activity_your_day_today");
  platform::DateFormatter formatter;
  formatter.setDateStyle(platform::DateFormatter::Style::long_);
  formatter.setTimeStyle(platform::DateFormatter::Style::none);
  return formatter.string(readingStartDate);
}

void BloodPressureDashboardViewModel::showPreviousDay() {
  auto calendar = platform::Calendar::current();
  // A calendar day rather than 24 hours, so a clock change does not skew the step. Without a
  // result the day stays.
  if (auto day = calendar.dateByAdding(platform::Calendar::Component::day, -1, readingStartDate))
    readingStartDate = *day;
}

void BloodPressureDashboardViewModel::showNextDay() {
  if (isToday())
    return;
  auto calendar = platform::Calendar::current();
  if (auto day = calendar.dateByAdding(platform::Calendar::Component::day, 1, readingStartDate))
    readingStartDate = *day;
}

}  // namespace vantaline
