/*
 * Drives device readings through the app's save path and checks what the database holds
 * afterwards. One fixture builds a transfer with a single reading of six kinds, all taken by user
 * 2 at known Tokyo times, so each stored field can be compared with a value worked out by hand.
 * The first test compares the stored records field by field, the second covers readings that carry
 * no time, and the third saves the same transfer and then feeds server answers to the sleep,
 * blood-oxygen and activity managers. Order matters in the third test: the records must be saved
 * and still unsynced before an answer can mark them.
 */
#include "data/ActivityVitalDataModel.h"
#include "data/BloodOxygen.h"
#include "data/OxygenVitalDataModel.h"
#include "data/SleepVitalDataModel.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferredModels.h"
#include "data/WeightVitalDataModel.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDataManager.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// Local Tokyo wall times of the transfer and their UTC milliseconds.
constexpr int64_t kMorningMs = 1699992000000;  // 2023-11-15 05:00:00 in Tokyo
constexpr int64_t kNightMs = 1699970400000;    // 2023-11-14 23:00:00 in Tokyo
// Tokyo's offset of nine hours in milliseconds. Added to a UTC start it gives the expected local
// date: 1699992000000 + 32400000 = 1700024400000. The stored timeZone field holds the same offset
// in seconds, as the text "32400".
constexpr int64_t kTokyoMs = 32400000;

// The second member is a power of ten applied to the first, so the zero here leaves the value as
// given: plain(64) is stored as 64.
DataMeasurement plain(int64_t value) {
  return DataMeasurement{value, int64_t{0}, int64_t{0}, {}};
}

// One row of the expectation table: the record kind as the database names it, one of its fields,
// and the value that field must hold once the transfer is saved.
struct FieldCase {
  const char* kind;
  const char* field;
  Value expected;
};

class TransferredRecordFieldsTest : public VitalDataTest {
 protected:
  // One transfer of every kind whose records carry the reading's values, user and time zone.
  Dictionary transfer() {
    auto pressure = bloodPressureReading("20231115050000");
    pressure.userId = 2;
    // Differs from the oximeter's pulse of 71 below, so a pulse stored with the wrong kind of
    // record would show.
    pressure.pulse = plain(64);

    SleepVitalDataModel sleep;
    sleep.userId = 2;
    // Start and end are Tokyo wall times on either side of midnight. They must come out as
    // kNightMs and kMorningMs, six hours apart.
    sleep.startDate = "20231114230000";
    sleep.endDate = "20231115050000";

    OxygenVitalDataModel oxygen;
    oxygen.userId = 2;
    oxygen.startDate = "20231115050000";
    oxygen.spo2 = plain(97);
    oxygen.spo2PulseRate = plain(71);

    ActivityVitalDataModel activity;
    activity.userId = 2;
    activity.startDate = "20231115050000";
    activity.stepsPerDay = plain(8000);
    // This and the next three counts add up to the day's 8000 steps. The aerobic total is stored
    // as sent, while the normal, jogging and fast totals are expected as 0, because those records
    // sum hourly values and this reading has none.
    activity.aerobicStepsPerDay = plain(3000);
    activity.normalStepsPerDay = plain(4000);
    activity.joggingStepsPerDay = plain(900);
    activity.fastStepsPerDay = plain(100);
    activity.walkingCaloriesPerDay = plain(250);
    // 1234 with the exponent -2 is 12.34, the distance the stored record must hold.
    activity.distancePerDay = DataMeasurement{int64_t{1234}, int64_t{-2}, int64_t{1}, {}};

    WeightVitalDataModel weight;
    weight.userId = 2;
    weight.startDate = "20231115050000";
    // 7250 with the exponent -2 is stored as 72.5. Dropping the exponent would make the weight a
    // hundred times too large.
    weight.weight = DataMeasurement{int64_t{7250}, int64_t{-2}, {}, {}};

    TemperatureVitalDataModel temperature;
    temperature.userId = 2;
    // Temperature gives its time as UTC seconds, not as a local wall-time string like the other
    // kinds; the stored startDate must be back in milliseconds.
    temperature.startDate = kMorningMs / 1000;
    temperature.temperature = 97.9;
    temperature.temperatureUnit = 1;
    temperature.temperatureInCelsius = 36.5;

    Dictionary data;
    data.set(VELMOVitalDataWeightKey, transferredList(std::vector<WeightVitalDataModel>{weight}));
    // Temperature goes in as a single value, whereas the other five kinds go in as lists.
    data.set(VELMOVitalDataTemperatureKey, transferredValue(temperature));
    data.set(VELMOVitalDataBloodPressureKey,
             transferredList(std::vector<BloodPressureVitalDataModel>{pressure}));
    data.set(VELMOVitalDataSleepKey, transferredList(std::vector<SleepVitalDataModel>{sleep}));
    data.set(VELMOVitalDataPulseOximeterKey,
             transferredList(std::vector<OxygenVitalDataModel>{oxygen}));
    data.set(VELMOVitalDataActivityKey,
             transferredList(std::vector<ActivityVitalDataModel>{activity}));
    return data;
  }

