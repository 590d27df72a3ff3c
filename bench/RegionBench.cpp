// Region configuration and texts: a text of the main bundle answered through the localisation
// override in the app language (nanoseconds), and one build of a country's configuration from its
// region default file and country file (microseconds). Runs on the shipped resources in a
// temporary sandbox.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace region_bench {

namespace {

vantaline::RegionSettingsManager& preparedManager() {
  static vantaline::RegionSettingsManager* manager = [] {
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("region-bench"));
    auto* made = &vantaline::RegionSettingsManager::shared();
    made->setAppLanguage("de-DE");
    made->setSelectedCountry(std::string("US"));
    return made;
  }();
  return *manager;
}

void BM_MainBundleLookup(benchmark::State& state) {
  preparedManager();
  const platform::Bundle& bundle = platform::Bundle::main();
  const std::string key = "country_name_de";
  for (auto _ : state)
    benchmark::DoNotOptimize(bundle.localizedString(key));
  if (bundle.localizedString(key) != "Deutschland")
    state.SkipWithError("the lookup did not answer in the app language");
}
BENCHMARK(BM_MainBundleLookup)
    ->Name("RegionBench/BM_MainBundleLookup")
    ->Unit(benchmark::kNanosecond);

void BM_RegionBuild(benchmark::State& state) {
  auto& manager = preparedManager();
  for (auto _ : state)
    benchmark::DoNotOptimize(manager.makeSelectedRegionSettings());
  if (manager.makeSelectedRegionSettings()->regionCode != "US")
    state.SkipWithError("the build did not read the selected country");
}
BENCHMARK(BM_RegionBuild)->Name("RegionBench/BM_RegionBuild")->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace region_bench
