// MedicationReportCellViewModel: the numbers of one medicine over a report period: the doses due
// (the medicine's dose entries of each day it was scheduled on), the intakes skipped and taken,
// the doses still open and the share taken in whole per cent (at most 100). Days and the period
// are half open, [start, next start) in ms; only whole days of the period count, and the walk
// never passes the period's number of days. Every number stays absent when no dose was due. A
// database that does not open gives absent numbers, logged. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class MedicationReportCellViewModel {
 public:
  // The period from the start of its first day up to the start of the day after its last.
  MedicationReportCellViewModel(const UserMedication& medication,
                                int64_t startTime,
                                int64_t endTime);

  std::optional<int64_t> totalDoses;
  std::optional<int64_t> doseSkipped;
  std::optional<int64_t> doseConsumed;
  std::optional<int64_t> doseRemaining;
  std::optional<std::string> medicineName;
  std::optional<int64_t> adherencePercentage;

  // The medicine's due doses in the whole days of [from, to).
  static int64_t totalDosesFrom(int64_t from, int64_t to, const std::string& medicationId);

 private:
  // The medicine's intakes from the start of the period's first day, changed up to now; each
  // day and the period take theirs from these as their own queries would.
  static std::vector<MedicationReading> periodReadings(int64_t from,
                                                       int64_t to,
                                                       const std::string& medicationId,
                                                       platform::db::Database& database);
  // totalDosesFrom on the stored schedule and the period's intakes.
  static int64_t dueDoses(int64_t from,
                          int64_t to,
                          const UserMedication& medication,
                          const std::vector<MedicationReading>& readings);
};

}  // namespace vantaline
