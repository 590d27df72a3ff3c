/*
 * Keeps the editable state of the personal details form and converts it to and from the stored
 * UserProfile. populate fills the fields and keeps a detached copy as the baseline. The build
 * methods start again from the profile currently in storage and use that baseline to leave
 * unedited text fields alone, so populate has to run before them. hasChanges compares the form
 * with storage, not with the baseline. One property list of ranges supplies both the picker rows
 * and the limits behind the error messages; lengths are checked in centimetres, while weights
 * arrive in kilograms and are checked in the unit being shown.
 */
#include "account/PersonalDetailsViewModel.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "base/Milliseconds.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/DatePicker.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

namespace pdvm {

using platform::Value;

constexpr const char* kRangesResource = "PersonalMetricRanges";
constexpr const char* kRoutinesResource = "PersonalRoutines";

// The helpers in pdvm that share a name with a static member forward to it, so there is one
// implementation of each rule.
double roundedTo(double x, int places) {
  return PersonalDetailsViewModel::roundedTo(x, places);
}

// The leading decimal number of the text as a 32-bit float (0 when it starts with none).
float leadingFloat(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}

// The leading integer of the text (blanks, an optional sign, digits); 0 without one.
long long leadingInteger(const std::string& text) {
  return std::strtoll(text.c_str(), nullptr, 10);
}

// A stored measurement text counts only when its whole part is not 0.
bool hasMeasurement(const std::string& text) {
  return !text.empty() && leadingInteger(text) != 0;
}

// The shown text of a stored age group: an over-75 text in any language shows in the current one.
std::string normalisedAgeGroup(const std::string& stored) {
  // Number ranges such as "26-35" contain no letter and pass through unchanged. Without this step
  // a label saved in one language would match no option after the phone's language changes.
  return containsLetterAndNumber(stored) ? localized("over_label_75") : stored;
}

// The number text of a value rounded to 2 decimals.
std::string roundedText(double value) {
  return shortestDecimalText(roundedTo(value, 2));
}

// A whole-number entry of a ranges dictionary; none for a missing or fractional one.
std::optional<int> wholeNumber(const platform::Dictionary& dictionary, const std::string& key) {
  const Value* value = dictionary.find(key);
  if (!value || !value->isInteger())
    return std::nullopt;
  return value->intValue();
}

double centimetres(int feet, int inch) {
  return PersonalDetailsViewModel::centimetres(feet, inch);
}

float kilogramsToPounds(float kilograms) {
  return Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0, kilograms);
}

bool isWatchGroup(const std::string& includedGroup) {
  return includedGroup == "336" || includedGroup == "592" || includedGroup == "80";
}

