#include "core/signal/LevelEstimator.h"

namespace sonolink {

int LevelEstimator::process(Array<DoubleSignalStats>& in) {
  DoubleSignalStats* elements = in.get();
  for (int i = 0; elements && i < in.length; ++i) {
    SignalStats& current = elements[i].current;
    const SignalStats& delayed = elements[i].delayed;
    if (current.localMinimum && current.frequencyDeviation >= 0 &&
        current.frequencyDeviation < 50.0 && current.maxAmplitude / delayed.maxAmplitude > 2.0) {
      noiseAmplitude = delayed.meanAmplitude;
      toneFrequency = current.meanFrequency;
    }
    current.noiseAmplitude = noiseAmplitude;
    if (toneFrequency > 0)
      current.meanFrequency = toneFrequency;
  }
  putNext(in);
  return 0;
}

}  // namespace sonolink
