// The daily overview on the app's database: 9,000 blood-pressure readings (five a day), 1,800
// weights (one a day) and five years of activity days, in an encrypted file of the app's layout,
// for a US user. Measured, in ms per call: the card collection's reload (the offered vitals, the
// saved order, the newest reading, activity, weight and sleep and their texts, the cards laid
// out again), the overview model's loaders alone, and the snapshot model's two averages and two
// weights of today's morning and evening.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "dashboard/overview/Overview.h"
#include "dashboard/overview/SnapshotViewModel.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace daily_overview_bench {

namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int kBloodPressureDays = 1800;
// Five years of 365 days and one leap day.
constexpr int kActivityDays = 1826;
const std::string kKeyHex(64, 'd');
const char* kEmail = "bench@example.com";

// The one reading of the clock that the records and the queries share, in milliseconds since 1970.
// todayMs is the UTC midnight at or before nowMs.
struct Fixture {
  int64_t nowMs = 0;
  int64_t todayMs = 0;
};

// Sets up the process and fills the database on the first call; later calls return the same
// values, so the benchmarks can run in any order or alone. If the lambda throws, the static stays
// uninitialised and the next call would run the setup again.
const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    const auto folder = platform::files::makeTemporaryDirectory("overview-bench");
    platform::Sandbox::setRoot(folder);
    // With GMT as the default zone, the calendar day agrees with todayMs, which is cut at UTC
    // midnight, and with the records' zone of "0".
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "overview.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // open() below takes no arguments, so the file, key, schema and registry have to be in place
    // as the default configuration before it is called.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
    vantaline::RegionSettingsManager::shared().setSelectedCountry("US");

    // The cast drops the fraction of a second before the multiplication, so nowMs is a whole
    // number of seconds.
    f.nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // For example, 1700000000000 leaves a remainder of 80000000, which gives midnight at
    // 1699920000000.
    f.todayMs = f.nowMs - f.nowMs % kDayMs;
    const int hours[] = {7, 9, 13, 19, 21};
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      vantaline::UserProfile profile;
      profile.setEmailAddress(kEmail);
      profile.setWeightUnit("kg");
      database->add(profile);
      int index = 0;
      // Days count down to 0, which is today, so older days are added first. index runs on across
      // days and varies the values: reading 45 gets 115 over 75 with a pulse of 75.
      for (int day = kBloodPressureDays - 1; day >= 0; --day) {
        const int64_t dayStart = f.todayMs - day * kDayMs;
        for (int i = 0; i < 5; ++i) {
          vantaline::BloodPressure reading;
          // Today's readings lie in the minutes before now.
          reading.setStartDate(day == 0 ? f.nowMs - (i + 1) * 600000
                                        : dayStart + hours[i] * 3600000);
          reading.setTimeZone("0");
          reading.updateMeasurementLocalDate();
          reading.setSystolic(110 + index % 40);
          reading.setDiastolic(70 + index % 20);
          reading.setPulse(60 + index % 30);
          database->add(reading);
          ++index;
        }
        vantaline::Weight weight;
        // Today's weight is dated one minute before now, later than today's newest blood-pressure
        // reading at ten minutes before now.
        weight.setStartDate(day == 0 ? f.nowMs - 60000 : dayStart + 7 * 3600000);
        weight.setTimeZone("0");
        weight.updateMeasurementLocalDate();
        // Cycles through 70.0 to 74.9 kg every 50 days.
        weight.setMeasurement(70 + (day % 50) * 0.1);
        weight.setBmi(22.5 + (day % 10) * 0.01);
        weight.setBodyFatPercentage(18.5);
        database->add(weight);
      }
      for (int day = kActivityDays - 1; day >= 0; --day) {
        vantaline::Activity activity;
        activity.setStartDate(f.todayMs - day * kDayMs);
        activity.setTimeZone("0");
        const int64_t start = activity.startDate();
        // Takes any of the three measurement types by value, stamps it with the activity's start
        // date and returns it, so the parts carry the same date as the activity that holds them.
        auto measure = [start]<class T>(T made, double value) {
          made.setStartDate(start);
          made.setMeasurement(value);
          return made;
        };
        // day is at most 1825 here, so the steps run from 5825 on the oldest day down to 4000
        // today.
        activity.setSteps(measure(vantaline::ActivitySteps(), 4000 + day % 9000));
        activity.setDistance(measure(vantaline::ActivityDistance(), 3.2));
        activity.setCalories(measure(vantaline::ActivityCalories(), 250));
        database->add(activity);
      }
    });
    // A failed write stops the run, because times taken on an empty or partly filled store would
    // mean nothing.
    if (!written)
      throw std::runtime_error(written.error().description());
    return f;
  }();
  return made;
}

// The view is created once and reloaded in the loop, so its construction is not timed.
// layoutIfNeeded belongs to the timed work, since layout left pending by a reload would otherwise
// go unmeasured. The cards counter shows how many cards the times refer to.
void BM_OverviewReload(benchmark::State& state) {
  fixture();
  auto overview = vantaline::Overview::create(platform::ui::Rect(0, 0, 375, 600));
  for (auto _ : state) {
    overview->reloadView(false);
    overview->layoutIfNeeded();
    benchmark::DoNotOptimize(overview->overviewData.size());
  }
  state.counters["cards"] = static_cast<double>(overview->overviewData.size());
}
BENCHMARK(BM_OverviewReload)
    ->Name("DailyOverviewBench/BM_OverviewReload")
    ->Unit(benchmark::kMillisecond);

// One model serves all iterations. The text calls take no arguments and rely on what the model
// holds, so they come after the loaders.
void BM_OverviewModelLoaders(benchmark::State& state) {
  fixture();
  vantaline::OverviewModel model;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.loadLatestBloodPressure());
    model.loadLatestActivity();
    model.loadLatestWeight();
    benchmark::DoNotOptimize(model.weightText());
    benchmark::DoNotOptimize(model.bmiText());
    benchmark::DoNotOptimize(model.latestSleepDetailsViewModel());
  }
}
BENCHMARK(BM_OverviewModelLoaders)
    ->Name("DailyOverviewBench/BM_OverviewModelLoaders")
    ->Unit(benchmark::kMillisecond);

// Today is split at noon into 00:00 to 11:59 and 12:00 to 23:59. The first range ends a minute
// early so that a record at exactly noon belongs to the second range only. The dates are worked
// out once, outside the timing.
void BM_SnapshotAveragesAndWeights(benchmark::State& state) {
  const auto& f = fixture();
  vantaline::SnapshotViewModel model;
  // Date takes seconds, while the fixture keeps milliseconds.
  const platform::Date day(static_cast<double>(f.todayMs) / 1000);
  const platform::Date noon = day.addingTimeInterval(12 * 3600);
  const platform::Date end = day.addingTimeInterval(24 * 3600 - 60);
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.bloodPressureAverages(day, noon.addingTimeInterval(-60)));
    benchmark::DoNotOptimize(model.bloodPressureAverages(noon, end));
    benchmark::DoNotOptimize(model.latestWeight(day, noon.addingTimeInterval(-60)));
    benchmark::DoNotOptimize(model.latestWeight(noon, end));
  }
}
BENCHMARK(BM_SnapshotAveragesAndWeights)
    ->Name("DailyOverviewBench/BM_SnapshotAveragesAndWeights")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace daily_overview_bench
