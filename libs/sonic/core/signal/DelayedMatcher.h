// DelayedMatcher: pairs each cycle with the cycle about delay samples before it (26 ms in the
// pipeline): walking back from the current cycle, the first cycle reached once the periods passed
// add up to delay. Until that much history exists the earlier cycle is an invalid element.
#pragma once

#include <deque>

#include "core/signal/SignalStats.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class DelayedMatcher : public AsyncStream<Array<SignalStats>, Array<DoubleSignalStats>> {
 public:
  explicit DelayedMatcher(double delay);

  int process(Array<SignalStats>& in) override;
  const char* TAG() const override { return "DelayedMatcher"; }

 private:
  double delay;
  // Latest first.
  std::deque<SignalStats> history;
};

}  // namespace sonolink
