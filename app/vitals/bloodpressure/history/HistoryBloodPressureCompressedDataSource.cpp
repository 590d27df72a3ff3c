// The compressed graph's x axis: a continuous calendar axis of period keys (days, hours, months or
// weeks) from the first to the last key of the loaded readings. Stretches that are too long are
// cut out and stand as a run of placeholders; on the hour axis an hour holding several readings,
// one of them nocturnal, is opened up into one key per reading. Also the paging test and the
// index lookup of a local time.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "base/AppLanguage.h"
#include "base/CalendarDates.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace vantaline {

namespace {

using platform::Calendar;
using platform::Date;

// Yields a key's wall-clock time written as if it were GMT: 08:00 GMT with an offset of 7200
// becomes 10:00. Keys of different zones that show the same local time therefore compare equal,
// which the hour axis uses to avoid standing the same hour twice.
Date localInstant(const ReadingDate& key) {
  return key.date.addingTimeInterval(static_cast<double>(key.timeZone));
}

// Whole hours or months between two local instants on the calendar, sign dropped (0 when not
// computable).
int64_t wholeUnits(const Calendar& calendar, Calendar::Component unit, Date a, Date b) {
  // Ordering the dates first keeps the count from going negative. Part units are dropped: 90
  // minutes count as 1 hour.
  const auto components = calendar.dateComponents(unit, std::min(a, b), std::max(a, b));
  const auto& field = unit == Calendar::Component::month ? components.month : components.hour;
  return std::llabs(field.value_or(0));
}

std::optional<platform::TimeZone> zoneAt(int64_t secondsFromGMT) {
  return platform::TimeZone::createWithSecondsFromGMT(static_cast<int>(secondsFromGMT));
}

}  // namespace

// The number of axis positions one screen holds. needsMoreReadings measures a loaded page against
// it, and dataSourceIndex steps back by it. The daily type gets no keys in buildDataSource, and
// its window is 0.
int64_t HistoryBloodPressureCompressedViewModel::visibleWindow(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::daily:
      return 0;
    case ReadingFetchType::weekly:
    case ReadingFetchType::custom:
      return 7;
    case ReadingFetchType::monthly:
      return 31;
    case ReadingFetchType::all:
    case ReadingFetchType::halfYearly:
      return 24;
    case ReadingFetchType::yearly:
      return 12;
  }
  return 0;
}

// Working state of a single buildDataSource call. Only `elements` outlives it, moved into
// dataSourceArray at the end.
struct HistoryBloodPressureCompressedViewModel::AxisBuild {
  std::vector<CompressedDataSourceElement> elements;
  // The keys already in `elements`: the hour axis asks this for every hour.
  std::unordered_set<ReadingDate> held;
  // Local times of `readings` with their positions, by time.
  std::vector<std::pair<int64_t, size_t>> byLocalTime;

  // Adds without looking for duplicates: a caller that must not repeat a key asks `held` or last()
  // first. Placeholders are not recorded in `held`.
  void append(const ReadingDate& key) {
    elements.emplace_back(key);
    held.insert(key);
  }
  void appendPlaceholders(int count) {
    for (int i = 0; i < count; ++i)
      elements.emplace_back(kPlaceholder);
  }
  // Null for an empty axis and also for one that ends in a placeholder, so the first key after a
  // cut counts as new. The pointer leads into `elements`, so it must not be used after a further
  // append.
  const ReadingDate* last() const {
    return elements.empty() ? nullptr : std::get_if<ReadingDate>(&elements.back());
  }
};

