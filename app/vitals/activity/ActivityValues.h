// ActivityValues: how the activity records read the values of device and cloud dictionaries.
// Every reader gives the field's default (0, empty) for a missing value or one of another type,
// and no conversion can overflow or take a number that is not finite.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Results.h"
#include "platform/foundation/Value.h"

namespace vantaline::activityvalues {

// An integer value (not a bool, a double or a text); 0 otherwise.
int64_t integer(const platform::Dictionary& d, const char* key);
// Any number (bools aside) as a double; 0 otherwise (and for a number that is not finite).
double number(const platform::Dictionary& d, const char* key);
// A number (bools aside) cut toward zero when it is finite and within the 64-bit range; 0
// otherwise.
int64_t truncatedNumber(const platform::Dictionary& d, const char* key);
// A text value, or none.
std::optional<std::string> text(const platform::Dictionary& d, const char* key);
// The leading decimal number of a text value (blanks skipped, optional sign); none for a value
// that is no text, 0 for a text without digits, 0 beyond the 64-bit range.
std::optional<int64_t> textInteger(const platform::Dictionary& d, const char* key);
// A list of integer lists; rows that are not lists, and members that are not integers, are left
// out.
std::vector<std::vector<int64_t>> integerRows(const platform::Value& value);
// A double's decimal text as the platform writes it: the shortest text that reads back as the
// same value, always with a fractional part (85.0, 85.5, 0.0).
std::string doubleText(double value);
// A finite double within the 64-bit integer range, cut toward zero; none otherwise.
std::optional<int64_t> wholeNumber(double value);
// Whole steps with "en-GB" digit grouping ("12,345", any "." written ","); none for a value
// without a whole 64-bit form or when the formatter gives nothing.
std::optional<std::string> groupedWholeSteps(double value);

// The first of `days` that `keep` accepts, read a few rows at a time: the first day usually is the
// one, so the whole list is loaded only when few or none are.
template <class T, class Keep>
std::optional<T> firstKept(const platform::db::Results<T>& days, Keep keep) {
  size_t looked = 0;
  for (size_t window = 8;; window *= 8) {
    const std::vector<T> some = days.prefix(window).toVector();
    for (size_t i = looked; i < some.size(); ++i)
      if (keep(some[i]))
        return some[i];
    if (some.size() < window)
      return std::nullopt;
    looked = some.size();
  }
}

}  // namespace vantaline::activityvalues
