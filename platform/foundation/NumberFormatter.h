// NumberFormatter: numbers as text and back in a locale's conventions. Styles as the platform
// has them: none (whole numbers, no grouping), decimal (up to three fraction digits, grouping on)
// percent (the value times 100 with "%") and ordinal (a whole number as an ordinal in the locale's
// words: "1st", "2nd" in English; reading is not offered and gives none). Setting a style resets
// the digit counts and grouping to that style's; set them afterwards to change them. Rounding is
// half-even unless set. Reading is strict: the whole text must be a number in the formatter's form.
// One formatter may be used from several threads at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Locale.h"

namespace platform {

class NumberFormatter {
 public:
  enum class Style { none, decimal, percent, ordinal };
  enum class RoundingMode { ceiling, floor, down, up, halfEven, halfDown, halfUp };

  // The current locale, style none.
  NumberFormatter();
  ~NumberFormatter();
  NumberFormatter(const NumberFormatter&) = delete;
  NumberFormatter& operator=(const NumberFormatter&) = delete;

  Style numberStyle() const;
  void setNumberStyle(Style style);
  Locale locale() const;
  void setLocale(Locale locale);
  int minimumFractionDigits() const;
  void setMinimumFractionDigits(int digits);
  int maximumFractionDigits() const;
  void setMaximumFractionDigits(int digits);
  int minimumIntegerDigits() const;
  void setMinimumIntegerDigits(int digits);
  bool usesGroupingSeparator() const;
  void setUsesGroupingSeparator(bool uses);
  RoundingMode roundingMode() const;
  void setRoundingMode(RoundingMode mode);
  // The decimal separator: the one set, else the locale's ("." in "en_US", "," in "de_DE").
  std::string decimalSeparator() const;
  // Replaces the locale's decimal separator for formatting and reading.
  void setDecimalSeparator(std::string separator);

  std::string string(double number) const;
  std::optional<double> number(std::string_view text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
