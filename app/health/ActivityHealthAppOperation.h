// ActivityHealthAppOperation: one run of the activity export to the health store. It selects the
// days waiting for the health store once (detached copies) and hands them to
// ActivityHealthAppManager strictly one after the other; the next day starts from the previous
// one's continuation, and the run finishes after the last one, at once when none waits, and also
// when it was cancelled before its body ran.
#pragma once

#include <cstdint>
#include <vector>

#include "health/HealthAppAsynchronousOperation.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

class ActivityHealthAppOperation : public HealthAppAsynchronousOperation {
 public:
  std::vector<Activity> data;
  int64_t vitalIndex = 0;

  // Returns at once; the loading runs on a global queue.
  void main() override;
  void loadAndExport();
  void exportNext();

 private:
  void exportCurrent();
};

}  // namespace vantaline
