/*
 * Runs the synchronisation jobs as asynchronous operations that stay on their queue until the
 * cloud has answered. main() first goes through beginMain(), which turns cancelled jobs away, then
 * starts a cloud call whose completion sets the state to finished. That last step is what frees
 * the queue for its next job. The category download repeats the cycle through its list, while the
 * single-call jobs differ only in the call their run() makes.
 */
#include "sync/SynchronizationOperation.h"

#include <algorithm>

#include "base/NotificationExtensions.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "sync/CloudDataManager.h"

namespace vantaline {

std::string SynchronizationOperation::rawValue(OperationState state) {
  switch (state) {
    case OperationState::ready:
      return "ready";
    case OperationState::executing:
      return "executing";
    case OperationState::finished:
      return "finished";
    case OperationState::cancelled:
      return "cancelled";
  }
  // Reached only for a value outside the enumeration.
  return "ready";
}

std::string SynchronizationOperation::keyPath(OperationState state) {
  std::string raw = rawValue(state);
  // Relies on the raw values starting with a lower-case ASCII letter: for "executing", 'e' - 'a' +
  // 'A' is 'E', which gives "isExecuting".
  raw[0] = static_cast<char>(raw[0] - 'a' + 'A');
  return "is" + raw;
}

void SynchronizationOperation::setState(OperationState state) {
  // Stored before finish(), so whatever reacts to the end of the operation already reads finished.
  state_.store(state);
  if (state == OperationState::finished)
    finish();
}

void SynchronizationOperation::start() {
  // A job cancelled while waiting is marked finished here by writing the state directly, without
  // calling finish(); the base class's start() still runs afterwards.
  if (isCancelled() && !isExecuting() && !isFinished())
    state_.store(OperationState::finished);
  platform::AsyncOperation::start();
}

bool SynchronizationOperation::beginMain() {
  if (isCancelled()) {
    setState(OperationState::finished);
    return false;
  }
  setState(OperationState::executing);
  return true;
}

std::vector<VitalDataCategory> VitalGetOperation::defaultCategories() {
  using C = VitalDataCategory;
  // The order is the download order, since downloadNext() takes categories from the front.
  return {C::bloodPressure, C::sleep,       C::activity, C::activityAH, C::weight,
          C::temperature,   C::bloodOxygen, C::record,   C::ekg,        C::sivaro};
}

bool VitalGetOperation::hasDownload(VitalDataCategory category) {
  auto all = defaultCategories();
  return std::find(all.begin(), all.end(), category) != all.end();
}

std::vector<VitalDataCategory> VitalGetOperation::remainingCategories() const {
  std::lock_guard lock(listMutex_);
  return vitalCategoryArray;
}

void VitalGetOperation::main() {
  if (!beginMain())
    return;
  if (!RegionAppDisplaySettingsConfiguration::selected()->isCardiogramAvailable) {
    // The list is already open to remainingCategories() from other threads, so even this early
    // change needs the lock. If sivaro was the only entry, downloadNext() finds an empty list and
    // finishes at once.
    std::lock_guard lock(listMutex_);
    std::erase(vitalCategoryArray, VitalDataCategory::sivaro);
  }
  downloadNext();
}

// Each pass takes one category and either moves on or starts a download whose completion calls
// this method again, so at most one download of the operation is under way.
void VitalGetOperation::downloadNext() {
  for (;;) {
    std::unique_lock lock(listMutex_);
    if (vitalCategoryArray.empty()) {
      lock.unlock();
      platform::DispatchQueue::main()->async([] {
        platform::NotificationCenter::defaultCenter().post(notificationname::vitalSyncCompleted());
      });
      setState(OperationState::finished);
      return;
    }
    // A cancelled operation stops before its next category, also when that one has no download
    // of its own: it never reports the downloads completed.
    if (isCancelled()) {
      lock.unlock();
      setState(OperationState::finished);
      return;
    }
    VitalDataCategory first = vitalCategoryArray.front();
    // Removes every occurrence, so a duplicate is downloaded once: {symptom, sleep, sleep} passes
    // over symptom, downloads sleep and is then empty.
    std::erase(vitalCategoryArray, first);
    // Released before the cloud call: listMutex_ is not recursive, and a completion run on this
    // same thread would otherwise block in downloadNext().
    lock.unlock();
    // Categories without a download of their own are passed over.
    if (!hasDownload(first))
      continue;
    CloudDataManager::downloadCategory(
        first,
        [op = self<VitalGetOperation>()](const platform::Dictionary&) { op->downloadNext(); });
    return;
  }
}

void SingleCallSyncOperation::main() {
  if (!beginMain())
    return;
  // The completion holds a shared pointer, keeping the operation alive until the answer comes. The
  // answer's content is ignored, so a failed call also finishes the job. Every run() must see that
  // done is called, or the job keeps its place on the queue.
  run([op = self<SingleCallSyncOperation>()](const platform::Dictionary&) {
    op->setState(OperationState::finished);
  });
}

void SymptomGetOperation::run(std::function<void(const platform::Dictionary&)> done) {
  CloudDataManager::downloadSymptoms(std::move(done));
}

void SymptomOperation::run(std::function<void(const platform::Dictionary&)> done) {
  CloudDataManager::uploadVitalData(VitalDataCategory::symptom, std::move(done));
}

void HealthAppOperation::run(std::function<void(const platform::Dictionary&)> done) {
  CloudDataManager::uploadVitalData(VitalDataCategory::activityAH, std::move(done));
}

void MyReminderOperation::run(std::function<void(const platform::Dictionary&)> done) {
  CloudDataManager::uploadVitalData(VitalDataCategory::reminder, std::move(done));
}

void DailyTagsOperation::run(std::function<void(const platform::Dictionary&)> done) {
  CloudDataManager::syncUserTags(std::move(done));
}

void MedicationTrackingOperation::run(std::function<void(const platform::Dictionary&)> done) {
  CloudDataManager::uploadVitalData(VitalDataCategory::medicationReading, std::move(done));
}

void MedicationTrackingGetOperation::run(std::function<void(const platform::Dictionary&)> done) {
  CloudDataManager::downloadMedicationReadings(std::move(done));
}

void MedicationDetailOperation::run(std::function<void(const platform::Dictionary&)> done) {
  CloudDataManager::downloadMedicationDetails(std::move(done));
}

}  // namespace vantaline
