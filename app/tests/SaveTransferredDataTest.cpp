/*
 * Saves transfers of readings into a test database and checks three results: the rows stored, the
 * answer given to the caller and the notifications posted. A transfer is a dictionary from a
 * vital's key to its models, built by the small helpers below and passed to startSave or to the
 * fixture's save. The writes run on TransferWriter's queue, so some tests block that queue to look
 * at the state before a commit. Reminder cancels come later on the fixture's clock, which a test
 * has to move forward before it counts them. Switches such as cloud sync and the AFib setting are
 * set on the fixture's services_ before the call under test.
 */
#include "data/ActivityVitalDataModel.h"
#include "data/BloodOxygen.h"
#include "data/OxygenVitalDataModel.h"
#include "data/PPWData.h"
#include "data/PPWDataModel.h"
#include "data/SleepVitalDataModel.h"
#include "data/Temperature.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferredModels.h"
#include "data/Weight.h"
#include "data/WeightVitalDataModel.h"
#include "health/HealthAppManager.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/sleep/Sleep.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using namespace vantaline;

WeightVitalDataModel weightReading(const std::string& startDate) {
  WeightVitalDataModel reading;
  reading.startDate = startDate;
  reading.weight = DataMeasurement{int64_t{7250}, int64_t{-2}, {}, {}};
  return reading;
}

TemperatureVitalDataModel temperatureReading() {
  TemperatureVitalDataModel reading;
  // The start date is a number here, while the weight, sleep and pulse-wave models in this file
  // take a string of digits such as "20231115065000".
  reading.startDate = 1700000000;
  reading.temperature = 36.6;
  return reading;
}

// Three samples; the second carries the user slot 2 in its sixth byte (byte 13 of the series).
PPWDataModel pulseWave(const std::string& startDate) {
  PPWDataModel model;
  model.startDate = startDate;
  // Shifting 2 left by 40 bits puts it five whole bytes up in the second 8-byte sample, so in
  // little-endian order it is byte 8 + 5 = 13. The cast to int64_t comes before the shift because
  // a 32-bit int can't be shifted by 40.
  model.ppwData =
      PPWDataMeasurement{int64_t{1}, std::vector<int64_t>{1, int64_t{2} << 40, 3}, {}, {}};
  return model;
}

Dictionary deviceInfo() {
  return Dictionary{{"VELMODeviceInformationLocalNameKey", Value("BLEsmart_00000001ABCD")},
                    {"VELMODeviceSeries", Value("other")}};
}

class SaveTransferredDataTest : public VitalDataTest {
 protected:
  // The default is a filled device dictionary. Passing std::nullopt means no device information at
  // all, which the pulse-wave test shows to be different from passing an empty Dictionary.
  bool save(const Dictionary& data,
            const std::optional<Dictionary>& info = deviceInfo(),
            bool readAll = false) {
    return saveTransfer(data, info, readAll);
  }
};