// Unlike leadingInteger, this refuses the whole text when a sign, blank or letter occurs in it.
// "03" gives 0 and then 0 * 10 + 3 = 3. The sum is not checked for overflow, so pass short texts;
// populate passes at most four characters.
std::optional<int> parsedInteger(const std::string& text) {
  if (text.empty())
    return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace pdvm

// Two places are used for 2; any other argument means one place. Halves round away from zero. For
// example 70.456 with 2 places becomes 7045.6, then 7046, then 70.46.
double PersonalDetailsViewModel::roundedTo(double x, int places) {
  const double scale = places == 2 ? 100.0 : 10.0;
  return std::round(x * scale) / scale;
}

// The conversion works in place on a shared HeightUnit: feet and inches are set first, then the
// call fills in centiMeter. feetAndInches uses the same object in the other direction.
double PersonalDetailsViewModel::centimetres(int feet, int inch) {
  auto unit = std::make_shared<HeightUnit>();
  unit->feet = static_cast<float>(feet);
  unit->inch = static_cast<float>(inch);
  Util::conversionCmFeetInch(Util::unitFeetInch, Util::unitCentimetre, unit);
  return unit->centiMeter;
}

HeightUnit PersonalDetailsViewModel::feetAndInches(double centimetresValue) {
  auto unit = std::make_shared<HeightUnit>();
  unit->centiMeter = static_cast<float>(centimetresValue);
  Util::conversionCmFeetInch(Util::unitCentimetre, Util::unitFeetInch, unit);
  return *unit;
}

// These texts double as stored values, so they must stay identical to the ones ageGroupForAge
// returns, including the localized last entry.
std::vector<std::string> ageGroupOptions() {
  return {"18-25", "26-35", "36-45", "46-55", "56-65", "66-75", localized("over_label_75")};
}

// --- Loading

void PersonalDetailsViewModel::populate(const std::optional<UserProfile>& profile) {
  // The picker lists are built before the profile is looked at, so the pickers have rows for a
  // user without a stored profile as well.
  std::tie(strideFeetSource, strideInchSource) = makeSourceLists(MetricType::MetricTypeStride);
  std::tie(heightFeetSource, heightInchSource) = makeSourceLists(MetricType::MetricTypeHeight);
  if (!profile)
    return;
  userProfile = profile;
  // The baseline is a detached copy, so it keeps the values as loaded. writeIfEdited relies on
  // this to tell an edited field from an untouched one.
  loadedProfile_ = UserProfile(profile->detachedCopy());
  // The text is read as a 32-bit float, which widens inexactly: "70.1" becomes about 70.0999985,
  // and rounding to 2 decimals brings back 70.1. The weight below is kept unrounded here and is
  // rounded when it is written or compared.
  strideValue = pdvm::roundedTo(static_cast<double>(pdvm::leadingFloat(profile->stride())), 2);
  heightValue = pdvm::roundedTo(static_cast<double>(pdvm::leadingFloat(profile->height())), 2);
  weightValue = static_cast<double>(pdvm::leadingFloat(profile->weight()));
  hasHeight = pdvm::hasMeasurement(profile->height());
  hasWeight = pdvm::hasMeasurement(profile->weight());
  hasStride = pdvm::hasMeasurement(profile->stride());
  hasDateOfBirth = !profile->dateOfBirth().empty();
  hasGender = !profile->gender().empty();
  dateOfBirthValue = profile->dateOfBirth();
  // Eight characters are read as year, month and day: "19850312" gives 1985, 3 and 12. A text of
  // another length leaves the three parts as they were, and a part that is not all digits becomes
  // none; the date checks then treat the date as incomplete.
  if (dateOfBirthValue.size() == 8) {
    selectedYear = pdvm::parsedInteger(dateOfBirthValue.substr(0, 4));
    selectedMonth = pdvm::parsedInteger(dateOfBirthValue.substr(4, 2));
    selectedDate = pdvm::parsedInteger(dateOfBirthValue.substr(6, 2));
  }
  ageGroup = pdvm::normalisedAgeGroup(profile->ageGroup());
  weightUnitValue = profile->weightUnit();
  isHeightCentimeter = profile->heightUnit() == "cms";
  isStrideCentimeter = profile->strideUnit() == "cms";
  isAutocalculate = profile->strideAuto();
  isGenderMale = profile->gender() == "male";
  // A routine's selectedIndex is 1 for yes, 2 for no and 0 while unanswered. An answer whose key
  // matches no loaded routine is not shown.
  auto& items = routineItems();
  for (const auto& preference : profile->personalPreferences())
    for (auto& item : items)
      if (item->key == preference.key())
        item->selectedIndex = preference.value() ? 1 : 2;
}

// --- Building the profile to save

UserProfile PersonalDetailsViewModel::baseProfile() {
  // The profile is fetched anew for each build, so fields this form does not edit carry over with
  // their current stored values. Working on a detached copy keeps the changes out of the stored
  // object until the caller saves the result. With nothing stored, the build starts from an empty
  // profile.
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!stored)
    return UserProfile();
  return UserProfile(stored->detachedCopy());
}

// Unanswered questions are left out of the map, so they are not recorded as a "no". Index 1 is
// written as 1 and index 2 as 0, the reverse of the mapping in populate.
void PersonalDetailsViewModel::writeRoutineAnswers(UserProfile& profile) {
  std::map<std::string, int64_t> answers;
  for (const auto& item : routineItems())
    if (item->selectedIndex != 0)
      answers[item->key] = item->selectedIndex == 1 ? 1 : 0;
  profile.setPersonalPreferences(answers);
}

