// The temperature members of the unsynced-data check: the read through a temperature repository
// (its historic readings, another kind or a failure give none) and the error the check makes of
// them on the app's database, with a last sync time that has a fraction.
#include <gtest/gtest.h>

#include "data/RealmProvider.h"
#include "data/Temperature.h"
#include "logging/CrashReporter.h"
#include "platform/db/DbError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "sync/UnsyncedDataError.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/oxygen/BloodOxygenDBRepository.h"
#include "vitals/temperature/TemperatureDBRepository.h"
#include "vitals/temperature/TemperatureGetUnsyncedDataUse.h"

namespace apptest {
namespace {

using namespace vantaline;

class FailingTemperatureRepository : public DBRepository {
 public:
  using DBRepository::DBRepository;
  platform::Result<std::any> fetchUnsyncedData(int64_t) const override {
    return platform::fail(
        platform::db::makeError(platform::db::ErrorCode::failed, "the read failed"));
  }
};

class TemperatureUnsyncedDataTest : public VitalDataTest {
 protected:
  void historic(int64_t start, int64_t syncTimestamp) {
    Temperature reading;
    reading.setStartDate(start);
    reading.setMeasurementLocalDate(start);
    reading.setIsHistoricData(true);
    reading.setUpdatedTimestamp(kNowMs);
    reading.setSyncTimestamp(syncTimestamp);
    ASSERT_TRUE(database_->write([&] { database_->add(reading); }));
  }
};

TEST_F(TemperatureUnsyncedDataTest, TheReadAndTheError) {
  auto provider = std::make_shared<RealmProvider>(database_);
  const std::string lastSync = "temperatureLastSync";
  platform::UserDefaults::standard()->setInteger(150000, lastSync);
  platform::UserDefaults::standard()->setDouble(99.5, "temperatureNextPageKey");

  // Nothing waiting: no error, not one with count 0.
  auto check = makeUnsyncedDataErrorUseCase(VitalDataCategory::temperature, database_);
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->check());

  historic(kNowMs - 3000, 0);
  historic(kNowMs - 2000, 100);
  historic(kNowMs - 1000, 200);
  Temperature regular;  // not historic: not counted
  regular.setStartDate(kNowMs - 500);
  ASSERT_TRUE(database_->write([&] { database_->add(regular); }));

  TemperatureGetUnsyncedDataUse use{std::make_shared<TemperatureDBRepository>(provider)};
  auto found = use.fetchUnsyncedData(150000);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->count(), 3u);

  check = makeUnsyncedDataErrorUseCase(VitalDataCategory::temperature, database_);
  auto error = check->check();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->info.category, VitalDataCategory::temperature);
  EXPECT_EQ(error->info.numberOfError, 3);
  EXPECT_EQ(error->info.vitalSyncTimestamp, found->prefix(1).toVector().front().syncTimestamp());
  EXPECT_EQ(error->info.paginationTimestamp, 99.5);

  // A last sync time with a fraction is asked without it: 12345.7 asks 12345, so a reading
  // changed at 12346 counts (it would not at 12346).
  Temperature changed;
  changed.setStartDate(kNowMs - 100);
  changed.setMeasurementLocalDate(kNowMs - 100);
  changed.setIsHistoricData(true);
  changed.setUpdatedTimestamp(12346);
  ASSERT_TRUE(database_->write([&] { database_->add(changed); }));
  auto fractional = *check;
  fractional.lastSyncTimestamp = 12345.7;
  ASSERT_TRUE(fractional.check());
  EXPECT_EQ(fractional.check()->info.numberOfError, 4);
  EXPECT_EQ(fractional.check()->info.lastSyncTimestamp, 12345.7);

  // Another kind of record, or a failing read: none, and the failure is reported.
  use.repository = std::make_shared<BloodOxygenDBRepository>(provider);
  EXPECT_FALSE(use.fetchUnsyncedData(0));
  use.repository = std::make_shared<FailingTemperatureRepository>(provider);
  EXPECT_FALSE(use.fetchUnsyncedData(0));
  EXPECT_FALSE(CrashReporter::shared().recordedErrors().empty());

  // The app's check reads through that use case: a failing read is its logged failure, reported
  // with no message, and no error of waiting readings.
  auto reader = std::dynamic_pointer_cast<const TemperatureUnsyncedDataReader>(check->unsyncedData);
  ASSERT_TRUE(reader) << "the temperature check reads through the temperature use case";
  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  CrashReporter::shared().reset();
  auto failing = *check;
  failing.unsyncedData = std::make_shared<TemperatureUnsyncedDataReader>(
      TemperatureGetUnsyncedDataUse{std::make_shared<FailingTemperatureRepository>(provider)});
  EXPECT_FALSE(failing.check());
  platform::Log::removeSink(log);
  EXPECT_TRUE(log->contains("Fetching data from the database failed: "));
  EXPECT_EQ(CrashReporter::shared().recordedErrors().size(), 1u);
}

}  // namespace
}  // namespace apptest
