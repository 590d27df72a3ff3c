// The health store in the app as `vantaline` starts it, for a cloud user who linked it, with the
// web-service stand-in: the store's activity days go up in one upload, another app's temperature
// becomes a health-store reading that is uploaded, a body mass saved after two syncs is imported
// once by the one observer, a monitor's readings become correlations and heart rates, and of the
// thermometer's readings only the measured one is written to the store.
#include <gtest/gtest.h>

#include <atomic>

#include "data/TemperatureVitalDataModel.h"
#include "data/TransferredModels.h"
#include "data/Weight.h"
#include "health/HealthAppManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tests/TemperatureScreensTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace apptest::healthstoresync {
namespace {

using platform::Date;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using platform::health::QuantitySample;
using platform::health::Unit;
using T = platform::health::SampleTypeIdentifier;
using namespace vantaline;

const platform::health::Source kOtherApp{"Other", "com.other.tracker"};

QuantitySample sample(T type, double value, Unit unit, double at) {
  QuantitySample s;
  s.type = type;
  s.value = value;
  s.unit = unit;
  s.startDate = s.endDate = Date(at);
  s.source = kOtherApp;
  return s;
}

class HealthStoreSyncRoadTest : public temperature::TemperatureAppTest {
 protected:
  void SetUp() override {
    TemperatureAppTest::SetUp();
    settleRunLoop(app());
    platform::ApplicationState::shared().setProtectedDataAvailable(true);
    for (auto type : platform::health::allTypes())
      HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
    platform::UserDefaults::standard()->setBool(true, "authorised");
    standIn_->clearJournal();
  }
  void TearDown() override {
    HealthAppManager::shared().invalidateObservers();
    TemperatureAppTest::TearDown();
  }
  int requests(const std::string& line) const {
    const auto sent = requested();
    return static_cast<int>(std::count(sent.begin(), sent.end(), line));
  }
  std::string bodyOf(const std::string& path) const {
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == path)
        return entry.body;
    return {};
  }
  template <typename Record>
  static std::vector<Record> all() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    (*database)->refresh();
    return (*database)->objects<Record>().sorted("startDate", true).toVector();
  }
  void sync() {
    SynchronizationManager::shared().startHealthAppSync();
    settleRunLoop(app(), 30);
  }
};

TEST_F(HealthStoreSyncRoadTest, ActivityTemperatureAndABodyMassComeFromTheStore) {
  const double now = platform::Clock::now().timeIntervalSince1970;
  for (int day = 1; day <= 3; ++day) {
    HealthStore::addSample(sample(T::stepCount, 1000.0 * day, Unit::count, now - day * 86400));
    HealthStore::addSample(
        sample(T::distanceWalkingRunning, 0.5 * day, Unit::kilometer, now - day * 86400));
  }
  HealthStore::addSample(sample(T::bodyTemperature, 37.2, Unit::degreeCelsius, now - 3600));

  sync();
  // The three days in one upload.
  EXPECT_EQ(requests("POST /v2/sync/activity-ext"), 1);
  const auto activity = platform::Json::parse(bodyOf("/v2/sync/activity-ext"));
  ASSERT_TRUE(activity);
  std::string text = bodyOf("/v2/sync/activity-ext");
  size_t days = 0;
  for (size_t at = text.find("\"steps\""); at != std::string::npos;
       at = text.find("\"steps\"", at + 1))
    ++days;
  EXPECT_EQ(days, 3u) << text;

  // The other app's temperature: a reading marked as the store's, then uploaded.
  auto temperatures = all<Temperature>();
  ASSERT_EQ(temperatures.size(), 1u);
  EXPECT_EQ(temperatures[0].appData(), "AH");
  EXPECT_NEAR(temperatures[0].temperatureInCelsius(), 37.2, 1e-9);
  EXPECT_EQ(requests("POST /v2/sync/temp"), 1);

  // A second sync: one observer per type still, and a body mass saved now is imported once.
  sync();
  for (auto type : {T::stepCount, T::distanceWalkingRunning, T::activeEnergyBurned, T::bodyMass})
    EXPECT_EQ(HealthStore::observerQueryCount(type), 1u) << platform::health::identifierText(type);
  const size_t before = all<Weight>().size();
  HealthStore::addSample(sample(T::bodyMass, 68.3, Unit::kilogram, now + 5));
  settleRunLoop(app(), 30);
  auto weights = all<Weight>();
  ASSERT_EQ(weights.size(), before + 1);
  EXPECT_DOUBLE_EQ(weights.back().measurement(), 68.3);
  EXPECT_EQ(weights.back().appData(), "AH");
  EXPECT_EQ(HealthStore::uncompletedObserverDeliveries(), 0u);

  // Unlinked: the observers stop; a new sample is not imported.
  HealthAppManager::shared().invalidateObservers();
  HealthStore::addSample(sample(T::bodyMass, 69.0, Unit::kilogram, now + 600));
  settleRunLoop(app(), 30);
  EXPECT_EQ(all<Weight>().size(), before + 1);
}

