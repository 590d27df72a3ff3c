// The medication history, its report and my day on a store of 9,000 intakes (three medications,
// two doses a day each, five years up to now) in an encrypted file as the app keeps it: the day
// states of one month (the 31 days of the month before the last, as the calendar asks them day
// by day), the day screen's list of one day, the load of today's doses and a 30-day report of
// its 3 rows (the period's medications and each row's numbers; a row's goal is 16 ms), in
// milliseconds per call.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "MedicationBenchStore.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/MyDayViewModel.h"
#include "medication/UserMedication.h"
#include "medication/history/DayMedicationHistoryViewModel.h"
#include "medication/history/MedicationHistoryCells.h"
#include "medication/report/MedicationReportCellViewModel.h"
#include "medication/report/MedicationReportViewModel.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Files.h"
#include "shell/AppRecords.h"

namespace medication_history_bench {

namespace {

// Builds the store once, in an encrypted file.
bool fixture() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("medication-history-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "medication.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    auto database = platform::db::Database::open();
    if (!database)
      return false;
    return medicationbench::writeMedicationStore(**database);
  }();
  return made;
}

void monthOfDayStates(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date first =
      calendar.startOfDay(platform::Clock::now().addingTimeInterval(-60.0 * 86400));
  int coloured = 0;
  for (auto _ : state) {
    coloured = 0;
    for (int day = 0; day < 31; ++day) {
      const auto date =
          calendar.dateByAdding(platform::Calendar::Component::day, day, first).value_or(first);
      if (vantaline::adherenceDayState(date) != vantaline::DayState::Default)
        ++coloured;
    }
    benchmark::DoNotOptimize(coloured);
  }
  state.counters["coloured days"] = coloured;
}
BENCHMARK(monthOfDayStates)
    ->Name("MedicationHistoryBench/monthOfDayStates")
    ->Unit(benchmark::kMillisecond);

// The day screen's list of a day with intakes of all three medications (without the download).
void dayList(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  vantaline::DayMedicationHistoryViewModel model;
  model.selectedDate = platform::Calendar::current().startOfDay(
      platform::Clock::now().addingTimeInterval(-30.0 * 86400));
  for (auto _ : state) {
    model.loadMedications(false, nullptr);
    benchmark::DoNotOptimize(model.medicationList.size());
  }
  state.counters["doses"] = static_cast<double>(model.medicationList.size());
}
BENCHMARK(dayList)->Name("MedicationHistoryBench/dayList")->Unit(benchmark::kMillisecond);

void myDayLoad(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  const auto [from, to] = vantaline::MedicationManager::dayBounds(platform::Clock::now());
  vantaline::MyDayViewModel model;
  for (auto _ : state) {
    model.loadDay(from, to);
    benchmark::DoNotOptimize(model.medicineList.size());
  }
  state.counters["doses"] = static_cast<double>(model.medicineList.size());
}
BENCHMARK(myDayLoad)->Name("MedicationHistoryBench/myDayLoad")->Unit(benchmark::kMillisecond);

// The report of the 30 days before the last week, its medications collected, and the period's
// bounds as the report's rows take them.
struct ReportPeriod {
  vantaline::MedicationReportViewModel model;
  int64_t from = 0;
  int64_t to = 0;
  ReportPeriod() {
    const platform::Date end = platform::Calendar::current().startOfDay(
        platform::Clock::now().addingTimeInterval(-7.0 * 86400));
    model.readingEndDate = end;
    model.readingStartDate = end.addingTimeInterval(-29.0 * 86400);
    from = vantaline::MedicationManager::dayBounds(model.readingStartDate).first;
    to = vantaline::MedicationManager::dayBounds(model.readingEndDate).second;
    model.collectMedicationsForPeriod();
  }
};

// The whole report: the period's medications, then each row.
void thirtyDayReport(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  ReportPeriod period;
  int64_t due = 0;
  for (auto _ : state) {
    period.model.collectMedicationsForPeriod();
    for (const auto& medication : period.model.medicationsForSelectedPeriod)
      due += vantaline::MedicationReportCellViewModel(medication, period.from, period.to)
                 .totalDoses.value_or(0);
  }
  benchmark::DoNotOptimize(due);
  state.counters["rows"] = static_cast<double>(period.model.medicationsForSelectedPeriod.size());
}
BENCHMARK(thirtyDayReport)
    ->Name("MedicationHistoryBench/thirtyDayReport")
    ->Unit(benchmark::kMillisecond);

// One row's numbers alone, the part the table repeats per medicine.
void reportRow(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  ReportPeriod period;
  if (period.model.medicationsForSelectedPeriod.empty()) {
    state.SkipWithError("no medication in the period");
    return;
  }
  const auto medication = period.model.medicationsForSelectedPeriod.front();
  int64_t due = 0;
  for (auto _ : state)
    due = vantaline::MedicationReportCellViewModel(medication, period.from, period.to)
              .totalDoses.value_or(0);
  state.counters["due doses"] = static_cast<double>(due);
}
BENCHMARK(reportRow)->Name("MedicationHistoryBench/reportRow")->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace medication_history_bench
