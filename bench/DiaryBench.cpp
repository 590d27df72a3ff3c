// The diary's stores at their sizes after years of use: five years of daily symptom records
// (1,826 days, each with the six standard symptoms and a typed one) and 9,000 device events. Times
// per call in milliseconds: the record of one day, the symptoms panel's load of today, the events
// waiting for upload (no limit), and saving a transfer of 100 events (new ones, then the same 100
// re-read by a read-all transfer).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

#include "data/DataManager.h"
#include "data/Record.h"
#include "data/RecordVitalDataModel.h"
#include "data/Symptoms.h"
#include "data/TransferWriter.h"
#include "medication/RecordDataManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"

namespace diary_bench {

namespace {

// Each benchmark first calls fixture(), which fills one shared store and sets the process-wide
// sandbox, time zone and database configuration that later opens rely on. The data lies on a grid
// counted from kFirstDay, not from the clock, so a day or an event can be picked by its index.
// transferSave saves further events into that store and is registered last, so the benchmarks
// before it meet the store as it was built.
constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1826;
constexpr int kEvents = 9000;
constexpr int64_t kFirstDay = 1'546'300'800'000;  // 2019-01-01 00:00 UTC

// The events' start text ("YYYYMMDDhhmmss", UTC) of event n of a transfer beginning at `base`.
std::string startText(int64_t base, int n) {
  // The base is in milliseconds, the sum in seconds, and events lie ten minutes apart: base
  // kFirstDay with n = 3 gives 20190101003000.
  const int64_t seconds = base / 1000 + n * 600;
  const time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // Fourteen digits and the terminating zero take 15 bytes. strftime returns the length without
  // the zero, which sets the string's length.
  char text[16];
  return std::string(text, std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm));
}

// Builds the store once.
bool fixture() {
  // The static runs the lambda once per process and keeps its result, so a failed build is not
  // tried again and the benchmarks skip with an error.
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("diary-bench");
    platform::Sandbox::setRoot(folder);
    // In GMT day i begins exactly at kFirstDay + i * kDayMs, with no summer-time shift.
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "diary.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    auto database = platform::db::Database::open();
    if (!database)
      return false;
    auto written = (*database)->write([&] {
      for (int i = 0; i < kDays; ++i) {
        vantaline::Symptoms day;
        day.setCreatedDate(kFirstDay + i * kDayMs + 9 * 3'600'000);
        std::vector<vantaline::NormalSymptom> normal;
        int k = 0;
        for (const char* key : vantaline::Symptoms::standardKeys()) {
          vantaline::NormalSymptom entry;
          entry.setKey(key);
          // The pattern moves by one key a day: of six keys, day 0 selects those at positions 0
          // and 4, day 1 the one at position 3.
          entry.setIsSelected((i + k++) % 4 == 0);
          normal.push_back(entry);
        }
        day.setNormalSymptoms(normal);
        vantaline::ManualSymptom typed;
        // The creation time makes the key differ from day to day. It is read back from the record,
        // so setCreatedDate has to come first.
        typed.setKey("Nausea_MANUAL_" + std::to_string(day.createdDate()));
        typed.setIsSelected(true);
        day.setManualSymptoms({typed});
        (*database)->add(day, platform::db::UpdatePolicy::all);
      }
      for (int i = 0; i < kEvents; ++i) {
        vantaline::Record event = vantaline::Record::make(std::nullopt, std::nullopt);
        // Six events a day, so 9,000 cover 1,500 days. The cast is needed: 8,999 * 14,400,000 is
        // about 1.3e11, too large for an int.
        const int64_t start = kFirstDay + static_cast<int64_t>(i) * 4 * 3'600'000;
        event.setStartDate(start);
        event.setMeasurementLocalDate(start);
        event.setUpdatedTimestamp(start + 1000);
        // Every tenth event gets 0, 900 in all; the others get the same stamp as their update.
        event.setSyncTimestamp(i % 10 == 0 ? 0 : start + 1000);
        (*database)->add(event, platform::db::UpdatePolicy::all);
      }
    });
    return written.has_value();
  }();
  return made;
}

void dayLookUp(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  auto database = platform::db::Database::open();
  // Noon of day 1000, three hours after that day's record was created, so the look-up goes by day
  // and not by the exact time. Date takes seconds, hence the division.
  const platform::Date day((kFirstDay + 1000 * kDayMs + 12 * 3'600'000) / 1000.0);
  for (auto _ : state) {
    auto found = vantaline::Symptoms::symptoms(day, **database);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(dayLookUp)->Name("DiaryBench/dayLookUp")->Unit(benchmark::kMillisecond);

void panelLoad(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  vantaline::SymptomsViewModel model{vantaline::SymptomsViewModel::Empty{}};
  for (const char* key : vantaline::Symptoms::standardKeys())
    model.availableSymptoms.push_back({key, key, std::nullopt, false});
  // Day 1825, the last one stored, stands for today, so a record exists whatever the clock says.
  const platform::Date today((kFirstDay + (kDays - 1) * kDayMs + 12 * 3'600'000) / 1000.0);
  for (auto _ : state) {
    model.loadSymptoms(today);
    benchmark::DoNotOptimize(model.manualSymptoms.data());
  }
}
BENCHMARK(panelLoad)->Name("DiaryBench/panelLoad")->Unit(benchmark::kMillisecond);

void recordsForUpload(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  size_t pending = 0;
  for (auto _ : state) {
    auto uploads = vantaline::RecordDataManager::shared().recordsForUpload(-1);
    pending = uploads.size();
    benchmark::DoNotOptimize(uploads.data());
  }
  state.counters["records"] = static_cast<double>(pending);
}
BENCHMARK(recordsForUpload)->Name("DiaryBench/recordsForUpload")->Unit(benchmark::kMillisecond);

// Arg 0: a transfer of 100 new events each time; 1: the same 100 re-read (read-all).
void transferSave(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  const bool reread = state.range(0) == 1;
  // Eleven four-hour steps after the last event of the fixture, whose index is 8,999, so the first
  // transfer does not overlap the fixture's events.
  int64_t base = kFirstDay + (kEvents + 10) * 4 * 3'600'000LL;
  for (auto _ : state) {
    // Built inside the timed pass, so making the 100 models counts towards the figure.
    std::vector<vantaline::RecordVitalDataModel> models;
    models.reserve(100);
    for (int n = 0; n < 100; ++n) {
      vantaline::RecordVitalDataModel model;
      model.startDate = startText(base, n);
      model.event = n;
      models.push_back(model);
    }
    vantaline::RecordDataManager::shared().saveTransferredRecords(models, std::nullopt, reread);
    // The empty block runs after the work queued before it, so saving done on this queue is timed
    // and finished before the next pass.
    vantaline::TransferWriter::queue()->sync([] {});
    // Moving on by 100 ten-minute steps puts event 0 of the next transfer right after event 99 of
    // this one. A re-read keeps the base and sends the same 100 start texts.
    if (!reread)
      base += 100 * 600'000;
  }
}
BENCHMARK(transferSave)
    ->Name("DiaryBench/transferSave")
    ->Arg(0)
    ->Arg(1)
    ->ArgName("reread")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace diary_bench
