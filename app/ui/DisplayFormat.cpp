#include "ui/DisplayFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/AppLanguage.h"
#include "base/TimeFormat.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "ui/ComponentContext.h"
#include "ui/DecimalSeparator.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/UnitLabels.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace displayformat {

// Limits of the whole numbers written here: doubles beyond them have no exact whole form.
constexpr double kLargestWhole = 9.0e15;

std::string grouped(int64_t count) {
  const bool negative = count < 0;
  // The magnitude as unsigned, so that the smallest 64-bit number has one too.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (size_t i = first; i < digits.size(); i += 3) {
    out.push_back(',');
    out.append(digits, i, 3);
  }
  return negative ? "-" + out : out;
}

const std::string& unitLabel(UnitType unit) {
  switch (unit) {
    case UnitType::kilogram:
      return unitLabelKg();
    case UnitType::stones:
      return unitLabelStone();
    default:
      return unitLabelLb();
  }
}

// Whole stones and the pounds beyond them, the pounds to a tenth (a tenth that rounds up to 14
// pounds carries into a stone).
std::pair<int64_t, double> stonesAndPounds(double pounds) {
  const double tenths = std::round(pounds * 10);
  auto stones = static_cast<int64_t>(std::floor(tenths / 140));
  double rest = (tenths - static_cast<double>(stones) * 140) / 10;
  if (rest >= 14) {
    ++stones;
    rest -= 14;
  }
  return {stones, rest};
}

double poundsOf(double kilograms) {
  return kilograms / 0.45359237;
}

}  // namespace displayformat

namespace df = displayformat;

platform::Locale displayLocale(const std::string& language) {
  // Keywords already given are kept; only the numbering system is added.
  if (language.find('@') != std::string::npos)
    return platform::Locale(language);
  return platform::Locale(language + "@numbers=latn");
}

platform::Locale displayLocale() {
  return displayLocale(appLocalizedLanguage());
}

platform::Locale timeWheelLocale(bool twentyFourHour) {
  platform::DateFormatter language;
  language.setLocale(displayLocale());
  language.setTimeStyle(platform::DateFormatter::Style::short_);
  const std::string pattern = language.dateFormat();
  const bool twelveHour = pattern.find_first_of("hK") != std::string::npos;
  if (twelveHour != twentyFourHour)
    return language.locale();
  return platform::Locale(twentyFourHour ? "fr_FR" : "en_US_POSIX");
}

std::string countText(int64_t count) {
  return df::grouped(count);
}

std::optional<std::string> wholeCountText(double value) {
  const double whole = std::trunc(value);
  if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
    return std::nullopt;
  return df::grouped(static_cast<int64_t>(whole));
}

std::string decimalText(double value, int fractionDigits) {
  if (!std::isfinite(value) || std::abs(value) > df::kLargestWhole)
    return "--";
  const int digits = std::clamp(fractionDigits, 0, 6);
  const double scale = std::pow(10.0, digits);
  const double rounded = std::round(value * scale) / scale;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, rounded == 0 ? 0.0 : rounded);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == '.')
      text.pop_back();
  }
  if (currentDecimalSeparator().find(',') != std::string::npos)
    for (char& c : text)
      if (c == '.')
        c = ',';
  return text;
}

