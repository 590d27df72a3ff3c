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

constexpr int64_t kDayMs = 86'400'000;

const platform::Logger& logger() {
  static const platform::Logger log("Vantaline/Medication");
  return log;
}

}  // namespace medicationreport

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
  if (!stored)
    return 0;
  const UserMedication medication = stored->detachedWithLists();
  const platform::Calendar calendar = platform::Calendar::current();
  platform::Date day(static_cast<double>(from / 1000));
  // The period's intakes are read once, from the start of its first day, and split by day below.
  const auto readings =
      MedicationReading::readings(MedicationManager::dayBounds(day).first, to, medicationId, false,
                                  false, currentTimeMilliseconds() + 1, *database);
  // At most one step per day of the period (and one for a short day at each end), so that a
  // calendar that cannot move on ends the walk.
  const int64_t steps = (to - from) / medicationreport::kDayMs + 2;
  int64_t count = 0;
  for (int64_t step = 0; step < steps; ++step) {
    const auto [start, nextStart] = MedicationManager::dayBounds(day);
    if (nextStart > to)
      break;
    const auto taken = std::count_if(readings.begin(), readings.end(), [&](const auto& reading) {
      return reading.isInWindow(start, nextStart);
    });
    // A day with intakes counts them; a scheduled day without any, its planned doses.
    if (taken > 0)
      count += static_cast<int64_t>(taken);
    else if (MedicationManager::isScheduledOn(medication, day))
      count += std::max<int64_t>(0, medication.frequencyDay());
    const auto next = calendar.dateByAdding(platform::Calendar::Component::day, 1, day);
    if (!next || *next <= day)
      break;
    day = *next;
  }
  return count;
}

MedicationReportCellViewModel::MedicationReportCellViewModel(const UserMedication& medication,
                                                             int64_t startTime,
                                                             int64_t endTime)
    : medicineName(medication.medicineName()) {
  const int64_t due = totalDosesFrom(startTime, endTime, medication.id());
  if (due < 1)
    return;
  auto database = openDefaultDatabaseLogging(medicationreport::logger(),
                                             "the medication report's intakes were not read");
  if (!database)
    return;
  const int64_t now = currentTimeMilliseconds();
  const auto skipped = static_cast<int64_t>(
      MedicationReading::readings(startTime, endTime, medication.id(), false, true, now, *database)
          .size());
  const auto consumed = static_cast<int64_t>(
      MedicationReading::readings(startTime, endTime, medication.id(), true, false, now, *database)
          .size());
  totalDoses = due;
  doseSkipped = skipped;
  doseConsumed = consumed;
  doseRemaining = std::max<int64_t>(0, due - skipped - consumed);
  adherencePercentage = std::min<int64_t>(100, consumed * 100 / due);
}

}  // namespace vantaline
