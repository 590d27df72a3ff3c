// SignalStats and DoubleSignalStats: the level branch's statistics of one tone cycle, and a cycle
// paired with the cycle about 26 ms before it. A new element is all zero; an invalid one (made up
// where no real cycle exists) carries -1 in every number, which is how stages recognise it.
#pragma once

namespace sonolink {

struct SignalStats {
  // The cycle's period, samples at 22050 Hz.
  double period = 0;
  // Period-weighted mean amplitude over the last 10 ms; -1 while not valid.
  double meanAmplitude = 0;
  // Largest amplitude over the last 10 ms.
  double maxAmplitude = 0;
  // Period-weighted mean frequency over the last 24 ms, -1 while not valid; replaced by the
  // latched tone frequency once there is one.
  double meanFrequency = 0;
  // Period-weighted standard deviation of the frequency over the last 24 ms; -1 while not valid.
  double frequencyDeviation = 0;
  // Change of frequencyDeviation per sample since the previous cycle.
  double deviationSlope = 0;
  // The latched background amplitude.
  double noiseAmplitude = 0;
  // frequencyDeviation has a local minimum at this cycle.
  bool localMinimum = false;

  static SignalStats invalid() { return SignalStats{-1, -1, -1, -1, -1, -1, -1, false}; }
};

struct DoubleSignalStats {
  SignalStats current;
  // The cycle about 26 ms before current, or an invalid element.
  SignalStats delayed;
};

}  // namespace sonolink
