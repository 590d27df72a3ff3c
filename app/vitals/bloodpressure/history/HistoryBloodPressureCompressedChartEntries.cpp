// The compressed graph's chart entries: one averaged point per period key, its marker, its
// tooltip, and the cut of a series into line runs at long gaps between neighbouring points.
#include <algorithm>
#include <cmath>

#include "base/AppLanguage.h"
#include "base/CalendarDates.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Screen.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ImageHelpers.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace vantaline {

namespace {

using platform::Calendar;
using platform::Date;
using platform::charts::ChartEntry;
using platform::charts::EntryPtr;
using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::TextAttributes;

const platform::Logger kLog("HistoryBPCompressed");

// The readings of a list by local time, read once: answers the same readings, in the same order,
// as readingsBetween and readingsMeasured without a pass over the whole list per period.
class LocalTimeIndex {
 public:
  // Keeps a reference to the list, not a copy: the list must outlive the index and stay unchanged,
  // or the stored positions no longer fit it.
  explicit LocalTimeIndex(const std::vector<BloodPressure>& list) : list_(list) {
    sorted_.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
      sorted_.emplace_back(list[i].measurementLocalDate(), i);
    // Pairs sort by local time first and by list position second, so equal times keep their list
    // order.
    std::sort(sorted_.begin(), sorted_.end());
  }
  // Readings with from <= local time < to. The walk starts at the first reading not before `from`,
  // so a `to` at or before `from` gives an empty result; a second binary search for `to` could
  // land before `first`.
  std::vector<BloodPressure> between(int64_t from, int64_t to) const {
    const auto first = std::lower_bound(sorted_.begin(), sorted_.end(), from,
                                        [](const Item& item, int64_t v) { return item.first < v; });
    auto last = first;
    while (last != sorted_.end() && last->first < to)
      ++last;
    return inListOrder(first, last);
  }
  // Readings in the same whole second as `at`. Dividing by 1000 keeps the sort order, so a binary
  // search still works: 5,400 and 5,900 ms both match at = 5,000, while 6,000 does not.
  std::vector<BloodPressure> measured(int64_t at) const {
    const int64_t second = at / 1000;
    const auto range =
        std::equal_range(sorted_.begin(), sorted_.end(), second,
                         Compare{[](const Item& item) { return item.first / 1000; }});
    return inListOrder(range.first, range.second);
  }

