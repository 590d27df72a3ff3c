#include "vitals/oxygen/HistoryGraphData.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "base/AppLanguage.h"
#include "base/CalendarDates.h"
#include "history/CompressedGraphHelpers.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/ImageHelpers.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

using platform::Date;
using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::TextAttributes;
using Component = platform::Calendar::Component;

constexpr const char* kGraphTooltipColor = "#0A1F44";

// The wall-clock time of a group written as if it were GMT.
Date groupWallClock(const ReadingDate& date) {
  return date.date.addingTimeInterval(static_cast<double>(date.timeZone));
}

std::string groupDayText(const ReadingDate& date) {
  return formatDate(date.date, static_cast<int>(date.timeZone), appLocalizedLanguage(), false);
}

// A time in milliseconds as a date of whole seconds (the milliseconds cut off).
Date wholeSecondsOf(int64_t milliseconds) {
  return Date(static_cast<double>(milliseconds / 1000));
}

// The instant of a wall-clock time in the device's zone, with the offset in force then.
Date deviceInstantOfWallClock(Date wallClock) {
  const auto zone = platform::TimeZone::current();
  const Date now = Date::now();
  const double offset = zone.secondsFromGMT(now) - (zone.daylightSavingTimeOffset(now) -
                                                    zone.daylightSavingTimeOffset(wallClock));
  return wallClock.addingTimeInterval(-offset);
}

// The longest gap between two groups that is filled in, and the spacers of a longer one.
struct GraphGapRule {
  int64_t limit;
  int spacers;
};

GraphGapRule graphGapRule(ReadingFetchType type) {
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

// The user's time format while a build of points runs (asking it reads the profile, too slow
// for each of thousands of labels); empty outside a build.
thread_local std::optional<std::optional<bool>> graphBuildTimeFormat;

struct GraphBuildTimeFormat {
  explicit GraphBuildTimeFormat(ReadingFetchType type) {
    if (type == ReadingFetchType::all)
      graphBuildTimeFormat = UserProfileManager::is24HourTime();
  }
  ~GraphBuildTimeFormat() { graphBuildTimeFormat.reset(); }
  GraphBuildTimeFormat(const GraphBuildTimeFormat&) = delete;
  GraphBuildTimeFormat& operator=(const GraphBuildTimeFormat&) = delete;
};

bool hasGraphAxis(ReadingFetchType type) {
  return type == ReadingFetchType::weekly || type == ReadingFetchType::monthly ||
         type == ReadingFetchType::all || type == ReadingFetchType::yearly;
}

}  // namespace

int graphOffset(int64_t secondsFromGMT) {
  return static_cast<int>(std::clamp<int64_t>(secondsFromGMT, -86400, 86400));
}

std::vector<ReadingDate> graphGroupDates(std::vector<GraphStamp> stamps, ReadingFetchType type) {
  std::stable_sort(stamps.begin(), stamps.end(), [](const GraphStamp& a, const GraphStamp& b) {
    return a.startDate < b.startDate;
  });
  const std::string pattern = graphDateFormat(type);
  const std::string language = appLocalizedLanguage();
  // One parser for each offset (making one costs far more than a parse).
  std::map<int, std::unique_ptr<platform::DateFormatter>> parsers;
  auto parse = [&](const std::string& text, int offset) {
    auto& parser = parsers[offset];
    if (!parser) {
      parser = std::make_unique<platform::DateFormatter>();
      if (auto zone = platform::TimeZone::createWithSecondsFromGMT(offset))
        parser->setTimeZone(*zone);
      parser->setDateFormat(pattern);
      parser->setLocale(platform::Locale(language));
    }
    return parser->date(text);
  };
  std::unordered_set<std::string> keys;
  std::vector<ReadingDate> groups;
  for (const GraphStamp& stamp : stamps) {
    std::string key = dateString(wholeSecondsOf(stamp.startDate), stamp.offset, language, pattern);
    if (!keys.insert(key).second)
      continue;
    const Date date = parse(key, stamp.offset).value_or(Date::now());
    groups.push_back(ReadingDate{date, stamp.offset});
  }
  return groups;
}

