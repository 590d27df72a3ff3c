// OverviewModel: the newest reading of each kind that the daily overview's cards show: the newest
// valid blood-pressure reading, the newest activity day with its steps, calories and distance,
// the newest kept weight, and the texts made from them (weight with unit, BMI, body-composition
// values, sleep length). All are the newest records stored, not those of one day. Each loader
// overwrites only what it found: the blood-pressure reading and the activity fields keep their
// values when nothing is stored, the weight is cleared. A database that cannot be opened counts
// as holding nothing (logged). Main thread.
#pragma once

#include <any>
#include <memory>
#include <optional>

#include "data/Weight.h"
#include "platform/graphics/AttributedString.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class SleepDetailsViewModel;

class OverviewModel {
 public:
  std::optional<double> stepsCount;
  std::optional<double> calories;
  // Kilometres, or miles when the watch settings say so.
  std::optional<double> distance;
  bool isFromAppleHealth = false;
  std::optional<Weight> weightLatestReading;
  // An Activity (a device's day) or a HealthStoreActivity when one was found.
  std::any activityLatestReading;
  std::optional<BloodPressure> bpLatestReading;

  std::optional<BloodPressure> loadLatestBloodPressure();
  void loadLatestActivity();
  void loadLatestWeight();

  // "<number> <unit>": the whole text in "Lato-Regular" 11, the number in 22, both "#0A1F44".
  // Pounds for a "lbs" profile (rounded to one decimal), else kilograms; "--" without a weight.
  platform::graphics::AttributedString weightText() const;
  std::string bmiText() const;
  std::string restingMetabolismText() const;
  std::string bodyFatPercentageText() const;
  std::string skeletalMusclePercentageText() const;
  std::string visceralFatLevelText() const;
  // "--" without a value (no reading) or for a value of 0 or less; else the display number
  // (followed by "%").
  static std::string percentText(std::optional<double> value);
  static std::string plainValueText(std::optional<double> value);

  // The sleep of the newest stored night, whenever it ended (an empty one without any).
  std::shared_ptr<SleepDetailsViewModel> latestSleepDetailsViewModel() const;
  // Hours and minutes in the weight text's sizes; "--" at 22 points without both values.
  platform::graphics::AttributedString sleepText(
      const std::shared_ptr<SleepDetailsViewModel>& viewModel) const;

 private:
  std::optional<double> weightValue(double (Weight::*getter)() const) const;
  // The database the blood-pressure reading was read from, kept open with it so that the cards
  // can tell a reading deleted since.
  std::shared_ptr<platform::db::Database> readingDatabase_;
};

}  // namespace vantaline