void PersonalDetailsViewModel::writeCommonFields(UserProfile& profile) {
  // A value that rounds to 0 is treated as not entered, and the text from the field is written in
  // its place, which may be empty. Otherwise 170.184 is written as "170.18".
  auto measurement = [](double value, const std::string& typed) {
    return pdvm::roundedTo(value, 2) == 0 ? typed : pdvm::roundedText(value);
  };
  writeIfEdited(profile, measurement(heightValue, heightTextFieldString), &UserProfile::height,
                &UserProfile::setHeight);
  writeIfEdited(profile, measurement(weightValue, weightTextFieldString), &UserProfile::weight,
                &UserProfile::setWeight);
  writeIfEdited(profile, measurement(strideValue, strideTextFieldString), &UserProfile::stride,
                &UserProfile::setStride);
  // isGenderMale is a plain bool and reads as female when nothing was chosen, so hasGender has to
  // guard the write. Without it, an unanswered gender would be saved as "female".
  if (hasGender)
    writeIfEdited(profile, isGenderMale ? "male" : "female", &UserProfile::gender,
                  &UserProfile::setGender);
  profile.setStrideAuto(isAutocalculate);
  writeIfEdited(profile, isStrideCentimeter ? "cms" : "feet", &UserProfile::strideUnit,
                &UserProfile::setStrideUnit);
  writeIfEdited(profile, isHeightCentimeter ? "cms" : "feet", &UserProfile::heightUnit,
                &UserProfile::setHeightUnit);
  writeIfEdited(profile, weightUnitValue, &UserProfile::weightUnit, &UserProfile::setWeightUnit);
  writeRoutineAnswers(profile);
}

// Compares the new text with the one loaded by populate and leaves the target alone when they are
// equal. Because the target comes from a fresh fetch, a field that changed in storage while the
// form was open survives unless the user edited it too. The comparison is by text, so the same
// number written differently counts as edited. Without a baseline the text is always set.
void PersonalDetailsViewModel::writeIfEdited(UserProfile& profile,
                                             const std::string& text,
                                             std::string (UserProfile::*loaded)() const,
                                             void (UserProfile::*set)(const std::string&)) const {
  if (loadedProfile_ && ((*loadedProfile_).*loaded)() == text)
    return;
  (profile.*set)(text);
}

// An empty date of birth is skipped here, so the stored one stays. The age group is not written
// either; use buildUserProfileIncludingAgeGroup when the form's age group has to be saved.
UserProfile PersonalDetailsViewModel::buildUserProfile() {
  UserProfile profile = baseProfile();
  writeCommonFields(profile);
  if (!dateOfBirthValue.empty())
    writeIfEdited(profile, dateOfBirthValue, &UserProfile::dateOfBirth,
                  &UserProfile::setDateOfBirth);
  return profile;
}

// Here an emptied date of birth does overwrite the stored one, unlike in buildUserProfile. The age
// group was normalised on loading, so an over-75 label stored in another language differs from the
// baseline and is rewritten in the current language.
UserProfile PersonalDetailsViewModel::buildUserProfileIncludingAgeGroup() {
  UserProfile profile = baseProfile();
  writeCommonFields(profile);
  writeIfEdited(profile, dateOfBirthValue, &UserProfile::dateOfBirth, &UserProfile::setDateOfBirth);
  writeIfEdited(profile, ageGroup, &UserProfile::ageGroup, &UserProfile::setAgeGroup);
  return profile;
}

// Takes just the weight unit and the routine answers from the form. Measurements, date of birth
// and gender stay as stored, even if the form holds other values.
UserProfile PersonalDetailsViewModel::buildWeightUnitProfile() {
  UserProfile profile = baseProfile();
  profile.setWeightUnit(weightUnitValue);
  writeRoutineAnswers(profile);
  return profile;
}

