// Temperature readings on the app's database: 9,000 readings (four a day for 2,250 days) in an
// encrypted file of the app's layout. Measured, in ms per call: the background list of valid
// readings (fetchValidReadingsAsync, answered on the main queue), the readings of a week and of a
// year (readings(from:to:)), every reading waiting for upload (fetchUnsyncedReadings), the walk
// of saveReadings over 9,000 readings that are all stored already (each dropped by its local
// time), the history's paging with every page loaded per period, the graph's slots
// (prepareDataSource) and points with their segments (prepareChartDataEntries) per period with
// every page loaded, and the graph window (windowReadings) over the whole list, once with
// readings inside and once on an empty stretch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/Temperature.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AppRecords.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace temperature_bench {

namespace {

using vantaline::HistoryTemperatureViewModel;
using vantaline::ReadingFetchType;
using vantaline::Temperature;
using vantaline::TemperatureDataManager;

constexpr int64_t kDayMs = 86400000;
constexpr int kDays = 2250;
constexpr int kPerDay = 4;
const std::string kKeyHex(64, 'e');

struct Fixture {
  int64_t nowMs = 0;
  std::vector<Temperature> readings;  // unmanaged, oldest first
};

const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    const auto folder = platform::files::makeTemporaryDirectory("temperature-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    platform::UserDefaults::standard()->setInteger(1, "temperatureLastSync");

    f.nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t today = f.nowMs - f.nowMs % kDayMs;
    const int hours[kPerDay] = {1, 7, 13, 19};
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      int index = 0;
      for (int day = kDays; day >= 1; --day)
        for (int hour : hours) {
          Temperature r;
          r.setStartDate(today - day * kDayMs + hour * 3600000);
          r.setTimeZone("32400");
          r.updateMeasurementLocalDate();
          r.setTemperatureInCelsius(36.0 + (index % 20) / 10.0);
          r.setTemperature(r.temperatureInCelsius());
          r.setUpdatedTimestamp(f.nowMs - 1000);
          database->add(r);
          f.readings.push_back(Temperature(r.detachedCopy()));
          ++index;
        }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return f;
  }();
  return made;
}

void BM_FetchValidReadingsAsync(benchmark::State& state) {
  fixture();
  size_t rows = 0;
  for (auto _ : state) {
    bool done = false;
    Temperature::fetchValidReadingsAsync(true, [&](std::vector<Temperature> list) {
      rows = list.size();
      done = true;
    });
    platform::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(60));
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FetchValidReadingsAsync)
    ->Name("TemperatureBench/BM_FetchValidReadingsAsync")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadingsOfAPeriod(benchmark::State& state) {
  const auto& f = fixture();
  auto database = *platform::db::Database::open();
  size_t rows = 0;
  for (auto _ : state) {
    auto list = Temperature::readings(f.nowMs - state.range(0) * kDayMs, f.nowMs, false, *database);
    rows = list ? list->size() : 0;
    benchmark::DoNotOptimize(list);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadingsOfAPeriod)
    ->Name("TemperatureBench/BM_ReadingsOfAPeriod")
    ->ArgName("days")
    ->Arg(7)
    ->Arg(365)
    ->Unit(benchmark::kMillisecond);

void BM_FetchUnsyncedReadings(benchmark::State& state) {
  fixture();
  size_t rows = 0;
  for (auto _ : state)
    rows = TemperatureDataManager::shared().fetchUnsyncedReadings(-1, false, false).size();
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FetchUnsyncedReadings)
    ->Name("TemperatureBench/BM_FetchUnsyncedReadings")
    ->Unit(benchmark::kMillisecond);

void BM_SaveReadingsOfDuplicates(benchmark::State& state) {
  const auto& f = fixture();
  for (auto _ : state) {
    bool done = false;
    TemperatureDataManager::shared().saveReadings(f.readings, [&](bool) { done = true; });
    platform::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(60));
  }
}
BENCHMARK(BM_SaveReadingsOfDuplicates)
    ->Name("TemperatureBench/BM_SaveReadingsOfDuplicates")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The periods with a graph.
void everyPeriod(benchmark::internal::Benchmark* b) {
  b->ArgName("period");
  for (auto type : {ReadingFetchType::all, ReadingFetchType::weekly, ReadingFetchType::monthly,
                    ReadingFetchType::yearly})
    b->Arg(static_cast<int>(type));
}

// A history model of the period over the stored readings (the database is made first).
std::shared_ptr<HistoryTemperatureViewModel> historyModel(const benchmark::State& state) {
  fixture();
  auto model = HistoryTemperatureViewModel::create();
  model->fetchType = static_cast<ReadingFetchType>(state.range(0));
  return model;
}

// Loads every page of the readings into the model for its period.
void loadEveryPage(HistoryTemperatureViewModel& model) {
  model.readings = fixture().readings;
  model.startPaging();
  while (model.readings.size() != model.tempReadingsList.size())
    model.loadNextPage();
}

void BM_PagingEveryPage(benchmark::State& state) {
  auto model = historyModel(state);
  for (auto _ : state)
    loadEveryPage(*model);
  state.counters["pages"] = static_cast<double>(model->pageIndex);
}
BENCHMARK(BM_PagingEveryPage)
    ->Name("TemperatureBench/BM_PagingEveryPage")
    ->Apply(everyPeriod)
    ->Unit(benchmark::kMillisecond);

void BM_GraphSlots(benchmark::State& state) {
  auto model = historyModel(state);
  loadEveryPage(*model);
  for (auto _ : state)
    model->prepareDataSource();
  state.counters["slots"] = static_cast<double>(model->dataSourceArray.size());
}
BENCHMARK(BM_GraphSlots)
    ->Name("TemperatureBench/BM_GraphSlots")
    ->Apply(everyPeriod)
    ->Unit(benchmark::kMillisecond);

void BM_GraphPoints(benchmark::State& state) {
  auto model = historyModel(state);
  loadEveryPage(*model);
  model->prepareDataSource();
  size_t segments = 0;
  for (auto _ : state)
    segments = model->prepareChartDataEntries().size();
  state.counters["points"] = static_cast<double>(model->temperatureChartDataEntries.size());
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_GraphPoints)
    ->Name("TemperatureBench/BM_GraphPoints")
    ->Apply(everyPeriod)
    ->Unit(benchmark::kMillisecond);

void BM_WindowReadings(benchmark::State& state) {
  const auto& f = fixture();
  const int64_t middle = f.readings[f.readings.size() / 2].measurementLocalDate();
  // A week around the middle reading, or a stretch of one hour between two readings.
  const int64_t from = state.range(0) ? middle - 3 * kDayMs : middle + 3600000;
  const int64_t to = state.range(0) ? middle + 4 * kDayMs : middle + 2 * 3600000;
  size_t rows = 0;
  for (auto _ : state)
    rows = TemperatureDataManager::windowReadings(from, to, f.readings).size();
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_WindowReadings)
    ->Name("TemperatureBench/BM_WindowReadings")
    ->ArgName("week")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace temperature_bench
