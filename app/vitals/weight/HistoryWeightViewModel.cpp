/*
 * Keeps the period shown, the readings that fall in it and their grouping into day sections. The
 * period methods only set the start and end dates, and loadReadings then fetches for those dates,
 * hands the result to the graph model and rebuilds the sections. The list lookups read those
 * sections by index, so they show the former period until a load has followed a date change. The
 * constructor does both steps for the current week before it reads the user's goals.
 */
#include "vitals/weight/HistoryWeightViewModel.h"

#include <algorithm>
#include <climits>
#include <map>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

using platform::Date;

HistoryWeightViewModel::HistoryWeightViewModel()
    : readingStartDate(platform::Clock::now()),
      readingEndDate(platform::Clock::now()),
      currentPeriodWatch_(
          [this]() -> std::optional<std::pair<Date, Date>> {
            // Only week and month periods are handed to the watch; a custom range stays as the
            // user chose it.
            if (readingType != ReadingFetchType::weekly && readingType != ReadingFetchType::monthly)
              return std::nullopt;
            return std::make_pair(readingStartDate, readingEndDate);
          },
          [this] {
            // The dates are reset before the callback runs. When periodMovedToToday is set,
            // nothing is loaded here, so that callback has to bring about the load.
            setPeriodDates(readingType);
            if (periodMovedToToday)
              periodMovedToToday();
            else
              loadReadings();
          }) {
  setPeriodDates(ReadingFetchType::weekly);
  loadReadings();
  userGoals = UserGoals::current(UserProfileManager::currentUserEmail());
}

// Sets the dates to the week or month containing the present moment. It leaves readingType alone,
// and any other type, or a start that can't be computed, keeps the previous dates.
void HistoryWeightViewModel::setPeriodDates(ReadingFetchType type) {
  const Date now = platform::Clock::now();
  if (type == ReadingFetchType::weekly) {
    if (auto start = startOfWeek(now)) {
      readingStartDate = *start;
      readingEndDate = endOfWeek(*start);
    }
  } else if (type == ReadingFetchType::monthly) {
    if (auto start = startOfMonth(now)) {
      readingStartDate = *start;
      // The end is the last second of the month: a start of 1 April 00:00:00 gives 30 April
      // 23:59:59.
      readingEndDate = plusOneMonthMinusOneSecond(*start).value_or(now);
    }
  }
}

namespace {

int readingOffset(const Weight& reading) {
  const int64_t offset = integerValue(reading.timeZone());
  // Clamped first, so that narrowing to int can't change an out-of-range offset into an unrelated
  // one.
  return static_cast<int>(std::clamp<int64_t>(offset, INT_MIN, INT_MAX));
}

// Days since 1970 of the reading's own wall clock: orders the day texts.
int64_t localDay(const Weight& reading) {
  const int64_t local = Weight::localDate(reading.startDate(), reading.timeZone());
  // Rounds down for times before 1970 as well: -1 ms gives day -1, where plain division would give
  // 0 and merge it with the first day of 1970.
  return local >= 0 ? local / 86'400'000 : -((-local + 86'399'999) / 86'400'000);
}

}  // namespace

std::string HistoryWeightViewModel::dayText(const Weight& reading) {
  // The start date is in milliseconds and Date takes seconds. The reading's own offset is used, so
  // the day doesn't depend on the device's time zone.
  return formatDate(Date(static_cast<double>(reading.startDate()) / 1000.0), readingOffset(reading),
                    appLocalizedLanguage(), false);
}

void HistoryWeightViewModel::loadReadings() {
  weightReadings.clear();
  if (auto database = platform::db::Database::open())
    database_ = *database;
  readingsArr = WeightDataManager::shared().fetchReadings(readingStartDate, readingEndDate, true);
  // The graph model gets the same readings as the list, and before it looks up its latest one.
  graphViewModel->readings = readingsArr;
  graphViewModel->loadLatestReading();

  // Equal texts make one section; a section sorts by the calendar day its readings fall on.
  std::map<std::string, int64_t> dayOfText;
  // Runs parallel to readingsArr: texts[i] is the day text of readingsArr[i], which the grouping
  // below relies on.
  std::vector<std::string> texts;
  texts.reserve(readingsArr.size());
  for (const Weight& reading : readingsArr) {
    texts.push_back(dayText(reading));
    // emplace keeps an existing entry, so the later day is merged by hand: days 19800 and 19801
    // under one text sort as 19801.
    auto [it, added] = dayOfText.emplace(texts.back(), localDay(reading));
    if (!added)
      it->second = std::max(it->second, localDay(reading));
  }
  std::vector<std::pair<int64_t, std::string>> days;
  days.reserve(dayOfText.size());
  for (const auto& [text, day] : dayOfText)
    days.emplace_back(day, text);
  // The map is ordered by text, which isn't date order, so the days are sorted again, newest
  // first.
  std::stable_sort(days.begin(), days.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [day, text] : days) {
    std::vector<Weight> section;
    for (size_t i = 0; i < readingsArr.size(); ++i)
      if (texts[i] == text)
        section.push_back(readingsArr[i]);
    // Newest first within the day; readings with equal local times keep their fetched order.
    std::stable_sort(section.begin(), section.end(), [](const Weight& a, const Weight& b) {
      return a.measurementLocalDate() > b.measurementLocalDate();
    });
    weightReadings.push_back(std::move(section));
  }
}

// Gives no value for a path outside the sections, such as the list's empty row when the period has
// no readings.
std::optional<Weight> HistoryWeightViewModel::item(const platform::ui::IndexPath& indexPath) const {
  if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= weightReadings.size())
    return std::nullopt;
  const auto& section = weightReadings[static_cast<size_t>(indexPath.section)];
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= section.size())
    return std::nullopt;
  return section[static_cast<size_t>(indexPath.row)];
}

std::string HistoryWeightViewModel::sectionTitle(int section) const {
  if (section < 0 || static_cast<size_t>(section) >= weightReadings.size() ||
      weightReadings[static_cast<size_t>(section)].empty())
    return "";
  // Any reading of the section would do for the title, as they all share one day text.
  return dayText(weightReadings[static_cast<size_t>(section)].front());
}

std::string HistoryWeightViewModel::periodText() const {
  const std::string language = appLocalizedLanguage();
  if (readingType == ReadingFetchType::monthly)
    return formattedDate(readingStartDate, localizedDateFormat("MMMMyyyy", language), language);
  return customDateRangeString(readingStartDate, readingEndDate);
}

void HistoryWeightViewModel::showNextPeriod() {
  analyticsEvents().trackAction("HISTORY_WEIGHT_NEXT", "HISTORY_WEIGHT");
  // The start moves first because the new end is computed from it.
  readingStartDate = nextPeriodStart(readingStartDate, readingType);
  if (auto end = periodEndDate(readingStartDate, readingType))
    readingEndDate = *end;
}

void HistoryWeightViewModel::showPreviousPeriod() {
  analyticsEvents().trackAction("HISTORY_WEIGHT_PREVIOUS", "HISTORY_WEIGHT");
  readingStartDate = previousPeriodStart(readingStartDate, readingType);
  if (auto end = periodEndDate(readingStartDate, readingType))
    readingEndDate = *end;
}

void HistoryWeightViewModel::setCustomDateRange(Date start, Date end) {
  readingStartDate = start;
  readingEndDate = end;
  Utilities::saveTimestamp(start, kCustomStartKey);
  Utilities::saveTimestamp(end, kCustomEndKey);
}

}  // namespace vantaline
