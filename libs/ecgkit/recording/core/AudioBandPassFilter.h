// The demodulator's two kinds of biquad cascade, built from a flat array of coefficients, three
// per section in the order gain g, a1, a2. A section computes w = g*x - a1*w1 - a2*w2 and answers
// w - w2 (band-pass, numerator 1 - z^-2) or w + 2*w1 + w2 (low-pass, numerator (1 + z^-1)^2);
// each section's answer feeds the next. A cascade without sections answers 0. The state is fixed
// at construction: filtering never allocates.
#pragma once

#include <memory>
#include <vector>

namespace ritmova::zq {

inline constexpr int kCoeffsPerStage = 3;

// The section arithmetic shared by both cascades.
class BiquadCascade {
 public:
  int sections() const { return static_cast<int>(g_.size()); }
  void reset();

 protected:
  explicit BiquadCascade(const std::vector<double>& coefficients);
  std::vector<double> g_, a1_, a2_, w1_, w2_;
};

class AudioBandPassFilter : public BiquadCascade {
 public:
  // A count that is not a multiple of 3 is reported as an assertion ("size % kCoeffsPerStage ==
  // 0") and the incomplete last section is left out.
  explicit AudioBandPassFilter(const std::vector<double>& coefficients);
  virtual ~AudioBandPassFilter() = default;

  double filterSample(double x);

  // The band around a carrier: 44100 Hz with 19000 Hz (wide), 48000 Hz with 19000 Hz (wide or
  // narrow) and 48000 Hz with 21000 Hz (narrow). Any other combination throws std::runtime_error
  // "Invalid AudioBandPassFilter parameters".
  static std::unique_ptr<AudioBandPassFilter> CreateAudioBandPassFilter(int inputRate,
                                                                        int carrierHz,
                                                                        bool narrow);
  // The interpolation filter of the upsampled zero-crossing detection: a 12th-order band-pass at
  // 48000 Hz that keeps the folded carriers (1.5 to 7 kHz) and rejects their images.
  static std::unique_ptr<AudioBandPassFilter> CreateUpsamplingFilter();
};

class LowPassDemodFilter : public BiquadCascade {
 public:
  // A count that is not a multiple of 3 throws std::runtime_error "Invalid LowPassDemodFilter
  // parameters. Number of coefficients must be multiple of 3".
  explicit LowPassDemodFilter(const std::vector<double>& coefficients);
  virtual ~LowPassDemodFilter() = default;

  double filterSample(double x);

  // The smoothing of the zero-crossing intervals for the 19000 and 21000 Hz carriers at 48000 Hz;
  // wide is the broader one of the upsampled detection. nullptr for any other carrier.
  static std::unique_ptr<LowPassDemodFilter> Create(int carrierHz, bool wide);
};

}  // namespace ritmova::zq
