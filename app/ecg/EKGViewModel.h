// EKGViewModel: the latest ECG recording of one device group (the combined blood-pressure and ECG
// monitor's recorder or the stand-alone recorders), the latest valid reading of the combined
// monitor, how the two relate, and their date-and-time texts. Reads the default database; main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/EKGRecord.h"
#include "platform/graphics/AttributedString.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class EKGEvaluation;

class EKGViewModel {
 public:
  std::optional<BloodPressure> bpLatestReading;
  std::string seperatorLineWithSpace = " | ";
  std::string colonString = ":";
  std::optional<EKGRecord> latestEKGReading;
  // Today's newest recording of any recorder (loadLatestEKGReadingForCurrentDate); none without
  // one today.
  std::optional<EKGRecord> latestEKGReadingForCurrentDate;
  // The combined dashboard's tutorial steps still to show, taken from the end.
  std::optional<std::vector<TutorialOverlayDetailItem>> bloodPressureEKGTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;

  // Sets latestEKGReading (combined monitor's recorder when the flag is set, else the others) and
  // asks for its files; with the flag also bpLatestReading. Nothing is found when the database
  // cannot be opened (logged).
  void loadLatestReadings(bool forDuetraDevice);
  // Stores today's newest recording (by its local time, from the start to the end of the phone's
  // day) in latestEKGReadingForCurrentDate; none when there is none or the database cannot be
  // opened. Its files are asked for.
  void loadLatestEKGReadingForCurrentDate();

  // Both exist and the reading's non-empty ekgID equals the recording's uuid.
  bool isLatestEKGLinkedToLatestBP() const;
  // A reading that is not of model "RQ-4410T_E3" and is strictly newer than the recording (or
  // there is no recording).
  bool isLatestBPNewerThanLatestEKG() const;

  // "def_ekg", the colon, a blank and the kit's result title with each word capitalised; the label
  // in black and the title in the kit's colour, both "Lato-Bold" 13.
  platform::graphics::AttributedString determinationText(const EKGRecord& record) const;

  // The combined dashboard's next tutorial step to the observer; with fetchType data and a
  // dismissed step, the step is remembered as shown. None left: the observer gets none and
  // "overlayEnded" is posted on the main queue.
  void getNextTutorialOverlay(TutorialFetchType fetchType, bool isDismissed);

  // The rounded average rate (halves away from zero) and "def_bpm_title"; "---" for a too-short
  // or unreadable result, a rate that rounds below 1 or one that is not a number. The digits in
  // the colour at "Lato-Regular" 26, the unit in black at "Lato-Regular" 11.
  static platform::graphics::AttributedString averageHeartRateText(
      const EKGEvaluation& evaluation,
      const std::string& valueColorHex);
  // "date, time" at the offset that leads the record's timeZone text (none: UTC); 1970-01-01 for
  // no record.
  static std::string ekgDateTimeText(const std::optional<EKGRecord>& record);
  // The same for a reading at its timeZone's offset.
  static std::string dateTimeText(const BloodPressure& reading);

 private:
  std::shared_ptr<platform::db::Database> database_;
};

}  // namespace vantaline