// Fetches the stored profile on each call and stops at the first difference. Without a stored
// profile the answer is false, whatever has been entered.
bool PersonalDetailsViewModel::hasChanges() {
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!stored)
    return false;
  // A stored unit that is neither "cms" nor "feet", such as an empty text, is not counted as a
  // difference. Otherwise an untouched form would report a change just because no unit was stored
  // yet. The weight unit is treated the same way.
  auto unitDiffers = [](const std::string& unit, bool isCentimetre) {
    return (unit == "cms" && !isCentimetre) || (unit == "feet" && isCentimetre);
  };
  if (unitDiffers(stored->heightUnit(), isHeightCentimeter))
    return true;
  const std::string weightUnit = stored->weightUnit();
  if ((weightUnit == "kg" || weightUnit == "lbs" || weightUnit == "st") &&
      weightUnit != weightUnitValue)
    return true;
  if (unitDiffers(stored->strideUnit(), isStrideCentimeter))
    return true;
  // A measurement the user emptied is a change too: the save then stores it as no value.
  auto measurementDiffers = [](bool has, double value, const std::string& storedText) {
    return has ? pdvm::roundedText(value) != storedText : pdvm::hasMeasurement(storedText);
  };
  if (measurementDiffers(hasHeight, heightValue, stored->height()))
    return true;
  if (measurementDiffers(hasWeight, weightValue, stored->weight()))
    return true;
  // The stride is compared by its value without asking hasStride: a value that rounds to 0 stands
  // for an empty text.
  const std::string strideText =
      pdvm::roundedTo(strideValue, 2) == 0 ? "" : pdvm::roundedText(strideValue);
  if (strideText != stored->stride())
    return true;
  if (stored->strideAuto() != isAutocalculate)
    return true;
  if (dateOfBirthValue != stored->dateOfBirth())
    return true;
  // Both sides are normalised, so a change of the phone's language alone does not look like an
  // edit.
  if (pdvm::normalisedAgeGroup(ageGroup) != pdvm::normalisedAgeGroup(stored->ageGroup()))
    return true;
  if (hasGender && (stored->gender().empty() || (stored->gender() == "male") != isGenderMale))
    return true;
  // The list is held in a local variable because first points into it. An unanswered question is
  // skipped, while an answer with no stored counterpart is a change. If a key is stored twice, the
  // first entry decides.
  const auto preferences = stored->personalPreferences();
  for (const auto& item : routineItems()) {
    if (item->selectedIndex != 1 && item->selectedIndex != 2)
      continue;
    const UserPreference* first = nullptr;
    for (const auto& preference : preferences)
      if (preference.key() == item->key) {
        first = &preference;
        break;
      }
    if (!first || first->value() != (item->selectedIndex == 1))
      return true;
  }
  return false;
}

// Tells whether the details a device depends on are present; whether they are within range is
// checked by the error message methods. Category 1 is tested first, so a model in that category is
// never judged by the watch group rule. Other models require nothing.
bool PersonalDetailsViewModel::hasRequiredDetails(const PairDeviceModel& model) const {
  if (model.category == 1)
    return hasHeight && hasDateOfBirth && hasGender;
  if (pdvm::isWatchGroup(model.deviceGroupIncludedGroupIDKey))
    return hasHeight && hasStride && hasWeight;
  return true;
}

// --- Ranges

const std::optional<platform::Dictionary>& PersonalDetailsViewModel::metricsConfigurations() {
  // The outer optional records that loading was tried and the inner one whether it worked. A
  // failed load is therefore remembered too, and the file is not read again.
  if (!metricsConfigurations_)
    metricsConfigurations_ = loadMetricRanges();
  return *metricsConfigurations_;
}

std::optional<platform::Dictionary> PersonalDetailsViewModel::loadMetricRanges() {
  auto path = platform::Bundle::main().pathForResource(pdvm::kRangesResource, "plist");
  if (!path)
    return std::nullopt;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asDictionary())
    return std::nullopt;
  return *parsed->asDictionary();
}

std::optional<platform::Dictionary> PersonalDetailsViewModel::rangeConfiguration(MetricType type) {
  const auto& ranges = metricsConfigurations();
  if (!ranges)
    return std::nullopt;
  // Any type other than height and weight falls back to the stride ranges.
  const char* name = type == MetricType::MetricTypeHeight   ? "height"
                     : type == MetricType::MetricTypeWeight ? "weight"
                                                            : "stride";
  const platform::Value* entry = ranges->find(name);
  if (!entry || !entry->asDictionary())
    return std::nullopt;
  return *entry->asDictionary();
}

std::optional<int> PersonalDetailsViewModel::rangeValue(MetricType type, const std::string& key) {
  auto dictionary = rangeConfiguration(type);
  if (!dictionary)
    return std::nullopt;
  return pdvm::wholeNumber(*dictionary, key);
}

