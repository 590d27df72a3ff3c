// The activity exchange with the health store, on the app's database and the in-memory store:
// the first import of the days another app wrote (the last N days, one sample each of steps,
// distance and energy a day, the window from 1 May 2021), the repeat import (the last 8 days,
// unchanged since their upload) with N days stored, and the export of 30 device days of 24
// hourly slices (the store emptied before each pass). In ms per pass, wall time; the first
// import gives its cost per day as a counter, which should stay flat from 180 to 1,800 days (a
// day is compared and stored by its key, not by a pass over the stored days).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "data/DataManager.h"
#include "health/ActivityHealthAppManager.h"
#include "health/AppleHealthActivity.h"
#include "health/HealthAppManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "vitals/activity/Activity.h"

namespace health_activity_bench {

namespace {

using platform::health::HealthStore;
using T = platform::health::SampleTypeIdentifier;

constexpr int64_t kDaySeconds = 86400;

int64_t& todaySeconds() {
  static int64_t today = 0;
  return today;
}

void prepare() {
  static const bool prepared = [] {
    const auto folder = platform::files::makeTemporaryDirectory("health-activity-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "health.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    platform::UserDefaults::standard()->setBool(true, "authorised");
    for (auto type : {T::stepCount, T::distanceWalkingRunning, T::activeEnergyBurned})
      HealthStore::setAuthorizationStatus(type,
                                          platform::health::AuthorizationStatus::sharingAuthorized);
    const auto now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970);
    todaySeconds() = now - now % kDaySeconds;
    return true;
  }();
  (void)prepared;
}

// The store holds the other app's last `days` days and nothing else.
void fillStore(int days) {
  static int filled = -1;
  if (filled == days)
    return;
  platform::DispatchSemaphore emptied(0);
  auto store = HealthStore::create();
  for (auto type : {T::stepCount, T::distanceWalkingRunning, T::activeEnergyBurned})
    store->deleteSamples(type, platform::Date(0), platform::Date(4e9),
                         [&](bool, size_t, auto) { emptied.signal(); });
  for (int i = 0; i < 3; ++i)
    emptied.wait();
  for (int day = 0; day < days; ++day)
    for (auto [type, value] :
         {std::pair{T::stepCount, 4000.0 + day % 3000}, std::pair{T::distanceWalkingRunning, 3.1},
          std::pair{T::activeEnergyBurned, 250.0}}) {
      platform::health::Sample sample;
      sample.type = type;
      sample.value = value;
      sample.unit = platform::health::unitOf(type);
      sample.startDate =
          platform::Date(static_cast<double>(todaySeconds() - day * kDaySeconds + 9 * 3600));
      sample.endDate = sample.startDate.addingTimeInterval(600);
      sample.source = {"Pedometer", "com.example.pedometer"};
      HealthStore::addSample(sample);
    }
  filled = days;
}

void importOnce() {
  auto start = vantaline::HealthAppManager::activityImportStart();
  if (!start)
    throw std::runtime_error("no import window");
  platform::DispatchSemaphore done(0);
  vantaline::HealthAppManager::shared().readDailyActivity(*start, [&](bool) { done.signal(); });
  done.wait();
}

void removeImportedDays() {
  auto database = *platform::db::Database::open();
  auto removed = database->writeSilently([&] { database->removeAll("AppleHealthActivity"); });
  if (!removed)
    throw std::runtime_error("the imported days were not removed");
}

void markImportedDaysUploaded() {
  auto database = *platform::db::Database::open();
  auto marked = database->writeSilently([&] {
    for (auto day : database->objects<vantaline::AppleHealthActivity>().toVector())
      day.setSyncTimestamp(1);
  });
  if (!marked)
    throw std::runtime_error("the imported days were not marked");
}

void BM_FirstImport(benchmark::State& state) {
  prepare();
  const int days = static_cast<int>(state.range(0));
  fillStore(days);
  for (auto _ : state) {
    state.PauseTiming();
    removeImportedDays();
    state.ResumeTiming();
    importOnce();
  }
  // Seconds per imported day (shown with its prefix: 4m is 4 ms).
  state.counters["s/day"] =
      benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstImport)
    ->Name("HealthActivityBench/BM_FirstImport")
    ->Arg(180)
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// With days stored the import reads the last 8 days only, however many are stored.
void BM_RepeatImport(benchmark::State& state) {
  prepare();
  const int days = static_cast<int>(state.range(0));
  fillStore(days);
  removeImportedDays();
  importOnce();
  markImportedDaysUploaded();
  for (auto _ : state)
    importOnce();
}
BENCHMARK(BM_RepeatImport)
    ->Name("HealthActivityBench/BM_RepeatImport")
    ->Arg(180)
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 30 past device days of 24 hourly slices of steps.
std::vector<vantaline::Activity> deviceDays() {
  std::vector<vantaline::Activity> days;
  for (int d = 1; d <= 30; ++d) {
    const int64_t start = todaySeconds() - d * kDaySeconds;
    vantaline::Activity day;
    day.setStartDate(start * 1000);
    day.setSequenceNumber(d);
    vantaline::ActivitySteps steps;
    steps.setStartDate(start * 1000);
    std::vector<vantaline::ActivityDividedData> slices;
    for (int h = 0; h < 24; ++h) {
      vantaline::ActivityDividedData slice;
      slice.setStartDate((start + h * 3600) * 1000);
      slice.setMeasurement(100 + h);
      slices.push_back(slice);
    }
    steps.setDividedData(slices);
    day.setSteps(steps);
    days.push_back(day);
  }
  return days;
}

void BM_ExportThirtyDays(benchmark::State& state) {
  prepare();
  fillStore(0);
  const auto days = deviceDays();
  auto& manager = vantaline::ActivityHealthAppManager::shared();
  auto store = HealthStore::create();
  for (auto _ : state) {
    state.PauseTiming();
    platform::DispatchSemaphore emptied(0);
    store->deleteSamples(T::stepCount, platform::Date(0), platform::Date(4e9),
                         [&](bool, size_t, auto) { emptied.signal(); });
    emptied.wait();
    state.ResumeTiming();
    for (const auto& day : days) {
      platform::DispatchSemaphore written(0);
      manager.exportActivity(day, [&] { written.signal(); });
      written.wait();
    }
  }
  state.counters["samples"] = 30 * 24;
}
BENCHMARK(BM_ExportThirtyDays)
    ->Name("HealthActivityBench/BM_ExportThirtyDays")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace health_activity_bench
