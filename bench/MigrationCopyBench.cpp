// The copy of the older app's readings: 9,000 blood-pressure readings entered by hand (three
// values each, about 270 pages of 100 values) read through the simulated framework from the
// older app's SQLite store, grouped, mapped and written into the app's encrypted database, one
// whole copy per iteration into an emptied table. Reported: per_page (the time of one page, read,
// grouped, mapped and committed) and readings_per_s.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "migration/TDGlobalVitalDataManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Files.h"
#include "shell/AppRecords.h"
#include "sim/olderapp/SimulatedTandryWrapper.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace migration_copy_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::TDGlobalVitalDataManager;
using vantaline::VitalDataForMigration;

// Sets both the size of the older store and the count the app's table is compared with after the
// loop.
constexpr int kReadings = 9000;
const std::string kKeyHex(64, 'c');

// Prepares the older store and the database configuration on the first call only. The library may
// call the benchmark function several times while it looks for an iteration count, and the later
// calls reuse the same store.
std::shared_ptr<sim::SimulatedTandryWrapper>& framework() {
  static std::shared_ptr<sim::SimulatedTandryWrapper> made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("migration-copy-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // Database::open() in the benchmark takes no arguments and relies on this default, so it has
    // to be set before the first open.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    std::vector<VitalDataForMigration> values;
    values.reserve(kReadings * 3);
    for (int n = 0; n < kReadings; ++n) {
      // The three values of a reading share start date and sequence number and differ in indexId.
      // Reading 31 becomes 121, 80 and 65.
      for (uint32_t index = 1; index <= 3; ++index) {
        VitalDataForMigration v;
        v.startDate = 1'600'000'000.0 + n * 1800.0;
        // Must match the device type passed to copyVitalData below.
        v.deviceType = "MBRT";
        v.sequenceNo = n;
        v.timeZone = "Europe/Berlin";
        v.indexId = index;
        v.measurement = index == 1 ? 120 + n % 30 : index == 2 ? 80 : 65;
        values.push_back(v);
      }
    }
    sim::SimulatedTandryWrapper::writeDatabases({}, values);
    return sim::SimulatedTandryWrapper::install();
  }();
  return made;
}

// Times only the span from creating the manager to the copy's completion; emptying the table and
// counting the results happen while the timer is paused.
void BM_CopyBloodPressure(benchmark::State& state) {
  auto& olderApp = framework();
  size_t pages = 0;
  size_t stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Progress and table are reset together, so that each iteration starts from the same state and
    // copies everything again.
    vantaline::TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
    auto database = *platform::db::Database::open();
    (void)database->write([&] { database->remove(database->objects<BloodPressure>()); });
    // The list of page offsets keeps growing over the iterations, so one copy's pages are a
    // difference: 270 before and 540 after make 270.
    const size_t before = olderApp->pageOffsets().size();
    state.ResumeTiming();

    // The callback holds its own reference to the semaphore, which therefore outlives a signal()
    // still returning when the waiting thread moves on.
    auto done = std::make_shared<platform::DispatchSemaphore>(0);
    std::atomic<bool> failed = false;
    auto manager = TDGlobalVitalDataManager::create();
    manager->copyVitalData(vantaline::VitalDataCategory::bloodPressure, {"MBRT"},
                           [done, &failed](const std::optional<platform::Error>& error) {
                             // Stored before the signal, so the waiting thread reads the final
                             // value. The flag is captured by reference and has to live until
                             // wait() returns.
                             failed = error.has_value();
                             done->signal();
                           });
    // Blocks this thread, so the completion has to arrive on another one.
    done->wait();
    if (failed) {
      state.SkipWithError("the copy failed");
      break;
    }

    // The counting stays out of the timing. Both variables keep the last iteration's figures.
    state.PauseTiming();
    pages = olderApp->pageOffsets().size() - before;
    stored = database->objects<BloodPressure>().count();
    state.ResumeTiming();
  }
  if (stored != kReadings)
    state.SkipWithError("not every reading was stored");
  // Pages of one copy. The rate below multiplies them by the iterations, which takes every copy to
  // read equally many: 270 pages in 4 iterations over 2.7 s give 2.5 ms per page.
  state.counters["pages"] = static_cast<double>(pages);
  // The time per page (an inverted rate of pages).
  state.counters["per_page"] =
      benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Not inverted, unlike per_page: 4 iterations in 2.7 s give about 13,333 readings per second.
  state.counters["readings_per_s"] =
      benchmark::Counter(static_cast<double>(kReadings) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
// Real time is needed because this thread spends the copy blocked in wait(), and its CPU time
// would miss the work of other threads. The rate counters are divided by the same time.
BENCHMARK(BM_CopyBloodPressure)
    ->Name("MigrationCopyBench/BM_CopyBloodPressure")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace migration_copy_bench
