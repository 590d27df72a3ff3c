#include "sync/VitalOperation.h"

#include <algorithm>

#include "base/NotificationExtensions.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchTime.h"
#include "platform/foundation/NotificationCenter.h"
#include "sync/CloudDataManager.h"
#include "sync/VitalDataManager.h"

namespace vantaline {

std::vector<VitalDataCategory> VitalOperation::defaultCategories() {
  using C = VitalDataCategory;
  return {C::bloodPressure, C::sleep,       C::activity, C::activityAH, C::weight,
          C::temperature,   C::bloodOxygen, C::record,   C::ekg};
}

void VitalOperation::main() {
  if (!beginMain())
    return;
  syncNextCategory();
}

bool VitalOperation::upload(VitalDataCategory category, std::function<void()> completion) {
  using C = VitalDataCategory;
  auto next = [completion](const platform::Dictionary&) { completion(); };
  switch (category) {
    case C::bloodPressure:
      platform::DispatchQueue::main()->asyncAfter(
          platform::DispatchTime::now() + 1.0, [completion] {
            CloudDataManager::uploadVitalData(
                VitalDataCategory::bloodPressure, [completion](const platform::Dictionary&) {
                  VitalDataManager::shared().postDataChangedNotifications(
                      {VitalDataCategory::bloodPressure});
                  completion();
                });
          });
      return true;
    case C::weight:
      CloudDataManager::uploadVitalData(C::weight, [completion](const platform::Dictionary&) {
        VitalDataManager::shared().postDataChangedNotifications({VitalDataCategory::weight});
        completion();
      });
      return true;
    case C::sleep:
    case C::activity:
    case C::record:
    case C::activityAH:
    case C::ppwData:
      CloudDataManager::uploadVitalData(category, next);
      return true;
    case C::ekg:
      CloudDataManager::uploadEKG(next);
      return true;
    case C::bloodOxygen:
      CloudDataManager::uploadBloodOxygen(next);
      return true;
    case C::temperature:
      CloudDataManager::uploadTemperature(next);
      return true;
    default:
      return false;
  }
}

void VitalOperation::syncNextCategory() {
  // Categories without an upload of their own are passed over.
  while (true) {
    if (vitalCategoryArray.empty()) {
      platform::DispatchQueue::main()->async([] {
        platform::NotificationCenter::defaultCenter().post(notificationname::vitalSyncCompleted());
      });
      setState(OperationState::finished);
      platform::DispatchQueue::main()->async([] {
        auto database = platform::db::Database::open();
        if (!database)
          return;
        reportUnsyncedData(makeUnsyncedDataErrorUseCases(*database));
      });
      return;
    }
    if (isCancelled()) {
      setState(OperationState::finished);
      return;
    }
    VitalDataCategory first = vitalCategoryArray.front();
    std::erase(vitalCategoryArray, first);
    if (upload(first, [op = self<VitalOperation>()] { op->syncNextCategory(); }))
      return;
  }
}

std::map<VitalDataCategory, UnsyncedDataErrorUseCase> VitalOperation::makeUnsyncedDataErrorUseCases(
    const std::shared_ptr<platform::db::Database>& database) {
  std::map<VitalDataCategory, UnsyncedDataErrorUseCase> useCases;
  for (auto category : defaultCategories())
    if (auto useCase = makeUnsyncedDataErrorUseCase(category, database))
      useCases.emplace(category, *useCase);
  return useCases;
}

size_t VitalOperation::reportUnsyncedData(
    const std::map<VitalDataCategory, UnsyncedDataErrorUseCase>& useCases) {
  size_t recorded = 0;
  for (const auto& [category, useCase] : useCases) {
    auto error = useCase.check();
    if (!error)
      continue;
    std::string message = error->localizedDescription();
    LogManager::addError(
        platform::Error("UnsyncedDataError", 0,
                        platform::Value(platform::Dictionary{{"NSLocalizedDescription", message}})),
        message);
    ++recorded;
  }
  return recorded;
}

void SyncAllVitalOperation::main() {
  if (!beginMain())
    return;
  if (isAppleHeathData) {
    CloudDataManager::syncAllReadings(
        VitalDataCategory::bloodPressure, false, true,
        [op = self<SyncAllVitalOperation>()](const platform::Dictionary&) {
          op->setState(OperationState::finished);
        });
    return;
  }
  syncNextCategory();
}

void SyncAllVitalOperation::syncNextCategory() {
  using C = VitalDataCategory;
  // Only blood pressure and weight are held back as history; other categories are passed over.
  std::erase_if(vitalCategoryArray, [](C c) { return c != C::bloodPressure && c != C::weight; });
  if (vitalCategoryArray.empty() || isCancelled()) {
    setState(OperationState::finished);
    return;
  }
  C first = vitalCategoryArray.front();
  std::erase(vitalCategoryArray, first);
  CloudDataManager::syncAllReadings(
      first, true, false, [op = self<SyncAllVitalOperation>()](const platform::Dictionary&) {
        op->syncNextCategory();
      });
}

}  // namespace vantaline