std::pair<std::vector<MetricItem>, std::vector<MetricItem>>
PersonalDetailsViewModel::makeSourceLists(MetricType type) {
  if (type != MetricType::MetricTypeHeight)
    type = MetricType::MetricTypeStride;
  auto minFeet = rangeValue(type, "minFeet");
  auto maxFeet = rangeValue(type, "maxFeet");
  auto minInch = rangeValue(type, "minInch");
  auto maxInch = rangeValue(type, "maxInch");
  // For these users the upper height limit comes from separate entries. The lower limit is the
  // same for both kinds of user.
  if (type == MetricType::MetricTypeHeight && UserProfileManager::isExternalAppRootUser()) {
    maxFeet = rangeValue(type, "maxFeetForMigratedUser");
    maxInch = rangeValue(type, "maxInchForMigratedUser");
  }
  // If a limit is missing, each list gets a single default item, so neither picker column is left
  // without a row.
  if (!minFeet || !maxFeet || !minInch || !maxInch)
    return {{MetricItem()}, {MetricItem()}};
  std::vector<MetricItem> feet;
  const std::string feetUnit = localized("unit_ft");
  // Both ends are included: limits of 3 and 7 feet give five rows. The position in the list is
  // therefore not the number of feet, which is why metricItems searches by value.
  for (int v = *minFeet; v <= *maxFeet; ++v)
    feet.push_back({std::to_string(v) + " " + feetUnit, v, *minFeet, *maxFeet, type});
  std::vector<MetricItem> inches;
  const std::string inchUnit = localized("unit_in");
  // The inch rows run from 0 to 11 whatever the limits are; minInch and maxInch are just carried
  // along in each item. Feet and inches can thus be combined into a length outside the range,
  // which lengthErrorMessage catches by checking the total.
  for (int v = 0; v <= 11; ++v)
    inches.push_back({std::to_string(v) + " " + inchUnit, v, *minInch, *maxInch, type});
  return {feet, inches};
}

std::pair<HeightUnit, HeightUnit> PersonalDetailsViewModel::heightUnitLimits(MetricType type) {
  auto minFeet = rangeValue(type, "minFeet");
  auto maxFeet = rangeValue(type, "maxFeet");
  auto minInch = rangeValue(type, "minInch");
  auto maxInch = rangeValue(type, "maxInch");
  if (!minFeet || !maxFeet || !minInch || !maxInch)
    return {HeightUnit(), HeightUnit()};
  if (type == MetricType::MetricTypeHeight && UserProfileManager::isExternalAppRootUser()) {
    auto migratedFeet = rangeValue(type, "maxFeetForMigratedUser");
    auto migratedInch = rangeValue(type, "maxInchForMigratedUser");
    // The feet and inches of the separate maximum are taken together or not at all. Replacing one
    // alone would mix two limits into a height that neither entry describes.
    if (migratedFeet && migratedInch) {
      maxFeet = migratedFeet;
      maxInch = migratedInch;
    }
  }
  HeightUnit minimum;
  minimum.feet = static_cast<float>(*minFeet);
  minimum.inch = static_cast<float>(*minInch);
  HeightUnit maximum;
  maximum.feet = static_cast<float>(*maxFeet);
  maximum.inch = static_cast<float>(*maxInch);
  return {minimum, maximum};
}

// A missing or fractional entry yields 0, so callers cannot tell it from a limit of 0.
int PersonalDetailsViewModel::weightLimit(const std::string& key) {
  return rangeValue(MetricType::MetricTypeWeight, key).value_or(0);
}

// --- Validation

