// DiscardedReadingCell: the row of the discarded-reading list (reuse identifier
// "DiscardedReadingCell"). Row 0 selects all; every further row shows one discarded weight reading
// with its weight text, its date-and-time title and a display-only check box.
// This holds the cell's content: the two text builders of its labels. The neighbours they ask (the
// signed-in user's weight unit, localised texts, the weight conversion, the app's language, the
// 24-hour choice and the time-of-day conversion) come in through an Environment, wired by the
// screen that shows the list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantaline {

// One run of styled text: the text with its font and, where set, its baseline offset. A run
// without a font is plain text.
struct StyledRun {
  std::string text;
  std::string fontName;
  double fontSize = 0;
  std::optional<double> baselineOffset;
  friend bool operator==(const StyledRun&, const StyledRun&) = default;
};
using StyledText = std::vector<StyledRun>;

class DiscardedReadingCell {
 public:
  static constexpr const char* reuseIdentifier = "DiscardedReadingCell";
  static constexpr const char* selectedImageName = "CheckboxSelected";
  static constexpr const char* deselectedImageName = "CheckboxDeselected";
  static constexpr const char* titleFontName = "Lato-Bold";
  static constexpr double titleFontSize = 15;

  struct Environment {
    // The signed-in user's weight unit ("lbs", "kg" or "st"), or nothing without a profile.
    std::function<std::optional<std::string>()> currentWeightUnit;
    // The localised text of a key ("def_kg").
    std::function<std::string(const std::string&)> localized;
    // Weight conversion between unit ids (0x2003 kg, 0x2010 lb, 0x2020 st) with a unit flag.
    std::function<float(float input, int fromUnit, int toUnit, int unitFlag)> conversionKgLbsStLb;
    // The app's language code ("en-US").
    std::function<std::string()> appLocalizedLanguage;
    // The user's 24-hour time choice, if any.
    std::function<std::optional<bool>()> is24HourTime;
    // A displayed time of day in the 24-hour or 12-hour form for the app's language.
    std::function<std::string(const std::string& time,
                              std::optional<bool> to24Hour,
                              const std::string& localeIdentifier)>
        convertTimeString;
  };

  // The weight label of a reading of `measurement` kilograms: the number in the user's unit and
  // the unit's label ("--" without a profile); in stones, whole stones and remaining pounds.
  static StyledText weightText(double measurement, const Environment& environment);

  // The title of a reading taken at `startDate` (milliseconds since 1970) and stored with
  // `timeZone` (its offset from GMT in seconds, as text): the date at that offset in the app's
  // language, ", ", and the time of day in the phone's current zone.
  static std::string dateTimeText(int64_t startDate,
                                  const std::string& timeZone,
                                  const Environment& environment);

  // The check-box image of a row: row 0 is selected when every reading is; a reading row when its
  // reading is among the selected.
  static const char* checkBoxImageName(bool selected) {
    return selected ? selectedImageName : deselectedImageName;
  }
};

}  // namespace vantaline
