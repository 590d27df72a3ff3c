// The extended sleep history screen over ten years of nights (3,650) in an encrypted file of the
// app's layout, on the app harness after the app's launch, in a region whose sleep history is
// EXTENDED, in ms per step: the screen pushed on all nights until its first frame is drawn (the
// nights read, the newest 50 as bars and rows, the chart moved to the latest night, one drawing of
// the window); one page of 50 more nights loaded by pulling the list past its end (the rows
// rebuilt and the list reloaded); and one page loaded by panning the chart to its oldest bars (the
// rows and bars rebuilt and the chart updated).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RegionResourcesForBench.h"
#include "data/DataManager.h"
#include "platform/charts/BarChartView.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayManager.h"
#include "shell/AppDelegate.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace sleep_extended_bench {

namespace {

using vantaline::HistorySleepExtendedViewController;

constexpr int64_t kDayMs = 86'400'000;
constexpr int kNights = 3650;

// The shipped resources with the region's sleep history EXTENDED, as the bundle's.
void useExtendedSleepHistory(const std::filesystem::path& folder) {
  benchsupport::useShippedResourcesWithDisplay(folder, [](platform::Dictionary& display) {
    platform::Dictionary history;
    if (const auto* shipped = display.get("HISTORY_FEATURE").asDictionary())
      history = *shipped;
    history.set("SLEEP", platform::Value("EXTENDED"));
    display.set("HISTORY_FEATURE", platform::Value(history));
  });
}

struct App {
  App() {
    harness = std::make_unique<platform::ui::AppHarness>("phone");
    delegate = vantaline::launchApplication();
    harness->settle();
    folder = platform::files::makeTemporaryDirectory("sleep-extended-bench");
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    useExtendedSleepHistory(folder / "resources");
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "sleep.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'n'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    const int64_t nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t thisMorning = nowMs - nowMs % kDayMs + 6 * 3'600'000 - kDayMs;
    auto database = *platform::db::Database::open();
    (void)database->writeSilently([&] {
      for (int i = 0; i < kNights; ++i) {
        vantaline::Sleep night;
        night.setEndDate(thisMorning - i * kDayMs);
        night.setStartDate(night.endDate() - 8 * 3'600'000);
        night.setTotalSleepTime(360 + i % 120);
        night.setTimeZone("0");
        std::vector<std::vector<int64_t>> slots;
        for (int64_t slot = 0; slot < 96; ++slot)
          slots.push_back({slot * 5, slot * 5 + 5, slot % 3});
        night.setBodyMotionSlots(slots);
        night.updateMeasurementLocalDates();
        database->add(night, platform::db::UpdatePolicy::all);
      }
    });
    // No tutorial step covers the screen, and it opens on all nights in the chart face.
    auto defaults = platform::UserDefaults::standard();
    for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
      for (const auto& step : screen.messages)
        defaults->setBool(true, step.name);
    defaults->removeObjectForKey(HistorySleepExtendedViewController::selectedGraphChoiceKey);
    defaults->removeObjectForKey(HistorySleepExtendedViewController::viewTypeListKey);
    navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
    harness->show(navigation);
    harness->settle();
  }
  ~App() {
    navigation.reset();
    screen.reset();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate.reset();
    harness.reset();
    platform::Bundle::setResourceRoot({});
    platform::TimeZone::setDefault(std::nullopt);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void open() {
    screen = std::dynamic_pointer_cast<HistorySleepExtendedViewController>(
        platform::ui::Storyboard::named("HistorySleep")
            ->instantiateViewController("HistorySleepExtendedViewController"));
    navigation->pushViewController(screen, false);
    harness->settle();
    benchmark::DoNotOptimize(platform::ui::snapshotImage());
  }
  void close() {
    navigation->popViewController(false);
    harness->settle();
    screen.reset();
  }
  // The first page again once every night is loaded.
  void restartPagingWhenAllLoaded(benchmark::State& state) {
    if (screen->sleepHistoryViewModel->canLoadNextPage())
      return;
    state.PauseTiming();
    screen->reloadHistory(true);
    harness->settle();
    state.ResumeTiming();
  }

  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<vantaline::AppDelegate> delegate;
  std::filesystem::path folder;
  std::shared_ptr<vantaline::BaseNavigationController> navigation;
  std::shared_ptr<HistorySleepExtendedViewController> screen;
};

void BM_OpenToFirstFrame(benchmark::State& state) {
  App app;
  for (auto _ : state) {
    app.open();
    state.PauseTiming();
    app.close();
    state.ResumeTiming();
  }
  state.counters["nights"] = kNights;
}
BENCHMARK(BM_OpenToFirstFrame)
    ->Name("SleepExtendedBench/BM_OpenToFirstFrame")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PageByScrollingTheList(benchmark::State& state) {
  App app;
  app.open();
  app.screen->toggleChartList();
  app.harness->settle();
  auto& table = *app.screen->readingsTableView;
  for (auto _ : state) {
    app.restartPagingWhenAllLoaded(state);
    table.setContentOffset(
        {0, std::max(0.0, table.contentSize().height - table.bounds().height()) + 20}, false);
    benchmark::DoNotOptimize(table.numberOfRowsInSection(0));
  }
}
BENCHMARK(BM_PageByScrollingTheList)
    ->Name("SleepExtendedBench/BM_PageByScrollingTheList")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_PageByPanningTheChart(benchmark::State& state) {
  App app;
  app.open();
  auto& graph = *app.screen->sleepGraphView;
  auto& chart = *graph.historyGraphView;
  for (auto _ : state) {
    app.restartPagingWhenAllLoaded(state);
    chart.moveViewToX(0);
    graph.chartTranslated(chart, 0, 0);
    benchmark::DoNotOptimize(graph.sleepEntries().size());
  }
}
BENCHMARK(BM_PageByPanningTheChart)
    ->Name("SleepExtendedBench/BM_PageByPanningTheChart")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

}  // namespace sleep_extended_bench
