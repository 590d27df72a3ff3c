// The health-store export managers of blood pressure, blood oxygen, temperature and sleep. Each
// has one process-wide instance (shared()) with a one-at-a-time queue and:
// - startObserving(): when the vital may be written, watches its stored records (blood pressure
//   without an error code, blood oxygen without an error code, every temperature, every night)
//   and asks for an export when records are inserted (not when they are only changed or
//   deleted); a new call replaces the previous observation, stopObserving() ends it;
// - syncToHealthApp(): when health data is available and the vital may be written, queues one
//   export run unless one of its kind waits or runs (looking and adding is one step);
// - the writers the run calls for each record. Samples start at the record's second (its
//   milliseconds dropped) and carry "Sequence no" and "Manufacturer". A record is marked written
//   only when every write it was allowed succeeded (and at least one was allowed); otherwise it
//   stays pending for the next run. Each writer calls `next` exactly once, on every path.
//
// Blood pressure: the systolic/diastolic correlation (when both may be written) and the pulse as
// heart rate (when heart rate may be written); a reading with a 0 value is marked without being
// written. Blood oxygen: the saturation as a fraction (97 → 0.97) and the pulse as heart rate.
// Temperature: the body temperature in the unit the store is written in (°F: C × 9 / 5 + 32).
// Sleep: one in-bed sleep-analysis sample over the night. Deleted readings have the samples of
// their second removed instead and are then marked the same way.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "platform/db/NotificationToken.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"

namespace platform {
class Operation;
class OperationQueue;
}  // namespace platform

namespace vantaline {

// "Sequence no" and "Manufacturer" of a record's samples.
platform::Dictionary makeHealthSampleMetadata(int64_t sequenceNumber);

// What the four managers share: the queue, the observation and the queueing step.
class VitalHealthAppManager {
 public:
  using Next = std::function<void()>;

  std::shared_ptr<platform::OperationQueue> saveOperationQueue() const;
  bool isObserving() const;
  void stopObserving();

 protected:
  explicit VitalHealthAppManager(const char* name);
  virtual ~VitalHealthAppManager() = default;
  // Adds the run made by `make` unless an unfinished run accepted by `isRun` is queued.
  void queueOnce(const std::function<bool(const platform::Operation&)>& isRun,
                 const std::function<std::shared_ptr<platform::Operation>()>& make);
  void keepObservation(platform::db::NotificationToken token);
  void reset();

 private:
  const char* name_;
  mutable std::mutex mutex_;
  std::shared_ptr<platform::OperationQueue> queue_;
  std::optional<platform::db::NotificationToken> token_;
};

class BPHealthAppManager : public VitalHealthAppManager {
 public:
  static BPHealthAppManager& shared();
  void startObserving();
  void syncToHealthApp();
  void exportReading(const BloodPressure& reading, Next next);
  void deleteReading(const BloodPressure& reading, Next next);

 private:
  BPHealthAppManager();
  void write(const BloodPressure& reading, bool remove, Next next);
};

class BloodOxygenHealthAppManager : public VitalHealthAppManager {
 public:
  static BloodOxygenHealthAppManager& shared();
  void startObserving();
  void syncToHealthApp();
  void exportReading(const BloodOxygen& reading, Next next);
  void deleteReading(const BloodOxygen& reading, Next next);

 private:
  BloodOxygenHealthAppManager();
  void write(const BloodOxygen& reading, bool remove, Next next);
};

class TemperatureHealthAppManager : public VitalHealthAppManager {
 public:
  static TemperatureHealthAppManager& shared();
  void startObserving();
  void syncToHealthApp();
  void exportReading(const Temperature& reading, Next next);
  void deleteReading(const Temperature& reading, Next next);
  // The value written for a reading: degrees Fahrenheit when the store is written in them.
  static double storedValue(double celsius);

 private:
  TemperatureHealthAppManager();
  void write(const Temperature& reading, bool remove, Next next);
};

class SleepHealthAppManager : public VitalHealthAppManager {
 public:
  static SleepHealthAppManager& shared();
  void startObserving();
  void syncToHealthApp();
  void exportReading(const Sleep& night, Next next);

 private:
  SleepHealthAppManager();
};

}  // namespace vantaline
