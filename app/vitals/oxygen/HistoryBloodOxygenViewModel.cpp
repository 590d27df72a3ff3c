#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_set>

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/ImageHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"

namespace vantaline {

namespace {

using platform::Date;
using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::TextAttributes;
using Component = platform::Calendar::Component;

constexpr const char* kTextColor = "#0A1F44";
constexpr const char* kLowOxygenColor = "#FF6B00";
constexpr const char* kOxygenColor = "#80C029";

// The wall-clock time of a bucket written as if it were GMT.
Date localInstant(const ReadingDate& date) {
  return date.date.addingTimeInterval(date.timeZone);
}

std::string dayText(const ReadingDate& date) {
  return formatDate(date.date, date.timeZone, appLocalizedLanguage(), false);
}

int offsetOf(const BloodOxygen& reading) {
  return static_cast<int>(std::clamp<int64_t>(reading.offsetSeconds(), -86400, 86400));
}

// The reading's instant in whole seconds (the milliseconds cut off).
Date instantOf(int64_t milliseconds) {
  return Date(static_cast<double>(milliseconds / 1000));
}

// The instant of a wall-clock time in the device's zone, with the offset in force then.
Date removingLocalTimeZoneOffset(Date wallClock) {
  const auto zone = platform::TimeZone::current();
  const Date now = Date::now();
  const double offset = zone.secondsFromGMT(now) - (zone.daylightSavingTimeOffset(now) -
                                                    zone.daylightSavingTimeOffset(wallClock));
  return wallClock.addingTimeInterval(-offset);
}

std::optional<Date> adding(const platform::Calendar& calendar,
                           Component component,
                           int value,
                           Date date) {
  return calendar.dateByAdding(component, value, date);
}

// Newest first / oldest first by local time, stable.
void sortByLocalTime(std::vector<BloodOxygen>& list, bool ascending) {
  std::stable_sort(list.begin(), list.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? a.measurementLocalDate() < b.measurementLocalDate()
                     : a.measurementLocalDate() > b.measurementLocalDate();
  });
}

struct ReadingDateHash {
  size_t operator()(const ReadingDate& date) const {
    return std::hash<double>()(date.date.timeIntervalSince1970) ^
           (std::hash<int>()(date.timeZone) << 1);
  }
};

// The longest gap between two buckets that is filled in, and the spacers of a longer one.
struct GapRule {
  int64_t limit;
  int spacers;
};

GapRule positionsGap(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::weekly:
      return {2160, 3};
    case ReadingFetchType::monthly:
      return {8760, 6};
    case ReadingFetchType::yearly:
      return {36, 6};
    default:
      return {720, 6};
  }
}

// The longest distance between two entries of one continuous segment.
int64_t segmentLimit(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::weekly:
      return 90;
    case ReadingFetchType::monthly:
      return 365;
    case ReadingFetchType::yearly:
      return 36;
    default:
      return 720;
  }
}

platform::graphics::Image dotImage(const Color& color) {
  const double scale = platform::ui::Screen::main().scale();
  auto context = platform::graphics::BitmapContext::create({10, 10}, scale);
  if (!context)
    return platform::graphics::Image();
  (*context)->setFillColor(color);
  (*context)->fill(platform::graphics::Path::rect({0, 0, 10, 10}));
  auto circle = circularImage((*context)->image(), Color::whiteColor(), 4);
  return circle ? *circle : platform::graphics::Image();
}

}  // namespace

std::shared_ptr<HistoryBloodOxygenViewModel> HistoryBloodOxygenViewModel::create() {
  return std::shared_ptr<HistoryBloodOxygenViewModel>(new HistoryBloodOxygenViewModel());
}

HistoryBloodOxygenViewModel::HistoryBloodOxygenViewModel()
    : readingStartDate(startOfDay(Date::now())),
      readingEndDate(Date::now()),
      averageSeparator(localized("def_avg") + " - ") {}

int HistoryBloodOxygenViewModel::pageSize(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::weekly:
      return 50;
    case ReadingFetchType::monthly:
      return 100;
    case ReadingFetchType::yearly:
      return 600;
    default:
      return 10;
  }
}

