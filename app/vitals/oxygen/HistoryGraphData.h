// HistoryGraphData: how the compressed history graphs turn their loaded readings into an x axis
// and chart points, whatever the reading kind. A graph groups its readings by hour (all), month
// (yearly) or day (weekly, monthly) in each reading's own offset, lays the groups out with every
// empty hour, day or month between them filled in and each long gap shortened to a few spacers,
// makes one point per group that holds readings (the caller builds the point), and cuts the
// points into alternating continuous and gap segments. It also maps the visible window back to
// groups and dates, and a reading's local time to a scroll position.
//
// Windows are half-open: a reading at a group's first millisecond belongs to it, one at the next
// group's first millisecond to the next. The builds stay linear in the readings and positions
// (apart from sorting): positions are looked up in a hash set, the windows found in one sorted
// pass. Main thread (the texts use the app language and the user's time format).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/Milliseconds.h"
#include "platform/charts/ChartEntry.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "ui/HistoryDates.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

// What a graph needs of one reading: its start and its local wall-clock time (milliseconds since
// 1970) and its offset from GMT in seconds.
struct GraphStamp {
  int64_t startDate = 0;
  int64_t localTime = 0;
  int offset = 0;
};

// A reading's offset from GMT in seconds, bounded to a day either way (a corrupt time-zone text
// cannot push a date out of range).
int graphOffset(int64_t secondsFromGMT);

// The groups of the stamps, in the order of their earliest start: the hour, day or month (by the
// period's graphDateFormat) of each stamp's start at its offset, parsed back at that offset (now
// when the text does not read); a stamp whose text an earlier one produced adds nothing.
std::vector<ReadingDate> graphGroupDates(std::vector<GraphStamp> stamps, ReadingFetchType type);

// The x axis of the groups (empty for the types without a graph): every hour (all), day (weekly,
// monthly) or month (yearly) from one group to the next; a gap beyond the period's limit (2160
// hours weekly, 8760 monthly, 720 all, 36 months yearly) shortened to spacers (3 weekly, 6
// otherwise), the last group always kept.
std::vector<GraphPosition> graphPositions(const std::vector<ReadingDate>& groups,
                                          ReadingFetchType type);

using GraphSegment = std::vector<platform::charts::EntryPtr>;

// Makes the point of the group at position x from the stamps [begin, end) of the sorted list
// (at least one); null for no point.
using GraphEntryMaker = std::function<
    platform::charts::EntryPtr(const ReadingDate& group, size_t x, size_t begin, size_t end)>;

// Replaces `entries` with the points of the positions' groups over the stamps (sorted by local
// time) and returns the segments: a new segment starts, holding the previous point too, whenever
// the distance between the newest readings of two neighbouring points crosses the period's split
// limit (90 days weekly, 365 days monthly, 720 hours all, 36 months yearly) either way; one empty
// segment without points.
std::vector<GraphSegment> graphSegments(const std::vector<GraphPosition>& positions,
                                        ReadingFetchType type,
                                        const std::vector<GraphStamp>& stamps,
                                        const GraphEntryMaker& make,
                                        std::vector<platform::charts::EntryPtr>& entries);

// The first line of a point's tooltip: for all, the hour's span ("10:00 AM - 10:59 AM") of a
// group of several readings, else the time of the only one at its own offset; the group's date
// (weekly, monthly) or month (yearly); empty for other types.
std::string graphPointLabel(ReadingFetchType type,
                            const ReadingDate& group,
                            size_t count,
                            const GraphStamp& newest);
// The label and a line break in Lato-Bold 12 "#0A1F44", the average separator when the point
// averages several readings, then the value text.
platform::graphics::AttributedString graphTooltip(
    const std::string& label,
    size_t count,
    const std::string& averageSeparator,
    const platform::graphics::AttributedString& value);
// A 10 x 10 point dot of the colour with a white border 4 points wide, at the screen's scale;
// made once per colour and scale.
platform::graphics::Image graphDotImage(const platform::graphics::Color& color);

