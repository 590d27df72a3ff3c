// HistoryEKGAndBPCellViewModel: one row of the combined ECG and blood-pressure history list: an
// ECG recording (with the reading taken together with it, when there is one) or a reading without
// a recording (empty uuid; the list builder sets bpReading and the sort times). make(ekgRecord:)
// reads the recording once and keeps the texts ready: its time at its own offset ("date, time"),
// the analysis result title (capitalised) and colour, the average heart rate as whole beats
// ("---" when the result is too short or unreadable, or the rate is 0 or less), the paired
// reading, and the analysis-report row height (30 with over-reads). A database that cannot be
// opened gives no paired reading and is logged. make(ekgRecords:) builds the rows of a whole list
// the same way, reading what the rows share (the time format, the database handle and every
// paired reading, in one query) once for the list. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "platform/db/Object.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/Color.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class HistoryEKGAndBPCellViewModel {
 public:
  HistoryEKGAndBPCellViewModel();

  static std::shared_ptr<HistoryEKGAndBPCellViewModel> make(const EKGRecord& ekgRecord);
  // One row per recording, in the same order; each row as make(ekgRecord:) gives it.
  static std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> make(
      const std::vector<EKGRecord>& ekgRecords);
  // The same rows, given every valid reading of the combined monitor in stored order (what
  // BloodPressure::fetchDuetraReadings lists): their ECG links are taken from there rather than
  // read again.
  static std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> make(
      const std::vector<EKGRecord>& ekgRecords,
      const std::vector<BloodPressure>& combinedReadings);

  std::string uuid;
  std::string notes;
  std::string bpNotes;
  std::string ekgType;
  platform::Date date;
  std::string dateText;
  std::string pulseRate;
  std::string voiceNotes;
  std::string audioFileURL;
  std::optional<EKGRecord> ekgRecord;
  std::optional<BloodPressure> associatedBPValue;
  // The recording's tags (an EKGCategories record).
  std::optional<platform::db::Object> associatedCategoryType;
  platform::graphics::Color ekgTypeLabelColor;
  std::optional<BloodPressure> bpReading;
  std::optional<int64_t> measurementDate;
  double analysisReportsViewHeight = 0;
  std::optional<int64_t> measurementLocalDate;
};

// Each word with its first letter upper case and the rest lower case (ASCII letters).
std::string capitalizedWords(const std::string& text);

}  // namespace vantaline
