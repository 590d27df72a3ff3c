// Localised texts through the app's lookup (microseconds each): a key of the main bundle, always
// answered in the app language, and a key of the ECG kit's bundle, which reads the region's
// language section and the signed-in user's profile on every call. Runs on the shipped resources
// in a temporary sandbox with a signed-in user in "de-DE".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "user/UserProfileManager.h"

namespace localization_bench {

namespace {

constexpr const char* kEmail = "bench@example.com";

std::shared_ptr<platform::Bundle> prepared() {
  static std::shared_ptr<platform::Bundle> kit = [] {
    const auto root = platform::files::makeTemporaryDirectory("localization-bench");
    platform::Sandbox::setRoot(root / "sandbox");
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
    vantaline::registerApplicationClassesAndRecords();
    auto& regions = vantaline::RegionSettingsManager::shared();
    regions.saveCountrySelection(std::string("DE"));
    regions.setSelectedCountry(std::string("DE"));
    regions.setAppLanguage("de-DE");
    vantaline::DataManager::shared().openDatabaseSynchronously();
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string("DE"));
    profile.setLocale("de-DE");
    if (auto database = platform::db::Database::open())
      (void)(*database)->write([&] { (*database)->add(profile); });
    for (const char* language : {"en-US", "de-DE"}) {
      const auto folder = root / "kit" / (std::string(language) + ".lproj");
      std::filesystem::create_directories(folder);
      platform::files::writeTextAtomically(folder / "Localizable.json",
                                           std::string("{\"kit_key\": \"") + language + "\"}");
    }
    return std::make_shared<platform::Bundle>(root / "kit", "com.example.ecgkit");
  }();
  return kit;
}

void BM_MainBundleKey(benchmark::State& state) {
  prepared();
  const platform::Bundle& bundle = platform::Bundle::main();
  for (auto _ : state)
    benchmark::DoNotOptimize(bundle.localizedString("help_options_user_manual_title"));
  if (bundle.localizedString("help_options_user_manual_title") != "Bedienungsanleitungen")
    state.SkipWithError("the lookup did not answer in the app language");
}
BENCHMARK(BM_MainBundleKey)
    ->Name("LocalizationBench/BM_MainBundleKey")
    ->Unit(benchmark::kMicrosecond);

void BM_KitBundleKey(benchmark::State& state) {
  auto kit = prepared();
  for (auto _ : state)
    benchmark::DoNotOptimize(kit->localizedString("kit_key"));
  if (kit->localizedString("kit_key").empty())
    state.SkipWithError("the kit lookup answered nothing");
}
BENCHMARK(BM_KitBundleKey)
    ->Name("LocalizationBench/BM_KitBundleKey")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace localization_bench
