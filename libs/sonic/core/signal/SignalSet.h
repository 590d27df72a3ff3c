// SignalSet: one tone cycle as the frequency estimator measured it.
#pragma once

namespace sonolink {

struct SignalSet {
  // Sample rate divided by period, Hz; 0 when it cannot be computed.
  double frequency = 0;
  // Peak-to-peak value of the signal during the cycle; the smoothing stages rewrite it.
  double amplitude = 0;
  // Length of the cycle in samples (fractional), at the rate after the decimator.
  double period = 0;
};

}  // namespace sonolink