  // Returns the kind's sole record, or nothing when there are none or several, so a duplicate
  // fails a test just as a lost record does. The refresh comes first so that the query sees what
  // the save has just written.
  std::optional<platform::db::Object> only(const std::string& kind) {
    database_->refresh();
    auto all = database_->objects(kind).toVector();
    if (all.size() != 1)
      return std::nullopt;
    return all.front();
  }
};

TEST_F(TransferredRecordFieldsTest, EveryKindStoresItsValuesUserAndTimeZone) {
  const Dictionary info{{"VELMODeviceSeries", Value("other")}};
  ASSERT_TRUE(saveTransfer(transfer(), info));

  const FieldCase cases[] = {
      {"BloodPressure", "startDate", Value(kMorningMs)},
      {"BloodPressure", "measurementLocalDate", Value(kMorningMs + kTokyoMs)},
      {"BloodPressure", "systolic", Value(int64_t{120})},
      {"BloodPressure", "diastolic", Value(int64_t{80})},
      {"BloodPressure", "pulse", Value(int64_t{64})},
      {"BloodPressure", "userNumberInDevice", Value(int64_t{2})},
      {"BloodPressure", "timeZone", Value("32400")},
      {"BloodPressure", "deviceSeries", Value("other")},
      {"BloodPressure", "isDeleted", Value(false)},
      {"BloodPressure", "updatedTimestamp", Value(kNowMs)},
      {"BloodPressure", "syncTimestamp", Value(int64_t{-1})},  // not a cloud user
      {"Sleep", "startDate", Value(kNightMs)},
      {"Sleep", "endDate", Value(kMorningMs)},
      {"Sleep", "userNumberInDevice", Value(int64_t{2})},
      {"Sleep", "measurementLocalDateFrom", Value(kNightMs + kTokyoMs)},
      {"Sleep", "timeZone", Value("32400")},
      {"Sleep", "updatedTimestamp", Value(kNowMs)},
      {"BloodOxygen", "startDate", Value(kMorningMs)},
      {"BloodOxygen", "measurementLocalDate", Value(kMorningMs + kTokyoMs)},
      {"BloodOxygen", "oxygenLevel", Value(int64_t{97})},
      {"BloodOxygen", "pulse", Value(int64_t{71})},
      {"BloodOxygen", "userNumberInDevice", Value(int64_t{2})},
      {"BloodOxygen", "timeZone", Value("32400")},
      {"BloodOxygen", "isDeleted", Value(false)},
      {"BloodOxygen", "updatedTimestamp", Value(kNowMs)},
      {"Activity", "startDate", Value(kMorningMs)},
      {"Activity", "userNumberInDevice", Value(int64_t{2})},
      {"Activity", "timeZone", Value("32400")},
      {"ActivitySteps", "measurement", Value(8000.0)},
      {"ActivityAerobicSteps", "measurement", Value(3000.0)},
      {"ActivityNormalSteps", "measurement", Value(0.0)},  // the sum of its (no) hours
      {"ActivityJoggingSteps", "measurement", Value(0.0)},
      {"ActivityFastSteps", "measurement", Value(0.0)},
      {"ActivityCalories", "measurement", Value(250.0)},
      {"ActivityDistance", "measurement", Value(12.34)},
      {"ActivityDistance", "startDate", Value(kMorningMs)},
      {"Activity", "updatedTimestamp", Value(kNowMs)},
      {"Weight", "startDate", Value(kMorningMs)},
      {"Weight", "measurement", Value(72.5)},
      {"Weight", "userNumberInDevice", Value(int64_t{2})},
      {"Weight", "timeZone", Value("32400")},
      {"Temperature", "startDate", Value(kMorningMs)},
      {"Temperature", "measurementLocalDate", Value(kMorningMs + kTokyoMs)},
      {"Temperature", "temperature", Value(97.9)},
      {"Temperature", "temperatureUnit", Value(int64_t{1})},
      {"Temperature", "temperatureInCelsius", Value(36.5)},
      {"Temperature", "userNumberInDevice", Value(int64_t{2})},
      {"Temperature", "timeZone", Value("32400")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + "." + c.field);
    auto record = only(c.kind);
    // A missing or duplicated record ends the test at this row, while a wrong value is only
    // reported and the remaining rows still run.
    ASSERT_TRUE(record) << "one record expected";
    EXPECT_EQ(record->value(c.field), c.expected);
  }
}

