// The personal-details view model: loading the signed-in user's profile and writing it back, the
// change test, the range messages in each unit, the typed-number rule, the date-of-birth and age
// rules, the picker rows from the ranges (and without them), the routine answers and the details a
// device needs before pairing, with the app's database and the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegionTestSupport.h"
#include "account/PersonalDetailsViewModel.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/DatePicker.h"

namespace apptest::personaldetailsviewmodeltest {
namespace {

using vantaline::MetricType;
using vantaline::PersonalDetailsViewModel;
using vantaline::UnitType;
using vantaline::UserProfile;

constexpr const char* kEmail = "details@example.com";

const char* const kRanges = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>height</key><dict><key>minFeet</key><integer>3</integer><key>minInch</key><integer>3</integer>
<key>maxFeet</key><integer>7</integer><key>maxInch</key><integer>6</integer>
<key>maxFeetForMigratedUser</key><integer>8</integer><key>maxInchForMigratedUser</key><integer>2</integer></dict>
<key>stride</key><dict><key>minFeet</key><integer>1</integer><key>minInch</key><integer>0</integer>
<key>maxFeet</key><integer>4</integer><key>maxInch</key><integer>0</integer></dict>
<key>weight</key><dict><key>minWeightPound</key><integer>55</integer>
<key>maxWeightPound</key><integer>440</integer><key>maxWeightForKVPound</key><integer>300</integer></dict>
</dict></plist>)";

const char* const kRoutines = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>key</key><string>smoke</string><key>title</key><string>Smoke</string>
<key>isStandard</key><true/></dict>
<dict><key>key</key><string>shiftWork</string><key>title</key><string>Shift work</string>
<key>isStandard</key><false/></dict>
<dict><key>key</key><string>exercise</string><key>title</key><string>Exercise</string>
<key>isStandard</key><true/></dict>
</array></plist>)";

class PersonalDetailsViewModelTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    write("PersonalMetricRanges.plist", kRanges);
    write("PersonalRoutines.plist", kRoutines);
    writeStrings("en-US", R"({
      "over_label_75": "Over 75", "unit_ft": "ft", "unit_in": "in",
      "def_kg": "kg", "def_lb": "lb", "def_stone": "st",
      "invalid_height_ft_in_error_message": "height %@'%@ to %@'%@",
      "invalid_height_cm_error_message": "height %@ to %@ cm",
      "invalid_walking_stride_cm_error_message": "stride %@ to %@ cm",
      "def_weight_kg_error": "kg %@ to %@", "def_weight_lbs_error": "lb %@ to %@",
      "def_weight_stone_error_message": "st %@ %@ %@ %@ to %@ %@ %@ %@",
      "personal_details_weight_disclaimer_for_korvane": "up to %@",
      "def_dob_error": "dob missing", "age_validation_for_app_usage": "too young"})");
    signIn(kEmail, std::string("US"));
  }

  // The stored profile after `change`.
  static void storeProfile(const std::function<void(UserProfile&)>& change) {
    auto stored = UserProfile::fetch(kEmail);
    ASSERT_TRUE(stored);
    UserProfile profile(stored->detachedCopy());
    change(profile);
    store(profile);
  }

  static PersonalDetailsViewModel loaded() {
    PersonalDetailsViewModel model;
    model.populate(UserProfile::fetch(kEmail));
    return model;
  }

  // The birth date `years` years and `days` days before today, as the cell stores it.
  static void bornBefore(PersonalDetailsViewModel& model, int years, int days) {
    auto calendar = platform::Calendar::current();
    auto date =
        calendar.dateByAdding(platform::Calendar::Component::year, -years, platform::Clock::now());
    ASSERT_TRUE(date);
    date = calendar.dateByAdding(platform::Calendar::Component::day, -days, *date);
    ASSERT_TRUE(date);
    model.selectedYear = calendar.component(platform::Calendar::Component::year, *date);
    model.selectedMonth = calendar.component(platform::Calendar::Component::month, *date);
    model.selectedDate = calendar.component(platform::Calendar::Component::day, *date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", *model.selectedYear, *model.selectedMonth,
                  *model.selectedDate);
    model.dateOfBirthValue = text;
  }
};

