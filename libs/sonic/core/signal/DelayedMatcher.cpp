/*
 * Matches every cycle with an earlier one by adding up periods backwards through a history that
 * outlives the block.
 */
#include "core/signal/DelayedMatcher.h"

namespace sonolink {

DelayedMatcher::DelayedMatcher(double delay) : delay(delay) {}

int DelayedMatcher::process(Array<SignalStats>& in) {
  const SignalStats* elements = in.get();
  const int n = elements ? in.length : 0;
  Array<DoubleSignalStats> out(n);
  for (int i = 0; i < n; ++i) {
    history.push_front(elements[i]);
    DoubleSignalStats pair{elements[i], SignalStats::invalid()};
    double sum = 0;
    size_t k = 0;
    // With periods of 10 and a delay of 573.3, 58 periods add up to 580, so history[58] is the
    // match.
    while (sum < delay && k < history.size()) {
      sum += history[k].period;
      ++k;
    }
    if (sum >= delay && k < history.size()) {
      pair.delayed = history[k];
      // Older cycles are dropped to keep the history short.
      history.resize(k + 1);
    }
    out.data[i] = pair;
  }
  putNext(out);
  return 0;
}

}  // namespace sonolink
