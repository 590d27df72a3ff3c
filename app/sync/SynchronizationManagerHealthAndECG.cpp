// SynchronizationManager: the entry points that move ECG files and images and that tie the health
// store's imports and exports into the synchronisation.
#include "base/NotificationExtensions.h"
#include "data/EKGRecord.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGFileObject.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "health/HealthAppManager.h"
#include "network/VitalDataRequestType.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/health/HealthStore.h"
#include "platform/net/HttpSession.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/EKGBaseViewController.h"
#include "sync/CloudDataManager.h"
#include "sync/EKGFileOperations.h"
#include "sync/EKGFileUploadOperation.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
#include "sync/VitalOperation.h"
#include "ui/Localization.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace vantaline {

// The description is looked up under the key recordKey() gives for the type, and a record without
// a dictionary there queues nothing. The job gets the whole record, not just that description. A
// description whose "url" is no text still queues a job; only fileUrl then keeps its initial
// value.
void SynchronizationManager::downloadFile(const platform::Dictionary& record, EKGFileType type) {
  const platform::Dictionary* entry = record[recordKey(type)].asDictionary();
  if (!entry)
    return;
  auto op = std::make_shared<EKGFileDownloadOperation>();
  op->ekgRecord = record;
  op->fileType = type;
  if (const std::string* url = (*entry)["url"].asString())
    op->fileUrl = *url;
  // Taken only once the job is complete, so the lock covers nothing but the change to the queue.
  std::lock_guard lock(mutex_);
  ekgFileDownloadOperationQueue->addOperation(op);
}

void SynchronizationManager::downloadEnhancedFile(const platform::Dictionary& record) {
  downloadFile(record, EKGFileType::enhancedFile);
}

void SynchronizationManager::downloadOriginalFile(const platform::Dictionary& record) {
  downloadFile(record, EKGFileType::originalFile);
}

void SynchronizationManager::downloadAudioFile(const platform::Dictionary& record) {
  downloadFile(record, EKGFileType::audioFile);
}

// Works from two sources: the caller's dictionaries name the recordings, and the local database
// tells what the cloud already has. If the database cannot be opened, nothing is queued.
void SynchronizationManager::uploadECGFiles(const platform::Array& records) {
  auto database = platform::db::Database::open();
  if (!database)
    return;
  for (const platform::Value& value : records) {
    const platform::Dictionary* record = value.asDictionary();
    // Entries that are no dictionary or carry no text "uuid" are skipped, and the rest of the list
    // still goes through.
    const std::string* uuid = record ? (*record)["uuid"].asString() : nullptr;
    if (!uuid)
      continue;
    auto stored = EKGRecord::find(*uuid, **database);
    // Both descriptions must be present to skip a recording. One with only its original file
    // described is still queued, as is one with neither; a uuid with no stored recording is passed
    // over.
    if (!stored || (stored->originalFile() && stored->enhancedFile()))
      continue;
    auto op = std::make_shared<EKGFileUploadOperation>();
    op->ekgRecord = *record;
    // Locked anew for each record and released at the end of the pass, so no database lookup
    // happens while other entry points wait for the manager.
    std::lock_guard lock(mutex_);
    ekgFileUploadOperationQueue->addOperation(op);
  }
}

// Counts the jobs with a dispatch group: three records make three enter() calls, and the
// completion is due after the third leave(). Each job therefore has to call its own completion
// exactly once, or the caller's never runs.
void SynchronizationManager::uploadECGImages(const std::vector<EKGRecord>& records,
                                             std::function<void()> completion) {
  auto group = std::make_shared<platform::DispatchGroup>();
  for (const auto& record : records) {
    // Must come before the job is queued. A job that finished first would call leave() on a group
    // it had not entered.
    group->enter();
    auto op = std::make_shared<EKGImageUploadOperation>();
    op->ekgRecord = record.uploadDictionary();
    op->completion = [group](const platform::Dictionary&) { group->leave(); };
    std::lock_guard lock(mutex_);
    ekgImageFileUploadOperationQueue->addOperation(op);
  }
  // Registered after the loop, because a group with nothing entered counts as done at once. That
  // is also how an empty list reaches its completion.
  group->notify(platform::DispatchQueue::main(), [group, completion = std::move(completion)] {
    if (completion)
      completion();
  });
}

void SynchronizationManager::startHealthAppSync() {
  auto& health = HealthAppManager::shared();
  if (!platform::health::HealthStore::isHealthDataAvailable() || !health.healthKitStore() ||
      !HealthAppManager::isAuthorised())
    return;
  // Each import only schedules its read: they run side by side.
  health.importActivity([] { SynchronizationManager::shared().startHealthAppOperation(); });
  health.importBodyMass(nullptr);
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // Points into settings, which must stay in scope as long as devices is used. Without a selected
  // region or a devices configuration it is null, and both optional imports are left out.
  const auto* devices =
      settings && settings->devicesConfiguration ? &*settings->devicesConfiguration : nullptr;
  if (devices && devices->isOxygenAvailable)
    health.importOxygenSaturation(nullptr);
  if (devices && devices->isTemperatureAvailable)
    health.importBodyTemperature(
        [] { SynchronizationManager::shared().syncPendingTemperatures(); });
  registerHealthAppObservers();
  // New readings of every vital go the other way as soon as they are stored (each manager keeps
  // one watch, replaced at every start).
  health.startObservingAll();
}

void SynchronizationManager::registerHealthAppObservers() {
  using T = platform::health::SampleTypeIdentifier;
  if (!HealthAppManager::isAuthorised())
    return;
  // Both permissions are read now and captured by value; the availability answer arrives through a
  // callback and uses them as they were at this point.
  const bool steps = HealthAppManager::isSharingAuthorised(T::stepCount);
  const bool distance = HealthAppManager::isSharingAuthorised(T::distanceWalkingRunning);
  HealthAppManager::checkProtectedDataAvailable(
      platform::health::identifierText(T::stepCount), [steps, distance](bool available) {
        // Called for either answer: available is handed on as an argument, not tested here.
        HealthAppManager::shared().registerObserverQueries(available, steps, distance, [] {
          SynchronizationManager::shared().startHealthAppOperation();
        });
      });
}

void SynchronizationManager::startHealthAppOperation() {
  if (!isCloudUser())
    return;
  // Looked up before the lock is taken, so the manager is not held during the query.
  if (ActivityDataManager::shared().activitiesForUpload(-1, true).empty())
    return;
  std::lock_guard lock(mutex_);
  // If two observers report changes close together, the first call queues a job and the second
  // finds it unfinished and returns. Finished jobs the queue still lists do not block a new one.
  for (const auto& op : appleHealthOperationQueue->operations())
    if (std::dynamic_pointer_cast<HealthAppOperation>(op) && !op->isFinished())
      return;
  // Reached only when no unfinished HealthAppOperation was found, so this cannot cancel a running
  // upload of that kind.
  appleHealthOperationQueue->cancelAllOperations();
  appleHealthOperationQueue->addOperation(std::make_shared<HealthAppOperation>());
}

void SynchronizationManager::importBloodPressureFromHealthApp(
    const std::vector<std::optional<std::string>>& sources,
    std::function<void(bool)> completion) {
  // With no sources the call ends here: no notification is posted and the completion is not
  // called.
  if (sources.empty())
    return;
  auto& health = HealthAppManager::shared();
  health.isSyncing = true;
  platform::NotificationCenter::defaultCenter().post(
      notificationname::healthAppDataTransferStartAction());
  health.importBloodPressureReadings(sources, [completion = std::move(completion)](bool stored) {
    auto& sync = SynchronizationManager::shared();
    if (stored && sync.isCloudUser()) {
      auto op = std::make_shared<SyncAllVitalOperation>();
      op->isAppleHeathData = true;
      // Cancelling and adding share one lock, so a newer import replaces the queued upload instead
      // of standing beside it. The lock ends with this block, before the caller's completion runs,
      // which may then call the manager freely.
      std::lock_guard lock(sync.mutex_);
      sync.syncAllBPAppleHealthOperationQueue->cancelAllOperations();
      sync.syncAllBPAppleHealthOperationQueue->addOperation(op);
    }
    if (completion)
      completion(stored);
  });
}