TEST_F(PersonalDetailsViewModelTest, PopulateReadsTheProfileAndTheBuilderWritesItBack) {
  storeProfile([](UserProfile& p) {
    p.setStride("65.456");
    p.setWeight("70.456");
    p.setHeight("0.5");
    p.setDateOfBirth("1980051");
    p.setAgeGroup("Über 75");
    p.setGender("male");
    p.setHeightUnit("feet");
    p.setStrideUnit("cms");
    p.setWeightUnit("st");
    p.setStrideAuto(false);
    p.setPersonalPreferences({{"smoke", 0}, {"shiftWork", 1}});
  });
  PersonalDetailsViewModel model;
  model.selectedYear = 1999;
  model.populate(UserProfile::fetch(kEmail));

  EXPECT_DOUBLE_EQ(model.strideValue, 65.46);
  EXPECT_NEAR(model.weightValue, 70.456, 1e-5);
  EXPECT_NE(model.weightValue, 70.456);  // read as a 32-bit float
  EXPECT_FALSE(model.hasHeight);         // 0.5 has no whole part
  EXPECT_TRUE(model.hasWeight);
  EXPECT_TRUE(model.hasStride);
  EXPECT_EQ(model.selectedYear, 1999);  // seven characters leave the parts alone
  EXPECT_FALSE(model.selectedMonth);
  EXPECT_EQ(model.ageGroup, "Over 75");
  EXPECT_TRUE(model.isGenderMale);
  EXPECT_FALSE(model.isHeightCentimeter);
  EXPECT_TRUE(model.isStrideCentimeter);
  EXPECT_EQ(model.weightUnitValue, "st");
  EXPECT_FALSE(model.isAutocalculate);
  ASSERT_EQ(model.routineItems().size(), 2u);  // only the standard questions
  EXPECT_EQ(model.routineItems()[0]->key, "smoke");
  EXPECT_EQ(model.routineItems()[0]->selectedIndex, 2);
  EXPECT_EQ(model.routineItems()[1]->selectedIndex, 0);

  model.heightTextFieldString = "";
  model.routineItems()[1]->selectedIndex = 1;
  UserProfile built = model.buildUserProfile();
  EXPECT_EQ(built.weight(), "70.46");
  EXPECT_EQ(built.stride(), "65.46");
  EXPECT_EQ(built.height(), "0.5");  // heightValue rounds to 0.5: written as a number
  EXPECT_EQ(built.dateOfBirth(), "1980051");
  EXPECT_EQ(built.ageGroup(), "Über 75");  // only the age-group builder writes it
  EXPECT_EQ(built.strideUnit(), "cms");
  EXPECT_EQ(built.heightUnit(), "feet");
  std::map<std::string, bool> answers;
  for (const auto& preference : built.personalPreferences())
    answers[preference.key()] = preference.value();
  EXPECT_EQ(answers, (std::map<std::string, bool>{{"smoke", false}, {"exercise", true}}));

  model.heightValue = 0;
  model.heightTextFieldString = "";
  model.dateOfBirthValue = "";
  UserProfile withAge = model.buildUserProfileIncludingAgeGroup();
  EXPECT_EQ(withAge.height(), "");
  EXPECT_EQ(withAge.dateOfBirth(), "");
  EXPECT_EQ(withAge.ageGroup(), "Over 75");
  // The stored record is untouched until the caller saves.
  EXPECT_EQ(UserProfile::fetch(kEmail)->weight(), "70.456");
}

