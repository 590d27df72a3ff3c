// What the screens ask of the vital-data manager: saving a manually entered reading, a weight
// handed over whole, the readings of a history screen, the blood-pressure onboarding flag and
// the older-app marker of a reading.
#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using platform::Value;
using namespace vantaline;

// This is the key under which the flag is stored, spelling included; a corrected spelling would
// read another entry.
constexpr const char* kOnboarding = "visitedBPMesurmentOnboardingFlow";

class VitalDataScreensTest : public VitalDataTest {
 protected:
  // Without the optional arguments this is a valid reading: not deleted and free of errors. The
  // local date lies 32400000 ms, or nine hours, after the start.
  BloodPressure pressure(int64_t start, bool deleted = false, int64_t errorCode = 0) {
    BloodPressure record;
    record.setStartDate(start);
    record.setMeasurementLocalDate(start + 32400000);
    record.setIsDeleted(deleted);
    record.setErrorCode(errorCode);
    return record;
  }
  void store(platform::db::Object record) {
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
  }
  VitalDataManager& vital() { return VitalDataManager::shared(); }
};

// Saving is asynchronous, so the answers and counts are read only after waitForWrites(). The
// temperature is saved with a null callback: it is stored and has its reminder cancelled like the
// others, which leaves two answers for three readings.
TEST_F(VitalDataScreensTest, AManualReadingIsStoredThenItsReminderIsCancelled) {
  auto cancels = collect("reminderSyncActionCancel");
  std::vector<bool> answers;
  vital().saveManualReading(pressure(kNowMs - 60000),
                            [&](bool stored) { answers.push_back(stored); });
  BloodOxygen oxygen;
  oxygen.setStartDate(kNowMs - 60000);
  vital().saveManualReading(oxygen, [&](bool stored) { answers.push_back(stored); });
  vital().saveManualReading(Temperature(), nullptr);
  waitForWrites();
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_EQ(stored<BloodOxygen>(), 1u);
  EXPECT_EQ(stored<Temperature>(), 1u);

  // The cancellations follow the writes with a delay: each is recorded at 600 ms, so the clock has
  // to run that far before the list is read.
  clock_->clock().runFor(0.6);
  std::vector<std::string> types;
  for (const auto& [ms, info] : *cancels) {
    EXPECT_EQ(ms, 600);
    types.push_back(info["TYPE"].stringValue());
  }
  // Sorting makes the comparison independent of the order in which the three cancellations arrive.
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<std::string>{"measure", "oxygen", "temperature"}));
}

