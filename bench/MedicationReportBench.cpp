// The medication report over 5 years of 3 medications taken once a day (about 5,500 intake
// records, every third dose skipped) in an encrypted file of the app's layout, on the app harness
// after the app's launch, in ms: the rows of a 30-day period (the medications of the period),
// and the 3 rows' numbers as the table configures them (one schedule lookup and one day's intake
// entries per day and medicine, two intake counts per row). A row's goal is 16 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"
#include "medication/report/MedicationReportCellViewModel.h"
#include "medication/report/MedicationReportViewModel.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "shell/AppDelegate.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"

namespace {

// Measures the two halves of the report separately: finding the medications of a period through
// the report's view model, and computing the rows for medications already at hand. Each benchmark
// builds its own App before the timed loop, which launches the application and then fills a fresh
// store with dates counted back from today. Both use the same 30 days, from 31 to 2 days ago, so
// their figures can be added up.
constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1825;
// The dose hour is 8 + 4 * m, giving 8, 12 and 16; a fifth medication would reach hour 24. The
// benchmark labels also state the number 3.
constexpr int kMedications = 3;

// Changes process-wide state (application delegate, default time zone, default database
// configuration), so only one may exist at a time.
struct App {
  App() {
    harness = std::make_unique<platform::ui::AppHarness>("phone");
    delegate = vantaline::launchApplication();
    harness->settle();
    folder = platform::files::makeTemporaryDirectory("medication-report-bench");
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "medication.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // Set once the launch has settled, so this configuration is the default in force when the
    // store is opened below.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    const int64_t nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // Rounds down to midnight UTC: 1,546,344,000,000, a noon, loses 43,200,000 and becomes
    // 1,546,300,800,000.
    today = nowMs - nowMs % kDayMs;
    auto database = *platform::db::Database::open();
    (void)database->writeSilently([&] {
      for (int m = 0; m < kMedications; ++m) {
        vantaline::UserMedication medication;
        medication.setMedicineID("MED_" + std::to_string(m));
        // One day before the oldest intake, so the medication has started before its first dose.
        medication.setStartDate(today - (kDays + 1) * kDayMs);
        medication.setId(medication.medicineID() + "_" + std::to_string(medication.startDate()));
        medication.setMedicineName("Medicine " + std::to_string(m));
        medication.setFrequencyDay(1);
        std::vector<vantaline::ReminderDay> days;
        for (const char* day :
             {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
          days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
        medication.setReminderDays(days);
        medication.setReminderTime({vantaline::ReminderTime(8 + 4 * m, 0)});
        database->add(medication);
        // Kept for the row benchmark, which can then compute rows without first searching the
        // period.
        medications.push_back(medication.detachedWithLists());
        // Runs from the oldest day to yesterday, so today has no intake. Days are counted back:
        // yesterday, day 1, is consumed and day 3 skipped, 608 skipped of 1,825 per medication.
        for (int day = kDays; day >= 1; --day) {
          const int64_t at = today - day * kDayMs + (8 + 4 * m) * 3'600'000;
          vantaline::MedicationReading reading;
          reading.setMedicationId(medication.id());
          reading.setReadingId(medication.id() + "_" + std::to_string(at));
          reading.setConsumedTime(at);
          reading.setOriginalConsumedTime(at);
          reading.setStatus(day % 3 == 0 ? "skipped" : "consumed");
          reading.setTimeZone("3600");
          reading.setUpdatedTimestamp(at);
          reading.setSyncTimestamp(at);
          database->add(reading);
        }
      }
    });
  }
  // The application lets go of the delegate before it is released, and the harness goes last of
  // the three, the reverse of the construction.
  ~App() {
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate.reset();
    harness.reset();
    platform::TimeZone::setDefault(std::nullopt);
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing, which in a
    // destructor would end the program.
    std::filesystem::remove_all(folder, ec);
  }

  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<vantaline::AppDelegate> delegate;
  std::filesystem::path folder;
  int64_t today = 0;
  std::vector<vantaline::UserMedication> medications;
};

void BM_PeriodMedications(benchmark::State& state) {
  App app;
  vantaline::MedicationReportViewModel model;
  // The end date names the last day of the period, so 31 to 2 days ago are 30 days. Midnight UTC
  // is 01:00 or 02:00 in Berlin, still the same calendar date.
  model.readingStartDate = platform::Date(static_cast<double>((app.today - 31 * kDayMs) / 1000));
  model.readingEndDate = platform::Date(static_cast<double>((app.today - 2 * kDayMs) / 1000));
  size_t found = 0;
  for (auto _ : state) {
    model.collectMedicationsForPeriod();
    found += model.medicationsForSelectedPeriod.size();
  }
  benchmark::DoNotOptimize(found);
  state.SetLabel("the 3 medications of 30 days");
}
// With a fixed count the library does not call the function repeatedly to find one; each such call
// would launch the app and build the store again.
BENCHMARK(BM_PeriodMedications)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ThirtyDayRows(benchmark::State& state) {
  App app;
  // Here the end is a bound and not a day, so it lies one day after the end date above: 31 - 1 =
  // 30 days.
  const int64_t from = app.today - 31 * kDayMs;
  const int64_t to = app.today - kDayMs;
  int64_t due = 0;
  // One iteration covers all three rows. A row's numbers are computed by constructing its view
  // model, so a new one is made each time; due only keeps the result in use.
  for (auto _ : state)
    for (const auto& medication : app.medications)
      due += vantaline::MedicationReportCellViewModel(medication, from, to).totalDoses.value_or(0);
  benchmark::DoNotOptimize(due);
  state.SetLabel("3 rows of 30 days (divide by 3 for a row)");
}
BENCHMARK(BM_ThirtyDayRows)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// Defines main, so a program can link only one such line; it runs the benchmarks that the
// BENCHMARK lines registered during static initialisation.
BENCHMARK_MAIN();