TEST_F(PersonalDetailsViewModelTest, ChangesAreTextDifferencesUntilSavedThroughTheBuilder) {
  storeProfile([](UserProfile& p) {
    p.setHeight("170");
    p.setHeightUnit("cms");
    p.setStrideUnit("cms");
    p.setWeightUnit("kg");
    p.setStrideAuto(true);
  });
  auto model = loaded();
  EXPECT_TRUE(model.hasChanges());  // 170 is not the text 170.0
  storeProfile([&](UserProfile& p) { p.setHeight(model.buildUserProfile().height()); });
  model = loaded();
  EXPECT_FALSE(model.hasChanges());

  struct Change {
    const char* name;
    std::function<void(PersonalDetailsViewModel&)> apply;
  };
  const std::vector<Change> changes{
      {"height unit", [](auto& m) { m.isHeightCentimeter = false; }},
      {"weight unit", [](auto& m) { m.weightUnitValue = "lbs"; }},
      {"height", [](auto& m) { m.heightValue = 171; }},
      {"stride", [](auto& m) { m.strideValue = 70; }},
      {"auto stride", [](auto& m) { m.isAutocalculate = false; }},
      {"birth date", [](auto& m) { m.dateOfBirthValue = "19800101"; }},
      {"age group", [](auto& m) { m.ageGroup = "26-35"; }},
      {"gender", [](auto& m) { m.hasGender = true; }},
      {"routine", [](auto& m) { m.routineItems()[0]->selectedIndex = 1; }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    auto edited = loaded();
    change.apply(edited);
    EXPECT_TRUE(edited.hasChanges());
  }
  // An unknown stored unit text never counts.
  storeProfile([](UserProfile& p) { p.setWeightUnit("oz"); });
  EXPECT_FALSE(loaded().hasChanges());
}

TEST_F(PersonalDetailsViewModelTest, WeightMessagesUseThePoundLimitsInEachUnit) {
  PersonalDetailsViewModel model;
  // 55 to 440 lb: in kilograms rounded inwards to a tenth, and those are the limits checked.
  EXPECT_EQ(model.weightErrorMessage(24.9, UnitType::kilogram), "kg 25 to 199.5");
  EXPECT_TRUE(model.weightErrorMessage(24.95, UnitType::kilogram));
  EXPECT_FALSE(model.weightErrorMessage(25, UnitType::kilogram));
  EXPECT_EQ(model.weightErrorMessage(20, UnitType::pound), "lb 55 to 440");
  // 199.6 kg are 440.04 lb, which round to 440.0: still valid.
  EXPECT_FALSE(model.weightErrorMessage(199.6, UnitType::pound));
  EXPECT_TRUE(model.weightErrorMessage(200, UnitType::pound));
  EXPECT_EQ(model.weightErrorMessage(300, UnitType::stones), "st 3 st 13 lb to 31 st 6 lb");
  EXPECT_FALSE(model.weightErrorMessage(80, UnitType::stones));

  // 300 lb: 21 st 6 lb, 136.08 kg rounded down to what the field shows.
  EXPECT_EQ(model.weightDisclaimerMessage(UnitType::stones), "up to 21 st 6 lb");
  EXPECT_EQ(model.weightDisclaimerMessage(UnitType::kilogram), "up to 136 kg");
  EXPECT_EQ(model.weightDisclaimerMessage(UnitType::pound), "up to 300 lb");
}

TEST_F(PersonalDetailsViewModelTest, LengthMessagesUseTheFeetAndInchLimits) {
  PersonalDetailsViewModel model;
  // 3'3" is 99 cm and 7'6" 228.5 cm (half centimetres), written without a needless ".0".
  EXPECT_FALSE(model.heightErrorMessage(99, "cms"));
  EXPECT_FALSE(model.heightErrorMessage(228.5, "feet"));
  EXPECT_EQ(model.heightErrorMessage(98.9, "cms"), "height 99 to 228.5 cm");
  EXPECT_EQ(model.heightErrorMessage(240, "feet"), "height 3'3 to 7'6");
  EXPECT_EQ(model.strideErrorMessage(20, "cms"), "stride 30.5 to 122 cm");
  EXPECT_FALSE(model.strideErrorMessage(81, "cms"));
}

TEST_F(PersonalDetailsViewModelTest, TypedNumbersKeepTheirFractionDigits) {
  struct NumberCase {
    std::string text;
    int places;
    bool valid;
  };
  const std::vector<NumberCase> cases{
      {"", 0, true},        {"12.50", 1, false}, {"12.5", 1, true},   {"150", 0, true},
      {"123456", 2, false}, {"99999", 0, true},  {"170.55", 2, true}, {"170.555", 2, false},
      {"170,5", 1, true},   {"abc", 2, false},   {"12.", 1, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PersonalDetailsViewModel::isValidNumber(c.text, c.places), c.valid)
        << c.text << " with " << c.places;
}

TEST_F(PersonalDetailsViewModelTest, TheBirthDateMustBeEighteenYearsAgo) {
  PersonalDetailsViewModel model;
  EXPECT_EQ(model.dateOfBirthErrorMessage(), "dob missing");
  bornBefore(model, 18, 0);
  EXPECT_FALSE(model.dateOfBirthErrorMessage());
  EXPECT_EQ(model.ageInYears(), 18);
  EXPECT_EQ(PersonalDetailsViewModel::ageGroupForAge(model.ageInYears()), "18-25");
  bornBefore(model, 18, -1);
  EXPECT_EQ(model.dateOfBirthErrorMessage(), "too young");
  EXPECT_EQ(model.ageInYears(), 17);
  bornBefore(model, 0, 0);
  EXPECT_TRUE(model.isDateOfBirthToday());
  EXPECT_EQ(model.dateOfBirthErrorMessage(), "too young");
  model.selectedMonth = 2;
  model.selectedDate = 30;
  EXPECT_EQ(model.dateOfBirthErrorMessage(), "dob missing");

  const std::vector<std::pair<int, std::string>> groups{
      {17, ""},      {18, "18-25"}, {26, "26-35"}, {45, "36-45"},
      {55, "46-55"}, {65, "56-65"}, {75, "66-75"}, {76, "Over 75"}};
  for (const auto& [age, group] : groups)
    EXPECT_EQ(PersonalDetailsViewModel::ageGroupForAge(age), group) << age;
  EXPECT_EQ(vantaline::ageGroupOptions().back(), "Over 75");

  platform::ui::DatePicker picker;
  PersonalDetailsViewModel::configureDateOfBirthPicker(picker);
  EXPECT_EQ(picker.maximumDate, platform::Clock::now());
  EXPECT_EQ(
      platform::Calendar::current().component(platform::Calendar::Component::year, picker.date()),
      platform::Calendar::current().component(platform::Calendar::Component::year,
                                              platform::Clock::now()) -
          50);
}

TEST_F(PersonalDetailsViewModelTest, PickerRowsComeFromTheRangesOrAreOneDefaultRow) {
  PersonalDetailsViewModel model;
  model.populate(std::nullopt);
  ASSERT_EQ(model.heightFeetSource.size(), 5u);  // 3 to 7 feet
  EXPECT_EQ(model.heightFeetSource.front().display, "3 ft");
  EXPECT_EQ(model.heightFeetSource.front().maxValue, 7);
  ASSERT_EQ(model.heightInchSource.size(), 12u);
  EXPECT_EQ(model.heightInchSource.back().display, "11 in");
  EXPECT_EQ(model.heightInchSource.back().minValue, 3);
  EXPECT_EQ(model.heightInchSource.back().maxValue, 6);
  EXPECT_EQ(model.strideFeetSource.size(), 4u);
  EXPECT_EQ(model.strideFeetSource.front().type, MetricType::MetricTypeStride);

  EXPECT_EQ(model.feetItem(4, false)->value, 7);
  EXPECT_FALSE(model.feetItem(5, false));
  EXPECT_FALSE(model.inchItem(-1, true));
  vantaline::HeightUnit height;
  height.feet = 5.9f;
  height.inch = 11.2f;
  auto rows = model.metricItems(height, false);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->first.value, 5);
  EXPECT_EQ(rows->second.value, 11);
  height.feet = 9;
  EXPECT_FALSE(model.metricItems(height, false));

  // Without the resource: one default row, limits of zero.
  std::filesystem::remove(resources_ / "PersonalMetricRanges.plist");
  PersonalDetailsViewModel bare;
  bare.populate(std::nullopt);
  ASSERT_EQ(bare.heightFeetSource.size(), 1u);
  EXPECT_EQ(bare.heightFeetSource[0], vantaline::MetricItem());
  EXPECT_EQ(bare.strideInchSource.size(), 1u);
  EXPECT_FALSE(bare.heightErrorMessage(0, "cms"));
  EXPECT_EQ(bare.heightErrorMessage(170, "cms"), "height 0 to 0 cm");
  EXPECT_EQ(bare.weightErrorMessage(70, UnitType::kilogram), "kg 0 to 0");
}

TEST_F(PersonalDetailsViewModelTest, DevicesNeedTheirDetailsBeforePairing) {
  vantaline::PairDeviceModel scale;
  scale.category = 1;
  scale.deviceGroupIDKey = "1";
  scale.deviceGroupIncludedGroupIDKey = "272";
  vantaline::PairDeviceModel watch;
  watch.deviceGroupIncludedGroupIDKey = "592";
  vantaline::PairDeviceModel thermometer;
  thermometer.category = 3;

  PersonalDetailsViewModel model;
  model.hasHeight = true;
  model.hasDateOfBirth = true;
  model.hasWeight = true;
  EXPECT_FALSE(model.hasRequiredDetails(scale));  // no gender
  EXPECT_FALSE(model.hasRequiredDetails(watch));  // no stride
  EXPECT_TRUE(model.hasRequiredDetails(thermometer));
  model.hasGender = true;
  model.hasStride = true;
  EXPECT_TRUE(model.hasRequiredDetails(scale));
  EXPECT_TRUE(model.hasRequiredDetails(watch));
  EXPECT_TRUE(PersonalDetailsViewModel().hasRequiredDetails(thermometer));
}

TEST_F(PersonalDetailsViewModelTest, WeightSegmentsSetTheUnit) {
  PersonalDetailsViewModel model;
  const std::vector<std::tuple<int, std::string, UnitType, std::string>> segments{
      {1, "lbs", UnitType::pound, "lb"},
      {2, "kg", UnitType::kilogram, "kg"},
      {3, "st", UnitType::stones, "st"},
  };
  for (const auto& [segment, unit, type, label] : segments) {
    EXPECT_EQ(model.selectWeightUnit(segment), label);
    EXPECT_EQ(model.weightUnitValue, unit);
    EXPECT_EQ(model.weightMeasure.second, type);
  }
  EXPECT_EQ(model.selectWeightUnit(7), "lb");
  EXPECT_EQ(model.weightUnitValue, "kg");
  EXPECT_EQ(model.weightMeasure.second, UnitType::stones);
}

}  // namespace
}  // namespace apptest::personaldetailsviewmodeltest
