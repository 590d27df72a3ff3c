// The goals view model's rules: the blood-pressure, steps and weight limits with their messages,
// the rounding before each weight comparison, the limits written with the locale's decimal comma,
// the units and the change test against the stored goals.
#include <gtest/gtest.h>

#include "account/GoalsViewModel.h"
#include "data/UserGoals.h"
#include "platform/foundation/Locale.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using vantaline::GoalsViewModel;
using vantaline::UnitType;

constexpr const char* kUser = "vera.view@example.org";

class GoalsViewModelTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    vantaline::UserProfileManager::setCurrentUserEmail(kUser);
  }
  void TearDown() override {
    platform::Locale::setCurrent(std::nullopt);
    VitalDataTest::TearDown();
  }
};

TEST_F(GoalsViewModelTest, BloodPressureLimitsAndTheFirstRuleThatFails) {
  struct Case {
    std::optional<int64_t> systolic, diastolic;
    const char* message;
  };
  const Case cases[] = {
      {60, 40, nullptr},
      {230, 160, nullptr},
      {59, 80, "bp_error_message_systolic"},
      {231, 80, "bp_error_message_systolic"},
      {120, 39, "bp_error_message_diastolic"},
      {120, 161, "bp_error_message_diastolic"},
      {std::nullopt, 161, "bp_error_message_systolic"},
      {120, std::nullopt, "bp_error_message_diastolic"},
  };
  for (const auto& c : cases) {
    GoalsViewModel model;
    model.systolicValue = c.systolic;
    model.diastolicValue = c.diastolic;
    auto [valid, message] = model.validateBloodPressure();
    EXPECT_EQ(valid, c.message == nullptr)
        << c.systolic.value_or(-1) << "/" << c.diastolic.value_or(-1);
    EXPECT_EQ(message, c.message ? std::optional<std::string>(vantaline::localized(c.message))
                                 : std::nullopt);
  }
}

TEST_F(GoalsViewModelTest, StepsAndWeightLimitsRoundBeforeTheyCompare) {
  EXPECT_EQ(GoalsViewModel::stepsErrorMessage(1000), std::nullopt);
  EXPECT_EQ(GoalsViewModel::stepsErrorMessage(99999), std::nullopt);
  EXPECT_EQ(GoalsViewModel::stepsErrorMessage(999),
            std::optional<std::string>("Enter a daily steps goal between 1000 and 99999."));
  struct Case {
    UnitType unit;
    double weight;
    bool valid;
  };
  const Case cases[] = {
      {UnitType::pound, 49.96, true},
      {UnitType::pound, 49.94, false},
      // The kilogram limits are the ones the message names: 22.7 to 199.5.
      {UnitType::pound, 440.04, true},
      {UnitType::kilogram, 22.7, true},
      {UnitType::kilogram, 22.68, false},
      {UnitType::stones, 22.68, true},
      {UnitType::stones, 22.0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!GoalsViewModel::weightGoalErrorMessage(c.unit, c.weight).has_value(), c.valid)
        << static_cast<int>(c.unit) << " " << c.weight;
  EXPECT_EQ(GoalsViewModel::weightGoalErrorMessage(UnitType::pound, 10),
            std::optional<std::string>("Enter a weight between 50 lb and 440 lb."));
  EXPECT_EQ(GoalsViewModel::weightGoalErrorMessage(UnitType::stones, 10),
            std::optional<std::string>(
                "Enter a weight between 3\u00a0st 8\u00a0lb and 31\u00a0st 6\u00a0lb."))
      << "eight arguments: stones, label, pounds, label for each limit";
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  EXPECT_EQ(GoalsViewModel::weightGoalErrorMessage(UnitType::kilogram, 10),
            std::optional<std::string>("Enter a weight between 22,7 kg and 199,5 kg."));
}

TEST_F(GoalsViewModelTest, UnitsConversionsAndTheChangeTest) {
  GoalsViewModel none;
  EXPECT_FALSE(none.hasChanges()) << "no stored goals and nothing typed";
  none.stepsValue = 5000;
  EXPECT_TRUE(none.hasChanges()) << "no stored goals: a first goal is a change";
  EXPECT_EQ(GoalsViewModel::defaultSleepTarget(), std::optional<int64_t>(480));

  vantaline::UserGoals goals;
  goals.setSteps(8000);
  goals.setWeight(70);
  goals.setSystolic(0);
  goals.setDiastolic(80);
  ASSERT_TRUE(vantaline::UserGoals::save(goals, kUser, *database_));
  GoalsViewModel model;
  EXPECT_EQ(model.stepsValue, 8000);
  EXPECT_FALSE(model.systolicValue) << "a stored 0 is no goal";
  EXPECT_EQ(model.diastolicValue, std::optional<int64_t>(80));
  model.selectWeightUnit(2);
  EXPECT_FALSE(model.hasChanges()) << "the stored goals in kilograms";
  model.selectWeightUnit(3);
  EXPECT_EQ(model.selectWeightUnit(1), GoalsViewModel::poundLabel());
  EXPECT_EQ(model.weightUnitValue, "lbs");
  model.convertWeightToDisplayUnit();
  EXPECT_DOUBLE_EQ(model.weightValue, 154.32);
  EXPECT_DOUBLE_EQ(model.weightInKilograms(), 70);
  model.systolicValue = 120;
  EXPECT_TRUE(model.hasChanges());
}

}  // namespace
}  // namespace apptest
