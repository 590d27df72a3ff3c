// The screen audit's judgements of a text by itself: the language it is shipped in, dates against
// the screen's locale, negative durations and counts, and the ticks of an axis.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <regex>
#include <set>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ScreenAudit.h"

namespace platform::ui {

namespace {

// The text with Arabic-Indic and Eastern Arabic-Indic digits as ASCII digits, the Arabic decimal
// and thousands separators as "." and ",", and direction marks left out.
std::string asciiDigitsOf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c0 = static_cast<unsigned char>(text[i]);
    if (c0 == 0xD9 && i + 1 < text.size()) {
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      if (c1 >= 0xA0 && c1 <= 0xA9) {  // U+0660..U+0669
        out += char('0' + (c1 - 0xA0));
        i += 2;
        continue;
      }
      if (c1 == 0xAB || c1 == 0xAC) {  // U+066B decimal, U+066C thousands
        out += c1 == 0xAB ? '.' : ',';
        i += 2;
        continue;
      }
    }
    if (c0 == 0xDB && i + 1 < text.size()) {
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      if (c1 >= 0xB0 && c1 <= 0xB9) {  // U+06F0..U+06F9
        out += char('0' + (c1 - 0xB0));
        i += 2;
        continue;
      }
    }
    // U+200E, U+200F (E2 80 8E/8F), U+061C (D8 9C): marks that only steer the direction.
    if (c0 == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0x8E ||
         static_cast<unsigned char>(text[i + 2]) == 0x8F)) {
      i += 3;
      continue;
    }
    if (c0 == 0xD8 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x9C) {
      i += 2;
      continue;
    }
    out += text[i];
    ++i;
  }
  return out;
}