// The transfer of the whole set: blood pressure with one reading already stored, a weight, a
// sleep record and pulse-wave data while cloud sync is off.
TEST_F(SaveTransferredDataTest, StoresEveryKindOffTheMainQueueAndSilently) {
  // Has the same start time as the middle reading of the transfer below, so only two of the three
  // transferred readings are new and the final count is 1 + 2 = 3.
  BloodPressure already(bloodPressureReading("20231115060000"), deviceInfo());
  ASSERT_TRUE(database_->write([&] { database_->add(already); }));
  auto changes = std::make_shared<int>(0);
  auto token = database_->objects<BloodPressure>().observe(
      [changes](const platform::db::CollectionChange& change) {
        if (change.kind != platform::db::CollectionChange::Kind::initial)
          ++*changes;
      },
      platform::DispatchQueue::main());
  // Lets the observer's initial call and anything still due from the add above arrive now, before
  // the transfer starts, so that a later change of the counter can only come from the transfer.
  platform::RunLoop::main().runUntilIdle();

  // Holds the writer's queue so that what the call itself writes can be seen.
  auto gate = std::make_shared<platform::DispatchSemaphore>(0);
  TransferWriter::queue()->async([gate] { gate->wait(); });

  Dictionary data;
  data.set(VELMOVitalDataBloodPressureKey,
           transferredList(std::vector<BloodPressureVitalDataModel>{
               bloodPressureReading("20231115050000"), bloodPressureReading("20231115060000"),
               bloodPressureReading("20231115070000")}));
  data.set(VELMOVitalDataWeightKey,
           transferredList(std::vector<WeightVitalDataModel>{weightReading("20231115065000")}));
  SleepVitalDataModel sleep;
  sleep.startDate = "20231114230000";
  sleep.endDate = "20231115060000";
  data.set(VELMOVitalDataSleepKey, transferredList(std::vector<SleepVitalDataModel>{sleep}));
  data.set(VELMOVitalDataPPWKey,
           transferredList(std::vector<PPWDataModel>{pulseWave("20231115070000")}));

  auto answers = startSave(data, deviceInfo());
  // Gives an answer that was posted too early the chance to arrive. Without this the check for an
  // empty list would pass even if the caller had been answered before the commit.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(answers->empty()) << "answered before the writes committed";
  EXPECT_EQ(stored<BloodPressure>(), 1u);  // nothing written by the caller
  EXPECT_EQ(stored<Weight>(), 0u);
  EXPECT_EQ(stored<Sleep>(), 0u);

  // The counts above must be taken before this signal; from here on the queued writes can run at
  // any time.
  gate->signal();
  auto answer = answerOf(answers);
  ASSERT_TRUE(answer && answer->has_value());
  EXPECT_TRUE(**answer);
  EXPECT_EQ(stored<BloodPressure>(), 3u);
  EXPECT_EQ(stored<Weight>(), 1u);
  EXPECT_EQ(stored<Sleep>(), 1u);
  EXPECT_EQ(stored<PPWData>(), 0u);  // cloud sync is off

  // A notification caused by the write would be delivered on the main queue, so the queue is
  // drained once more before the counter is read. Otherwise zero could just mean not delivered
  // yet.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(*changes, 0) << "the background write notified an observer";
}

TEST_F(SaveTransferredDataTest, ReadingsAreNeverStoredTwice) {
  // The same reading stands twice in one transfer as well, so the test covers duplicates inside a
  // batch and duplicates between two transfers.
  auto reading = bloodPressureReading("20231115050000");
  Dictionary data;
  data.set(VELMOVitalDataBloodPressureKey,
           transferredList(std::vector<BloodPressureVitalDataModel>{reading, reading}));
  // Both transfers are saved before either write runs.
  auto gate = std::make_shared<platform::DispatchSemaphore>(0);
  TransferWriter::queue()->async([gate] { gate->wait(); });
  auto first = startSave(data, deviceInfo());
  auto again = startSave(data, deviceInfo());  // the same transfer again, as after a repeated read
  // The gate has to open before the answers are asked for, as neither write can run while the
  // queue is held.
  gate->signal();
  // Each answers with what its own commit wrote: the duplicate test runs inside the write.
  for (const auto& [answers, wroteNew] : {std::pair{first, true}, std::pair{again, false}}) {
    auto answer = answerOf(answers);
    ASSERT_TRUE(answer && answer->has_value());
    EXPECT_EQ(**answer, wroteNew);
  }
  EXPECT_EQ(stored<BloodPressure>(), 1u);

  // A transfer whose readings are all stored already brought no new blood-pressure data.
  EXPECT_FALSE(save(data));
}