void SynchronizationManager::syncPendingTemperatures() {
  if (!isCloudUser())
    return;
  // Spares the vital queue a job when no reading waits.
  if (TemperatureDataManager::shared().fetchUnsyncedReadings(-1, false, false).empty())
    return;
  syncVitalData({VitalDataCategory::temperature}, HTTPMethod::post);
}

void SynchronizationManager::uploadPulseWaveData() {
  if (isCloudUser())
    CloudDataManager::uploadPPWData();
}

}  // namespace vantaline

namespace vantaline {

// Connects the ECG classes to the synchronisation by handing them callbacks, so they need not call
// the manager directly. The callbacks look up the shared objects each time they run and hold no
// reference to them. Each set is passed on whole, in a single call.
void SynchronizationManager::installECGTransfers() {
  EKGDataTransfers transfers;
  transfers.downloadFile = [](const platform::Dictionary& record, EKGFileType type) {
    SynchronizationManager::shared().downloadFile(record, type);
  };
  transfers.uploadEKGImages = [](const std::vector<EKGRecord>& records,
                                 std::function<void()> completion) {
    SynchronizationManager::shared().uploadECGImages(records, std::move(completion));
  };
  transfers.encryptReport = [](const platform::Dictionary& body,
                               std::function<void(const platform::Dictionary&)> completion) {
    VitalDataRequestType::Payload payload;
    payload.details = body;
    CloudDataManager::performVitalDataRequest(
        VitalDataRequestType(VitalDataRequestType::Case::encryptReport, std::move(payload)),
        std::move(completion));
  };
  // A plain GET, as the web client's fetch: 30 s, answers up to 499 delivered with their status.
  transfers.fetchFile = [](const std::string& url, auto completion) {
    auto session = platform::net::HttpSession::defaultSession();
    session->setTimeoutInterval(30.0);
    auto sent = session->request(url, "GET");
    sent->validate(200, 499);
    sent->response(
        platform::DispatchQueue::main(), [completion](const platform::net::DataResponse& response) {
          // The completion gets either a body and a status or an error text, never both. A 404
          // arrives as body, 404 and no error, so the receiver has to check the status itself. No
          // response and no error gives an empty error text.
          if (response.error || !response.response) {
            completion(std::nullopt, std::nullopt,
                       response.error ? response.error->localizedDescription() : std::string());
            return;
          }
          completion(response.response->body, response.response->statusCode, std::nullopt);
        });
    // Sent last, when validation and the response handler are already in place.
    sent->resume();
  };
  EKGDataManager::shared().setTransfers(std::move(transfers));
  SivaroManager::Hooks hooks;
  hooks.downloadCardiograms = [] {
    SynchronizationManager::shared().syncVitalData({VitalDataCategory::sivaro}, HTTPMethod::get);
  };
  SivaroManager::shared().setHooks(std::move(hooks));
  EKGReportServices report;
  report.pdfConfiguration = [](const EKGRecord& record) {
    return EKGConnectivityManager::shared().pdfConfiguration(record);
  };
  report.encryptPDF = [](const std::string& fileName, const std::string& path,
                         const std::string& password, EKGReportServices::EncryptCompletion done) {
    EKGDataManager::shared().encryptPDF(fileName, path, password, std::move(done));
  };
  report.noConnectionMessage = [] {
    // The codes are loaded at each call. A missing entry passes an empty text to localized()
    // instead of reading past the end of the map.
    const auto codes = CloudDataManager::loadErrorCodes();
    auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    return localized(found == codes.end() ? std::string() : found->second);
  };
  EKGBaseViewController::setReportServices(std::move(report));
}

}  // namespace vantaline
