// LevelCorrection: normalises the amplitude for the on/off decision. Each cycle's amplitude is
// divided by the largest raw amplitude among the cycles of the last windowLength samples (the
// current cycle and the one that crosses the window's start included), so results lie between 0
// and 1. Works on a copy of the block and hands the copy on; its input stays untouched.
#pragma once

#include <deque>

#include "core/signal/SignalSet.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class LevelCorrection : public AsyncStream<Array<SignalSet>, Array<SignalSet>> {
 public:
  // windowLength in samples at the rate of the periods (220.5 = 10 ms at 22050 Hz).
  explicit LevelCorrection(double windowLength);

  int process(Array<SignalSet>& in) override;
  const char* TAG() const override { return "LevelCorrection"; }

 private:
  double windowLength;
  // The latest cycles, uncorrected, latest first.
  std::deque<SignalSet> history;
};

}  // namespace sonolink
