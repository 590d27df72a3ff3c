#include "core/demodulation/AskDemodulation.h"

namespace sonolink {

int AskDemodulation::process(Array<SignalSet>& in) {
  const SignalSet* cycles = in.get();
  if (in.length <= 0 || !cycles)
    return 0;
  Array<SignalDemodulated> runs(in.length);
  SignalDemodulated* run = runs.get();
  int k = 0;
  for (int i = 0; i < in.length; ++i) {
    const int8_t level = cycles[i].amplitude > 0.5 ? 1 : 0;
    if (k > 0 && run[k - 1].level == level) {
      run[k - 1].duration += cycles[i].period;
    } else {
      run[k] = SignalDemodulated{level, cycles[i].period};
      ++k;
    }
  }
  runs.resize(k);
  return firstCode(putNext(runs));
}

}  // namespace sonolink
