// Medication data at its size after years of use: three medications of two doses a day over five
// years (about 11,000 intakes, one in ten waiting for upload). Times per call in milliseconds:
// the medications of one day and their intake entries (as the daily overview reads them), the
// intakes waiting for upload (no limit), and parsing a medicine list file of 50,000 entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"

namespace medication_data_bench {

namespace {

// Times three medication paths of the shared manager against one store that the first benchmark to
// run builds and the others reuse. The store has fixed dates in GMT, so its contents do not depend
// on the day or place of the run. Each benchmark calls fixture() before its timed loop and skips
// itself if that fails, and each publishes the size of its result as a counter, which shows
// whether the timed call found the data.
constexpr int64_t kDayMs = 86'400'000;
// Five calendar years with one leap day, 2019-01-01 to 2023-12-31. Times 3 medications and 2 doses
// this gives 10,956 intakes.
constexpr int kDays = 1826;
constexpr int64_t kFirstDay = 1'546'300'800'000;  // 2019-01-01 00:00 UTC
const char* const kWeek[] = {"sunday",   "monday", "tuesday", "wednesday",
                             "thursday", "friday", "saturday"};

// Holds the directory that fixture() creates; the path is empty until then, so callers run
// fixture() first.
std::filesystem::path& folder() {
  static std::filesystem::path path;
  return path;
}

// Builds the store once.
bool fixture() {
  // A static initialiser runs once per process, and its result is kept: after a failed build each
  // later call returns false without trying again.
  static const bool made = [] {
    folder() = platform::files::makeTemporaryDirectory("medication-bench");
    platform::Sandbox::setRoot(folder());
    // kFirstDay is midnight UTC, so with GMT as the default zone the intakes at 8 and 20 hours
    // after it match the reminder times 8:00 and 20:00.
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    platform::db::Configuration configuration;
    configuration.fileURL = folder() / "medication.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    auto database = platform::db::Database::open();
    if (!database)
      return false;
    auto written = (*database)->write([&] {
      for (int m = 0; m < 3; ++m) {
        vantaline::UserMedication medication;
        medication.setMedicineID("MED_" + std::to_string(m));
        medication.setMedicineName("Medicine " + std::to_string(m));
        medication.setStartDate(kFirstDay);
        medication.setId(medication.medicineID() + "_" + std::to_string(kFirstDay));
        medication.setFrequencyDay(2);
        std::vector<vantaline::ReminderDay> days;
        for (const char* day : kWeek)
          days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
        medication.setReminderDays(days);
        medication.setReminderTime({vantaline::ReminderTime(8, 0), vantaline::ReminderTime(20, 0)});
        (*database)->add(medication, platform::db::UpdatePolicy::all);
        for (int d = 0; d < kDays; ++d)
          for (int dose = 0; dose < 2; ++dose) {
            vantaline::MedicationReading reading;
            // Dose 0 falls 8 hours into day d and dose 1 20 hours into it. Each pair of d and dose
            // gives another time, which keeps the reading ids below distinct within a medication.
            const int64_t at = kFirstDay + d * kDayMs + (8 + 12 * dose) * 3'600'000;
            reading.setMedicationId(medication.id());
            reading.setConsumedTime(at);
            reading.setOriginalConsumedTime(at);
            reading.setReadingId(medication.id() + "_" + std::to_string(at));
            reading.setStatus("consumed");
            reading.setTimeZone("0");
            reading.setUpdatedTimestamp(at + 1000);
            // Zero goes to the morning dose when d ends in 0 and to the evening dose when d ends
            // in 9: 183 + 182 = 365 per medication, 1,095 in all.
            reading.setSyncTimestamp((d + dose) % 10 == 0 ? 0 : at + 1000);
            (*database)->add(reading, platform::db::UpdatePolicy::all);
          }
      }
    });
    return written.has_value();
  }();
  return made;
}

void daysMedicationsAndEntries(benchmark::State& state) {
  if (!fixture()) {
    // SkipWithError only marks the run as failed and does not leave the function, so the return is
    // needed.
    state.SkipWithError("the store was not built");
    return;
  }
  auto& manager = vantaline::MedicationManager::shared();
  // Noon of day 1000, 2021-09-27, in seconds as Date takes them: 1,632,744,000. The index must
  // stay below kDays, or the day would have no intakes; this one has six, two per medication.
  const platform::Date day((kFirstDay + 1000 * kDayMs + 12 * 3'600'000) / 1000.0);
  const auto [from, next] = vantaline::MedicationManager::dayBounds(day);
  size_t entries = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows the entries of one day and not a sum that grows
    // with the iterations.
    entries = 0;
    // value_or returns the vector by value, so the loop keeps it alive while it runs. A lookup
    // without a result counts as no medications and leaves entries at 0.
    for (const auto& medication :
         manager.scheduledMedications(day).value_or(std::vector<vantaline::UserMedication>()))
      entries += manager.dayIntakeEntries(from, next, medication).size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(daysMedicationsAndEntries)
    ->Name("MedicationDataBench/daysMedicationsAndEntries")
    ->Unit(benchmark::kMillisecond);

// The result vector is created and destroyed inside the loop, so freeing it is part of the time.
void readingsForUpload(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  size_t pending = 0;
  for (auto _ : state) {
    auto uploads = vantaline::MedicationManager::shared().medicationReadingsForUpload(-1);
    pending = uploads.size();
    benchmark::DoNotOptimize(uploads.data());
  }
  state.counters["readings"] = static_cast<double>(pending);
}
BENCHMARK(readingsForUpload)
    ->Name("MedicationDataBench/readingsForUpload")
    ->Unit(benchmark::kMillisecond);

void parseMedicineList(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  const auto path = folder() / "MedicinesList-v1.0-bench.json";
  std::string text = "[";
  // The file is built and written before the timed loop. Entry 0 has no comma before it, so the
  // text stays a valid JSON array.
  for (int i = 0; i < 50'000; ++i) {
    if (i > 0)
      text += ',';
    text += R"({"medicineID":"MED_)" + std::to_string(i) + R"(","medicineName":"Medicine )" +
            std::to_string(i) + R"( 10 mg","metaData":""})";
  }
  text += "]";
  if (!platform::files::writeFileAtomically(path, platform::Data::fromString(text))) {
    state.SkipWithError("the list was not written");
    return;
  }
  auto& manager = vantaline::MedicationManager::shared();
  for (auto _ : state) {
    manager.parseMedicineFile(path.string());
    // The list is swapped on the main queue.
    platform::RunLoop::main().runUntilIdle();
  }
  // Read after the last pass has drained the main queue, so it is the size of the list now in
  // place.
  state.counters["entries"] = static_cast<double>(manager.medicineList().size());
}
BENCHMARK(parseMedicineList)
    ->Name("MedicationDataBench/parseMedicineList")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace medication_data_bench