TEST_F(SaveTransferredDataTest, WeightAnswersTrueForReadingsAlreadyStored) {
  Dictionary data;
  data.set(VELMOVitalDataWeightKey,
           transferredList(std::vector<WeightVitalDataModel>{weightReading("20231115065000")}));
  // Unlike blood pressure, where a transfer of known readings answers false, weight answers true
  // both times. The answer therefore says nothing about new rows, and the count of 1 below is what
  // shows that no duplicate was stored.
  EXPECT_TRUE(save(data));
  EXPECT_TRUE(save(data));
  waitForWrites();
  EXPECT_EQ(stored<Weight>(), 1u);
}

TEST_F(SaveTransferredDataTest, ReminderCancelsComeSixTenthsOfASecondLater) {
  auto cancels = collect("reminderSyncActionCancel");
  Dictionary data;
  data.set(VELMOVitalDataWeightKey,
           transferredList(std::vector<WeightVitalDataModel>{weightReading("20231115065000")}));
  data.set(VELMOVitalDataTemperatureKey, transferredValue(temperatureReading()));
  // A default-constructed oxygen reading, without a start date, is enough to bring about the
  // oxygen cancel.
  data.set(VELMOVitalDataPulseOximeterKey,
           transferredList(std::vector<OxygenVitalDataModel>{OxygenVitalDataModel{}}));
  ASSERT_TRUE(save(data));

  // Stops one millisecond short of the delay: 0.599 s shows nothing, and the next 0.001 s reaches
  // 0.600 s, where all three cancels are due.
  clock_->clock().runFor(0.599);
  EXPECT_TRUE(cancels->empty());
  clock_->clock().runFor(0.001);
  ASSERT_EQ(cancels->size(), 3u);
  std::vector<std::string> types;
  for (const auto& [ms, info] : *cancels) {
    EXPECT_EQ(ms, 600);
    EXPECT_EQ(info["savedAnyNewReading"], Value(true));
    types.push_back(info["TYPE"].stringValue());
  }
  // The three cancels fall due at the same moment, so the test sorts their types and doesn't
  // depend on the order in which they are posted.
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<std::string>{"oxygen", "temperature", "weight"}));
}

TEST_F(SaveTransferredDataTest, KindsThatBringNothing) {
  struct Case {
    const char* name;
    Dictionary data;
    std::optional<Dictionary> info;
  };
  Dictionary emptyActivity;
  emptyActivity.set(VELMOVitalDataActivityKey,
                    transferredList(std::vector<ActivityVitalDataModel>{}));
  Dictionary temperatureAsList;
  // Temperature is transferred as a single value, not as a list. The same reading wrapped in a
  // list has to be ignored, not stored.
  temperatureAsList.set(
      VELMOVitalDataTemperatureKey,
      transferredList(std::vector<TemperatureVitalDataModel>{temperatureReading()}));
  Dictionary temperature;
  temperature.set(VELMOVitalDataTemperatureKey, transferredValue(temperatureReading()));
  Dictionary wrongType;
  wrongType.set(VELMOVitalDataWeightKey, Value("not a list"));
  const std::vector<Case> cases = {
      {"empty transfer", Dictionary(), deviceInfo()},
      {"empty activity list", emptyActivity, deviceInfo()},
      {"temperature given as a list", temperatureAsList, deviceInfo()},
      {"temperature without device information", temperature, std::nullopt},
      {"a value of the wrong type", wrongType, deviceInfo()},
  };
  auto activity = collect("activityDataUpdated");
  auto cancels = collect("reminderSyncActionCancel");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(save(c.data, c.info));
  }
  // Runs past the delay of the reminder cancels. Checked straight after the saves, the list would
  // be empty even if a cancel had been scheduled.
  clock_->clock().runUntilIdle();
  EXPECT_EQ(stored<Temperature>(), 0u);
  EXPECT_TRUE(activity->empty());
  EXPECT_TRUE(cancels->empty());
}