std::optional<std::string> PersonalDetailsViewModel::lengthErrorMessage(
    MetricType type,
    double centimetresValue,
    const std::string& unit,
    const std::string& feetKey,
    const std::string& centimetreKey) {
  // The value is in centimetres whatever unit the user sees; unit selects just the wording.
  // Comparing total lengths avoids judging feet and inches separately: with a maximum of 7 ft 6
  // in, 6 ft 11 in is valid although 11 is more than 6. Both limits themselves are allowed.
  auto [minimum, maximum] = heightUnitLimits(type);
  const double low =
      pdvm::centimetres(static_cast<int>(minimum.feet), static_cast<int>(minimum.inch));
  const double high =
      pdvm::centimetres(static_cast<int>(maximum.feet), static_cast<int>(maximum.inch));
  if (low <= centimetresValue && centimetresValue <= high)
    return std::nullopt;
  auto whole = [](float v) { return std::to_string(static_cast<int>(v)); };
  if (unit == "feet")
    return Utilities::formatted(localized(feetKey), {whole(minimum.feet), whole(minimum.inch),
                                                     whole(maximum.feet), whole(maximum.inch)});
  // The limits as the field takes them, to the half centimetre they are kept in: "99" and
  // "228.5", with the phone's decimal separator.
  return Utilities::formatted(localized(centimetreKey),
                              {decimalText(low, 1), decimalText(high, 1)});
}

std::optional<std::string> PersonalDetailsViewModel::heightErrorMessage(double centimetresValue,
                                                                        const std::string& unit) {
  return lengthErrorMessage(MetricType::MetricTypeHeight, centimetresValue, unit,
                            "invalid_height_ft_in_error_message",
                            "invalid_height_cm_error_message");
}

std::optional<std::string> PersonalDetailsViewModel::strideErrorMessage(double centimetresValue,
                                                                        const std::string& unit) {
  return lengthErrorMessage(MetricType::MetricTypeStride, centimetresValue, unit,
                            "invalid_walking_stride_ft_in_error_message",
                            "invalid_walking_stride_cm_error_message");
}

std::optional<std::string> PersonalDetailsViewModel::weightErrorMessage(double kilograms,
                                                                        UnitType unit) {
  const int minPounds = weightLimit("minWeightPound");
  const int maxPounds = weightLimit("maxWeightPound");
  const float value = static_cast<float>(kilograms);
  // The limits as the message names them are the ones checked: kilograms as given, pounds and
  // stones in pounds.
  const WeightLimits limits = weightLimits(minPounds, maxPounds, unit);
  // The check uses the weight rounded as shown, so small drift from converting to kilograms and
  // back does not reject a value at the limit. With a limit of 330 pounds, a result of 329.98 is
  // checked as 330.0. Stones are also compared in pounds, but to 2 decimals.
  const double shown =
      unit == UnitType::kilogram
          ? pdvm::roundedTo(kilograms, 2)
          : pdvm::roundedTo(pdvm::kilogramsToPounds(value), unit == UnitType::stones ? 2 : 1);
  if (limits.contains(shown))
    return std::nullopt;
  return weightLimitsMessage(limits);
}

std::string PersonalDetailsViewModel::weightDisclaimerMessage(UnitType unit) {
  const int limit = weightLimit("maxWeightForKVPound");
  // An upper limit, rounded down to what the field shows.
  const std::string text = weightLimits(0, limit, unit).highText;
  return Utilities::formatted(localized("personal_details_weight_disclaimer_for_korvane"), {text});
}

// Answers with the first problem found, or none for an acceptable date. An incomplete date, or
// parts that form no date, gives the general message; today's date or an age under 18 gives the
// age message. Full years are counted, so on the day before the 18th birthday the age is still 17.
std::optional<std::string> PersonalDetailsViewModel::dateOfBirthErrorMessage() const {
  if (dateOfBirthValue.empty() || !selectedYear || !selectedMonth || !selectedDate)
    return Utilities::formatted(localized("def_dob_error"), {});
  // makeDate takes month, day and year in that order, while the parts are stored year first. All
  // three are ints, so the compiler would not notice a swap.
  auto birth = makeDate(*selectedMonth, *selectedDate, *selectedYear);
  if (!birth)
    return Utilities::formatted(localized("def_dob_error"), {});
  if (isDateOfBirthToday())
    return Utilities::formatted(localized("age_validation_for_app_usage"), {});
  auto years =
      platform::Calendar::current()
          .dateComponents(platform::Calendar::Component::year, *birth, platform::Clock::now())
          .year;
  if (!years || *years < 18)
    return Utilities::formatted(localized("age_validation_for_app_usage"), {});
  return std::nullopt;
}

