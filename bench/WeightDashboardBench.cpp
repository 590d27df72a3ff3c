// Weight dashboard section on the app's database: 9,000 readings (five a day for 1,800 days) of a
// signed-in kilogram user with a goal. Measured, in ms per call: the section model's reload
// (loadReadings(): the sorted, limited query and the graph model's newest reading) followed by
// the texts a card asks for, for a region without display settings (STANDARD: the newest ten)
// and for "US" (EXTENDED: every reading); and the reload of each dashboard card (standard,
// extended, muscle and fat: every third reading carries body composition) with its graph.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <type_traits>

#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/AppRecords.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/DashboardMuscleFatView.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/DashboardWeightView.h"
#include "vitals/weight/DashboardWeightViewModel.h"

namespace weight_dashboard_bench {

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
    // The cards' nib-made parts (the progress bar) name the app's view classes.
    vantaline::registerAppClasses();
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
        if (i % 3 == 0) {
          w.setBodyFatPercentage(20 + (i % 11) * 0.5);
          w.setSkeletalMusclePercentage(30 + (i % 7) * 0.5);
        }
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

// One card's reload: the model's load, the texts and the graph's refresh sequence.
template <class Card>
void reloadCard(benchmark::State& state, const std::optional<std::string>& country) {
  prepare();
  vantaline::RegionSettingsManager::shared().setSelectedCountry(country);
  auto card = Card::create();
  for (auto _ : state) {
    if constexpr (std::is_same_v<Card, vantaline::DashboardWeightExtendedView>)
      card->reloadView(false, false);
    else
      card->reloadView();
  }
}

void BM_StandardWeightCardReload(benchmark::State& state) {
  reloadCard<vantaline::DashboardWeightView>(state, std::nullopt);
}
void BM_ExtendedWeightCardReload(benchmark::State& state) {
  reloadCard<vantaline::DashboardWeightExtendedView>(state, "US");
}
void BM_MuscleFatCardReload(benchmark::State& state) {
  reloadCard<vantaline::DashboardMuscleFatView>(state, "US");
}
// The region stays "US" once chosen here: the card of a region without settings goes first.
BENCHMARK(BM_StandardWeightCardReload)
    ->Name("WeightDashboardBench/BM_StandardWeightCardReload")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashboardWeightReload)
    ->Name("WeightDashboardBench/BM_DashboardWeightReload")
    ->ArgName("us")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtendedWeightCardReload)
    ->Name("WeightDashboardBench/BM_ExtendedWeightCardReload")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuscleFatCardReload)
    ->Name("WeightDashboardBench/BM_MuscleFatCardReload")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace weight_dashboard_bench
