// SymptomsViewModel: the symptoms a diary view offers and shows. It keeps the offered symptoms
// (the bundle's "Symptoms" table, each flagged when chosen), the typed-in symptoms, and where they
// come from: with the region's symptom feature on, the day's symptom-diary record ("Symptoms");
// otherwise the latest valid blood-pressure reading. It counts the chosen symptoms for the grids
// (standard ones three to a row, then one section of typed-in ones), for its own lists and for a
// stored reading's. Main thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "data/SymptomInfo.h"
#include "data/Symptoms.h"
#include "platform/db/Object.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/DiaryEntryLists.h"

namespace vantaline {

class SymptomsViewModel : public DiaryItemGrids<SymptomsViewModel,
                                                SymptomInfo,
                                                &BloodPressure::normalSymptoms,
                                                &BloodPressure::manualSymptoms> {
 public:
  // Loads the offered symptoms, then today's record (symptom feature on) or the latest valid
  // reading (off).
  SymptomsViewModel();
  // Nothing loaded (the lists empty): for callers that fill the lists themselves.
  struct Empty {};
  explicit SymptomsViewModel(Empty) {}

  std::vector<SymptomInfo> availableSymptoms;
  std::vector<SymptomInfo> manualSymptoms;
  // The day's symptom record (feature on), as last read or written.
  std::optional<Symptoms> currentSymptoms;
  // The reading whose symptoms are shown (feature off).
  std::optional<BloodPressure> currentReading;
  // The symptoms page's tutorial steps still to show, and the step shown.
  std::optional<TutorialMessageStack<TutorialOverlayDetailItem>> symptomsTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;

  // The next pending tutorial step, or the end of the tutorial ("overlayEnded").
  void getNextTutorialOverlay(TutorialFetchType fetchType, bool isDismissed);

  // The symptom of one dictionary of the "Symptoms" table (title localised).
  static SymptomInfo symptomInfo(const platform::Value& dictionary);
  // The dictionaries of the bundle's "Symptoms" table; empty when missing or malformed.
  static std::vector<platform::Value> symptomDictionaries();
  void loadAvailableSymptoms();
  // The record of the calendar day of `date`: its chosen symptoms flagged, its typed-in symptoms
  // listed. Without a record the flags stay and the typed-in list empties.
  void loadSymptoms(platform::Date forDayOf);
  // The latest valid blood-pressure reading, applied the same way.
  void loadSymptomsForLatestReading();

  // A typed-in item the view has just flipped: ticked, it joins the typed-in list (and, without
  // the symptom feature, the reading's list unless its title is there); unticked, it leaves both.
  void updateManualSymptoms(const SymptomInfo& item);
  // Writes a tapped item (its flag flipped) into the day's record at once (symptom feature on):
  // the record of today, looked up again when none is held, or else a new one holding every
  // offered symptom with its flag and the tapped typed-in item. A failed write drops the held
  // record; a database that cannot be opened writes nothing (logged).
  void saveSymptom(const SymptomInfo& item);

  // The chosen symptom at the position of the chosen grid; none past an end.
  std::optional<SymptomInfo> symptom(int section, int row) const { return itemAt(section, row); }
  // The key of the reading's entry at the position; none past an end.
  static std::optional<std::string> symptom(int section, int row, const BloodPressure& reading) {
    return keyAt(section, row, reading);
  }

  // The position of the first catalogue entry whose key is exactly `key`.
  static std::optional<size_t> indexOfNormalSymptom(const std::string& key,
                                                    const BloodPressure& reading);
  // The position of the first typed entry whose text matches the title
  // (BloodPressure::manualKeyMatches).
  static std::optional<size_t> indexOfManualSymptom(const std::string& title,
                                                    const BloodPressure& reading);
  // The same in what the view model shows: with the symptom feature the day's record, else the
  // reading; none without it.
  std::optional<size_t> indexOfManualSymptom(const std::string& name) const;
  // New unmanaged entries: the reading's typed entries, and a new one for the item unless one
  // matches its title already; empty without a reading.
  static std::vector<ManualSymptom> manualSymptomList(const SymptomInfo& item,
                                                      const std::optional<BloodPressure>& reading);

 private:
  friend DiaryItemGrids;
  static const std::vector<SymptomInfo>& offeredList(const SymptomsViewModel& model) {
    return model.availableSymptoms;
  }
  static const std::vector<SymptomInfo>& typedList(const SymptomsViewModel& model) {
    return model.manualSymptoms;
  }
  // Flags the offered symptoms from the standard entries and lists the typed-in ones.
  void apply(const std::vector<std::pair<std::string, bool>>& standard,
             const std::vector<std::pair<std::string, bool>>& typed);
};

}  // namespace vantaline