// The script of the text's first letter or digit: 'l' Latin (and ASCII digits), 'a' Arabic (and
// its digits), 'j' Japanese and Chinese, 'o' another; 0 for a text of neither.
char shippedScriptOf(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto c0 = static_cast<unsigned char>(text[i]);
    uint32_t point = c0;
    size_t length = 1;
    if (c0 >= 0xF0 && i + 3 < text.size()) {
      point = ((c0 & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
              (text[i + 3] & 0x3Fu);
      length = 4;
    } else if (c0 >= 0xE0 && i + 2 < text.size()) {
      point = ((c0 & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
      length = 3;
    } else if (c0 >= 0xC0 && i + 1 < text.size()) {
      point = ((c0 & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      length = 2;
    }
    i += length;
    if (point < 0x80) {
      if (std::isalnum(static_cast<int>(point)))
        return 'l';
      continue;
    }
    if ((point >= 0xC0 && point < 0x250) || (point >= 0x1E00 && point < 0x1F00))
      return 'l';
    if ((point >= 0x600 && point < 0x780) || (point >= 0xFB50 && point < 0xFF00))
      return (point >= 0x600 && point < 0x610) || point == 0x61C ? 0 : 'a';
    if ((point >= 0x3040 && point < 0x3100) || (point >= 0x4E00 && point < 0xA000) ||
        (point >= 0xFF00 && point < 0xFFF0))
      return 'j';
    // Punctuation and symbols (general, CJK) say nothing of the script.
    if ((point >= 0x2000 && point < 0x2C00) || (point >= 0x3000 && point < 0x3040))
      continue;
    if (point >= 0x370)
      return 'o';
  }
  return 0;
}

std::string shippedTrimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \n\t\r");
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \n\t\r");
  return text.substr(first, last - first + 1);
}

bool isAsciiDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// How a locale writes a date: the order of day, month and year in its short numeric form and the
// separator there, whether its form with a month's name puts the month before the day, and its
// month names.
struct LocaleDates {
  std::string order;  // "MDY", "DMY", "YMD"
  char separator = '/';
  bool monthBeforeDay = true;
  std::set<std::string> monthNames;
};

Date middleOfMonth(int month) {
  // 15 March 2024 12:00 UTC, and so on for each month of 2024.
  static const int daysBefore[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
  return Date(1'704'067'200 + (daysBefore[month] + 14) * 86'400.0 + 43'200);
}

std::string fieldOrder(const std::string& pattern) {
  std::string order;
  bool quoted = false;
  for (char c : pattern) {
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted)
      continue;
    char field = c == 'd' ? 'D' : (c == 'M' || c == 'L') ? 'M' : c == 'y' ? 'Y' : 0;
    if (field && order.find(field) == std::string::npos)
      order += field;
  }
  return order;
}

LocaleDates datesOf(const Locale& locale) {
  LocaleDates dates;
  auto utc = TimeZone::create("UTC");
  DateFormatter formatter;
  formatter.setLocale(locale);
  if (utc)
    formatter.setTimeZone(*utc);
  formatter.setDateStyle(DateFormatter::Style::short_);
  const std::string shortPattern = formatter.dateFormat();
  dates.order = fieldOrder(shortPattern);
  // The separator: the first character between two fields that is no letter and no mark.
  const std::string plain = asciiDigitsOf(shortPattern);
  for (size_t i = 1; i < plain.size(); ++i) {
    const char c = plain[i];
    if ((c == '/' || c == '.' || c == '-') &&
        std::isalpha(static_cast<unsigned char>(plain[i - 1]))) {
      dates.separator = c;
      break;
    }
  }
  formatter.setLocalizedDateFormatFromTemplate("MMMd");
  const std::string named = fieldOrder(formatter.dateFormat());
  dates.monthBeforeDay = named.find('M') < named.find('D');
  for (const char* pattern : {"MMM", "MMMM", "LLL", "LLLL"}) {
    formatter.setDateFormat(pattern);
    for (int month = 0; month < 12; ++month) {
      std::string name = formatter.string(middleOfMonth(month));
      while (!name.empty() && name.back() == '.')
        name.pop_back();
      if (!name.empty())
        dates.monthNames.insert(name);
    }
  }
  return dates;
}

const LocaleDates& cachedDatesOf(const Locale& locale) {
  static std::mutex mutex;
  static std::map<std::string, LocaleDates> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(locale.identifier());
  if (it == cache.end())
    it = cache.emplace(locale.identifier(), datesOf(locale)).first;
  return it->second;
}

// The month names of the languages a screen is most often mixed with, with the language of each.
const std::map<std::string, std::string>& otherMonthNames() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> all;
    for (const char* id : {"en_US", "de_DE", "fr_FR", "es_ES", "it_IT", "nl_NL", "ar"})
      for (const auto& name : cachedDatesOf(Locale(id)).monthNames)
        all.emplace(name, id);
    return all;
  }();
  return names;
}

// The words of the text, split at white space and at the punctuation that sits beside a date's
// parts.
std::vector<std::string> dateWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '(' || c == ')' ||
        (c == '.' && !word.empty() && !isAsciiDigits(word))) {
      if (!word.empty())
        words.push_back(word);
      word.clear();
      continue;
    }
    word += c;
  }
  if (!word.empty())
    words.push_back(word);
  for (auto& w : words)
    while (!w.empty() && (w.back() == '.' || w.back() == ':'))
      w.pop_back();
  return words;
}

bool isDayOrYear(const std::string& word) {
  return isAsciiDigits(word) && (word.size() <= 2 || word.size() == 4);
}

std::string numberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// A tick's number and what follows it ("%", " kg"); nullopt for a text that is no number.
std::optional<std::pair<double, std::string>> tickNumber(const std::string& raw) {
  const std::string text = asciiDigitsOf(raw);
  static const std::regex number(
      R"(^\s*([-+\xE2\x88\x92]?)\s*([0-9]+(?:[.,][0-9]+)?)\s*(\S{0,6})\s*$)");
  std::smatch m;
  if (!std::regex_match(text, m, number))
    return std::nullopt;
  std::string digits = m[2].str();
  std::replace(digits.begin(), digits.end(), ',', '.');
  const std::string suffix = m[3].str();
  if (!suffix.empty() && std::isdigit(static_cast<unsigned char>(suffix[0])))
    return std::nullopt;
  double value = std::strtod(digits.c_str(), nullptr);
  if (!m[1].str().empty() && m[1].str() != "+")
    value = -value;
  return std::make_pair(value, suffix);
}

}  // namespace

