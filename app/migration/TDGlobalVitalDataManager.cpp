#include "migration/TDGlobalVitalDataManager.h"

#include <algorithm>
#include <utility>

#include "logging/LogManager.h"
#include "migration/DataReadingErrorType.h"
#include "migration/MigrationServices.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"
#include "vitals/temperature/TemperatureDataManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {
namespace vitaldatamanager {

int64_t savedForCurrentVital() {
  return platform::UserDefaults::standard()->integerForKey(
      TDGlobalVitalDataManager::savedForCurrentVitalKey);
}

}  // namespace vitaldatamanager

std::shared_ptr<TDGlobalVitalDataManager> TDGlobalVitalDataManager::create() {
  return std::shared_ptr<TDGlobalVitalDataManager>(new TDGlobalVitalDataManager());
}

std::optional<uint32_t> TDGlobalVitalDataManager::vitalDataIndex(VitalDataCategory category) {
  switch (category) {
    case VitalDataCategory::bloodPressure:
      return 0x0001;
    case VitalDataCategory::weight:
      return 0x0101;
    case VitalDataCategory::bloodOxygen:
      return 0x0601;
    case VitalDataCategory::temperature:
      return 0x1302;
    default:
      return std::nullopt;
  }
}

std::string TDGlobalVitalDataManager::applicationId() {
  return platform::Bundle::main().bundleIdentifier();
}

void TDGlobalVitalDataManager::fetchVitalDataCount(const std::vector<VitalDataCategory>& categories,
                                                   const std::vector<std::string>& deviceTypes,
                                                   CountCompletion completion) {
  std::vector<uint32_t> indexes;
  for (VitalDataCategory category : categories)
    if (auto index = vitalDataIndex(category))
      indexes.push_back(*index);
  Condition condition;
  condition.setIndexes(std::move(indexes));
  condition.setDeviceTypes(deviceTypes);
  sendCount(condition, std::move(completion));
}

void TDGlobalVitalDataManager::fetchVitalDataCount(const std::vector<std::string>& deviceTypes,
                                                   CountCompletion completion) {
  Condition condition;
  condition.setDeviceTypes(deviceTypes);
  sendCount(condition, std::move(completion));
}

void TDGlobalVitalDataManager::sendCount(const Condition& condition, CountCompletion completion) {
  // The framework answers its requests in turn: each answer belongs to the oldest request still
  // waiting, so a second request never takes the first one's answer or leaves it unanswered.
  uint64_t id;
  {
    std::lock_guard guard(countMutex_);
    id = nextCountId_++;
    countCompletions_.push_back({id, std::move(completion)});
  }
  const int result =
      VitalDataHelper::getVitalDataCountForMigration(applicationId(), condition, weak_from_this());
  if (result == 0)
    return;
  CountCompletion refused;
  {
    std::lock_guard guard(countMutex_);
    auto found = std::find_if(countCompletions_.begin(), countCompletions_.end(),
                              [id](const PendingCount& pending) { return pending.id == id; });
    if (found == countCompletions_.end())
      return;
    refused = std::move(found->completion);
    countCompletions_.erase(found);
  }
  LogManager::addLog("", "The older app's framework refused the count: " + std::to_string(result));
  if (refused)
    refused(std::nullopt, makeError(DataReadingErrorType::fetchVitalDataCountFailed));
}

void TDGlobalVitalDataManager::onGetVitalDataCountForMigrationCompleted(
    int64_t count,
    const std::optional<platform::Error>& error) {
  CountCompletion completion;
  {
    std::lock_guard guard(countMutex_);
    if (countCompletions_.empty())
      return;
    completion = std::move(countCompletions_.front().completion);
    countCompletions_.pop_front();
  }
  if (!completion)
    return;
  if (error && error->code() != 0)
    completion(std::nullopt, makeError(DataReadingErrorType::fetchVitalDataCountFailed));
  else
    completion(count, std::nullopt);
}

