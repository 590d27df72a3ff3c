// SynchronizationManager: decides when which synchronisation job runs. It owns the reachability
// monitor and the operation queues and offers one entry point per kind of data; each builds the
// jobs of the kind, puts them on the kind's queue and avoids piling up duplicates. Nothing goes up
// or down for a user who is not a cloud user (the CloudUser feature is asked first; a missing
// feature counts as not enabled), with the exceptions each entry point names.
//
// Every entry point returns at once; the work runs on the queues. Looking at a queue and adding
// to it happen in one step under the manager's lock, so entry points may be called from any
// thread. The vital and sync-all queues run one job at a time: uploads and downloads of vitals
// never overlap. Losing the network cancels the vital, profile, sync-all and health-store sync-all
// queues; its return runs the pending upload, then the full synchronisation.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"
#include "network/RequestTypeProtocol.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Value.h"
#include "platform/net/NetworkReachabilityManager.h"

namespace vantaline {

class EKGRecord;
class VitalGetOperation;
enum class EKGFileType;

class SynchronizationManager {
 public:
  static SynchronizationManager& shared();

  // The general network's monitor; none when it could not be made.
  std::shared_ptr<platform::net::NetworkReachabilityManager> reachabilityManager;
  std::shared_ptr<platform::OperationQueue> vitalOperationQueue;
  std::shared_ptr<platform::OperationQueue> profileOperationQueue;
  std::shared_ptr<platform::OperationQueue> deviceOperationQueue;
  std::shared_ptr<platform::OperationQueue> medicationDetailOperationQueue;
  std::shared_ptr<platform::OperationQueue> medicationImageOperationQueue;
  std::shared_ptr<platform::OperationQueue> medicationTrackingOperationQueue;
  std::shared_ptr<platform::OperationQueue> appleHealthOperationQueue;
  std::shared_ptr<platform::OperationQueue> symptomOperationQueue;
  std::shared_ptr<platform::OperationQueue> ekgFileDownloadOperationQueue;
  std::shared_ptr<platform::OperationQueue> ekgFileUploadOperationQueue;
  std::shared_ptr<platform::OperationQueue> ekgImageFileUploadOperationQueue;
  std::shared_ptr<platform::OperationQueue> syncAllVitalOperationQueue;
  std::shared_ptr<platform::OperationQueue> syncAllBPAppleHealthOperationQueue;
  std::shared_ptr<platform::OperationQueue> reminderOperationQueue;

  // The monitor's listener: not reachable (or no monitor, or the monitor says so now) cancels the
  // four queues; unknown only logs; reachable runs the pending upload, then the full sync.
  void handleReachabilityChange(platform::net::NetworkReachabilityManager::Status status);

  void startFullSync();
  void uploadPendingChanges();
  void syncProfile();
  void syncVitalData(const std::vector<VitalDataCategory>& categories, HTTPMethod httpMethod);
  void syncAllVitalData(const std::vector<VitalDataCategory>& categories);
  void syncSymptoms(HTTPMethod httpMethod);
  void syncReminders(HTTPMethod httpMethod);
  void syncRemindersAndMedicationDetails(HTTPMethod httpMethod);
  void syncReminderSettings();
  void syncMedicationDetails();
  void syncMedicationTracking(HTTPMethod httpMethod);
  void syncDailyTags();
  // Cancels every job of the device queue and adds a new device upload, unless the user is a
  // full-offline user.
  void syncDevices();
  // Cancels every job of the vital, profile, sync-all and health-store sync-all queues.
  void cancelCloudQueues();
  // Cancels every job of every queue (at sign-out): a running job stops before its next request.
  void cancelAllQueues();

  // The cloud gate: the CloudUser feature exists and is enabled.
  static bool isCloudUser();
  // Routes the vital data manager's upload requests (pending data, pending reading updates,
  // pulse-wave data) to this manager; its other answers stay those installed before.
  static void installVitalDataServices();
  // Gives the ECG data manager the file downloads, image uploads and the PDF protection request.
  static void installECGTransfers();

  // --- ECG files and the health store ---
  // Each adds a download of that file of the record dictionary (its description under
  // "enhancedFile", "jkwFile" or "audioFile", the address under its "url") to the ECG download
  // queue; nothing when the record has no such description. No gate, no duplicate check.
  void downloadEnhancedFile(const platform::Dictionary& record);
  void downloadOriginalFile(const platform::Dictionary& record);
  void downloadAudioFile(const platform::Dictionary& record);
  // For each uploaded record dictionary with a "uuid" whose stored recording lacks the cloud
  // description of either recording file: an upload of its files on the ECG upload queue.
  void uploadECGFiles(const platform::Array& records);
  // One image upload per recording on the ECG image queue; the completion runs once on the main
  // queue after every one has reported back (at once for none).
  void uploadECGImages(const std::vector<EKGRecord>& records, std::function<void()> completion);
  // With a health store the user linked the app with: the imports of activity, body mass and,
  // where the region offers them, oxygen and temperature (the new temperatures then go up), the
  // store's observer queries, and the watches of every vital's export.
  void startHealthAppSync();
  // The observer queries of steps, distance, energy and body mass (when steps and distance may be
  // read and protected data is available); each change imports and then starts the upload below.
  void registerHealthAppObservers();
  // With the cloud gate open and health-store activity days waiting: their upload, unless one
  // waits or runs.
  void startHealthAppOperation();
  // With at least one source (a bundle identifier each): the blood-pressure import from those
  // sources, "healthAppDataTransferStartAction" first; when it stored readings, a cloud user's
  // upload of them. The completion gets whether anything was stored.
  void importBloodPressureFromHealthApp(const std::vector<std::optional<std::string>>& sources,
                                        std::function<void(bool)> completion);
  // With the cloud gate open and unsynced temperature readings: their upload (POST).
  void syncPendingTemperatures();
  // With the cloud gate open: the upload of the stored pulse-wave data sets.
  void uploadPulseWaveData();

  struct PendingKinds {
    bool hasDownload = false;
    bool hasUpload = false;
  };
  // Over every job the queue still holds; the vital, reminder and symptom queues know their
  // download and upload kinds, any other queue answers both false.
  PendingKinds pendingOperationKinds(const std::shared_ptr<platform::OperationQueue>& queue) const;

 private:
  SynchronizationManager();
  void resetForTesting();
  std::shared_ptr<VitalGetOperation> makeVitalGetOperationLocked(
      const std::vector<VitalDataCategory>& categories);
  void enqueueAfterLastLocked(const std::shared_ptr<platform::Operation>& op,
                              const std::shared_ptr<platform::OperationQueue>& queue);
  void downloadFile(const platform::Dictionary& record, EKGFileType type);
  template <typename Upload, typename Download>
  void syncPairedKindLocked(const std::shared_ptr<platform::OperationQueue>& queue,
                            HTTPMethod httpMethod);

  // Held while an entry point looks at a queue and adds to it.
  mutable std::recursive_mutex mutex_;
};

}  // namespace vantaline
