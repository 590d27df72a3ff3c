// SynchronizationOperation: the base of the background synchronisation jobs. Each job starts one
// cloud operation in main() and stays executing, holding its place on its queue, until that
// operation reports back; a queue limited to one operation runs its jobs strictly one after the
// other. A job cancelled before it starts finishes without running. The state may be set from any
// thread; the operation finishes exactly once.
//
// VitalGetOperation downloads its categories one after the other and posts "vitalSyncCompleted"
// when the list is used up. The single-request jobs (DailyTagsOperation, SymptomGetOperation,
// SymptomOperation, MyReminderOperation, MedicationTrackingOperation, MedicationDetailOperation)
// finish when their one call reports back; so do the reminder and profile jobs, which choose
// between an upload and a download first.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"
#include "platform/dispatch/AsyncOperation.h"
#include "platform/foundation/Value.h"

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
  // The categories not yet started; may be asked from any thread while the operation runs.
  std::vector<VitalDataCategory> remainingCategories() const;

 private:
  void downloadNext();
  // Guards vitalCategoryArray once the operation has started.
  mutable std::mutex listMutex_;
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

// CloudDataManager::uploadVitalData with activityAH: the days read from the health store; finishes
// when the upload reports back, whatever it says.
class HealthAppOperation : public SingleCallSyncOperation {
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

// CloudDataManager::downloadMedicationReadings: the intake records, page by page; finishes when
// the download reports back, whatever it says.
class MedicationTrackingGetOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// CloudDataManager::downloadMedicationDetails.
class MedicationDetailOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// --- Reminder and profile jobs ---

// CloudDataManager::downloadReminders; finishes when the download reports back, whatever it says.
class MyReminderGetOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// The reminder settings: uploaded when some changed since the last upload, else downloaded and
// stored. Then, unless an active watch-type monitor does the reminding, the older-style reminder
// notifications are removed and planned again; the operation finishes without waiting for that.
class ReminderOperation : public SingleCallSyncOperation {
 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

// The profile: uploaded when something of it is unsynced, else downloaded and stored; then the
// daily tags waiting for upload go up through the user-tag synchronisation, and the operation
// finishes with the profile's answer.
class ProfileOperation : public SingleCallSyncOperation {
 public:
  // What a caller changes in the body built from the stored records, just before it is sent.
  using BodyAmendment = std::function<void(platform::Dictionary&)>;
  // Every upload of the profile: the body carries every section this phone holds, so first the
  // cloud's copy comes down (a section another phone changed is taken over, one waiting here
  // stays). Then the body is built from what is stored, amended, and sent as the save-user
  // request with the consent-platform flag; the answer goes through the profile-upload handling
  // to the completion. The cloud's copy unanswered, its answer goes to the completion and
  // nothing is sent. Without a profile the completion gets {"success": false} and nothing is
  // sent.
  static void uploadProfile(BodyAmendment amend,
                            bool consentFlag,
                            std::function<void(const platform::Dictionary&)> completion);
  // The selected region uses the consent platform and the user default "onetrustenabled" is true.
  static bool consentFlag();

 protected:
  void run(std::function<void(const platform::Dictionary&)> done) override;
};

}  // namespace vantaline
