// SynchronizationOperation: the base of the background synchronisation jobs. Each job starts one
// cloud operation in main() and stays executing, holding its place on its queue, until that
// operation reports back; a queue limited to one operation runs its jobs strictly one after the
// other. A job cancelled before it starts finishes without running. The state may be set from any
// thread; the operation finishes exactly once.
//
// VitalGetOperation downloads its categories one after the other and posts "vitalSyncCompleted"
// when the list is used up. The single-request jobs (DailyTagsOperation, SymptomGetOperation,
// SymptomOperation, MyReminderOperation, MedicationTrackingOperation, MedicationDetailOperation)
// finish when their one call reports back.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/AsyncOperation.h"
#include "platform/foundation/Value.h"
#include "sync/VitalDataCategory.h"

namespace vantaline {

class SynchronizationOperation : public platform::AsyncOperation {
 public:
  enum class OperationState { ready, executing, finished, cancelled };
  // "ready", "executing", "finished", "cancelled".
  static std::string rawValue(OperationState state);
  // "is" + the raw value with its first letter upper case ("isExecuting").
  static std::string keyPath(OperationState state);

  OperationState state() const { return state_.load(); }
  // Stores the state; finished also ends the operation on its queue (once).
  void setState(OperationState state);

  void start() override;

 protected:
  // The common first steps of main(): a cancelled operation finishes (false); otherwise the state
  // becomes executing (true).
  bool beginMain();
  // This operation, kept alive by the completions of its job.
  template <typename T>
  std::shared_ptr<T> self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

 private:
  std::atomic<OperationState> state_{OperationState::ready};
};

class VitalGetOperation : public SynchronizationOperation {
 public:
  // bloodPressure, sleep, activity, activityAH, weight, temperature, bloodOxygen, record, ekg,
  // sivaro. The creator may replace it before the operation is queued.
  std::vector<VitalDataCategory> vitalCategoryArray = defaultCategories();
  static std::vector<VitalDataCategory> defaultCategories();
  // Whether the category has a paged download (the ten of the default list).
  static bool hasDownload(VitalDataCategory category);

  void main() override;

 private:
  void downloadNext();
};

// Sends every unsynced device record, each in its own request; a device is marked synced when
// its answer carries "success" true. The operation finishes when the first answer has been
// handled (the other requests go on), at once when no device waits.
class DeviceOperation : public SynchronizationOperation {
 public:
  void main() override;
};

// An operation whose job is one cloud call that takes a completion.
class SingleCallSyncOperation : public SynchronizationOperation {
 public:
  void main() override;

 protected:
  virtual void run(std::function<void(const platform::Dictionary&)> done) = 0;
};

// CloudDataManager::downloadSymptoms.
class SymptomGetOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// CloudDataManager::uploadVitalData with symptom.
class SymptomOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// CloudDataManager::uploadVitalData with reminder.
class MyReminderOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// CloudDataManager::syncUserTags: the daily tags, both ways.
class DailyTagsOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// CloudDataManager::uploadVitalData with medicationReading: the pending intake records, 100 a
// request, until none is left or an answer fails.
class MedicationTrackingOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// CloudDataManager::downloadMedicationDetails.
class MedicationDetailOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

}  // namespace vantaline
