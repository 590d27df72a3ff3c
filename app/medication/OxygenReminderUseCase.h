// OxygenReminderUseCase: the blood-oxygen entry of the measurement-reminder table: its last
// reading date is the start of the latest valid blood-oxygen reading.
#pragma once

#include "medication/ReminderUseCaseInterface.h"

namespace vantaline {

class OxygenReminderUseCase : public ReminderUseCaseInterface {
 public:
  // The table's entry: the reminder records, the blood-oxygen data manager, kind oxygen and the
  // 12-hour window.
  static std::shared_ptr<OxygenReminderUseCase> make();

  OxygenReminderUseCase(std::shared_ptr<ReminderDataManager> reminderQuery,
                        std::shared_ptr<VitalDataQueryInterface> vitalQuery,
                        ReminderType reminderType,
                        CancelHours reminderCancelHour)
      : reminderQuery_(std::move(reminderQuery)),
        vitalQuery_(std::move(vitalQuery)),
        reminderType_(reminderType),
        reminderCancelHour_(reminderCancelHour) {}

  std::shared_ptr<ReminderDataManager> reminderQuery() const override { return reminderQuery_; }
  std::shared_ptr<VitalDataQueryInterface> vitalQuery() const override { return vitalQuery_; }
  // The startDate of vitalQuery's latest reading when it is a blood-oxygen reading; none
  // otherwise (or without a vitalQuery).
  std::optional<int64_t> latestReadingTimestamp() const override;
  ReminderType reminderType() const override { return reminderType_; }
  CancelHours reminderCancelHour() const override { return reminderCancelHour_; }

 private:
  std::shared_ptr<ReminderDataManager> reminderQuery_;
  std::shared_ptr<VitalDataQueryInterface> vitalQuery_;
  ReminderType reminderType_;
  CancelHours reminderCancelHour_;
};

}  // namespace vantaline
