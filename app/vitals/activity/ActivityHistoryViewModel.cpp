/*
 * Turns stored activity days into the rows and bar charts of the history screens. A load empties
 * the previous results, fetches the days of the current type and range, keeps those with steps and
 * sorts a copy newest first; the STANDARD feature type then gets the goal chart, other types get a
 * paged list. The period methods change only the dates, so the rows and bars follow after another
 * loadReadings(). Rows are shared pointers, so the lists hold the same objects in different
 * orders.
 */
#include "vitals/activity/ActivityHistoryViewModel.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/AppLanguage.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/graphics/AttributedString.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/activity/ActivityValues.h"
#include "vitals/activity/DashboardActivityViewModel.h"

namespace vantaline {

namespace {

using platform::Date;
using platform::charts::BarDataSet;
using platform::charts::BarEntry;
using platform::charts::Highlight;

// The steps text of a chart label: the whole steps with comma grouping, "0" without a value.
std::string stepsText(double steps) {
  return activityvalues::groupedWholeSteps(steps).value_or("0");
}

// The text is wrapped in a one-entry dictionary so that textInteger can parse it; text that yields
// no integer counts as offset 0.
int64_t offsetSeconds(const std::string& timeZone) {
  const auto offset =
      activityvalues::textInteger(platform::Dictionary{{"t", platform::Value(timeZone)}}, "t");
  return offset.value_or(0);
}

}  // namespace

// Both kinds of reading are reduced to one start in milliseconds, which the sorting, the day slots
// and the date text all build on.
std::optional<int64_t> HistoryActivityData::stepsStart() const {
  if (!activity)
    return std::nullopt;
  if (const auto* device = std::get_if<Activity>(&*activity)) {
    auto measure = device->steps();
    return measure ? std::optional<int64_t>(measure->startDate()) : std::nullopt;
  }
  const auto& health = std::get<HealthStoreActivity>(*activity);
  return health.steps ? std::optional<int64_t>(health.steps->startDate()) : std::nullopt;
}

std::optional<double> HistoryActivityData::steps() const {
  return activity ? readingSteps(*activity) : std::nullopt;
}

std::optional<double> HistoryActivityData::calories() const {
  if (!activity)
    return std::nullopt;
  if (const auto* device = std::get_if<Activity>(&*activity)) {
    auto measure = device->calories();
    return measure ? std::optional<double>(measure->measurement()) : std::nullopt;
  }
  const auto& health = std::get<HealthStoreActivity>(*activity);
  return health.caloriesBurned ? std::optional<double>(health.caloriesBurned->measurement())
                               : std::nullopt;
}

std::string HistoryActivityData::dateText(bool includingTime) const {
  const auto start = stepsStart();
  if (!start)
    return "";
  // The integer division drops the milliseconds: 1500 ms becomes second 1.
  const Date date(static_cast<double>(*start / 1000));
  const std::string language = appLocalizedLanguage();
  std::string text = numericDateString(date, language, isNorthAmericaRegion());
  if (!includingTime)
    return text;
  // The dereference holds because stepsStart() gave a value, which it does only with an activity
  // set. A health-store reading has no time zone text here, so its offset is 0.
  const auto* device = std::get_if<Activity>(&*activity);
  const int64_t offset = device ? offsetSeconds(device->timeZone()) : 0;
  // Limits the offset to one day either way before narrowing it to int, so that an oversized
  // number can't overflow: 90000 becomes 86400.
  const int clamped = static_cast<int>(std::clamp<int64_t>(offset, -86400, 86400));
  return text + "\n" +
         convertTimeString(timeString(date, clamped), UserProfileManager::is24HourTime(), language);
}

ActivityHistoryViewModel::ActivityHistoryViewModel()
    : currentPeriodWatch_(
          [this]() -> std::optional<std::pair<Date, Date>> {
            // Only a week or month with a start is given to the watch; the whole history and a
            // custom range yield none.
            if ((readingType != ReadingFetchType::weekly &&
                 readingType != ReadingFetchType::monthly) ||
                !readingStartDate)
              return std::nullopt;
            return std::make_pair(*readingStartDate, endOrPeriodEnd(*readingStartDate));
          },
          [this] {
            // The range moves before the callback runs, so a screen that reloads from it fetches
            // the new period.
            setDefaultRange(readingType);
            if (periodMovedToToday)
              periodMovedToToday();
          }) {
  // The type has to be settled first: setDefaultRange() sets no dates for the whole history, and
  // loadReadings() chooses its query by the type.
  if (activityDashboardFeatureType() == FeatureType::STANDARD)
    readingType = ReadingFetchType::weekly;
  setDefaultRange(readingType);
  loadReadings();
  userGoals = signedInStepGoal();
}

// An end that is set is returned unchanged, even one later than now. Only the end worked out from
// the start's day is cut to now, and now also stands in when no such end can be worked out.
Date ActivityHistoryViewModel::endOrPeriodEnd(Date start) const {
  const Date now = platform::Clock::now();
  if (readingEndDate)
    return *readingEndDate;
  const Date end = periodEndDate(start, ReadingFetchType::daily).value_or(now);
  return end.timeIntervalSince1970 > now.timeIntervalSince1970 ? now : end;
}

void ActivityHistoryViewModel::loadReadings() {
  readingsDataSource.clear();
  activities.clear();
  // Empties the BarData in place, so a chart holding the same pointer loses its old bars too; the
  // chart builders later put a new object in its place.
  barChartDataEntries->removeAll();
  graphHighLights.clear();
  chartDays.reset();
  activityReadingList.clear();
  auto& manager = ActivityDataManager::shared();
  if (readingType == ReadingFetchType::all) {
    buildReadings(manager.allActivities(true));
    return;
  }
  const Date start = readingStartDate.value_or(platform::Clock::now());
  buildReadings(manager.activities(start, endOrPeriodEnd(start), true));
}

void ActivityHistoryViewModel::buildReadings(
    const std::optional<std::vector<ActivityReading>>& readings) {
  for (const auto& reading : readings.value_or(std::vector<ActivityReading>())) {
    const auto steps = readingSteps(reading);
    // Days without a steps value or with 0 steps are dropped here, so every row that goes on to a
    // list or chart has steps above 0.
    if (steps && *steps > 0)
      activities.push_back(std::make_shared<HistoryActivityData>(reading));
  }
  if (activities.empty())
    return;
  // activities keeps the order of the fetch, which the goal chart falls back on for its x values;
  // only the copy is sorted.
  readingsDataSource = activities;
  std::stable_sort(readingsDataSource.begin(), readingsDataSource.end(),
                   [](const auto& a, const auto& b) {
                     // A row without a start counts as 0 and so sinks to the end; rows with equal
                     // starts keep their fetched order.
                     return a->stepsStart().value_or(0) > b->stepsStart().value_or(0);
                   });
  if (activityDashboardFeatureType() == FeatureType::STANDARD)
    buildGoalChart();
  else
    startPaging();
}

namespace {

// The start of the row's day; none without a steps measure.
std::optional<Date> rowDay(const HistoryActivityData& row) {
  const auto start = row.stepsStart();
  if (!start)
    return std::nullopt;
  return startOfDay(Date(static_cast<double>(*start / 1000)));
}

// The place of each of the days from the first on (by the start of the day), up to the last
// day or, without one, `count` days; none when the calendar gives no next day.
std::optional<std::map<double, int>> slotsOfDays(Date first, std::optional<Date> last, int count) {
  // Keyed by the exact seconds of the day's start. Lookups match only because rowDay() also goes
  // through startOfDay().
  std::map<double, int> slots;
  Date day = startOfDay(first);
  const double end = last ? startOfDay(*last).timeIntervalSince1970 : 0;
  // The last day is included: the 1st to the 31st gives slots 0 to 30. A last day before the first
  // gives an empty map, which periodSlotDays() turns into none.
  for (int slot = 0; last ? day.timeIntervalSince1970 <= end : slot < count; ++slot) {
    slots.emplace(day.timeIntervalSince1970, slot);
    // Steps by calendar day rather than by 86400 seconds, since a day on which the clocks change
    // is shorter or longer and the keys would drift off the day starts.
    const auto next =
        platform::Calendar::current().dateByAdding(platform::Calendar::Component::day, 1, day);
    if (!next)
      return std::nullopt;
    day = startOfDay(*next);
  }
  return slots;
}

// The row's place among the slots of the days; none off them.
std::optional<int> slotOf(const HistoryActivityData& row, const std::map<double, int>& slots) {
  const auto day = rowDay(row);
  if (!day)
    return std::nullopt;
  const auto found = slots.find(day->timeIntervalSince1970);
  return found == slots.end() ? std::nullopt : std::optional<int>(found->second);
}

// The slots of the days the goal chart lays out for the model's period; none for a period
// without days of its own.
std::optional<std::map<double, int>> periodSlots(const ActivityHistoryViewModel& model) {
  if (!model.readingStartDate)
    return std::nullopt;
  switch (model.readingType) {
    case ReadingFetchType::weekly:
      // A week always gets its seven slots from the start on, whatever end is set, so days without
      // steps leave gaps.
      return slotsOfDays(*model.readingStartDate, std::nullopt, ActivityHistoryViewModel::weekDays);
    case ReadingFetchType::monthly:
    case ReadingFetchType::custom:
      if (!model.readingEndDate)
        return std::nullopt;
      return slotsOfDays(*model.readingStartDate, *model.readingEndDate, 0);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<ActivityHistoryViewModel::PeriodDays> ActivityHistoryViewModel::periodSlotDays()
    const {
  if (activities.empty())
    return std::nullopt;
  const auto slots = periodSlots(*this);
  if (!slots || slots->empty())
    return std::nullopt;
  // All or nothing: a single row off the period's days gives none, and the bars then follow one
  // another. buildGoalChart() relies on this when it dereferences slotOf() unchecked.
  for (const auto& row : activities)
    if (!row || !slotOf(*row, *slots))
      return std::nullopt;
  return PeriodDays{startOfDay(*readingStartDate), static_cast<int>(slots->size())};
}

// Draws two bars at each x: the full steps, and on top the steps capped at the goal. With a goal
// of 6000, a day of 8000 gets a pale bar to 8000 under a solid one to 6000; a day of 4000 gets two
// bars of 4000, so only the solid one shows. Without rows or activity data, barChartDataEntries is
// left as it was.
void ActivityHistoryViewModel::buildGoalChart() {
  graphHighLights.clear();
  chartDays.reset();
  if (activities.empty() || !hasActivityData())
    return;
  const double goal = static_cast<double>(userGoals.value_or(0));
  chartDays = periodSlotDays();
  const auto slots = chartDays ? periodSlots(*this) : std::nullopt;
  std::vector<platform::charts::EntryPtr> capped;
  std::vector<platform::charts::EntryPtr> full;
  std::vector<Highlight> fullHighlights;
  for (size_t i = 0; i < activities.size(); ++i) {
    const double x =
        slots ? static_cast<double>(*slotOf(*activities[i], *slots)) : static_cast<double>(i);
    const double steps = activities[i]->steps().value_or(0);
    const double y = std::min(steps, goal);
    // The last number is the set's place in the BarData below: 1 for the capped set, 0 for the
    // full one. Days up to the goal are highlighted in both sets, days above it only in the full
    // one, so changing the order of the sets means changing these numbers.
    if (steps <= goal)
      graphHighLights.push_back(Highlight{x, steps, 1});
    capped.push_back(std::make_shared<BarEntry>(x, y));
    full.push_back(std::make_shared<BarEntry>(x, steps));
    fullHighlights.push_back(Highlight{x, steps, 0});
  }
  graphHighLights.insert(graphHighLights.end(), fullHighlights.begin(), fullHighlights.end());
  auto fullSet = std::make_shared<BarDataSet>(full, "");
  // Without a goal the capped bars have height 0, so the full bars are drawn solid instead of half
  // transparent.
  fullSet->setColor(colorFromHexString("#80C029", goal >= 1 ? 0.5 : 1.0));
  fullSet->highlightColor = platform::graphics::Color::clear();
  auto cappedSet = std::make_shared<BarDataSet>(capped, "");
  cappedSet->setColor(colorFromHexString("#80C029", 1.0));
  cappedSet->highlightColor = platform::graphics::Color::clear();
  // The full set carries the value labels; a second set of them would print over the first.
  cappedSet->drawValuesEnabled = false;
  barChartDataEntries = std::make_shared<platform::charts::BarData>(
      std::vector<std::shared_ptr<BarDataSet>>{fullSet, cappedSet});
}

// Reorders readingsDataSource itself to oldest first, as a bar's x is its row's index there. When
// 50 older rows are paged in and the chart is built again, the bar that stood at 0 stands at 50.
void ActivityHistoryViewModel::buildPeriodChart() {
  graphHighLights.clear();
  chartDays.reset();
  if (readingsDataSource.empty() || !hasActivityData())
    return;
  std::stable_sort(readingsDataSource.begin(), readingsDataSource.end(),
                   [](const auto& a, const auto& b) {
                     return a->stepsStart().value_or(0) < b->stepsStart().value_or(0);
                   });
  const auto dark = colorFromHexString("#0A1F44", 1.0);
  std::vector<platform::charts::EntryPtr> entries;
  for (size_t i = 0; i < readingsDataSource.size(); ++i) {
    const auto& day = *readingsDataSource[i];
    const double steps = day.steps().value_or(0);
    platform::graphics::AttributedString label;
    const platform::graphics::TextAttributes dateAttributes(WQFonts::latoBold12(), dark);
    label.append(day.dateText(false), dateAttributes);
    label.append("\n", dateAttributes);
    label.append(stepsText(steps),
                 platform::graphics::TextAttributes(fontNamed("Lato-Black", 14), dark));
    const double x = static_cast<double>(i);
    graphHighLights.push_back(Highlight{x, steps, 0});
    // The two-line label, date above steps, travels as the entry's data, so whatever shows the
    // entry can take the text from it.
    entries.push_back(
        std::make_shared<BarEntry>(x, steps, platform::charts::ChartEntry::Data(label)));
  }
  auto set = std::make_shared<BarDataSet>(entries, "");
  set->setColor(colorFromHexString("#AFCD54", 1.0));
  set->highlightColor = colorFromHexString("#AFCD54", 1.0);
  set->drawValuesEnabled = true;
  barChartDataEntries =
      std::make_shared<platform::charts::BarData>(std::vector<std::shared_ptr<BarDataSet>>{set});
}

// The full sorted list is set aside before readingsDataSource is cleared; from then on
// readingsDataSource holds only the pages loaded so far.
void ActivityHistoryViewModel::startPaging() {
  activityReadingList = readingsDataSource;
  pageIndex = 0;
  readingsDataSource.clear();
  if (!activityReadingList.empty())
    loadNextPage();
}

void ActivityHistoryViewModel::loadNextPage() {
  if (activityReadingList.empty())
    return;
  isPaging = true;
  // With 120 rows, page 0 adds rows 0 to 49, page 1 rows 50 to 99 and page 2 rows 100 to 119. A
  // later call adds nothing, though pageIndex still goes up.
  const size_t first = static_cast<size_t>(std::max<int64_t>(pageIndex, 0)) * pageSize;
  for (size_t i = first; i < activityReadingList.size() && i < first + pageSize; ++i)
    readingsDataSource.push_back(activityReadingList[i]);
  ++pageIndex;
  isPaging = false;
}

// A step to a start later than now is refused and the start stays. The end is then worked out
// again from whichever start holds, and keeps its old value if none can be found.
void ActivityHistoryViewModel::shiftPeriod(Date (*step)(Date, ReadingFetchType)) {
  if (!readingStartDate)
    return;
  const Date next = step(*readingStartDate, readingType);
  if (next.timeIntervalSince1970 <= platform::Clock::now().timeIntervalSince1970)
    readingStartDate = next;
  if (auto end = periodEndDate(*readingStartDate, readingType))
    readingEndDate = *end;
}

void ActivityHistoryViewModel::moveToNextPeriod() {
  shiftPeriod(&nextPeriodStart);
}

void ActivityHistoryViewModel::moveToPreviousPeriod() {
  shiftPeriod(&previousPeriodStart);
}

// Only a month or a week gets a default range; for other types the dates stay as they are. If the
// calendar gives no start of the month, the earlier start is kept.
void ActivityHistoryViewModel::setDefaultRange(ReadingFetchType type) {
  const Date now = platform::Clock::now();
  if (type == ReadingFetchType::monthly) {
    if (auto start = startOfMonth(now))
      readingStartDate = *start;
    if (readingStartDate)
      if (auto end = plusOneMonthMinusOneSecond(*readingStartDate))
        readingEndDate = *end;
  } else if (type == ReadingFetchType::weekly) {
    auto start = startOfWeek(now);
    // A week start that is missing or not before now is replaced by now, so the start is set from
    // here on and can be dereferenced.
    readingStartDate =
        start && start->timeIntervalSince1970 < now.timeIntervalSince1970 ? *start : now;
    readingEndDate = periodEndDate(*readingStartDate, readingType).value_or(now);
  }
}

// Sets and saves the two dates only; the reading type and the rows are left to the caller.
void ActivityHistoryViewModel::setCustomRange(Date start, Date end) {
  readingStartDate = start;
  readingEndDate = end;
  Utilities::saveTimestamp(start, "activityHistoryCustomMonthStartDate");
  Utilities::saveTimestamp(end, "activityHistoryCustomMonthEndDate");
}

std::string ActivityHistoryViewModel::dateRangeText() const {
  const std::string language = appLocalizedLanguage();
  const Date start = readingStartDate.value_or(platform::Clock::now());
  if (readingType == ReadingFetchType::all)
    return "";
  if (readingType == ReadingFetchType::monthly)
    return formattedDate(start, localizedDateFormat("MMMMyyyy", language), language);
  // Uses the same end as the query in loadReadings(), so the text names the range the rows were
  // fetched for.
  return customDateRangeString(start, endOrPeriodEnd(start));
}

bool ActivityHistoryViewModel::hasActivityData() {
  return hasActivityReading();
}

void ActivityHistoryViewModel::showNextTutorialOverlay() {
  popNextTutorialOverlay(historyTutorialOverlays, historyTutorialOverlayObserver);
}

}  // namespace vantaline
