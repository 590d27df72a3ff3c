// PersonalDetailsViewModel: the personal details being edited on a personal-details screen and
// its cells (height, walking stride, weight with their units, date of birth, gender, age group and
// the routine answers). It loads them from the signed-in user's profile, checks typed values
// against the ranges the app ships ("PersonalMetricRanges"), builds the feet and inch picker rows,
// gives the localised error and disclaimer texts, tells whether anything changed and builds the
// profile the screens save; it never saves anything itself. Heights and strides are held in
// centimetres and weights in kilograms whatever unit they are shown in. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/CalendarDates.h"
#include "base/units/HeightUnit.h"
#include "data/RoutineItem.h"
#include "data/UserProfile.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "ui/UnitConversions.h"

namespace platform::ui {
class DatePicker;
}

namespace vantaline {

class PairDeviceModel;

// The context a personal-details screen is opened in.
enum class InfoViewType { initial, profile, pair };

// The metric a picker row belongs to.
enum class MetricType { MetricTypeHeight, MetricTypeWeight, MetricTypeStride };

// One row of a feet or inch picker.
class MetricItem {
 public:
  // The number, a blank and the localised unit.
  std::string display;
  int value = 0;
  // The bounds of the list the row belongs to.
  int minValue = 0;
  int maxValue = 0;
  MetricType type = MetricType::MetricTypeHeight;

  friend bool operator==(const MetricItem&, const MetricItem&) = default;
};

// "18-25", "26-35", "36-45", "46-55", "56-65", "66-75" and the localised over-75 text.
std::vector<std::string> ageGroupOptions();

class PersonalDetailsViewModel {
 public:
  PersonalDetailsViewModel() = default;

  // --- Loading and saving
  // Rebuilds the four picker lists, then, with a profile, loads every detail from it.
  void populate(const std::optional<UserProfile>& profile);
  // The profile to save after editing (no age group), built on a copy of the stored profile.
  UserProfile buildUserProfile();
  // The same with the age group, and with the date of birth written even when empty.
  UserProfile buildUserProfileIncludingAgeGroup();
  // A copy of the stored profile with only the weight unit and the routine answers.
  UserProfile buildWeightUnitProfile();
  // The edited details differ from the stored profile (texts compared exactly).
  bool hasChanges();
  // The details a device needs before it can be paired are present.
  bool hasRequiredDetails(const PairDeviceModel& model) const;

  // --- Validation (none: no error)
  std::optional<std::string> heightErrorMessage(double centimetres, const std::string& unit);
  std::optional<std::string> strideErrorMessage(double centimetres, const std::string& unit);
  std::optional<std::string> weightErrorMessage(double kilograms, UnitType unit);
  std::string weightDisclaimerMessage(UnitType unit);
  std::optional<std::string> dateOfBirthErrorMessage() const;
  bool isDateOfBirthToday() const;
  // Whole years from the date of birth to now; 0 without a whole date.
  int ageInYears() const;
  // Segments 1 pounds, 2 kilograms, 3 stones: sets the unit and answers its label.
  std::string selectWeightUnit(int segmentIndex);

  // --- Picker rows; none for an index outside the list.
  std::optional<MetricItem> feetItem(int index, bool isStride) const;
  std::optional<MetricItem> inchItem(int index, bool isStride) const;
  // The feet and inch rows of the whole feet and inches of the height; none unless both exist.
  std::optional<std::pair<MetricItem, MetricItem>> metricItems(const HeightUnit& height,
                                                               bool isStride) const;

  // --- Ranges
  // The ranges' dictionary of the metric ("height", else "stride"; "weight" for weight).
  std::optional<platform::Dictionary> rangeConfiguration(MetricType type);
  // The feet rows and the inch rows of the metric.
  std::pair<std::vector<MetricItem>, std::vector<MetricItem>> makeSourceLists(MetricType type);
  // The minimum and the maximum of the metric in feet and inches (zero without ranges).
  std::pair<HeightUnit, HeightUnit> heightUnitLimits(MetricType type);
  // A whole-number weight limit in pounds; 0 when missing.
  int weightLimit(const std::string& key);

