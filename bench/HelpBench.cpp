// The help menu's appearance with 50 paired devices: the nine option conditions (region, profile
// and the paired-device query) and the filtered option table, as each appearance of the menu
// computes them. Time per appearance in microseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "account/HelpViewModel.h"
#include "data/DataManager.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"

namespace help_bench {

namespace {

// Fills a temporary database with paired devices once per process, then times how long the help
// options take to build against it. The benchmark checks the setup's result before its loop, so
// setup stays out of the measured time and a failed store gives a skipped run. The view model
// receives no data directly: region, default configuration and services are process-wide state
// that the setup leaves in place. The conditions are computed again in each pass, not once
// beforehand.
constexpr int kDevices = 50;

// The static local runs the lambda once, although the library may enter the benchmark function
// several times to settle its iteration count. A failure is remembered too and is not retried.
bool fixture() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("help-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "help.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // Must come before Database::open(), which is called without arguments and so gets no
    // configuration from here.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::installApplicationServices();
    vantaline::RegionSettingsManager::shared().setSelectedCountry("DE");
    auto database = platform::db::Database::open();
    if (!database)
      return false;
    auto written = (*database)->write([&] {
      for (int i = 0; i < kDevices; ++i) {
        vantaline::ConnectedDevice device;
        device.setUuid("device-" + std::to_string(i));
        device.setDeviceLocalName("Monitor_" + std::to_string(1000 + i));
        device.setIsActive(1);
        device.setApp("TDM");
        (*database)->add(device, platform::db::UpdatePolicy::all);
      }
    });
    return written.has_value();
  }();
  return made;
}

void helpMenuAppearance(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  const vantaline::HelpViewModel model;
  // Lives outside the loop so that the last pass's option count can be reported as a counter.
  size_t shown = 0;
  for (auto _ : state) {
    const auto options = model.helpOptions(model.helpOptionConditions());
    shown = options.size();
    benchmark::DoNotOptimize(shown);
  }
  state.counters["options"] = static_cast<double>(shown);
}
BENCHMARK(helpMenuAppearance)->Name("HelpBench/helpMenuAppearance")->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace help_bench
