// WeightHealthAppManager: writes weight readings to the health store and removes deleted ones
// from it. Each reading becomes three samples at its measurement time (whole seconds): body mass
// (kg), body-mass index (count; 0 when negative) and body-fat percentage (percent, rounded to two
// decimals; 0 when not positive), with the metadata "Sequence no" and "Manufacturer". A sample is
// written only when the store holds no sample of its type between the measurement time and one
// second later; a deleted reading instead has every sample of the three types in that window
// removed. The completion comes exactly once per reading, when the body-mass sample is settled;
// when that went without error the stored reading with the same startDate, if still there, is
// marked isHealthAppSynced (updatedTimestamp now) before the completion is called. The writes go
// through the health-store gateway (HealthAppManager), which keeps their failures with the
// others; the manager's own list keeps them too.
//
// syncToHealthApp() queues one WeightHealthAppOperation on the manager's one-at-a-time queue when
// health data is available, the user linked the app, sharing of body mass is authorised and no
// weight export waits or runs there; looking at the queue and adding to it is one step.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "data/Weight.h"
#include "platform/db/NotificationToken.h"
#include "platform/foundation/Error.h"

namespace platform {
class OperationQueue;
}

namespace vantaline {

class WeightHealthAppManager {
 public:
  using Completion = std::function<void(bool success, std::optional<platform::Error> error)>;

  static WeightHealthAppManager& shared();

  std::shared_ptr<platform::OperationQueue> operationQueue() const { return operationQueue_; }
  void syncToHealthApp();
  // When body mass may be written, watches the stored readings and asks for an export when some
  // are inserted; a new call replaces the previous watch.
  void startObserving();
  void stopObserving();
  bool isObserving() const;

  // `reading` is a detached copy.
  void saveToHealthApp(const Weight& reading, Completion completion);
  void deleteFromHealthApp(const Weight& reading, Completion completion);

  // The errors of failed saves, oldest first.
  std::vector<platform::Error> appleHealthErrors() const;

 private:
  WeightHealthAppManager();
  void recordError(const platform::Error& error);
  void reset();

  std::shared_ptr<platform::OperationQueue> operationQueue_;
  mutable std::mutex mutex_;
  std::vector<platform::Error> errors_;
  std::optional<platform::db::NotificationToken> token_;
};

}  // namespace vantaline