 private:
  using Item = std::pair<int64_t, size_t>;
  using Iterator = std::vector<Item>::const_iterator;
  // equal_range compares item with value and value with item, so both argument orders are needed.
  struct Compare {
    int64_t (*secondOf)(const Item&);
    bool operator()(const Item& item, int64_t v) const { return secondOf(item) < v; }
    bool operator()(int64_t v, const Item& item) const { return v < secondOf(item); }
  };
  // Sorts the positions found by time back into list order. Callers take front() and back() of a
  // period as its first and last reading in the list, which time order could change.
  std::vector<BloodPressure> inListOrder(Iterator first, Iterator last) const {
    std::vector<size_t> at;
    at.reserve(static_cast<size_t>(last - first));
    for (auto it = first; it != last; ++it)
      at.push_back(it->second);
    std::sort(at.begin(), at.end());
    std::vector<BloodPressure> kept;
    kept.reserve(at.size());
    for (size_t i : at)
      kept.push_back(list_[i]);
    return kept;
  }
  const std::vector<BloodPressure>& list_;
  std::vector<Item> sorted_;
};

// The current calendar in the zone of the offset (the current zone when none has it).
Calendar calendarAt(int64_t secondsFromGMT) {
  Calendar calendar = Calendar::current();
  if (auto zone = platform::TimeZone::createWithSecondsFromGMT(static_cast<int>(secondsFromGMT)))
    calendar.setTimeZone(*zone);
  return calendar;
}

// The local wall time of a key written as if it were UTC, in whole milliseconds.
int64_t periodStartMilliseconds(const ReadingDate& key) {
  return localMilliseconds(key);
}

// The end (exclusive) of the period that starts at the key's local time `start`.
Date periodEnd(ReadingFetchType type,
               const ReadingDate& key,
               const Calendar& calendar,
               Date start) {
  // The end is exclusive, so a reading exactly on it belongs to the next period. When the calendar
  // cannot add the unit, the end falls back to the present moment, except for yearly, where it
  // becomes the start itself and the period is empty.
  switch (type) {
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly:
    case ReadingFetchType::custom:
      return calendar.dateByAdding(Calendar::Component::day, 1, start).value_or(Date::now());
    case ReadingFetchType::all:
      return calendar.dateByAdding(Calendar::Component::hour, 1, start).value_or(Date::now());
    case ReadingFetchType::yearly: {
      // The month runs up to the next month's start, its last second included. `start` is the
      // key's wall-clock time written as GMT, so the month is counted on a GMT calendar: on the
      // phone's calendar west of GMT the start falls on the month's eve, and the month would end
      // a day or more early (or late, after a longer month).
      return wallClockCalendar(calendar)
          .dateByAdding(Calendar::Component::month, 1, start)
          .value_or(start);
    }
    case ReadingFetchType::halfYearly: {
      auto later = calendar.dateByAdding(Calendar::Component::day, 6, key.date);
      if (!later)
        return Date::now();
      // The end is not counted: the week runs to its seventh day's 23:59:59, that second included.
      const auto last = calendar.dateBySettingHour(23, 59, 59, *later);
      return last ? last->addingTimeInterval(1) : Date::now();
    }
    case ReadingFetchType::daily:
      break;
  }
  return Date::now();
}

// Rounds halves away from zero: a sum of 145 over 2 readings is 72.5 and gives 73. A count of 0
// gives 0 instead of a division by zero.
int64_t roundedMean(int64_t sum, size_t count) {
  return count == 0 ? 0 : std::llround(static_cast<double>(sum) / static_cast<double>(count));
}

// A square of the side filled with the colour, at the screen's scale.
std::optional<Image> filledSquare(double side, const Color& color) {
  auto context =
      platform::graphics::BitmapContext::create({side, side}, platform::ui::Screen::main().scale());
  if (!context)
    return std::nullopt;
  (*context)->setFillColor(color);
  (*context)->fill(platform::graphics::Path::rect({0, 0, side, side}));
  return (*context)->image();
}

// Either step can fail, the bitmap or the cut to a circle; both end in one log line and no image.
// `what` is used for that log line alone.
std::optional<Image> circularSquare(double side,
                                    const Color& fill,
                                    const Color& border,
                                    const std::string& what) {
  auto square = filledSquare(side, fill);
  std::optional<Image> image = square ? circularImage(*square, border, 4) : std::nullopt;
  if (!image)
    kLog.error("no marker image could be drawn: " + what);
  return image;
}

// Gives no image when the asset is missing; the caller then plots its point without a marker.
std::optional<Image> namedImage(const std::string& name) {
  auto image = AppIconsManager::shared().image(name, RegionImageFolder::none);
  if (!image)
    kLog.error("missing marker image \"" + name + "\"");
  return image;
}

}  // namespace

// Modes 2, 3 and 4 count, both ends included. The compressed graph's night handling (marker,
// tooltip colour, hourly grouping) builds on this test.
bool HistoryBloodPressureCompressedViewModel::isNocturnal(const BloodPressure& reading) {
  const auto mode = reading.measurementMode();
  return mode >= 2 && mode <= 4;
}

// Returns a new list without any item that isSameObject matches, not just the first match. Order
// is kept, and with no match the result is a full copy.
std::vector<BloodPressure> HistoryBloodPressureCompressedViewModel::removeReading(
    const BloodPressure& reading,
    const std::vector<BloodPressure>& list) {
  std::vector<BloodPressure> kept;
  for (const auto& item : list)
    if (!item.isSameObject(reading))
      kept.push_back(item);
  return kept;
}

std::vector<BloodPressure> HistoryBloodPressureCompressedViewModel::removingPPWAFibReadings(
    const std::vector<BloodPressure>& list) {
  std::vector<BloodPressure> kept;
  for (const auto& item : list)
    if (!BloodPressureDataManager::isPPWAFibReading(item))
      kept.push_back(item);
  return kept;
}

// Half-open range, so neighbouring periods do not both take a reading on their shared border.
// LocalTimeIndex::between must give the same result as this plain pass; a change to the bounds
// belongs in both.
std::vector<BloodPressure> HistoryBloodPressureCompressedViewModel::readingsBetween(
    const std::vector<BloodPressure>& list,
    int64_t from,
    int64_t to) {
  std::vector<BloodPressure> kept;
  for (const auto& item : list) {
    const int64_t local = item.measurementLocalDate();
    if (local >= from && local < to)
      kept.push_back(item);
  }
  return kept;
}

