// The daily snapshot (the extended overview) on the app's database: 9,000 blood-pressure
// readings (five a day over 1,800 days) and 1,800 weights (one a day), in an encrypted file of the
// app's layout, for a US user. Measured, in ms per call: one reload of the snapshot panel (the
// sections, the windows' averages and weights, the day's ECG, body composition, sleep, steps and
// medications, then the table reloaded and its section cells laid out and measured).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "dashboard/overview/SnapshotView.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace snapshot_bench {

namespace {

constexpr int64_t kSnapshotDayMs = 86400000;
constexpr int kSnapshotDays = 1800;
const char* kSnapshotEmail = "snapshot@example.com";

void makeSnapshotDatabase() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("snapshot-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "snapshot.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail(kSnapshotEmail);
    vantaline::RegionSettingsManager::shared().setSelectedCountry("US");

    const int64_t nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t todayMs = nowMs - nowMs % kSnapshotDayMs;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      vantaline::UserProfile profile;
      profile.setEmailAddress(kSnapshotEmail);
      profile.setWeightUnit("kg");
      database->add(profile);
      for (int day = kSnapshotDays - 1; day >= 0; --day) {
        const int64_t dayStart = todayMs - day * kSnapshotDayMs;
        for (int i = 0; i < 5; ++i) {
          vantaline::BloodPressure reading;
          // Today's readings lie in the minutes before now.
          reading.setStartDate(day == 0 ? nowMs - (i + 1) * 600000
                                        : dayStart + (6 + 3 * i) * 3600000);
          reading.setTimeZone("0");
          reading.updateMeasurementLocalDate();
          reading.setSystolic(112 + (day + i) % 36);
          reading.setDiastolic(72 + (day + i) % 18);
          reading.setPulse(62 + i);
          database->add(reading);
        }
        vantaline::Weight weight;
        weight.setStartDate(day == 0 ? nowMs - 60000 : dayStart + 8 * 3600000);
        weight.setTimeZone("0");
        weight.updateMeasurementLocalDate();
        weight.setMeasurement(68 + (day % 40) * 0.1);
        weight.setBmi(22.1);
        weight.setBodyFatPercentage(19.5);
        database->add(weight);
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    vantaline::VitalsFeatureManager::shared().refreshAvailability(false);
    return true;
  }();
  (void)made;
}

void BM_SnapshotReload(benchmark::State& state) {
  makeSnapshotDatabase();
  auto snapshot = vantaline::SnapshotView::create(platform::ui::Rect(0, 0, 375, 2000));
  for (auto _ : state) {
    snapshot->reloadView();
    // The table reloads on the main queue once the medications are in; the cells follow.
    platform::RunLoop::main().runUntilIdle();
    snapshot->layoutIfNeeded();
    platform::RunLoop::main().runUntilIdle();
    benchmark::DoNotOptimize(snapshot->lineCount);
  }
  state.counters["sections"] = static_cast<double>(snapshot->viewModel.dailyOverviewList.size());
}
BENCHMARK(BM_SnapshotReload)
    ->Name("SnapshotBench/BM_SnapshotReload")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace snapshot_bench
