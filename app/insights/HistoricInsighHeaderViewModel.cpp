/*
 * Keeps the dates behind the header's strip: the day span is worked out by arithmetic from a start
 * date, while weeks and months are stored lists. The create methods fill those lists, the load
 * methods put older periods in front, and updateSelectedDate() turns a date into the range of its
 * day, week or month. The region name picks the calendar for day and week arithmetic, so it has to
 * be set before weeks are built or a selection is changed. Ranges are written with the end first
 * and the start second.
 */
#include "insights/HistoricInsighHeaderViewModel.h"

#include "ui/DateHelpers.h"
#include "ui/Utilities.h"

namespace vantaline {

using platform::Calendar;
using platform::Date;
using Component = platform::Calendar::Component;

namespace insightheader {

// A month from its first midnight to its last second; none when the calendar cannot form it.
std::optional<DateRangeComponents> monthRange(Date date) {
  // When the month's end cannot be formed, the range shrinks to the single moment of its start
  // instead of being dropped.
  auto start = startOfMonth(date);
  if (!start)
    return std::nullopt;
  return DateRangeComponents{plusOneMonthMinusOneSecond(*start).value_or(*start), *start};
}

}  // namespace insightheader

// The in-class defaults, such as the 1095 days back, are already set when the body runs, so the
// day span can be computed from them. No region name exists yet, hence the device calendar.
HistoricInsighHeaderViewModel::HistoricInsighHeaderViewModel()
    : selectedDateRange{endOfDay(Date::now()), startOfDay(Date::now())},
      dailySelectedDate(Date::now()),
      weeklySelectedDate(Date::now()),
      monthlySelectedDate(Date::now()),
      lastDateToFetchList(Date::now()) {
  Date now = Date::now();
  auto calendar = Calendar::current();
  auto back = calendar.dateByAdding(Component::day, -dailyCalendarDays, now);
  dailyCalendarStartDate = back ? startOfDay(*back) : now;
  auto ahead = calendar.dateByAdding(Component::day, futureDaysOffsetForDailyCalendar, now);
  dailyCalendarEndDate = ahead ? endOfDay(*ahead) : now;
}

Calendar HistoricInsighHeaderViewModel::regionCalendar() const {
  return calendar(regionName, Calendar::current());
}

// Both dates are first moved to their midnight, so the count follows calendar days and not elapsed
// hours: 23:00 to 01:00 the next morning is 1 day, not 0.
std::optional<int> HistoricInsighHeaderViewModel::wholeDays(Date from, Date to) const {
  Calendar region = regionCalendar();
  return region.dateComponents(Component::day, region.startOfDay(from), region.startOfDay(to)).day;
}

// The end day itself is not counted: 1095 days back and 5 ahead give 1100 cells, items 0 to 1099.
// An uncountable or negative span gives an empty strip.
int HistoricInsighHeaderViewModel::numberOfDailyCalendarDays() const {
  auto days = wholeDays(dailyCalendarStartDate, dailyCalendarEndDate);
  return days && *days > 0 ? *days : 0;
}

// The inverse of wholeDays() from the same start date: on the day the model is created, item 1095
// is today.
std::optional<Date> HistoricInsighHeaderViewModel::dailyCalendarDate(int item) const {
  return regionCalendar().dateByAdding(Component::day, item, dailyCalendarStartDate);
}

void HistoricInsighHeaderViewModel::createWeeklyDateList(Date date) {
  Calendar region = regionCalendar();
  // Computed before anything is changed, so a failure here leaves the old list and
  // lastDateToFetchList as they were.
  auto limit = region.dateByAdding(Component::weekOfYear, weeksOffsetForSlider, Date::now());
  if (!limit)
    return;
  lastDateToFetchList = date;
  weeklyDateList.clear();
  if (!regionName)
    return;
  Date current = region.startOfDay(startOfWeek(region, date).value_or(date));
  // A week belongs to the list when it starts no later than the limit, so the last one is the week
  // that contains the limit.
  while (!(current > *limit)) {
    Date end = endOfWeek(region, current);
    weeklyDateList.push_back({end, current});
    Date next =
        region.startOfDay(region.dateByAdding(Component::day, 1, end).value_or(Date::now()));
    // A step that does not move forward would never end.
    if (!(next > current))
      break;
    current = next;
  }
}

void HistoricInsighHeaderViewModel::createMonthlyDateList() {
  Calendar region = regionCalendar();
  auto limit = region.dateByAdding(Component::month, monthsOffsetForSlider, Date::now());
  if (!limit)
    return;
  // The offset of -30 is applied in years and counted from the limit, not from now.
  auto start = region.dateByAdding(Component::year, monthsOffsetForMonthlyCalendar, *limit);
  if (!start)
    return;
  lastDateToFetchList = *start;
  monthsYearList.clear();
  // A month whose range cannot be formed still gets an entry, running from its date to the limit,
  // so the list has no gap.
  for (Date date : monthStartDates(*start, *limit))
    monthsYearList.push_back(
        insightheader::monthRange(date).value_or(DateRangeComponents{date, *limit}));
}

void HistoricInsighHeaderViewModel::loadPreviousWeeks() {
  // The weeks continue from their own oldest week, whichever list was built or extended last.
  const bool seam = !weeklyDateList.empty();
  Date oldest = seam ? weeklyDateList.front().startDate : lastDateToFetchList;
  Calendar region = regionCalendar();
  auto lower = region.dateByAdding(Component::year, offsetForYears, oldest);
  if (!lower)
    return;
  std::vector<DateRangeComponents> batch;
  Date probe = *lower;
  while (!(probe > oldest)) {
    // The first probe may fall in the middle of a week; taking the start of its week each time
    // lines the new entries up with week boundaries, so the first one can begin a few days before
    // the lower bound.
    auto start = startOfWeek(region, probe);
    // The week that already opens the list is not added again.
    if (!start || (seam && !(*start < oldest)))
      break;
    Date end = endOfWeek(region, *start);
    batch.push_back({end, *start});
    Date next = region.dateByAdding(Component::day, 1, end).value_or(Date::now());
    if (!(next > probe))
      break;
    probe = next;
  }
  // The batch was collected oldest first, so putting it in front as a block keeps the whole list
  // in order.
  weeklyDateList.insert(weeklyDateList.begin(), batch.begin(), batch.end());
  lastDateToFetchList = *lower;
}

void HistoricInsighHeaderViewModel::loadPreviousMonths() {
  const bool seam = !monthsYearList.empty();
  Date oldest = seam ? monthsYearList.front().startDate : lastDateToFetchList;
  auto lower = regionCalendar().dateByAdding(Component::year, offsetForPreviousYears, oldest);
  if (!lower)
    return;
  std::vector<DateRangeComponents> batch;
  // With a filled list the opening month is filtered out by its start; with an empty list there is
  // nothing to repeat and the whole run is taken.
  for (Date date : monthStartDates(*lower, oldest)) {
    auto month = insightheader::monthRange(date);
    // Only the months before the one that opens the list.
    if (month && (!seam || month->startDate < oldest))
      batch.push_back(*month);
  }
  monthsYearList.insert(monthsYearList.begin(), batch.begin(), batch.end());
  lastDateToFetchList = *lower;
}

void HistoricInsighHeaderViewModel::updateSelectedDate(Date date,
                                                       HistoricInsightsFrequency frequency) {
  if (!regionName)
    return;
  switch (frequency) {
    case HistoricInsightsFrequency::none:
      return;
    case HistoricInsightsFrequency::daily:
      dailySelectedDate = date;
      selectedDateRange = {endOfDay(date), startOfDay(date)};
      return;
    case HistoricInsightsFrequency::weekly: {
      // The remembered date becomes the first day of the week, not the day passed in: a Wednesday
      // is stored as that week's start, and the range covers the full week. The strip finds its
      // entry by comparing this range with the listed ones, so both must be formed alike.
      auto start = startOfWeek(date, regionName);
      weeklySelectedDate = start.value_or(date);
      selectedDateRange = {start ? endOfWeek(*start, regionName) : endOfWeek(date),
                           start.value_or(Date::now())};
      return;
    }
    case HistoricInsightsFrequency::monthly: {
      auto start = startOfMonth(date);
      monthlySelectedDate = start.value_or(date);
      // Without a start of the month there is no end to derive either; the range then ends at the
      // given date and starts at the current moment.
      auto end = start ? plusOneMonthMinusOneSecond(*start) : std::nullopt;
      selectedDateRange = {end.value_or(date), start.value_or(Date::now())};
      return;
    }
  }
}

}  // namespace vantaline