ShippedTexts::ShippedTexts(std::map<std::string, std::map<std::string, std::string>> tables)
    : tables_(std::move(tables)) {
  for (const auto& [language, table] : tables_)
    for (const auto& [key, text] : table)
      if (auto trimmed = shippedTrimmed(text); !trimmed.empty())
        byText_.emplace(trimmed, std::make_pair(language, key));
}

std::optional<std::string> ShippedTexts::text(const std::string& language,
                                              const std::string& key) const {
  auto table = tables_.find(language);
  if (table == tables_.end())
    return std::nullopt;
  auto it = table->second.find(key);
  return it == table->second.end() ? std::nullopt : std::optional<std::string>(it->second);
}

ShippedTexts ShippedTexts::fromBundle(const Bundle& bundle) {
  std::map<std::string, std::map<std::string, std::string>> tables;
  for (const auto& language : bundle.localizations()) {
    auto text = files::readText(bundle.resourcePath() / (language + ".lproj") / "Localizable.json");
    if (!text)
      continue;
    auto json = Json::parse(*text);
    if (!json || !json->asDictionary())
      continue;
    auto& table = tables[language];
    for (const auto& [key, value] : *json->asDictionary())
      if (value.isString())
        table[key] = value.stringOr("");
  }
  return ShippedTexts(std::move(tables));
}

std::optional<std::pair<std::string, std::string>> ShippedTexts::foreignOrigin(
    const std::string& text,
    const std::string& language) const {
  auto own = tables_.find(language);
  if (own == tables_.end() || text.empty())
    return std::nullopt;
  auto [first, last] = byText_.equal_range(shippedTrimmed(text));
  // key -> the other languages that ship the text for it
  std::map<std::string, std::string> origins;
  for (auto it = first; it != last; ++it) {
    const auto& [otherLanguage, key] = it->second;
    if (otherLanguage == language)
      return std::nullopt;  // one of the screen language's own texts
    auto ownText = own->second.find(key);
    if (ownText == own->second.end() || shippedTrimmed(ownText->second).empty() ||
        shippedTrimmed(ownText->second) == shippedTrimmed(text))
      continue;
    // One word in the script the screen's language writes this text in is a word of that
    // language as well ("EKG", "Normal" on an English screen), not another language's text.
    const std::string word = shippedTrimmed(text);
    if (word.find_first_of(" \t\n") == std::string::npos && shippedScriptOf(word) != 0 &&
        shippedScriptOf(word) == shippedScriptOf(ownText->second))
      continue;
    auto& languages = origins[key];
    languages += (languages.empty() ? "" : " and ") + otherLanguage;
  }
  if (origins.empty())
    return std::nullopt;
  return std::make_pair(origins.begin()->second, origins.begin()->first);
}

std::optional<std::string> dateFault(const std::string& raw, const Locale& locale) {
  const std::string text = asciiDigitsOf(raw);
  if (text.find_first_of("0123456789") == std::string::npos)
    return std::nullopt;
  const LocaleDates& dates = cachedDatesOf(locale);
  const std::string& name = locale.identifier();

  // Numeric dates with a four-digit year: the other two parts in the locale's order and with its
  // separator.
  static const std::regex numeric(
      R"((^|[^0-9A-Za-z./-])([0-9]{1,4})([./-])([0-9]{1,2})\3([0-9]{1,4})([^0-9A-Za-z/-]|$))");
  for (std::sregex_iterator it(text.begin(), text.end(), numeric), end; it != end; ++it) {
    const auto& m = *it;
    const std::string a = m[2].str(), b = m[4].str(), c = m[5].str();
    const char separator = m[3].str()[0];
    const bool yearFirst = a.size() == 4, yearLast = c.size() == 4;
    if (yearFirst == yearLast || (yearFirst && c.size() > 2) || (yearLast && a.size() > 2))
      continue;
    const int first = std::stoi(yearFirst ? b : a), second = std::stoi(yearFirst ? c : b);
    if (first < 1 || second < 1 || first > 31 || second > 31 || (first > 12 && second > 12))
      continue;
    const std::string shown = m[2].str() + separator + b + separator + c;
    const std::string localeOrder = dates.order;
    const bool localeYearFirst = !localeOrder.empty() && localeOrder[0] == 'Y';
    // The order the text can be read in: the part above 12 is the day.
    std::string textOrder;
    if (first > 12)
      textOrder = yearFirst ? "YDM" : "DMY";
    else if (second > 12)
      textOrder = yearFirst ? "YMD" : "MDY";
    if (!textOrder.empty() && textOrder != localeOrder)
      return "the date \"" + shown + "\" reads " + textOrder + "; " + name + " writes " +
             localeOrder;
    if (yearFirst != localeYearFirst && separator != '-')
      return "the date \"" + shown + "\" puts the year " + (yearFirst ? "first" : "last") + "; " +
             name + " writes " + localeOrder;
    if (separator != dates.separator && !(yearFirst && separator == '-'))
      return "the date \"" + shown + "\" is written with \"" + std::string(1, separator) + "\"; " +
             name + " writes \"" + std::string(1, dates.separator) + "\"";
  }

  // Month names beside a day or a year: the locale's own, in its order of day and month.
  const auto words = dateWords(text);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.size() < 3)
      continue;
    const bool dayAfter = i + 1 < words.size() && isDayOrYear(words[i + 1]);
    const bool dayBefore = i > 0 && isDayOrYear(words[i - 1]);
    if (!dayAfter && !dayBefore)
      continue;
    if (!dates.monthNames.count(word)) {
      auto other = otherMonthNames().find(word);
      if (other != otherMonthNames().end() &&
          Locale(other->second).languageCode() != locale.languageCode())
        return "the month \"" + word + "\" is named as " + other->second + " names it, not as " +
               name + " does";
      continue;
    }
    const bool dayNumberAfter = dayAfter && words[i + 1].size() <= 2;
    const bool dayNumberBefore = dayBefore && words[i - 1].size() <= 2;
    if (dayNumberAfter && !dayNumberBefore && !dates.monthBeforeDay)
      return "\"" + word + " " + words[i + 1] + "\" puts the month before the day; " + name +
             " writes the day first";
    if (dayNumberBefore && !dayNumberAfter && dates.monthBeforeDay)
      return "\"" + words[i - 1] + " " + word + "\" puts the day before the month; " + name +
             " writes the month first";
  }
  return std::nullopt;
}

std::optional<std::string> negativeValueFault(const std::string& raw) {
  const std::string text = asciiDigitsOf(raw);
  // A minus sign ("-" or U+2212) straight before the number, not after a digit, letter or
  // another date or range part.
  static const std::regex duration(
      R"((^|[^0-9A-Za-z.:/\-])(-|\xE2\x88\x92)([0-9]+(?:[.,][0-9]+)?)\s?(h|hr|hrs|min|mins|s|sec|secs|hours?|minutes?|seconds?|days?)(?![A-Za-z]))");
  static const std::regex clock(
      R"((^|[^0-9A-Za-z.:/\-])(-|\xE2\x88\x92)[0-9]{1,2}:[0-9]{2}(?![0-9]))");
  static const std::regex count(R"(\((-|\xE2\x88\x92)[0-9]+\))");
  std::smatch m;
  if (std::regex_search(text, m, duration) && std::strtod(m[3].str().c_str(), nullptr) > 0)
    return "a negative duration \"" + m.str(0).substr(m[1].length()) + "\"";
  if (std::regex_search(text, m, clock) && m.str(0).find_first_of("123456789") != std::string::npos)
    return "a negative duration \"" + m.str(0).substr(m[1].length()) + "\"";
  if (std::regex_search(text, m, count) && m.str(0).find_first_of("123456789") != std::string::npos)
    return "a negative count \"" + m.str(0) + "\"";
  return std::nullopt;
}

