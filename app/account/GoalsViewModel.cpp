/*
 * Holds goals being edited as plain values beside the user's stored record. The constructor copies
 * the record into the fields with the weight still in kilograms, convertWeightToDisplayUnit turns
 * it into the display unit, and weightInKilograms turns it back for comparison. Change checks and
 * saves read the stored record again instead of using the copy made at creation. Limits for steps
 * and weight are looked up when a check runs, while the pressure limits are constants here.
 */
#include "account/GoalsViewModel.h"

#include <cmath>

#include "account/PersonalDetailsViewModel.h"
#include "base/units/Util.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/UnitLabels.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace goalsmodel {

// Both ends of each pressure range are allowed: systolic 60 passes and 59 fails, diastolic 160
// passes and 161 fails.
constexpr int64_t kSystolicLow = 60;
constexpr int64_t kSystolicHigh = 230;
constexpr int64_t kDiastolicLow = 40;
constexpr int64_t kDiastolicHigh = 160;

double rounded(double value, int places) {
  return PersonalDetailsViewModel::roundedTo(value, places);
}

float poundsToKilograms(float pounds) {
  return Util::conversionKgLbsStLb(Util::unitPound, Util::unitKilogram, 0, pounds);
}

float kilogramsToPounds(float kilograms) {
  return Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0, kilograms);
}

// Reads and parses the file again at each call. A missing file, a failed parse and a root that is
// not a dictionary all give nullopt, so callers need one check only. The dictionary is returned as
// a copy because the parsed table ends with this call.
std::optional<platform::Dictionary> bundledDictionary(const char* name) {
  auto path = platform::Bundle::main().pathForResource(name, "plist");
  if (!path)
    return std::nullopt;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isDictionary())
    return std::nullopt;
  return *table->asDictionary();
}

}  // namespace goalsmodel

std::string GoalsViewModel::poundLabel() {
  return unitLabelLb();
}

std::string GoalsViewModel::kilogramLabel() {
  return unitLabelKg();
}

std::string GoalsViewModel::stoneLabel() {
  return unitLabelStone();
}

// The unit starts as pounds although weightValue receives the stored kilograms. Until
// convertWeightToDisplayUnit has run, weightInKilograms would take those kilograms for pounds and
// hasChanges would report a change.
GoalsViewModel::GoalsViewModel() : weightUnit(poundLabel(), UnitType::pound) {
  userGoals = storedGoals();
  if (!userGoals)
    return;
  stepsValue = userGoals->steps();
  sleepValue = static_cast<double>(userGoals->sleepGoal());
  weightValue = userGoals->weight();
  // A stored 0 means no pressure goal: the value stays absent, and validateBloodPressure then asks
  // for it.
  if (userGoals->systolic() >= 1)
    systolicValue = userGoals->systolic();
  if (userGoals->diastolic() >= 1)
    diastolicValue = userGoals->diastolic();
}

// Looks up the record of the current e-mail at each call, so a goal saved since creation is seen.
// The result wraps a detached copy of the record.
std::optional<UserGoals> GoalsViewModel::storedGoals() const {
  auto stored = UserGoals::current(UserProfileManager::currentUserEmail());
  if (!stored)
    return std::nullopt;
  return UserGoals(stored->detachedCopy());
}

// Call it once, while weightValue still holds kilograms. In pounds mode 70 becomes 154.32, and a
// second call would scale that again to about 340.22.
void GoalsViewModel::convertWeightToDisplayUnit() {
  if (weightUnit.second == UnitType::pound)
    weightValue =
        goalsmodel::rounded(goalsmodel::kilogramsToPounds(static_cast<float>(weightValue)), 2);
}

// Rounding to 2 decimals undoes the loss of the trip through pounds: 70 kg is shown as 154.32 lb,
// which converts back to about 69.9985 and rounds to 70 again. Without it an untouched weight
// would differ from the stored one.
double GoalsViewModel::weightInKilograms() const {
  if (weightUnit.second == UnitType::pound)
    return goalsmodel::rounded(goalsmodel::poundsToKilograms(static_cast<float>(weightValue)), 2);
  return weightValue;
}

bool GoalsViewModel::hasChanges() const {
  // A user who has never saved a goal compares with no goals at all (every goal 0), so that the
  // first goal typed can be saved.
  const UserGoals stored = storedGoals().value_or(UserGoals());
  return stepsValue != stored.steps() || weightInKilograms() != stored.weight() ||
         sleepValue != static_cast<double>(stored.sleepGoal()) ||
         (systolicValue && *systolicValue != stored.systolic()) ||
         (diastolicValue && *diastolicValue != stored.diastolic());
}