// Opens up one hour. hourStart is a real instant while byLocalTime holds local times, so the
// offset is added before the search. Needs byLocalTime filled and sorted; with an empty list it
// finds no readings and returns.
void HistoryBloodPressureCompressedViewModel::expandNocturnalHour(
    Date hourStart,
    const ReadingDate& readingDate,
    AxisBuild& build,
    const std::vector<ReadingDate>& keys,
    const ReadingDate& current,
    bool closeHour) {
  const Date start = hourStart.addingTimeInterval(static_cast<double>(readingDate.timeZone));
  const Calendar calendar = buildCalendar(readingDate.timeZone);
  const Date end = calendar.dateByAdding(Calendar::Component::hour, 1, start).value_or(Date::now());
  const int64_t from = start.milliseconds();
  const int64_t to = end.milliseconds();
  // Paired with position 0, `from` sorts no later than an entry of the same time, so a reading
  // exactly on the hour is found. One exactly at `to` belongs to the next hour.
  auto lower = std::lower_bound(build.byLocalTime.begin(), build.byLocalTime.end(),
                                std::make_pair(from, size_t{0}));
  std::vector<size_t> inHour;
  for (auto it = lower; it != build.byLocalTime.end() && it->first < to; ++it)
    inHour.push_back(it->second);
  if (inHour.size() < 2)
    return;
  // Turns the time order of the search back into the order of `readings`, in which the keys are
  // then added.
  std::sort(inHour.begin(), inHour.end());
  if (std::none_of(inHour.begin(), inHour.end(),
                   [&](size_t i) { return isNocturnal(readings[i]); }))
    return;
  for (size_t i : inHour) {
    const BloodPressure& reading = readings[i];
    const ReadingDate key{Date(static_cast<double>(reading.startDate() / 1000)),
                          integerValue(reading.timeZone())};
    // A reading whose key already stands on the axis, such as one taken exactly at the hour's key,
    // gets neither a second key nor a place in nocturnalReadings.
    if (build.held.count(key))
      continue;
    build.append(key);
    nocturnalReadings.push_back(reading);
  }
  // An opened hour ends with a key one hour on: 02:00 with readings at 02:10 and 02:40 becomes
  // 02:00, 02:10, 02:40, 03:00. The next hour step then finds 03:00 as the last key and does not
  // repeat it.
  std::optional<ReadingDate> closing;
  if (!keys.empty() && current == keys.back())
    closing = ReadingDate{hourStart.addingTimeInterval(3600), readingDate.timeZone};
  else if (closeHour)
    closing = ReadingDate{readingDate.date.addingTimeInterval(3600), readingDate.timeZone};
  if (closing && !build.held.count(*closing))
    build.append(*closing);
}

