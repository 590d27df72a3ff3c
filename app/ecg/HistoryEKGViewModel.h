// HistoryEKGViewModel: the view model of the ECG history list. It holds the screen's choices
// (date window, date-range tab, filter option, the readings acted on) and builds the one list the
// screen shows: ECG recordings and, for the combined blood-pressure and ECG monitor, that
// monitor's blood-pressure readings merged with its recordings (a reading linked to a recording
// by its ekgID becomes the recording's row), latest local date first. It also deletes a
// recording or a reading, stores notes on a reading and steps through the screen's two tutorial
// lists. A database that cannot be opened gives an empty list (logged). Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "ecg/EKGDataManager.h"
#include "platform/foundation/Date.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/HistoryDates.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace vantaline {

enum class EKGViewType { ekg = 0, bpAndEKG = 1 };

class HistoryEKGViewModel {
 public:
  using Row = std::shared_ptr<HistoryEKGAndBPCellViewModel>;

  std::optional<platform::Date> selectedEndDate;
  std::optional<platform::Date> selectedStartDate;
  std::optional<EKGRecord> selectedEKGReading;
  std::optional<BloodPressure> selectedBPReading;
  std::optional<EKGFilterOption> selectedFilterOption;
  DateSelectionType selectedDateSelectionType = DateSelectionType::all;
  // The recording whose voice note plays; none when none plays.
  std::optional<std::string> voiceNoteSelectedUUID;
  std::vector<Row> ekgAndBpReadingsList;
  std::string possibleAtrialFibrillationFilterKey = "afib";
  int64_t possibleAtrialFibrillationKey = 2;
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialEKGOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialEKGOverlayObserver;
  // bpAndEKG: the combined monitor's recordings with its blood-pressure readings; ekg: the
  // stand-alone recorders' recordings only.
  EKGViewType viewType = EKGViewType::bpAndEKG;
  std::optional<BloodPressure> selectedBpAndEKGReading;

  // Every reading of the view type, without filter or window.
  void loadReadings();
  // The readings of the window (both ends, or none) and the filter option. A window with a start
  // and no end windows nothing and lists no blood pressure; in a window only readings carrying an
  // ekgID are listed.
  void fetchFilteredReadings();
  // Marks the recording deleted (observers told); on success drops the rows of
  // selectedEKGReading and clears it. False, with nothing changed, when the write fails.
  bool deleteEKGReading(const EKGRecord& record);
  // The same for a blood-pressure reading and selectedBPReading.
  bool deleteBPReading(const BloodPressure& reading);
  // Stores the notes (marking the reading for upload), then starts the blood-pressure POST.
  // A failure is logged only.
  void updateNotes(const std::string& notes, const BloodPressure& reading);
  void getNextTutorialOverlay();
  void getNextEKGTutorialOverlay();

  // The determination an "EKGType" option filters by: fixed per option id where the id is known
  // (the possible-AFib id gives possibleAtrialFibrillationFilterKey), else the option's text.
  std::string determination(const EKGFilterOption& option) const;

  // The merge: each recording replaces the first blood-pressure row whose ekgID is its uuid, or
  // is appended; then a stable sort by local date, latest first (none counts as 0).
  static std::vector<Row> merge(const std::vector<BloodPressure>& readings,
                                const std::vector<EKGRecord>& recordings);

  // For the combined list: true when the default database holds no blood-pressure reading at all
  // (or cannot be opened), otherwise true exactly when the valid readings of the combined
  // blood-pressure and ECG monitor name more than one device (empty local names left out). Always
  // true for the ECG list.
  bool showsDeviceModelIcon() const;

 private:
  bool tessaroOnly() const { return viewType == EKGViewType::bpAndEKG; }
  // merge() of every valid reading of the combined monitor (fetchDuetraReadings), whose ECG links
  // the recordings' rows then take their paired readings from.
  static std::vector<Row> mergeWithEveryCombinedReading(const std::vector<BloodPressure>& readings,
                                                        const std::vector<EKGRecord>& recordings);
  static std::vector<Row> merge(const std::vector<BloodPressure>& readings,
                                const std::vector<EKGRecord>& recordings,
                                std::vector<Row> recordingRows);
};

}  // namespace vantaline