std::vector<GraphPosition> graphPositions(const std::vector<ReadingDate>& groups,
                                          ReadingFetchType type) {
  std::vector<GraphPosition> positions;
  if (!hasGraphAxis(type))
    return positions;
  // Months between groups are counted on their wall clocks, written as GMT: on a GMT calendar.
  const platform::Calendar calendar = wallClockCalendar(platform::Calendar::current());
  const GraphGapRule rule = graphGapRule(type);
  // The groups among the positions, and the day text of the last position, kept as they grow so
  // that the build stays linear.
  // The wall-clock starts of the groups among the positions (one position per hour, day or month
  // of the wall clock, whatever the offset it was made at).
  std::unordered_set<int64_t> presentWallClocks;
  std::optional<std::string> lastDay;
  auto append = [&](const GraphPosition& position) {
    positions.push_back(position);
    if (const auto* date = std::get_if<ReadingDate>(&position)) {
      presentWallClocks.insert(milliseconds(groupWallClock(*date)));
      lastDay.reset();
    }
  };
  auto hasPositionAtWallClock = [&](const ReadingDate& date) {
    return presentWallClocks.count(milliseconds(groupWallClock(date))) > 0;
  };
  auto lastDate = [&]() -> const ReadingDate* {
    return positions.empty() ? nullptr : std::get_if<ReadingDate>(&positions.back());
  };
  auto lastDayText = [&]() -> const std::string& {
    if (!lastDay)
      lastDay = groupDayText(*lastDate());
    return *lastDay;
  };
  // Appended when the last position is no group of the same day.
  auto appendNewDay = [&](const ReadingDate& candidate) {
    if (!lastDate() || lastDayText() != groupDayText(candidate))
      append(candidate);
  };
  for (size_t k = 0; k < groups.size(); ++k) {
    const ReadingDate& cur = groups[k];
    if (k == 0) {
      append(cur);
      continue;
    }
    const ReadingDate& prev = groups[k - 1];
    const bool isLast = k + 1 == groups.size();
    int64_t gap = 0;
    bool known = true;
    if (type == ReadingFetchType::yearly) {
      const auto months = calendar
                              .dateComponents(platform::Calendar::ComponentSet(Component::month),
                                              groupWallClock(prev), groupWallClock(cur))
                              .month;
      known = months.has_value();
      gap = months.value_or(0);
    } else {
      gap = static_cast<int64_t>(
          std::trunc(groupWallClock(cur).timeIntervalSince(groupWallClock(prev)) / 3600.0));
    }
    const bool within = !known || std::llabs(gap) <= rule.limit;
    if (within) {
      switch (type) {
        case ReadingFetchType::weekly:
        case ReadingFetchType::monthly: {
          // Hours are of fixed length: s hours later is s x 3600 seconds later.
          for (int64_t s = 0; s <= 24 * (gap / 24); s += 24)
            appendNewDay(ReadingDate{prev.date.addingTimeInterval(static_cast<double>(s) * 3600.0),
                                     prev.timeZone});
          // A day shortened by a change of daylight saving still ends on the group's day.
          appendNewDay(cur);
          break;
        }
        case ReadingFetchType::all: {
          // An hour that has its position already (at this offset or another: the hour repeated
          // when daylight saving ends, or after a flight west) is not added again, so that every
          // reading is drawn once.
          for (int64_t s = 0; s <= gap; ++s) {
            const ReadingDate candidate{
                prev.date.addingTimeInterval(static_cast<double>(s) * 3600.0), prev.timeZone};
            if (!hasPositionAtWallClock(candidate))
              append(candidate);
          }
          // A group whose hour lies before the one before it (after a flight west) is reached by
          // no step: it gets its own position unless its hour has one.
          if (!hasPositionAtWallClock(cur))
            append(cur);
          break;
        }
        default: {
          for (const Date& month :
               monthlyDates(prev.date, cur.date, static_cast<int>(prev.timeZone)))
            appendNewDay(ReadingDate{month, prev.timeZone});
          if (isLast && lastDate() && lastDayText() != groupDayText(cur))
            append(cur);
          break;
        }
      }
      continue;
    }
    // A long gap: the earlier group, the spacers, and the later group when it is the last (for
    // yearly too, so that the newest month keeps its point).
    const ReadingDate* last = lastDate();
    bool standsForPrev = false;
    if (type == ReadingFetchType::all)
      standsForPrev = hasPositionAtWallClock(prev);
    else
      standsForPrev = last && lastDayText() == groupDayText(prev);
    if (!standsForPrev)
      append(prev);
    for (int i = 0; i < rule.spacers; ++i)
      append(kGraphSpacer);
    if (isLast)
      append(cur);
  }
  return positions;
}

