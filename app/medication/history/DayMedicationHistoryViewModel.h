// DayMedicationHistoryViewModel: the model of the day medication screen: the dose entries of the
// selected day ([its start, the next day's start)) of the medications due that day and those with
// intakes that day, deleted ones included; and the change of a dose's state, its time the chosen
// hour and minute on the selected day, sent to the cloud (stored as the answer returns it).
// DayMedicationHistoryCellViewModel: a row's display values; its time of day is shown at the
// offset the intake was recorded with. Main thread only.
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
  // Empty texts, time 0, "unconsumed", created now at the phone's present offset.
  DayMedicationHistoryCellViewModel();
  // "id", "medicineName", "status", "timeZone" as texts and "consumedTime" as an integer; a key
  // missing or of another type keeps the value above.
  explicit DayMedicationHistoryCellViewModel(const platform::Dictionary& dose);
  std::string medicationID;
  std::string medicineName;
  int64_t consumedTime = 0;
  std::string status = "unconsumed";
  int64_t updatedTimestamp = 0;
  // Seconds east of GMT as decimal text ("3600", "-18000").
  std::string timeZone;

  // The intake's time of day (whole seconds) at timeZone's offset, in the user's 12- or 24-hour
  // form.
  std::string consumedTimeText() const;
  // The offset a timeZone text stands for: its leading integer; beyond 18 hours either way (an
  // overflowing number included) or without digits, 0.
  static int offsetSeconds(const std::string& timeZone);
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
  // Fills medicationList for selectedDate, after the cloud's intakes when asked (a failed
  // download still fills it from the store and hands on the error's text).
  void loadMedications(bool fromServer, Completion completion);
  // The stored intake selectedMedicine's "readingId" names; none for a placeholder dose.
  std::optional<MedicationReading> selectedReading() const;
  // The intake dictionary of selectedMedicine with the status at the time's hour and minute on
  // the selected day (its wall clock, whatever daylight saving that day keeps).
  platform::Dictionary intakeRecord(MedicationReadingStatus status, platform::Date time) const;
  // Sends it; an accepted undo of today files the dose's reminder again; the answer goes on, on
  // the main queue.
  void updateIntake(MedicationReadingStatus status, platform::Date time, Answer answer);

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantaline
