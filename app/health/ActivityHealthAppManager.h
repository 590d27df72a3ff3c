// ActivityHealthAppManager: writes the activity the user's watch-type device transferred (the
// Activity days with their hourly slices of steps, distance and calories) into the health store,
// one sample per slice of step count, walking and running distance and active energy, each
// carrying the day's "Sequence no", "Manufacturer" and "Date". A slice lasts 3599 s; the hour in
// progress is written up to now.
//
// Three guards keep the same activity from being written twice: a day exported is stamped on its
// own health-store mark (healthAppSyncTimestamp; the cloud's syncTimestamp is never touched) and
// waits again only when it changes; per type, ActivityPartialData remembers how much of the slice
// in progress was written, so a later run writes the increase only; and a slice whose window
// already holds a sample of its type counts as written. The remembered part moves only after a
// successful write, and applies to its own slice only: slices before it are offered whole (the
// window check keeps what was written from being written again).
//
// syncToHealthApp() runs for "activityDataUpdated" and for the export of every vital: it queues
// one ActivityHealthAppOperation on the manager's one-at-a-time queue when one of the three types
// may be written and at most one run is queued. startObserving() registers for the notification
// once, however often it is called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/health/HealthStore.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityDividedData.h"

namespace platform {
class OperationQueue;
}

namespace vantaline {

class ActivityHealthAppOperation;

// How much of the slice in progress of one type was written: up to `date`, when the slice's
// whole measurement was `count`. Kept under "ActivityPartial_" + identifier as JSON ("date" in
// seconds since 1 January 2001).
struct ActivityPartialData {
  std::string identifier;
  platform::Date date;
  double count = 0;

  void save() const;
  static std::optional<ActivityPartialData> load(const std::string& identifier);
  static std::string key(const std::string& identifier) { return "ActivityPartial_" + identifier; }
};

class ActivityHealthAppManager {
 public:
  using Completion = std::function<void(bool success, std::optional<platform::Error> error)>;

  static ActivityHealthAppManager& shared();

  std::shared_ptr<platform::OperationQueue> operationQueue() const;
  // A slice ends this long after it starts.
  static constexpr int64_t activitySliceDiffSeconds = 3599;

  void syncToHealthApp();
  // Registers syncToHealthApp() for "activityDataUpdated" (on the main queue), once, when one of
  // the three types may be written.
  void startObserving();
  void addActivityUpdateObserver();
  // Ends the registration (sign-out).
  void removeActivityUpdateObserver();
  bool isObservingActivityUpdates() const;

  // Writes one day (steps, then distance, then calories), marks it when every write succeeded,
  // then calls `next`.
  void exportActivity(const Activity& record, std::function<void()> next);
  // Writes the slices of one part; the completion comes once, after every slice is settled.
  void writeSlices(platform::health::SampleTypeIdentifier type,
                   platform::Date now,
                   const std::vector<ActivityDividedData>& slices,
                   const platform::Dictionary& metadata,
                   Completion completion);
  static platform::Dictionary makeMetadata(const Activity& record);
  // Marks the stored day (unless it changed after it was copied), then runs the continuation.
  static void finishActivity(const Activity& record,
                             bool succeeded,
                             const std::function<void()>& continuation);

 private:
  ActivityHealthAppManager();
  void reset();

  mutable std::mutex mutex_;
  std::shared_ptr<platform::OperationQueue> operationQueue_;
};

}  // namespace vantaline