// Changes the unit only; weightValue is not converted here. An index outside 1 to 3 keeps the
// current unit and answers its label.
std::string GoalsViewModel::selectWeightUnit(int segmentIndex) {
  switch (segmentIndex) {
    case 1:
      weightUnit = {poundLabel(), UnitType::pound};
      weightUnitValue = "lbs";
      break;
    case 2:
      weightUnit = {kilogramLabel(), UnitType::kilogram};
      weightUnitValue = "kg";
      break;
    case 3:
      weightUnit = {stoneLabel(), UnitType::stones};
      weightUnitValue = "st";
      break;
    default:
      break;
  }
  return weightUnit.first;
}

std::pair<bool, std::optional<std::string>> GoalsViewModel::validateBloodPressure() const {
  // The message names the value the user must enter or correct: a systolic value in range with
  // no diastolic one asks for the diastolic value.
  if (!systolicValue || *systolicValue < goalsmodel::kSystolicLow ||
      *systolicValue > goalsmodel::kSystolicHigh)
    return {false, localized("bp_error_message_systolic")};
  if (!diastolicValue || *diastolicValue < goalsmodel::kDiastolicLow ||
      *diastolicValue > goalsmodel::kDiastolicHigh)
    return {false, localized("bp_error_message_diastolic")};
  return {true, std::nullopt};
}

// Starts from the record as it is stored now, not from userGoals, so other goals saved since
// creation are not overwritten. The ranges are not checked here; validateBloodPressure does that.
platform::Result<UserGoals> GoalsViewModel::saveBloodPressureGoal() const {
  UserGoals goals = storedGoals().value_or(UserGoals());
  if (systolicValue)
    goals.setSystolic(*systolicValue);
  if (diastolicValue)
    goals.setDiastolic(*diastolicValue);
  return UserProfileManager::saveUserGoals(std::move(goals));
}

int64_t GoalsViewModel::stepsLimit(const std::string& key) {
  auto ranges = goalsmodel::bundledDictionary("PersonalMetricRanges");
  if (!ranges)
    return 0;
  const platform::Dictionary* steps = ranges->get("steps").asDictionary();
  if (!steps)
    return 0;
  const platform::Value value = steps->get(key);
  // A limit stored as text or as a fraction counts as missing and gives 0.
  return value.isInteger() ? value.longLongValue() : 0;
}

// Both limits are allowed values. If the table is missing, both are 0, so 0 steps passes and any
// other count gets the message.
std::optional<std::string> GoalsViewModel::stepsErrorMessage(int64_t steps) {
  const int64_t low = stepsLimit("minCount");
  const int64_t high = stepsLimit("maxCount");
  if (low <= steps && steps <= high)
    return std::nullopt;
  return Utilities::formatted(localized("goals_daily_steps_error_message"),
                              {std::to_string(low), std::to_string(high)});
}

std::optional<std::string> GoalsViewModel::weightGoalErrorMessage(UnitType unit, double weight) {
  PersonalDetailsViewModel details;
  const int lowPounds = details.weightLimit("minWeightPound");
  const int highPounds = details.weightLimit("maxWeightPound");
  using goalsmodel::rounded;
  // The limits as the message names them are the ones checked; a stone goal is checked in
  // pounds.
  const WeightLimits limits = weightLimits(lowPounds, highPounds, unit);
  // Pounds are rounded to 1 decimal and kilograms to 2 before the check, so 154.36 lb is checked
  // as 154.4. A stone goal arrives in kilograms: 70 is checked as 154.32 lb.
  const double value = unit == UnitType::stones
                           ? rounded(goalsmodel::kilogramsToPounds(static_cast<float>(weight)), 2)
                           : rounded(weight, unit == UnitType::kilogram ? 2 : 1);
  if (limits.contains(value))
    return std::nullopt;
  return weightLimitsMessage(limits);
}

std::optional<int64_t> GoalsViewModel::defaultSleepTarget() {
  auto settings = goalsmodel::bundledDictionary("DefaultAppSettings-Prod");
  if (!settings)
    return std::nullopt;
  const platform::Value value = settings->get("targetSleep");
  // A target that is not an integer is treated like a missing one.
  if (!value.isInteger())
    return std::nullopt;
  return value.longLongValue();
}

}  // namespace vantaline