// The first and the last group of the visible window [low, high] (spacers stepped over towards
// the groups); now at the current offset for each one not found.
std::pair<ReadingDate, ReadingDate> graphVisibleDates(const std::vector<GraphPosition>& positions,
                                                      int low,
                                                      int high);
// The header range of the first and last visible groups: from the first's start to the end of
// the last's day (the last's month for yearly; for all the end of the first's day when both lie
// on one day, else the last's start), as instants of the device's zone.
std::pair<platform::Date, platform::Date> graphReadingRange(const ReadingDate& first,
                                                            const ReadingDate& last,
                                                            ReadingFetchType type);
// The lowest visible x that brings the reading of that local time (milliseconds) into view: the
// group before the pair of neighbouring groups that holds it, less the period's visible
// positions (may be negative); the position count when none holds it.
int graphScrollIndex(const std::vector<GraphPosition>& positions,
                     ReadingFetchType type,
                     int64_t localTime);

// The readings of the list whose local time lies in [from, to) (the milliseconds of the two
// dates, rounded), in list order.
template <class Reading>
std::vector<Reading> readingsInWindow(const std::vector<Reading>& list,
                                      platform::Date from,
                                      platform::Date to) {
  const int64_t start = milliseconds(from);
  const int64_t end = milliseconds(to);
  std::vector<Reading> out;
  for (const auto& reading : list)
    if (reading.measurementLocalDate() >= start && reading.measurementLocalDate() < end)
      out.push_back(reading);
  return out;
}

// The stamps of the readings of the list that `keep` accepts, in list order; `offset` gives a
// reading's offset from GMT in seconds.
template <class Reading, class Keep, class Offset>
std::vector<GraphStamp> graphStamps(const std::vector<Reading>& list, Keep keep, Offset offset) {
  std::vector<GraphStamp> stamps;
  stamps.reserve(list.size());
  for (const auto& reading : list)
    if (keep(reading))
      stamps.push_back(GraphStamp{reading.startDate(), reading.measurementLocalDate(),
                                  graphOffset(offset(reading))});
  return stamps;
}

// The readings a graph draws, oldest first by local time, with their stamps.
template <class Reading>
struct GraphReadings {
  std::vector<Reading> readings;
  std::vector<GraphStamp> stamps;
};

// The readings of the list that `keep` accepts, oldest first by local time (ties in list order).
template <class Reading, class Keep, class Offset>
GraphReadings<Reading> graphReadings(const std::vector<Reading>& list, Keep keep, Offset offset) {
  GraphReadings<Reading> kept;
  kept.readings.reserve(list.size());
  for (const auto& reading : list)
    if (keep(reading))
      kept.readings.push_back(reading);
  std::stable_sort(kept.readings.begin(), kept.readings.end(),
                   [](const Reading& a, const Reading& b) {
                     return a.measurementLocalDate() < b.measurementLocalDate();
                   });
  kept.stamps = graphStamps(
      kept.readings, [](const Reading&) { return true; }, offset);
  return kept;
}

// graphSegments over kept readings; `make` gets the group, its x and its readings, oldest first.
template <class Reading, class Make>
std::vector<GraphSegment> graphSegments(const std::vector<GraphPosition>& positions,
                                        ReadingFetchType type,
                                        const GraphReadings<Reading>& kept,
                                        Make make,
                                        std::vector<platform::charts::EntryPtr>& entries) {
  using Offset = typename std::vector<Reading>::difference_type;
  return graphSegments(
      positions, type, kept.stamps,
      [&](const ReadingDate& group, size_t x, size_t begin, size_t end) {
        const std::vector<Reading> inGroup(kept.readings.begin() + static_cast<Offset>(begin),
                                           kept.readings.begin() + static_cast<Offset>(end));
        return make(group, x, inGroup);
      },
      entries);
}

}  // namespace vantaline
