/*
 * Turns stored sleep records into the rows, bars and day sections that both histories show.
 * loadReadings() clears the old output, reads the goals and records into dataEntries, cuts them
 * into pages in an EXTENDED region, then calls buildSleepViewModels(), which wraps the records,
 * lays out the bars and groups the list. The period methods only move readingStartDate and
 * readingEndDate, so a reload has to follow them. The order of singleSleepViewModels is shared by
 * barX(), the bar entries and the highlights, and chartDays decides how an index in it becomes an
 * x.
 */
#include "vitals/sleep/history/SleepHistoryViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "base/AppLanguage.h"
#include "logging/LogManager.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/SleepDataManager.h"

namespace vantaline {

namespace sleephistorymodel {

using platform::charts::BarDataSet;
using platform::charts::BarEntry;
using platform::charts::EntryPtr;

constexpr const char* kExtendedColor = "#7B71B0";
constexpr const char* kOverGoalColor = "#615792";
constexpr const char* kCappedColor = "#7B70B1";
constexpr double kSecondsPerDay = 86'400;

bool isExtended() {
  return sleepHistoryViewType() == FeatureType::EXTENDED;
}

void sortByStart(std::vector<Sleep>& nights, bool ascending) {
  std::stable_sort(nights.begin(), nights.end(), [ascending](const Sleep& a, const Sleep& b) {
    return ascending ? a.startDate() < b.startDate() : a.startDate() > b.startDate();
  });
}

// The day of the night's end on its own wall clock, counted from 1970.
double localEndDay(const SingleSleepViewModel& night) {
  // The timezone is added in seconds. An end at 82,800 s (23:00 UTC) with a timezone of 7,200
  // gives 90,000 / 86,400, so day 1 and not day 0. sleepEndTime is dereferenced unchecked, so
  // callers test it first.
  const double local = night.sleepEndTime->timeIntervalSince1970 + night.timezone;
  return std::floor(local / kSecondsPerDay);
}

std::shared_ptr<BarDataSet> makeSet(std::vector<EntryPtr> entries, const char* color) {
  auto set = std::make_shared<BarDataSet>(std::move(entries), "");
  set->setColor(colorFromHexString(color, 1));
  set->highlightColor = platform::graphics::Color::clear();
  return set;
}

}  // namespace sleephistorymodel

namespace shm = sleephistorymodel;

void sortNightsNewestStartFirst(std::vector<SleepHistoryViewModel::Night>& nights) {
  // Read once for the whole sort: a clock read inside the comparison would give nights without a
  // start a different time at each look and break the consistent order std::stable_sort needs.
  const double now = platform::Clock::now().timeIntervalSince1970;
  auto start = [now](const SleepHistoryViewModel::Night& night) {
    return night && night->sleepStartTime ? night->sleepStartTime->timeIntervalSince1970 : now;
  };
  std::stable_sort(nights.begin(), nights.end(),
                   [&](const auto& a, const auto& b) { return start(a) > start(b); });
}

double sleepTotalMinutes(const SleepDetailsViewModel& night) {
  return static_cast<double>(night.sleepTimeHours.value_or(0)) * 60 +
         static_cast<double>(night.sleepTimeMinuites.value_or(0));
}

double drawnSleepMinutes(const SleepDetailsViewModel& night) {
  return std::min(sleepTotalMinutes(night), maximumDrawnSleepMinutes);
}

double drawnSleepGoal(const SleepDetailsViewModel* night) {
  if (!night || !night->userGoals)
    return 0;
  return std::min(static_cast<double>(night->userGoals->sleepGoal()), maximumDrawnSleepMinutes);
}

// Both callbacks given to the watch hold a bare this, so they are valid only while the model lives
// at the same address.
SleepHistoryViewModel::SleepHistoryViewModel()
    : readingStartDate(platform::Clock::now()),
      readingEndDate(platform::Clock::now()),
      currentPeriodWatch_(
          [this]() -> std::optional<std::pair<platform::Date, platform::Date>> {
            if (readingFetchType != ReadingFetchType::weekly &&
                readingFetchType != ReadingFetchType::monthly)
              return std::nullopt;
            return std::make_pair(readingStartDate, readingEndDate);
          },
          [this] {
            // The window moves before the screen is told, so that a reload started by
            // periodMovedToToday already reads the new dates.
            setDateWindow(readingFetchType);
            if (periodMovedToToday)
              periodMovedToToday();
          }) {
  // The type has to be settled before the window is set: for the all type setDateWindow() changes
  // nothing, and both dates stay at the time of construction.
  if (shm::isExtended())
    readingFetchType = ReadingFetchType::all;
  setDateWindow(readingFetchType);
}

// The end is derived from the new start and not from the clock, so both belong to the same period.
// Types other than monthly and weekly fall through untouched.
void SleepHistoryViewModel::setDateWindow(ReadingFetchType type) {
  const platform::Date now = platform::Clock::now();
  if (type == ReadingFetchType::monthly) {
    if (auto start = startOfMonth(now)) {
      readingStartDate = *start;
      if (auto end = plusOneMonthMinusOneSecond(*start))
        readingEndDate = *end;
    }
  } else if (type == ReadingFetchType::weekly) {
    if (auto start = startOfWeek(now)) {
      readingStartDate = *start;
      readingEndDate = endOfWeek(*start);
    }
  }
}

// The end is worked out from the start already moved, so the order of the two steps matters.
void SleepHistoryViewModel::showNextPeriod() {
  readingStartDate = nextPeriodStart(readingStartDate, readingFetchType);
  if (auto end = periodEndDate(readingStartDate, readingFetchType))
    readingEndDate = *end;
}

void SleepHistoryViewModel::showPreviousPeriod() {
  readingStartDate = previousPeriodStart(readingStartDate, readingFetchType);
  if (auto end = periodEndDate(readingStartDate, readingFetchType))
    readingEndDate = *end;
}

// Leaves readingFetchType alone: the caller has to choose the custom type itself for the dates to
// be treated as a custom range.
void SleepHistoryViewModel::setCustomDateRange(platform::Date start, platform::Date end) {
  readingStartDate = start;
  readingEndDate = end;
  Utilities::saveTimestamp(start, customStartKey);
  Utilities::saveTimestamp(end, customEndKey);
}

std::string SleepHistoryViewModel::dateRangeText() const {
  const std::string language = appLocalizedLanguage();
  if (readingFetchType == ReadingFetchType::monthly)
    return formattedDate(readingStartDate, localizedDateFormat("MMMMyyyy", language), language);
  return customDateRangeString(readingStartDate, readingEndDate);
}

void SleepHistoryViewModel::loadReadings() {
  singleSleepViewModels.clear();
  barChartDataEntries->removeAll();
  graphHighLights.clear();
  reloadGoals();
  if (readingFetchType == ReadingFetchType::all) {
    database_ = Sleep::openDefaultDatabase("sleep history");
    // Stays empty when the database does not open or the fetch gives nothing, which ends in the
    // placeholder row.
    std::optional<std::vector<Sleep>> nights;
    if (database_)
      nights = Sleep::fetchUpToToday(true, *database_);
    dataEntries = nights.value_or(std::vector<Sleep>());
  } else {
    // The fetch below is not handed this database. It is opened to be held in the member for as
    // long as the records are shown.
    database_ = Sleep::openDefaultDatabase("sleep history");
    dataEntries =
        SleepDataManager::shared().fetchSleepRecords(readingStartDate, readingEndDate, true);
  }
  // Has to run before the rows are built, because it swaps the full list in dataEntries for its
  // first page.
  if (shm::isExtended())
    startPaging();
  buildSleepViewModels(true);
}

void SleepHistoryViewModel::reloadGoals() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Sleep history: no goals, the database did not open");
    userGoals.reset();
    return;
  }
  if (auto goals = UserGoals::fetch(UserProfileManager::currentUserEmail(), **database))
    userGoals = std::move(goals);
}