void TDGlobalVitalDataManager::copyVitalData(VitalDataCategory category,
                                             std::vector<std::string> deviceTypes,
                                             Completion completion) {
  getVitalDataCompletion_ = std::move(completion);
  currentVitalCategory_ = category;
  currentVitalDevices_ = std::move(deviceTypes);
  localRecords_.clear();
  groupedRecords_.clear();
  lastPageSaved_ = false;
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(std::string(rawValue(category))), currentCopyingVitalKey);
  defaults->synchronize();
  localOffset_ = vitaldatamanager::savedForCurrentVital();
  std::weak_ptr<TDGlobalVitalDataManager> weak = weak_from_this();
  fetchVitalDataCount(currentVitalDevices_, [weak](std::optional<int64_t> count,
                                                   const std::optional<platform::Error>& error) {
    auto self = weak.lock();
    if (!self)
      return;
    if (error || !count) {
      self->endVital(makeError(DataReadingErrorType::fetchVitalDataFailed));
    } else if (*count <= 0) {
      self->endVital(std::nullopt);
    } else {
      self->currentVitalTotalRecordsCount_ = *count;
      self->fetchNextPage(self->currentVitalDevices_);
    }
  });
}

void TDGlobalVitalDataManager::fetchNextPage(const std::vector<std::string>& deviceTypes) {
  Condition condition;
  condition.setDeviceTypes(deviceTypes);
  condition.setOffset(localOffset_);
  condition.setLimit(pageSize);
  condition.setSortOrder(1);
  const int result =
      VitalDataHelper::getVitalDataForMigration(applicationId(), condition, weak_from_this());
  if (result != 0) {
    LogManager::addLog("", "The older app's framework refused a page: " + std::to_string(result));
    endVital(makeError(DataReadingErrorType::fetchVitalDataFailed));
  }
}

void TDGlobalVitalDataManager::onGetVitalDataForMigrationCompleted(
    const std::optional<std::vector<VitalDataForMigration>>& values,
    const std::optional<platform::Error>& error) {
  if (!getVitalDataCompletion_)
    return;
  if (error && error->code() != 0) {
    endVital(makeError(DataReadingErrorType::fetchVitalDataFailed));
    return;
  }
  if (!values) {
    // An answer without even an empty list says nothing about where the store ends.
    endVital(makeError(DataReadingErrorType::fetchVitalDataFailed));
    return;
  }
  if (values->empty() && localRecords_.empty()) {
    endVital(std::nullopt);
    return;
  }
  std::vector<VitalDataForMigration> combined = *values;
  combined.insert(combined.end(), localRecords_.begin(), localRecords_.end());
  groupedRecords_ = groupPage(std::move(combined));
  saveGroupedRecords(values->size());
}

std::vector<TDGlobalVitalDataManager::Group> TDGlobalVitalDataManager::groupPage(
    std::vector<VitalDataForMigration> values) {
  std::vector<Group> groups;
  while (!values.empty()) {
    const double second = values.front().startDate;
    std::vector<VitalDataForMigration> sameTime;
    std::vector<VitalDataForMigration> rest;
    for (auto& value : values)
      (value.startDate == second ? sameTime : rest).push_back(std::move(value));
    for (auto& value : sameTime)
      value.startDate *= 1000;
    // The readings of one second, told apart by serial id and sequence number; each further
    // reading 1 ms after the one before.
    while (!sameTime.empty()) {
      const auto serial = sameTime.front().serialId;
      const int64_t sequence = sameTime.front().sequenceNo;
      Group group;
      std::vector<VitalDataForMigration> remainder;
      for (auto& value : sameTime) {
        if (value.serialId == serial && value.sequenceNo == sequence) {
          group.push_back(std::move(value));
        } else {
          value.startDate += 1;
          remainder.push_back(std::move(value));
        }
      }
      groups.push_back(std::move(group));
      sameTime = std::move(remainder);
    }
    values = std::move(rest);
  }
  return groups;
}

void TDGlobalVitalDataManager::saveGroupedRecords(size_t pageValues) {
  const int64_t saved = vitaldatamanager::savedForCurrentVital();
  int64_t values = 0;
  for (const Group& group : groupedRecords_)
    values += static_cast<int64_t>(group.size());
  const int64_t total = currentVitalTotalRecordsCount_;
  // A short page ends the store even when the count said otherwise.
  const bool lastPage = saved + values == total || static_cast<int64_t>(pageValues) < pageSize;
  if (!lastPage && groupedRecords_.size() < 2) {
    // One reading (or none) cannot be told complete: it is merged into the next page.
    localRecords_.clear();
    for (const Group& group : groupedRecords_)
      localRecords_.insert(localRecords_.end(), group.begin(), group.end());
    localOffset_ += pageSize;
    fetchNextPage(currentVitalDevices_);
    return;
  }
  localRecords_.clear();
  int64_t savedAfter = saved + values;
  size_t dropLast = 0;
  if (!lastPage) {
    // The page's last reading may go on in the next page: that page starts at it again.
    const int64_t lastValues =
        groupedRecords_.empty() ? 0 : static_cast<int64_t>(groupedRecords_.back().size());
    savedAfter = localOffset_ + pageSize - lastValues;
    dropLast = groupedRecords_.empty() ? 0 : 1;
  }
  std::vector<Group> complete(groupedRecords_.begin(),
                              groupedRecords_.end() - static_cast<std::ptrdiff_t>(dropLast));
  lastPageSaved_ = lastPage;
  storeMapped(complete, savedAfter);
}