// Compares whole seconds and ignores milliseconds, the same rule as LocalTimeIndex::measured.
std::vector<BloodPressure> HistoryBloodPressureCompressedViewModel::readingsMeasured(
    const std::vector<BloodPressure>& list,
    int64_t at) {
  std::vector<BloodPressure> kept;
  for (const auto& item : list)
    if (item.measurementLocalDate() / 1000 == at / 1000)
      kept.push_back(item);
  return kept;
}

std::vector<BloodPressure> HistoryBloodPressureCompressedViewModel::nocturnalReadingsIn(
    const std::vector<BloodPressure>& list) {
  std::vector<BloodPressure> kept;
  for (const auto& item : list)
    if (isNocturnal(item))
      kept.push_back(item);
  return kept;
}

// Night wins over AFib: a point that is both gets the nocturnal marker. Without either, systolic
// and pulse are filled dots ringed in white, and diastolic is the reverse, a smaller white dot
// ringed in the category colour, so the two pressure lines can be told apart.
std::optional<Image> HistoryBloodPressureCompressedViewModel::markerIcon(DataSetType type,
                                                                         bool nocturnal,
                                                                         bool afib,
                                                                         const Color& color) const {
  const Color white = Color::whiteColor();
  const Color black = Color::black();
  switch (type) {
    case DataSetType::systolic:
      if (nocturnal) {
        auto image = namedImage("NocturnalReadingSysTooltipIcon");
        return image ? std::optional<Image>(tinted(*image, color)) : std::nullopt;
      }
      // The AFib images for systolic and diastolic are not tinted with `color`, so these markers
      // do not show the category; the pulse one is tinted black.
      if (afib) {
        auto image = namedImage("AfibDetectionFilledToolTipIcon");
        return image ? replacingDarkPixelsWithWhite(*image) : std::nullopt;
      }
      return circularSquare(10, color, white, "systolic dot");
    case DataSetType::diastolic:
      if (nocturnal) {
        // The app's own asset: when it is missing the point is still drawn, without a marker.
        auto image = namedImage("NocturnalReadingDiaTooltipIcon");
        if (!image)
          return std::nullopt;
        return overlaid(triangle(white, 8), tinted(*image, color));
      }
      if (afib) {
        auto image = namedImage("AfibDetectionToolTipIcon");
        return image ? replacingDarkPixelsWithWhite(*image) : std::nullopt;
      }
      return circularSquare(7, white, color, "diastolic dot");
    // Pulse has no category, so `color` is ignored here and black is used throughout.
    case DataSetType::pulse:
      if (nocturnal) {
        auto image = namedImage("NocturnalReadingSysTooltipIcon");
        return image ? std::optional<Image>(tinted(*image, black)) : std::nullopt;
      }
      if (afib) {
        auto image = namedImage("AfibDetectionFilledToolTipIcon");
        return image ? std::optional<Image>(tinted(*image, black)) : std::nullopt;
      }
      return circularSquare(10, black, white, "pulse dot");
  }
  return std::nullopt;
}

// Inside a build the calendars come from the cache, one for the current zone and one per offset
// asked for; outside a build a new one is made on each call. The result is a copy, so it stays
// valid when the zoned list grows.
platform::Calendar HistoryBloodPressureCompressedViewModel::buildCalendar(
    std::optional<int64_t> secondsFromGMT) const {
  const auto make = [&] {
    return secondsFromGMT ? calendarAt(*secondsFromGMT) : Calendar::current();
  };
  if (!entryBuildCache_)
    return make();
  auto& cache = *entryBuildCache_;
  if (!secondsFromGMT) {
    if (!cache.calendar)
      cache.calendar = make();
    return *cache.calendar;
  }
  for (const auto& [offset, calendar] : cache.zoned)
    if (offset == *secondsFromGMT)
      return calendar;
  cache.zoned.emplace_back(*secondsFromGMT, make());
  return cache.zoned.back().second;
}

