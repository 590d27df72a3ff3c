#include "medication/OxygenReminderUseCase.h"

#include "data/BloodOxygen.h"
#include "medication/ReminderDataManager.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"

namespace vantaline {

std::shared_ptr<OxygenReminderUseCase> OxygenReminderUseCase::make() {
  // The data manager lives for the whole process: held without owning.
  std::shared_ptr<VitalDataQueryInterface> vital(std::shared_ptr<void>(),
                                                 &BloodOxygenDataManager::shared());
  return std::make_shared<OxygenReminderUseCase>(std::make_shared<ReminderDataManager>(),
                                                 std::move(vital), ReminderType::oxygen,
                                                 CancelHours::TweleveHours);
}

std::optional<int64_t> OxygenReminderUseCase::latestReadingTimestamp() const {
  if (!vitalQuery_)
    return std::nullopt;
  const std::any latest = vitalQuery_->latestReading();
  if (const auto* reading = std::any_cast<BloodOxygen>(&latest))
    return reading->startDate();
  return std::nullopt;
}

}  // namespace vantaline