int HistoryBloodOxygenViewModel::visiblePositions(ReadingFetchType type) {
  return graphVisiblePositions(type);
}

// --- Loading ---

void HistoryBloodOxygenViewModel::selectPeriod(ReadingFetchType type) {
  fetchType = type;
  updateReadingDates(type);
  fetch();
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(type),
                                                 "oxygenHistorySelectedGraphChoice");
}

void HistoryBloodOxygenViewModel::updateReadingDates(ReadingFetchType type) {
  setPeriodRange(type, readingStartDate, readingEndDate);
}

void HistoryBloodOxygenViewModel::applyCustomRange(Date start, Date end) {
  readingStartDate = start;
  readingEndDate = end;
  fetch();
  Utilities::saveTimestamp(start, "bpHistoryCustomStartDate");
  Utilities::saveTimestamp(end, "bpHistoryCustomEndDate");
}

void HistoryBloodOxygenViewModel::fetch() {
  std::weak_ptr<HistoryBloodOxygenViewModel> weak = weak_from_this();
  BloodOxygen::fetchValidReadingsAsync(true, [weak](std::vector<BloodOxygen> list) {
    auto self = weak.lock();
    if (!self)
      return;
    self->readings = std::move(list);
    self->reloadReadings();
  });
}

void HistoryBloodOxygenViewModel::reloadReadings() {
  refreshLatestReading();
  resetPaging();
  historyBOReadings = readings;
  sortByLocalTime(historyBOReadings, false);
  platform::NotificationCenter::defaultCenter().post(
      notificationname::updateHistoryOxygenView(),
      platform::Value(std::static_pointer_cast<platform::Object>(shared_from_this())));
}

void HistoryBloodOxygenViewModel::refreshLatestReading() {
  const std::any latest = BloodOxygenDataManager::shared().latestReading();
  const auto* reading = std::any_cast<BloodOxygen>(&latest);
  latestReading = reading ? std::optional<BloodOxygen>(*reading) : std::nullopt;
}

void HistoryBloodOxygenViewModel::resetPaging() {
  boReadingsList = readings;
  sortByLocalTime(boReadingsList, false);
  pageIndex = 0;
  readings.clear();
  if (!boReadingsList.empty())
    loadNextPage();
}

void HistoryBloodOxygenViewModel::loadNextPage() {
  isPaging = true;
  const size_t size = static_cast<size_t>(pageSize(fetchType));
  const size_t count = boReadingsList.size();
  const size_t first = static_cast<size_t>(pageIndex) * size;
  // A page past the end is the whole list; the readings loaded already are dropped below.
  auto begin = first < count ? boReadingsList.begin() + static_cast<ptrdiff_t>(first)
                             : boReadingsList.begin();
  auto end = first < count
                 ? boReadingsList.begin() + static_cast<ptrdiff_t>(std::min(count, first + size))
                 : boReadingsList.end();
  std::unordered_set<int64_t> loaded;
  for (const auto& reading : readings)
    loaded.insert(reading.startDate());
  for (auto it = begin; it != end; ++it)
    if (loaded.insert(it->startDate()).second)
      readings.push_back(*it);
  ++pageIndex;
  sortByLocalTime(readings, true);
  isPaging = false;
}

bool HistoryBloodOxygenViewModel::needsNextPage() const {
  if (static_cast<size_t>(visiblePositions(fetchType)) < dataSourceArray.size())
    return false;
  return readings.size() != boReadingsList.size();
}

double HistoryBloodOxygenViewModel::minimumValue(OxygenGraphType type) const {
  std::optional<int64_t> minimum;
  for (const auto& reading : boReadingsList) {
    const int64_t value = graphValue(reading, type);
    if (value >= 1 && (!minimum || value < *minimum))
      minimum = value;
  }
  return static_cast<double>(minimum.value_or(0));
}

double HistoryBloodOxygenViewModel::maximumValue(OxygenGraphType type) const {
  int64_t maximum = 0;
  for (const auto& reading : boReadingsList)
    if (!reading.isInvalidated())
      maximum = std::max(maximum, graphValue(reading, type));
  return static_cast<double>(maximum);
}

