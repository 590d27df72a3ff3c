// AskDemodulation: the on/off decision. Each tone cycle is on when its normalised amplitude is
// above 0.5 (exactly 0.5 is off); neighbouring cycles with the same state within one block are
// merged into one run whose duration is the sum of their periods. Runs are not merged across
// blocks. An empty block yields nothing.
#pragma once

#include "core/demodulation/SignalDemodulated.h"
#include "core/signal/SignalSet.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class AskDemodulation : public AsyncStream<Array<SignalSet>, Array<SignalDemodulated>> {
 public:
  int process(Array<SignalSet>& in) override;
  const char* TAG() const override { return "AskDemodulation"; }
};

}  // namespace sonolink