bool HistoryBloodPressureCompressedViewModel::isGap(Date previous, Date current) const {
  // Both dates are wall-clock times written as GMT: they are compared on a GMT calendar, so that
  // a change of the clocks in between neither adds nor takes away a day or a month.
  const Calendar calendar = wallClockCalendar(buildCalendar());
  // Fills in just year and month, which drops the day, so that months() counts calendar months and
  // not full months elapsed: 31 January to 1 March counts as 2, where the plain difference would
  // be 1.
  const auto startOfMonth = [&](Date date) -> std::optional<Date> {
    platform::DateComponents parts;
    parts.year = calendar.component(Calendar::Component::year, date);
    parts.month = calendar.component(Calendar::Component::month, date);
    return calendar.date(parts);
  };
  // Counts whole units from one date to the other. A component the calendar does not fill counts
  // as 0, which means no gap.
  const auto difference = [&](Calendar::Component unit, Date from, Date to) -> int64_t {
    const auto components = calendar.dateComponents(unit, from, to);
    const auto& field = unit == Calendar::Component::month ? components.month
                        : unit == Calendar::Component::day ? components.day
                                                           : components.hour;
    return field.value_or(0);
  };
  const auto months = [&]() {
    return difference(Calendar::Component::month, startOfMonth(previous).value_or(previous),
                      startOfMonth(current).value_or(current));
  };
  // All limits are strict. Weekly: 90 days apart is still one line, 91 is a gap. Yearly: January
  // 2020 to January 2023 is 36 months and no gap, February 2023 makes 37 and is one. For `all`,
  // 720 hours is 30 days. Daily has no gaps.
  switch (fetchType) {
    case ReadingFetchType::weekly:
    case ReadingFetchType::custom:
      return difference(Calendar::Component::day, previous, current) > 90;
    case ReadingFetchType::monthly:
      return difference(Calendar::Component::day, previous, current) > 365;
    case ReadingFetchType::yearly:
      return months() > 36;
    case ReadingFetchType::halfYearly:
      return months() > 23;
    case ReadingFetchType::all:
      return difference(Calendar::Component::hour, previous, current) > 720;
    case ReadingFetchType::daily:
      break;
  }
  return false;
}

