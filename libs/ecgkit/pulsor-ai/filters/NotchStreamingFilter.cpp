/*
 * Adapts the notch to millivolt samples, narrowing each to single precision and widening the
 * answer again.
 */
#include "pulsor-ai/filters/NotchStreamingFilter.h"

namespace ritmova::zq {

NotchStreamingFilter::NotchStreamingFilter(SampleRate rate, MainsFrequency mains)
    : notch(sampleRateToHz(rate), false) {
  notch.SetFrequency(static_cast<float>(mainsFrequencyToHz(mains)), false);
}

units::mV<double> NotchStreamingFilter::filterSample(units::mV<double> sample,
                                                     HeartRateUpdate* /*update*/) {
  return static_cast<double>(notch.ProcessSample(static_cast<float>(sample.value), false));
}

void NotchStreamingFilter::reset() {
  // A zero fed into cleared state leaves all state zero, and the tuning stays.
  notch.ProcessSample(0.0f, true);
}

}  // namespace ritmova::zq
