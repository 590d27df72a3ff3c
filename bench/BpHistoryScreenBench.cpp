// The extended blood-pressure history screen over 9,000 readings (five a day for 1,800 days) in an
// encrypted file of the app's layout, on the app harness after the app's launch, in ms per step,
// for the EXTENDED (argument 0) and COMPRESSED (argument 1) history types: the screen pushed on
// all readings until its first load is drawn (the loading indicator gone); one filter of the date
// bar (all, week, month, year in turn) until its load is drawn; the chart/list switch there and
// back; the graph expanded and collapsed. The 0.2 s deferrals run on the virtual clock and are
// not counted as waiting. Each step is meant to stay under 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "RegionResourcesForBench.h"
#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayManager.h"
#include "shell/AppDelegate.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"

namespace bp_history_screen_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::HistoryBPExtendedViewController;

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1800;
// This sizes the hours array filled in App's constructor: a larger value without more hours listed
// would zero-fill the rest and put several readings at midnight, a smaller one would not compile.
// With kDays it gives 1,800 * 5 = 9,000 readings.
constexpr int kPerDay = 5;

// The shipped resources with the region's blood-pressure history type set, as the bundle's.
void useHistoryType(const std::filesystem::path& folder, const std::string& type) {
  benchsupport::useShippedResourcesWithDisplay(folder, [&type](platform::Dictionary& display) {
    display.set("HISTORY_FEATURE", platform::Value(platform::Dictionary{{"BLOODPRESSURE", type}}));
    display.set("BLOODPRESSURE_GOALS", platform::Value(true));
  });
}

// One instance serves a whole benchmark function, so its setup stays outside the timed loop. The
// observer's lambda holds `this`, so an instance must stay where it was built; the declared
// destructor and the unique_ptr member already rule out moving and copying it.
struct App {
  explicit App(const std::string& type) {
    harness = std::make_unique<platform::ui::AppHarness>("phone");
    delegate = vantaline::launchApplication();
    harness->settle();
    folder = platform::files::makeTemporaryDirectory("bp-history-screen-bench");
    // The time zone, resources and database configuration are set after the launch, so they hold
    // whatever defaults the launch leaves behind.
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    useHistoryType(folder / "resources", type);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    const int64_t nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // Rounds down to midnight UTC, not local midnight: at 1,700,000,000 s the remainder is 80,000
    // s, so `today` is 1,699,920,000 s in milliseconds. The newest reading is therefore
    // yesterday's at 22:00 UTC, and no reading lies in the future.
    const int64_t today = nowMs - nowMs % kDayMs;
    const int hours[kPerDay] = {6, 9, 13, 18, 22};
    auto database = *platform::db::Database::open();
    (void)database->writeSilently([&] {
      int index = 0;
      for (int day = kDays; day >= 1; --day)
        for (int hour : hours) {
          BloodPressure r;
          r.setStartDate(today - day * kDayMs + hour * 3'600'000);
          r.setTimeZone("3600");
          r.updateMeasurementLocalDate();
          // The three values cycle with different periods and repeat together every 120 readings,
          // or 24 days. Reading 45 gets 110 + 5 = 115, 70 + 5 = 75 and 60 + 15 = 75. Systolic (110
          // to 149) stays above diastolic (70 to 89) throughout.
          r.setSystolic(110 + index % 40);
          r.setDiastolic(70 + index % 20);
          r.setPulse(60 + index % 30);
          database->add(r);
          ++index;
        }
    });
    // No tutorial step covers the screen.
    auto defaults = platform::UserDefaults::standard();
    for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
      for (const auto& step : screen.messages)
        defaults->setBool(true, step.name);
    // A graph choice or view type saved by an earlier benchmark in the same process must not
    // decide how the screen opens, so both keys are cleared before it is built.
    defaults->removeObjectForKey(HistoryBPExtendedViewController::selectedGraphChoiceKey);
    defaults->removeObjectForKey(HistoryBPExtendedViewController::viewTypeListKey);
    // A running count, not a flag: each step remembers the count before it acts and waits for a
    // higher one, so nothing has to be reset between steps.
    token = platform::NotificationCenter::defaultCenter().addObserver(
        vantaline::notificationname::updateHistoryBloodPressureView(),
        [this](const platform::Notification&) { ++posts; });
    navigation = std::make_shared<vantaline::BaseNavigationController>();
    // The empty root controller gives close() something to pop back to.
    navigation->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
    harness->show(navigation);
    harness->settle();
  }
  // The observer goes first because its lambda writes to this object. The delegate is detached
  // from the application before it is released. The resource root and time zone are process-wide,
  // so they are put back for the next App.
  ~App() {
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    navigation.reset();
    screen.reset();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate.reset();
    harness.reset();
    platform::Bundle::setResourceRoot({});
    platform::TimeZone::setDefault(std::nullopt);
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which would end the
    // process if it left a destructor.
    std::filesystem::remove_all(folder, ec);
  }
  // Runs until a load posted since `before` is drawn.
  void drawn(int before) {
    // The post says the data has arrived, the missing overlay that the screen has finished with
    // it; both are needed. `before` has to be read before the action that starts the load, or a
    // post sent during that action would be missed and the wait would run its full 60 seconds.
    platform::RunLoop::main().runUntil(
        [&] {
          return posts > before &&
                 !platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view());
        },
        std::chrono::seconds(60));
    harness->settle();
  }
  void open() {
    screen = std::dynamic_pointer_cast<HistoryBPExtendedViewController>(
        platform::ui::Storyboard::named("History")->instantiateViewController(
            "HistoryBPExtendedViewController"));
    // Taken before the push, since the load may already post while the push settles. `screen` is
    // set by then because drawn() looks at its view.
    const int before = posts;
    navigation->pushViewController(screen, false);
    harness->settle();
    drawn(before);
  }
  void close() {
    navigation->popViewController(false);
    harness->settle();
    // Drops the fixture's own reference after the pop, so the next open() measures a newly built
    // controller.
    screen.reset();
  }

  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<vantaline::AppDelegate> delegate;
  std::filesystem::path folder;
  std::shared_ptr<vantaline::BaseNavigationController> navigation;
  std::shared_ptr<HistoryBPExtendedViewController> screen;
  platform::NotificationCenter::Token token;
  int posts = 0;
};

