// FrequencyEstimator: measures the tone cycle by cycle. Every upward zero crossing (a sample at or
// above 0 after one below 0) closes a cycle; the crossing instant is interpolated linearly between
// the two samples, so periods are fractional. Each cycle becomes one SignalSet: frequency (sample
// rate / period), peak-to-peak amplitude and period. The running state carries over between
// blocks, so a cycle may span them. A block without a crossing (an empty one too) yields nothing
// and an error line; its samples count towards the next period.
#pragma once

#include "core/signal/SignalSet.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class FrequencyEstimator : public AsyncStream<Array<double>, Array<SignalSet>> {
 public:
  explicit FrequencyEstimator(double sampleRate);

  int process(Array<double>& in) override;
  const char* TAG() const override { return "FrequencyEstimator"; }

 private:
  int measure(Array<double>& in);

  double sampleRate;
  double previous = 0;
  double count = 0;
  double maximum = 0;
  double minimum = 0;
};

}  // namespace sonolink
