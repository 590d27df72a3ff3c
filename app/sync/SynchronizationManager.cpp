#include "sync/SynchronizationManager.h"

#include <algorithm>

#include "base/Authentication.h"
#include "data/VitalDataServices.h"
#include "health/HealthAppManager.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationViewModel.h"
#include "medication/ReminderDataManager.h"
#include "medication/SymptomDataManager.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationOperation.h"
#include "sync/VitalDataManager.h"
#include "sync/VitalOperation.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace syncmanager {

using Status = platform::net::NetworkReachabilityManager::Status;

void consoleLog(const std::string& text) {
  platform::Log::write(platform::LogLevel::Debug, "[Sync]", text);
}

std::shared_ptr<platform::OperationQueue> makeQueue(bool oneAtATime) {
  auto queue = platform::OperationQueue::create();
  if (oneAtATime)
    queue->setMaxConcurrentOperationCount(1);
  return queue;
}

// Cancels the jobs of this kind that have not finished.
template <typename Kind>
void cancelUnfinished(const std::shared_ptr<platform::OperationQueue>& queue) {
  for (const auto& op : queue->operations())
    if (std::dynamic_pointer_cast<Kind>(op) && !op->isFinished())
      op->cancel();
}

template <typename Kind>
bool holds(const std::vector<std::shared_ptr<platform::Operation>>& ops) {
  return std::any_of(ops.begin(), ops.end(),
                     [](const auto& op) { return std::dynamic_pointer_cast<Kind>(op) != nullptr; });
}

// The vital data manager's services with the upload requests sent to the synchronisation.
class SynchronizationVitalDataServices : public VitalDataServices {
 public:
  explicit SynchronizationVitalDataServices(std::shared_ptr<VitalDataServices> installed)
      : installed_(std::move(installed)) {}

  bool isCloudSyncEnabled() override { return installed_->isCloudSyncEnabled(); }
  std::optional<std::string> currentUserEmail() override { return installed_->currentUserEmail(); }
  std::optional<bool> afibDetectionNotification(const std::string& email) override {
    return installed_->afibDetectionNotification(email);
  }
  void recordDataTransfer(bool successful) override { installed_->recordDataTransfer(successful); }
  std::vector<std::pair<std::string, std::string>> teleHealthGroupIds() override {
    return installed_->teleHealthGroupIds();
  }
  bool isManualSync() override { return installed_->isManualSync(); }
  std::optional<std::string> selectedCountryRegionCode() override {
    return installed_->selectedCountryRegionCode();
  }
  bool isAsiaRegionCountry() override { return installed_->isAsiaRegionCountry(); }
  bool isEKGCloudEnabled() override { return installed_->isEKGCloudEnabled(); }

  void syncVitalData(const std::vector<VitalDataCategory>& categories,
                     const std::string& httpMethod) override {
    SynchronizationManager::shared().syncVitalData(
        categories, httpMethod == "GET" ? HTTPMethod::get : HTTPMethod::post);
  }
  void syncAllVitalData(const std::vector<VitalDataCategory>& categories) override {
    SynchronizationManager::shared().syncAllVitalData(categories);
  }
  void uploadPPWData() override { SynchronizationManager::shared().uploadPulseWaveData(); }

 private:
  std::shared_ptr<VitalDataServices> installed_;
};

}  // namespace syncmanager

SynchronizationManager& SynchronizationManager::shared() {
  static SynchronizationManager* manager = [] {
    auto* made = new SynchronizationManager();
    platform::testing::registerReset("SynchronizationManager", [made] { made->resetForTesting(); });
    return made;
  }();
  return *manager;
}

SynchronizationManager::SynchronizationManager() {
  resetForTesting();
  MedicationManager::shared().requestMedicationDetailsSync = [] {
    SynchronizationManager::shared().syncMedicationDetails();
  };
  MedicationViewModel::sendMedicationDetails = [](const platform::Array& records,
                                                  MedicationViewModel::Completion completion) {
    CloudDataManager::syncMedicationDetails(records, std::move(completion));
  };
}

