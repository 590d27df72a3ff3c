#include "insights/HistoricInsighHeaderViewModel.h"

#include "platform/foundation/Calendar.h"
#include "ui/DateHelpers.h"

namespace vantaline {

HistoricInsighHeaderViewModel::HistoricInsighHeaderViewModel()
    : selectedDateRange{endOfDay(platform::Date::now()), startOfDay(platform::Date::now())},
      dailySelectedDate(platform::Date::now()),
      weeklySelectedDate(platform::Date::now()),
      monthlySelectedDate(platform::Date::now()),
      lastDateToFetchList(platform::Date::now()) {
  platform::Date now = platform::Date::now();
  auto calendar = platform::Calendar::current();
  auto back = calendar.dateByAdding(platform::Calendar::Component::day, -dailyCalendarDays, now);
  dailyCalendarStartDate = back ? startOfDay(*back) : now;
  auto ahead = calendar.dateByAdding(platform::Calendar::Component::day, 5, now);
  dailyCalendarEndDate = ahead ? endOfDay(*ahead) : now;
}

}  // namespace vantaline