// --- The visible window ---

std::pair<ReadingDate, ReadingDate>
HistoryBloodOxygenViewModel::visibleReadingDates(int lowestX, int highestX, OxygenGraphType) const {
  const Date now = Date::now();
  const ReadingDate current{now, platform::TimeZone::current().secondsFromGMT(now)};
  std::pair<ReadingDate, ReadingDate> dates{current, current};
  if (dataSourceArray.empty())
    return dates;
  const int last = static_cast<int>(dataSourceArray.size()) - 1;
  const int i = lowestX <= 0 ? 0 : std::min(lowestX, last);
  for (int k = i; k <= last; ++k)
    if (const auto* date = readingDateAt(dataSourceArray, static_cast<size_t>(k))) {
      dates.first = *date;
      break;
    }
  const int j = std::max(0, std::min(highestX, last));
  for (int k = j; k >= 0; --k)
    if (const auto* date = readingDateAt(dataSourceArray, static_cast<size_t>(k))) {
      dates.second = *date;
      break;
    }
  return dates;
}

void HistoryBloodOxygenViewModel::updateReadingDates(const ReadingDate& first,
                                                     const ReadingDate& last) {
  const Date s = removingLocalTimeZoneOffset(localInstant(first));
  Date e = removingLocalTimeZoneOffset(localInstant(last));
  const auto calendar = platform::Calendar::current();
  auto dayLater = [&] {
    if (auto next = adding(calendar, Component::day, 1, e))
      e = next->addingTimeInterval(-1);
  };
  switch (fetchType) {
    case ReadingFetchType::yearly:
      if (auto next = adding(calendar, Component::month, 1, e))
        e = next->addingTimeInterval(-1);
      else
        dayLater();
      break;
    case ReadingFetchType::all: {
      const std::string language = appLocalizedLanguage();
      if (dateString(first.date, first.timeZone, language, "MMM dd, yyyy") ==
          dateString(last.date, last.timeZone, language, "MMM dd, yyyy"))
        e = endOfDay(s);
      break;
    }
    default:
      dayLater();
      break;
  }
  readingStartDate = s;
  readingEndDate = e;
}

int HistoryBloodOxygenViewModel::scrollIndex(int64_t localTime) const {
  const int n = static_cast<int>(dataSourceArray.size());
  if (n < 2)
    return n;
  const int visible = visiblePositions(fetchType);
  for (int i = n - 1; i >= 1; --i) {
    const auto* later = readingDateAt(dataSourceArray, static_cast<size_t>(i));
    const ReadingDate* earlier = readingDateAt(dataSourceArray, static_cast<size_t>(i - 1));
    if (!earlier) {
      int k = i - 1;
      while (k >= 0 && !readingDateAt(dataSourceArray, static_cast<size_t>(k)))
        --k;
      if (k < 0)
        break;
      earlier = readingDateAt(dataSourceArray, static_cast<size_t>(k));
      i = k + 1;
    }
    if (later && localMilliseconds(*earlier) <= localTime && localTime < localMilliseconds(*later))
      return i - visible - 1;
  }
  return n;
}

int HistoryBloodOxygenViewModel::readingsPerScreen() const {
  return vantaline::readingsPerScreen(readings.size());
}

// --- Buckets and positions ---

std::vector<ReadingDate> HistoryBloodOxygenViewModel::bucketDates(OxygenGraphType type) const {
  std::vector<const BloodOxygen*> kept;
  kept.reserve(readings.size());
  for (const auto& reading : readings)
    if (graphValue(reading, type) >= 1)
      kept.push_back(&reading);
  std::stable_sort(kept.begin(), kept.end(), [](const BloodOxygen* a, const BloodOxygen* b) {
    return a->startDate() < b->startDate();
  });
  const std::string pattern = graphDateFormat(fetchType);
  const std::string language = appLocalizedLanguage();
  std::unordered_set<std::string> keys;
  std::vector<ReadingDate> buckets;
  for (const BloodOxygen* reading : kept) {
    const int offset = offsetOf(*reading);
    std::string key = dateString(instantOf(reading->startDate()), offset, language, pattern);
    if (!keys.insert(key).second)
      continue;
    const Date date = parseDate(key, pattern, language, offset).value_or(Date::now());
    buckets.push_back(ReadingDate{date, offset});
  }
  return buckets;
}