// Walks the period keys in order, collects each key's readings, averages them and makes one entry.
// The entries go flat into the member list of the type and, as the same shared objects, into the
// returned runs. Runs alternate: the first is a normal line, the second spans gaps, and so on, so
// a run's position tells which kind it is.
std::vector<std::vector<EntryPtr>> HistoryBloodPressureCompressedViewModel::buildChartEntries(
    DataSetType type) {
  auto& field = type == DataSetType::systolic    ? sysChartDataEntries
                : type == DataSetType::diastolic ? diaChartDataEntries
                                                 : pulseChartDataEntries;
  // A rebuild replaces the former entries instead of adding to them.
  field.clear();
  std::vector<BloodPressure> source;
  for (const auto& reading : readings) {
    // A pressure needs both values, a pulse just its own: a 0/0 reading with pulse 70 is left out
    // of both pressure series but plotted in the pulse series.
    const bool plotted = type == DataSetType::pulse
                             ? reading.pulse() >= 1
                             : reading.systolic() >= 1 && reading.diastolic() >= 1;
    if (plotted)
      source.push_back(reading);
  }
  const bool isAll = fetchType == ReadingFetchType::all;
  auto& manager = BloodPressureDataManager::shared();

  // One build asks the clock format once, draws each kind of marker once and makes each
  // calendar once.
  const BuildScope scope(entryBuildCache_);

  // `source` must not change from here on, since the index refers to it by position.
  const LocalTimeIndex byLocalTime(source);

  std::vector<std::vector<EntryPtr>> runs;
  std::vector<EntryPtr> current;
  bool inGap = false;
  EntryPtr previous;
  // The local time (seconds) of the last reading of each entry's period.
  std::optional<Date> previousDate;

  for (size_t i = 0; i < dataSourceArray.size(); ++i) {
    // Elements that are not period keys are skipped but still use up an index. The x value is the
    // position in dataSourceArray, not the count of points made.
    const auto* key = std::get_if<ReadingDate>(&dataSourceArray[i]);
    if (!key)
      continue;
    const int64_t startMs = periodStartMilliseconds(*key);
    const Date start = Date::fromMilliseconds(startMs);
    const Date end = periodEnd(fetchType, *key, buildCalendar(key->timeZone), start);
    std::vector<BloodPressure> period = byLocalTime.between(startMs, end.milliseconds());
    if (isAll) {
      // In `all`, night readings are kept out of the hourly averages. With a day reading at 10:05
      // and a night one at 10:40, a key at 10:05 covers both, so the second branch keeps just the
      // 10:05 reading; a key at 10:40 whose reading is in nocturnalReadings takes that reading
      // alone. An hour with several readings, a night one among them, and none at the key's own
      // second ends up empty.
      const auto atSecond = byLocalTime.measured(startMs);
      const bool firstIsNocturnalKey =
          !atSecond.empty() &&
          std::any_of(nocturnalReadings.begin(), nocturnalReadings.end(),
                      [&](const BloodPressure& r) { return r.isSameObject(atSecond.front()); });
      if (firstIsNocturnalKey) {
        period = {atSecond.front()};
      } else if (period.size() >= 2 && !nocturnalReadingsIn(period).empty()) {
        period = atSecond.empty() ? std::vector<BloodPressure>{}
                                  : std::vector<BloodPressure>{atSecond.front()};
      }
    }
    // No reading, no point: the x position stays free and the line joins the neighbours, as far as
    // isGap lets it.
    if (period.empty())
      continue;
    const auto average = manager.averageOfReadings(period);
    // Outside `all`, a period is not marked as nocturnal, whatever readings it holds.
    const bool nocturnal = isAll && isNocturnal(period.front());
    const int64_t systolic = static_cast<int64_t>(average.systolic);
    const int64_t diastolic = static_cast<int64_t>(average.diastolic);
    int64_t pulseSum = 0;
    for (const auto& reading : period)
      pulseSum += reading.pulse();
    // In the pulse series `source` holds just pulses of 1 or more, so no missing value pulls this
    // mean down.
    const int64_t pulse = roundedMean(pulseSum, period.size());
    const int64_t value = type == DataSetType::systolic    ? systolic
                          : type == DataSetType::diastolic ? diastolic
                                                           : pulse;
    // The category is that of the averaged pressures passed in, so the colour fits the numbers in
    // the tooltip.
    const Color color = type == DataSetType::pulse
                            ? Color::black()
                            : period.front().classificationColor(systolic, diastolic);
    // Skipped before the run logic, so such a period does not become the neighbour that the next
    // gap is measured from.
    if (value == 0)
      continue;
    std::optional<Image> marker;
    // The cache exists here because `scope` is alive for the whole loop; without it this would
    // dereference an empty cache.
    auto& markers = entryBuildCache_->markers;
    auto drawn = std::find_if(markers.begin(), markers.end(), [&](const auto& m) {
      return m.type == type && m.nocturnal == nocturnal && m.afib == average.afib &&
             m.color == color;
    });
    if (drawn != markers.end()) {
      marker = drawn->image;
    } else {
      marker = markerIcon(type, nocturnal, average.afib, color);
      // A failed marker is stored too, so a missing asset is looked up and logged once per kind
      // and colour, not once per point. The copy has to be stored before the marker is moved into
      // the entry below.
      markers.push_back({type, nocturnal, average.afib, color, marker});
    }
    auto entry = std::make_shared<ChartEntry>(static_cast<double>(i), static_cast<double>(value),
                                              std::move(marker));
    // The list is read by position, so its order matters: tooltip, x index, last reading of the
    // period, series type, nocturnal flag. The tooltip is empty for diastolic.
    entry->data = ChartEntry::DataList{
        tooltipText(*key, period, type, systolic, diastolic, pulse, color, nocturnal),
        static_cast<double>(i), period.back(), type, nocturnal};
    field.push_back(entry);

    // back() is the last reading in list order, not necessarily the latest in time.
    const Date date(static_cast<double>(period.back().measurementLocalDate() / 1000));
    if (previous && previousDate) {
      const bool gap = isGap(*previousDate, date);
      // A run is cut when the gap state changes, not at every gap, and the new run starts with the
      // previous point so that the lines meet. For A, B, C, D with a long gap between B and C the
      // runs are [A, B], [B, C], [C, D]. If the very first pair is a gap, the first run is A
      // alone, which keeps the alternation.
      if (gap != inGap) {
        runs.push_back(std::move(current));
        current = {previous};
        inGap = gap;
      }
    }
    current.push_back(entry);
    previous = entry;
    previousDate = date;
  }
  // The open run is added even when nothing was plotted, so the result has at least one run,
  // possibly empty.
  runs.push_back(std::move(current));
  return runs;
}

