// The pages of a history's readings list: the newest-first order, how many readings a page holds
// for a period, and the step that adds the next page of a newest-first list to the loaded readings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/Milliseconds.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"
#include "ui/HistoryDates.h"

namespace vantaline {

// Sorts readings newest first by local time; readings of the same moment keep their order.
template <class Record>
void sortNewestFirst(std::vector<Record>& readings) {
  std::stable_sort(readings.begin(), readings.end(), [](const Record& a, const Record& b) {
    return a.measurementLocalDate() > b.measurementLocalDate();
  });
}

// Starts a period's pages over: `all` takes the fetched readings newest first, `loaded` empties and
// the page index goes back to 0. True when there is a first page to load.
template <class Record>
bool restartReadingPages(std::vector<Record>& loaded, std::vector<Record>& all, int& pageIndex) {
  all = loaded;
  sortNewestFirst(all);
  pageIndex = 0;
  loaded.clear();
  return !all.empty();
}

// Fetches the valid readings in the background; on the main queue a model still alive takes them
// as its readings and reloads.
template <class Record, class Model>
void fetchReadingsThenReload(std::weak_ptr<Model> model) {
  Record::fetchValidReadingsAsync(true, [weak = std::move(model)](std::vector<Record> list) {
    if (auto self = weak.lock()) {
      self->readings = std::move(list);
      self->reloadReadings();
    }
  });
}

// The week, month or range the date bar chose (its first and last instants, both included, in
// the device's zone); none for the periods that run over every reading (the day by the hour, the
// year by the month).
struct ChosenPeriod {
  platform::Date start;
  platform::Date end;
};

// The period of a bar's choice for the fetch type: the week and the month keep it, the others
// run over every reading.
inline std::optional<ChosenPeriod> chosenPeriodFor(ReadingFetchType type,
                                                   platform::Date start,
                                                   platform::Date end) {
  if (type == ReadingFetchType::weekly || type == ReadingFetchType::monthly ||
      type == ReadingFetchType::custom)
    return ChosenPeriod{start, end};
  return std::nullopt;
}

// Keeps the readings measured within the period (its last second whole), by their local time
// against the period's days at the device's wall clock; all of them without a period.
template <class Record>
void keepReadingsOfPeriod(std::vector<Record>& readings,
                          const std::optional<ChosenPeriod>& period) {
  if (!period)
    return;
  const auto zone = platform::TimeZone::current();
  const auto wall = [&](platform::Date d) {
    return saturatingAdd(milliseconds(d), int64_t{zone.secondsFromGMT(d)} * 1000);
  };
  const int64_t first = wall(period->start);
  const int64_t last = wall(period->end);
  std::erase_if(readings, [&](const Record& r) {
    return r.measurementLocalDate() < first ||
           r.measurementLocalDate() >= saturatingAdd(last, 1000);
  });
}

// The readings one page of a history list holds for a period: weekly 50, monthly 100, yearly 600,
// any other 10.
int readingListPageSize(ReadingFetchType type);

// Adds page `pageIndex` of `newestFirst` (pages of `pageSize`) to `loaded`, which stays oldest
// first, and moves `pageIndex` on. A page past the end is the whole list; readings loaded already
// (the same start) are not added again. A page older than every loaded reading goes in front
// without a pass over the loaded ones.
template <class Record>
void appendReadingPage(const std::vector<Record>& newestFirst,
                       std::vector<Record>& loaded,
                       int& pageIndex,
                       size_t pageSize) {
  const size_t count = newestFirst.size();
  const size_t first = static_cast<size_t>(pageIndex) * pageSize;
  const size_t begin = first < count ? first : 0;
  const size_t end = first < count ? std::min(count, first + pageSize) : count;
  const bool older = first < count && begin < end &&
                     (loaded.empty() || newestFirst[end - 1].measurementLocalDate() <
                                            loaded.front().measurementLocalDate());
  if (older) {
    loaded.insert(loaded.begin(), newestFirst.rbegin() + static_cast<ptrdiff_t>(count - end),
                  newestFirst.rbegin() + static_cast<ptrdiff_t>(count - begin));
  } else {
    std::unordered_set<int64_t> seen;
    for (const auto& reading : loaded)
      seen.insert(reading.startDate());
    for (size_t i = begin; i < end; ++i)
      if (seen.insert(newestFirst[i].startDate()).second)
        loaded.push_back(newestFirst[i]);
    std::stable_sort(loaded.begin(), loaded.end(), [](const Record& a, const Record& b) {
      return a.measurementLocalDate() < b.measurementLocalDate();
    });
  }
  ++pageIndex;
}

}  // namespace vantaline
