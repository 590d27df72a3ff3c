#include "health/ActivityHealthAppOperation.h"

#include "base/VitalDataCategory.h"
#include "health/ActivityHealthAppManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "ui/LastSyncTimestamp.h"

namespace vantaline {

void ActivityHealthAppOperation::main() {
  if (isCancelled()) {
    setState(State::finished);
    return;
  }
  setState(State::executing);
  platform::DispatchQueue::global()->async(
      [op = std::static_pointer_cast<ActivityHealthAppOperation>(shared_from_this())] {
        op->loadAndExport();
      });
}

void ActivityHealthAppOperation::loadAndExport() {
  data = Activity::recordsForHealthExport(lastSyncTimestamp(VitalDataCategory::activityAH));
  if (vitalIndex >= 0 && vitalIndex < static_cast<int64_t>(data.size())) {
    exportCurrent();
    return;
  }
  setState(State::finished);
}

void ActivityHealthAppOperation::exportNext() {
  ++vitalIndex;
  if (vitalIndex < 0 || vitalIndex >= static_cast<int64_t>(data.size())) {
    setState(State::finished);
    return;
  }
  exportCurrent();
}

void ActivityHealthAppOperation::exportCurrent() {
  ActivityHealthAppManager::shared().exportActivity(
      data[static_cast<size_t>(vitalIndex)],
      [op = std::static_pointer_cast<ActivityHealthAppOperation>(shared_from_this())] {
        op->exportNext();
      });
}

}  // namespace vantaline