TEST_F(HealthStoreSyncRoadTest, AMonitorsReadingsBecomeCorrelationsAndHeartRatesAndAreMarked) {
  std::vector<BloodPressureVitalDataModel> readings;
  for (const char* at : {"20231113100000", "20231113101000", "20231113102000"}) {
    auto reading = bloodPressureReading(at);
    reading.pulse = DataMeasurement{int64_t{66}, int64_t{0}, {}, {}};
    readings.push_back(reading);
  }
  std::atomic<bool> stored{false};
  BloodPressureDataManager::shared().saveTransferredReadings(
      readings, std::nullopt, false, [&](platform::Result<bool>) { stored = true; });
  for (int second = 0; second < 30 && !stored; ++second)
    app().advance(1);
  ASSERT_TRUE(stored);
  // The full sync the app runs when the network is found queues the exports.
  SynchronizationManager::shared().startFullSync();
  settleRunLoop(app(), 60);

  auto store = HealthStore::create();
  std::vector<QuantitySample> correlations, rates;
  std::atomic<int> answered{0};
  store->samples(T::bloodPressureCorrelation, Date(0), Date(4e9), [&](auto found, auto) {
    correlations = std::move(found);
    ++answered;
  });
  store->samples(T::heartRate, Date(0), Date(4e9), [&](auto found, auto) {
    rates = std::move(found);
    ++answered;
  });
  for (int second = 0; second < 30 && answered < 2; ++second)
    app().advance(1);
  ASSERT_EQ(answered, 2);
  EXPECT_EQ(correlations.size(), 3u);
  EXPECT_EQ(rates.size(), 3u);
  auto pressures = all<BloodPressure>();
  ASSERT_EQ(pressures.size(), 3u);
  for (const auto& reading : pressures)
    EXPECT_TRUE(reading.isHealthAppSynced());
}

