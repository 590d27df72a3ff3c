// EKGViewModel: the latest ECG recording of one device group (the combined blood-pressure and ECG
// monitor's recorder or the stand-alone recorders), the latest valid reading of the combined
// monitor, how the two relate, and their date-and-time texts. Reads the default database; main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/EKGRecord.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class EKGViewModel {
 public:
  std::optional<BloodPressure> bpLatestReading;
  std::optional<EKGRecord> latestEKGReading;
  // Today's newest recording of any recorder (loadTodayLatestReading); none without one today.
  std::optional<EKGRecord> latestEKGReadingForCurrentDate;

  // Sets latestEKGReading (combined monitor's recorder when the flag is set, else the others);
  // with the flag also bpLatestReading. Nothing is found when the database cannot be opened.
  void loadLatestReadings(bool forDuetraDevice);
  // Stores today's newest recording (by its local time, from the start to the end of the phone's
  // day) in latestEKGReadingForCurrentDate; none when there is none or the database cannot be
  // opened.
  void loadTodayLatestReading();

  // Both exist and the reading's non-empty ekgID equals the recording's uuid.
  bool isLatestEKGLinkedToLatestBP() const;
  // A reading that is not of model "RQ-4410T_E3" and is strictly newer than the recording (or
  // there is no recording).
  bool isLatestBPNewerThanLatestEKG() const;

  // "date, time" at the record's own offset (none stored: UTC); 1970-01-01 for no record.
  static std::string ekgDateTimeText(const std::optional<EKGRecord>& record);
  // The same for a reading at its timeZone's offset.
  static std::string dateTimeText(const BloodPressure& reading);

 private:
  std::shared_ptr<platform::db::Database> database_;
};

}  // namespace vantaline
