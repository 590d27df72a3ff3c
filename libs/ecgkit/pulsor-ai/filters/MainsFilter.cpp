/*
 * Keeps the latest samples in a small ring and answers with their mean; the configuration calls
 * only change how much of the ring is in use, and keep its contents.
 */
#include "pulsor-ai/filters/MainsFilter.h"

#include <cmath>

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

// The length is the sample rate over the mains frequency, 600 / 50 = 12 for example; 500 / 60 =
// 8.33 is cut to 8.
int mainsWindowLength(int mainsHz, int sampleRateHz) {
  const bool fifty = mainsHz == 50;
  switch (sampleRateHz) {
    case 600:
      return fifty ? 12 : 10;
    case 500:
      return fifty ? 10 : 8;
    case 300:
      return fifty ? 6 : 5;
    default:
      return 0;
  }
}

double mainsAverageStep(double* window,
                        int window_length,
                        int& index,
                        float& avg_noise_level,
                        double sample) {
  window[index] = sample;
  double sum = 0.0;
  for (int i = 0; i < window_length; ++i)
    sum += window[i];
  const double mean = sum / window_length;
  float deviation = 0.0f;
  for (int i = 0; i < window_length; ++i)
    deviation += std::fabs(window[i] - mean);
  const float mad = deviation / static_cast<float>(window_length);
  // The level moves 1 percent of the way per sample: from zero, a steady deviation of 1 gives
  // 0.01, then 0.0199.
  avg_noise_level = static_cast<float>(avg_noise_level + (mad - avg_noise_level) * 0.01);
  index = index + 1 == window_length ? 0 : index + 1;
  return mean;
}

void MainsFilter::setConfiguration(int mainsHz, int sampleRateHz) {
  const int length = mainsWindowLength(mainsHz, sampleRateHz);
  if (length == 0) {
    Log(FATAL).stream() << "Sample rate not supported " << sampleRateHz;
    return;
  }
  window_length = length;
  // After a change from 12 samples to 5, an index of 9 would store outside the part that is
  // averaged.
  if (index >= window_length)
    index = 0;
}

void MainsFilter::setMainsFrequency(int mainsHz) {
  window_length = mainsHz == 50 ? 6 : 5;
  if (index >= window_length)
    index = 0;
}

void MainsFilter::reset() {
  index = 0;
  for (int i = 0; i < window_length; ++i)
    window[i] = 0.0;
  avg_noise_level = 0.0f;
}

double MainsFilter::filterSample(double sample, int first) {
  // Filling the window avoids a ramp up from zero; the noise level is left as it was.
  if (first == 1) {
    index = 0;
    for (int i = 0; i < window_length; ++i)
      window[i] = sample;
    return sample;
  }
  return mainsAverageStep(window, window_length, index, avg_noise_level, sample);
}

}  // namespace ritmova::zq