// The full list moves to sleepReadingsList, newest first, so that pages are cut from the newest
// end, and dataEntries then holds just the nights handed out so far. 120 nights come in pages of
// 50, 50 and 20.
void SleepHistoryViewModel::startPaging() {
  sleepReadingsList = std::move(dataEntries);
  shm::sortByStart(sleepReadingsList, false);
  pageIndex = 0;
  // A moved-from vector is valid but of unspecified content, so it is cleared before the first
  // page is appended.
  dataEntries.clear();
  if (!sleepReadingsList.empty())
    loadNextPage();
}

// Appends the slice that starts at pageIndex * pageSize: pageIndex 1 takes positions 50 to 99. A
// page past the end adds nothing. Only dataEntries changes, so rows, bars and sections stay as
// they were until buildSleepViewModels() runs.
void SleepHistoryViewModel::loadNextPage() {
  isPaging = true;
  const size_t from = static_cast<size_t>(std::max<int64_t>(0, pageIndex * pageSize));
  if (from < sleepReadingsList.size()) {
    const size_t to = std::min(sleepReadingsList.size(), from + static_cast<size_t>(pageSize));
    dataEntries.insert(dataEntries.end(), sleepReadingsList.begin() + static_cast<ptrdiff_t>(from),
                       sleepReadingsList.begin() + static_cast<ptrdiff_t>(to));
  }
  ++pageIndex;
  // Pages arrive newest first while the bars run from the oldest, so everything loaded is sorted
  // again. Older nights go in front, and the index and x of nights already shown can shift.
  shm::sortByStart(dataEntries, true);
  isPaging = false;
}

