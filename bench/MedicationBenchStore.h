// The store the medication benchmarks share: three medications of two doses a day, every weekday,
// started five years before today, and 9,000 intakes at 08:00 spread evenly up to today (one in
// four skipped), all synchronised, written in one transaction.
#pragma once

#include <string>
#include <vector>

#include "base/Milliseconds.h"
#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"

namespace medicationbench {

// Fills an open database with a fixed load for the benchmarks that include it, in one write call.
// Start dates, intake times and record ids are counted from the start of the current local day, so
// a run on another day gives other ids but the same shape. The day length is 64-bit, so 1825 days,
// 157,680,000,000 ms, do not overflow an int.
constexpr int64_t kDayMs = 86'400'000;
constexpr int kMedications = 3;
constexpr int kIntakes = 9'000;

inline bool writeMedicationStore(platform::db::Database& database) {
  const platform::Calendar calendar = platform::Calendar::current();
  const int64_t today = vantaline::milliseconds(calendar.startOfDay(platform::Clock::now()));
  const int64_t start = today - 5 * 365 * kDayMs;
  auto written = database.write([&] {
    for (int m = 0; m < kMedications; ++m) {
      vantaline::UserMedication medication;
      medication.setMedicineID("MED_" + std::to_string(m));
      medication.setStartDate(start);
      // The id joins the medicine id and the start date, so both are set first; the intakes reuse
      // it as their link and as the prefix of their own ids.
      medication.setId(medication.medicineID() + "_" + std::to_string(start));
      medication.setMedicineName("Medicine " + std::to_string(m));
      medication.setFrequencyDay(2);
      std::vector<vantaline::ReminderDay> days;
      for (const char* day :
           {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
        days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
      medication.setReminderDays(days);
      medication.setReminderTime({vantaline::ReminderTime(8, 0), vantaline::ReminderTime(20, 0)});
      medication.setSyncTimestamp(today);
      database.add(medication, platform::db::UpdatePolicy::all);
      // A remainder would go one each to the first medications: 9,000 gives 3,000 each, 9,001
      // would give 3,001, 3,000 and 3,000.
      const int perMedication = kIntakes / kMedications + (m < kIntakes % kMedications ? 1 : 0);
      // 1825 days over 3,000 intakes make a step of 52,560,000 ms, or 14.6 hours; the last intake,
      // i = 2999, falls 6.6 hours before today begins.
      const int64_t step = (today - start) / perMedication;
      for (int i = 0; i < perMedication; ++i) {
        vantaline::MedicationReading reading;
        const int64_t at = start + i * step + 8 * 3'600'000;
        reading.setMedicationId(medication.id());
        reading.setConsumedTime(at);
        reading.setOriginalConsumedTime(at);
        reading.setReadingId(medication.id() + "_" + std::to_string(at));
        reading.setStatus(i % 4 == 0 ? "skipped" : "consumed");
        reading.setUpdatedTimestamp(at);
        reading.setSyncTimestamp(at);
        database.add(reading, platform::db::UpdatePolicy::all);
      }
    }
  });
  return written.has_value();
}

}  // namespace medicationbench
