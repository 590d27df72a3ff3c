// Tutorial steps: building one step's overlay over a control of a tablet window and drawing the
// window with it (microseconds per step), and every tutorial manager rebuilding its step list for
// a replay from the shipped catalogue (microseconds for all of them).
#include <benchmark/benchmark.h>

#include <memory>

#include "dashboard/overview/DailyOverviewDashboardTutorialManager.h"
#include "ecg/BloodPressureEKGDashboardTutorialManager.h"
#include "ecg/history/EKGHistoryTutorialManager.h"
#include "history/HistoryTutorialManager.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "screen/BaseViewController.h"
#include "settings/EditMenuTutorialManager.h"
#include "settings/SyncDashboardTutorialManager.h"
#include "settings/TutorialOverlayView.h"
#include "settings/WeightHistoryTutorialManager.h"
#include "vitals/bloodpressure/dashboard/SymptomsDashboardTutorialManager.h"
#include "vitals/bloodpressure/education/BloodPressureDashboardTutorialManager.h"
#include "vitals/bloodpressure/history/BPHistoryTutorialManager.h"
#include "vitals/temperature/TemperatureDashboardTutorialManager.h"

namespace tutorial_overlay_bench {

namespace {

// The harness, screen, target and content are made once before the loop, so their setup stays out
// of the timing. An iteration covers creating the overlay, attaching it, rendering the whole
// window and detaching the overlay again.
void BM_BuildAndDrawOneStep(benchmark::State& state) {
  platform::ui::AppHarness harness("tablet");
  auto screen = std::make_shared<vantaline::BaseViewController>();
  harness.show(screen);
  // The control covers x 120 to 360 and y 300 to 360, and joins the screen's view before the first
  // overlay is built for it.
  auto target = std::make_shared<platform::ui::View>(platform::ui::Rect(120, 300, 240, 60));
  screen->view()->addSubview(target);
  vantaline::TutorialOverlayContent content;
  content.description = "Tap here to sync your readings with the cloud.";
  content.cornerRadius = 8;
  content.arrowDirection = vantaline::ArrowDirection::top;
  content.showsSkipButton = true;
  for (auto _ : state) {
    auto overlay =
        vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(target, content);
    // Attached to the window rather than to the screen's view, so the snapshot below, which starts
    // from the window, includes it.
    harness.window()->addSubview(overlay);
    auto drawn = platform::ui::snapshotImage(*harness.window(), 1);
    benchmark::DoNotOptimize(drawn);
    // Without this, overlays would pile up in the window and each later snapshot would draw all
    // the earlier ones too. The removal is part of the measured time.
    overlay->removeFromSuperview();
  }
}
// With no UseRealTime, the library picks the iteration count from the main thread's CPU time.
BENCHMARK(BM_BuildAndDrawOneStep)
    ->Name("TutorialOverlayBench/BM_BuildAndDrawOneStep")
    ->Unit(benchmark::kMicrosecond);

void BM_EveryManagerPreparesItsSteps(benchmark::State& state) {
  platform::ui::AppHarness harness("tablet");
  for (auto _ : state) {
    size_t steps = 0;
    // Generic, so it takes any result that tests as a bool and offers size() through ->. A result
    // that tests false adds 0: lists of 3 and 4 steps plus one such result give 7.
    auto count = [&](const auto& list) { steps += list ? list->size() : 0; };
    count(vantaline::SyncDashboardTutorialManager::shared().prepareOverlays(false));
    count(vantaline::EditMenuTutorialManager::shared().prepareOverlays(false));
    count(vantaline::WeightHistoryTutorialManager::shared().prepareOverlays(false));
    count(vantaline::TemperatureDashboardTutorialManager::shared().prepareOverlays(false));
    count(vantaline::SymptomsDashboardTutorialManager::shared().prepareOverlays(false));
    count(vantaline::DailyOverviewDashboardTutorialManager::shared().prepareOverlays(false));
    count(vantaline::BloodPressureEKGDashboardTutorialManager::shared().prepareOverlays(false));
    count(vantaline::BloodPressureDashboardTutorialManager::shared().prepareOverlays(false));
    count(vantaline::HistoryTutorialManager::shared().prepareOverlays(false));
    count(vantaline::BPHistoryTutorialManager::shared().prepareOverlays(false));
    // This manager selects the replay with an enum value where the ten calls above pass false.
    count(vantaline::EKGHistoryTutorialManager::shared().prepareOverlays(
        vantaline::TutorialFetchType::help));
    // Uses the sum so the optimizer cannot discard the counting; the total is not reported.
    benchmark::DoNotOptimize(steps);
  }
}
// One reported time spans all eleven calls, so a slowdown in a single manager shows up diluted.
BENCHMARK(BM_EveryManagerPreparesItsSteps)
    ->Name("TutorialOverlayBench/BM_EveryManagerPreparesItsSteps")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tutorial_overlay_bench