TEST_F(SaveTransferredDataTest, PulseWaveDataIsStoredOnlyWithCloudSync) {
  const std::vector<PPWDataModel> data{pulseWave("20231115070000")};
  EXPECT_FALSE(VitalDataManager::shared().savePulseWaveData({}, deviceInfo()));
  // With cloud sync off the call still answers true for a non-empty list although no row is
  // written, so true doesn't mean stored here. Only the empty list gives false.
  EXPECT_TRUE(VitalDataManager::shared().savePulseWaveData(data, deviceInfo()));
  waitForWrites();
  EXPECT_EQ(stored<PPWData>(), 0u);

  services_->cloudSync = true;
  Dictionary transfer;
  transfer.set(VELMOVitalDataPPWKey, transferredList(data));
  EXPECT_FALSE(save(transfer, std::nullopt)) << "no device information: nothing stored";
  // An empty dictionary counts as device information, so the series is stored; only the missing
  // one in the line before prevents that.
  EXPECT_TRUE(save(transfer, Dictionary()));
  EXPECT_TRUE(save(transfer, Dictionary()));  // the same series again replaces the stored one
  waitForWrites();
  ASSERT_EQ(stored<PPWData>(), 1u);
  EXPECT_EQ(database_->objects<PPWData>().first()->userNo(), 2) << "the slot the samples carry";
}

