// HistoricInsighHeaderViewModel: the historic-insight header's date state: the selected range
// (today, 00:00 to 23:59:59 at creation), the dates chosen in the daily, weekly and monthly
// calendars, the week and month lists of the strip (oldest first) and the offsets and sizes of
// those calendars. The daily calendar spans 1095 days back to 5 days ahead; the weekly list runs
// from a given date to two weeks ahead, the monthly list 30 years back from two months ahead.
// Loading older weeks (5 years) or months (20 years) continues each list from its own oldest
// entry and adds only periods before it, so no period is listed twice and months always start on
// the first of the month. Weeks begin on Monday for the region codes "EU", "AF" and "ME", else on
// the device calendar's first weekday; without a region name there are no weeks and no selection
// changes. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "network/ProfileRequestType.h"
#include "platform/foundation/Calendar.h"
#include "ui/HistoryDates.h"

namespace vantaline {

class HistoricInsighHeaderViewModel {
 public:
  HistoricInsighHeaderViewModel();

  DateRangeComponents selectedDateRange;
  platform::Date dailySelectedDate;
  platform::Date weeklySelectedDate;
  platform::Date monthlySelectedDate;
  std::vector<DateRangeComponents> weeklyDateList;
  std::vector<DateRangeComponents> monthsYearList;
  int weeksOffsetForSlider = 2;
  // The oldest date the list built or extended last starts from.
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

  // The weeks from the week of `date` up to the week of now plus two weeks; empty without a
  // region name. Nothing changes when the calendar cannot reach two weeks ahead.
  void createWeeklyDateList(platform::Date date);
  // The 361 months from 30 years before (now plus two months) to two months ahead.
  void createMonthlyDateList();
  // Five more years of weeks in front of the weekly list.
  void loadPreviousWeeks();
  // Twenty more years of months in front of the monthly list.
  void loadPreviousMonths();
  // The frequency's selected date and the selected range: the date's day, its week (from the
  // region's first weekday) or its month.
  void updateSelectedDate(platform::Date date, HistoricInsightsFrequency frequency);

  // The calendar of the region name (see above).
  platform::Calendar regionCalendar() const;
  // Calendar days from the day of `from` to the day of `to` in the region calendar; none when
  // the calendar cannot count them.
  std::optional<int> wholeDays(platform::Date from, platform::Date to) const;
  // The day strip's cells: the days from dailyCalendarStartDate to the day of
  // dailyCalendarEndDate (1100, the last four days after today); 0 when they cannot be counted.
  int numberOfDailyCalendarDays() const;
  // The day of the day strip's cell; none when the calendar cannot form it.
  std::optional<platform::Date> dailyCalendarDate(int item) const;
};

}  // namespace vantaline
