// The goals record on the app database: the profile's "goals" section read into it, its upload
// form and its save.
#include <gtest/gtest.h>

#include "base/Milliseconds.h"
#include "data/UserGoals.h"
#include "platform/db/Database.h"
#include "tests/VitalDataTestSupport.h"

namespace apptest::usergoalsrecord {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::UserGoals;

// Follows a user's goals from the profile section into a record, through a save to the database
// and out again as an upload form. Reading a section needs no database, while the upload form is
// built from the record saved for the address, so a save has to come first. There is one record
// per address, and saving again overwrites it. The save itself sets the address, the time and the
// unsynced state, whatever the caller put there.
constexpr const char* kUser = "gail.goals@example.org";

class UserGoalsRecordTest : public VitalDataTest {};

TEST_F(UserGoalsRecordTest, TheGoalsSectionReadsOnlyTextsEachByItsOwnRule) {
  struct Case {
    const char* name;
    Dictionary section;
    int64_t steps, sleep, systolic, diastolic;
    double weight;
  };
  // Steps and sleep take the leading number, so "450 min" gives 450. Weight needs the whole text
  // to be a number with a point, and a blank or unit makes it 0. The pressures need a whole
  // integer text: a plus sign is fine, but "120.0" and "80 " give 0. The large text is 2^63, one
  // past the signed 64-bit maximum, and gives 0 instead of being clamped.
  const Case cases[] = {
      {"steps: leading number", {{"steps", Value("8000steps")}}, 8000, 0, 0, 0, 0},
      {"steps: blanks and sign", {{"steps", Value("  +7500")}}, 7500, 0, 0, 0, 0},
      {"steps: letters only", {{"steps", Value("many")}}, 0, 0, 0, 0, 0},
      {"steps: a number, not a text", {{"steps", Value(int64_t{5000})}}, 0, 0, 0, 0, 0},
      {"sleep as steps", {{"sleep", Value("450 min")}}, 0, 450, 0, 0, 0},
      {"weight", {{"weight", Value("70.5")}}, 0, 0, 0, 0, 70.5},
      {"weight: leading blank", {{"weight", Value(" 70.5")}}, 0, 0, 0, 0, 0},
      {"weight: a unit after it", {{"weight", Value("70.5kg")}}, 0, 0, 0, 0, 0},
      {"weight: a comma", {{"weight", Value("70,5")}}, 0, 0, 0, 0, 0},
      {"weight: a number, not a text", {{"weight", Value(70.5)}}, 0, 0, 0, 0, 0},
      {"sys: fractional part", {{"sys", Value("120.0")}}, 0, 0, 0, 0, 0},
      {"sys: plus sign", {{"sys", Value("+120")}, {"dia", Value("80")}}, 0, 0, 120, 80, 0},
      {"dia: trailing blank", {{"dia", Value("80 ")}}, 0, 0, 0, 0, 0},
      {"sys: past the 64-bit range", {{"sys", Value("9223372036854775808")}}, 0, 0, 0, 0, 0},
      {"long keys are not read",
       {{"systolic", Value("120")}, {"diastolic", Value("80")}},
       0,
       0,
       0,
       0,
       0},
  };
  for (const auto& c : cases) {
    const UserGoals goals(c.section);
    EXPECT_EQ(goals.steps(), c.steps) << c.name;
    EXPECT_EQ(goals.sleepGoal(), c.sleep) << c.name;
    EXPECT_EQ(goals.systolic(), c.systolic) << c.name;
    EXPECT_EQ(goals.diastolic(), c.diastolic) << c.name;
    EXPECT_DOUBLE_EQ(goals.weight(), c.weight) << c.name;
    EXPECT_EQ(goals.emailAddress(), "") << c.name;
    EXPECT_FALSE(goals.isSynced()) << c.name;
    // The stamp is compared for equality with a second reading of the clock, so the time must not
    // move between the two.
    EXPECT_EQ(goals.updatedTimestamp(), vantaline::currentTimeMilliseconds()) << c.name;
  }
}

TEST_F(UserGoalsRecordTest, TheUploadFormWritesTextsAndThePressurePairOnlyWhenBothAreSet) {
  EXPECT_FALSE(UserGoals::uploadDictionary(kUser)) << "no record: none, not an empty form";
  struct Case {
    int64_t systolic, diastolic;
    double weight;
    Dictionary expected;
  };
  // Weight is written with a decimal even when whole, so 70 becomes "70.0". With 120/0 or 0/80
  // both pressure keys are left out, not just the one that is zero.
  const Case cases[] = {
      {120, 0, 70, {{"steps", Value("9000")}, {"sleep", Value("450")}, {"weight", Value("70.0")}}},
      {120,
       80,
       72.5,
       {{"steps", Value("9000")},
        {"sleep", Value("450")},
        {"weight", Value("72.5")},
        {"sys", Value("120")},
        {"dia", Value("80")}}},
      {0, 80, 0.1, {{"steps", Value("9000")}, {"sleep", Value("450")}, {"weight", Value("0.1")}}},
  };
  for (const auto& c : cases) {
    UserGoals goals;
    goals.setSteps(9000);
    goals.setSleepGoal(450);
    goals.setWeight(c.weight);
    goals.setSystolic(c.systolic);
    goals.setDiastolic(c.diastolic);
    // Each pass overwrites the record of the pass before, so the form shows the values of the
    // current case.
    ASSERT_TRUE(UserGoals::save(goals, kUser, *database_));
    // The form is asked for by address alone, without a database, so it has to find the record
    // that was just saved through database_.
    auto form = UserGoals::uploadDictionary(kUser);
    ASSERT_TRUE(form);
    EXPECT_EQ(Value(*form), Value(c.expected)) << c.systolic << "/" << c.diastolic;
  }
}

TEST_F(UserGoalsRecordTest, SavingStampsTheAddressNowAndUnsyncedAndReplacesEveryField) {
  UserGoals first;
  first.setSteps(6000);
  first.setSystolic(130);
  // The synced flag and the old time are set on purpose, to show that the save does not keep them.
  first.setIsSynced(true);
  first.setUpdatedTimestamp(1);
  auto saved = UserGoals::save(first, kUser, *database_);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->emailAddress(), kUser);
  // Moves the time on by five seconds, so a stamp left over from the first save would fail the
  // check below.
  clock_->clock().runFor(5.0);
  UserGoals second;
  second.setSteps(9000);
  second.setIsSynced(true);
  ASSERT_TRUE(UserGoals::save(second, kUser, *database_));
  database_->refresh();
  auto stored = UserGoals::fetch(kUser, *database_);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->steps(), 9000);
  // The second goals never set a systolic value, so its default of 0 must overwrite the stored 130
  // instead of being skipped as unset.
  EXPECT_EQ(stored->systolic(), 0) << "every field of the stored record is replaced";
  EXPECT_FALSE(stored->isSynced()) << "a save is always waiting for upload";
  EXPECT_EQ(stored->updatedTimestamp(), vantaline::currentTimeMilliseconds());
  // The second save went into the existing record and did not add another for the same address.
  EXPECT_EQ(database_->objects<UserGoals>().count(), 1u);
  EXPECT_FALSE(UserGoals::fetch("other@example.org", *database_));
}

}  // namespace
}  // namespace apptest::usergoalsrecord
