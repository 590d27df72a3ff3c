// The dashboard's sleep tile over ten years of nights (3,650, each with 288 body-motion slots, the
// last ending today) on the app's encrypted database. Measured, in ms per call: the tile's
// refresh as the dashboard runs it (the latest night read, the graph updated, every text filled)
// and one drawing of the night's graph on a phone-sized tile.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/charts/LineChartView.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/BitmapContext.h"
#include "shell/AppRecords.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/dashboard/SleepDetailsView.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"

namespace sleep_dashboard_bench {

namespace {

using vantaline::Sleep;

constexpr int64_t kDayMs = 86400000;
constexpr int kNights = 3650;
// 288 slots of 5 minutes are 1,440 minutes, so a night covers 24 hours and starts exactly where
// the one before it ends, without overlap.
constexpr int kSlots = 288;

// Builds the database on the first call only. A failed write throws, which leaves the static
// unset, so a later call tries again instead of measuring an incomplete file.
void setUp() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("sleep-dashboard-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "nights.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail("bench@example.com");
    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    std::vector<std::vector<int64_t>> slots;
    // The first value is the offset in minutes, from 0 to 1,435, the second is 5 throughout, and
    // the third cycles through 0, 1 and 2.
    for (int i = 0; i < kSlots; ++i)
      slots.push_back({i * 5, 5, i % 3});
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      // Counting down stores the oldest night first. At night = 0 the end is one minute before
      // now, which is still today unless the run starts in the first minute after midnight GMT.
      for (int night = kNights - 1; night >= 0; --night) {
        Sleep n;
        n.setEndDate(now - night * kDayMs - 60'000);
        n.setStartDate(n.endDate() - kSlots * 5 * 60'000);
        n.setTotalSleepTime(kSlots * 5);
        n.setTimeZone("0");
        n.updateMeasurementLocalDates();
        n.setBodyMotionSlots(slots);
        n.setUpdatedTimestamp(now - 1000);
        database->add(n);
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return true;
  }();
  benchmark::DoNotOptimize(made);
}

void BM_TileRefresh(benchmark::State& state) {
  setUp();
  auto tile = vantaline::SleepDetailsView::create(platform::ui::Rect(0, 0, 375, 700));
  for (auto _ : state) {
    // A new model per pass makes the latest night be fetched again. It is assigned before the
    // three calls below so that they work with this pass's model.
    tile->sleepDetailsViewModel = vantaline::SleepDetailsViewModel::forLatestSleep();
    tile->refreshSleepGraph();
    tile->updateSleepDetails();
    tile->updateAutoSleepDisplay();
  }
  // Read from the model the last pass left on the tile, so it is the entry count of one night.
  state.counters["entries"] =
      static_cast<double>(tile->sleepDetailsViewModel->sleepDataChartEntries.size());
}
BENCHMARK(BM_TileRefresh)
    ->Name("SleepDashboardBench/BM_TileRefresh")
    ->Unit(benchmark::kMillisecond);

void BM_GraphDraw(benchmark::State& state) {
  setUp();
  auto tile = vantaline::SleepDetailsView::create(platform::ui::Rect(0, 0, 375, 700));
  // The graph is filled once outside the loop, which leaves only the drawing in the time.
  tile->refreshSleepGraph();
  auto& chart = *tile->graphView->chartView;
  // The bitmap has the chart's own size at scale 2. All passes draw into this one context, over
  // the previous picture, so allocating it is not measured.
  auto context = platform::graphics::BitmapContext::create(chart.bounds().size, 2);
  if (!context) {
    state.SkipWithError("no bitmap context");
    return;
  }
  for (auto _ : state)
    chart.draw(**context, chart.bounds());
}
BENCHMARK(BM_GraphDraw)->Name("SleepDashboardBench/BM_GraphDraw")->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sleep_dashboard_bench
