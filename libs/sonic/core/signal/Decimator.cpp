/*
 * Thins a sample stream by a fixed factor, working out each output block's size before filling it.
 */
#include "core/signal/Decimator.h"

#include <stdexcept>

namespace sonolink {

Decimator::Decimator(int factor) : factor(factor) {
  if (factor < 1)
    throw std::invalid_argument("Decimator: factor below 1");
}

int Decimator::process(Array<double>& in) {
  const int n = in.length;
  // Index of the first sample to keep. With factor 2, phase 1 and n = 5 it is 1, and count = (5 +
  // 1 - 1) / 2 = 2, samples 1 and 3.
  const int first = (factor - phase) % factor;
  const int count = (n + factor - 1 - first) / factor;
  if (count <= 0 || !in.get()) {
    // Skipped samples still count towards the phase.
    phase = static_cast<int>((static_cast<long long>(phase) + (n > 0 ? n : 0)) % factor);
    return 0;
  }
  Array<double> out(count);
  const double* samples = in.get();
  double* kept = out.get();
  int j = 0;
  for (int i = 0; i < n; ++i) {
    if (phase == 0 && j < count)
      kept[j++] = samples[i];
    if (++phase == factor)  // (phase + 1) mod factor
      phase = 0;
  }
  return firstCode(putNext(out));
}

}  // namespace sonolink