  // --- Type-level
  // Empty text, or a number with at most decimalPlaces fraction digits as typed, shorter than
  // 100000.
  static bool isValidNumber(const std::string& text, int decimalPlaces);
  // The age group of an age; empty below 18.
  static std::string ageGroupForAge(int age);
  // Latest date now, shown date 50 years before now.
  static void configureDateOfBirthPicker(platform::ui::DatePicker& picker);
  // Activity or sleep records up to now are stored.
  static bool hasActivityOrSleepRecords();
  static std::optional<platform::Dictionary> loadMetricRanges();
  // Feet and inches in centimetres, to the nearest half centimetre.
  static double centimetres(int feet, int inch);
  // Centimetres in whole feet and inches.
  static HeightUnit feetAndInches(double centimetres);
  // x rounded half away from zero to 1 or 2 decimals.
  static double roundedTo(double x, int places);
  static std::vector<std::shared_ptr<RoutineItem>> loadPersonalRoutines();

  // The standard routine questions with their answers (read once).
  std::vector<std::shared_ptr<RoutineItem>>& routineItems();
  // The contents of "PersonalMetricRanges" (read once).
  const std::optional<platform::Dictionary>& metricsConfigurations();

  std::optional<UserProfile> userProfile;
  bool isAutocalculate = true;
  std::vector<MetricItem> heightInchSource;
  std::vector<MetricItem> heightFeetSource;
  std::vector<MetricItem> strideInchSource;
  std::vector<MetricItem> strideFeetSource;
  std::optional<MetricItem> selectedStrideFeet;
  std::optional<MetricItem> selectedStrideInch;
  std::optional<MetricItem> selectedHeightFeet;
  std::optional<MetricItem> selectedHeightInch;
  std::optional<int> selectedMonth;
  std::optional<int> selectedDate;
  std::optional<int> selectedYear;
  bool isStrideCentimeter = false;
  bool isHeightCentimeter = false;
  // "kg", "lbs" or "st".
  std::string weightUnitValue = "kg";
  bool isStrideSetOnce = false;
  bool isGenderMale = false;
  bool isAutocalculcated = true;
  double strideValue = 0;
  double heightValue = 0;
  double weightValue = 0;
  // "yyyyMMdd".
  std::string dateOfBirthValue;
  std::string strideTextFieldString;
  std::string heightTextFieldString;
  std::string weightTextFieldString;
  // One of ageGroupOptions(), or empty.
  std::string ageGroup;
  bool hasWeight = false;
  bool hasHeight = false;
  bool hasStride = false;
  bool hasDateOfBirth = false;
  bool hasGender = false;
  // The weight in kilograms as shown, with the unit it is shown in.
  std::pair<double, UnitType> weightMeasure{0, UnitType::pound};
  std::optional<std::string> errorMessage;
  MetricType metricType = MetricType::MetricTypeHeight;

 private:
  // The stored profile of the signed-in user, detached; a new profile when none is stored.
  static UserProfile baseProfile();
  void writeCommonFields(UserProfile& profile);
  // Sets a field of the profile being built unless the edited text is the one loaded: a value the
  // user left alone keeps what is stored now (a download may have changed it since).
  void writeIfEdited(UserProfile& profile,
                     const std::string& text,
                     std::string (UserProfile::*loaded)() const,
                     void (UserProfile::*set)(const std::string&)) const;
  // The profile as it was loaded, detached from the database.
  std::optional<UserProfile> loadedProfile_;
  void writeRoutineAnswers(UserProfile& profile);
  std::optional<std::string> lengthErrorMessage(MetricType type,
                                                double centimetres,
                                                const std::string& unit,
                                                const std::string& feetKey,
                                                const std::string& centimetreKey);
  std::optional<int> rangeValue(MetricType type, const std::string& key);

  std::optional<std::vector<std::shared_ptr<RoutineItem>>> routineItems_;
  std::optional<std::optional<platform::Dictionary>> metricsConfigurations_;
};

}  // namespace vantaline
