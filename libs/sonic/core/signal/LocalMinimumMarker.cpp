#include "core/signal/LocalMinimumMarker.h"

namespace sonolink {

int LocalMinimumMarker::process(Array<SignalStats>& in) {
  const SignalStats* elements = in.get();
  const int n = elements ? in.length : 0;
  if (n <= 0)
    return 0;
  const bool heldValid = held.period >= 0;
  Array<SignalStats> out(heldValid ? n : n - 1);
  int k = 0;
  if (heldValid)
    out.data[k++] = held;
  for (int i = 0; i < n - 1; ++i)
    out.data[k++] = elements[i];
  held = elements[n - 1];
  for (int i = 0; i < k; ++i) {
    const SignalStats& successor = i + 1 < k ? out.data[i + 1] : held;
    if (out.data[i].deviationSlope < 0 && successor.deviationSlope > 0)
      out.data[i].localMinimum = true;
  }
  putNext(out);
  return 0;
}

}  // namespace sonolink
