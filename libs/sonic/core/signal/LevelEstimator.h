// LevelEstimator: latches the background amplitude at a clean tone onset. A cycle where the tone
// is steady (a local minimum of the frequency spread, spread from 0 to under 50 Hz) and whose
// 10 ms peak is more than twice the 10 ms peak of the cycle 26 ms earlier latches that earlier
// cycle's 10 ms mean amplitude as the background and its own mean frequency as the tone's. Every
// cycle then carries the latched background, and the latched tone frequency once there is one.
// A latch stays until the next; nothing clears it (an earlier cycle whose mean is still -1
// latches -1).
#pragma once

#include "core/signal/SignalStats.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class LevelEstimator : public AsyncStream<Array<DoubleSignalStats>, Array<DoubleSignalStats>> {
 public:
  int process(Array<DoubleSignalStats>& in) override;
  const char* TAG() const override { return "LevelEstimator"; }

 private:
  double noiseAmplitude = 0;
  double toneFrequency = 0;
};

}  // namespace sonolink