// Each pass covers the way from the previous key p to the current key c, either filling the
// periods between them or cutting them out. After a cut c is added at once only if it is the last
// key; otherwise it enters as the next pass's p. The six-month axis differs and adds c's week
// straight after the cut.
void HistoryBloodPressureCompressedViewModel::buildDataSource(GraphType graph) {
  const BuildScope scope(entryBuildCache_);
  const std::vector<ReadingDate> keys = readingDateKeys(graph == GraphType::pulse);
  // expandNocturnalHour appends to this list, so without the clearing each rebuild would add the
  // same readings again.
  nocturnalReadings.clear();
  AxisBuild build;
  if (fetchType == ReadingFetchType::all) {
    build.byLocalTime.reserve(readings.size());
    for (size_t i = 0; i < readings.size(); ++i)
      build.byLocalTime.emplace_back(readings[i].measurementLocalDate(), i);
    // The binary search in expandNocturnalHour needs this order. The other axes do not open hours
    // and leave the list empty.
    std::sort(build.byLocalTime.begin(), build.byLocalTime.end());
  }
  const std::string language = appLocalizedLanguage();
  // Each key's day is written once: it is asked again as the last key of the next.
  std::unordered_map<ReadingDate, std::string> dayKeys;
  // The returned reference survives later insertions, because an unordered_map keeps its elements
  // in place when it rehashes. newDay depends on that when it compares two results at once.
  const auto dayKey = [&](const ReadingDate& key) -> const std::string& {
    auto found = dayKeys.find(key);
    if (found == dayKeys.end())
      found =
          dayKeys
              .emplace(key, formatDate(key.date, static_cast<int>(key.timeZone), language, false))
              .first;
    return found->second;
  };
  const auto newDay = [&](const ReadingDate& key) {
    const ReadingDate* last = build.last();
    if (!last || dayKey(*last) != dayKey(key))
      build.append(key);
  };
  const auto newKey = [&](const ReadingDate& key) {
    if (!build.held.count(key))
      build.append(key);
  };
  const Calendar calendar = buildCalendar();
  // The six-month axis's weeks and the year axis's months are counted in GMT.
  const Calendar gmt = wallClockCalendar(calendar);
  std::unordered_map<ReadingDate, size_t> firstIndex;
  // emplace keeps the first position of a repeated key, so j and p are those of its first
  // occurrence.
  for (size_t i = 0; i < keys.size(); ++i)
    firstIndex.emplace(keys[i], i);

  for (const ReadingDate& c : keys) {
    const size_t j = firstIndex[c];
    const bool isLast = c == keys.back();
    const ReadingDate p = j > 0 ? keys[j - 1] : c;
    switch (fetchType) {
      case ReadingFetchType::weekly:
      case ReadingFetchType::monthly:
      case ReadingFetchType::custom: {
        if (j == 0) {
          build.append(c);
          break;
        }
        const auto span =
            wholeUnits(calendar, Calendar::Component::hour, localInstant(p), localInstant(c));
        const int64_t limit = fetchType == ReadingFetchType::monthly ? 365 * 24 : 90 * 24;
        if (span > limit) {
          newDay(p);
          build.appendPlaceholders(fetchType == ReadingFetchType::monthly ? 6 : 3);
          if (isLast)
            build.append(c);
          break;
        }
        // Steps of 24 hours starting at p itself. With 74 hours between the keys, k runs from 0 to
        // 3: newDay drops step 0 when p's day is already last and adds the three days after it.
        for (int64_t k = 0; k <= span / 24; ++k) {
          const Date d =
              calendar.dateByAdding(Calendar::Component::hour, static_cast<int>(24 * k), p.date)
                  .value_or(Date::now());
          newDay({d, p.timeZone});
        }
        break;
      }
      case ReadingFetchType::all: {
        if (j == 0) {
          build.append(c);
          // With a single key no later pass would open its hour, so it is done here.
          if (keys.size() == 1)
            expandNocturnalHour(c.date, c, build, keys, c, true);
          break;
        }
        const auto span =
            wholeUnits(calendar, Calendar::Component::hour, localInstant(p), localInstant(c));
        // More than 30 days of whole hours (720) is cut. p's own hour is still opened before the
        // placeholders, as no hour step will visit it.
        if (span >= 721) {
          const ReadingDate* last = build.last();
          if (!last || localInstant(*last) != localInstant(p))
            newKey(p);
          expandNocturnalHour(p.date, p, build, keys, c, true);
          build.appendPlaceholders(6);
          if (isLast) {
            build.append(c);
            expandNocturnalHour(c.date, c, build, keys, c, true);
          }
          break;
        }
        for (int64_t k = 0; k <= span; ++k) {
          const Date d =
              calendar.dateByAdding(Calendar::Component::hour, static_cast<int>(k), p.date)
                  .value_or(Date::now());
          const ReadingDate x{d, p.timeZone};
          const ReadingDate* last = build.last();
          // Compared by local time, so a key from another zone showing the same hour is not added
          // again; newKey also rejects keys found further back.
          if (!last || localInstant(*last) != localInstant(x))
            newKey(x);
          expandNocturnalHour(d, p, build, keys, c, true);
        }
        break;
      }
      case ReadingFetchType::yearly: {
        if (j == 0) {
          build.append(c);
          break;
        }
        // Months between the keys' wall clocks, written as GMT: counted on a GMT calendar.
        const auto span =
            wholeUnits(gmt, Calendar::Component::month, localInstant(p), localInstant(c));
        if (span < 37) {
          for (const Date d : monthlyDates(p.date, c.date, static_cast<int>(p.timeZone)))
            newDay({d, p.timeZone});
          // The monthly steps need not land on the last key's day, so it is added unless the axis
          // already ends on that day.
          const ReadingDate* last = build.last();
          if (isLast && last && dayKey(*last) != dayKey(c))
            build.append(c);
        } else {
          newDay(p);
          build.appendPlaceholders(6);
          if (isLast)
            build.append(c);
        }
        break;
      }
      case ReadingFetchType::halfYearly: {
        const auto zone = zoneAt(c.timeZone);
        // The week's key is midnight of its first day: a key at the reading's time of day would
        // let the steps from an evening key pass over a reading early in the next week.
        Calendar weekCalendar = Calendar::current();
        if (zone)
          weekCalendar.setTimeZone(*zone);
        const ReadingDate weekStart{weekCalendar.startOfDay(startOfWeekOfMonth(c.date, zone)),
                                    c.timeZone};
        const ReadingDate* last = build.last();
        if (j == 0 || !last) {
          build.append(weekStart);
          break;
        }
        // A copy, because the appends below can move the vector that `last` points into.
        const ReadingDate previous = *last;
        const auto span = wholeUnits(calendar, Calendar::Component::month, localInstant(previous),
                                     localInstant(c));
        if (span < 24) {
          // The last key fills up to the reading itself, the others only up to the start of their
          // week.
          const Date until = j == keys.size() - 1 ? c.date : weekStart.date;
          const int previousWeek = gmt.component(Calendar::Component::weekOfMonth, previous.date);
          for (const Date x : weeklyDates(previous.date, until, zone))
            if (previous.date < x &&
                gmt.component(Calendar::Component::weekOfMonth, x) != previousWeek)
              build.append({x, c.timeZone});
        } else {
          if (j - 1 != 0)
            build.append(p);
          build.appendPlaceholders(6);
          build.append(weekStart);
        }
        break;
      }
      case ReadingFetchType::daily:
        break;
    }
  }
  dataSourceArray = std::move(build.elements);
  // Positions gained since oldDataSourceCount was stored, placeholders included: 60 before and 95
  // now gives 35.
  newCalculatedDatSourceCount = static_cast<int64_t>(dataSourceArray.size()) - oldDataSourceCount;
}

