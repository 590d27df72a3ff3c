// HistoricInsighHeaderViewModel: the historic-insight header's date state: the selected range
// (today, 00:00 to 23:59:59 at creation), the dates chosen in the daily, weekly and monthly
// calendars, the period lists and the offsets and sizes of those calendars; the daily calendar
// spans 1095 days back to 5 days ahead. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/HistoryDates.h"

namespace vantaline {

class HistoricInsighHeaderViewModel {
 public:
  HistoricInsighHeaderViewModel();

  DateRangeComponents selectedDateRange;
  platform::Date dailySelectedDate;
  platform::Date weeklySelectedDate;
  platform::Date monthlySelectedDate;
  std::vector<WeeklyDateComponents> weeklyDateList;
  std::vector<MonthlyDateComponents> monthsYearList;
  int weeksOffsetForSlider = 2;
  platform::Date lastDateToFetchList;
  int monthsOffsetForMonthlyCalendar = -30;
  int offsetForPreviousYears = -20;
  int monthsOffsetForSlider = 2;
  double contentOffsetToLoadMoreDates = 4000;
  int firstTimeCountOfItems = 0;
  double offsetToLoadMoreDates = 8;
  int daysOffsetForDailyCalendar = -100;
  int futureDaysOffsetForDailyCalendar = 5;
  int offsetForYears = -5;
  bool calculateLocalDateTime = true;
  std::optional<std::string> regionName;
  platform::Date dailyCalendarStartDate;
  platform::Date dailyCalendarEndDate;
  int dailyCalendarDays = 1095;
  int calendarCellHeight = 40;
  int dailyCalendarCellWidth = 50;
  int weeklyMonthlyCalendarCellWidth = 128;
};

}  // namespace vantaline