void SynchronizationManager::cancelAllQueues() {
  std::lock_guard lock(mutex_);
  for (const auto* queue :
       {&vitalOperationQueue, &profileOperationQueue, &deviceOperationQueue,
        &medicationDetailOperationQueue, &medicationImageOperationQueue,
        &medicationTrackingOperationQueue, &appleHealthOperationQueue, &symptomOperationQueue,
        &ekgFileDownloadOperationQueue, &ekgFileUploadOperationQueue,
        &ekgImageFileUploadOperationQueue, &syncAllVitalOperationQueue,
        &syncAllBPAppleHealthOperationQueue, &reminderOperationQueue})
    if (*queue)
      (*queue)->cancelAllOperations();
}

void SynchronizationManager::resetForTesting() {
  std::lock_guard lock(mutex_);
  cancelAllQueues();
  reachabilityManager = platform::net::NetworkReachabilityManager::create();
  vitalOperationQueue = syncmanager::makeQueue(true);
  profileOperationQueue = syncmanager::makeQueue(false);
  deviceOperationQueue = syncmanager::makeQueue(false);
  medicationDetailOperationQueue = syncmanager::makeQueue(false);
  medicationImageOperationQueue = syncmanager::makeQueue(false);
  medicationTrackingOperationQueue = syncmanager::makeQueue(false);
  appleHealthOperationQueue = syncmanager::makeQueue(false);
  symptomOperationQueue = syncmanager::makeQueue(false);
  ekgFileDownloadOperationQueue = syncmanager::makeQueue(false);
  ekgFileUploadOperationQueue = syncmanager::makeQueue(false);
  ekgImageFileUploadOperationQueue = syncmanager::makeQueue(false);
  syncAllVitalOperationQueue = syncmanager::makeQueue(true);
  syncAllBPAppleHealthOperationQueue = syncmanager::makeQueue(false);
  reminderOperationQueue = syncmanager::makeQueue(false);
}

bool SynchronizationManager::isCloudUser() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  return feature && feature->isEnabled();
}

void SynchronizationManager::installVitalDataServices() {
  auto& vitals = VitalDataManager::shared();
  auto installed = vitals.services();
  if (std::dynamic_pointer_cast<syncmanager::SynchronizationVitalDataServices>(installed))
    return;
  vitals.setServices(
      std::make_shared<syncmanager::SynchronizationVitalDataServices>(std::move(installed)));
}

void SynchronizationManager::cancelCloudQueues() {
  std::lock_guard lock(mutex_);
  vitalOperationQueue->cancelAllOperations();
  profileOperationQueue->cancelAllOperations();
  syncAllVitalOperationQueue->cancelAllOperations();
  syncAllBPAppleHealthOperationQueue->cancelAllOperations();
}

void SynchronizationManager::handleReachabilityChange(syncmanager::Status status) {
  using Status = syncmanager::Status;
  auto monitor = reachabilityManager;
  if (!monitor || !monitor->isReachable()) {
    cancelCloudQueues();
    return;
  }
  switch (status) {
    case Status::unknown:
      syncmanager::consoleLog("It is unknown whether the network is reachable");
      return;
    case Status::notReachable:
      syncmanager::consoleLog("The network is not reachable");
      cancelCloudQueues();
      return;
    case Status::reachableViaCellular:
    case Status::reachableViaEthernetOrWiFi:
      // Signed out, the last user's tokens stay for the biometric sign-in, but nothing is his to
      // send or to bring down: what came down now would go to the signed-out records and move
      // his download cursors past it.
      if (!Authentication::isUserLoggedIn()) {
        syncmanager::consoleLog("The network is reachable; nobody is signed in");
        return;
      }
      syncmanager::consoleLog(
          std::string("The network is reachable over the ") +
          (status == Status::reachableViaCellular ? "cellular" : "ethernetOrWiFi") + " connection");
      uploadPendingChanges();
      startFullSync();
      return;
  }
}

