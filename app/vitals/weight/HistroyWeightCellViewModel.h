// HistroyWeightCellViewModel (spelt so): the texts the weight screens show for one reading: the
// weight in the signed-in user's unit, BMI and its band, resting metabolism, visceral fat, the
// body-fat and skeletal-muscle percentages, the reading's time and date at its own offset, and
// its note. Made once per reading; the texts are not refreshed afterwards.
//
// Display numbers: a whole value prints as its integer digits (70), any other value is rounded to
// two decimals (halves away from zero) and printed in its shortest form with at least one decimal
// (70.25, 70.5, 70.004 as 70.0); with a locale whose decimal separator is "," every "." becomes
// ",".
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "data/Weight.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/UiTypes.h"

namespace vantaline {

class HistroyWeightCellViewModel {
 public:
  HistroyWeightCellViewModel() = default;
  explicit HistroyWeightCellViewModel(const std::optional<Weight>& weight);
  virtual ~HistroyWeightCellViewModel() = default;

  std::optional<Weight> weight;
  std::optional<platform::graphics::AttributedString> weightText;
  std::optional<std::string> weightValueString;
  std::string BMIText;
  std::string readingTime;
  std::string readingDateTime;
  std::string weightCategory;
  std::string restingMetabolism;
  std::string visceralFatLevel;
  std::string bodyFatPercentage;
  std::string skeletalMusclePercentage;
  std::string notes;
  bool isManual = false;
  std::string readingAppType = "TDM";
  // The list row shown expanded, as the extended history's row last learnt it.
  std::optional<platform::ui::IndexPath> modelExpandedTag;

  virtual std::string readingTimeText();
  virtual std::string readingDateTimeText();
  // The weight and its unit label; with storeValueString the plain number goes to
  // weightValueString (kilograms for stone users). Also copies the reading's note.
  virtual platform::graphics::AttributedString weightAttributedText(bool storeValueString);
  virtual std::string bmiText();
  virtual std::string weightCategoryText();
  virtual std::string restingMetabolismText();
  virtual std::string bodyFatPercentageText();
  virtual std::string skeletalMusclePercentageText();
  virtual std::string visceralFatLevelText();
  virtual std::string dateTimeText();

  enum class Measure { restingMetabolism, visceralFatLevel, bodyFatPercentage, skeletalMuscle };
  std::string measurementText(Measure measure) const;
  std::string percentageText(Measure measure) const;

  // The value rounded to `decimals` places, halves away from zero.
  static double roundedTo(double value, int decimals);
  // The whole stones and the pounds beyond them of a weight in kilograms, the pounds rounded to
  // one decimal; pounds that round up to 14 make one more stone ("11 st 0 lb", not "10 st 14 lb").
  static std::pair<double, double> stonesAndPounds(double kilograms);
  // The display-number rule above.
  static std::string displayNumber(double value);
  // The same with the separator choice made by the caller (for many numbers at once).
  static std::string displayNumber(double value, bool decimalComma);
  // The signed-in user's weight unit: "kg", "lbs" or "st" ("kg" without a profile).
  static std::string weightUnit();
  // Whether the current locale's decimal separator contains ",".
  static bool usesDecimalComma();
};

}  // namespace vantaline
