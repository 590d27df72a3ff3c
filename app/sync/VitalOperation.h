// VitalOperation uploads the unsynced records of its categories, one category after the other,
// posts "vitalSyncCompleted" when the list is done and then checks, on the main queue, whether
// records of the nine vital categories are still unsynced (each finding is recorded as an error).
// SyncAllVitalOperation uploads the readings held back as history (blood pressure, then weight)
// with the sync-all request, or, in its Apple Health form, the blood-pressure readings taken from
// the health store. A category without an upload of its own is passed over. A cancelled
// operation finishes at its next step; an upload under way runs to its end.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "sync/SynchronizationOperation.h"
#include "sync/UnsyncedDataError.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class VitalOperation : public SynchronizationOperation {
 public:
  // bloodPressure, sleep, activity, activityAH, weight, temperature, bloodOxygen, record, ekg.
  std::vector<VitalDataCategory> vitalCategoryArray = defaultCategories();
  static std::vector<VitalDataCategory> defaultCategories();

  void main() override;
  void syncNextCategory();
  // The category's upload; false (nothing started, no completion) when it has none.
  static bool upload(VitalDataCategory category, std::function<void()> completion);

  static std::map<VitalDataCategory, UnsyncedDataErrorUseCase> makeUnsyncedDataErrorUseCases(
      const std::shared_ptr<platform::db::Database>& database);
  // Runs each check and records each error found; answers how many were recorded.
  static size_t reportUnsyncedData(
      const std::map<VitalDataCategory, UnsyncedDataErrorUseCase>& useCases);
};

class SyncAllVitalOperation : public SynchronizationOperation {
 public:
  std::vector<VitalDataCategory> vitalCategoryArray{VitalDataCategory::bloodPressure,
                                                    VitalDataCategory::weight};
  bool isAppleHeathData = false;

  void main() override;
  void syncNextCategory();
};

}  // namespace vantaline