void SynchronizationManager::startFullSync() {
  syncProfile();
  const bool cloud = isCloudUser();
  if (cloud)
    syncVitalData({}, HTTPMethod::get);
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  if (display && (display->dashboardFeatures.bloodPressure == FeatureType::STANDARD ||
                  display->historyFeatures.bloodPressure == FeatureType::STANDARD))
    syncDailyTags();
  syncRemindersAndMedicationDetails(HTTPMethod::get);
  // The user's own reminders: sent when changed here, else brought down, so that a phone signed
  // in later holds those the user set on another.
  if (cloud)
    syncReminderSettings();
  syncDevices();
  if (cloud)
    syncMedicationTracking(HTTPMethod::get);
  HealthAppManager::shared().startAllExports();
  startHealthAppSync();
  if (cloud)
    syncSymptoms(HTTPMethod::get);
  syncAllVitalData({});
  if (cloud) {
    auto op = std::make_shared<SyncAllVitalOperation>();
    op->isAppleHeathData = true;
    std::lock_guard lock(mutex_);
    syncAllBPAppleHealthOperationQueue->cancelAllOperations();
    syncAllBPAppleHealthOperationQueue->addOperation(op);
  }
}

void SynchronizationManager::uploadPendingChanges() {
  VitalDataManager::shared().syncPendingData();
  VitalDataManager::shared().syncPendingReadingUpdates();
  if (!ReminderDataManager::remindersForUpload(-1).empty())
    syncReminders(HTTPMethod::post);
  if (!MedicationManager::shared().userMedicationsForUpload(-1).empty())
    syncMedicationDetails();
  const bool cloud = isCloudUser();
  if (cloud && !MedicationManager::shared().medicationReadingsForUpload(-1).empty())
    syncMedicationTracking(HTTPMethod::post);
  if (cloud && !SymptomDataManager::shared().symptomsForUpload(-1).empty())
    syncSymptoms(HTTPMethod::post);
}

void SynchronizationManager::syncProfile() {
  if (UserProfileManager::isFullOfflineUser())
    return;
  std::lock_guard lock(mutex_);
  syncmanager::cancelUnfinished<ProfileOperation>(profileOperationQueue);
  profileOperationQueue->addOperation(std::make_shared<ProfileOperation>());
}

void SynchronizationManager::syncDevices() {
  if (UserProfileManager::isFullOfflineUser())
    return;
  std::lock_guard lock(mutex_);
  deviceOperationQueue->cancelAllOperations();
  deviceOperationQueue->addOperation(std::make_shared<DeviceOperation>());
}

std::shared_ptr<VitalGetOperation> SynchronizationManager::makeVitalGetOperationLocked(
    const std::vector<VitalDataCategory>& categories) {
  auto op = std::make_shared<VitalGetOperation>();
  if (!categories.empty())
    op->vitalCategoryArray = categories;
  auto ops = vitalOperationQueue->operations();
  if (!ops.empty())
    if (auto waiting = std::dynamic_pointer_cast<VitalGetOperation>(ops.back())) {
      waiting->cancel();
      // A running download stops before its next category; what it has not started joins.
      for (VitalDataCategory category : waiting->remainingCategories())
        if (std::find(op->vitalCategoryArray.begin(), op->vitalCategoryArray.end(), category) ==
            op->vitalCategoryArray.end())
          op->vitalCategoryArray.push_back(category);
    }
  return op;
}

void SynchronizationManager::syncVitalData(const std::vector<VitalDataCategory>& categories,
                                           HTTPMethod httpMethod) {
  if (!isCloudUser()) {
    VitalDataManager::shared().postDataChangedNotifications(categories);
    return;
  }
  std::lock_guard lock(mutex_);
  if (httpMethod == HTTPMethod::post) {
    auto upload = std::make_shared<VitalOperation>();
    if (!categories.empty())
      upload->vitalCategoryArray = categories;
    auto download = makeVitalGetOperationLocked(categories);
    vitalOperationQueue->addOperation(upload);
    vitalOperationQueue->addOperation(download);
  } else if (httpMethod == HTTPMethod::get) {
    vitalOperationQueue->addOperation(makeVitalGetOperationLocked(categories));
  }
}

void SynchronizationManager::syncAllVitalData(const std::vector<VitalDataCategory>& categories) {
  if (!isCloudUser())
    return;
  auto op = std::make_shared<SyncAllVitalOperation>();
  if (!categories.empty())
    op->vitalCategoryArray = categories;
  std::lock_guard lock(mutex_);
  syncAllVitalOperationQueue->addOperation(op);
}

