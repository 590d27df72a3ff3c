// The offline report on the app's encrypted database: five years of blood pressure (9,125
// readings, five a day) and 200 readings of each of the other five vitals, about 10,000 rows.
// Measured, in ms per call: the whole five years as a workbook and as CSV, a 185-day period as a
// workbook, and yesterday's daily-report figures over the same five years. Reported: cells per
// second and the process's peak resident memory after the run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "reports/DailyReportManager.h"
#include "reports/ShareReportManager.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityBase.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"

namespace offline_report_bench {

namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int kDays = 5 * 365;
constexpr int kPerDay = 5;
constexpr int kOthers = 200;
const std::string kKeyHex(64, 'e');
// Passed whole to every createOfflineReport call here. cellsOf counts cells for all six vitals, so
// dropping a name without changing that sum would make cells_per_s wrong.
const std::vector<std::string> kAllVitals = {"BP",     "Sleep",       "Activity",
                                             "Weight", "Temperature", "Oxygen"};

// todayMs is midnight GMT in epoch milliseconds. The records are dated back from it, and the
// report periods end at it.
struct Fixture {
  int64_t todayMs = 0;
};

// The static is built on the first call, so any benchmark can run alone or first. Callers reach it
// before their timed loop, which keeps the database fill out of the measurement. If the lambda
// throws, the static stays unbuilt and the next call starts again.
const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    const auto folder = platform::files::makeTemporaryDirectory("offline-report-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    // open() and the report managers are given no configuration or path, so this one has to be the
    // default before the first of them is used.
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "report.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail("bench@example.com");

    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // Cuts the time of day off. For example, 1,700,000,000,000 leaves a remainder of 80,000,000
    // and gives 1,699,920,000,000, a midnight in GMT, the zone set as default above.
    f.todayMs = now - now % kDayMs;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      // Days count back from 1, so no reading falls on today and the newest ones belong to
      // yesterday, the day the summary benchmark asks for.
      for (int day = 1; day <= kDays; ++day)
        for (int n = 0; n < kPerDay; ++n) {
          vantaline::BloodPressure reading;
          // The five readings fall at 7, 10, 13, 16 and 19 o'clock, so none spills into the next
          // day. Day 1 with n = 2 is yesterday at 13:00.
          reading.setStartDate(f.todayMs - day * kDayMs + (7 + 3 * n) * 3600000);
          reading.setTimeZone("0");
          reading.setMeasurementLocalDate(reading.startDate());
          // Systolic runs from 110 to 149 and diastolic from 70 to 74, so the pair stays in the
          // right order for each reading.
          reading.setSystolic(110 + (day + n) % 40);
          reading.setDiastolic(70 + n);
          reading.setPulse(60 + day % 20);
          // One reading in five carries a comma and double quotes, characters that a CSV field can
          // hold only when it is quoted and its quotes are doubled.
          reading.setNotes(n == 0 ? "after a walk, \"tired\"" : "");
          database->add(reading);
        }
      for (int day = 1; day <= kOthers; ++day) {
        const int64_t start = f.todayMs - day * kDayMs;
        vantaline::Sleep night;
        // The night runs from 22:00 on the evening before to 06:00, which is 480 minutes. The
        // total sleep time below is 420 to 479 minutes and so fits inside it.
        night.setStartDate(start - 2 * 3600000);
        night.setEndDate(start + 6 * 3600000);
        night.setTimeZone("0");
        night.setTotalSleepTime(420 + day % 60);
        night.updateMeasurementLocalDates();
        database->add(night);
        vantaline::Activity activity;
        activity.setStartDate(start);
        activity.setTimeZone("0");
        vantaline::ActivitySteps steps;
        steps.setStartDate(start);
        steps.setMeasurement(3000 + day * 7);
        // The steps are complete before they are handed over, so it makes no difference whether
        // the activity copies them.
        activity.setSteps(steps);
        database->add(activity);
        vantaline::Weight weight;
        weight.setStartDate(start + 8 * 3600000);
        weight.setTimeZone("0");
        weight.updateMeasurementLocalDate();
        weight.setMeasurement(70.0 + (day % 30) / 10.0);
        weight.setBmi(22.4);
        database->add(weight);
        vantaline::Temperature temperature;
        temperature.setStartDate(start + 9 * 3600000);
        temperature.setTimeZone("0");
        temperature.updateMeasurementLocalDate();
        temperature.setTemperatureInCelsius(36.5 + (day % 10) / 10.0);
        database->add(temperature);
        vantaline::BloodOxygen oxygen;
        oxygen.setStartDate(start + 10 * 3600000);
        oxygen.setTimeZone("0");
        oxygen.updateMeasurementLocalDate();
        oxygen.setOxygenLevel(95 + day % 4);
        oxygen.setPulse(62);
        database->add(oxygen);
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return f;
  }();
  return made;
}

// ru_maxrss is a high-water mark in kilobytes on Linux, so 204,800 becomes 200. It does not fall
// during the process: a later benchmark's figure includes the fixture and the benchmarks that ran
// before it. Run one alone with a filter to compare peaks.
double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The cells argument is the count for a single report and has to be worked out for the same number
// of days, or the rate means nothing.
void report(benchmark::State& state, int days, vantaline::FileType type, double cells) {
  const auto& f = fixture();
  const platform::Date to(static_cast<double>(f.todayMs / 1000));
  // kDayMs is 64 bits wide, which the product needs: 1,825 days are 157,680,000,000 ms. Date takes
  // seconds, hence the division.
  const platform::Date from(static_cast<double>((f.todayMs - days * kDayMs) / 1000));
  for (auto _ : state) {
    auto made =
        vantaline::ShareReportManager::shared().createOfflineReport(kAllVitals, from, to, type);
    if (!made)
      state.SkipWithError("the report was not written");
    benchmark::DoNotOptimize(made);
  }
  // kIsRate divides the total by the measured time: 10 reports of 59,950 cells in 2 seconds give
  // 299,750.
  state.counters["cells_per_s"] = benchmark::Counter(
      cells * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = peakMegabytes();
}

// Blood pressure: 6 cells a row; the other sheets 4, 5, 10, 3 and 4 a row.
double cellsOf(int days) {
  // The other vitals exist for the last 200 days only, one a day. For 1,825 days the sum is 54,750
  // + 200 * 26 = 59,950; for 185 days it is 5,550 + 185 * 26 = 10,360.
  const int others = std::min(days, kOthers);
  return static_cast<double>(days) * kPerDay * 6 + others * (4 + 5 + 10 + 3 + 4);
}

void BM_FiveYearsWorkbook(benchmark::State& state) {
  report(state, kDays, vantaline::FileType::xls, cellsOf(kDays));
}
BENCHMARK(BM_FiveYearsWorkbook)
    ->Name("OfflineReportBench/BM_FiveYearsWorkbook")
    ->Unit(benchmark::kMillisecond);

// Same period and cell count as the workbook run, so the two rates compare the formats directly.
void BM_FiveYearsCSV(benchmark::State& state) {
  report(state, kDays, vantaline::FileType::csv, cellsOf(kDays));
}
BENCHMARK(BM_FiveYearsCSV)
    ->Name("OfflineReportBench/BM_FiveYearsCSV")
    ->Unit(benchmark::kMillisecond);

void BM_HalfYearWorkbook(benchmark::State& state) {
  report(state, 185, vantaline::FileType::xls, cellsOf(185));
}
BENCHMARK(BM_HalfYearWorkbook)
    ->Name("OfflineReportBench/BM_HalfYearWorkbook")
    ->Unit(benchmark::kMillisecond);

void BM_YesterdaySummaryOverFiveYears(benchmark::State& state) {
  // Called only for its effect: it fills the database and makes it the default one.
  fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(vantaline::DailyReportManager::shared().yesterdaySummary());
  state.counters["peak_rss_mb"] = peakMegabytes();
}
BENCHMARK(BM_YesterdaySummaryOverFiveYears)
    ->Name("OfflineReportBench/BM_YesterdaySummaryOverFiveYears")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace offline_report_bench
