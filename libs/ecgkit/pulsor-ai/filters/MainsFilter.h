// MainsFilter: a moving average over exactly one mains period, which cancels the mains hum and
// its harmonics, and a measure of how much hum there is: a slowly smoothed mean absolute
// deviation of the window (getAvgNoiseLevel). The output lags the input by getDelay() samples.
#pragma once

namespace ritmova::zq {

class MainsFilter {
 public:
  MainsFilter() = default;

  // The window of one mains period (50 Hz, or 60 Hz for any other value) at 600, 500 or 300 Hz;
  // any other rate is a FATAL line.
  void setConfiguration(int mainsHz, int sampleRateHz);
  // The 300 Hz window whatever the rate: 6 samples for 50 Hz, else 5.
  void setMainsFrequency(int mainsHz);
  // Zeroes the window and the noise level.
  void reset();
  // With first == 1 fills the window with the sample and returns it; otherwise the window's mean.
  double filterSample(double sample, int first);
  int getDelay() const { return window_length / 2; }
  float getAvgNoiseLevel() const { return avg_noise_level; }
  int windowLength() const { return window_length; }

 private:
  double window[12] = {};
  float avg_noise_level = 0.0f;
  int index = 0;
  int window_length = 5;
};

// The window length of one mains period; 0 when the rate is not 600, 500 or 300 Hz.
int mainsWindowLength(int mainsHz, int sampleRateHz);

// One step of the moving average shared by MainsFilter and StandardStreamingFilter: stores the
// sample, returns the window's mean and updates the noise level.
double mainsAverageStep(double* window,
                        int window_length,
                        int& index,
                        float& avg_noise_level,
                        double sample);

}  // namespace ritmova::zq