SynchronizationManager::PendingKinds SynchronizationManager::pendingOperationKinds(
    const std::shared_ptr<platform::OperationQueue>& queue) const {
  std::lock_guard lock(mutex_);
  auto ops = queue->operations();
  if (queue == vitalOperationQueue)
    return {syncmanager::holds<VitalGetOperation>(ops), syncmanager::holds<VitalOperation>(ops)};
  if (queue == reminderOperationQueue)
    return {syncmanager::holds<MyReminderGetOperation>(ops),
            syncmanager::holds<MyReminderOperation>(ops)};
  if (queue == symptomOperationQueue)
    return {syncmanager::holds<SymptomGetOperation>(ops),
            syncmanager::holds<SymptomOperation>(ops)};
  return {};
}

void SynchronizationManager::enqueueAfterLastLocked(
    const std::shared_ptr<platform::Operation>& op,
    const std::shared_ptr<platform::OperationQueue>& queue) {
  auto ops = queue->operations();
  if (!ops.empty())
    op->addDependency(ops.back());
  queue->addOperation(op);
}

template <typename Upload, typename Download>
void SynchronizationManager::syncPairedKindLocked(
    const std::shared_ptr<platform::OperationQueue>& queue,
    HTTPMethod httpMethod) {
  const PendingKinds pending = pendingOperationKinds(queue);
  if (httpMethod == HTTPMethod::post) {
    auto upload = std::make_shared<Upload>();
    if (pending.hasDownload) {
      enqueueAfterLastLocked(upload, queue);
    } else {
      queue->cancelAllOperations();
      queue->addOperation(upload);
    }
  } else if (httpMethod == HTTPMethod::get) {
    auto download = std::make_shared<Download>();
    if (pending.hasUpload) {
      enqueueAfterLastLocked(download, queue);
    } else {
      queue->cancelAllOperations();
      queue->addOperation(download);
    }
  }
}

void SynchronizationManager::syncSymptoms(HTTPMethod httpMethod) {
  std::lock_guard lock(mutex_);
  syncPairedKindLocked<SymptomOperation, SymptomGetOperation>(symptomOperationQueue, httpMethod);
}

void SynchronizationManager::syncReminders(HTTPMethod httpMethod) {
  if (!isCloudUser())
    return;
  std::lock_guard lock(mutex_);
  syncPairedKindLocked<MyReminderOperation, MyReminderGetOperation>(reminderOperationQueue,
                                                                    httpMethod);
}

void SynchronizationManager::syncRemindersAndMedicationDetails(HTTPMethod httpMethod) {
  if (!isCloudUser())
    return;
  syncReminders(httpMethod);
  syncMedicationDetails();
}

void SynchronizationManager::syncReminderSettings() {
  std::lock_guard lock(mutex_);
  syncmanager::cancelUnfinished<ReminderOperation>(profileOperationQueue);
  profileOperationQueue->addOperation(std::make_shared<ReminderOperation>());
}

void SynchronizationManager::syncMedicationDetails() {
  if (UserProfileManager::isFullOfflineUser() || !isCloudUser())
    return;
  std::lock_guard lock(mutex_);
  medicationDetailOperationQueue->cancelAllOperations();
  medicationDetailOperationQueue->addOperation(std::make_shared<MedicationDetailOperation>());
}

void SynchronizationManager::syncMedicationTracking(HTTPMethod httpMethod) {
  if (!Authentication::isUserLoggedIn())
    return;
  std::lock_guard lock(mutex_);
  medicationTrackingOperationQueue->cancelAllOperations();
  if (httpMethod == HTTPMethod::post)
    medicationTrackingOperationQueue->addOperation(std::make_shared<MedicationTrackingOperation>());
  else
    medicationTrackingOperationQueue->addOperation(
        std::make_shared<MedicationTrackingGetOperation>());
}

void SynchronizationManager::syncDailyTags() {
  std::lock_guard lock(mutex_);
  syncmanager::cancelUnfinished<DailyTagsOperation>(profileOperationQueue);
  profileOperationQueue->addOperation(std::make_shared<DailyTagsOperation>());
}

}  // namespace vantaline
