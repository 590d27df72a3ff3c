/*
 * Runs a two-pole, two-zero recursion over the last two inputs and outputs, with coefficients that
 * SetFrequency derives and ProcessSample only reads.
 */
#include "pulsor-ai/filters/NotchMainsFilter.h"

#include <cmath>

namespace ritmova::zq {

NotchMainsFilter::NotchMainsFilter(int sampleRateHz, bool variant) : sample_rate(sampleRateHz) {
  SetFrequency(60.0f, variant);
}

void NotchMainsFilter::SetFrequency(float hz, bool variant) {
  // The flag has an effect at 300 Hz only; other rates get the normalised design either way.
  if (variant && sample_rate == 300) {
    const float c = std::cos(hz * 6.28318f / 300.0f);
    b0 = 1.0f;
    b1 = -2.0f * c;
    b2 = 1.0f;
    a0 = 1.0f;
    a1 = static_cast<float>(c * -1.86);
    a2 = 0.8649f;
  } else {
    const double twoPi = 6.283185307179586;
    const float bandwidth = -7.0f / static_cast<float>(sample_rate);
    const float r = static_cast<float>(1.0 + 3.0 * bandwidth);
    const double c = std::cos(twoPi * static_cast<double>(hz / static_cast<float>(sample_rate)));
    const float rSquared = r * r;
    // Scales the numerator so that at 0 Hz it equals the denominator, 1 - 2rc + r * r, giving unit
    // gain; r is 0.965 at 600 Hz.
    const float k = static_cast<float>((1.0 - 2.0 * r * c + rSquared) / (2.0 - 2.0 * c));
    const double cPrime = std::cos(static_cast<double>(hz) * twoPi / sample_rate);
    b0 = k;
    b1 = static_cast<float>(cPrime * (-2.0f * k));
    b2 = k;
    a0 = 1.0f;
    a1 = static_cast<float>(cPrime * (-2.0f * r));
    a2 = rSquared;
  }
  x1 = x2 = y1 = y2 = 0.0f;
}

float NotchMainsFilter::ProcessSample(float sample, bool reset) {
  // The sample is still filtered after the clearing, so the answer is then b0 * sample / a0.
  if (reset)
    x1 = x2 = y1 = y2 = 0.0f;
  const float y = (b0 * sample + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
  x2 = x1;
  x1 = sample;
  y2 = y1;
  y1 = y;
  return y;
}

}  // namespace ritmova::zq