// The thermometer's readings by sound, one measured and its two range markers (below and above
// what it measures, whose values are only placeholders): the full sync writes the measured one to
// the store and never a body temperature of 0 or 65535 degrees.
TEST_F(HealthStoreSyncRoadTest, OnlyTheThermometersMeasuredReadingReachesTheStore) {
  struct Sent {
    int64_t at;
    double celsius;
    std::optional<int64_t> level;
  };
  const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970);
  for (const Sent& sent :
       {Sent{now - 3000, 36.6, std::nullopt}, Sent{now - 2000, 0, 0}, Sent{now - 1000, 65535, 1}}) {
    TemperatureVitalDataModel model;
    model.deviceModel = 1;
    model.startDate = sent.at;
    model.temperature = sent.celsius;
    model.temperatureUnit = 0;
    model.temperatureInCelsius = sent.celsius;
    model.temperatureLevel = sent.level;
    model.sequence = 3;
    model.userId = 1;
    std::atomic<bool> stored{false};
    VitalDataManager::shared().saveTransferredData(
        platform::Dictionary{{VELMOVitalDataTemperatureKey, transferredValue(model)}},
        platform::Dictionary{{"deviceLocalName", platform::Value("MODEL_TQ_415D_K")},
                             {"displayName", platform::Value("Sound Thermometer")}},
        false, [&](platform::Result<bool>) { stored = true; });
    for (int second = 0; second < 30 && !stored; ++second)
      app().advance(1);
    ASSERT_TRUE(stored);
  }
  ASSERT_EQ(all<Temperature>().size(), 3u);
  SynchronizationManager::shared().startFullSync();
  settleRunLoop(app(), 60);

  auto store = HealthStore::create();
  std::vector<QuantitySample> written;
  std::atomic<bool> answered{false};
  store->samples(T::bodyTemperature, Date(0), Date(4e9), [&](auto found, auto) {
    written = std::move(found);
    answered = true;
  });
  for (int second = 0; second < 30 && !answered; ++second)
    app().advance(1);
  ASSERT_TRUE(answered);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].startDate, Date(static_cast<double>(now - 3000)));
  const double value = written[0].unit == Unit::degreeFahrenheit ? (written[0].value - 32) * 5 / 9
                                                                 : written[0].value;
  EXPECT_NEAR(value, 36.6, 1e-6);
}

