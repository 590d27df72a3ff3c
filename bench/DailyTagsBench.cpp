// The tagged-days range query of the profile manager on a store of 1,825 days (five years, one
// day each, a few answers per day): a week, a year and everything, newest first (milliseconds
// per call).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/DataManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "shell/AppRecords.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserDailyTags.h"

namespace daily_tags_bench {

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1825;
constexpr int64_t kFirstDay = 1'546'300'800'000;  // 2019-01-01 00:00 UTC

// Builds the store once.
bool fixture() {
  // The result is kept for the whole process, failure included: if opening or writing fails once,
  // later calls return false without trying again.
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("dailytags-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "tags.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    auto database = platform::db::Database::open();
    if (!database)
      return false;
    auto written = (*database)->write([&] {
      for (int i = 0; i < kDays; ++i) {
        vantaline::UserDailyTags day;
        day.setStartDate(kFirstDay + i * kDayMs);
        // The answers differ from day to day in a fixed pattern: day 0 has all three set, day 6
        // has alcohol and coffee, and all three meet again on day 30.
        day.setTags({{"alcohol", i % 3 == 0}, {"coffee", i % 2 == 0}, {"stress", i % 5 == 0}});
        day.setIsSynced(true);
        (*database)->add(day, platform::db::UpdatePolicy::all);
      }
    });
    return written.has_value();
  }();
  return made;
}

// The argument is the number of days, counted back from the newest one in the store, so the ranges
// are tied to the stored data and not to today's clock.
void rangeOfDays(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  const int64_t lastDay = kFirstDay + (kDays - 1) * kDayMs;
  const platform::Date to(lastDay / 1000.0);
  // One is subtracted because both end days count: 7 goes back six days and spans seven day
  // starts, and 1825 lands exactly on kFirstDay. The division turns milliseconds into the seconds
  // that Date takes.
  const platform::Date from((lastDay - (state.range(0) - 1) * kDayMs) / 1000.0);
  size_t found = 0;
  for (auto _ : state) {
    auto days = vantaline::UserProfileManager::dailyTags(from, to, false);
    found = days.size();
    benchmark::DoNotOptimize(days.data());
  }
  // Reports how many days the last call returned, so a time can be read against the size of its
  // result.
  state.counters["days"] = static_cast<double>(found);
}
BENCHMARK(rangeOfDays)
    ->Name("DailyTagsBench/rangeOfDays")
    ->Arg(7)
    ->Arg(365)
    ->Arg(kDays)
    ->ArgName("days")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace daily_tags_bench
