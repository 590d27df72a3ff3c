#include "core/signal/StatisticalProc.h"

#include <algorithm>
#include <cmath>

namespace sonolink {

StatisticalProc::StatisticalProc(double longWindow, double shortWindow)
    : longWindow(longWindow), shortWindow(shortWindow) {}

int StatisticalProc::process(Array<SignalSet>& in) {
  const SignalSet* cycles = in.get();
  const int n = cycles ? in.length : 0;
  Array<SignalStats> out(n);
  for (int i = 0; i < n; ++i) {
    const SignalSet& e = cycles[i];
    SignalStats s{};
    s.period = e.period;
    history.push_front(SignalSetEx{e.frequency, e.amplitude, e.period, e.amplitude * e.period,
                                   e.frequency * e.period});

    double t = 0;
    double shortTime = 0;
    double ampSum = 0;
    double freqSum = 0;
    size_t visited = 0;
    while (t < longWindow && visited < history.size()) {
      const SignalSetEx& entry = history[visited];
      if (t < shortWindow) {
        shortTime = t;
        s.maxAmplitude = std::max(s.maxAmplitude, entry.amplitude);
        ampSum += entry.amplitudeTime;
      }
      freqSum += entry.frequencyTime;
      t += entry.period;
      ++visited;
    }
    history.resize(visited);

    if (t < longWindow) {
      s.meanAmplitude = -1;
      s.meanFrequency = -1;
      s.frequencyDeviation = -1;
    } else {
      s.meanFrequency = freqSum / t;
      s.meanAmplitude = ampSum / shortTime;
      double spread = 0;
      for (const SignalSetEx& entry : history) {
        const double d = s.meanFrequency - entry.frequency;
        spread += d * d * entry.period;
      }
      s.frequencyDeviation = std::sqrt(spread / t);
    }
    out.data[i] = s;
  }
  putNext(out);
  return 0;
}

}  // namespace sonolink
