#include "migration/TDGlobalDataManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "logging/LogManager.h"
#include "migration/DataReadingErrorType.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "migration/TDGlobalFileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"

namespace vantaline {
namespace globaldatamanager {

void post(const char* name) {
  platform::NotificationCenter::defaultCenter().post(platform::Notification{name, {}, {}});
}

}  // namespace globaldatamanager

TDGlobalDataManager::TDGlobalDataManager()
    : deviceManager_(std::make_shared<TDGlobalDeviceManager>()),
      vitalDataManager_(TDGlobalVitalDataManager::create()) {}

TDGlobalDataManager& TDGlobalDataManager::shared() {
  static std::shared_ptr<TDGlobalDataManager> manager = [] {
    std::shared_ptr<TDGlobalDataManager> made(new TDGlobalDataManager());
    made->vitalDataManager_->delegate = made;
    platform::testing::registerReset("vantaline.TDGlobalDataManager",
                                     [raw = made.get()] { raw->reset(); });
    return made;
  }();
  return *manager;
}

void TDGlobalDataManager::reset() {
  std::lock_guard guard(mutex_);
  delegate.reset();
  running_ = false;
  totalVitalDataCount_ = 0;
  // Answers still on their way go to the old objects, which are gone.
  deviceManager_ = std::make_shared<TDGlobalDeviceManager>();
  vitalDataManager_ = TDGlobalVitalDataManager::create();
  vitalDataManager_->delegate = weak_from_this();
}

bool TDGlobalDataManager::isMigrating() const {
  std::lock_guard guard(mutex_);
  return running_;
}

void TDGlobalDataManager::startMigration() {
  if (!TDGlobalFileManager::databasesExist())
    return;
  std::shared_ptr<TDGlobalDeviceManager> devices;
  {
    std::lock_guard guard(mutex_);
    if (running_) {
      LogManager::addLog("", "The older app's data is being copied already");
      return;
    }
    running_ = true;
    // A fresh device list each run: the mapper's lists only grow.
    deviceManager_ = std::make_shared<TDGlobalDeviceManager>();
    devices = deviceManager_;
  }
  devices->setGetDeviceCompletionBlock(
      [this](const std::optional<platform::Error>& error) { devicesRead(error); });
  const int result =
      VitalDataHelper::getDeviceData(TDGlobalVitalDataManager::applicationId(), devices);
  if (result != 0) {
    LogManager::addLog(
        "", "The older app's framework refused the device list: " + std::to_string(result));
    finish(makeError(DataReadingErrorType::readingDeviceDataFailed));
  }
}

void TDGlobalDataManager::devicesRead(const std::optional<platform::Error>& error) {
  if (error) {
    finish(error);
    return;
  }
  std::vector<VitalDataCategory> vitals =
      deviceManager_->deviceMapper().supportedVitals(deviceManager_->allDevices());
  vitalDataManager_->fetchVitalDataCount(
      vitals, deviceManager_->allSupportedDevices(),
      [this, vitals](std::optional<int64_t> count, const std::optional<platform::Error>& error) {
        countRead(vitals, count, error);
      });
}

void TDGlobalDataManager::countRead(std::vector<VitalDataCategory> vitals,
                                    std::optional<int64_t> count,
                                    const std::optional<platform::Error>& error) {
  if (error || !count) {
    finish(error ? error : makeError(DataReadingErrorType::fetchVitalDataCountFailed));
    return;
  }
  totalVitalDataCount_ = *count;
  if (*count <= 0 || vitals.empty()) {
    // Nothing of the older app's to copy.
    finish(std::nullopt);
    return;
  }
  // Resume at the vital a previous run stopped in, when it is still one to copy.
  if (auto copying = platform::UserDefaults::standard()->stringForKey(
          TDGlobalVitalDataManager::currentCopyingVitalKey)) {
    if (auto category = vitalDataCategory(*copying)) {
      auto found = std::find(vitals.begin(), vitals.end(), *category);
      if (found != vitals.end())
        vitals.erase(vitals.begin(), found);
    }
  }
  globaldatamanager::post("TDGlobalDataMigrationStart");
  vitalDataManager_->updateMigrationProgress();
  migrateVitals(std::move(vitals),
                [this](const std::optional<platform::Error>& error) { finish(error); });
}

void TDGlobalDataManager::migrateVitals(std::vector<VitalDataCategory> vitals,
                                        Completion completion) {
  if (vitals.empty()) {
    if (completion)
      completion(std::nullopt);
    return;
  }
  const VitalDataCategory vital = vitals.front();
  vitalDataManager_->copyVitalData(
      vital, deviceManager_->devices(vital),
      [this, rest = std::vector<VitalDataCategory>(vitals.begin() + 1, vitals.end()),
       completion = std::move(completion)](const std::optional<platform::Error>& error) mutable {
        if (error) {
          if (completion)
            completion(error);
          return;
        }
        migrateVitals(std::move(rest), std::move(completion));
      });
}

void TDGlobalDataManager::finish(const std::optional<platform::Error>& error) {
  // Readings that could not be stored are still only in the older app's stores: the stores and
  // the resume point stay, so the next run goes on at the page that failed.
  const bool readingsLeftBehind =
      error && isError(*error, DataReadingErrorType::saveVitalDataFailed);
  if (error)
    LogManager::addLog("", "Copying the older app's data failed: " + error->description());
  {
    std::lock_guard guard(mutex_);
    running_ = false;
  }
  // The outcome is told first; the older app's stores go after it.
  globaldatamanager::post(error ? "TDGlobalDataMigrationFailed" : "TDGlobalDataMigrationSuccess");
  if (!readingsLeftBehind) {
    if (error)
      TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
    TDGlobalFileManager::removeDatabases();
  }
}

void TDGlobalDataManager::updateMigrationProgress(int64_t savedReadings) {
  auto receiver = delegate.lock();
  if (!receiver || totalVitalDataCount_ <= 0)
    return;
  receiver->updateMigrationProgress(static_cast<float>(savedReadings) /
                                    static_cast<float>(totalVitalDataCount_));
}

}  // namespace vantaline
