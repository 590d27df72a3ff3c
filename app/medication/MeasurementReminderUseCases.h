// The measurement-reminder use cases of blood pressure, weight and temperature: each ties a
// reminder kind to the data manager of its readings and to the window after a reading within
// which a due reminder of that kind is skipped.
#pragma once

#include <any>
#include <map>
#include <memory>

#include "data/Temperature.h"
#include "data/Weight.h"
#include "medication/ReminderUseCaseInterface.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/VitalDataQueryInterface.h"

namespace vantaline {

// A use case whose latest reading is the vital query's answer when that is a `Reading`.
template <typename Reading>
class VitalReminderUseCase : public ReminderUseCaseInterface {
 public:
  VitalReminderUseCase(std::shared_ptr<ReminderDataManager> reminderQuery,
                       std::shared_ptr<VitalDataQueryInterface> vitalQuery,
                       ReminderType reminderType,
                       CancelHours reminderCancelHour)
      : reminderQuery_(std::move(reminderQuery)),
        vitalQuery_(std::move(vitalQuery)),
        reminderType_(reminderType),
        reminderCancelHour_(reminderCancelHour) {}

  std::shared_ptr<ReminderDataManager> reminderQuery() const override { return reminderQuery_; }
  std::shared_ptr<VitalDataQueryInterface> vitalQuery() const override { return vitalQuery_; }
  // The startDate of the latest reading; none without one, for an answer of another kind, or
  // without a vital query.
  std::optional<int64_t> latestReadingTimestamp() const override {
    if (!vitalQuery_)
      return std::nullopt;
    const std::any latest = vitalQuery_->latestReading();
    if (const auto* reading = std::any_cast<Reading>(&latest))
      return reading->startDate();
    return std::nullopt;
  }
  ReminderType reminderType() const override { return reminderType_; }
  CancelHours reminderCancelHour() const override { return reminderCancelHour_; }

 private:
  std::shared_ptr<ReminderDataManager> reminderQuery_;
  std::shared_ptr<VitalDataQueryInterface> vitalQuery_;
  ReminderType reminderType_;
  CancelHours reminderCancelHour_;
};

using BloodPressureReminderUseCase = VitalReminderUseCase<BloodPressure>;
using WeightReminderUseCase = VitalReminderUseCase<Weight>;
using TemperatureReminderUseCase = VitalReminderUseCase<Temperature>;

// The use cases the skip logic holds, one per kind a reading can satisfy: measure (4 hours),
// weight, oxygen and temperature (12 hours each), over the shared data managers.
std::map<ReminderType, std::shared_ptr<ReminderUseCaseInterface>> makeReminderUseCases();

}  // namespace vantaline
