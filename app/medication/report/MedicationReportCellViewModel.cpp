/*
 * Works out one medicine's due, skipped, taken and open doses over a period in milliseconds. The
 * constructor reads the stored medication and the period's intakes once, has dueDoses() walk the
 * calendar days, then counts the same intakes by status. Due doses are judged by whole days, while
 * the status counts use the exact period, so the two can differ at its ends. When a step fails or
 * nothing is due, the figures stay unset and only the name is filled.
 */
#include "medication/report/MedicationReportCellViewModel.h"

#include <algorithm>

#include "base/Milliseconds.h"
#include "data/DefaultDatabase.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"

namespace vantaline {

namespace medicationreport {

// Used only to limit the number of steps; the days themselves come from the calendar, since a day
// with a clock change is not 24 hours long.
constexpr int64_t kDayMs = 86'400'000;

const platform::Logger& logger() {
  static const platform::Logger log("Vantaline/Medication");
  return log;
}

}  // namespace medicationreport

// An empty period, a database that does not open and an unknown id all give 0, so the caller
// cannot tell them from a period without doses.
int64_t MedicationReportCellViewModel::totalDosesFrom(int64_t from,
                                                      int64_t to,
                                                      const std::string& medicationId) {
  if (to <= from)
    return 0;
  auto database = openDefaultDatabaseLogging(medicationreport::logger(),
                                             "the medication report's doses were not counted");
  if (!database)
    return 0;
  const auto stored = UserMedication::medication(medicationId, *database);
  return stored ? dueDoses(from, to, stored->detachedWithLists(),
                           periodReadings(from, to, medicationId, *database))
                : 0;
}

std::vector<MedicationReading> MedicationReportCellViewModel::periodReadings(
    int64_t from,
    int64_t to,
    const std::string& medicationId,
    platform::db::Database& database) {
  // Milliseconds become the seconds a Date takes. Reading starts at the beginning of the first
  // day, even if the period starts later in it, because dueDoses() counts that day whole.
  const platform::Date first(static_cast<double>(from / 1000));
  return MedicationReading::readings(MedicationManager::dayBounds(first).first, to, medicationId,
                                     false, false, currentTimeMilliseconds() + 1, database);
}

// Counts the first day whole and leaves out a last day that ends after the period. From Monday
// 10:00 to Wednesday 12:00, Monday and Tuesday count; those 50 hours allow 50 / 24 + 2 = 4 steps,
// and the walk stops at the third.
int64_t MedicationReportCellViewModel::dueDoses(int64_t from,
                                                int64_t to,
                                                const UserMedication& medication,
                                                const std::vector<MedicationReading>& readings) {
  if (to <= from)
    return 0;
  const platform::Calendar calendar = platform::Calendar::current();
  // At most one step per day of the period (and one for a short day at each end), so that a
  // calendar that cannot move on ends the walk.
  const int64_t steps = (to - from) / medicationreport::kDayMs + 2;
  std::vector<platform::Date> days;
  std::vector<std::pair<int64_t, int64_t>> bounds;
  platform::Date day(static_cast<double>(from / 1000));
  for (int64_t step = 0; step < steps; ++step) {
    const auto dayBounds = MedicationManager::dayBounds(day);
    if (dayBounds.second > to)
      break;
    days.push_back(day);
    bounds.push_back(dayBounds);
    const auto next = calendar.dateByAdding(platform::Calendar::Component::day, 1, day);
    if (!next || *next <= day)
      break;
    day = *next;
  }
  // One count per window in the same order, so taken[i] belongs to days[i].
  const auto taken = MedicationReading::countInWindows(readings, bounds);
  int64_t count = 0;
  // A scheduled day is due its planned doses, or its intakes when there are more; another day
  // with intakes counts those.
  for (size_t i = 0; i < days.size(); ++i)
    if (MedicationManager::isScheduledOn(medication, days[i]))
      count += std::max<int64_t>(taken[i], medication.frequencyDay());
    else
      count += taken[i];
  return count;
}

MedicationReportCellViewModel::MedicationReportCellViewModel(const UserMedication& medication,
                                                             int64_t startTime,
                                                             int64_t endTime)
    : medicineName(medication.medicineName()) {
  if (endTime <= startTime)
    return;
  auto database = openDefaultDatabaseLogging(medicationreport::logger(),
                                             "the medication report's intakes were not read");
  if (!database)
    return;
  // The stored schedule decides the due doses; the period's intakes are read once.
  const auto stored = UserMedication::medication(medication.id(), *database);
  if (!stored)
    return;
  const auto readings = periodReadings(startTime, endTime, medication.id(), *database);
  const int64_t due = dueDoses(startTime, endTime, stored->detachedWithLists(), readings);
  // Also keeps the percentage below from dividing by zero.
  if (due < 1)
    return;
  // Taken once, so that both status counts use the same cutoff.
  const int64_t now = currentTimeMilliseconds();
  // Narrows the intakes to the exact period, as the list may begin earlier on the first day. One
  // window goes in, so the result is element 0.
  auto counted = [&](const char* status) {
    return MedicationReading::countInWindows(
        readings, {{startTime, endTime}}, [&](const MedicationReading& reading) {
          return reading.status() == status && reading.updatedTimestamp() < now;
        })[0];
  };
  const int64_t skipped = counted("skipped");
  const int64_t consumed = counted("consumed");
  totalDoses = due;
  doseSkipped = skipped;
  doseConsumed = consumed;
  // Intakes on a last day that was left out can push the counts past the due doses: 5 due with 1
  // skipped and 5 taken leaves 0 open, not -1. The percentage is cut to a whole number and capped,
  // so 2 of 3 gives 66 and 7 of 5 gives 100.
  doseRemaining = std::max<int64_t>(0, due - skipped - consumed);
  adherencePercentage = std::min<int64_t>(100, consumed * 100 / due);
}

}  // namespace vantaline