// Where the local day and the UTC day differ (Tokyo at 20:00, New York at 02:00): the full sync
// writes the weighing of an hour ago to the store, but not one dated 10:00 tomorrow by a scale
// whose clock is wrong, and that one stays pending.
TEST_F(HealthStoreSyncRoadTest, AWeighingDatedTomorrowStaysOffTheStore) {
  struct Zone {
    const char* identifier;
    double now;      // seconds since 1970
    int64_t offset;  // seconds from GMT
    double tomorrowAtTen;
  };
  const Zone zones[] = {
      // 2023-11-14 20:00 in Tokyo (11:00 UTC); 2023-11-15 10:00 there.
      {"Asia/Tokyo", 1'699'959'600, 32'400, 1'700'010'000},
      // 2023-11-14 02:00 in New York (07:00 UTC); 2023-11-15 10:00 there.
      {"America/New_York", 1'699'945'200, -18'000, 1'700'060'400},
  };
  for (const Zone& zone : zones) {
    SCOPED_TRACE(zone.identifier);
    TearDown();
    SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create(zone.identifier));
    platform::Clock::source().asVirtualClock()->setWallTime(Date(zone.now));
    struct Weighing {
      double at;
      double kg;
    };
    const Weighing lastHour{zone.now - 3600, 71.4};
    const Weighing tomorrow{zone.tomorrowAtTen, 90.2};
    for (const Weighing& weighing : {lastHour, tomorrow}) {
      Weight reading;
      const auto start = static_cast<int64_t>(weighing.at * 1000);
      reading.setStartDate(start);
      reading.setTimeZone(std::to_string(zone.offset));
      reading.setMeasurementLocalDate(start + zone.offset * 1000);
      reading.setMeasurement(weighing.kg);
      reading.setBmi(22);
      reading.setBodyFatPercentage(20);
      storeRecord(reading);
    }
    SynchronizationManager::shared().startFullSync();
    settleRunLoop(app(), 60);

    auto store = HealthStore::create();
    std::vector<QuantitySample> written;
    std::atomic<bool> answered{false};
    store->samples(T::bodyMass, Date(0), Date(4e9), [&](auto found, auto) {
      written = std::move(found);
      answered = true;
    });
    for (int second = 0; second < 30 && !answered; ++second)
      app().advance(1);
    ASSERT_TRUE(answered);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_DOUBLE_EQ(written[0].value, lastHour.kg);
    EXPECT_EQ(written[0].startDate, Date(lastHour.at));
    auto weights = all<Weight>();
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_TRUE(weights[0].isHealthAppSynced()) << "the hour-old weighing is marked";
    EXPECT_FALSE(weights[1].isHealthAppSynced()) << "tomorrow's stays pending";
  }
}

// The same evening in Tokyo for the monitor: the full sync writes the reading of 19:00 today to
// the store as a correlation and a heart rate, but not one dated 10:00 tomorrow, which stays
// pending.
TEST_F(HealthStoreSyncRoadTest, APressureDatedTomorrowInTokyoStaysOffTheStore) {
  constexpr double kTokyoEvening = 1'699'959'600;  // 2023-11-14 20:00 in Tokyo, 11:00 UTC
  platform::Clock::source().asVirtualClock()->setWallTime(Date(kTokyoEvening));
  struct Pressure {
    double at;
    int64_t pulse;
  };
  const Pressure today{kTokyoEvening - 3600, 64};
  const Pressure tomorrow{kTokyoEvening + 14 * 3600, 97};
  for (const Pressure& pressure : {today, tomorrow}) {
    BloodPressure reading;
    const auto start = static_cast<int64_t>(pressure.at * 1000);
    reading.setStartDate(start);
    reading.setTimeZone("32400");
    reading.setMeasurementLocalDate(start + 32'400'000);
    reading.setSystolic(121);
    reading.setDiastolic(79);
    reading.setPulse(pressure.pulse);
    reading.setErrorCode(0);
    storeRecord(reading);
  }
  SynchronizationManager::shared().startFullSync();
  settleRunLoop(app(), 60);

  auto store = HealthStore::create();
  std::vector<QuantitySample> correlations, rates;
  std::atomic<int> answered{0};
  store->samples(T::bloodPressureCorrelation, Date(0), Date(4e9), [&](auto found, auto) {
    correlations = std::move(found);
    ++answered;
  });
  store->samples(T::heartRate, Date(0), Date(4e9), [&](auto found, auto) {
    rates = std::move(found);
    ++answered;
  });
  for (int second = 0; second < 30 && answered < 2; ++second)
    app().advance(1);
  ASSERT_EQ(answered, 2);
  ASSERT_EQ(correlations.size(), 1u);
  EXPECT_EQ(correlations[0].startDate, Date(today.at));
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_DOUBLE_EQ(rates[0].value, static_cast<double>(today.pulse));
  EXPECT_EQ(rates[0].startDate, Date(today.at));
  auto pressures = all<BloodPressure>();
  ASSERT_EQ(pressures.size(), 2u);
  EXPECT_TRUE(pressures[0].isHealthAppSynced()) << "today's reading is marked";
  EXPECT_FALSE(pressures[1].isHealthAppSynced()) << "tomorrow's stays pending";
}

// Tokyo at 20:00 with only a weighing dated 10:00 tomorrow stored: that one does not count as a
// stored weight, so the import reaches back past the last week and brings in another app's body
// mass of ten days ago.
TEST_F(HealthStoreSyncRoadTest, AWeighingDatedTomorrowInTokyoDoesNotNarrowTheImport) {
  constexpr double kTokyoEvening = 1'699'959'600;  // 2023-11-14 20:00 in Tokyo, 11:00 UTC
  platform::Clock::source().asVirtualClock()->setWallTime(Date(kTokyoEvening));
  Weight ahead;
  const auto start = static_cast<int64_t>((kTokyoEvening + 14 * 3600) * 1000);
  ahead.setStartDate(start);
  ahead.setTimeZone("32400");
  ahead.setMeasurementLocalDate(start + 32'400'000);
  ahead.setMeasurement(90.2);
  storeRecord(ahead);
  const double tenDaysAgo = kTokyoEvening - 10 * 86400;
  HealthStore::addSample(sample(T::bodyMass, 66.7, Unit::kilogram, tenDaysAgo));

  sync();
  auto weights = all<Weight>();
  ASSERT_EQ(weights.size(), 2u);
  EXPECT_EQ(weights[0].startDate(), static_cast<int64_t>(tenDaysAgo * 1000));
  EXPECT_DOUBLE_EQ(weights[0].measurement(), 66.7);
  EXPECT_EQ(weights[0].appData(), "AH");
  EXPECT_DOUBLE_EQ(weights[1].measurement(), 90.2);
}

}  // namespace
}  // namespace apptest::healthstoresync
