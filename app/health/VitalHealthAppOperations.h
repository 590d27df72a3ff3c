// The health-store export runs of blood pressure, blood oxygen, temperature and sleep. A run
// selects the vital's pending records once (afresh, as detached copies, in the database's order)
// and hands them to the vital's manager strictly one after the other: the next record starts
// from the previous record's continuation, whatever its outcome, and the run finishes after the
// last one, at once when nothing waits, and also when it was cancelled before its body ran. A
// continuation called more than once for one record moves the run on only once.
//
// Pending: not yet written to the store and measured no later than the end of today; blood
// pressure also without an error code and not historic, blood oxygen without an error code,
// temperature not historic, sleep by its local start, ECG recordings not deleted. Deleted readings
// are selected too (their samples are removed); a night whose start is not before its end is
// skipped unwritten.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/BloodOxygen.h"
#include "data/EKGRecord.h"
#include "data/Temperature.h"
#include "health/HealthAppAsynchronousOperation.h"
#include "platform/dispatch/DispatchQueue.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

template <typename Record>
class VitalHealthAppOperation : public HealthAppAsynchronousOperation {
 public:
  // The records of this run, in the order the database returned them.
  std::vector<Record> data;
  // Position in `data` of the record being handled.
  int64_t vitalIndex = 0;

  // Returns at once; the selection runs on a global queue.
  void main() override {
    if (isCancelled()) {
      setState(State::finished);
      return;
    }
    setState(State::executing);
    platform::DispatchQueue::global()->async(
        [op = std::static_pointer_cast<VitalHealthAppOperation>(shared_from_this())] {
          op->loadAndExport();
        });
  }

  void loadAndExport() {
    data = selectPending();
    exportCurrentOrFinish();
  }

  // The continuation after each record.
  void exportNext() {
    ++vitalIndex;
    exportCurrentOrFinish();
  }

  // A continuation for the record now handled: the first call moves the run on, later ones do
  // nothing.
  std::function<void()> continuation() {
    auto once = std::make_shared<std::atomic<bool>>(false);
    return [op = std::static_pointer_cast<VitalHealthAppOperation>(shared_from_this()), once] {
      if (!once->exchange(true))
        op->exportNext();
    };
  }

 protected:
  virtual std::vector<Record> selectPending() = 0;
  // Hands the record on; the manager calls `next` once it is settled.
  virtual void exportRecord(const Record& record, std::function<void()> next) = 0;

 private:
  void exportCurrentOrFinish() {
    if (vitalIndex < 0 || vitalIndex >= static_cast<int64_t>(data.size())) {
      setState(State::finished);
      return;
    }
    exportRecord(data[static_cast<size_t>(vitalIndex)], continuation());
  }
};

class BloodPressureHealthAppOperation : public VitalHealthAppOperation<BloodPressure> {
 protected:
  std::vector<BloodPressure> selectPending() override;
  void exportRecord(const BloodPressure& reading, std::function<void()> next) override;
};

class BloodOxygenHealthAppOperation : public VitalHealthAppOperation<BloodOxygen> {
 protected:
  std::vector<BloodOxygen> selectPending() override;
  void exportRecord(const BloodOxygen& reading, std::function<void()> next) override;
};

class TemperatureHealthAppOperation : public VitalHealthAppOperation<Temperature> {
 protected:
  std::vector<Temperature> selectPending() override;
  void exportRecord(const Temperature& reading, std::function<void()> next) override;
};

class SleepHealthAppOperation : public VitalHealthAppOperation<Sleep> {
 protected:
  std::vector<Sleep> selectPending() override;
  void exportRecord(const Sleep& night, std::function<void()> next) override;
};

class EKGHealthAppOperation : public VitalHealthAppOperation<EKGRecord> {
 protected:
  std::vector<EKGRecord> selectPending() override;
  void exportRecord(const EKGRecord& record, std::function<void()> next) override;
};

}  // namespace vantaline
