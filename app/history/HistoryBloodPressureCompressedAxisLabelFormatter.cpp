#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/AppLanguage.h"
#include "base/TimeFormat.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "ui/DisplayFormat.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

using Component = platform::Calendar::Component;

constexpr const char* kBullet = "\u2022";
constexpr const char* kDot = "\u02D9";

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

const char* const kEnglishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string currentUserMonthDayFormat() {
  const std::string language = appLocalizedLanguage();
  if (language == "en-US")
    return "MMM dd";
  const std::string code = language.substr(0, language.find_first_of("-_"));
  if (code == "de")
    return "dd. MMM";
  if (code == "es" || code == "pt")
    return "dd 'de' MMM";
  return "dd MMM";
}

std::string readingAxisLabel(int64_t startDateMilliseconds,
                             const std::string& timeZone,
                             XValueFormat format,
                             const std::function<std::string()>& datePattern) {
  const platform::Date date(static_cast<double>(startDateMilliseconds / 1000));
  const int offset = static_cast<int>(std::clamp<int64_t>(
      integerValue(timeZone), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  const std::string language = appLocalizedLanguage();
  const auto timeText = [&] { return timeOfDayText(date, offset); };
  switch (format) {
    case XValueFormat::time:
      return timeText();
    case XValueFormat::date:
      return dateString(date, offset, language, datePattern());
    case XValueFormat::dateTime:
      return timeText() + "\n" + dateString(date, offset, language, datePattern());
  }
  return "";
}

HistoryBloodPressureCompressedAxisLabelFormatter::HistoryBloodPressureCompressedAxisLabelFormatter(
    std::weak_ptr<platform::charts::ChartViewBase> chart,
    bool isXaxis)
    : chart(std::move(chart)), isXaxis(isXaxis) {}

const ReadingDate* HistoryBloodPressureCompressedAxisLabelFormatter::dateAt(int64_t index) const {
  if (!dataSource || index < 0 || index >= static_cast<int64_t>(dataSource->size()))
    return nullptr;
  return std::get_if<ReadingDate>(&(*dataSource)[static_cast<size_t>(index)]);
}

bool HistoryBloodPressureCompressedAxisLabelFormatter::isGap(int64_t index) const {
  if (!dataSource || index < 0 || index >= static_cast<int64_t>(dataSource->size()))
    return false;
  return std::holds_alternative<int64_t>((*dataSource)[static_cast<size_t>(index)]);
}

bool HistoryBloodPressureCompressedAxisLabelFormatter::isNextToGap(int64_t index) const {
  return isGap(index - 1) || isGap(index + 1);
}

HistoryBloodPressureCompressedAxisLabelFormatter::Flags
HistoryBloodPressureCompressedAxisLabelFormatter::labelFlags(int64_t index) const {
  Flags flags;
  flags.nextToGap = dataSource && isNextToGap(index);
  const bool last = dataSource && index == static_cast<int64_t>(dataSource->size()) - 1;
  flags.shown = index % 7 == 0 || last || flags.nextToGap;
  return flags;
}

HistoryBloodPressureCompressedAxisLabelFormatter::Flags
HistoryBloodPressureCompressedAxisLabelFormatter::hourLabelFlags(int64_t index) {
  const ReadingDate* date = dateAt(index);
  if (!date)
    return {};
  Flags flags;
  flags.nextToGap = isNextToGap(index);
  const int hour = component(Component::hour, *date);
  const int minute = component(Component::minute, *date);
  const bool base = index == 0 || (hour % 3 == 0 && minute <= 0);
  const auto count = static_cast<int64_t>(dataSource->size());
  // The slot before the last gives way to the last one's hour, but for the first slot: with two
  // slots alone they stand far apart and the first reading keeps its hour.
  if (index == count - 1 || index == 0)
    flags.shown = true;
  else if (index == count - 2)
    flags.shown = false;
  else
    flags.shown = base;
  flags.shown = flags.shown || flags.nextToGap;
  return flags;
}

const platform::Calendar& HistoryBloodPressureCompressedAxisLabelFormatter::calendarAt(
    int64_t secondsFromGMT) {
  auto it = calendars_.find(secondsFromGMT);
  if (it == calendars_.end()) {
    platform::Calendar zoned = calendar;
    if (auto zone = platform::TimeZone::createWithSecondsFromGMT(static_cast<int>(secondsFromGMT)))
      zoned.setTimeZone(*zone);
    it = calendars_.emplace(secondsFromGMT, std::move(zoned)).first;
  }
  return it->second;
}

int HistoryBloodPressureCompressedAxisLabelFormatter::component(Component part,
                                                                const ReadingDate& date) {
  return calendarAt(date.timeZone).component(part, date.date);
}

std::string HistoryBloodPressureCompressedAxisLabelFormatter::text(
    const ReadingDate& date,
    const std::string& pattern) const {
  return dateString(date.date, static_cast<int>(date.timeZone), appLocalizedLanguage(), pattern);
}

std::string HistoryBloodPressureCompressedAxisLabelFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase&) {
  if (!isXaxis || !dataSource || !std::isfinite(value))
    return "";
  const double truncated = std::trunc(value);
  if (truncated < 0 || truncated >= static_cast<double>(dataSource->size()))
    return "";
  const auto i = static_cast<int64_t>(truncated);
  if (viewType == ReadingFetchType::daily)
    return "";
  const ReadingDate* date = dateAt(i);
  if (!date) {
    switch (viewType) {
      case ReadingFetchType::weekly:
      case ReadingFetchType::custom:
        return std::string("\n\n") + kBullet + "\n";
      case ReadingFetchType::monthly:
        return std::string("\n\n") + kBullet;
      case ReadingFetchType::all:
        return vitalCategory == VitalCategory::bloodPressure ? std::string("\n\n\n\n") + kDot
                                                             : std::string("\n\n") + kBullet;
      default:
        return std::string("\n") + kBullet;
    }
  }
  switch (viewType) {
    case ReadingFetchType::weekly:
    case ReadingFetchType::custom:
      return weekLabel(i, *date);
    case ReadingFetchType::monthly:
      return monthLabel(i, *date);
    case ReadingFetchType::all:
      return hourLabel(i, *date);
    case ReadingFetchType::yearly:
      return yearLabel(i, *date);
    case ReadingFetchType::halfYearly:
      return halfYearLabel(i, *date);
    case ReadingFetchType::daily:
      break;
  }
  return "";
}

std::string HistoryBloodPressureCompressedAxisLabelFormatter::weekLabel(int64_t i,
                                                                        const ReadingDate& date) {
  std::string top = "\n";
  if (isNextToGap(i) && !(isNextToGap(i + 1) && dateAt(i + 1)))
    top = text(date, "MMM") + "\n" + text(date, "yyyy");
  return top + "\n" + text(date, "EEE") + "\n" + std::to_string(component(Component::day, date));
}

std::string HistoryBloodPressureCompressedAxisLabelFormatter::monthLabel(int64_t i,
                                                                         const ReadingDate& date) {
  const int day = component(Component::day, date);
  std::string top0 = "\n";
  if ((i == 0 || day == 1) && !(i == 1 && day == 1))
    top0 += text(date, "MMM");
  const Flags flags = labelFlags(i);
  const Flags next = labelFlags(i + 1);
  const std::string dayText = std::to_string(day);
  if (flags.nextToGap) {
    const std::string top = next.nextToGap && dateAt(i + 1)
                                ? std::string("\n")
                                : text(date, "MMM") + "\n" + text(date, "yyyy");
    return top + "\n" + dayText;
  }
  if (flags.shown)
    return (next.nextToGap || labelFlags(i - 1).nextToGap ? std::string("\n") : top0) + "\n" +
           dayText;
  return top0 + "\n" + kBullet;
}

std::string HistoryBloodPressureCompressedAxisLabelFormatter::hourLabel(int64_t i,
                                                                        const ReadingDate& date) {
  const int hour = component(Component::hour, date);
  const std::string monthDay = text(date, currentUserMonthDayFormat());
  const std::string top0 = i == 0 || hour == 0 ? "\n" + monthDay : std::string("\n");
  const Flags h = hourLabelFlags(i);
  const Flags next = labelFlags(i + 1);
  std::string top;
  if (h.nextToGap) {
    top =
        next.nextToGap && dateAt(i + 1) ? std::string("\n") : monthDay + "\n" + text(date, "yyyy");
  } else {
    top = h.shown && (next.nextToGap || labelFlags(i - 1).nextToGap) ? std::string("\n") : top0;
    if (i < static_cast<int64_t>(dataSource->size()) - 1 && labelFlags(i + 2).nextToGap)
      top = "\n";
  }
  const bool bloodPressure = vitalCategory == VitalCategory::bloodPressure;
  std::string hourText = std::to_string(hour);
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  if (bloodPressure) {
    if (UserProfileManager::is24HourTime().value_or(false)) {
      hourText += "\nHR";
    } else {
      hourText = std::to_string(twelve) + (hour < 12 ? "\nAM" : "\nPM");
    }
  } else if (!UserProfileManager::is24HourTime().value_or(!is24HourTimeFormat())) {
    // The other vitals' hours follow the clock their readings' times are written in (the
    // user's choice, else the phone's): a 12-hour clock writes the hour over its day period in
    // the app's language, as a reading's own label does ("9" over "AM", "ص" in Arabic).
    hourText = std::to_string(twelve) + "\n" + text(date, "a");
  }
  const bool dotted = !h.shown || (next.nextToGap && !h.nextToGap);
  if (bloodPressure)
    return dotted ? top + "\n\n\n" + kDot : top + "\n\n" + hourText;
  if (!h.shown)
    return top + "\n" + kBullet;
  return dotted ? top + "\n\n" + kBullet : top + "\n" + hourText;
}

std::string HistoryBloodPressureCompressedAxisLabelFormatter::yearLabel(int64_t i,
                                                                        const ReadingDate& date) {
  const int month = component(Component::month, date);
  const std::string monthText = std::to_string(month);
  if (i == 0 || month == 1 || isNextToGap(i))
    return text(date, "yyyy") + "\n" + monthText;
  return "\n" + monthText;
}

std::string HistoryBloodPressureCompressedAxisLabelFormatter::halfYearLabel(
    int64_t i,
    const ReadingDate& date) {
  const bool english = startsWith(platform::Locale::current().identifier(), "en-") ||
                       startsWith(appLocalizedLanguage(), "en-");
  const auto name = [english](int month) {
    return english && month >= 1 && month <= 12 ? std::string(kEnglishMonths[month - 1])
                                                : std::to_string(month);
  };
  const auto& zoned = calendarAt(date.timeZone);
  const ReadingDate end{zoned.dateByAdding(Component::day, 6, date.date).value_or(date.date),
                        date.timeZone};
  const int startMonth = zoned.component(Component::month, date.date);
  const int endMonth = zoned.component(Component::month, end.date);
  const int endDay = zoned.component(Component::day, end.date);
  const bool nextGap = isGap(i + 1);
  const bool previousGap = isGap(i - 1);
  if (i == 0 || nextGap || previousGap)
    return text(date, "yyyy") + "\n" + name(previousGap && !nextGap ? endMonth : startMonth);
  if (endDay > 7)
    return std::string("\n") + kBullet;
  if (endMonth == 1)
    return text(end, "yyyy") + "\n" + name(1);
  if (i == 1)
    return std::string("\n") + kBullet;
  return "\n" + name(endMonth);
}

}  // namespace vantaline
