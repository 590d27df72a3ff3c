/*
 * Cuts the sample stream into cycles in two passes over each block: the first counts the crossings
 * to size the output, the second measures them. An exception costs the block, is logged and is
 * answered with 0.
 */
#include "core/signal/FrequencyEstimator.h"

#include <cmath>
#include <exception>

#include "core/util/log/Log.h"

namespace sonolink {

FrequencyEstimator::FrequencyEstimator(double sampleRate) : sampleRate(sampleRate) {}

int FrequencyEstimator::process(Array<double>& in) {
  try {
    return measure(in);
  } catch (const std::exception& error) {
    Log::e(TAG(), "%s", error.what());
    return 0;
  }
}

int FrequencyEstimator::measure(Array<double>& x) {
  const int n = x.length;
  int crossings = 0;
  // A local copy, because the second pass must start from the same previous sample to find the
  // same crossings.
  double before = previous;
  for (int i = 0; i < n; ++i) {
    double v = x[i];
    if (before < 0 && v >= 0)
      ++crossings;
    before = v;
  }
  if (crossings == 0) {
    if (n > 0) {
      previous = x[n - 1];
      count += n;
    }
    Log::e(TAG(), "count=0, input_length=%d", n);
    return 0;
  }

  Array<SignalSet> out(crossings);
  int next = 0;
  for (int i = 0; i < n; ++i) {
    double v = x[i];
    if (v > maximum)
      maximum = v;
    if (v < minimum)
      minimum = v;
    if (previous < 0 && v >= 0) {
      double period;
      if (v == 0) {
        count += 1;
        period = count;
        count = 0;
      } else {
        // From -1 to 3 the crossing lies 1 / 4 of the way: 0.25 goes to the cycle that ends and
        // 0.75 starts the next, so no time is lost between cycles.
        double frac = std::abs(previous) / (std::abs(previous) + std::abs(v));
        count += frac;
        period = count;
        count = 1 - frac;
      }
      double frequency = period == 0 ? 0 : sampleRate / period;
      if (std::isinf(frequency))
        frequency = 0;
      out[next++] = SignalSet{frequency, std::abs(maximum - minimum), period};
      maximum = 0;
      minimum = 0;
    } else {
      count += 1;
    }
    previous = v;
  }
  return firstCode(putNext(out));
}

}  // namespace sonolink