// A manual reading whose write fails (the disk is full) answers false, once, and cancels no
// reminder; saved again, it is stored.
TEST_F(VitalDataScreensTest, AManualReadingThatCannotBeStoredAnswersFalse) {
  auto cancels = collect("reminderSyncActionCancel");
  // The callback is handed over twice and holds its own share of the list, so the list lives as
  // long as any copy of it does.
  auto answers = std::make_shared<std::vector<bool>>();
  auto answer = [answers](bool stored) { answers->push_back(stored); };
  {
    FullDisk full;
    vital().saveManualReading(pressure(kNowMs - 60000), answer);
    // The wait belongs inside the block: the queued write has to run while the disk still counts
    // as full. After the block it could succeed.
    waitForWrites();
  }
  // This runs well past the 600 ms after which a cancellation would come, so an empty list means
  // that none was sent.
  clock_->clock().runFor(1.0);
  EXPECT_EQ(*answers, std::vector<bool>{false});
  EXPECT_EQ(stored<BloodPressure>(), 0u);
  EXPECT_TRUE(cancels->empty());

  vital().saveManualReading(pressure(kNowMs - 60000), answer);
  waitForWrites();
  clock_->clock().runFor(1.0);
  EXPECT_EQ(*answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(stored<BloodPressure>(), 1u);
  EXPECT_EQ(cancels->size(), 1u);
}

TEST_F(VitalDataScreensTest, AHistoryShowsValidReadingsInOrderOnTheMainQueue) {
  // The newer reading is stored first, so the ascending result shows that the history is sorted
  // and not just returned as stored. Of the five records three are left out: deleted, with an
  // error code, and later than now.
  store(pressure(kNowMs - 60000));
  store(pressure(kNowMs - 120000));
  store(pressure(kNowMs - 180000, true));      // deleted
  store(pressure(kNowMs - 240000, false, 2));  // an error reading
  store(pressure(kNowMs + 3600000));           // measured after now

  std::vector<int64_t> starts;
  bool onMain = false;
  vital().fetchReadings<BloodPressure>(true, [&](std::vector<BloodPressure> readings) {
    onMain = platform::DispatchQueue::main()->isCurrent();
    for (const auto& reading : readings)
      starts.push_back(reading.startDate());
  });
  // Two steps are needed: the first lets the background work finish, the second runs the main
  // loop, where the callback is delivered.
  waitForWrites();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(onMain);
  EXPECT_EQ(starts, (std::vector<int64_t>{kNowMs - 120000, kNowMs - 60000}));

  // Starting from 99 tells a callback that brought an empty list from one that was never called.
  size_t temperatures = 99;
  vital().fetchReadings<Temperature>(
      false, [&](std::vector<Temperature> readings) { temperatures = readings.size(); });
  waitForWrites();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(temperatures, 0u);
}

TEST_F(VitalDataScreensTest, TheOnboardingFlagFollowsAnyStoredReading) {
  auto defaults = platform::UserDefaults::standard();
  vital().updateBloodPressureOnboardingFlag();
  // With nothing stored, the flag is written as an explicit false and not left absent.
  EXPECT_EQ(defaults->objectForKey(kOnboarding), Value(false));

  // Unlike the history, the flag counts a deleted reading: it asks whether there has ever been
  // one.
  store(pressure(kNowMs - 60000, true));  // only a deleted reading
  vital().updateBloodPressureOnboardingFlag();
  EXPECT_EQ(defaults->objectForKey(kOnboarding), Value(true));

  // Once set it stays, whatever is stored.
  ASSERT_TRUE(database_->write([&] { database_->removeAll("BloodPressure"); }));
  vital().updateBloodPressureOnboardingFlag();
  EXPECT_EQ(defaults->objectForKey(kOnboarding), Value(true));
}

TEST_F(VitalDataScreensTest, AWeightHandedOverWholeIsStored) {
  Weight weight;
  weight.setStartDate(kNowMs - 60000);
  weight.setMeasurement(72.5);
  // The result is a std::any, empty on failure. The call also stores the record, as the count
  // shows. The local variable hides the fixture's stored() function, hence the `this->` below.
  auto stored = vital().makeRecord(weight, VitalDataCategory::weight);
  ASSERT_TRUE(std::any_cast<Weight>(&stored));
  EXPECT_EQ(this->stored<Weight>(), 1u);

  // The value's type must fit the category: a weight passed as sleep, or a string passed as
  // weight, gives an empty result and leaves the database as it was.
  EXPECT_FALSE(vital().makeRecord(weight, VitalDataCategory::sleep).has_value());
  EXPECT_FALSE(vital().makeRecord(std::string("no record"), VitalDataCategory::weight).has_value());
  EXPECT_EQ(this->stored<Weight>(), 1u);
}

TEST_F(VitalDataScreensTest, OlderAppReadingsByRegion) {
  struct Case {
    std::optional<std::string> region;
    bool asia;
    std::optional<std::string> app;
    bool expected;
  };
  // Only "TD" can count as the older app. The region then decides: EU, ME and AF say yes, NA says
  // no, and with no region known the Asia flag settles it.
  const std::vector<Case> cases{
      {"NA", false, "TD", false},       {"EU", false, "TD", true},
      {"ME", false, "TD", true},        {"AF", false, "TD", true},
      {std::nullopt, true, "TD", true}, {"EU", false, std::nullopt, false},
      {"EU", false, "VA", false},       {std::nullopt, false, "TD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region.value_or("none") + " " + c.app.value_or("none"));
    // Both settings are assigned in each round, so no case inherits a region or flag from the one
    // before.
    services_->regionCode = c.region;
    services_->asia = c.asia;
    EXPECT_EQ(vital().isOlderAppReading(c.app), c.expected);
  }
}

}  // namespace
}  // namespace apptest
