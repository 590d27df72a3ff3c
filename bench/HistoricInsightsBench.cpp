// The historic insights on five years of a user's readings in an encrypted file of the app's
// layout: 9,000 blood-pressure readings, 1,825 activity days and 1,800 weights. Measured, in ms
// per call: a month's tiles as a new screen asks for them on the first of a month (averages of
// pressure, steps against the goal and the latest weight), the same tiles asked for again by the
// table's callbacks (kept per period), a card's day average of the pressure, and the cards built
// from an answer of 60 insights.
#include <benchmark/benchmark.h>

#include <string>

#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/Weight.h"
#include "insights/HistoricInsightViewModel.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace historic_insights_bench {

namespace {

// Measures the insight view model against a generated five-year history. A one-time setup writes
// readings, activities, weights and a step goal for one user into a fresh encrypted database; the
// benchmarks then share that store through the process-wide default configuration. Two of them go
// through a model set to the first of the month, one calls the static average directly, and one
// feeds a hand-built answer to the response handler. Each benchmark runs the setup before touching
// a model, because any of them may be the first to run.
constexpr const char* kUser = "bench.insights@example.com";
constexpr int64_t kDayMs = 86400000;
constexpr int kDays = 1825;
constexpr int kReadings = 9000;
constexpr int kWeights = 1800;

// Runs its body once through the static local. A failed write throws instead of returning false,
// so the benchmarks need not check a result; after a throw the static stays uninitialised and the
// next call tries again.
void prepare() {
  static const bool prepared = [] {
    const auto folder = platform::files::makeTemporaryDirectory("historic-insights-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    vantaline::UserProfileManager::setCurrentUserEmail(kUser);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "insights.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'i'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
    // Cuts the time down to midnight GMT, which is also midnight in the default zone set above.
    // The readings below are counted back from this point.
    const int64_t today = now - now % kDayMs;
    auto database = *platform::db::Database::open();
    // The three loops share one write, so the single check of its result covers the whole history.
    auto written = database->writeSilently([&] {
      for (int i = 0; i < kReadings; ++i) {
        vantaline::BloodPressure reading;
        // Multiplying before dividing spreads the readings evenly over the 1825 days: one step is
        // 86400000 * 1825 / 9000 = 17520000 ms, or 4 h 52 min. The 64-bit cast is needed because
        // the product far exceeds 32 bits.
        const int64_t start = today - static_cast<int64_t>(i) * kDayMs * kDays / kReadings;
        reading.setStartDate(start);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(110 + i % 40);
        reading.setDiastolic(70 + i % 20);
        reading.setPulse(60 + i % 30);
        database->add(reading, platform::db::UpdatePolicy::all);
      }
      for (int day = 0; day < kDays; ++day) {
        const int64_t start = today - day * kDayMs;
        vantaline::Activity activity;
        activity.setStartDate(start);
        vantaline::ActivitySteps steps;
        steps.setStartDate(start);
        // The day stays below 1825, so the remainder never wraps and the steps run from 3000 to
        // 4824, under the goal of 8000 saved below.
        steps.setMeasurement(3000 + day % 7000);
        activity.setSteps(steps);
        database->add(activity, platform::db::UpdatePolicy::all);
      }
      for (int i = 0; i < kWeights; ++i) {
        vantaline::Weight weight;
        // The same spreading as for the pressure gives one weight every 87600000 ms, or 24 h 20
        // min.
        weight.setStartDate(today - static_cast<int64_t>(i) * kDayMs * kDays / kWeights);
        weight.setTimeZone("0");
        weight.updateMeasurementLocalDate();
        weight.setMeasurement(70 + (i % 50) * 0.1);
        database->add(weight, platform::db::UpdatePolicy::all);
      }
    });
    if (!written)
      throw std::runtime_error("the bench's readings were not written");
    // The goal is stored under the same address that was set as the current user above.
    vantaline::UserGoals goals;
    goals.setSteps(8000);
    if (!vantaline::UserGoals::save(goals, kUser, *database))
      throw std::runtime_error("the bench's goals were not written");
    return true;
  }();
  (void)prepared;
}

// A view model on the daily view of the first of this month.
vantaline::HistoricInsightViewModel firstOfTheMonth() {
  vantaline::HistoricInsightViewModel model(std::string("NA"));
  const auto first = vantaline::startOfMonth(platform::Clock::now());
  // Falls back to the present moment if no start of the month can be computed.
  model.setSelectedDate(first ? *first : platform::Clock::now());
  // Reads the date back from the model, so it has to follow setSelectedDate().
  model.updateInsightsViewType(model.selectedDate(), false);
  return model;
}

void BM_AMonthsTiles(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    // A new model in each pass keeps tiles held by an earlier model from shortening the work.
    auto model = firstOfTheMonth();
    benchmark::DoNotOptimize(model.showsVitalTiles());
  }
}
BENCHMARK(BM_AMonthsTiles)
    ->Name("HistoricInsightsBench/BM_AMonthsTiles")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_TheSameTilesAskedAgain(benchmark::State& state) {
  prepare();
  // One model serves the whole loop, and the untimed call after this line does the first
  // computation, so the loop sees repeated requests.
  auto model = firstOfTheMonth();
  (void)model.showsVitalTiles();
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.showsVitalTiles());
    benchmark::DoNotOptimize(model.rowHeight({0, 0}));
  }
}
BENCHMARK(BM_TheSameTilesAskedAgain)
    ->Name("HistoricInsightsBench/BM_TheSameTilesAskedAgain")
    ->Unit(benchmark::kMillisecond);

void BM_ACardsDayAverage(benchmark::State& state) {
  prepare();
  // The window starts 40 * 86400 s before now and lasts 24 hours from that moment, not from
  // midnight. With a pressure reading every 17520 s it spans about five of them.
  const platform::Date day(
      static_cast<double>(platform::Clock::now().timeIntervalSince1970 - 40 * 86400));
  for (auto _ : state)
    benchmark::DoNotOptimize(vantaline::HistoricInsightViewModel::averageBloodPressure(
        day, day.addingTimeInterval(86400)));
}
BENCHMARK(BM_ACardsDayAverage)
    ->Name("HistoricInsightsBench/BM_ACardsDayAverage")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

void BM_CardsOfAnAnswer(benchmark::State& state) {
  prepare();
  platform::Array insights;
  // The type codes cycle through 132 to 135, so each occurs 15 times, while the messages and their
  // ids differ from one insight to the next.
  for (int i = 0; i < 60; ++i)
    insights.push_back(platform::Value(platform::Dictionary{
        {"typeCode", platform::Value(int64_t{132 + i % 4})},
        {"message", platform::Value("Insight <b>" + std::to_string(i) + "</b>")},
        {"messageId", platform::Value("bench-" + std::to_string(i))},
        {"createdDate", platform::Value(int64_t{1712000000000})}}));
  const platform::Dictionary answer{
      {"success", true},
      {"data", platform::Value(platform::Array{platform::Value(
                   platform::Dictionary{{"insights", platform::Value(insights)}})})}};
  // The model is reused, so passes after the first start from the state the previous answer left.
  vantaline::HistoricInsightViewModel model(std::string("NA"));
  for (auto _ : state) {
    model.handleHistoricalInsightsResponse(answer, nullptr);
    benchmark::DoNotOptimize(model.cellModels.size());
  }
}
BENCHMARK(BM_CardsOfAnAnswer)
    ->Name("HistoricInsightsBench/BM_CardsOfAnAnswer")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace historic_insights_bench
