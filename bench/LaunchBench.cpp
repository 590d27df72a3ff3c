// The application's launch through its composition root, up to the splash screen's first
// laid-out frame: classes and records registered, services installed, the delegate's launch
// (window, splash inside its navigation controller, key and visible) and the window's layout, in
// a fresh sandbox on the virtual clock. The harness that makes and clears the sandbox is not
// timed.
#include <benchmark/benchmark.h>

#include <optional>

#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"

namespace launch_bench {

namespace {

void BM_LaunchToSplashFirstLayout(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<platform::ui::AppHarness> harness;
    harness.emplace("phone");
    state.ResumeTiming();

    auto delegate = vantaline::launchApplication();
    delegate->window()->layoutIfNeeded();
    benchmark::DoNotOptimize(delegate->window()->rootViewController());

    state.PauseTiming();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate.reset();
    harness.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToSplashFirstLayout)
    ->Name("LaunchBench/BM_LaunchToSplashFirstLayout")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace launch_bench
