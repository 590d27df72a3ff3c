// MyDayViewModel: the model behind the medication tab's "My day" page: today's doses of every
// schedule due today (one per stored intake, else one per planned dose), the change of a dose's
// state sent to the cloud (nothing is stored before the answer: the answer's intakes are), and
// today's reminders kept in step: those of doses already taken are withdrawn, the one of an undone
// dose is put back. Today is [local midnight, next local midnight). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "medication/MedicationReading.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MyDayView;

class MyDayViewModel {
 public:
  using FetchCompletion = std::function<void(const std::optional<std::string>& errorMessage)>;
  // The status asked for, the dose and the web answer, on the main queue.
  using IntakeAnswer = std::function<void(MedicationReadingStatus status,
                                          const platform::Dictionary& dose,
                                          const platform::Dictionary& answer)>;

  // Loads today's doses from the database.
  MyDayViewModel();

  // Today's dose dictionaries in display order.
  platform::Array medicineList;
  // The dose whose state is being changed.
  platform::Dictionary selectedMedicine;

  // Rebuilds today's list, from the cloud's intakes of today first when asked. A refused download
  // hands its text to the completion and keeps the list; otherwise the list is rebuilt on the main
  // queue before the completion runs.
  void fetchData(bool fromServer, FetchCompletion completion = nullptr);
  // Rebuilds the list for [from, to) ms and withdraws today's reminders of doses already taken.
  void loadDay(int64_t from, int64_t to);
  // "My day - <date>"; none for an empty day.
  std::optional<std::string> dayTitle() const;
  // The stored intake of the selected dose, when it has one.
  std::optional<MedicationReading> selectedReading() const;
  // The intake dictionary sent for the selected dose and the status.
  platform::Dictionary intakeRecord(MedicationReadingStatus status) const;
  // Sends the selected dose's new state; the answer goes to the view's finishIntakeUpdate.
  void updateIntake(MedicationReadingStatus status,
                    const std::weak_ptr<MyDayView>& view,
                    const platform::Dictionary& dose);
  void updateIntake(MedicationReadingStatus status,
                    const platform::Dictionary& dose,
                    IntakeAnswer answer);
  // Files today's reminder of the undone dose again, when its time is still ahead: the reminders
  // are filed afresh from the stored intakes, within the medication's dates; nothing for a
  // deleted medication or a time the paired watch delivers.
  static void rescheduleReminder(const platform::Dictionary& dose);
  // A taken dose paired with a reminder time.
  static bool isConsumedDoseWithReminder(const platform::Dictionary& dose);

 private:
  // Answers that come after the model went away are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantaline
