/*
 * Turns loosely typed dictionary values into plain numbers, texts and rows, giving a default
 * wherever the type does not fit. Each reader tests the type before it converts. Cutting a double
 * down to an integer goes through wholeNumber(), which holds the range check, and the two text
 * functions hand a double on to formatters defined elsewhere.
 */
#include "vitals/activity/ActivityValues.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/UploadFields.h"
#include "platform/foundation/NumberFormatter.h"
#include "ui/DisplayFormat.h"

namespace vantaline::activityvalues {

int64_t integer(const platform::Dictionary& d, const char* key) {
  const platform::Value& v = d.get(key);
  return v.isInteger() && !v.isBool() ? v.longLongValue() : 0;
}

double number(const platform::Dictionary& d, const char* key) {
  const platform::Value& v = d.get(key);
  if (!v.isNumber() || v.isBool())
    return 0;
  const double out = v.doubleValue();
  return std::isfinite(out) ? out : 0;
}

int64_t truncatedNumber(const platform::Dictionary& d, const char* key) {
  const platform::Value& v = d.get(key);
  // Integers skip the detour through double, which would round values beyond 2^53.
  if (v.isInteger() && !v.isBool())
    return v.longLongValue();
  return wholeNumber(number(d, key)).value_or(0);
}

std::optional<std::string> text(const platform::Dictionary& d, const char* key) {
  const platform::Value& v = d.get(key);
  if (!v.isString())
    return std::nullopt;
  return v.stringValue();
}

std::optional<int64_t> textInteger(const platform::Dictionary& d, const char* key) {
  const auto value = text(d, key);
  if (!value)
    return std::nullopt;
  const std::string& s = *value;
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    negative = s[i++] == '-';
  int64_t out = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    // Each digit is added with its sign already applied, so "-9223372036854775808" parses although
    // its positive counterpart would overflow. "-12x" goes 0, -1, -12 and stops at the x.
    const int64_t digit = s[i] - '0';
    if (__builtin_mul_overflow(out, int64_t{10}, &out) ||
        __builtin_add_overflow(out, negative ? -digit : digit, &out))
      return 0;
  }
  return out;
}

std::vector<std::vector<int64_t>> integerRows(const platform::Value& value) {
  std::vector<std::vector<int64_t>> rows;
  const auto* list = value.asArray();
  if (!list)
    return rows;
  for (const auto& row : *list) {
    const auto* members = row.asArray();
    if (!members)
      continue;
    std::vector<int64_t> out;
    for (const auto& member : *members)
      if (member.isInteger() && !member.isBool())
        out.push_back(member.longLongValue());
    rows.push_back(std::move(out));
  }
  return rows;
}

std::string doubleText(double value) {
  return shortestDecimalText(value);
}

std::optional<int64_t> wholeNumber(double value) {
  const double whole = std::trunc(value);
  // Both limits are exact doubles: -2^63 still fits an int64_t and 2^63 no longer does, hence <
  // below and >= above.
  if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
    return std::nullopt;
  return static_cast<int64_t>(whole);
}

std::optional<std::string> groupedWholeSteps(double value) {
  return wholeCountText(value);
}

}  // namespace vantaline::activityvalues
