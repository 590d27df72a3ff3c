// Blood-pressure dashboard tile view model on the app's database: 9,000 readings (five a day for
// 1,800 days before today, every tenth a Quorel reading of three measurements) in an encrypted
// file of the app's layout, region "US" of the shipped resources. Measured, in ms per call: the
// view model's creation (the latest reading and the Quorel averages); calculateAverage() with a
// refresh under each logic ("averageBPLogicEnabled" off: the 10 latest single measurements over
// all readings; on: the 30/365-day window), until its completion ran on the main queue; a day's
// graph entries (systolic and diastolic) with "pulsatingLogicEnabled" on, the refresh it starts
// included (the main queue run until idle); one shouldPulsate() on its own, which is what
// every reading of a build cost before the window was read once per build; and a reload of the
// latest-reading tile (its view model, top view, Quorel rows and the AFib check it starts).
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/AppRecords.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace bp_dashboard_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::BloodPressureDashboardViewModel;
using vantaline::DataSetType;

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1800;
constexpr int kPerDay = 5;
const std::string kKeyHex(64, 'd');

void prepare() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("bp-dashboard-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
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
      for (int day = kDays; day >= 1; --day) {
        const int64_t midnight = today - day * kDayMs;
        for (int hour : hours) {
          BloodPressure r;
          r.setStartDate(midnight + hour * 3'600'000);
          r.setTimeZone("3600");
          r.updateMeasurementLocalDate();
          r.setSystolic(110 + index % 40);
          r.setDiastolic(70 + index % 20);
          r.setPulse(60 + index % 30);
          if (index % 10 == 0) {
            std::vector<vantaline::BloodPressureWithQuorel> members(3);
            for (int i = 0; i < 3; ++i) {
              members[i].setStartDate(r.startDate() + i * 60'000);
              members[i].setConsecutiveMeasurement(i + 1);
              members[i].setSystolic(r.systolic() + i);
              members[i].setDiastolic(r.diastolic());
            }
            r.setQuorel(members);
          }
          database->add(r);
          ++index;
        }
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return true;
  }();
  (void)made;
}

void setSwitches(bool averageLogic, bool pulsating) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(averageLogic, "averageBPLogicEnabled");
  defaults->setBool(pulsating, "pulsatingLogicEnabled");
}

void BM_CreateViewModel(benchmark::State& state) {
  prepare();
  for (auto _ : state)
    benchmark::DoNotOptimize(std::make_shared<BloodPressureDashboardViewModel>());
}
BENCHMARK(BM_CreateViewModel)
    ->Name("BpDashboardBench/BM_CreateViewModel")
    ->Unit(benchmark::kMillisecond);

void BM_CalculateAverage(benchmark::State& state) {
  prepare();
  setSwitches(state.range(0) != 0, false);
  auto model = std::make_shared<BloodPressureDashboardViewModel>();
  for (auto _ : state) {
    bool done = false;
    model->calculateAverage(true, [&](int64_t s, int64_t d) {
      benchmark::DoNotOptimize(s + d);
      done = true;
    });
    platform::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(60));
  }
  state.counters["window"] = static_cast<double>(model->readingsForAverage.size());
}
BENCHMARK(BM_CalculateAverage)
    ->Name("BpDashboardBench/BM_CalculateAverage")
    ->ArgName("averageLogic")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The model of yesterday (today has no readings), statistics refreshed once.
std::shared_ptr<BloodPressureDashboardViewModel> dayModel() {
  setSwitches(true, true);
  auto model = std::make_shared<BloodPressureDashboardViewModel>();
  model->showPreviousDay();
  model->loadReadings();
  model->calculateAverage(true, nullptr);
  platform::RunLoop::main().runUntilIdle();
  return model;
}

void BM_DayEntriesWithPulsate(benchmark::State& state) {
  prepare();
  auto model = dayModel();
  for (auto _ : state) {
    benchmark::DoNotOptimize(model->chartEntries(DataSetType::systolic));
    benchmark::DoNotOptimize(model->chartEntries(DataSetType::diastolic));
    platform::RunLoop::main().runUntilIdle();
  }
  state.counters["readings"] = static_cast<double>(model->readings.size());
}
BENCHMARK(BM_DayEntriesWithPulsate)
    ->Name("BpDashboardBench/BM_DayEntriesWithPulsate")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ShouldPulsateOnce(benchmark::State& state) {
  prepare();
  auto model = dayModel();
  const BloodPressure reading = model->readings.at(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(model->shouldPulsate(reading));
    platform::RunLoop::main().runUntilIdle();
  }
}
BENCHMARK(BM_ShouldPulsateOnce)
    ->Name("BpDashboardBench/BM_ShouldPulsateOnce")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LatestReadingReload(benchmark::State& state) {
  prepare();
  vantaline::registerAppClasses();
  setSwitches(true, true);
  auto view = vantaline::BPDashboardLatestReadingView::create();
  view->layoutIfNeeded();
  platform::RunLoop::main().runUntilIdle();
  for (auto _ : state) {
    view->reloadView(false);
    view->layoutIfNeeded();
    platform::RunLoop::main().runUntilIdle();
  }
}
BENCHMARK(BM_LatestReadingReload)
    ->Name("BpDashboardBench/BM_LatestReadingReload")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace bp_dashboard_bench