void HistoryBloodOxygenViewModel::buildPositions(OxygenGraphType type) {
  std::vector<GraphPosition> positions;
  const ReadingFetchType period = fetchType;
  if (period != ReadingFetchType::weekly && period != ReadingFetchType::monthly &&
      period != ReadingFetchType::all && period != ReadingFetchType::yearly) {
    dataSourceArray = std::move(positions);
    return;
  }
  const auto buckets = bucketDates(type);
  const auto calendar = platform::Calendar::current();
  const GapRule rule = positionsGap(period);
  // The buckets among the positions, and the day text of the last position, kept as they grow so
  // that the build stays linear.
  std::unordered_set<ReadingDate, ReadingDateHash> present;
  std::optional<std::string> lastDay;
  auto append = [&](const GraphPosition& position) {
    positions.push_back(position);
    if (const auto* date = std::get_if<ReadingDate>(&position)) {
      present.insert(*date);
      lastDay.reset();
    }
  };
  auto lastDate = [&]() -> const ReadingDate* {
    return positions.empty() ? nullptr : std::get_if<ReadingDate>(&positions.back());
  };
  auto lastDayText = [&]() -> const std::string& {
    if (!lastDay)
      lastDay = dayText(*lastDate());
    return *lastDay;
  };
  // Appended when the last position is no bucket of the same day.
  auto appendNewDay = [&](const ReadingDate& candidate) {
    if (!lastDate() || lastDayText() != dayText(candidate))
      append(candidate);
  };
  for (size_t k = 0; k < buckets.size(); ++k) {
    const ReadingDate& cur = buckets[k];
    if (k == 0) {
      append(cur);
      continue;
    }
    const ReadingDate& prev = buckets[k - 1];
    const bool isLast = k + 1 == buckets.size();
    int64_t gap = 0;
    bool known = true;
    if (period == ReadingFetchType::yearly) {
      const auto months = calendar
                              .dateComponents(platform::Calendar::ComponentSet(Component::month),
                                              localInstant(prev), localInstant(cur))
                              .month;
      known = months.has_value();
      gap = months.value_or(0);
    } else {
      gap = static_cast<int64_t>(
          std::trunc(localInstant(cur).timeIntervalSince(localInstant(prev)) / 3600.0));
    }
    const bool within = !known || std::llabs(gap) <= rule.limit;
    if (within) {
      switch (period) {
        case ReadingFetchType::weekly:
        case ReadingFetchType::monthly: {
          // Hours are of fixed length: s hours later is s x 3600 seconds later.
          for (int64_t s = 0; s <= 24 * (gap / 24); s += 24)
            appendNewDay(ReadingDate{prev.date.addingTimeInterval(s * 3600.0), prev.timeZone});
          // A day shortened by a change of daylight saving still ends on the bucket's day.
          appendNewDay(cur);
          break;
        }
        case ReadingFetchType::all: {
          for (int64_t s = 0; s <= gap; ++s) {
            const ReadingDate candidate{prev.date.addingTimeInterval(s * 3600.0), prev.timeZone};
            const ReadingDate* last = lastDate();
            if (last && localInstant(candidate) == localInstant(*last))
              continue;
            if (!present.count(candidate))
              append(candidate);
          }
          break;
        }
        default: {
          for (const Date& month : monthlyDates(prev.date, cur.date, prev.timeZone))
            appendNewDay(ReadingDate{month, prev.timeZone});
          if (isLast && lastDate() && lastDayText() != dayText(cur))
            append(cur);
          break;
        }
      }
      continue;
    }
    // A long gap: the earlier bucket, the spacers, and the later bucket when it is the last.
    const ReadingDate* last = lastDate();
    bool standsForPrev = false;
    if (period == ReadingFetchType::all)
      standsForPrev = (last && localInstant(*last) == localInstant(prev)) || present.count(prev);
    else
      standsForPrev = last && lastDayText() == dayText(prev);
    if (!standsForPrev)
      append(prev);
    for (int i = 0; i < rule.spacers; ++i)
      append(kGraphSpacer);
    if (isLast)
      append(cur);
  }
  dataSourceArray = std::move(positions);
}