// A transfer whose writes fail (the disk is full) is answered as a failure, once: no kind claims
// its readings were stored (no reminder cancel, no transfer counted, no "activityDataUpdated"),
// and the same transfer saved again stores every reading.
TEST_F(SaveTransferredDataTest, AFailedWriteIsAFailureAndARetryStoresTheReadings) {
  // Pulse-wave data is stored only with cloud sync on. Without this the last of the seven counts
  // would stay 0 after the retry too.
  services_->cloudSync = true;
  Dictionary data;
  data.set(VELMOVitalDataBloodPressureKey,
           transferredList(std::vector<BloodPressureVitalDataModel>{
               bloodPressureReading("20231115050000"), bloodPressureReading("20231115060000")}));
  data.set(VELMOVitalDataWeightKey,
           transferredList(std::vector<WeightVitalDataModel>{weightReading("20231115065000")}));
  data.set(VELMOVitalDataTemperatureKey, transferredValue(temperatureReading()));
  OxygenVitalDataModel oxygen;
  oxygen.startDate = "20231115064000";
  data.set(VELMOVitalDataPulseOximeterKey,
           transferredList(std::vector<OxygenVitalDataModel>{oxygen}));
  ActivityVitalDataModel day;
  day.startDate = "20231115000000";
  data.set(VELMOVitalDataActivityKey, transferredList(std::vector<ActivityVitalDataModel>{day}));
  SleepVitalDataModel night;
  night.startDate = "20231114230000";
  night.endDate = "20231115060000";
  data.set(VELMOVitalDataSleepKey, transferredList(std::vector<SleepVitalDataModel>{night}));
  data.set(VELMOVitalDataPPWKey,
           transferredList(std::vector<PPWDataModel>{pulseWave("20231115070000")}));
  auto cancels = collect("reminderSyncActionCancel");
  auto activity = collect("activityDataUpdated");
  // Counts the rows anew at each call, in a fixed order that the expected list {2, 1, 1, 1, 1, 1,
  // 1} relies on: two blood-pressure readings, then one row of each other kind.
  auto storedKinds = [&] {
    return std::vector<size_t>{stored<BloodPressure>(), stored<Weight>(),   stored<Temperature>(),
                               stored<BloodOxygen>(),   stored<Activity>(), stored<Sleep>(),
                               stored<PPWData>()};
  };

  // Declared outside the block so that the answers can still be examined after the disk has room
  // again.
  Answers failed;
  {
    FullDisk full;
    failed = startSave(data, deviceInfo());
    // Waits for the answer while the disk is still full. If the block ended first, the write could
    // run afterwards and succeed.
    answerOf(failed);
  }
  clock_->clock().runFor(1.0);
  ASSERT_EQ(failed->size(), 1u);
  // A failure is an answer without a value. That differs from an answer holding false, which is
  // how a transfer that brought nothing new ends.
  EXPECT_FALSE(failed->front().has_value());
  EXPECT_EQ(storedKinds(), std::vector<size_t>(7, 0));
  EXPECT_TRUE(cancels->empty());
  EXPECT_TRUE(activity->empty());
  EXPECT_TRUE(services_->transfers.empty());

  EXPECT_TRUE(save(data));
  clock_->clock().runFor(1.0);
  EXPECT_EQ(storedKinds(), (std::vector<size_t>{2, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(cancels->size(), 4u);  // measure, weight, temperature, oxygen
  EXPECT_EQ(activity->size(), 1u);
  EXPECT_EQ(services_->transfers, std::vector<bool>{true});
}

// How a blood-pressure save ends: the measure reminder and the telehealth notice.
TEST_F(SaveTransferredDataTest, FinishingABloodPressureSave) {
  // Both readings have the same start time and differ in the AFib flag, so the cases below depend
  // on the flag and on the position in the list, not on the dates.
  auto withAfib = bloodPressureReading("20231115070000");
  withAfib.atrialFibrillationDetectionFlag = DataMeasurement{int64_t{1}, {}, {}, {}};
  const auto plain = bloodPressureReading("20231115070000");
  struct Case {
    const char* name;
    bool saved;
    Dictionary info;
    std::optional<bool> afib;
    std::vector<BloodPressureVitalDataModel> readings;
    size_t cancels;
  };
  const Dictionary other{{"VELMODeviceSeries", Value("other")}};
  const Dictionary series{{"VELMODeviceSeries", Value("5 series")}};
  // The last number is the count of cancels expected. With "5 series" and the setting on, the last
  // reading decides: {plain, withAfib} gives 0, while {withAfib, plain} gives 1. A dictionary
  // without a series entry gives 0 even for a plain reading, unlike the series "other".
  const std::vector<Case> cases = {
      {"series other", true, other, true, {withAfib}, 1},
      {"afib notifications off", true, series, false, {withAfib}, 1},
      {"afib shown on the last reading", true, series, true, {plain, withAfib}, 0},
      {"no afib on the last reading", true, series, true, {withAfib, plain}, 1},
      {"no settings and no readings", true, series, std::nullopt, {}, 1},
      {"no series entry", true, Dictionary(), true, {plain}, 0},
      {"not saved", false, other, true, {plain}, 0},
  };
  services_->email = "user@example.com";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services_->afib = c.afib;
    auto cancels = collect("reminderSyncActionCancel");
    VitalDataManager::shared().finishBloodPressureSave(c.saved, c.info, c.readings);
    // One second is more than the 0.6 s delay, so a case's cancel arrives within its own pass and
    // can't be counted in the next one.
    clock_->clock().runFor(1.0);
    EXPECT_EQ(cancels->size(), c.cancels);
  }
}

TEST_F(SaveTransferredDataTest, TelehealthDevicesAreToldTheTransferEnded) {
  services_->teleHealth = {{"7", "0"}, {"abc", "43981"}};  // 43981 = 0xabcd
  auto notices = collect("dataTransferNotifyUserAction");
  const Dictionary telehealth{{"VELMODeviceInformationLocalNameKey", Value("BLEsmart_0000ABCD1")}};
  const Dictionary noGroup{{"VELMODeviceInformationLocalNameKey", Value("Thermometer")}};
  VitalDataManager::shared().finishBloodPressureSave(false, telehealth, {});
  VitalDataManager::shared().finishBloodPressureSave(true, noGroup, {});
  // Set only after the first two calls, so just the third call runs as a manual sync. One notice
  // is expected from all three together, and the clock isn't moved, so it has to come without a
  // delay.
  services_->manualSync = true;
  VitalDataManager::shared().finishBloodPressureSave(true, telehealth, {});
  EXPECT_EQ(notices->size(), 1u);
}

// A linked user's export watches every vital; a transfer writes without notifying those watches,
// yet its new readings reach the health store once its writes are done, not at the next full
// sync. Unlinked (the watches stopped), a transfer writes nothing there.
TEST_F(SaveTransferredDataTest, ATransfersNewReadingsGoToTheHealthStoreWhileItsExportWatches) {
  using platform::health::HealthStore;
  using T = platform::health::SampleTypeIdentifier;
  platform::UserDefaults::standard()->setBool(true, "authorised");
  for (auto type : platform::health::allTypes())
    HealthStore::setAuthorizationStatus(type,
                                        platform::health::AuthorizationStatus::sharingAuthorized);
  auto store = HealthStore::create();
  // The query answers through a callback, so the clock runs until the count is set or 10 seconds
  // have passed. With no answer the result is 0, which fails the comparisons with 1 below.
  auto written = [&](T type) {
    std::optional<size_t> count;
    store->samples(type, platform::Date(0), platform::Date(4e9),
                   [&](auto found, auto) { count = found.size(); });
    clock_->clock().runUntil([&] { return count.has_value(); }, 10.0);
    return count.value_or(0);
  };
  // Saves one kind and then runs the clock until nothing is left to do, so that the export
  // following the write has finished before the health store is queried.
  auto transfer = [&](const char* key, Value models) {
    EXPECT_TRUE(save(Dictionary{{key, std::move(models)}})) << key;
    clock_->clock().runUntilIdle();
  };
  OxygenVitalDataModel oxygen;
  oxygen.startDate = "20231115060000";
  oxygen.spo2 = DataMeasurement{int64_t{96}, std::nullopt, std::nullopt, std::nullopt};
  oxygen.spo2PulseRate = DataMeasurement{int64_t{66}, std::nullopt, std::nullopt, std::nullopt};
  auto pressure = [](const char* at) {
    auto reading = bloodPressureReading(at);
    reading.pulse = DataMeasurement{int64_t{66}, int64_t{0}, {}, {}};
    return transferredList(std::vector<BloodPressureVitalDataModel>{reading});
  };
  SleepVitalDataModel night;
  night.startDate = "20231114230000";
  night.endDate = "20231115060000";
  struct Case {
    const char* key;
    Value models;
    T written;
  };
  const std::vector<Case> cases = {
      {VELMOVitalDataBloodPressureKey, pressure("20231115050000"), T::bloodPressureCorrelation},
      {VELMOVitalDataWeightKey,
       transferredList(std::vector<WeightVitalDataModel>{weightReading("20231115065000")}),
       T::bodyMass},
      {VELMOVitalDataSleepKey, transferredList(std::vector<SleepVitalDataModel>{night}),
       T::sleepAnalysis},
      {VELMOVitalDataTemperatureKey, transferredValue(temperatureReading()), T::bodyTemperature},
      {VELMOVitalDataPulseOximeterKey, transferredList(std::vector<OxygenVitalDataModel>{oxygen}),
       T::oxygenSaturation},
  };
  // The watches start while the test has stored no readings yet, and the clock then runs until
  // idle. The samples found later therefore come from the transfers and not from a first full
  // export.
  vantaline::HealthAppManager::shared().startObservingAll();
  clock_->clock().runUntilIdle();
  for (const auto& c : cases) {
    transfer(c.key, c.models);
    EXPECT_EQ(written(c.written), 1u) << c.key;
  }

  vantaline::HealthAppManager::shared().invalidateObservers();
  // A new reading, one hour after the first, so it isn't skipped as a duplicate. The count staying
  // at 1 instead of 2 shows that it didn't reach the health store.
  transfer(VELMOVitalDataBloodPressureKey, pressure("20231115060000"));
  EXPECT_EQ(written(T::bloodPressureCorrelation), 1u) << "written once unlinked";
}

}  // namespace
}  // namespace apptest
