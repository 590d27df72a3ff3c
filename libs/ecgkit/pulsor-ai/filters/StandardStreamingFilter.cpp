/*
 * Holds its own window and noise level and leaves the arithmetic to mainsAverageStep; the first
 * flag decides whether a sample seeds the window or is averaged.
 */
#include "pulsor-ai/filters/StandardStreamingFilter.h"

#include "pulsor-ai/filters/MainsFilter.h"
#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

StandardStreamingFilter::StandardStreamingFilter(SampleRate rate, MainsFrequency mains) {
  const int mainsHz = mains == MainsFrequency::Hz50 ? 50 : 60;
  switch (rate) {
    case SampleRate::Hz600:
      window_length = mainsWindowLength(mainsHz, 600);
      break;
    case SampleRate::Hz500:
      window_length = mainsWindowLength(mainsHz, 500);
      break;
    case SampleRate::Hz300:
      window_length = mainsWindowLength(mainsHz, 300);
      break;
    default:
      Log(FATAL).stream() << "StandardStreamingFilter: sample rate enum value "
                          << static_cast<int>(rate) << "not supported";
  }
}

units::mV<double> StandardStreamingFilter::filterSample(units::mV<double> sample,
                                                        HeartRateUpdate* /*update*/) {
  // Seeding makes a constant input come out unchanged from the start, where a zeroed window of 12
  // would answer a twelfth of it first. The noise level is not updated by this sample.
  if (first) {
    index = 0;
    for (int i = 0; i < window_length; ++i)
      window[i] = sample.value;
    first = false;
    return sample;
  }
  return mainsAverageStep(window, window_length, index, avg_noise_level, sample.value);
}

void StandardStreamingFilter::reset() {
  avg_noise_level = 0.0f;
  // The window needs no clearing because the next sample overwrites all of it and sets index to 0.
  first = true;
}

}  // namespace ritmova::zq
