// The helpers of the compressed history graphs' data: the positions of a graph's x axis (a bucket
// date or a spacer), the bucket patterns of the period types, the search for a bucket date in a
// position list, the grid limit lines, and the texts of a blood-oxygen reading (its value and
// its date and time).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "history/CompressedGraphHelpers.h"
#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/graphics/AttributedString.h"
#include "ui/HistoryDates.h"

namespace vantaline {

// The value of a spacer position: it stands for a shortened long gap.
constexpr int64_t kGraphSpacer = 100;

// One position of a graph's x axis: a bucket (a ReadingDate) or a spacer (kGraphSpacer).
using GraphPosition = std::variant<ReadingDate, int64_t>;

inline const ReadingDate* readingDateAt(const std::vector<GraphPosition>& positions, size_t i) {
  return std::get_if<ReadingDate>(&positions[i]);
}

// The bucket pattern of the period type: "yyyy-MM-dd HH Z" for all (hours), the app language's
// month-year pattern for yearly (from the template "MMM, yyyy"; when the platform gives none,
// "MMM yyyy" where the day is written before the month, else "MMM, yyyy"), "MMM dd, yyyy"
// (days) for every other type.
std::string graphDateFormat(ReadingFetchType type);

// True when the list holds a bucket equal to the date (same date and same offset).
bool containsReadingDate(const std::vector<GraphPosition>& positions, const ReadingDate& date);

// "--" for 0, otherwise the value in decimal digits with "%" unless isPulse, in the font and
// colour.
platform::graphics::AttributedString oxygenValueText(int64_t value,
                                                     bool isPulse,
                                                     const platform::graphics::Color& color,
                                                     const platform::graphics::Font& font);

// The reading's date and time at its own offset: the date in the app language's "MMM dd, yyyy"
// template and the time of day in the user's 12- or 24-hour form, on one line joined as the app
// language joins a day and its time (dayAndTimeText), or with a separator that breaks the line
// ("\n") the date, the separator and the time. The instant is startDate in whole seconds.
std::string readingDateTimeText(int timeZone,
                                int64_t startDate,
                                const std::string& separator = " ");
// The same with the 12- or 24-hour choice given (asked once for many rows).
std::string readingDateTimeText(int timeZone,
                                int64_t startDate,
                                const std::string& separator,
                                std::optional<bool> to24Hour);

// The positions a graph of the period type shows at once: 7 weekly, 31 monthly, 24 all (hours),
// 12 yearly, 0 for the types without a graph.
int graphVisiblePositions(ReadingFetchType type);

// The header range of the period at the current moment: today, this week or this month (each
// to its last second); other types leave both dates as they are.
void setPeriodRange(ReadingFetchType type, platform::Date& start, platform::Date& end);

// How many of `loaded` readings a graph screen shows: the main screen's width (less 375 on a
// tablet in landscape) / 100, rounded, at most `loaded`.
int readingsPerScreen(size_t loaded);

// The time of day of the date at the offset in the user's 12- or 24-hour form.
std::string graphTimeText(platform::Date date, int secondsFromGMT);
// The same in the 24-hour form when to24Hour says so, the 12-hour form when it says not, as the
// platform writes it when it says nothing (the user's choice asked once for many texts).
std::string graphTimeText(platform::Date date, int secondsFromGMT, std::optional<bool> to24Hour);

}  // namespace vantaline
