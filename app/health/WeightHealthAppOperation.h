// WeightHealthAppOperation: one run of the weight export to the health store. It loads the
// readings still to export (afresh on each run, as detached copies) and hands them to
// WeightHealthAppManager strictly one after the other: a deleted reading is removed from the
// store, any other written. The next reading starts only from the previous one's completion,
// whatever its outcome; the run finishes after the last one, at once when none waits, and also
// when it was cancelled before its body ran.
#pragma once

#include <cstdint>
#include <vector>

#include "data/Weight.h"
#include "health/HealthAppAsynchronousOperation.h"

namespace vantaline {

class WeightHealthAppOperation : public HealthAppAsynchronousOperation {
 public:
  // The readings of this run, in the order the database returned them.
  std::vector<Weight> data;
  // Position in `data` of the reading being handled.
  int64_t vitalIndex = 0;

  // Returns at once; the loading runs on a global queue.
  void main() override;
  void loadReadingsAndStart();
  // The completion of every health-store call of the run.
  void handleNextReading();

 private:
  void handOn(const Weight& reading);
};

}  // namespace vantaline
