// Blood-pressure history view model on the app's database: 9,000 readings (five a day for 1,800
// days, every tenth a Quorel reading of three measurements), a day's tags every day and a symptom
// every third day, in an encrypted file of the app's layout, for a region whose history is
// EXTENDED ("US" of the shipped resources). Measured, in ms per call: loadReadings() for all (the
// background read answered on the main queue), a week, a month and a year (custom range); the
// list by day of a STANDARD year (prepareHistoryReadings() over the year's readings); one more
// page with appendHistoryReadings(); the list averages over all readings; and the chart entries
// of a page (50 readings, EXTENDED: tooltips and category dots). The main-queue steps are meant
// to stay within a frame (16 ms): for loadReadings() the "Time" column is the wall time with the
// background read, the "CPU" column the main queue's own share (this thread's CPU time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "data/Symptoms.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace bp_history_model_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::DataSetType;
using vantaline::HistoryBloodPressureViewModel;
using vantaline::ReadingFetchType;

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1800;
constexpr int kPerDay = 5;
const std::string kKeyHex(64, 'e');

void prepare() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("bp-history-bench");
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
          r.setDeviceLocalName(index % 7 == 0 ? "monitor-b" : "monitor-a");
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
        vantaline::UserDailyTags tags;
        tags.setStartDate(midnight);
        tags.setTags({{"smoke", day % 2 == 0}, {"exercise", true}, {"drinkAlcohol", day % 3 == 0}});
        database->add(tags);
        if (day % 3 == 0) {
          vantaline::Symptoms symptom;
          symptom.setCreatedDate(midnight + 12 * 3'600'000);
          database->add(symptom);
        }
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return true;
  }();
  (void)made;
}

// Loads the period and waits for "updateHistoryBloodPressureView".
void load(HistoryBloodPressureViewModel& model) {
  bool posted = false;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryBloodPressureView(),
      [&](const platform::Notification&) { posted = true; });
  model.loadReadings();
  platform::RunLoop::main().runUntil([&] { return posted; }, std::chrono::seconds(60));
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

std::shared_ptr<HistoryBloodPressureViewModel> modelFor(ReadingFetchType type) {
  auto model = HistoryBloodPressureViewModel::create();
  model->fetchType = type;
  if (type == ReadingFetchType::custom) {
    model->startDate = platform::Date::now().addingTimeInterval(-365.0 * 86400);
    model->endDate = platform::Date::now();
  }
  model->loadRoutines();
  model->updateDateRange(type);
  return model;
}

void BM_LoadReadings(benchmark::State& state) {
  prepare();
  auto model = modelFor(static_cast<ReadingFetchType>(state.range(0)));
  for (auto _ : state)
    load(*model);
  state.counters["readings"] = static_cast<double>(model->bpReadingsList.size());
  state.counters["days"] = static_cast<double>(model->historyReadings.size());
}
BENCHMARK(BM_LoadReadings)
    ->Name("BpHistoryModelBench/BM_LoadReadings")
    ->ArgName("period")
    ->Arg(static_cast<int>(ReadingFetchType::all))
    ->Arg(static_cast<int>(ReadingFetchType::weekly))
    ->Arg(static_cast<int>(ReadingFetchType::monthly))
    ->Arg(static_cast<int>(ReadingFetchType::custom))  // a year
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PrepareHistoryReadingsStandardYear(benchmark::State& state) {
  prepare();
  auto model = modelFor(ReadingFetchType::custom);
  load(*model);
  // A STANDARD history holds every reading of the year, none paged.
  model->readings = model->bpReadingsList;
  model->bpReadingsList.clear();
  for (auto _ : state)
    model->prepareHistoryReadings();
  state.counters["readings"] = static_cast<double>(model->readings.size());
  state.counters["days"] = static_cast<double>(model->historyReadings.size());
}
BENCHMARK(BM_PrepareHistoryReadingsStandardYear)
    ->Name("BpHistoryModelBench/BM_PrepareHistoryReadingsStandardYear")
    ->Unit(benchmark::kMillisecond);

void BM_AppendOnePage(benchmark::State& state) {
  prepare();
  auto model = modelFor(ReadingFetchType::all);
  load(*model);
  const std::vector<BloodPressure> all = model->bpReadingsList;
  for (auto _ : state) {
    state.PauseTiming();
    model->readings = all;
    model->resetPaging();
    model->prepareHistoryReadings();
    state.ResumeTiming();
    model->loadNextPage();
    model->appendHistoryReadings();
  }
  state.counters["readings"] = static_cast<double>(model->readings.size());
  state.counters["days"] = static_cast<double>(model->historyReadings.size());
}
BENCHMARK(BM_AppendOnePage)
    ->Name("BpHistoryModelBench/BM_AppendOnePage")
    ->Unit(benchmark::kMillisecond);

void BM_ListAverages(benchmark::State& state) {
  prepare();
  auto model = modelFor(ReadingFetchType::all);
  load(*model);
  for (auto _ : state) {
    model->computeListAverages();
    model->calculateAverage(true, [](int64_t s, int64_t d) { benchmark::DoNotOptimize(s + d); });
  }
  state.counters["readings"] = static_cast<double>(model->bpReadingsList.size());
}
BENCHMARK(BM_ListAverages)
    ->Name("BpHistoryModelBench/BM_ListAverages")
    ->Unit(benchmark::kMillisecond);

void BM_PageChartEntries(benchmark::State& state) {
  prepare();
  auto model = modelFor(ReadingFetchType::all);
  load(*model);
  for (auto _ : state) {
    for (auto type : {DataSetType::systolic, DataSetType::diastolic, DataSetType::pulse})
      benchmark::DoNotOptimize(model->chartEntries(type));
    benchmark::DoNotOptimize(model->highlights(false));
  }
  state.counters["entries"] = static_cast<double>(model->readings.size());
}
BENCHMARK(BM_PageChartEntries)
    ->Name("BpHistoryModelBench/BM_PageChartEntries")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bp_history_model_bench
