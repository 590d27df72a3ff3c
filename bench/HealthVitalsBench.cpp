// The health-store exports and imports on the app's database, against the in-memory store.
// Exports (blood pressure, blood oxygen, temperature, weight, sleep): one run over N pending
// readings (nights, for sleep), each
// looked for in its second before it is written, the store emptied and the readings made pending
// again before each pass. Imports: 9,000 oxygen samples of another app read against 9,000 stored
// readings (every other one in a stored second), and 9,000 blood-pressure correlations with
// 500,000 heart rates. In ms per pass, wall time, with the cost per reading (seconds) as a
// counter: it should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "health/HealthAppManager.h"
#include "health/VitalHealthAppManagers.h"
#include "health/VitalHealthAppOperations.h"
#include "health/WeightHealthAppManager.h"
#include "health/WeightHealthAppOperation.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"

namespace health_vitals_bench {

namespace {

using platform::health::HealthStore;
using T = platform::health::SampleTypeIdentifier;

// Each benchmark empties the health store and refills the database with timing paused, then
// resumes timing and blocks until one export operation or one import has finished. Exports go
// through storePending and runExport; imports put samples from another app into the store and go
// through waitFor. All of them depend on prepare, which sets up the sandbox, services, database
// configuration and permissions once per process. Record times are milliseconds counted from
// kFirst, while health-store dates are in seconds, hence the divisions by 1000.
constexpr int64_t kFirst = 1600000000000;

// Does its work on the first call only, so every benchmark can call it first, in whatever order or
// selection they are run. The database configuration becomes the default here, and storePending
// later opens the database without naming a file.
void prepare() {
  static const bool prepared = [] {
    const auto folder = platform::files::makeTemporaryDirectory("health-vitals-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "vitals.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    platform::UserDefaults::standard()->setBool(true, "authorised");
    for (auto type : {T::bloodPressureSystolic, T::bloodPressureDiastolic, T::heartRate,
                      T::oxygenSaturation, T::bodyTemperature, T::bodyMass, T::bodyMassIndex,
                      T::bodyFatPercentage, T::sleepAnalysis})
      HealthStore::setAuthorizationStatus(type,
                                          platform::health::AuthorizationStatus::sharingAuthorized);
    return true;
  }();
  (void)prepared;
}

// Starts one delete per type and returns when all have answered. The date range, 0 to 4e9 seconds,
// takes in every sample made here, as these lie near 1.6e9.
void emptyStore() {
  platform::DispatchSemaphore emptied(0);
  auto store = HealthStore::create();
  const auto types = {
      T::bloodPressureSystolic,    T::bloodPressureDiastolic, T::heartRate, T::oxygenSaturation,
      T::bloodPressureCorrelation, T::bodyTemperature,        T::bodyMass,  T::bodyMassIndex,
      T::bodyFatPercentage,        T::sleepAnalysis};
  for (auto type : types)
    store->deleteSamples(type, platform::Date(0), platform::Date(4e9),
                         [&](bool, size_t, auto) { emptied.signal(); });
  // One wait for each signal. The callbacks hold a reference to the local semaphore, so returning
  // before the last one has run would leave them with a dangling reference. The success flag is
  // not looked at, so a delete that reports failure is counted as well.
  for (size_t i = 0; i < types.size(); ++i)
    emptied.wait();
}

// N pending readings of the vital, a minute apart (`place` sets the record's times).
template <typename Record>
void storePending(
    int64_t count,
    void (*fill)(Record&, int64_t),
    void (*place)(Record&, int64_t) = [](Record& r, int64_t start) {
      r.setStartDate(start);
      r.setMeasurementLocalDate(start);
    }) {
  // Replaces the whole table in one write: the old records go first, so the readings of an earlier
  // pass, or of another case, cannot mix with the new ones. A count of 0 just clears the table.
  // The callbacks are plain function pointers, so the lambdas passed in cannot capture anything.
  auto database = *platform::db::Database::open();
  auto written = database->writeSilently([&] {
    database->removeAll(Record::schema()->name());
    for (int64_t i = 0; i < count; ++i) {
      Record r;
      // Times are set before fill runs, so a fill may override them, as BM_OxygenImport does with
      // the start date. Reading 2 starts 120,000 ms after kFirst.
      place(r, kFirst + i * 60000);
      fill(r, i);
      database->add(r, platform::db::UpdatePolicy::all);
    }
  });
  if (!written)
    throw std::runtime_error("the readings were not stored");
}

// Queues one operation and blocks until the manager's queue is empty, so the measured time covers
// whatever else that queue still holds as well as this operation.
template <typename Operation>
void runExport(const std::shared_ptr<platform::OperationQueue>& queue) {
  auto op = std::make_shared<Operation>();
  queue->addOperation(op);
  queue->waitUntilAllOperationsAreFinished();
}

void BM_BloodPressureExport(benchmark::State& state) {
  prepare();
  const int64_t count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    // Pressures and pulse cycle at different lengths to vary the readings: i = 39 gives 149/89
    // with pulse 69. Systolic stays at least 40 above diastolic for every i.
    storePending<vantaline::BloodPressure>(count, [](vantaline::BloodPressure& r, int64_t i) {
      r.setSystolic(110 + i % 40);
      r.setDiastolic(70 + i % 20);
      r.setPulse(60 + i % 30);
    });
    state.ResumeTiming();
    runExport<vantaline::BloodPressureHealthAppOperation>(
        vantaline::BPHealthAppManager::shared().saveOperationQueue());
  }
  // The rate flag multiplies count by the iterations and divides by the elapsed time, and the
  // invert flag turns this into seconds per reading. 1,000 readings in 2 s show as 0.002, printed
  // as 2m.
  state.counters["per_reading"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
// Wall time is used because the measuring thread spends the pass waiting on a queue, and its own
// CPU time would miss work done on other threads. One iteration is fixed, so each count is set up
// and exported once and the result is a single sample, not an average.
BENCHMARK(BM_BloodPressureExport)
    ->Name("HealthVitalsBench/BM_BloodPressureExport")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_BloodOxygenExport(benchmark::State& state) {
  prepare();
  const int64_t count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    storePending<vantaline::BloodOxygen>(count, [](vantaline::BloodOxygen& r, int64_t i) {
      // Levels run from 90 to 99 on a percent scale, whereas the import case gives its samples as
      // a fraction, 0.97.
      r.setOxygenLevel(90 + i % 10);
      r.setPulse(60 + i % 30);
    });
    state.ResumeTiming();
    runExport<vantaline::BloodOxygenHealthAppOperation>(
        vantaline::BloodOxygenHealthAppManager::shared().saveOperationQueue());
  }
  state.counters["per_reading"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_BloodOxygenExport)
    ->Name("HealthVitalsBench/BM_BloodOxygenExport")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_TemperatureExport(benchmark::State& state) {
  prepare();
  const int64_t count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    storePending<vantaline::Temperature>(count, [](vantaline::Temperature& r, int64_t i) {
      // Steps through 36.0 to 37.9 in tenths. The cast comes before the division, which would
      // otherwise drop the fraction.
      r.setTemperatureInCelsius(36.0 + static_cast<double>(i % 20) / 10.0);
    });
    state.ResumeTiming();
    runExport<vantaline::TemperatureHealthAppOperation>(
        vantaline::TemperatureHealthAppManager::shared().saveOperationQueue());
  }
  state.counters["per_reading"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_TemperatureExport)
    ->Name("HealthVitalsBench/BM_TemperatureExport")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_WeightExport(benchmark::State& state) {
  prepare();
  const int64_t count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    storePending<vantaline::Weight>(count, [](vantaline::Weight& r, int64_t i) {
      // Weights run from 60.0 to 79.9, so i = 125 gives 72.5. BMI and body fat are set on every
      // reading too, so each one carries three values and the cost per reading covers all of them.
      r.setMeasurement(60.0 + static_cast<double>(i % 200) / 10.0);
      r.setBmi(22.5);
      r.setBodyFatPercentage(18.25);
    });
    state.ResumeTiming();
    runExport<vantaline::WeightHealthAppOperation>(
        vantaline::WeightHealthAppManager::shared().operationQueue());
  }
  state.counters["per_reading"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_WeightExport)
    ->Name("HealthVitalsBench/BM_WeightExport")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Nights of 50 seconds, a minute apart, so that none overlaps the next.
void BM_SleepExport(benchmark::State& state) {
  prepare();
  const int64_t count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    // Passes its own place function because a night needs an end as well as a start. It ends 50 s
    // after its start and the next begins at 60 s, leaving a gap of 10 s.
    storePending<vantaline::Sleep>(
        count, [](vantaline::Sleep& r, int64_t) { r.setTotalSleepTime(1); },
        [](vantaline::Sleep& r, int64_t start) {
          r.setStartDate(start);
          r.setEndDate(start + 50000);
          r.setMeasurementLocalDateFrom(start);
        });
    state.ResumeTiming();
    runExport<vantaline::SleepHealthAppOperation>(
        vantaline::SleepHealthAppManager::shared().saveOperationQueue());
  }
  state.counters["per_reading"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_SleepExport)
    ->Name("HealthVitalsBench/BM_SleepExport")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Builds a sample for a single instant, with equal start and end; `at` is in seconds. The source
// identifier has to stay the same as the one BM_BloodPressureImport hands to the importer.
platform::health::QuantitySample otherAppSample(T type, double value, double at) {
  platform::health::QuantitySample s;
  s.type = type;
  s.value = value;
  s.unit = platform::health::unitOf(type);
  s.startDate = s.endDate = platform::Date(at);
  s.source = {"Other", "com.other.app"};
  return s;
}

// Runs the reader and waits for its answer.
void waitFor(const std::function<void(vantaline::HealthAppManager::ReadCompletion)>& start) {
  // The semaphore lives on this stack frame and the callback refers to it, so the wait also keeps
  // it alive until the answer arrives. A reader that answers before start returns works as well,
  // since the signal is counted. The result passed to the callback is ignored.
  platform::DispatchSemaphore answered(0);
  start([&](bool) { answered.signal(); });
  answered.wait();
}

void BM_OxygenImport(benchmark::State& state) {
  prepare();
  const int64_t count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    // Stored readings every 2 minutes; samples every minute: every other one is in a stored
    // second and gives nothing.
    storePending<vantaline::BloodOxygen>(count, [](vantaline::BloodOxygen& r, int64_t i) {
      // Overrides the one-minute spacing set by storePending. Readings then lie at 0, 120, 240 s
      // and samples at 0, 60, 120 s, so sample 2 meets reading 1. The samples span only half the
      // time of the readings, so the later half of the readings meets no sample.
      r.setStartDate(kFirst + i * 120000);
      r.setOxygenLevel(95);
    });
    for (int64_t i = 0; i < count; ++i) {
      const double at = static_cast<double>(kFirst / 1000 + i * 60);
      HealthStore::addSample(otherAppSample(T::oxygenSaturation, 0.97, at));
      // A heart rate is placed in the same second as each oxygen sample, so the store holds twice
      // `count` samples.
      HealthStore::addSample(otherAppSample(T::heartRate, 64, at));
    }
    state.ResumeTiming();
    // The window opens 60 s before kFirst, so the first sample lies well inside it and not on its
    // edge.
    waitFor([](auto done) {
      vantaline::HealthAppManager::shared().readOxygenSaturation(
          true, platform::Date(static_cast<double>(kFirst / 1000 - 60)), std::move(done));
    });
  }
  state.counters["per_reading"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_OxygenImport)
    ->Name("HealthVitalsBench/BM_OxygenImport")
    ->Arg(1000)
    ->Arg(9000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_BloodPressureImport(benchmark::State& state) {
  prepare();
  const int64_t count = state.range(0);
  // The second argument of the case, used only to fill the store; the first is the number of
  // correlations.
  const int64_t heartRates = state.range(1);
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    // Stores nothing and only clears the table, so no reading left by the export benchmark or an
    // earlier pass is there when the import begins.
    storePending<vantaline::BloodPressure>(0, [](vantaline::BloodPressure&, int64_t) {});
    for (int64_t i = 0; i < count; ++i) {
      const double at = static_cast<double>(kFirst / 1000 + i * 60);
      // The correlation's own value is a dummy 0; the pressures are in the two samples it holds,
      // which share its time.
      auto correlation = otherAppSample(T::bloodPressureCorrelation, 0, at);
      correlation.objects = {otherAppSample(T::bloodPressureSystolic, 120, at),
                             otherAppSample(T::bloodPressureDiastolic, 80, at)};
      HealthStore::addSample(correlation);
    }
    // One heart rate every 1.1 s, about 55 for each minute between correlations. The 500,000 of
    // them reach 550,000 s, past the last correlation at 539,940 s, so every correlation has heart
    // rates around it.
    for (int64_t i = 0; i < heartRates; ++i)
      HealthStore::addSample(
          otherAppSample(T::heartRate, 60 + static_cast<double>(i % 30),
                         static_cast<double>(kFirst / 1000) + static_cast<double>(i) * 1.1));
    state.ResumeTiming();
    // Calls the blood-pressure step directly, with isSyncing set beforehand on each pass. The set
    // of sources names the one app that otherAppSample writes as.
    waitFor([](auto done) {
      vantaline::HealthAppManager::shared().isSyncing = true;
      vantaline::HealthAppManager::shared().importBloodPressureReadings(
          {std::string("com.other.app")}, std::move(done));
    });
  }
  // Divides by the correlations alone, so the cost of going through the heart rates is included in
  // the figure for each reading.
  state.counters["per_reading"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
// One case: the store's correlations cannot be deleted between passes.
BENCHMARK(BM_BloodPressureImport)
    ->Name("HealthVitalsBench/BM_BloodPressureImport")
    ->Args({9000, 500000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

}  // namespace health_vitals_bench
