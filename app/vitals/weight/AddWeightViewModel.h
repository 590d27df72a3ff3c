// AddWeightViewModel: the logic of the manual weight entry: the unit of the user's profile
// ("kg", "st", any other code pounds), the weight field's label, the weight range of the
// "PersonalMetricRanges" table (whole pounds) and its messages, the typing rule (7 characters,
// 2 decimals in kilograms, 1 otherwise) and the record a save stores: a manual reading stamped
// with the chosen day and minute plus the saving moment's seconds, written through the vital-data
// manager, followed by the upload of weight data and the reminders' notice. Main thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "data/Weight.h"
#include "ui/UnitConversions.h"

namespace vantaline {

class AddWeightViewModel {
 public:
  AddWeightViewModel();

  std::pair<std::string, UnitType> weightUnit;
  std::optional<std::string> initialSelectedDate;
  std::optional<std::string> initialSelectedTime;
  double initialSelectedWeight = 0;
  std::optional<std::string> currentSelectedDate;
  std::optional<std::string> currentSelectedTime;
  double currentSelectedWeight = 0;

  // The profile's unit code as the weight screens read it ("lbs", "st", any other text "kg");
  // none without a profile.
  static std::optional<std::string> profileUnit();
  // "weight_add_weight_label" + ":" with the localised caption of the profile's unit (kilograms
  // without a profile).
  std::string weightLabelText() const;
  // The whole number of the "weight" entry of "PersonalMetricRanges"; 0 when missing.
  static int weightRange(const std::string& forKey);
  // The range message for a weight in the unit ("kg"; "st" with the value in pounds; any other
  // code pounds), none inside the range.
  static std::optional<std::string> validateWeight(const std::string& unit, double value);
  // weight / (height in metres)^2 to 2 decimals; -1 without a profile or a readable height.
  static double calculateBMI(double weightInKg);
  // Whether typed text may stand in a weight field: empty, or a number of at most 7 characters
  // printed shortest with at most `decimalPlaces` typed after its separator.
  static bool isValidNumber(const std::string& text, int decimalPlaces);
  // A number in shortest decimal form with the locale's decimal comma where it has one.
  static std::string localeNumber(double value);
  // Stones text and remaining pounds text to pounds (whole stones x 14 plus the fraction x 100).
  static double stonesToPounds(const std::string& stones, double pounds);
  // The record a save would store for the texts, none without a profile.
  std::optional<Weight> makeWeight(const std::string& dateText,
                                   const std::string& timeText,
                                   double weight) const;
  // Stores the record, asks for the weight upload and tells the reminders; false when nothing
  // was stored (no profile, or the write failed).
  bool saveWeight(const std::string& dateText, const std::string& timeText, double weight);
};

}  // namespace vantaline