void TDGlobalVitalDataManager::storeMapped(const std::vector<Group>& groups, int64_t savedAfter) {
  const int64_t readings = static_cast<int64_t>(groups.size());
  pendingCommit_ = PendingCommit{savedAfter, readings};
  std::weak_ptr<TDGlobalVitalDataManager> weak = weak_from_this();
  // Every vital's store answers once, after its transaction: the page counts only once its
  // records are committed. A page not stored ends the vital with the counters before it, so the
  // next run starts at it again.
  auto written = [weak](platform::Result<void> result) {
    auto self = weak.lock();
    if (!self)
      return;
    if (!result) {
      LogManager::addLog(
          "", "The older app's readings could not be stored: " + result.error().description());
      self->endVital(makeError(DataReadingErrorType::saveVitalDataFailed));
      return;
    }
    self->finishSavingCurrentVital();
  };
  switch (currentVitalCategory_) {
    case VitalDataCategory::bloodPressure:
      BloodPressureDataManager::shared().saveMigratedReadings(
          vitalDataMapper_.mapBloodPressure(groups), std::move(written));
      return;
    case VitalDataCategory::weight:
      WeightDataManager::shared().saveMigratedReadings(vitalDataMapper_.mapWeight(groups),
                                                       std::move(written));
      return;
    case VitalDataCategory::bloodOxygen:
      BloodOxygenDataManager::shared().saveMigratedReadings(vitalDataMapper_.mapBloodOxygen(groups),
                                                            std::move(written));
      return;
    case VitalDataCategory::temperature:
      TemperatureDataManager::shared().saveMigratedReadings(vitalDataMapper_.mapTemperature(groups),
                                                            std::move(written));
      return;
    default:
      pendingCommit_.reset();
      LogManager::addLog("", "No store for the older app's readings of " +
                                 std::string(rawValue(currentVitalCategory_)));
      endVital(makeError(DataReadingErrorType::fetchVitalDataFailed));
      return;
  }
}

void TDGlobalVitalDataManager::commitPage() {
  if (!pendingCommit_)
    return;
  // Only now the page counts: an interruption before this point repeats the page.
  auto defaults = platform::UserDefaults::standard();
  localOffset_ = pendingCommit_->savedAfter;
  defaults->setInteger(pendingCommit_->savedAfter, savedForCurrentVitalKey);
  defaults->setInteger(defaults->integerForKey(totalSavedKey) + pendingCommit_->readings,
                       totalSavedKey);
  defaults->synchronize();
  pendingCommit_.reset();
}

void TDGlobalVitalDataManager::updateMigrationProgress() {
  auto receiver = delegate.lock();
  if (!receiver)
    return;
  receiver->updateMigrationProgress(
      platform::UserDefaults::standard()->integerForKey(totalSavedKey));
}

void TDGlobalVitalDataManager::finishSavingCurrentVital() {
  if (!getVitalDataCompletion_)
    return;
  commitPage();
  updateMigrationProgress();
  if (UserProfileManager::isCloudFeatureEnabled())
    MigrationServices::shared()->syncVitalData({currentVitalCategory_}, "POST");
  if (!lastPageSaved_)
    fetchNextPage(currentVitalDevices_);
  else
    endVital(std::nullopt);
}

void TDGlobalVitalDataManager::endVital(const std::optional<platform::Error>& error) {
  pendingCommit_.reset();
  localRecords_.clear();
  groupedRecords_.clear();
  lastPageSaved_ = false;
  if (!error) {
    // Done: the next vital (or a later copy of this one) starts at its own beginning.
    auto defaults = platform::UserDefaults::standard();
    defaults->removeObjectForKey(savedForCurrentVitalKey);
    defaults->synchronize();
  }
  auto completion = std::move(getVitalDataCompletion_);
  getVitalDataCompletion_ = nullptr;
  if (completion)
    completion(error);
}

}  // namespace vantaline
