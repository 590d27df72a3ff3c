// DisplayFormat: the one way the app writes counts, decimals, durations, times of day, months and
// weights for the user, so that a chart label, a list row and a message on one screen agree.
//
// - Digits are Western in every language (the translated texts carry Western digits too), also in
//   the dates and times written in the app language ("ar" writes "8:00 ص", never "٨:٠٠ ص").
// - Counts are whole numbers grouped by thousands with "," ("12,000", "4,200", "320").
// - Decimals carry at most the digits asked for, trailing zeros dropped ("71.6", "72"), with the
//   phone's decimal separator ("71,6" where it writes ","), no grouping.
// - A sum of money carries two decimals ("10.00", "3.14", "7.50"), with the phone's decimal
//   separator.
// - A count with its noun takes the singular form for one ("1 reading", "2 readings").
// - Durations are hours and minutes, "7h 5min", "8h", "45min", also on a bar or a tooltip (a
//   clock's "7:05" would read as a time of day).
// - A time of day follows the user's 12- or 24-hour choice ("9:05 PM", "21:05").
// - A day with its time of day is one text in the language's order and join: "Mar 04, 2024,
//   9:00 AM", "2024年3月04日 午前9:00".
// - A month is written as the app language writes a month and its year ("November 2023").
// - A weight stands one blank before its unit: "71.6 kg", "171.7 lb", "11 st 4 lb" (whole stones,
//   and pounds to a tenth where they have one).
// - A label before its value ends in a colon with no blank before it ("Date:", "Pulse:").
// - A list of items is written with the language's comma and a blank ("8:00 AM, 8:00 PM"; Arabic
//   "،").
// Main thread (the language and the user's settings are read on each call).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "ui/UnitConversions.h"

namespace vantaline {

// The locale dates and times are written in: the app language with Western digits.
platform::Locale displayLocale(const std::string& language);
// The same for the app language.
platform::Locale displayLocale();
// The locale of a time wheel for the user's 12- or 24-hour choice: the app language's (Western
// digits) when that language writes such a clock itself, so that an Arabic wheel says "ص" and
// "م"; otherwise a locale that writes it ("en_US_POSIX" for 12 hours, "fr_FR" for 24).
platform::Locale timeWheelLocale(bool twentyFourHour);

// "12,000"; negative counts keep their sign ("-1,500").
std::string countText(int64_t count);
// The whole part of a finite value as a count; none for a value that is not finite or beyond
// the 64-bit range.
std::optional<std::string> wholeCountText(double value);
// The value rounded (halves away from zero) to at most `fractionDigits` decimals, trailing zeros
// dropped, with the phone's decimal separator; "--" for a value that is not finite.
std::string decimalText(double value, int fractionDigits);
// The sum rounded (halves away from zero) to cents, always with two decimals, with the phone's
// decimal separator; "--" for a value that is not finite.
std::string moneyText(double amount);
// The localised format of `oneKey` for a count of one, else of `otherKey`, with the count put in
// for its "%@".
std::string countedText(int64_t count, const std::string& oneKey, const std::string& otherKey);

// "7h 5min" for 425 minutes, "8h" for whole hours, "45min" below an hour, "0min" for none;
// "--" below 0.
std::string durationText(int64_t minutes);
// The same as numbers and their units, for texts that set the two apart: {"7", "h"}, {"5", "min"}.
struct DurationPart {
  std::string number;
  std::string unit;
};
std::vector<DurationPart> durationParts(int64_t minutes);

// The label with its colon: "Date:".
std::string labelText(const std::string& label);
// The items in their order, each after the first following the app language's comma and a
// blank; empty items are left out.
std::string listText(const std::vector<std::string>& items);

// The time of day in the zone of that offset from GMT (the phone's zone when none is given), in
// the user's 12- or 24-hour choice and the app language.
std::string timeOfDayText(platform::Date date, std::optional<int> secondsFromGMT = std::nullopt);
// The day ("MMM dd, yyyy" as the app language writes it) and the time of day (timeOfDayText) of the
// date in the zone of that offset from GMT (the phone's zone when none is given), joined as the
// app language joins a day and its time.
std::string dateAndTimeText(platform::Date date, std::optional<int> secondsFromGMT = std::nullopt);
// A day and a time of day already written, joined as the app language joins them.
std::string dayAndTimeText(const std::string& day, const std::string& time);
// The month and year of the date in the phone's zone: "November 2023" (the calendar year, also
// in a January whose week belongs to the year before).
std::string monthYearText(platform::Date date);

// The unit a weight is written in, from the profile's unit texts ("kg", "lbs" or "lb", "st").
UnitType weightUnitType(const std::string& profileUnit);
// A weight given in kilograms, written in the unit (kilograms and pounds to a tenth).
std::string weightText(double kilograms, UnitType unit);
// A weight given in pounds, written in the unit (the limits of the weight fields are kept in
// pounds).
std::string weightTextFromPounds(double pounds, UnitType unit);
// The range of a weight field in its unit, from limits in pounds, with the bounds rounded inwards
// to what the field shows (a tenth of a kilogram, a whole pound or stone-and-pound): every value
// the message names is one the field accepts.
struct WeightLimits {
  UnitType unit = UnitType::kilogram;
  double low = 0;   // in the unit: kilograms, pounds, or pounds for stones too
  double high = 0;  // (a stone field is checked in pounds)
  std::string lowText;
  std::string highText;
  bool contains(double valueInUnit) const;
};
WeightLimits weightLimits(double lowPounds, double highPounds, UnitType unit);
// "Enter a weight between 22.7 kg and 199.5 kg." in the unit's message ("def_weight_kg_error",
// "def_weight_lbs_error", "def_weight_stone_error_message").
std::string weightLimitsMessage(const WeightLimits& limits);

}  // namespace vantaline
