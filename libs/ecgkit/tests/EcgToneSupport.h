// Shared by the recording engine's tests: synthetic recorder tones, a receiver that keeps what a
// device hands it, and the comparison of a demodulated lead with its source.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "recording/core/RecordingInterfaces.h"
#include "sim/audio/EcgToneSynthesiser.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::ecgtone {

// A clean sinus recording at the rate asked, with its labels.
inline sim::ecg::SyntheticEcg cleanEcg(int rateHz, double seconds, uint64_t seed = 7) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = seed;
  spec.sampleRateHz = rateHz;
  spec.durationSeconds = seconds;
  spec.heartRateBpm = 72;
  spec.variability = 0.0;
  spec.rAmplitudeMv = 1.0;
  return sim::ecg::synthesizeEcg(spec);
}

// Keeps every frame and counts the audio samples.
class CapturingReceiver : public zq::ECGDataReceiver {
 public:
  void ReceiveAudioSample(float) override { ++audioSamples; }
  void ReceiveFrame(const zq::ECGFrame& frame, unsigned int strength) override {
    frames.push_back(frame);
    strengths.push_back(strength);
  }
  std::vector<zq::ECGFrame> frames;
  std::vector<unsigned int> strengths;
  size_t audioSamples = 0;
};

struct LeadMatch {
  double correlation = 0.0;
  double rmsMv = 1e9;
  double lag = 0.0;
};

// Compares out[j] (millivolts) with the source read at j + lag (linear interpolation), for the lag
// in -8...8 samples (steps of 0.05) that correlates best, over out's indexes first...last.
inline LeadMatch matchLead(const std::vector<double>& out,
                           const std::vector<double>& source,
                           size_t first,
                           size_t last) {
  LeadMatch best;
  for (double lag = -8.0; lag <= 8.0; lag += 0.05) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, se = 0;
    int n = 0;
    for (size_t j = first; j < last; ++j) {
      const double at = static_cast<double>(j) + lag;
      if (at < 0 || at + 1 >= static_cast<double>(source.size()))
        continue;
      const auto below = static_cast<size_t>(at);
      const double f = at - static_cast<double>(below);
      const double b = source[below] + (source[below + 1] - source[below]) * f;
      const double a = out[j];
      sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b, se += (a - b) * (a - b);
      ++n;
    }
    if (n < 2)
      continue;
    const double cov = sab - sa * sb / n;
    const double va = saa - sa * sa / n;
    const double vb = sbb - sb * sb / n;
    const double r = cov / std::sqrt(va * vb);
    if (r > best.correlation)
      best = {r, std::sqrt(se / n), lag};
  }
  return best;
}

}  // namespace ritmova::testing::ecgtone
