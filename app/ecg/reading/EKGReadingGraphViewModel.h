// EKGReadingGraphViewModel: the recording the full ECG graph shows, its texts, and the saving of
// the graph's toggles on the stored recording. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "data/EKGRecord.h"
#include "ecg/EKGRecordParts.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

class EKGReadingGraphViewModel {
 public:
  std::optional<EKGRecord> ekgRecord;

  // The record's evaluation; none without a record or evaluation.
  std::optional<EKGEvaluation> evaluationResult() const;
  // "---" for a too-short or unreadable result, without an evaluation or a rate above 0;
  // otherwise the rate rounded half away from zero and its unit ("73 bpm").
  std::string averageHeartRateText() const;
  // "date, time" of the measurement at the offset of the record's timeZone.
  static std::string titleText(const std::optional<EKGRecord>& record);
  // The title in "Lato-Black" 16, a space, the state in "Lato-Regular" 15, both "#2C66B0".
  static void setToggleText(platform::ui::Label& label,
                            const std::string& title,
                            const std::string& state);

  // Write the flag (inverted) or the filter (2 standard, 1 enhanced) on the stored record of the
  // shown uuid with syncTimestamp 0 and updatedTimestamp now, in one write; every other stored
  // field stays as stored. The shown record follows the stored one; a record that is not stored
  // is left as it is.
  void setInverted(bool inverted);
  void setOriginalFilter(bool original);
};

}  // namespace vantaline
