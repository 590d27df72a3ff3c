// TDGlobalDataManager: drives the copy of the older app's data once its two stores lie in the
// Documents folder. It asks the older app's framework for the device list, works out the vitals
// to copy, counts their readings and has its TDGlobalVitalDataManager copy them one vital after
// another, resuming at the vital a previous run stopped in. It tells the rest of the app only
// through the notifications "TDGlobalDataMigrationStart", "TDGlobalDataMigrationSuccess" and
// "TDGlobalDataMigrationFailed" (posted on the framework's threads) and through the progress
// fraction it hands its delegate. At its end it removes both stores, except when readings could
// not be stored: then the stores and the resume point stay for the next run, which goes on at the
// page that failed.
//
// One run at a time: a start while a run is going is ignored, and the running one still ends
// with its own notification.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/VitalDataCategory.h"
#include "migration/TDGlobalDeviceManager.h"
#include "migration/TDGlobalVitalDataManager.h"
#include "platform/foundation/Error.h"

namespace vantaline {

// What the copy of the older app's readings tells while it saves them: the fraction saved so far
// (0 to 1).
class TDGlobalDataManagerProtocol {
 public:
  virtual ~TDGlobalDataManagerProtocol() = default;
  virtual void updateMigrationProgress(float fraction) = 0;
};

class TDGlobalDataManager : public TDGlobalVitalDataManagerProtocol,
                            public std::enable_shared_from_this<TDGlobalDataManager> {
 public:
  using Completion = std::function<void(const std::optional<platform::Error>&)>;

  static TDGlobalDataManager& shared();
  // The progress receiver, held weakly (the dashboard while it is on screen).
  std::weak_ptr<TDGlobalDataManagerProtocol> delegate;

  // Starts the copy when both stores are there; returns at once.
  void startMigration();
  // A run is going.
  bool isMigrating() const;
  // Copies the vitals in order; the completion gets the first error, or none when all are done.
  void migrateVitals(std::vector<VitalDataCategory> vitals, Completion completion);
  // The readings the count step reported.
  int64_t totalVitalDataCount() const { return totalVitalDataCount_; }
  const std::shared_ptr<TDGlobalVitalDataManager>& vitalDataManager() const {
    return vitalDataManager_;
  }

  // saved ÷ totalVitalDataCount() to the delegate.
  void updateMigrationProgress(int64_t savedReadings) override;

 private:
  TDGlobalDataManager();
  void reset();
  void devicesRead(const std::optional<platform::Error>& error);
  void countRead(std::vector<VitalDataCategory> vitals,
                 std::optional<int64_t> count,
                 const std::optional<platform::Error>& error);
  void finish(const std::optional<platform::Error>& error);

  mutable std::mutex mutex_;
  bool running_ = false;
  std::shared_ptr<TDGlobalDeviceManager> deviceManager_;
  std::shared_ptr<TDGlobalVitalDataManager> vitalDataManager_;
  int64_t totalVitalDataCount_ = 0;
};

}  // namespace vantaline
