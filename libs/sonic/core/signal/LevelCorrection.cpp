#include "core/signal/LevelCorrection.h"

#include <algorithm>

namespace sonolink {

LevelCorrection::LevelCorrection(double windowLength) : windowLength(windowLength) {}

int LevelCorrection::process(Array<SignalSet>& in) {
  Array<SignalSet> copy = in.clone();
  SignalSet* cycles = copy.get();
  for (int i = 0; cycles && i < copy.length; ++i) {
    SignalSet& cycle = cycles[i];
    history.push_front(cycle);
    double sum = 0;
    double peak = 0;
    size_t visited = 0;
    while (sum < windowLength && visited < history.size()) {
      peak = std::max(peak, history[visited].amplitude);
      sum += history[visited].period;
      ++visited;
    }
    history.resize(visited);
    if (peak > 0)
      cycle.amplitude = cycle.amplitude / peak;
  }
  putNext(copy);
  return 0;
}

}  // namespace sonolink