std::string moneyText(double amount) {
  if (!std::isfinite(amount) || std::abs(amount) > df::kLargestWhole)
    return "--";
  const double cents = std::round(amount * 100) / 100;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", cents == 0 ? 0.0 : cents);
  std::string text = buffer;
  if (currentDecimalSeparator().find(',') != std::string::npos)
    std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string countedText(int64_t count, const std::string& oneKey, const std::string& otherKey) {
  return Utilities::formatted(localized(count == 1 ? oneKey : otherKey), {countText(count)});
}

std::vector<DurationPart> durationParts(int64_t minutes) {
  if (minutes < 0)
    return {};
  const int64_t hours = minutes / 60;
  const int64_t rest = minutes % 60;
  std::vector<DurationPart> parts;
  if (hours > 0)
    parts.push_back({std::to_string(hours), localized(hours == 1 ? "def_hr" : "def_hrs")});
  if (rest > 0 || hours == 0)
    parts.push_back({std::to_string(rest), localized("def_min")});
  return parts;
}

std::string durationText(int64_t minutes) {
  const auto parts = durationParts(minutes);
  if (parts.empty())
    return "--";
  std::string text;
  for (const auto& part : parts)
    text += (text.empty() ? "" : " ") + part.number + part.unit;
  return text;
}

std::string labelText(const std::string& label) {
  return label + ":";
}

std::string listText(const std::vector<std::string>& items) {
  const bool arabic = appLocalizedLanguage().rfind("ar", 0) == 0;
  const std::string separator = arabic ? "\u060C " : ", ";
  std::string text;
  for (const auto& item : items)
    if (!item.empty())
      text += (text.empty() ? "" : separator) + item;
  return text;
}

std::string timeOfDayText(platform::Date date, std::optional<int> secondsFromGMT) {
  const std::string language = appLocalizedLanguage();
  // Unknown watch setting: the phone's clock.
  const bool twentyFour = componentContext().is24HourTime().value_or(!is12HourTimeFormat());
  platform::DateFormatter formatter;
  formatter.setLocale(displayLocale(language));
  if (secondsFromGMT) {
    auto zone = platform::TimeZone::createWithSecondsFromGMT(*secondsFromGMT);
    formatter.setTimeZone(zone ? *zone : platform::TimeZone::current());
  } else {
    formatter.setTimeZone(platform::TimeZone::current());
  }
  formatter.setDateFormat(twentyFour ? "HH:mm" : twelveHourTimePattern(language));
  return formatter.string(date);
}

std::string dayAndTimeText(const std::string& day, const std::string& time) {
  return platform::DateFormatter::joinedDayAndTime(displayLocale(), day, time);
}

std::string dateAndTimeText(platform::Date date, std::optional<int> secondsFromGMT) {
  const int offset = secondsFromGMT.value_or(platform::TimeZone::current().secondsFromGMT(date));
  return dayAndTimeText(formatDate(date, offset, appLocalizedLanguage(), false),
                        timeOfDayText(date, offset));
}

std::string monthYearText(platform::Date date) {
  platform::DateFormatter formatter;
  formatter.setLocale(displayLocale());
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setLocalizedDateFormatFromTemplate("MMMMy");
  return formatter.string(date);
}

UnitType weightUnitType(const std::string& profileUnit) {
  if (profileUnit == "kg")
    return UnitType::kilogram;
  if (profileUnit == "st")
    return UnitType::stones;
  return UnitType::pound;
}

std::string weightTextFromPounds(double pounds, UnitType unit) {
  if (!std::isfinite(pounds))
    return "--";
  if (unit == UnitType::kilogram)
    return decimalText(pounds * 0.45359237, 1) + " " + df::unitLabel(unit);
  if (unit == UnitType::stones) {
    const auto [stones, rest] = df::stonesAndPounds(pounds);
    return std::to_string(stones) + " " + localized("def_stone") + " " + decimalText(rest, 1) +
           " " + localized("def_lb");
  }
  return decimalText(pounds, 1) + " " + df::unitLabel(unit);
}

std::string weightText(double kilograms, UnitType unit) {
  if (unit == UnitType::kilogram)
    return std::isfinite(kilograms) ? decimalText(kilograms, 1) + " " + df::unitLabel(unit) : "--";
  return weightTextFromPounds(df::poundsOf(kilograms), unit);
}

bool WeightLimits::contains(double valueInUnit) const {
  // A value the field shows as a bound counts as inside: compared at the field's resolution.
  const double slack = 1e-6;
  return valueInUnit >= low - slack && valueInUnit <= high + slack;
}

WeightLimits weightLimits(double lowPounds, double highPounds, UnitType unit) {
  WeightLimits limits;
  limits.unit = unit;
  if (unit == UnitType::kilogram) {
    limits.low = std::ceil(lowPounds * 0.45359237 * 10 - 1e-9) / 10;
    limits.high = std::floor(highPounds * 0.45359237 * 10 + 1e-9) / 10;
    limits.lowText = decimalText(limits.low, 1) + " " + df::unitLabel(unit);
    limits.highText = decimalText(limits.high, 1) + " " + df::unitLabel(unit);
    return limits;
  }
  limits.low = std::ceil(lowPounds - 1e-9);
  limits.high = std::floor(highPounds + 1e-9);
  limits.lowText = weightTextFromPounds(limits.low, unit);
  limits.highText = weightTextFromPounds(limits.high, unit);
  return limits;
}

std::string weightLimitsMessage(const WeightLimits& limits) {
  if (limits.unit == UnitType::kilogram)
    return Utilities::formatted(localized("def_weight_kg_error"),
                                {decimalText(limits.low, 1), decimalText(limits.high, 1)});
  if (limits.unit == UnitType::stones) {
    const auto [lowStones, lowPounds] = df::stonesAndPounds(limits.low);
    const auto [highStones, highPounds] = df::stonesAndPounds(limits.high);
    const std::string stone = localized("def_stone");
    const std::string pound = localized("def_lb");
    return Utilities::formatted(
        localized("def_weight_stone_error_message"),
        {std::to_string(lowStones), stone, decimalText(lowPounds, 1), pound,
         std::to_string(highStones), stone, decimalText(highPounds, 1), pound});
  }
  return Utilities::formatted(localized("def_weight_lbs_error"),
                              {decimalText(limits.low, 1), decimalText(limits.high, 1)});
}

}  // namespace vantaline