// With 50 nights the first page holds them all and the answer is false. With 51 it is true after
// the first page and false after the second.
bool SleepHistoryViewModel::canLoadNextPage() const {
  return !isPaging && dataEntries.size() != sleepReadingsList.size() &&
         sleepReadingsList.size() > static_cast<size_t>(pageSize);
}

void SleepHistoryViewModel::buildSleepViewModels(bool includeChart) {
  singleSleepViewModels.clear();
  // The slots belong to the nights they were computed from. Without the reset, a rebuild that
  // skips the chart would leave barX() measuring from the former period's first day.
  chartDays.reset();
  singleSleepViewModels.reserve(dataEntries.size());
  for (const Sleep& night : dataEntries)
    singleSleepViewModels.push_back(std::make_shared<SingleSleepViewModel>(night));
  // An empty period gets one default view model as its placeholder and skips the chart. The bars
  // are then left as the caller had them, which is why loadReadings() clears them beforehand.
  if (singleSleepViewModels.empty())
    singleSleepViewModels.push_back(std::make_shared<SingleSleepViewModel>());
  else if (includeChart)
    buildBarChartData();
  // The list sorts its own copy of the pointers, since the bars depend on the order of
  // singleSleepViewModels. Both vectors share the same night objects.
  singleSleepListViewModels = singleSleepViewModels;
  sortNightsNewestStartFirst(singleSleepListViewModels);
  buildDaySections();
}

platform::graphics::AttributedString SleepHistoryViewModel::barLabelText(
    const SingleSleepViewModel& night) {
  const auto color = colorFromHexString("#0A1F44", 1);
  const auto bold = fontNamed("Lato-Bold", 12);
  // Hours are turned into minutes first: 7 hours 30 minutes is passed on as 450.
  const std::string time = durationText(int64_t{night.sleepTimeHours.value_or(0)} * 60 +
                                        night.sleepTimeMinuites.value_or(0));
  platform::graphics::AttributedString text(night.sleepDateDisplayString, {bold, color});
  text.append("\n", {bold, color});
  text.append(time, {fontNamed("Lato-Black", 14), color});
  return text;
}

double SleepHistoryViewModel::visibleBarRange() const {
  constexpr double fourBars = 4;
  if (readingFetchType != ReadingFetchType::weekly || shm::isExtended())
    return fourBars;
  // On day slots the range counts days and not nights: a week with three nights still spans 7
  // units. Without slots, two nights give 4 units and eight nights give 8.
  if (chartDays)
    return chartDays->count;
  // One unit of the axis per night.
  return std::max(fourBars, static_cast<double>(singleSleepViewModels.size()));
}

