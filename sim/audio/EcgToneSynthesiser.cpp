/*
 * Generates audio samples by modulating the frequency of sine carriers with ECG voltages. For each
 * sample, next derives the time from position_, gets the loudness from levelDbAt and the
 * millivolts from waveformAt, and advances the lead's phase by the resulting frequency. position_
 * and phase_ persist between calls, so the block sizes chosen by the caller do not alter the
 * signal.
 */
#include "sim/audio/EcgToneSynthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sim {

EcgToneSynthesiser::EcgToneSynthesiser(Settings settings,
                                       std::vector<double> leadIMillivolts,
                                       int ecgRateHz,
                                       std::vector<double> leadIIMillivolts)
    : settings_(std::move(settings)),
      lead_i_(std::move(leadIMillivolts)),
      lead_ii_(std::move(leadIIMillivolts)),
      ecg_rate_(ecgRateHz) {}

// The longer lead decides, and a partial sample is rounded up. 1000 values at 300 Hz last 147000
// samples at 44100 Hz.
size_t EcgToneSynthesiser::waveformSamples() const {
  const size_t longest = std::max(lead_i_.size(), lead_ii_.size());
  return static_cast<size_t>(std::ceil(static_cast<double>(longest) * settings_.sampleRate /
                                       static_cast<double>(ecg_rate_)));
}

double EcgToneSynthesiser::carrierHz(int lead) const {
  if (!settings_.dualLead)
    return 19000.0;
  return lead == 0 ? 21000.0 : 19000.0;
}

double EcgToneSynthesiser::levelDbAt(double seconds) const {
  double level = settings_.levelDb;
  // Fades must be listed by start time, because the loop stops at the first one that has not
  // begun. Each starts from the level the earlier ones left: one second into a two-second fade
  // from -20 to -40 dB, done is 0.5 and the level -30. A length of zero or less jumps straight to
  // the target.
  for (const Fade& fade : settings_.fades) {
    if (seconds <= fade.startSeconds)
      break;
    const double done = fade.lengthSeconds <= 0.0
                            ? 1.0
                            : std::min(1.0, (seconds - fade.startSeconds) / fade.lengthSeconds);
    level += (fade.toLevelDb - level) * done;
  }
  return level;
}

double EcgToneSynthesiser::waveformAt(const std::vector<double>& lead, double seconds) const {
  if (lead.empty())
    return 0.0;
  const double index = seconds * ecg_rate_;
  if (index < 0.0)
    return lead.front();
  const auto below = static_cast<size_t>(index);
  // The last value has no successor to interpolate towards, so it is held for its own period;
  // after that the result is 0 and the carrier is unmodulated.
  if (below + 1 >= lead.size())
    return below < lead.size() ? lead[below] : 0.0;
  const double fraction = index - static_cast<double>(below);
  return lead[below] + (lead[below + 1] - lead[below]) * fraction;
}

std::vector<float> EcgToneSynthesiser::next(size_t count) {
  std::vector<float> out(count);
  const double rate = settings_.sampleRate;
  const int carriers = settings_.dualLead ? 2 : 1;
  for (size_t n = 0; n < count; ++n, ++position_) {
    const double seconds = static_cast<double>(position_) / rate;
    bool silent = false;
    for (const DropOut& drop : settings_.dropOuts)
      if (seconds >= drop.startSeconds && seconds < drop.startSeconds + drop.lengthSeconds)
        silent = true;
    // Decibels become a linear peak: -20 dB gives 0.1.
    const double amplitude = std::pow(10.0, levelDbAt(seconds) / 20.0);
    double value = 0.0;
    for (int lead = 0; lead < carriers; ++lead) {
      const double mv = waveformAt(lead == 0 ? lead_i_ : lead_ii_, seconds);
      // One millivolt on a single lead gives 19200 Hz.
      const double frequency = carrierHz(lead) + deviationHzPerMillivolt() * mv;
      value += amplitude * std::sin(phase_[lead]);
      phase_[lead] += 2.0 * std::numbers::pi * frequency / rate;
      // Wrapping keeps the phase small, so precision does not fade over long runs. One subtraction
      // is enough while the frequency is positive and below the sample rate.
      if (phase_[lead] > 2.0 * std::numbers::pi)
        phase_[lead] -= 2.0 * std::numbers::pi;
    }
    out[n] = silent ? 0.0f : static_cast<float>(value);
  }
  return out;
}

}  // namespace sim
