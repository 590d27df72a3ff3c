#include "data/DiscardedReadingCell.h"

#include <charconv>
#include <cmath>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"
#include "ui/DecimalSeparator.h"
#include "ui/DisplayFormat.h"

namespace vantaline {

namespace {

constexpr int kKilogram = 0x2003;
constexpr int kPound = 0x2010;
constexpr int kStone = 0x2020;

// Multiplies by the factor, rounds half away from zero and divides again.
double rounded(double value, double factor) {
  return std::round(value * factor) / factor;
}

// The shortest text that reads back to the same number, always with a fraction part ("72.0").
template <typename Number>
std::string shortestText(Number value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
    text += ".0";
  }
  return text;
}

// The text read as a number the lenient way (0 when it holds none) and written as a decimal
// number of the "en-GB" locale.
std::string discardedDecimalFormatted(const std::string& text) {
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setLocale(platform::Locale("en-GB"));
  return formatter.string(static_cast<double>(platform::Value(text).floatValue()));
}

StyledRun bold(std::string text) {
  return StyledRun{std::move(text), "Lato-Bold", 32, std::nullopt};
}

StyledRun light(std::string text) {
  return StyledRun{std::move(text), "Lato-Light", 20, 0.0};
}

}  // namespace

StyledText DiscardedReadingCell::weightText(double measurement, const Environment& environment) {
  std::optional<std::string> unit = environment.currentWeightUnit();
  if (!unit) {
    return {StyledRun{"--", "", 0, std::nullopt}};
  }
  const float narrowed = static_cast<float>(measurement);
  if (*unit == "st") {
    std::string stones = discardedDecimalFormatted(
        shortestText(environment.conversionKgLbsStLb(narrowed, kKilogram, kStone, 1)));
    std::string pounds = discardedDecimalFormatted(
        shortestText(environment.conversionKgLbsStLb(narrowed, kKilogram, kStone, 0)));
    return {bold(stones + " "), light(environment.localized("def_stone") + " "), bold(pounds + " "),
            light(environment.localized("def_lb"))};
  }

  double number = 0;
  if (*unit == "lbs") {
    number = rounded(
        static_cast<double>(environment.conversionKgLbsStLb(narrowed, kKilogram, kPound, 0)), 10);
  } else {
    number = rounded(measurement, 100);
  }
  std::optional<std::string> label;
  if (*unit == "lbs") {
    label = environment.localized("def_lbs");
  } else if (*unit == "kg") {
    label = environment.localized("def_kg");
  }

  std::string text = shortestText(number);
  if (currentDecimalSeparator().find(',') != std::string::npos) {
    for (char& c : text) {
      if (c == '.') {
        c = ',';
      }
    }
  }
  StyledText out{bold(text + " ")};
  if (label) {
    out.push_back(light(*label));
  }
  return out;
}

std::string DiscardedReadingCell::dateTimeText(int64_t startDate,
                                               const std::string& timeZone,
                                               const Environment& environment) {
  const platform::Date date(static_cast<double>(startDate / 1000));
  const int64_t offset = platform::Value(timeZone).longLongValue();
  const std::string language = environment.appLocalizedLanguage();

  // Date and time keep the Western digits of the weight and the count beside them, also in a
  // language whose own digits differ.
  platform::DateFormatter dateFormatter;
  dateFormatter.setLocale(displayLocale(language));
  dateFormatter.setLocalizedDateFormatFromTemplate("MMM dd, yyyy");
  // An offset no zone can hold leaves the formatter in the phone's zone.
  if (offset >= -18 * 3600 && offset <= 18 * 3600) {
    if (auto zone = platform::TimeZone::createWithSecondsFromGMT(static_cast<int>(offset))) {
      dateFormatter.setTimeZone(*zone);
    }
  }
  std::string dateText = dateFormatter.string(date);

  // Read and written again with the same template in the app's language.
  platform::DateFormatter reformatter;
  reformatter.setLocale(displayLocale(language));
  reformatter.setLocalizedDateFormatFromTemplate("MMM dd, yyyy");
  // The day is read in a zone where every day has its midnight; the phone's may skip it.
  if (auto gmt = platform::TimeZone::createWithSecondsFromGMT(0)) {
    reformatter.setTimeZone(*gmt);
  }
  auto reread = reformatter.date(dateText);
  dateText = reread ? reformatter.string(*reread) : std::string();

  platform::DateFormatter timeFormatter;
  timeFormatter.setLocale(displayLocale(platform::Locale::current().identifier()));
  timeFormatter.setDateStyle(platform::DateFormatter::Style::none);
  timeFormatter.setTimeStyle(platform::DateFormatter::Style::short_);
  std::string timeText = environment.convertTimeString(timeFormatter.string(date),
                                                       environment.is24HourTime(), language);
  return platform::DateFormatter::joinedDayAndTime(displayLocale(language), dateText, timeText);
}

}  // namespace vantaline
