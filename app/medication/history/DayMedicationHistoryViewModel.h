// DayMedicationHistoryViewModel: the model of the day medication screen: the dose entries of the
// selected day ([its start, the next day's start)) of the medications due that day and those with
// intakes that day, deleted ones included; and the change of a dose's state, its time the chosen
// hour and minute on the selected day, sent to the cloud (stored as the answer returns it).
// DayMedicationHistoryCellViewModel: a row's display values. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "medication/MedicationReading.h"
#include "medication/MyDayView.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class DayMedicationHistoryCellViewModel {
 public:
  explicit DayMedicationHistoryCellViewModel(const platform::Dictionary& dose);
  std::string medicationID;
  std::string medicineName;
  int64_t consumedTime = 0;
  std::string status = "unconsumed";
  std::string timeZone;
};

class DayMedicationHistoryViewModel {
 public:
  using Completion = std::function<void(const std::optional<std::string>& errorMessage)>;
  using Answer = std::function<void(const platform::Dictionary& answer,
                                    std::optional<MedicationReadingStatus> status)>;

  platform::Array medicationList;
  platform::Date selectedDate;
  platform::Dictionary selectedMedicine;
  std::optional<MedicationOverlayViewType> currentMedicationOverlayViewType;
  MedicationReadingStatus selectedMedicineStatus = MedicationReadingStatus::consumed;

  DayMedicationHistoryViewModel();
  // Fills medicationList for selectedDate, after the cloud's intakes when asked.
  void loadDayMedications(bool fetchFromCloud, Completion completion);
  // The intake dictionary of selectedMedicine with the status at the time's hour and minute on
  // the selected day.
  platform::Dictionary intakeRecord(MedicationReadingStatus status, platform::Date time) const;
  // Sends it; an accepted undo of today files the dose's reminder again; the answer goes on.
  void updateIntake(MedicationReadingStatus status, platform::Date time, Answer answer);

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantaline
