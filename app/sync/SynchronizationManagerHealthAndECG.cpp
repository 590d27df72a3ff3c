// SynchronizationManager: the entry points that move ECG files and images and that tie the health
// store's imports and exports into the synchronisation.
#include "data/EKGRecord.h"
#include "ecg/EKGFileObject.h"
#include "health/HealthAppManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "sync/CloudDataManager.h"
#include "sync/EKGFileOperations.h"
#include "sync/EKGFileUploadOperation.h"
#include "sync/SynchronizationManager.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace vantaline {

void SynchronizationManager::downloadFile(const platform::Dictionary& record, EKGFileType type) {
  const platform::Dictionary* entry = record[recordKey(type)].asDictionary();
  if (!entry)
    return;
  auto op = std::make_shared<EKGFileDownloadOperation>();
  op->ekgRecord = record;
  op->fileType = type;
  if (const std::string* url = (*entry)["url"].asString())
    op->fileUrl = *url;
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

void SynchronizationManager::uploadECGFiles(const platform::Array& records) {
  auto database = platform::db::Database::open();
  if (!database)
    return;
  for (const platform::Value& value : records) {
    const platform::Dictionary* record = value.asDictionary();
    const std::string* uuid = record ? (*record)["uuid"].asString() : nullptr;
    if (!uuid)
      continue;
    auto stored = EKGRecord::find(*uuid, **database);
    if (!stored || (stored->originalFile() && stored->enhancedFile()))
      continue;
    auto op = std::make_shared<EKGFileUploadOperation>();
    op->ekgRecord = *record;
    std::lock_guard lock(mutex_);
    ekgFileUploadOperationQueue->addOperation(op);
  }
}

void SynchronizationManager::uploadECGImages(const std::vector<EKGRecord>& records,
                                             std::function<void()> completion) {
  auto group = std::make_shared<platform::DispatchGroup>();
  for (const auto& record : records) {
    group->enter();
    auto op = std::make_shared<EKGImageUploadOperation>();
    op->ekgRecord = record.toDictionary();
    op->completion = [group](const platform::Dictionary&) { group->leave(); };
    std::lock_guard lock(mutex_);
    ekgImageFileUploadOperationQueue->addOperation(op);
  }
  group->notify(platform::DispatchQueue::main(), [group, completion = std::move(completion)] {
    if (completion)
      completion();
  });
}

void SynchronizationManager::startHealthAppSync() {
  auto& health = HealthAppManager::shared();
  if (!health.healthKitStore() || !HealthAppManager::isAuthorised())
    return;
  // The imports from the health store, and the upload of its activity that follows them, belong
  // to the health subsystem's import jobs.
}

void SynchronizationManager::syncPendingTemperatures() {
  if (!isCloudUser())
    return;
  if (TemperatureDataManager::shared().fetchUnsyncedReadings(-1, false, false).empty())
    return;
  syncVitalData({VitalDataCategory::temperature}, HTTPMethod::post);
}

void SynchronizationManager::uploadPulseWaveData() {
  if (isCloudUser())
    CloudDataManager::uploadPPWData();
}

}  // namespace vantaline