std::vector<GraphSegment> graphSegments(const std::vector<GraphPosition>& positions,
                                        ReadingFetchType type,
                                        const std::vector<GraphStamp>& stamps,
                                        const GraphEntryMaker& make,
                                        std::vector<platform::charts::EntryPtr>& entries) {
  entries.clear();
  const GraphBuildTimeFormat timeFormat(type);
  // Group starts are wall-clock times written as GMT: months are counted on a GMT calendar (in
  // the group's own zone a group west of GMT would fall on the month's eve, and its month would
  // end a day or more early).
  const platform::Calendar wallClock = wallClockCalendar(platform::Calendar::current());
  std::vector<GraphSegment> finished;
  GraphSegment segment;
  bool inGap = false;
  platform::charts::EntryPtr previous;
  int64_t previousNewest = 0;
  auto byLocalTime = [](const GraphStamp& stamp, int64_t t) { return stamp.localTime < t; };

  for (size_t i = 0; i < positions.size(); ++i) {
    const auto* group = readingDateAt(positions, i);
    if (!group)
      continue;
    const Date start = groupWallClock(*group);
    Date end = Date::now();
    // The calendar is at a fixed offset: its days and hours are of fixed length.
    switch (type) {
      case ReadingFetchType::weekly:
      case ReadingFetchType::monthly:
        end = start.addingTimeInterval(86400);
        break;
      case ReadingFetchType::all:
        end = start.addingTimeInterval(3600);
        break;
      case ReadingFetchType::yearly: {
        // The month runs up to the next month's start, its last second included.
        end = wallClock.dateByAdding(Component::month, 1, start).value_or(start);
        break;
      }
      default:
        continue;
    }
    auto first = std::lower_bound(stamps.begin(), stamps.end(), milliseconds(start), byLocalTime);
    auto last = std::lower_bound(first, stamps.end(), milliseconds(end), byLocalTime);
    if (first == last)
      continue;
    auto entry = make(*group, i, static_cast<size_t>(first - stamps.begin()),
                      static_cast<size_t>(last - stamps.begin()));
    if (!entry)
      continue;
    entries.push_back(entry);
    const int64_t newest = std::prev(last)->localTime;
    if (previous) {
      const bool continuous = !isLongGap(previousNewest / 1000, newest / 1000, type);
      if (continuous == inGap) {
        finished.push_back(std::move(segment));
        segment = GraphSegment{previous};
        inGap = !continuous;
      }
    }
    segment.push_back(entry);
    previous = entry;
    previousNewest = newest;
  }
  finished.push_back(std::move(segment));
  return finished;
}

std::string graphPointLabel(ReadingFetchType type,
                            const ReadingDate& group,
                            size_t count,
                            const GraphStamp& newest) {
  const std::string language = appLocalizedLanguage();
  const Date groupDate(std::trunc(group.date.timeIntervalSince1970));
  const int offset = static_cast<int>(group.timeZone);
  switch (type) {
    case ReadingFetchType::all: {
      const auto to24Hour =
          graphBuildTimeFormat ? *graphBuildTimeFormat : UserProfileManager::is24HourTime();
      if (count > 1)
        return graphTimeText(groupDate, offset, to24Hour) + " - " +
               graphTimeText(groupDate.addingTimeInterval(59 * 60), offset, to24Hour);
      return graphTimeText(wholeSecondsOf(newest.startDate), newest.offset, to24Hour);
    }
    case ReadingFetchType::yearly:
      return reformatDateString(formatDate(groupDate, offset, language, true), language, false,
                                false, true, false);
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly:
      return reformatDateString(formatDate(groupDate, offset, language, false), language, false,
                                false, false, false);
    default:
      return std::string();
  }
}