std::optional<std::string> axisTicksFault(const std::vector<std::pair<double, std::string>>& ticks,
                                          bool percentages) {
  if (ticks.size() < 3)
    return std::nullopt;
  std::vector<std::pair<double, double>> points;  // position, value
  std::optional<std::string> unit;
  for (const auto& [position, text] : ticks) {
    auto number = tickNumber(text);
    if (!number || (unit && *unit != number->second))
      return std::nullopt;
    unit = number->second;
    points.emplace_back(position, number->first);
  }
  std::sort(points.begin(), points.end());
  std::vector<double> steps;
  for (size_t i = 1; i < points.size(); ++i) {
    const double by = points[i].second - points[i - 1].second;
    if (points[i].first - points[i - 1].first < 1 || by == 0)
      return std::nullopt;
    steps.push_back(by);
  }
  // An axis runs one way: up or down the screen.
  const bool rising = steps.front() > 0;
  for (double step : steps)
    if ((step > 0) != rising)
      return std::nullopt;
  std::string shown;
  for (const auto& p : points)
    shown += (shown.empty() ? "" : ", ") + numberText(p.second);
  std::vector<std::string> faults;
  const double highest = std::max(points.front().second, points.back().second);
  if ((percentages || *unit == "%") && highest > 100 + 1e-9)
    faults.push_back("an axis of percentages runs to " + numberText(highest));
  bool even = true;
  for (double step : steps)
    even = even && std::abs(step - steps.front()) <= std::abs(steps.front()) * 0.01;
  if (!even) {
    std::string by;
    for (double step : steps)
      by += (by.empty() ? "" : ", ") + numberText(std::abs(step));
    faults.push_back("its ticks are not evenly spaced (steps " + by + ")");
  } else {
    const double step = std::abs(steps.front());
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    bool round = false;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
      round = round || std::abs(mantissa - m) < 1e-6;
    if (!round)
      faults.push_back("its ticks step by " + numberText(step) + ", not a round step");
  }
  if (faults.empty())
    return std::nullopt;
  std::string all;
  for (const auto& fault : faults)
    all += (all.empty() ? "" : "; ") + fault;
  return all + " (ticks " + shown + ")";
}

std::vector<std::string> axisFaults(const std::vector<PlacedText>& texts) {
  std::vector<const PlacedText*> numbers;
  bool percentages = false;
  static const std::regex percentage(R"([0-9]\s?%)");
  for (const auto& t : texts) {
    if (tickNumber(t.text))
      numbers.push_back(&t);
    percentages = percentages || std::regex_search(asciiDigitsOf(t.text), percentage);
  }
  std::vector<std::set<const PlacedText*>> columns;
  // Columns by each edge: texts whose left edge, right edge or middle lie within 1.5 pt of each
  // other's.
  for (int edge = 0; edge < 3; ++edge) {
    auto x = [edge](const PlacedText* t) {
      return edge == 0 ? t->rect.minX() : edge == 1 ? t->rect.maxX() : t->rect.midX();
    };
    std::vector<const PlacedText*> sorted = numbers;
    std::sort(sorted.begin(), sorted.end(),
              [&](const PlacedText* a, const PlacedText* b) { return x(a) < x(b); });
    for (size_t i = 0; i < sorted.size();) {
      size_t j = i + 1;
      while (j < sorted.size() && x(sorted[j]) - x(sorted[j - 1]) <= 1.5)
        ++j;
      std::set<const PlacedText*> column(sorted.begin() + long(i), sorted.begin() + long(j));
      i = j;
      std::set<long> heights;
      for (const PlacedText* t : column)
        heights.insert(std::lround(t->rect.midY()));
      if (column.size() >= 3 && heights.size() == column.size())
        columns.push_back(std::move(column));
    }
  }
  // A column within a longer one (the ticks of one width, left-aligned) is judged with it.
  std::vector<std::string> faults;
  for (size_t i = 0; i < columns.size(); ++i) {
    bool within = false;
    for (size_t j = 0; j < columns.size() && !within; ++j)
      within = j != i && columns[j].size() >= columns[i].size() &&
               std::includes(columns[j].begin(), columns[j].end(), columns[i].begin(),
                             columns[i].end()) &&
               (columns[j].size() > columns[i].size() || j < i);
    if (within)
      continue;
    std::vector<std::pair<double, std::string>> ticks;
    for (const PlacedText* t : columns[i])
      ticks.emplace_back(t->rect.midY(), t->text);
    if (auto fault = axisTicksFault(ticks, percentages))
      if (std::find(faults.begin(), faults.end(), *fault) == faults.end())
        faults.push_back(*fault);
  }
  return faults;
}

}  // namespace platform::ui
