// Instruction manuals: one userManuals() call over a catalogue of 200 entries (read, parsed,
// filtered by the region's devices and sorted by name), in microseconds. Runs on the shipped
// resources with a catalogue of its own, in a temporary sandbox.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "region/RegionSettingsManager.h"
#include "settings/UserManualsManager.h"
#include "shell/CompositionRoot.h"

namespace user_manuals_bench {

namespace {

namespace fs = std::filesystem;

// A resource folder of links to the shipped files beside a catalogue of 200 entries, half of
// them of devices the North-American region supports.
void prepare() {
  static const bool prepared = [] {
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("manuals-bench"));
    vantaline::registerApplicationClassesAndRecords();
    const fs::path shipped = platform::Bundle::main().resourcePath();
    const fs::path folder = platform::files::makeTemporaryDirectory("manuals-bench-resources");
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "UserManual.json")
        fs::create_symlink(fs::canonical(entry.path()), folder / entry.path().filename());
    platform::Array catalogue;
    for (int i = 0; i < 200; ++i)
      catalogue.push_back(platform::Value(platform::Dictionary{
          {"DEVICE_TYPE", platform::Value("OTHERS")},
          {"DEVICE_ID", platform::Value(platform::Array{platform::Value("0"),
                                                        platform::Value(i % 2 ? "512" : "999")})},
          {"DEVICE_NAME", platform::Value("Device " + std::to_string((i * 37) % 200))},
          {"DEVICE_REGION", platform::Value(platform::Array{platform::Value("NA")})},
          {"DEVICE_MANUAL",
           platform::Value(platform::Dictionary{
               {"PROD", platform::Value("https://m/COUNTRY_CODE/APP_LOCALE/d.pdf")}})}}));
    platform::files::writeTextAtomically(folder / "UserManual.json",
                                         *platform::Json::serialize(platform::Value(catalogue)));
    platform::Bundle::setResourceRoot(folder);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    return true;
  }();
  (void)prepared;
}

void BM_UserManuals(benchmark::State& state) {
  prepare();
  auto& manuals = vantaline::UserManualsManager::shared();
  for (auto _ : state)
    benchmark::DoNotOptimize(manuals.userManuals());
  if (manuals.userManuals().size() != 100)
    state.SkipWithError("the catalogue was not filtered by the region's devices");
}
BENCHMARK(BM_UserManuals)->Name("UserManualsBench/BM_UserManuals")->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace user_manuals_bench