const char* typeName(int64_t arg) {
  return arg == 0 ? "EXTENDED" : "COMPRESSED";
}

void BM_OpenOnAll(benchmark::State& state) {
  App app(typeName(state.range(0)));
  for (auto _ : state) {
    app.open();
    // Taking the screen down is left out of the time; only open() counts.
    state.PauseTiming();
    app.close();
    state.ResumeTiming();
  }
  state.SetLabel(typeName(state.range(0)));
}
// With a fixed iteration count the library does not rerun the function to search for one, so the
// 9,000 readings are not written again for each trial.
BENCHMARK(BM_OpenOnAll)
    ->Name("BpHistoryScreenBench/BM_OpenOnAll")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_FilterStep(benchmark::State& state) {
  App app(typeName(state.range(0)));
  app.open();
  auto& bar = *app.screen->customDateSelectionView;
  int step = 0;
  for (auto _ : state) {
    const int before = app.posts;
    // The screen opens on all readings, so the cycle starts with the week and each step changes
    // the filter. After step 3 (all) the next round starts from the same state.
    switch (step++ % 4) {
      case 0:
        bar.selectWeekly();
        break;
      case 1:
        bar.selectMonthly();
        break;
      case 2:
        bar.select(vantaline::DateSelectionType::yearly);
        break;
      default:
        bar.select(vantaline::DateSelectionType::all);
        break;
    }
    // Moves the virtual clock past the 0.2 s deferral, so a load that was put off has started. A
    // count still unchanged after this is taken to mean that the step loads nothing.
    app.harness->advance(0.3);
    // A plain view model keeps the year without a load.
    if (app.posts == before)
      continue;
    // The count has already risen here, so this waits only for the loading indicator to go and the
    // screen to settle.
    app.drawn(before);
  }
  state.SetLabel(std::string(typeName(state.range(0))) + ": week, month, year, all in turn");
}
// Twelve iterations are three full rounds of the four filters, so each weighs the same in the
// mean. Keep the count a multiple of four.
BENCHMARK(BM_FilterStep)
    ->Name("BpHistoryScreenBench/BM_FilterStep")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

void BM_ChartListSwitch(benchmark::State& state) {
  App app(typeName(state.range(0)));
  app.open();
  for (auto _ : state) {
    // Toggled twice per iteration, so each one starts from the same view; the reported time covers
    // both directions. Each advance lets the deferred work of one toggle run before the next.
    app.screen->headerDidToggleChartList();
    app.harness->advance(0.3);
    app.screen->headerDidToggleChartList();
    app.harness->advance(0.3);
  }
  state.SetLabel(std::string(typeName(state.range(0))) + ": chart to list and back");
}
BENCHMARK(BM_ChartListSwitch)
    ->Name("BpHistoryScreenBench/BM_ChartListSwitch")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_Expand(benchmark::State& state) {
  App app(typeName(state.range(0)));
  app.open();
  auto& center = platform::NotificationCenter::defaultCenter();
  const auto name = vantaline::notificationname::bloodPressureGraphExpand();
  for (auto _ : state) {
    // The graph is driven by the notification itself, with true to expand and false to collapse.
    // The pair restores the starting state, and the time is that of both.
    center.post(name, platform::Value(true));
    app.harness->advance(0.3);
    center.post(name, platform::Value(false));
    app.harness->advance(0.3);
  }
  state.SetLabel(std::string(typeName(state.range(0))) + ": expanded and collapsed");
}
BENCHMARK(BM_Expand)
    ->Name("BpHistoryScreenBench/BM_Expand")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

}  // namespace bp_history_screen_bench