bool PersonalDetailsViewModel::isDateOfBirthToday() const {
  if (!selectedYear || !selectedMonth || !selectedDate)
    return false;
  auto birth = makeDate(*selectedMonth, *selectedDate, *selectedYear);
  return birth && platform::Calendar::current().isDate(*birth, platform::Clock::now());
}

// Counts full months and drops the remainder: 311 months give 25 and 312 give 26. An incomplete or
// impossible date gives 0, for which ageGroupForAge returns an empty text.
int PersonalDetailsViewModel::ageInYears() const {
  if (!selectedYear || !selectedMonth || !selectedDate)
    return 0;
  auto birth = makeDate(*selectedMonth, *selectedDate, *selectedYear);
  if (!birth)
    return 0;
  auto months =
      platform::Calendar::current()
          .dateComponents(platform::Calendar::Component::month, *birth, platform::Clock::now())
          .month;
  return months.value_or(0) / 12;
}

// The upper end of each group is inclusive: 25 gives "18-25", 26 gives "26-35" and 76 the
// localized last label. Under 18 there is no group and the text is empty.
std::string PersonalDetailsViewModel::ageGroupForAge(int age) {
  if (age < 18)
    return "";
  if (age <= 25)
    return "18-25";
  if (age <= 35)
    return "26-35";
  if (age <= 45)
    return "36-45";
  if (age <= 55)
    return "46-55";
  if (age <= 65)
    return "56-65";
  if (age <= 75)
    return "66-75";
  return localized("over_label_75");
}

// An empty text passes, so clearing a field is not an input error; whether a value is required has
// to be tested separately.
bool PersonalDetailsViewModel::isValidNumber(const std::string& text, int decimalPlaces) {
  if (text.empty())
    return true;
  auto parsed = optionalDecimalDoubleValue(text);
  if (!parsed)
    return false;
  const std::string c = shortestDecimalText(*parsed);
  const size_t dot = c.find('.');
  if (dot != std::string::npos) {
    // The shortest form of the number drops trailing zeros, so the decimals are counted in the
    // typed text. "1.50" has 4 characters; minus 1 for the whole part "1" and 1 for the separator
    // leaves 2, although the shortest form "1.5" shows one.
    long long fraction = 0;
    if (decimalDoubleValue(text) == 0)
      fraction = static_cast<long long>(c.size() - dot - 1);
    else
      fraction = static_cast<long long>(platform::codePointCount(text)) -
                 static_cast<long long>(platform::codePointCount(c.substr(0, dot))) - 1;
    if (fraction > decimalPlaces)
      return false;
  } else if (decimalPlaces < 0) {
    return false;
  }
  // The limit of 7 characters applies to the shortest form and includes the decimal point:
  // "1234.56" fits, "12345.67" does not.
  return platform::codePointCount(c) <= 7;
}

// Segments are numbered from 1. For segments 1 to 3 the text that goes into the profile and the
// unit in weightMeasure change together and must stay in step. The returned text is the label to
// show, and the weight itself is not converted here.
std::string PersonalDetailsViewModel::selectWeightUnit(int segmentIndex) {
  switch (segmentIndex) {
    case 1:
      weightUnitValue = "lbs";
      weightMeasure.second = UnitType::pound;
      return localized("def_lb");
    case 2:
      weightUnitValue = "kg";
      weightMeasure.second = UnitType::kilogram;
      return localized("def_kg");
    case 3:
      weightUnitValue = "st";
      weightMeasure.second = UnitType::stones;
      return localized("def_stone");
    default:
      weightUnitValue = "kg";
      return localized("def_lb");
  }
}

// --- Picker rows

std::optional<MetricItem> PersonalDetailsViewModel::feetItem(int index, bool isStride) const {
  const auto& list = isStride ? strideFeetSource : heightFeetSource;
  // The negative test has to come first, because a negative index cast to size_t would become a
  // huge number.
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    return std::nullopt;
  return list[static_cast<size_t>(index)];
}

std::optional<MetricItem> PersonalDetailsViewModel::inchItem(int index, bool isStride) const {
  const auto& list = isStride ? strideInchSource : heightInchSource;
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    return std::nullopt;
  return list[static_cast<size_t>(index)];
}

