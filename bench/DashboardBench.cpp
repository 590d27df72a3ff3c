// The dashboard screen on the app's database with 9,000 blood-pressure readings (five a day for
// 1,800 days before today) in an encrypted file of the app's layout, region "US" of the shipped
// resources, the app's classes and services installed as the composition root installs them.
// Measured, in ms per screen: a new dashboard loaded and shown for the first time in a
// navigation controller (load, appearance, the reload of every tile and the main queue run until
// idle); the counter "ms" gives the same figure. Goal: at most 200 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace dashboard_bench {

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1800;
constexpr int kPerDay = 5;
const std::string kKeyHex(64, 'e');

platform::ui::AppHarness& harness() {
  static auto* made = [] {
    auto* h = new platform::ui::AppHarness("phone");
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installServices();
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    vantaline::UserProfileManager::setCurrentUserEmail("bench@example.org");
    platform::db::Configuration configuration;
    configuration.fileURL = h->sandbox() / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);

    const int64_t nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t today = nowMs - nowMs % kDayMs;
    const int hours[kPerDay] = {6, 9, 13, 18, 22};
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      int index = 0;
      for (int day = kDays; day >= 1; --day)
        for (int hour : hours) {
          vantaline::BloodPressure r;
          r.setStartDate(today - day * kDayMs + hour * 3'600'000);
          r.setTimeZone("3600");
          r.updateMeasurementLocalDate();
          r.setSystolic(110 + index % 40);
          r.setDiastolic(70 + index % 20);
          r.setPulse(60 + index % 30);
          database->add(r);
          ++index;
        }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return h;
  }();
  return *made;
}

void BM_LoadAndFirstAppearance(benchmark::State& state) {
  auto& app = harness();
  for (auto _ : state) {
    auto dashboard = std::make_shared<vantaline::DashboardViewController>();
    app.show(vantaline::BaseNavigationController::make(dashboard));
    app.settle();
    platform::RunLoop::main().runUntilIdle();
    benchmark::DoNotOptimize(dashboard->currentTileIndex);
    state.PauseTiming();
    app.show(std::make_shared<platform::ui::ViewController>());
    app.settle();
    dashboard.reset();
    state.ResumeTiming();
  }
  // Milliseconds per screen (wall time, as the benchmark's time).
  state.counters["ms"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadAndFirstAppearance)
    ->Name("DashboardBench/BM_LoadAndFirstAppearance")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace dashboard_bench
