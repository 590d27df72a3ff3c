// Blood-oxygen history on the app's database: 9,000 readings (four a day for 2,250 days) in an
// encrypted file of the app's layout. Measured, in ms per call: the background list of valid
// readings (fetchValidReadingsAsync, answered on the main queue), the next upload batch of 100
// (readingsForUpload), the readings of a year (readings(from:to:)), and per period (Day, Week,
// Month, Year) with every page loaded, the graph's x positions (buildPositions) and its entries
// and segments (chartSegments). The Day axis fills every hour between readings (about 54,000
// positions); its build and the bucket assignment stay linear in the positions and readings.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/TransferWriter.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AppRecords.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"

namespace oxygen_history_bench {

namespace {

using vantaline::BloodOxygen;
using vantaline::HistoryBloodOxygenViewModel;
using vantaline::OxygenGraphType;
using vantaline::ReadingFetchType;

constexpr int64_t kDayMs = 86400000;
constexpr int kDays = 2250;
constexpr int kPerDay = 4;
const std::string kKeyHex(64, 'd');

// The readings repeat the stored rows in memory, so the view-model benchmarks can run without a
// query.
struct Fixture {
  int64_t nowMs = 0;
  std::vector<BloodOxygen> readings;  // unmanaged, oldest first
};

// Built once, by whichever benchmark asks first, and shared by the rest. The benchmarks call it
// before their timed loops, directly or through loaded(), so the inserts are not measured.
const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    const auto folder = platform::files::makeTemporaryDirectory("oxygen-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    platform::UserDefaults::standard()->setInteger(1, "oxygenLastSync");

    f.nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // Midnight in UTC, which is 09:00 in Tokyo. The hours below therefore fall at 10:00, 16:00,
    // 22:00 and 04:00 Tokyo time, the last one on the next local date. The newest reading,
    // yesterday at 19:00 UTC, still lies before nowMs.
    const int64_t today = f.nowMs - f.nowMs % kDayMs;
    // The gaps are six hours throughout, also from 19 to 1 across midnight. With every hour filled
    // in, that is about six positions a reading, or 54,000 for 9,000 readings.
    const int hours[kPerDay] = {1, 7, 13, 19};
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      int index = 0;
      // Counting the days down stores the rows and fills the list from oldest to newest, the order
      // promised for Fixture::readings.
      for (int day = kDays; day >= 1; --day)
        for (int hour : hours) {
          BloodOxygen r;
          r.setStartDate(today - day * kDayMs + hour * 3600000);
          // Nine hours in seconds, the offset of the default zone set above.
          r.setTimeZone("32400");
          r.updateMeasurementLocalDate();
          // The index runs on across days, so levels cycle through 88 to 99 every three days and
          // pulses through 60 to 89.
          r.setOxygenLevel(88 + index % 12);
          r.setPulse(60 + index % 30);
          r.setUpdatedTimestamp(f.nowMs - 1000);
          database->add(r);
          // The list outlives this write and the database handle, so it keeps detached copies
          // instead of the stored objects.
          f.readings.push_back(BloodOxygen(r.detachedCopy()));
          ++index;
        }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return f;
  }();
  return made;
}

// The answer arrives on the main queue, which this thread has to serve itself: runUntil turns the
// main run loop until the callback sets done. Each iteration thus covers the whole way from
// request to delivered list. rows is declared outside the loop to be read afterwards.
void BM_FetchValidReadingsAsync(benchmark::State& state) {
  fixture();
  size_t rows = 0;
  for (auto _ : state) {
    bool done = false;
    BloodOxygen::fetchValidReadingsAsync(true, [&](std::vector<BloodOxygen> list) {
      rows = list.size();
      done = true;
    });
    platform::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(60));
  }
  state.counters["rows"] = static_cast<double>(rows);
}
// Wall-clock time is used because the work happens in the background, where this thread's CPU time
// would miss it.
BENCHMARK(BM_FetchValidReadingsAsync)
    ->Name("OxygenHistoryBench/BM_FetchValidReadingsAsync")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadingsForUpload100(benchmark::State& state) {
  fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(vantaline::BloodOxygenDataManager::shared().readingsForUpload(100));
}
BENCHMARK(BM_ReadingsForUpload100)
    ->Name("OxygenHistoryBench/BM_ReadingsForUpload100")
    ->Unit(benchmark::kMillisecond);

void BM_ReadingsOfAYear(benchmark::State& state) {
  const auto& f = fixture();
  // Opened once outside the loop, so only the query is timed.
  auto database = *platform::db::Database::open();
  size_t rows = 0;
  for (auto _ : state) {
    // The window starts at the present time of day 365 days ago and today has no readings, so it
    // spans 1,456 to 1,460 of them, depending on the hour.
    auto list = BloodOxygen::readings(f.nowMs - 365 * kDayMs, f.nowMs, false, *database);
    // A failed query counts as 0 rows, so a zero in the output means the timing covers no real
    // result.
    rows = list ? list->size() : 0;
    benchmark::DoNotOptimize(list);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadingsOfAYear)
    ->Name("OxygenHistoryBench/BM_ReadingsOfAYear")
    ->Unit(benchmark::kMillisecond);

// A view model of the period with every page loaded.
std::shared_ptr<HistoryBloodOxygenViewModel> loaded(ReadingFetchType period) {
  // resetPaging has to follow the assignment of the readings it pages through. The loop ends only
  // when the paged list is as long as the full one, so nothing may alter readings meanwhile.
  auto model = HistoryBloodOxygenViewModel::create();
  model->fetchType = period;
  model->readings = fixture().readings;
  model->resetPaging();
  while (model->readings.size() != model->boReadingsList.size())
    model->loadNextPage();
  return model;
}

void BM_BuildPositions(benchmark::State& state) {
  // The argument is the enum value registered below as an int. Loading the pages happens here,
  // outside the timing.
  auto model = loaded(static_cast<ReadingFetchType>(state.range(0)));
  for (auto _ : state)
    model->buildPositions(OxygenGraphType::bloodOxygen);
  state.counters["positions"] = static_cast<double>(model->dataSourceArray.size());
}
// Each Arg makes a separate run; ReadingFetchType::all is the one for the Day axis.
BENCHMARK(BM_BuildPositions)
    ->Name("OxygenHistoryBench/BM_BuildPositions")
    ->ArgName("period")
    ->Arg(static_cast<int>(ReadingFetchType::all))
    ->Arg(static_cast<int>(ReadingFetchType::weekly))
    ->Arg(static_cast<int>(ReadingFetchType::monthly))
    ->Arg(static_cast<int>(ReadingFetchType::yearly))
    ->Unit(benchmark::kMillisecond);

void BM_ChartSegments(benchmark::State& state) {
  auto model = loaded(static_cast<ReadingFetchType>(state.range(0)));
  // The segments rest on the positions, so these are built once beforehand and their cost stays
  // out of this figure.
  model->buildPositions(OxygenGraphType::bloodOxygen);
  size_t segments = 0;
  for (auto _ : state)
    segments = model->chartSegments(OxygenGraphType::bloodOxygen).size();
  state.counters["entries"] = static_cast<double>(model->oxygenChartDataEntries.size());
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_ChartSegments)
    ->Name("OxygenHistoryBench/BM_ChartSegments")
    ->ArgName("period")
    ->Arg(static_cast<int>(ReadingFetchType::all))
    ->Arg(static_cast<int>(ReadingFetchType::weekly))
    ->Arg(static_cast<int>(ReadingFetchType::monthly))
    ->Arg(static_cast<int>(ReadingFetchType::yearly))
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace oxygen_history_bench
