/*
 * Checks NumberFormatter in both directions, number to text and text to number. Table rows name a
 * style, a locale and optional extra settings, and a new formatter is built for each row so that
 * no setting carries over to the next. Reading gives an optional, which is empty when the text is
 * refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/foundation/NumberFormatter.h"

using platform::Locale;
using platform::NumberFormatter;
using Style = platform::NumberFormatter::Style;
using Rounding = platform::NumberFormatter::RoundingMode;

TEST(NumberFormatter, FormatsByStyleLocaleAndSettings) {
  struct Case {
    Style style;
    const char* locale;
    // A null entry becomes an empty std::function, which the loop tests before calling, since
    // calling an empty one throws.
    std::function<void(NumberFormatter&)> setUp;
    double value;
    const char* expected;
  } cases[] = {
      {Style::decimal, "en_GB", nullptr, 12345, "12,345"},
      {Style::decimal, "en_US", nullptr, 1234.5678, "1,234.568"},
      {Style::decimal, "de_DE", nullptr, 1234.5, "1.234,5"},
      {Style::decimal, "en_US", nullptr, -0.5, "-0.5"},
      {Style::none, "en_US", nullptr, 1234.5, "1234"},  // half-even
      {Style::none, "en_US", nullptr, 3.5, "4"},
      {Style::none, "en_US", [](auto& f) { f.setRoundingMode(Rounding::halfUp); }, 2.5, "3"},
      {Style::decimal, "en_US", [](auto& f) { f.setMaximumFractionDigits(2); }, 0.125, "0.12"},
      {Style::decimal, "en_US",
       [](auto& f) {
         // 0.125 is exact in binary, so cutting it to two digits is a true tie: half-up gives 0.13
         // here, while the row before, with no rounding mode set, gives 0.12.
         f.setMaximumFractionDigits(2);
         f.setRoundingMode(Rounding::halfUp);
       },
       0.125, "0.13"},
      {Style::decimal, "en_US",
       [](auto& f) {
         // The minimum pads with zeros, so 1 is shown as "1.00"; the maximum keeps it at two
         // digits.
         f.setMinimumFractionDigits(2);
         f.setMaximumFractionDigits(2);
       },
       1, "1.00"},
      {Style::decimal, "en_US", [](auto& f) { f.setMinimumIntegerDigits(2); }, 5, "05"},
      {Style::decimal, "en_US", [](auto& f) { f.setUsesGroupingSeparator(false); }, 12345, "12345"},
      {Style::percent, "en_US", nullptr, 0.256, "26%"},
      {Style::percent, "en_US", [](auto& f) { f.setMaximumFractionDigits(1); }, 0.2567, "25.7%"},
  };
  for (const auto& c : cases) {
    NumberFormatter f;
    f.setNumberStyle(c.style);
    f.setLocale(Locale(c.locale));
    // Runs after the style and locale are set, so the row's own settings are applied on top of
    // them.
    if (c.setUp)
      c.setUp(f);
    EXPECT_EQ(f.string(c.value), c.expected) << c.value << " " << c.locale;
  }
}

TEST(NumberFormatter, ReadsWholeNumbersOnly) {
  NumberFormatter us;
  us.setNumberStyle(Style::decimal);
  us.setLocale(Locale("en_US"));
  EXPECT_EQ(us.number("1,234.5"), 1234.5);
  EXPECT_EQ(us.number("1234.5"), 1234.5);
  EXPECT_EQ(us.number("-2"), -2);
  // The whole text has to be a number: "12abc" starts with a valid 12 and is still refused.
  // Fractions are fine, as 1234.5 above shows.
  for (const char* text : {"", "12abc", "abc", "1.2.3", " "})
    EXPECT_FALSE(us.number(text)) << text;

  NumberFormatter de;
  de.setNumberStyle(Style::decimal);
  de.setLocale(Locale("de_DE"));
  // In German the two marks swap roles: the point groups thousands and the comma starts the
  // fraction.
  EXPECT_EQ(de.number("1.234,5"), 1234.5);
  EXPECT_EQ(de.decimalSeparator(), ",");
  EXPECT_EQ(us.decimalSeparator(), ".");

  NumberFormatter percent;
  percent.setNumberStyle(Style::percent);
  percent.setLocale(Locale("en_US"));
  // Reading a percentage undoes the scaling by 100, so 25% gives 0.25.
  EXPECT_EQ(percent.number("25%"), 0.25);
}

TEST(NumberFormatter, ASetDecimalSeparatorReplacesTheLocales) {
  struct Case {
    const char* locale;
    const char* separator;
    const char* text;
    // Empty where the text must be refused, as for "12.5" when the separator is a comma under
    // en_US.
    std::optional<double> number;
  };
  const Case cases[] = {
      {"en_US", ".", "12.5", 12.5}, {"en_US", ",", "12,5", 12.5}, {"en_US", ",", "12.5", {}},
      {"de_DE", ".", "12.5", 12.5}, {"de_DE", ",", "12,5", 12.5}, {"en_US", ".", "7", 7},
      {"fr_FR", ".", "0.25", 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.separator + " " + c.text);
    NumberFormatter f;
    f.setLocale(Locale(c.locale));
    // Set after the locale, so the separator given here stands in place of the locale's own.
    f.setDecimalSeparator(c.separator);
    EXPECT_EQ(f.decimalSeparator(), c.separator);
    EXPECT_EQ(f.number(c.text), c.number);
  }
  NumberFormatter shown;
  shown.setNumberStyle(Style::decimal);
  shown.setLocale(Locale("en_US"));
  shown.setDecimalSeparator(",");
  EXPECT_EQ(shown.string(2.5), "2,5");
}

TEST(NumberFormatter, OrdinalStyleNamesThePlaceInTheLocale) {
  NumberFormatter formatter;
  formatter.setNumberStyle(NumberFormatter::Style::ordinal);
  formatter.setLocale(Locale("en_US"));
  EXPECT_EQ(formatter.string(1), "1st");
  EXPECT_EQ(formatter.string(2), "2nd");
  EXPECT_EQ(formatter.string(3), "3rd");
  // The suffix does not follow from the last digit alone: 1 gives "1st" but 11 gives "11th".
  EXPECT_EQ(formatter.string(11), "11th");
  EXPECT_EQ(formatter.number("1st"), std::nullopt);
  // The formatter has already produced English text, so this also checks that a later change of
  // locale takes effect.
  formatter.setLocale(Locale("de_DE"));
  EXPECT_EQ(formatter.string(2), "2.");
}