// All or nothing: one night without an end, outside the period or on a day already taken drops the
// slots for the whole period, so two bars never share an x. In a period whose first day is 20,000,
// a night ending on day 20,002 takes slot 2.
std::optional<SleepHistoryViewModel::PeriodDays> SleepHistoryViewModel::periodSlotDays() const {
  const bool bounded = readingFetchType == ReadingFetchType::weekly ||
                       readingFetchType == ReadingFetchType::monthly ||
                       readingFetchType == ReadingFetchType::custom;
  if (!bounded || shm::isExtended() || singleSleepViewModels.empty())
    return std::nullopt;
  // Takes the offset in force on the given date, so a period that crosses a daylight saving change
  // still starts and ends on the right local days.
  const auto localDay = [](platform::Date date) {
    const auto offset = platform::Calendar::current().timeZone().secondsFromGMT(date);
    return std::floor((date.timeIntervalSince1970 + offset) / shm::kSecondsPerDay);
  };
  const double first = localDay(readingStartDate);
  // Both end days count: a range from day 20,000 to day 20,030 has 31 slots.
  const double days = readingFetchType == ReadingFetchType::weekly
                          ? weekDays
                          : localDay(readingEndDate) - first + 1;
  // Written as a negated range so that a NaN fails it too, and so that the cast to int further
  // down cannot overflow.
  if (!(days >= 1 && days <= static_cast<double>(std::numeric_limits<int>::max())))
    return std::nullopt;
  std::set<double> taken;
  for (const auto& night : singleSleepViewModels) {
    if (!night || !night->sleepEndTime)
      return std::nullopt;
    // The night's day uses its own zone and the period's first day the current calendar's, so a
    // night near either edge can land on slot -1 or one past the end.
    const double slot = shm::localEndDay(*night) - first;
    if (slot < 0 || slot >= days || !taken.insert(slot).second)
      return std::nullopt;
  }
  return PeriodDays{first, static_cast<int>(days)};
}

// The added 1 makes slots start where plain indexes do. With a first day of 20,000, a night ending
// on day 20,002 stands at 3, and without slots the night at index 2 stands at 3 as well.
double SleepHistoryViewModel::barX(size_t index) const {
  if (chartDays && index < singleSleepViewModels.size() && singleSleepViewModels[index] &&
      singleSleepViewModels[index]->sleepEndTime)
    return shm::localEndDay(*singleSleepViewModels[index]) - chartDays->first + 1;
  return static_cast<double>(index + 1);
}

// Bars stand on whole numbers, so the fraction of x is cut off before comparing: 3.4 and 3.9 both
// find the bar at 3. A day slot without a night gives none.
std::optional<size_t> SleepHistoryViewModel::nightIndexAtBarX(double x) const {
  for (size_t i = 0; i < singleSleepViewModels.size(); ++i)
    if (barX(i) == std::trunc(x))
      return i;
  return std::nullopt;
}

void SleepHistoryViewModel::buildBarChartData() {
  graphHighLights.clear();
  // Has to be set before the loop, because barX() reads it for each entry.
  chartDays = periodSlotDays();
  if (singleSleepViewModels.empty() || !singleSleepViewModels.front() ||
      !singleSleepViewModels.front()->totalSleepTime)
    return;
  // The goal of the first night serves for every bar of the chart.
  const double goal = drawnSleepGoal(singleSleepViewModels.front().get());
  const bool extended = shm::isExtended();
  // A night above the goal has two entries, and only its full-height one is labelled, so its text
  // is not attached twice. Outside an EXTENDED region no entry carries a label.
  auto entry = [extended](double x, double y, const SingleSleepViewModel& night, bool labelled) {
    if (extended && labelled)
      return std::static_pointer_cast<platform::charts::ChartEntry>(
          std::make_shared<shm::BarEntry>(x, y, barLabelText(night)));
    return std::static_pointer_cast<platform::charts::ChartEntry>(
        std::make_shared<shm::BarEntry>(x, y));
  };
  std::vector<shm::EntryPtr> capped, overGoal;
  std::vector<platform::charts::Highlight> overGoalHighlights;
  for (size_t i = 0; i < singleSleepViewModels.size(); ++i) {
    const auto& night = *singleSleepViewModels[i];
    const double x = barX(i);
    const double total = drawnSleepMinutes(night);
    // With a goal of 480, a night of 540 puts 480 in the capped set and 540 in the other, with its
    // highlight at 540. A night of 450 goes into the capped set alone. A goal below 1 counts as
    // none, so each night keeps its full height there.
    if (goal >= 1 && total > goal) {
      capped.push_back(entry(x, goal, night, false));
      overGoal.push_back(entry(x, total, night, true));
      overGoalHighlights.push_back({.x = x, .y = total, .dataSetIndex = 0});
    } else {
      capped.push_back(entry(x, total, night, true));
      graphHighLights.push_back({.x = x, .y = total, .dataSetIndex = 1});
    }
  }
  // The nights above the goal come last, so graphHighLights is not in night order: match a
  // highlight to its night by x and not by position.
  graphHighLights.insert(graphHighLights.end(), overGoalHighlights.begin(),
                         overGoalHighlights.end());
  auto cappedSet =
      shm::makeSet(std::move(capped), extended ? shm::kExtendedColor : shm::kCappedColor);
  cappedSet->drawValuesEnabled = false;
  auto overGoalSet =
      shm::makeSet(std::move(overGoal), extended ? shm::kExtendedColor : shm::kOverGoalColor);
  barChartDataEntries->removeAll();
  // The order is fixed by the highlights, which name the set above the goal as 0 and the capped
  // set as 1. The capped bars also have to be drawn later, to cover the lower part of the taller
  // ones.
  barChartDataEntries->addDataSet(overGoalSet);
  barChartDataEntries->addDataSet(cappedSet);
  barChartDataEntries->notifyDataChanged();
}