// True while the axis is too short, or the last page added too little, and unloaded readings
// remain. Once `readings` is as long as bpReadingsList it is false whatever the axis length, which
// lets paging end.
bool HistoryBloodPressureCompressedViewModel::needsMoreReadings() const {
  const int64_t window = visibleWindow(fetchType);
  const int64_t added = newCalculatedDatSourceCount;
  const int64_t factor =
      fetchType == ReadingFetchType::custom || fetchType == ReadingFetchType::yearly ? 3 : 4;
  // On the weekly axis 1 to 27 new positions are few (7 * 4 = 28). Zero or a negative change is
  // not, and then the axis length alone decides.
  const bool fewAdded = added > 0 && added < window * factor;
  if (!fewAdded && static_cast<int64_t>(dataSourceArray.size()) > window)
    return false;
  return readings.size() != bpReadingsList.size();
}

// Searches from the newest end for the two neighbouring keys around localTime and returns a
// position one window and one more before the upper slot. With keys at 20 and 21 on the weekly
// axis that is 21 - 7 - 1 = 13. Near the start the result can be negative. Times outside the keys,
// the last key's own time included, give the element count.
int64_t HistoryBloodPressureCompressedViewModel::dataSourceIndex(int64_t localTime) const {
  const auto count = static_cast<int64_t>(dataSourceArray.size());
  if (count < 2)
    return count;
  const auto keyAt = [&](int64_t i) {
    return std::get_if<ReadingDate>(&dataSourceArray[static_cast<size_t>(i)]);
  };
  for (int64_t i = count - 1; i >= 1; --i) {
    const ReadingDate* upper = keyAt(i);
    int64_t l = i - 1;
    // Back over a run of placeholders to the key before it.
    while (l >= 0 && !keyAt(l))
      --l;
    if (l < 0)
      break;
    const ReadingDate* lower = keyAt(l);
    // Moves i next to the lower key, so that the loop's decrement makes that key the next upper
    // one and a run of placeholders is crossed in one go.
    i = l + 1;
    if (!upper)
      continue;
    if (localMilliseconds(*lower) <= localTime && localTime < localMilliseconds(*upper))
      return i - visibleWindow(fetchType) - 1;
  }
  return count;
}

}  // namespace vantaline