std::optional<std::pair<MetricItem, MetricItem>> PersonalDetailsViewModel::metricItems(
    const HeightUnit& height,
    bool isStride) const {
  // Fractions are cut off, so 5.9 becomes 5. Converting a NaN or a number too large for int is
  // undefined in C++, so such values are turned away before the cast.
  auto whole = [](float v) -> std::optional<int> {
    if (!std::isfinite(v) || v < -1e6f || v > 1e6f)
      return std::nullopt;
    return static_cast<int>(v);
  };
  auto feet = whole(height.feet);
  auto inch = whole(height.inch);
  if (!feet || !inch)
    return std::nullopt;
  const auto& feetList = isStride ? strideFeetSource : heightFeetSource;
  const auto& inchList = isStride ? strideInchSource : heightInchSource;
  const MetricItem* foundFeet = nullptr;
  for (const auto& item : feetList)
    if (item.value == *feet) {
      foundFeet = &item;
      break;
    }
  const MetricItem* foundInch = nullptr;
  for (const auto& item : inchList)
    if (item.value == *inch) {
      foundInch = &item;
      break;
    }
  // Both rows must exist, or the result is none. An inch value of 12, for instance, has no row, as
  // the inch list ends at 11.
  if (!foundFeet || !foundInch)
    return std::nullopt;
  return std::make_pair(*foundFeet, *foundInch);
}

// --- Type-level

void PersonalDetailsViewModel::configureDateOfBirthPicker(platform::ui::DatePicker& picker) {
  const platform::Date now = platform::Clock::now();
  // The maximum keeps future dates out of the picker. It opens 50 years back, or on today's date
  // if that calculation fails.
  picker.maximumDate = now;
  auto shown =
      platform::Calendar::current().dateByAdding(platform::Calendar::Component::year, -50, now);
  picker.setDate(shown.value_or(now));
}

// One record of either kind is enough, and sleep is queried just when no activity was found.
// Records that start in the future are ignored. A database that does not open also gives false, so
// the log entry is what tells this case from having no records.
bool PersonalDetailsViewModel::hasActivityOrSleepRecords() {
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    platform::Log::write(platform::LogLevel::Error, "PersonalDetailsViewModel",
                         "Activity and sleep records not read: the database did not open");
    return false;
  }
  const platform::Value now(milliseconds(platform::Clock::now()));
  using platform::db::FieldRef;
  if ((*database)->objects<Activity>().filter(FieldRef("startDate") <= now).first())
    return true;
  return (*database)->objects<Sleep>().filter(FieldRef("startDate") <= now).first().has_value();
}

// Keeps the order of the file. A missing or unreadable file gives an empty list, and an entry that
// is not a dictionary is skipped. A key that is absent or of the wrong type leaves the item's
// default in place instead of dropping the item.
std::vector<std::shared_ptr<RoutineItem>> PersonalDetailsViewModel::loadPersonalRoutines() {
  std::vector<std::shared_ptr<RoutineItem>> items;
  auto path = platform::Bundle::main().pathForResource(pdvm::kRoutinesResource, "plist");
  if (!path)
    return items;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asArray())
    return items;
  for (const platform::Value& entry : *parsed->asArray()) {
    const platform::Dictionary* dictionary = entry.asDictionary();
    if (!dictionary)
      continue;
    auto item = std::make_shared<RoutineItem>();
    auto text = [&](const char* key, std::string& into) {
      if (const platform::Value* value = dictionary->find(key); value && value->isString())
        into = *value->asString();
    };
    text("key", item->key);
    text("title", item->title);
    text("description", item->description);
    text("image", item->image);
    text("nightImage", item->nightImage);
    if (const platform::Value* value = dictionary->find("isStandard"); value && value->isBool())
      item->isStandard = value->boolValue();
    items.push_back(item);
  }
  return items;
}

// Loads the routines on first use and keeps those marked as standard. The items are shared and
// hold the user's answers in selectedIndex, so loading them again would lose the answers. The list
// is created before it is filled, so an empty result is kept as well.
std::vector<std::shared_ptr<RoutineItem>>& PersonalDetailsViewModel::routineItems() {
  if (!routineItems_) {
    routineItems_.emplace();
    for (auto& item : loadPersonalRoutines())
      if (item->isStandard)
        routineItems_->push_back(item);
  }
  return *routineItems_;
}

}  // namespace vantaline
