/*
 * Finds the bounds of a day, reads dates from text and fits a morning text to the current hour.
 * startOfDay() and endOfDay() each take one half of a dayBounds() result. Both parsers build a new
 * formatter for each call, so no pattern or zone carries over from one call to the next.
 * adaptedToTimeOfDay() looks its words up in the main bundle and swaps them with replaceEvery().
 */
#include "ui/DateHelpers.h"

#include "base/CalendarDates.h"
#include "base/FatalError.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TextCase.h"

namespace vantaline {

namespace datehelpers {

void replaceEvery(std::string& text, const std::string& word, const std::string& replacement) {
  // An empty word matches at every position, so the loop below would never end.
  if (word.empty())
    return;
  size_t at = 0;
  while ((at = text.find(word, at)) != std::string::npos) {
    text.replace(at, word.size(), replacement);
    // Goes on behind the inserted text, so a replacement that contains the word is not replaced
    // again.
    at += replacement.size();
  }
}

std::string word(const char* key, const char* missing) {
  return platform::Bundle::main().localizedString(key, std::string(missing));
}

}  // namespace datehelpers

platform::Date startOfDay(platform::Date date) {
  auto bounds = dayBounds(date);
  if (!bounds)
    fatalError("The bounds of a day could not be computed.");
  return bounds->first;
}

platform::Date endOfDay(platform::Date date) {
  auto bounds = dayBounds(date);
  if (!bounds)
    fatalError("The bounds of a day could not be computed.");
  return bounds->second;
}

std::optional<platform::Date> parseDate(const std::string& text,
                                        const std::string& format,
                                        const std::string& localeIdentifier,
                                        int secondsFromGMT) {
  platform::DateFormatter formatter;
  // A fixed offset knows no summer time: with 3600, 12:00 means 11:00 GMT in January and in July
  // alike.
  if (auto zone = platform::TimeZone::createWithSecondsFromGMT(secondsFromGMT))
    formatter.setTimeZone(*zone);
  formatter.setDateFormat(format);
  formatter.setLocale(platform::Locale(localeIdentifier));
  return formatter.date(text);
}

std::optional<platform::Date> parseLocalDate(const std::string& text,
                                             const std::string& format,
                                             const std::string& localeIdentifier) {
  platform::DateFormatter formatter;
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setDateFormat(format);
  formatter.setLocale(platform::Locale(localeIdentifier));
  return formatter.date(text);
}

std::string adaptedToTimeOfDay(const std::string& text) {
  int hour = platform::Calendar::current().component(platform::Calendar::Component::hour,
                                                     platform::Clock::now());
  if (hour < 12 || hour > 23)
    return text;
  const std::string morning = datehelpers::word("def_morning", "Morning label");
  std::string result = text;
  if (hour <= 15) {
    const std::string afternoon = datehelpers::word("def_afternoon", "Afternoon label");
    // The search tells case apart, so each form needs its own pass. With "Morning" and "Afternoon"
    // in the table, "Good morning" becomes "Good Afternoon".
    datehelpers::replaceEvery(result, platform::lowercased(morning), afternoon);
    datehelpers::replaceEvery(result, morning, afternoon);
  } else {
    const std::string evening = datehelpers::word("def_evening", "Evening label");
    // With "Morning" and "Evening" in the table, "Good morning" becomes "Good evening".
    datehelpers::replaceEvery(result, platform::lowercased(morning), platform::lowercased(evening));
    datehelpers::replaceEvery(result, morning, evening);
  }
  return result;
}

}  // namespace vantaline
