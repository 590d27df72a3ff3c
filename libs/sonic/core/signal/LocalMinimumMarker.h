// LocalMinimumMarker: marks the cycles where the frequency spread stops falling (slope below 0
// here, above 0 at the next cycle). It looks one element ahead: each element leaves with the
// block after the one it came in, its mark decided against its successor, so the last element of
// a reception never leaves.
#pragma once

#include "core/signal/SignalStats.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class LocalMinimumMarker : public AsyncStream<Array<SignalStats>, Array<SignalStats>> {
 public:
  int process(Array<SignalStats>& in) override;
  const char* TAG() const override { return "LocalMinimumMarker"; }

 private:
  // The element held back for the next block; invalid until the first block.
  SignalStats held = SignalStats::invalid();
};

}  // namespace sonolink