TEST_F(TransferredRecordFieldsTest, ReadingsWithoutATime) {
  OxygenVitalDataModel oxygen;
  oxygen.spo2 = plain(95);
  const BloodOxygen record(oxygen, std::nullopt);
  // With neither a start date nor a time zone the record is still built, and its start is 0.
  EXPECT_EQ(record.startDate(), 0);

  // A blood-pressure reading without a time is stored by the save path, marked deleted.
  EXPECT_FALSE(BloodPressure(bloodPressureReading(""), Dictionary{}).isDeleted());
  Dictionary data;
  data.set(VELMOVitalDataBloodPressureKey,
           transferredList(std::vector<BloodPressureVitalDataModel>{bloodPressureReading("")}));
  // The save succeeds although the reading has no time: the record is kept with a start of 0 and
  // flagged as deleted, not dropped.
  EXPECT_TRUE(saveTransfer(data, Dictionary{}));
  ASSERT_EQ(stored<BloodPressure>(), 1u);
  EXPECT_TRUE(database_->objects<BloodPressure>().first()->isDeleted());
  EXPECT_EQ(database_->objects<BloodPressure>().first()->startDate(), 0);
}

// The server names sleep records and activity days by "measurementDateFrom" and blood-oxygen
// readings by "measurementDate", each the record's start in milliseconds.
TEST_F(TransferredRecordFieldsTest, SyncResultsMarkTheNamedRecords) {
  ASSERT_TRUE(saveTransfer(transfer(), Dictionary{}));
  // Each kind must have exactly one record waiting here; otherwise the later checks that nothing
  // is left unsynced would pass without any marking having happened.
  ASSERT_EQ(SleepDataManager::shared().unsyncedSleepRecordDictionaries(-1).size(), 1u);
  ASSERT_EQ(BloodOxygenDataManager::shared().readingsForUpload(-1).size(), 1u);
  ASSERT_EQ(ActivityDataManager::shared().activitiesForUpload(-1, false).size(), 1u);

  SleepDataManager::shared().markSleepRecordsSynced(
      Array{Value(Dictionary{{"measurementDateFrom", Value(kNightMs)}})});
  // One millisecond off the stored start, so no reading matches and the blood-oxygen record must
  // stay unsynced. Matching is exact, not to the nearest second.
  BloodOxygenDataManager::shared().markSynced(
      Array{Value(Dictionary{{"measurementDate", Value(kMorningMs + 1)}})});  // no such reading
  ActivityDataManager::shared().markUploaded(
      true, Array{Value(Dictionary{{"measurementDateFrom", Value(kMorningMs)}})});

  // The mark is the time of syncing, the test's current time, and not the record's own date.
  EXPECT_EQ(only("Sleep")->value("syncTimestamp"), Value(kNowMs));
  EXPECT_FALSE(SleepDataManager::shared().hasUnsyncedSleepRecords());
  EXPECT_TRUE(BloodOxygenDataManager::shared().hasUnsyncedReadings());
  EXPECT_TRUE(ActivityDataManager::shared().hasUnsyncedActivities())
      << "health-store answers mark nothing";

  // The same answer as before, except that the first argument is now false. That alone decides
  // that the activity day is marked, since the date already matched the first time.
  ActivityDataManager::shared().markUploaded(
      false, Array{Value(Dictionary{{"measurementDateFrom", Value(kMorningMs)}})});
  EXPECT_FALSE(ActivityDataManager::shared().hasUnsyncedActivities());
  BloodOxygenDataManager::shared().markSynced(
      Array{Value(Dictionary{{"measurementDate", Value(kMorningMs)}})});
  EXPECT_FALSE(BloodOxygenDataManager::shared().hasUnsyncedReadings());
}

}  // namespace
}  // namespace apptest
