// The temperature reading-window model on the app's database: the window of today, the newest
// valid reading, its value in the user's unit, the last-reading line and the visible count; and
// a database that does not open.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Screen.h"
#include "shell/AppRecords.h"
#include "tests/VitalDataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/temperature/TemperatureDashboardViewModel.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace apptest {
namespace {

using namespace vantaline;

// Both tests share the fixture's database. The helpers only write records, so a model has to be
// built after them to pick up what they stored.
class TemperatureDashboardViewModelTest : public VitalDataTest {
 protected:
  // The zone is a string of seconds from GMT: 32400 is nine hours. Start and zone are set first
  // because the local date is worked out from them.
  void storeReading(int64_t start, double celsius, bool deleted = false) {
    Temperature reading;
    reading.setStartDate(start);
    reading.setTimeZone("32400");
    reading.updateMeasurementLocalDate();
    reading.setTemperatureInCelsius(celsius);
    reading.setIsDelete(deleted);
    // A failed write is recorded as a failure but ends only this helper; the calling test runs on.
    ASSERT_TRUE(
        database_->write([&] { database_->add(reading, platform::db::UpdatePolicy::all); }));
  }
  // The profile is stored under the same address that is made current, which ties its unit to the
  // signed-in user. Unit 1 shows Fahrenheit, 0 Celsius.
  void profileWithUnit(int64_t unit) {
    UserProfileManager::setCurrentUserEmail("window@example.com");
    UserProfile profile;
    profile.setEmailAddress("window@example.com");
    profile.setTemperatureUnit(unit);
    ASSERT_TRUE(
        database_->write([&] { database_->add(profile, platform::db::UpdatePolicy::all); }));
  }
};

TEST_F(TemperatureDashboardViewModelTest, TheNewestReadingAndItsTexts) {
  {
    // With nothing stored the value text falls back to "0", while the last-reading line is absent
    // rather than empty.
    TemperatureDashboardViewModel none;
    EXPECT_EQ(none.latestTemperatureText(), "0");
    EXPECT_FALSE(none.lastReadingText());
    EXPECT_FALSE(none.selectedReading);
    const auto calendar = platform::Calendar::current();
    EXPECT_EQ(none.readingStartDate, calendar.startOfDay(platform::Date::now()));
    EXPECT_EQ(none.readingEndDate, none.readingStartDate.addingTimeInterval(86400));
  }
  storeReading(kNowMs - 60'000, 36.6);
  storeReading(kNowMs - 30'000, 39.0, true);  // deleted: not the newest
  {
    // A reading exists now, yet the value is still "0": without a profile there is no unit to show
    // it in. The last-reading line does not need one.
    TemperatureDashboardViewModel model;
    EXPECT_EQ(model.latestTemperatureText(), "0") << "no profile";
    ASSERT_TRUE(model.latestReading);
    EXPECT_EQ(model.selectedReading->startDate(), kNowMs - 60'000);
    EXPECT_EQ(*model.lastReadingText(), "Last reading: Nov 15, 2023, 7:12 AM");
  }
  struct Case {
    int64_t unit;
    double celsius;
    const char* text;
  };
  // 36.6 °C is 36.6 × 1.8 + 32 = 97.88, shown as 97.9. In Celsius 37.0 loses its zero decimal and
  // 36.62 rounds to 36.6.
  for (const auto& c : std::vector<Case>{{1, 36.6, "97.9"}, {0, 37.0, "37"}, {0, 36.62, "36.6"}}) {
    profileWithUnit(c.unit);
    // Every pass reuses one start time, so the expected text also relies on the new value taking
    // the place of the previous one.
    storeReading(kNowMs - 60'000, c.celsius);
    TemperatureDashboardViewModel model;
    EXPECT_EQ(model.latestTemperatureText(), c.text) << c.celsius;
  }

  // The visible count is checked against a fixed screen size, applied before the model is built:
  // two readings all count, nine are capped at four.
  platform::ui::DeviceProfile phone = *platform::ui::DeviceProfile::named("phone");
  phone.size = {390, 844};
  platform::ui::Screen::main().apply(phone);
  TemperatureDashboardViewModel model;
  model.readings.assign(2, Temperature());
  EXPECT_EQ(model.visibleReadingCount(), 2);
  model.readings.assign(9, Temperature());
  EXPECT_EQ(model.visibleReadingCount(), 4);
}

TEST_F(TemperatureDashboardViewModelTest, AWrongDatabaseKeyStopsNothing) {
  // The fixture's handle is let go before another file becomes the default configuration.
  database_.reset();
  platform::db::Configuration configuration;
  configuration.fileURL = root_ / "keyed.db";
  configuration.schemaVersion = DataManager::schemaVersion;
  configuration.registry = appRecordRegistry();
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  {
    // The write gives the file content under the first key, and the block's end releases the
    // handle before the second key is tried.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    auto keyed = openDefault();
    ASSERT_TRUE(keyed);
    Temperature reading;
    ASSERT_TRUE(keyed->write([&] { keyed->add(reading); }));
  }
  platform::testing::resetAll();
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  installServices();
  // Everything below is about a database that fails to open, so the test stops here if it does
  // open.
  ASSERT_FALSE(platform::db::Database::open());

  TemperatureDashboardViewModel model;
  EXPECT_FALSE(model.latestReading);
  EXPECT_EQ(model.latestTemperatureText(), "0");
  EXPECT_FALSE(model.lastReadingText());

  auto& manager = TemperatureDataManager::shared();
  EXPECT_FALSE(manager.latestReading().has_value());
  EXPECT_TRUE(manager.fetchUnsyncedReadings(-1, false, false).empty());
  EXPECT_FALSE(manager.hasUnsyncedReadings());
  EXPECT_TRUE(manager.fetchReadings(platform::Date(0), platform::Date::now(), true).empty());
  std::vector<bool> answers;
  Temperature reading;
  manager.saveReadings({reading}, [&](bool ok) { answers.push_back(ok); });
  Temperature::saveAsync(reading, [&](bool ok) { answers.push_back(ok); });
  Temperature::setHealthAppSyncedAsync(reading, true, [&](bool ok) { answers.push_back(ok); });
  // Optional, so that an empty list delivered by the callback differs from no callback at all.
  std::optional<std::vector<Temperature>> list;
  Temperature::fetchValidReadingsAsync(true, [&](std::vector<Temperature> r) { list = r; });
  // The wait ends once all four callbacks have come or the limit of 60 is reached, so a missing
  // answer fails the checks below instead of hanging.
  clock_->clock().runUntil([&] { return answers.size() == 3 && list.has_value(); }, 60.0);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false})) << "nothing reported stored";
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
}

}  // namespace
}  // namespace apptest
