// The lists of offered vitals in the launched app for a signed-in user with 9,000 stored readings
// of each vital (blood pressure, weight, temperature, blood oxygen, activity, sleep, ECG) and a
// paired combined monitor: the dashboard tiles (device families recomputed, every check run for
// the tiles, the history options and the share types) and the daily overview sections. The
// stored-data checks ask whether a record exists; the store itself is not timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "data/BloodOxygen.h"
#include "data/EKGRecord.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Database.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"

namespace vitals_feature_bench {

namespace {

constexpr int kReadings = 9000;
constexpr int64_t kStart = 1600000000000;
constexpr int64_t kStep = 3600000;

template <class Record, class Fill>
void storeMany(platform::db::Database& database, Fill fill) {
  (void)database.write([&] {
    for (int i = 0; i < kReadings; ++i) {
      Record record;
      fill(record, i);
      database.add(record, platform::db::UpdatePolicy::all);
    }
  });
}

// The launched app with the user's readings, made once for the process.
void prepare() {
  static std::optional<platform::ui::AppHarness> harness;
  static std::shared_ptr<vantaline::AppDelegate> delegate;
  if (harness)
    return;
  harness.emplace("phone");
  delegate = vantaline::launchApplication();
  harness->settle();
  auto& regions = vantaline::RegionSettingsManager::shared();
  regions.saveCountrySelection("US");
  regions.setSelectedCountry("US");
  vantaline::UserProfileManager::setCurrentUserEmail("bench@example.com");
  auto opened = platform::db::Database::open();
  if (!opened)
    return;
  auto& database = **opened;
  vantaline::UserProfile profile;
  profile.setEmailAddress("bench@example.com");
  profile.setCountry(std::string("US"));
  vantaline::ConnectedDevice monitor;
  monitor.setDeviceLocalName(
      vantaline::ConnectedDevice::lowercasedLocalName("Nodarvix_00000151D1"));
  monitor.setUuid("UUID-monitor");
  monitor.setApp("TDM");
  monitor.setIsActive(1);
  (void)database.write([&] {
    database.add(profile, platform::db::UpdatePolicy::all);
    database.add(monitor, platform::db::UpdatePolicy::all);
  });
  storeMany<vantaline::BloodPressure>(database, [](vantaline::BloodPressure& r, int i) {
    r.setStartDate(kStart + i * kStep);
    r.setTimeZone("0");
    r.setSystolic(120 + i % 20);
    r.setDiastolic(80);
    r.setPulse(60);
  });
  storeMany<vantaline::Weight>(database, [](vantaline::Weight& r, int i) {
    r.setStartDate(kStart + i * kStep);
    r.setMeasurement(70 + (i % 10) * 0.1);
  });
  storeMany<vantaline::Temperature>(database, [](vantaline::Temperature& r, int i) {
    r.setStartDate(kStart + i * kStep);
    r.setTemperatureInCelsius(36.6);
  });
  storeMany<vantaline::BloodOxygen>(
      database, [](vantaline::BloodOxygen& r, int i) { r.setStartDate(kStart + i * kStep); });
  storeMany<vantaline::Activity>(
      database, [](vantaline::Activity& r, int i) { r.setStartDate(kStart + i * kStep); });
  storeMany<vantaline::Sleep>(database, [](vantaline::Sleep& r, int i) {
    r.setStartDate(kStart + i * kStep);
    r.setEndDate(kStart + i * kStep + 1800000);
  });
  storeMany<vantaline::EKGRecord>(database, [](vantaline::EKGRecord& r, int i) {
    r.setUuid("ecg-" + std::to_string(i));
    r.setMeasurementDate(kStart + i * kStep);
    r.setDuration(30);
  });
}

void BM_AvailableDashboardItems(benchmark::State& state) {
  prepare();
  auto& vitals = vantaline::VitalsFeatureManager::shared();
  for (auto _ : state)
    benchmark::DoNotOptimize(vitals.availableDashboardItems(false, false));
}
BENCHMARK(BM_AvailableDashboardItems)
    ->Name("VitalsFeatureBench/BM_AvailableDashboardItems")
    ->Unit(benchmark::kMicrosecond);

void BM_AvailableDailyOverviewItems(benchmark::State& state) {
  prepare();
  auto& vitals = vantaline::VitalsFeatureManager::shared();
  vitals.refreshAvailability(false);
  for (auto _ : state)
    benchmark::DoNotOptimize(vitals.availableDailyOverviewItems());
}
BENCHMARK(BM_AvailableDailyOverviewItems)
    ->Name("VitalsFeatureBench/BM_AvailableDailyOverviewItems")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vitals_feature_bench
