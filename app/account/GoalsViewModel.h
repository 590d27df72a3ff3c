// GoalsViewModel: the health goals while a screen edits them: the daily steps, the sleep (minutes),
// the goal weight and the blood-pressure pair. It loads the signed-in user's stored goals once,
// converts the goal weight between kilograms, pounds and stones, tells whether the edited goals
// differ from the stored ones, checks each goal against its limits ("PersonalMetricRanges"; the
// pressure limits are fixed) and stores the blood-pressure goal. One per screen, main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "data/UserGoals.h"
#include "platform/foundation/Error.h"
#include "ui/UnitConversions.h"

namespace vantaline {

class GoalsViewModel {
 public:
  // Loads the stored goals: without a record every goal stays 0 or absent.
  GoalsViewModel();

  int64_t stepsValue = 0;
  // Minutes.
  double sleepValue = 0;
  // Pounds while the unit is pounds, else kilograms (in stones mode too).
  double weightValue = 0;
  std::optional<int64_t> systolicValue;
  std::optional<int64_t> diastolicValue;
  // "kg", "lbs" or "st".
  std::string weightUnitValue = "kg";
  int cellType = 0;
  // The unit's label and kind.
  std::pair<std::string, UnitType> weightUnit;
  // The record found at creation.
  std::optional<UserGoals> userGoals;

  // Pounds mode: the kilograms held become pounds (2 decimals); other units keep kilograms.
  void convertWeightToDisplayUnit();
  // Against the stored record read again; false without one. An absent pressure value is no
  // change.
  bool hasChanges() const;
  double weightInKilograms() const;
  // Segments 1 pounds, 2 kilograms, 3 stones: sets the unit and answers its label.
  std::string selectWeightUnit(int segmentIndex);
  // Both values present, systolic 60-230 and diastolic 40-160; else the message of the first
  // failing rule.
  std::pair<bool, std::optional<std::string>> validateBloodPressure() const;
  // The pressure values present replace the stored ones; the rest of the record is kept. Stored
  // unsynced; a save that fails is answered as the error (logged).
  platform::Result<UserGoals> saveBloodPressureGoal() const;

  // "steps" entry of "PersonalMetricRanges" ("minCount", "maxCount"); 0 when missing.
  static int64_t stepsLimit(const std::string& key);
  static std::optional<std::string> stepsErrorMessage(int64_t steps);
  // The weight in kilograms for kilograms and stones, in pounds for pounds.
  static std::optional<std::string> weightGoalErrorMessage(UnitType unit, double weight);
  // "targetSleep" of "DefaultAppSettings-Prod", in minutes; none when missing.
  static std::optional<int64_t> defaultSleepTarget();
  // The labels of the weight units, looked up once.
  static std::string poundLabel();
  static std::string kilogramLabel();
  static std::string stoneLabel();

 private:
  std::optional<UserGoals> storedGoals() const;
};

}  // namespace vantaline
