// TrackingData: the pipeline's snapshot for the reception's tracking record: the tone frequency
// and the signal level the level branch last reported, and the latest tone measurements as they
// left the frequency estimator. A plain record, copied whole; all zero when made.
#pragma once

#include "core/signal/SignalSet.h"

namespace sonolink {

struct TrackingData {
  static constexpr int SIGNAL_COUNT = 8000;

  // Hz after decimation: the latched tone frequency once there is one, else the 24 ms mean; -1
  // while the level statistics are not yet valid, 0 before the first level-branch block.
  double frequency = 0;
  // The signal-to-noise figure last reported, dB.
  double level = 0;
  // The latest SIGNAL_COUNT measurements, oldest first; zero where fewer have arrived.
  SignalSet signals[SIGNAL_COUNT];
};

}  // namespace sonolink
