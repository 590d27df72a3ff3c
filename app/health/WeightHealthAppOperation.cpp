/*
 * Carries out one export of the pending weight readings: it copies them once, then hands them to
 * WeightHealthAppManager one at a time, each started by the completion of the one before. The run
 * finishes when the index passes the end of the list.
 */
#include "health/WeightHealthAppOperation.h"

#include "health/WeightHealthAppManager.h"
#include "platform/dispatch/DispatchQueue.h"

namespace vantaline {

void WeightHealthAppOperation::main() {
  // A cancelled run must still become finished, because syncToHealthApp() adds no new run while an
  // unfinished one is queued.
  if (isCancelled()) {
    setState(State::finished);
    return;
  }
  setState(State::executing);
  platform::DispatchQueue::global()->async(
      [op = std::static_pointer_cast<WeightHealthAppOperation>(shared_from_this())] {
        op->loadReadingsAndStart();
      });
}

void WeightHealthAppOperation::loadReadingsAndStart() {
  std::vector<Weight> readings;
  for (const auto& reading : Weight::readingsPendingHealthExport())
    readings.emplace_back(reading.detachedCopy());
  data = std::move(readings);
  if (vitalIndex >= 0 && vitalIndex < static_cast<int64_t>(data.size())) {
    handOn(data[static_cast<size_t>(vitalIndex)]);
    return;
  }
  setState(State::finished);
}

void WeightHealthAppOperation::handleNextReading() {
  ++vitalIndex;
  if (vitalIndex < 0 || vitalIndex >= static_cast<int64_t>(data.size())) {
    setState(State::finished);
    return;
  }
  handOn(data[static_cast<size_t>(vitalIndex)]);
}

void WeightHealthAppOperation::handOn(const Weight& reading) {
  // The result is ignored, so a failed reading does not stop the run. Each call advances the
  // index, so a completion must come exactly once per reading.
  auto next = [op = std::static_pointer_cast<WeightHealthAppOperation>(shared_from_this())](
                  bool, std::optional<platform::Error>) { op->handleNextReading(); };
  if (reading.isDeleted())
    WeightHealthAppManager::shared().deleteFromHealthApp(reading, next);
  else
    WeightHealthAppManager::shared().saveToHealthApp(reading, next);
}

}  // namespace vantaline
