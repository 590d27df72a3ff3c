#include "medication/MeasurementReminderUseCases.h"

#include "medication/OxygenReminderUseCase.h"
#include "medication/ReminderDataManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/temperature/TemperatureDataManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace {

// The data managers live for the whole process: held without owning.
template <typename Manager>
std::shared_ptr<VitalDataQueryInterface> unowned(Manager& manager) {
  return std::shared_ptr<VitalDataQueryInterface>(std::shared_ptr<void>(), &manager);
}

}  // namespace

std::map<ReminderType, std::shared_ptr<ReminderUseCaseInterface>> makeReminderUseCases() {
  auto reminders = std::make_shared<ReminderDataManager>();
  return {
      {ReminderType::measure, std::make_shared<BloodPressureReminderUseCase>(
                                  reminders, unowned(BloodPressureDataManager::shared()),
                                  ReminderType::measure, CancelHours::FourHours)},
      {ReminderType::weight,
       std::make_shared<WeightReminderUseCase>(reminders, unowned(WeightDataManager::shared()),
                                               ReminderType::weight, CancelHours::TweleveHours)},
      {ReminderType::oxygen, OxygenReminderUseCase::make()},
      {ReminderType::temperature, std::make_shared<TemperatureReminderUseCase>(
                                      reminders, unowned(TemperatureDataManager::shared()),
                                      ReminderType::temperature, CancelHours::TweleveHours)},
  };
}

}  // namespace vantaline