// Works in two passes: the first collects the titles and the latest end day of each, the second
// files the nights under the sorted titles.
void SleepHistoryViewModel::buildDaySections() {
  daySections_.clear();
  placeholderRows_.clear();
  // Each distinct day text, keyed by the latest day of the nights' ends that carry it.
  std::map<std::string, double> latestDay;
  std::vector<std::string> order;
  for (const auto& night : singleSleepViewModels) {
    if (!night)
      continue;
    // A night without an end has no day to be grouped by. It is kept only when it carries the
    // placeholder title.
    if (!night->sleepEndTime) {
      if (night->sleepDateDisplayString == placeholderTitle)
        placeholderRows_.push_back(night);
      continue;
    }
    const double day = shm::localEndDay(*night);
    // emplace() leaves a title already present alone and reports that through added, so each title
    // enters order once and later nights can only raise its day.
    auto [it, added] = latestDay.emplace(night->sleepDateDisplayString, day);
    if (added)
      order.push_back(night->sleepDateDisplayString);
    else
      it->second = std::max(it->second, day);
  }
  // Sorted by day number, since the titles are display text and would fall into alphabetical
  // order.
  std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
    return latestDay[a] > latestDay[b];
  });
  std::map<std::string, size_t> indexOf;
  for (const std::string& title : order) {
    // Filled after the sort, so that each index matches the section's final place.
    indexOf.emplace(title, daySections_.size());
    daySections_.push_back({title, {}});
  }
  for (const auto& night : singleSleepViewModels)
    if (night && night->sleepEndTime)
      daySections_[indexOf[night->sleepDateDisplayString]].rows.push_back(night);
  for (auto& section : daySections_)
    sortNightsNewestStartFirst(section.rows);
}

std::string SleepHistoryViewModel::sectionTitle(int section) const {
  if (section < 0 || static_cast<size_t>(section) >= daySections_.size())
    return placeholderTitle;
  return daySections_[static_cast<size_t>(section)].title;
}

// The reference points into a member, so it holds only until the sections are next rebuilt.
const std::vector<SleepHistoryViewModel::Night>& SleepHistoryViewModel::sectionRows(
    int section) const {
  if (section < 0 || static_cast<size_t>(section) >= daySections_.size())
    return placeholderRows_;
  return daySections_[static_cast<size_t>(section)].rows;
}

SleepHistoryViewModel::Night SleepHistoryViewModel::sleepViewModel(int section, int row) const {
  const auto& rows = sectionRows(section);
  if (rows.empty() && shm::isExtended())
    return singleSleepViewModels.empty() ? nullptr : singleSleepViewModels.front();
  // The sign is tested before the cast, which would turn a negative row into a huge index.
  if (row < 0 || static_cast<size_t>(row) >= rows.size())
    return nullptr;
  return rows[static_cast<size_t>(row)];
}

void SleepHistoryViewModel::showNextHistoryTutorialOverlay() {
  popNextTutorialOverlay(historyTutorialOverlays, historyTutorialOverlayObserver);
}

void SleepHistoryViewModel::showNextSleepHistoryTutorialOverlay() {
  popNextTutorialOverlay(sleepHistoryTutorialOverlays, sleepHistoryTutorialOverlayObserver);
}

}  // namespace vantaline
