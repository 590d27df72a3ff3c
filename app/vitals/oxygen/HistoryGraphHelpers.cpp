#include "vitals/oxygen/HistoryGraphHelpers.h"

#include <cmath>

#include "base/AppLanguage.h"
#include "data/BloodOxygen.h"
#include "data/UploadFields.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/oxygen/OxygenGraphType.h"

namespace vantaline {

int64_t graphValue(const BloodOxygen& reading, OxygenGraphType type) {
  return type == OxygenGraphType::bloodOxygen ? reading.oxygenLevel() : reading.pulse();
}

std::string graphDateFormat(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::all:
      return "yyyy-MM-dd HH Z";
    case ReadingFetchType::yearly: {
      platform::DateFormatter formatter;
      formatter.setLocale(platform::Locale(appLocalizedLanguage()));
      formatter.setLocalizedDateFormatFromTemplate("MMM, yyyy");
      std::string pattern = formatter.dateFormat();
      if (!pattern.empty())
        return pattern;
      return Utilities::isDayFirstDateFormat() ? "MMM yyyy" : "MMM, yyyy";
    }
    default:
      return "MMM dd, yyyy";
  }
}

bool containsReadingDate(const std::vector<GraphPosition>& positions, const ReadingDate& date) {
  for (const auto& position : positions)
    if (const auto* bucket = std::get_if<ReadingDate>(&position); bucket && *bucket == date)
      return true;
  return false;
}

platform::graphics::AttributedString oxygenValueText(int64_t value,
                                                     bool isPulse,
                                                     const platform::graphics::Color& color,
                                                     const platform::graphics::Font& font) {
  std::string text = "--";
  if (value != 0)
    text = std::to_string(value) + (isPulse ? "" : "%");
  return platform::graphics::AttributedString(std::move(text),
                                              platform::graphics::TextAttributes(font, color));
}

std::string graphTimeText(platform::Date date, int secondsFromGMT) {
  return graphTimeText(date, secondsFromGMT, UserProfileManager::is24HourTime());
}

std::string graphTimeText(platform::Date date, int secondsFromGMT, std::optional<bool> to24Hour) {
  return convertTimeString(timeString(date, secondsFromGMT), to24Hour, appLocalizedLanguage());
}

std::string readingDateTimeText(int timeZone, int64_t startDate, const std::string& separator) {
  return readingDateTimeText(timeZone, startDate, separator, UserProfileManager::is24HourTime());
}

std::string readingDateTimeText(int timeZone,
                                int64_t startDate,
                                const std::string& separator,
                                std::optional<bool> to24Hour) {
  const platform::Date instant(static_cast<double>(startDate / 1000));
  const std::string language = appLocalizedLanguage();
  const std::string date = reformatDateString(formatDate(instant, timeZone, language, false),
                                              language, false, false, false, false);
  const std::string time = graphTimeText(instant, timeZone, to24Hour);
  // One line is one text in the language's order; two lines keep the day above the time.
  if (separator.find('\n') == std::string::npos)
    return dayAndTimeText(date, time);
  return date + separator + time;
}

int readingsPerScreen(size_t loaded) {
  double width = platform::ui::Screen::main().bounds().size.width;
  const auto orientation = platform::ui::Application::shared().statusBarOrientation();
  if (mainScreenIsPad() && isLandscapeOrientation(orientation))
    width -= 375;
  const long perScreen = std::lround(width / 100);
  const long count = static_cast<long>(loaded);
  return static_cast<int>(perScreen < count ? perScreen : count);
}

void setPeriodRange(ReadingFetchType type, platform::Date& start, platform::Date& end) {
  const platform::Date now = platform::Date::now();
  switch (type) {
    case ReadingFetchType::daily:
      start = startOfDay(now);
      if (auto next = platform::Calendar::current().dateByAdding(platform::Calendar::Component::day,
                                                                 1, start))
        end = next->addingTimeInterval(-1);
      break;
    case ReadingFetchType::weekly:
      if (auto first = startOfWeek(now))
        start = *first;
      end = endOfWeek(start);
      break;
    case ReadingFetchType::monthly:
      if (auto first = startOfMonth(now))
        start = *first;
      if (auto last = plusOneMonthMinusOneSecond(start))
        end = *last;
      break;
    default:
      break;
  }
}

int graphVisiblePositions(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::weekly:
      return 7;
    case ReadingFetchType::monthly:
      return 31;
    case ReadingFetchType::all:
      return 24;
    case ReadingFetchType::yearly:
      return 12;
    default:
      return 0;
  }
}

}  // namespace vantaline
