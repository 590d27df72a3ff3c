// Launch to the splash screen's first laid-out frame: a new splash from the storyboard made the
// window's root, laid out, and its loading overlay laid over it (milliseconds per launch; the
// rest of the start, which opens the database and shows the welcome screen of a fresh install,
// runs outside the timing). Goal: 200 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/SplashViewController.h"

namespace {

void BM_LaunchToSplashFirstFrame(benchmark::State& state) {
  const std::filesystem::path sandbox = platform::files::makeTemporaryDirectory("splash-bench");
  platform::Sandbox::setRoot(sandbox);
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  vantaline::registerAppClasses();
  auto delegate = std::make_shared<vantaline::AppDelegate>();
  platform::ui::Application::shared().setDelegate(delegate);
  auto& loop = platform::RunLoop::main();
  for (auto _ : state) {
    auto window = std::make_shared<platform::ui::Window>();
    delegate->setWindow(window);
    vantaline::SplashViewController::setSplashAsRoot(window, true);
    window->layoutIfNeeded();
    // The first item of the main queue lays the overlay; the database opens behind it.
    auto navigation =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(window->rootViewController());
    loop.runUntil(
        [&] {
          return platform::ui::ActivityIndicatorOverlay::overlayOn(navigation->view()) ||
                 window->rootViewController() != navigation;
        },
        platform::secondsToDuration(5));
    window->layoutIfNeeded();
    state.PauseTiming();
    loop.runUntil([&] { return window->rootViewController() != navigation; },
                  platform::secondsToDuration(5));
    window->setRootViewController(nullptr);
    state.ResumeTiming();
  }
  platform::ui::Application::shared().setDelegate(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(sandbox, ec);
}
BENCHMARK(BM_LaunchToSplashFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
