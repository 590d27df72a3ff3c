// NotchMainsFilter: a second-order recursive notch at the mains frequency, in single precision.
// The normalised design has its zeros on the unit circle at the mains frequency, its poles at
// r = 1 - 3 * 7 Hz / rate and unit gain at 0 Hz. At 300 Hz the variant flag selects the
// fixed-gain design: the same poles (r = 0.93) but no scaling, so constants pass with a gain of
// about 1.07. Any sample rate is accepted.
#pragma once

namespace ritmova::zq {

class NotchMainsFilter {
 public:
  // Tuned to 60 Hz.
  NotchMainsFilter(int sampleRateHz, bool variant);

  // Designs the notch for hz and clears the state.
  void SetFrequency(float hz, bool variant);
  // One step; reset clears the state first.
  float ProcessSample(float sample, bool reset);

  int sampleRate() const { return sample_rate; }
  float a1Coefficient() const { return a1; }
  float a2Coefficient() const { return a2; }
  float b0Coefficient() const { return b0; }
  float b1Coefficient() const { return b1; }

 private:
  int sample_rate;
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
  float a0 = 1.0f, a1 = 0.0f, a2 = 0.0f, b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
};

}  // namespace ritmova::zq
