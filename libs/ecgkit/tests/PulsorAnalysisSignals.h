// Signals for the tests of the offline analysis: synthetic recordings through the enhanced filter
// (as the analysis receives them), and hand-made beat trains whose every position is known.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "pulsor-ai/filters/EnhancedFilter.h"
#include "recording/core/ECGSignalDynamicBase.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::analysis {

// The recording through the enhanced filter, in millivolts (300 Hz recordings only).
inline std::vector<float> enhancedMillivolts(const sim::ecg::SyntheticEcg& ecg) {
  std::vector<zq::units::jkw<double>> units;
  for (int16_t v : ecg.fileUnits())
    units.emplace_back(static_cast<double>(v));
  const auto filtered = zq::enhancedFilter(units, zq::MainsFrequency::Hz50, zq::SampleRate::Hz300);
  std::vector<float> out;
  out.reserve(filtered.size());
  for (const auto& v : filtered)
    out.push_back(static_cast<float>(v.value * 0.0005));
  return out;
}

// The samples as the millivolt signal at 300 Hz that the AF analysis takes.
inline zq::ECGSignalDynamicBase<zq::units::mV<double>, zq::SampleRate::Hz300> afSignal(
    const std::vector<float>& samples) {
  zq::ECGSignalDynamicBase<zq::units::mV<double>, zq::SampleRate::Hz300> signal;
  for (float v : samples)
    signal.push_back(zq::units::mV<double>(static_cast<double>(v)));
  return signal;
}

// A Gaussian bump of the given height and width (samples) centred on centre, added to signal.
inline void addBump(std::vector<float>& signal, double centre, double height, double width) {
  const int from = std::max(0, static_cast<int>(centre - 6 * width));
  const int to =
      std::min(static_cast<int>(signal.size()) - 1, static_cast<int>(centre + 6 * width));
  for (int i = from; i <= to; ++i) {
    const double t = (i - centre) / width;
    signal[i] += static_cast<float>(height * std::exp(-0.5 * t * t));
  }
}

// A beat: a small P wave 50 samples before R, a narrow QRS (R with small Q and S) and a T wave
// 90 samples after R, scaled by gain.
inline void addBeat(std::vector<float>& signal, int r, double gain = 1.0) {
  addBump(signal, r - 50, 0.12 * gain, 6.0);
  addBump(signal, r - 5, -0.1 * gain, 2.0);
  addBump(signal, r, 1.0 * gain, 3.0);
  addBump(signal, r + 5, -0.2 * gain, 2.0);
  addBump(signal, r + 90, 0.3 * gain, 14.0);
}

}  // namespace ritmova::testing::analysis