AttributedString HistoryBloodPressureCompressedViewModel::tooltipText(
    const ReadingDate& key,
    const std::vector<BloodPressure>& period,
    DataSetType type,
    int64_t systolic,
    int64_t diastolic,
    int64_t pulse,
    const Color& color,
    bool nocturnal) const {
  // Diastolic points carry no text, because the systolic tooltip already shows both pressures.
  if (type == DataSetType::diastolic || period.empty())
    return {};
  const Color dark = colorFromHexString("#0A1F44", 1);
  const Color white = colorFromHexString("#ffffff", 1);
  const auto darkLabel = TextAttributes(WQFonts::latoBold12(), dark);
  const std::string language = appLocalizedLanguage();
  const Date keyTime(static_cast<double>(key.date.milliseconds() / 1000));
  const int keyZone = static_cast<int>(key.timeZone);
  // Read on first use and then kept for the build; outside a build it is asked for on every call.
  const auto is24Hour = [this]() -> std::optional<bool> {
    if (!entryBuildCache_)
      return UserProfileManager::is24HourTime();
    if (!entryBuildCache_->is24HourTime)
      entryBuildCache_->is24HourTime = UserProfileManager::is24HourTime();
    return *entryBuildCache_->is24HourTime;
  };
  // Times take their zone as an argument, since a single reading is shown in its own zone and an
  // hour in the key's; dates below use the key's zone.
  const auto time = [&](Date instant, int zone) {
    return convertTimeString(timeString(instant, zone), is24Hour(), language);
  };
  const auto date = [&](Date instant, bool monthYear, bool monthDay) {
    return reformatDateString(formatDate(instant, keyZone, language, monthYear), language, false,
                              false, monthYear, monthDay);
  };

  AttributedString text;
  switch (fetchType) {
    case ReadingFetchType::all: {
      std::optional<Date> end;
      // An hour with several readings is shown as a range, for instance 14:00 to 14:59 for a key
      // at 14:00. With one reading, or if the end cannot be computed, the first reading's own time
      // is shown.
      if (period.size() >= 2)
        end = buildCalendar().dateByAdding(Calendar::Component::minute, 59, key.date);
      if (end) {
        text.append(time(keyTime, keyZone), darkLabel);
        text.append(" - ", darkLabel);
        text.append(time(Date(static_cast<double>(end->milliseconds() / 1000)), keyZone),
                    darkLabel);
        break;
      }
      const BloodPressure& first = period.front();
      const int zone = static_cast<int>(integerValue(first.timeZone()));
      const int64_t subReading = BloodPressureDataManager::lastQuorelSubReadingStartDate(first);
      const bool hasSubReadings = !first.quorel().empty();
      // A reading with quorel entries shows the start of its last sub-reading instead of its own
      // start, and its label stays dark even at night.
      const int64_t moment = hasSubReadings ? subReading : first.startDate();
      const Color labelColor = !hasSubReadings && nocturnal ? white : dark;
      text.append(time(Date(static_cast<double>(moment / 1000)), zone),
                  TextAttributes(WQFonts::latoBold12(), labelColor));
      break;
    }
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly:
    case ReadingFetchType::custom:
      text.append(date(keyTime, false, false), darkLabel);
      break;
    case ReadingFetchType::halfYearly: {
      // The pulse tooltip names just the key's date, the pressure one the whole week.
      if (type == DataSetType::pulse) {
        text.append(date(keyTime, false, false), darkLabel);
        break;
      }
      // 518,400,000 ms is 6 days of 86,400,000 ms, so a week starting on the 3rd is shown as
      // ending on the 9th.
      const Date weekEnd(static_cast<double>((key.date.milliseconds() + 518'400'000) / 1000));
      // The start is asked for in its month-and-day form unless the week runs into a later year;
      // the end has its full form in both cases.
      const bool shortened = !isInLaterYear(weekEnd, keyTime);
      text.append(date(keyTime, false, shortened), darkLabel);
      text.append(" - ", darkLabel);
      text.append(date(weekEnd, false, false), darkLabel);
      break;
    }
    case ReadingFetchType::yearly:
      text.append(date(keyTime, true, false), darkLabel);
      break;
    case ReadingFetchType::daily:
      break;
  }
  text.append("\n", darkLabel);
  // The separator marks the value as an average, so a single reading goes without it.
  if (period.size() > 1)
    text.append(averageSeparator, darkLabel);
  const auto big = WQFonts::latoBold18();
  if (type == DataSetType::pulse) {
    text.append(attributedValue(pulse, nocturnal ? white : dark, big));
    return text;
  }
  // Both pressures and the slash share the category colour; attributedValue writes "--" in place
  // of a 0 or -1.
  text.append(attributedValue(systolic, color, big));
  text.append("/", TextAttributes(big, color));
  text.append(attributedValue(diastolic, color, big));
  return text;
}

}  // namespace vantaline
