// Weight history graph on the app's database: 9,000 readings (five a day for 1,800 days, about
// five years) of a signed-in kilogram user. Measured, in ms per call, per
// period (weekly, monthly, all, yearly) with every reading loaded: the x axis (buildDataSource;
// the all axis fills every hour between readings, about 43,800 positions) and the weight entries
// with their segments (chartEntries); and the graph's rebuild when scrolling comes to rest
// (refreshAfterScrolling after a move: data sets and value axis).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "history/HistoryClasses.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistoryWeightCompressedGraphView.h"
#include "vitals/weight/HistoryWeightCompressedViewModel.h"

namespace weight_graph_bench {

namespace {

using vantaline::HistoryWeightCompressedViewModel;
using vantaline::ReadingFetchType;
using vantaline::Weight;
using vantaline::WeightDataSetType;

constexpr int64_t kDayMs = 86400000;
constexpr int kDays = 1800;
constexpr int kPerDay = 5;
const std::string kKeyHex(64, 'e');
const std::string kEmail = "bench.weight@example.org";

// The readings, oldest first.
const std::vector<Weight>& readings() {
  // Made once, and with it the default configuration, time zone and current user that the models
  // depend on. The transaction writes only the profile; the readings are gathered in the list,
  // which loaded() hands to the models.
  static const std::vector<Weight> made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("weight-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);

    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // Midnight UTC, which is 09:00 in the Tokyo zone set above, so these days do not begin at
    // local midnight.
    const int64_t today = now - now % kDayMs;
    // UTC hours. With the offset of 32,400 s, nine hours, they become 10:00, 14:00, 18:00, 22:00
    // and 02:00 local time, so the fifth reading belongs to the following local day.
    const int hours[kPerDay] = {1, 5, 9, 13, 17};
    std::vector<Weight> list;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      vantaline::UserProfile profile;
      profile.setEmailAddress(kEmail);
      profile.setWeightUnit("kg");
      database->add(profile, platform::db::UpdatePolicy::all);
      int index = 0;
      // The order matters: loaded() reverses this list to get the newest reading first.
      for (int day = kDays; day >= 1; --day)
        for (int hour : hours) {
          Weight w;
          w.setStartDate(today - day * kDayMs + hour * 3600000);
          w.setTimeZone("32400");
          w.updateMeasurementLocalDate();
          // Rises from 68 to 77.75 in steps of 0.25 and drops back after 40 readings, every eight
          // days. The body values below repeat after 10 and 6 readings, so the three curves do not
          // move in step.
          w.setMeasurement(68 + (index % 40) * 0.25);
          w.setBodyFatPercentage(20 + index % 10);
          w.setSkeletalMusclePercentage(30 + index % 6);
          list.push_back(w);
          ++index;
        }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return list;
  }();
  return made;
}

// Makes a fresh model for each benchmark and fills it directly instead of through its reload, so
// every reading is present and no page is left to load.
std::shared_ptr<HistoryWeightCompressedViewModel> loaded(ReadingFetchType period) {
  readings();  // the database first: the model reads the user's goals when made
  auto model = std::make_shared<HistoryWeightCompressedViewModel>();
  model->readingType = period;
  model->readingsArr = readings();
  // The same readings in reverse: readingsArr runs oldest first, weightDataReadings newest first.
  // A change to the order of readings() has to be matched here.
  model->weightDataReadings = {model->readingsArr.rbegin(), model->readingsArr.rend()};
  return model;
}

void BM_BuildDataSource(benchmark::State& state) {
  // The period travels as an integer benchmark argument and is cast back to the enum.
  auto model = loaded(static_cast<ReadingFetchType>(state.range(0)));
  for (auto _ : state)
    model->buildDataSource(false);
  state.counters["positions"] = static_cast<double>(model->dataSourceArray.size());
}
BENCHMARK(BM_BuildDataSource)
    ->Name("WeightGraphBench/BM_BuildDataSource")
    ->ArgName("period")
    ->Arg(static_cast<int>(ReadingFetchType::weekly))
    ->Arg(static_cast<int>(ReadingFetchType::monthly))
    ->Arg(static_cast<int>(ReadingFetchType::all))
    ->Arg(static_cast<int>(ReadingFetchType::yearly))
    ->Unit(benchmark::kMillisecond);

void BM_ChartEntries(benchmark::State& state) {
  auto model = loaded(static_cast<ReadingFetchType>(state.range(0)));
  // Done once outside the loop, so that the axis is in place for chartEntries and only the entries
  // are timed.
  model->buildDataSource(false);
  size_t segments = 0;
  for (auto _ : state)
    segments = model->chartEntries(WeightDataSetType::weight).size();
  // The returned value gives the number of segments; the entries are counted from the model's own
  // member, which is read after the last call.
  state.counters["entries"] = static_cast<double>(model->weightChartDataEntries.size());
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_ChartEntries)
    ->Name("WeightGraphBench/BM_ChartEntries")
    ->ArgName("period")
    ->Arg(static_cast<int>(ReadingFetchType::weekly))
    ->Arg(static_cast<int>(ReadingFetchType::monthly))
    ->Arg(static_cast<int>(ReadingFetchType::all))
    ->Arg(static_cast<int>(ReadingFetchType::yearly))
    ->Unit(benchmark::kMillisecond);

// Times the second of two refreshAfterScrolling calls. The first follows a move and sees a changed
// range; the second finds the range as it was and does the rebuild.
void BM_RestingRebuild(benchmark::State& state) {
  readings();
  vantaline::registerHistoryClasses();
  auto graph = vantaline::HistoryWeightCompressedGraphView::create();
  // The model has to be attached before reloadChart, and the number of positions is read only
  // after that reload, as it marks the right end for the moves below.
  graph->historyWeightViewModel = loaded(ReadingFetchType::weekly);
  graph->reloadChart(false);
  const double end = static_cast<double>(graph->historyWeightViewModel->dataSourceArray.size());
  bool left = false;
  for (auto _ : state) {
    // Keeps the move and the first refresh out of the measured time.
    state.PauseTiming();
    left = !left;
    // Alternates between 30 positions before the end and the end itself; with 200 positions that
    // is 170, 200, 170 and so on. Each pass thus really moves the chart. Without a change of place
    // the untimed call would already be the one at rest.
    graph->chartView->moveViewToX(left ? end - 30 : end);
    graph->refreshAfterScrolling();  // the range moved
    state.ResumeTiming();
    graph->refreshAfterScrolling();  // at rest: the rebuild
  }
}
BENCHMARK(BM_RestingRebuild)
    ->Name("WeightGraphBench/BM_RestingRebuild")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace weight_graph_bench
