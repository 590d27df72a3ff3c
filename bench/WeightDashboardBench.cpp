// Weight dashboard section on the app's database: 9,000 readings (five a day for 1,800 days) of a
// signed-in kilogram user with a goal. Measured, in ms per call: the section model's reload
// (loadReadings(): the sorted, limited query and the graph model's newest reading) followed by
// the texts a card asks for, for a region without display settings (STANDARD: the newest ten)
// and for "US" (EXTENDED: every reading).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "insights/UserGoals.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/DashboardWeightViewModel.h"

namespace {

constexpr int64_t kDayMs = 86400000;
const std::string kEmail = "bench.dashboard@example.org";

void prepare() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("weight-dashboard-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'd'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      vantaline::UserProfile profile;
      profile.setEmailAddress(kEmail);
      profile.setWeightUnit("kg");
      database->add(profile, platform::db::UpdatePolicy::all);
      vantaline::UserGoals goals;
      goals.setEmailAddress(kEmail);
      goals.setWeight(70);
      database->add(goals, platform::db::UpdatePolicy::all);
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

void BM_DashboardWeightReload(benchmark::State& state) {
  prepare();
  vantaline::RegionSettingsManager::shared().setSelectedCountry(
      state.range(0) ? std::optional<std::string>("US") : std::nullopt);
  vantaline::DashboardWeightViewModel model;
  for (auto _ : state) {
    model.loadReadings();
    benchmark::DoNotOptimize(model.selectedWeightText());
    benchmark::DoNotOptimize(model.weightChangeText());
    benchmark::DoNotOptimize(model.goalProgress());
    benchmark::DoNotOptimize(model.lastReadingDateTimeText());
  }
  state.counters["readings"] = static_cast<double>(model.readings.size());
}
BENCHMARK(BM_DashboardWeightReload)->ArgName("us")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
