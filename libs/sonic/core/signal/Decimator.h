// Decimator: keeps every factor-th sample, counting across blocks (the phase carries over), without
// anti-alias filtering: a tone above half the new rate folds down. A block that yields no sample
// is not handed on.
#pragma once

#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class Decimator : public AsyncStream<Array<double>, Array<double>> {
 public:
  // factor must be at least 1.
  explicit Decimator(int factor);

  int process(Array<double>& in) override;
  const char* TAG() const override { return "Decimator"; }

 private:
  int factor;
  int phase = 0;
};

}  // namespace sonolink