std::vector<BloodOxygen> HistoryBloodOxygenViewModel::bucketReadings(
    const std::vector<BloodOxygen>& list,
    Date from,
    Date to) {
  const int64_t start = milliseconds(from);
  const int64_t end = milliseconds(to);
  std::vector<BloodOxygen> out;
  for (const auto& reading : list)
    if (reading.measurementLocalDate() >= start && reading.measurementLocalDate() < end)
      out.push_back(reading);
  return out;
}

// --- Chart entries and segments ---

platform::charts::EntryPtr HistoryBloodOxygenViewModel::makeEntry(
    OxygenGraphType type,
    const ReadingDate& bucket,
    size_t index,
    const std::vector<BloodOxygen>& inBucket,
    bool hasLatestReading) const {
  int64_t sum = 0;
  for (const auto& reading : inBucket)
    sum = saturatingAdd(sum, graphValue(reading, type));
  const auto average = static_cast<int64_t>(std::round(static_cast<double>(sum) / inBucket.size()));
  if (average == 0)
    return nullptr;
  const bool pulse = type == OxygenGraphType::pulse;
  const Color text = colorFromHexString(kTextColor, 1);
  const Color valueColor =
      pulse ? text
            : colorFromHexString(average < 90 && hasLatestReading ? kLowOxygenColor : kOxygenColor,
                                 1);
  const TextAttributes small(WQFonts::latoBold12(), text);
  const std::string language = appLocalizedLanguage();

  std::string firstLine;
  const Date bucketDate(std::trunc(bucket.date.timeIntervalSince1970));
  switch (fetchType) {
    case ReadingFetchType::all:
      if (inBucket.size() > 1)
        firstLine = graphTimeText(bucketDate, bucket.timeZone) + " - " +
                    graphTimeText(bucketDate.addingTimeInterval(59 * 60), bucket.timeZone);
      else
        firstLine =
            graphTimeText(instantOf(inBucket.front().startDate()), offsetOf(inBucket.front()));
      break;
    case ReadingFetchType::yearly:
      firstLine = reformatDateString(formatDate(bucketDate, bucket.timeZone, language, true),
                                     language, false, false, true, false);
      break;
    default:
      firstLine = reformatDateString(formatDate(bucketDate, bucket.timeZone, language, false),
                                     language, false, false, false, false);
      break;
  }
  AttributedString tooltip(firstLine + "\n", small);
  if (inBucket.size() > 1)
    tooltip.append(averageSeparator, small);
  tooltip.append(oxygenValueText(average, pulse, valueColor, WQFonts::latoBold18()));

  static thread_local std::map<std::string, platform::graphics::Image> dots;
  const std::string dotKey =
      std::string(pulse ? "pulse" : (average < 90 && hasLatestReading ? "low" : "ok")) + "@" +
      std::to_string(platform::ui::Screen::main().scale());
  auto dot = dots.find(dotKey);
  if (dot == dots.end())
    dot = dots.emplace(dotKey, dotImage(pulse ? Color::black() : valueColor)).first;

  platform::charts::ChartEntry::DataList payload{
      tooltip, static_cast<double>(index), inBucket.back(),
      pulse ? OxygenDataSetType::pulse : OxygenDataSetType::bloodOxygen};
  auto entry = std::make_shared<platform::charts::ChartEntry>(
      static_cast<double>(index), static_cast<double>(average), std::move(payload));
  if (!dot->second.isEmpty())
    entry->icon = dot->second;
  return entry;
}

