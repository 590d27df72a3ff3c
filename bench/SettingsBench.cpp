// The app settings with 9,000 weight readings (five a day for 1,800 days, none with body
// composition, so the body-composition check reads them all) of a signed-in user. Measured, in ms
// per call: what opening the settings screen reads (the view model from the stored record, the
// tracking rows from the dashboard's items, the body-composition check) and one tracking switch
// (weight off and on again: each a save of the record).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "account/AppAndWatchSettingsViewModel.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "settings/BodyCompositionUser.h"
#include "shell/AppClasses.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "user/UserProfileManager.h"

namespace settings_bench {

namespace {

constexpr int64_t kDayMs = 86400000;
const std::string kEmail = "bench.settings@example.org";

void prepare() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("settings-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "settings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 's'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
    vantaline::registerAppClasses();
    vantaline::installServices();
    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      vantaline::UserProfile profile;
      profile.setEmailAddress(kEmail);
      database->add(profile, platform::db::UpdatePolicy::all);
      for (int i = 0; i < 9000; ++i) {
        vantaline::Weight w;
        w.setStartDate(now - now % kDayMs - 1800 * kDayMs + i * (kDayMs / 5));
        w.setTimeZone("32400");
        w.updateMeasurementLocalDate();
        w.setMeasurement(68 + (i % 40) * 0.25);
        database->add(w, platform::db::UpdatePolicy::all);
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return true;
  }();
  (void)made;
}

void BM_SettingsOpen(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    auto model = vantaline::AppAndWatchSettingsViewModel::load();
    benchmark::DoNotOptimize(model.appTrackingItems().size());
    benchmark::DoNotOptimize(vantaline::isBodyCompositionUser());
  }
}
BENCHMARK(BM_SettingsOpen)->Name("SettingsBench/BM_SettingsOpen")->Unit(benchmark::kMillisecond);

void BM_SettingsTrackingSwitch(benchmark::State& state) {
  prepare();
  auto model = vantaline::AppAndWatchSettingsViewModel::load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.setStatus(false, 107));
    benchmark::DoNotOptimize(model.setStatus(true, 107));
  }
}
BENCHMARK(BM_SettingsTrackingSwitch)
    ->Name("SettingsBench/BM_SettingsTrackingSwitch")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace settings_bench
