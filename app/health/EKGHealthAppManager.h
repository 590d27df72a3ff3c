// EKGHealthAppManager: the health-store export of the ECG recordings' average heart rate. Like the
// other per-vital managers it has one process-wide instance with a one-at-a-time queue:
// - exportIfNeeded(): when health data is available and heart rate may be written, queues one
//   export run unless one waits or runs;
// - startObservingRecords(): when heart rate may be written and a recording is stored, watches
//   the recordings that are not deleted and asks for an export when one is inserted; a new call
//   replaces the previous watch, stopObserving() ends it;
// - exportReading(): the writer the run calls for each recording: one heart-rate sample at the
//   recording's second with the average heart rate of its analysis; a recording without an
//   analysis stays pending. The recording is marked written when the write succeeded and it is
//   still stored; `next` runs once on every path.
//
// The average heart rate belongs to the ECG feature's analysis, which this folder does not see:
// the ECG feature answers it through EKGHealthAppServices, installed at start.
#pragma once

#include <memory>
#include <optional>

#include "data/EKGRecord.h"
#include "health/VitalHealthAppManagers.h"

namespace vantaline {

class EKGHealthAppServices {
 public:
  virtual ~EKGHealthAppServices() = default;
  // The average heart rate of the recording's analysis in beats per minute; none without one.
  virtual std::optional<double> averageHeartRate(const EKGRecord& record) = 0;

  static void install(std::shared_ptr<EKGHealthAppServices> services);
  // The installed services; MissingServiceError without.
  static std::shared_ptr<EKGHealthAppServices> shared();
};

class EKGHealthAppManager : public VitalHealthAppManager {
 public:
  static EKGHealthAppManager& shared();
  void exportIfNeeded();
  void startObservingRecords();
  void exportReading(const EKGRecord& record, Next next);
  // "Manufacturer" alone.
  static platform::Dictionary makeMetadata();

 private:
  EKGHealthAppManager();
};

}  // namespace vantaline