std::vector<HistoryBloodOxygenViewModel::Segment> HistoryBloodOxygenViewModel::chartSegments(
    OxygenGraphType type) {
  auto& entries = type == OxygenGraphType::pulse ? pulseChartDataEntries : oxygenChartDataEntries;
  entries.clear();
  std::vector<BloodOxygen> kept;
  kept.reserve(readings.size());
  for (const auto& reading : readings)
    if (graphValue(reading, type) >= 1)
      kept.push_back(reading);
  sortByLocalTime(kept, true);

  // The oxygen colour asks whether any valid reading is stored: once per build.
  bool hasLatestReading = false;
  if (type == OxygenGraphType::bloodOxygen && !dataSourceArray.empty()) {
    if (auto database = BloodOxygen::openDefaultDatabase("graph colours"))
      hasLatestReading = BloodOxygen::latestReading(*database).has_value();
  }

  const auto current = platform::Calendar::current();
  const int64_t limit = segmentLimit(fetchType);
  std::vector<Segment> finished;
  Segment segment;
  bool inGap = false;
  platform::charts::EntryPtr previous;
  auto distance = [&](const BloodOxygen& a, const BloodOxygen& b) -> std::optional<int64_t> {
    Date from = instantOf(a.measurementLocalDate());
    Date to = instantOf(b.measurementLocalDate());
    switch (fetchType) {
      case ReadingFetchType::weekly:
      case ReadingFetchType::monthly:
        return current.dateComponents(platform::Calendar::ComponentSet(Component::day), from, to)
            .day;
      case ReadingFetchType::all:
        return current.dateComponents(platform::Calendar::ComponentSet(Component::hour), from, to)
            .hour;
      case ReadingFetchType::yearly:
        from = startOfMonth(from).value_or(from);
        to = startOfMonth(to).value_or(to);
        return current.dateComponents(platform::Calendar::ComponentSet(Component::month), from, to)
            .month;
      default:
        return std::nullopt;
    }
  };
  auto lastReadingOf = [](const platform::charts::EntryPtr& entry) -> const BloodOxygen& {
    return std::any_cast<const BloodOxygen&>((*entry->dataList())[2]);
  };

  for (size_t i = 0; i < dataSourceArray.size(); ++i) {
    const auto* bucket = readingDateAt(dataSourceArray, i);
    if (!bucket)
      continue;
    const Date start = localInstant(*bucket);
    Date end = Date::now();
    // The calendar is at a fixed offset: its days and hours are of fixed length.
    switch (fetchType) {
      case ReadingFetchType::weekly:
      case ReadingFetchType::monthly:
        end = start.addingTimeInterval(86400);
        break;
      case ReadingFetchType::all:
        end = start.addingTimeInterval(3600);
        break;
      case ReadingFetchType::yearly: {
        // The month bucket runs up to the next month's start.
        auto calendar = current;
        if (auto zone = platform::TimeZone::createWithSecondsFromGMT(bucket->timeZone))
          calendar.setTimeZone(*zone);
        end = adding(calendar, Component::month, 1, start).value_or(start);
        break;
      }
      default:
        continue;
    }
    const int64_t from = milliseconds(start);
    const int64_t to = milliseconds(end);
    auto first = std::lower_bound(
        kept.begin(), kept.end(), from,
        [](const BloodOxygen& r, int64_t t) { return r.measurementLocalDate() < t; });
    auto last = std::lower_bound(first, kept.end(), to, [](const BloodOxygen& r, int64_t t) {
      return r.measurementLocalDate() < t;
    });
    if (first == last)
      continue;
    const std::vector<BloodOxygen> inBucket(first, last);
    auto entry = makeEntry(type, *bucket, i, inBucket, hasLatestReading);
    if (!entry)
      continue;
    entries.push_back(entry);
    if (previous) {
      const auto apart = distance(lastReadingOf(previous), lastReadingOf(entry));
      const bool continuous = !apart || *apart <= limit;
      if (continuous == inGap) {
        finished.push_back(std::move(segment));
        segment = Segment{previous};
        inGap = !continuous;
      }
    }
    segment.push_back(entry);
    previous = entry;
  }
  finished.push_back(std::move(segment));
  return finished;
}

}  // namespace vantaline
