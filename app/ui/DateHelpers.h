// Date helpers: the start and the end of a reading's day in the current calendar and time zone
// (local midnight, and 23:59:59 of the same day: one second before the next day starts), reading
// a date text with an explicit pattern, locale and offset from GMT or in the current zone, and the
// wording that turns a "morning" text into its afternoon (12:00 to 15:59) or evening (16:00 to
// 23:59) form by the current hour. Any thread.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.h"

namespace vantaline {

platform::Date startOfDay(platform::Date date);
platform::Date endOfDay(platform::Date date);
// The date of the text in the pattern, read in the locale and in the zone of that offset (the
// system's zone when no zone has that offset); nullopt when the text does not match.
std::optional<platform::Date> parseDate(const std::string& text,
                                        const std::string& format,
                                        const std::string& localeIdentifier,
                                        int secondsFromGMT);
// The wall-clock date of the text in the pattern, read in the locale and in the phone's current
// zone with the offset that zone had on that day (summer time included); nullopt when the text does
// not match.
std::optional<platform::Date> parseLocalDate(const std::string& text,
                                             const std::string& format,
                                             const std::string& localeIdentifier);
// The text with the morning word ("def_morning") replaced by the afternoon word ("def_afternoon",
// in the table's own case, also for the lower-cased morning word) or by the evening word
// ("def_evening"; its lower-cased form for the lower-cased morning word); before noon unchanged.
std::string adaptedToTimeOfDay(const std::string& text);

}  // namespace vantaline