AttributedString graphTooltip(const std::string& label,
                              size_t count,
                              const std::string& averageSeparator,
                              const AttributedString& value) {
  const TextAttributes small(WQFonts::latoBold12(), colorFromHexString(kGraphTooltipColor, 1));
  AttributedString tooltip(label + "\n", small);
  if (count > 1)
    tooltip.append(averageSeparator, small);
  tooltip.append(value);
  return tooltip;
}

platform::graphics::Image graphDotImage(const Color& color) {
  const double scale = platform::ui::Screen::main().scale();
  using Key = std::tuple<double, double, double, double, double>;
  static thread_local std::map<Key, platform::graphics::Image> dots;
  const Key key{color.red, color.green, color.blue, color.alpha, scale};
  if (auto found = dots.find(key); found != dots.end())
    return found->second;
  platform::graphics::Image dot;
  if (auto context = platform::graphics::BitmapContext::create({10, 10}, scale)) {
    (*context)->setFillColor(color);
    (*context)->fill(platform::graphics::Path::rect({0, 0, 10, 10}));
    if (auto circle = circularImage((*context)->image(), Color::whiteColor(), 4))
      dot = *circle;
  }
  dots.emplace(key, dot);
  return dot;
}

std::pair<ReadingDate, ReadingDate> graphVisibleDates(const std::vector<GraphPosition>& positions,
                                                      int low,
                                                      int high) {
  const ReadingDate now = currentReadingDate();
  std::pair<ReadingDate, ReadingDate> dates{now, now};
  if (positions.empty())
    return dates;
  const int last = static_cast<int>(positions.size()) - 1;
  const int i = low <= 0 ? 0 : std::min(low, last);
  for (int k = i; k <= last; ++k)
    if (const auto* date = readingDateAt(positions, static_cast<size_t>(k))) {
      dates.first = *date;
      break;
    }
  const int j = std::max(0, std::min(high, last));
  for (int k = j; k >= 0; --k)
    if (const auto* date = readingDateAt(positions, static_cast<size_t>(k))) {
      dates.second = *date;
      break;
    }
  return dates;
}

std::pair<Date, Date> graphReadingRange(const ReadingDate& first,
                                        const ReadingDate& last,
                                        ReadingFetchType type) {
  const Date s = deviceInstantOfWallClock(groupWallClock(first));
  Date e = deviceInstantOfWallClock(groupWallClock(last));
  const auto calendar = platform::Calendar::current();
  auto dayLater = [&] {
    if (auto next = calendar.dateByAdding(Component::day, 1, e))
      e = next->addingTimeInterval(-1);
  };
  switch (type) {
    case ReadingFetchType::yearly:
      if (auto next = calendar.dateByAdding(Component::month, 1, e))
        e = next->addingTimeInterval(-1);
      else
        dayLater();
      break;
    case ReadingFetchType::all: {
      const std::string language = appLocalizedLanguage();
      if (dateString(first.date, static_cast<int>(first.timeZone), language, "MMM dd, yyyy") ==
          dateString(last.date, static_cast<int>(last.timeZone), language, "MMM dd, yyyy"))
        e = endOfDay(s);
      break;
    }
    default:
      dayLater();
      break;
  }
  return {s, e};
}

int graphScrollIndex(const std::vector<GraphPosition>& positions,
                     ReadingFetchType type,
                     int64_t localTime) {
  const int n = static_cast<int>(positions.size());
  if (n < 2)
    return n;
  const int visible = graphVisiblePositions(type);
  for (int i = n - 1; i >= 1; --i) {
    const auto* later = readingDateAt(positions, static_cast<size_t>(i));
    if (!later)
      continue;
    int k = i - 1;
    while (k >= 0 && !readingDateAt(positions, static_cast<size_t>(k)))
      --k;
    if (k < 0)
      break;
    const auto* earlier = readingDateAt(positions, static_cast<size_t>(k));
    if (localMilliseconds(*earlier) <= localTime && localTime < localMilliseconds(*later))
      return k - visible;
    i = k + 1;  // the loop steps on to k
  }
  return n;
}

}  // namespace vantaline
