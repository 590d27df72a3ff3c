#include "recording/core/AudioBandPassFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "interface/ZQAssert.h"

namespace ritmova::zq {

namespace audio_filter_tables {

const std::vector<double> kBandPass44100Carrier19000 = {
    0.136201704509587, 1.594859033280353, 0.893165806222646,  //
    0.136201704509587, 1.856042625212165, 0.940642451229319,  //
    0.128166262331064, 1.730071591127527, 0.830612780114171,  //
    0.128166262331064, 1.535524081802299, 0.75778900019278,   //
    0.125451993449745, 1.602773444599827, 0.749096013100509};

const std::vector<double> kBandPass48000Carrier19000 = {
    0.0523185952362836, 1.627979873446012, 0.895362832049734,  //
    0.249699946618108,  1.341156727734294, 0.860921205659967,  //
    0.134333826095404,  1.414213562373095, 0.76732698797896};

const std::vector<double> kNarrowBandPass48000Carrier19000 = {
    0.101824690272556, 1.41302872166248,  0.940816292722091,  //
    0.101824690272556, 1.663311253040506, 0.954354877308663,  //
    0.097600012173132, 1.38373412736156,  0.849846576420648,  //
    0.097600012173132, 1.572271352238396, 0.875046409177719,  //
    0.095388121095881, 1.412430769400105, 0.809717033529741,  //
    0.095388121095881, 1.482605312324499, 0.821914869180058};

const std::vector<double> kNarrowBandPass48000Carrier21000 = {
    0.102691145447614, 1.743684964706343, 0.955152189288106,  //
    0.102691145447614, 1.906188900296836, 0.973990450957668,  //
    0.099485254192051, 1.687348537013989, 0.878411122951149,  //
    0.099485254192051, 1.853586702242878, 0.924016829343062,  //
    0.097082811030011, 1.662022485597433, 0.826522953864981,  //
    0.097082811030011, 1.799540496302807, 0.877439919643811,  //
    0.095605489566444, 1.74605408691774,  0.837200712995671,  //
    0.095605489566444, 1.667664286921678, 0.804010084847834,  //
    0.095107983402495, 1.698885622776932, 0.80978403319501};

const std::vector<double> kLowPassCarrier21000 = {
    0.001256455864556, -1.967521088757771, 0.972546912215996,  //
    0.001225376223531, -1.918852567345957, 0.923754072240083,  //
    0.001202608341921, -1.883199673775665, 0.888010107143349,  //
    0.001190635788973, -1.864451501973352, 0.869214045129246};

const std::vector<double> kLowPassCarrier19000 = {
    0.000347115516084, -1.984127871098829, 0.985516333163167,  //
    0.00034253203892,  -1.957928509887717, 0.959298638043398,  //
    0.000339104954238, -1.93833914001054,  0.939695559827492,  //
    0.000337278675018, -1.927900046010266, 0.929249160710337};

// An 8th-order Butterworth low-pass as four sections, by the bilinear transform with the cutoff
// prewarped: K = tan(pi * cutoff), section k with Q = 1 / (2 cos((2k + 1) pi / 16)) has
// g = K^2 / (1 + K/Q + K^2), a1 = 2 (K^2 - 1) / (1 + K/Q + K^2), a2 = (1 - K/Q + K^2) /
// (1 + K/Q + K^2), unit gain at 0. The cutoff is a fraction of the rate at which it runs.
std::vector<double> butterworthLowPass8(double cutoffFraction) {
  const double k = std::tan(std::numbers::pi * cutoffFraction);
  std::vector<double> coefficients;
  for (int section = 0; section < 4; ++section) {
    const double q = 1.0 / (2.0 * std::cos((2 * section + 1) * std::numbers::pi / 16.0));
    const double norm = 1.0 / (1.0 + k / q + k * k);
    coefficients.push_back(k * k * norm);
    coefficients.push_back(2.0 * (k * k - 1.0) * norm);
    coefficients.push_back((1.0 - k / q + k * k) * norm);
  }
  return coefficients;
}

// A staggered band-pass: six resonators with numerator g (1 - z^-2), each the bilinear
// transform of s / (s^2 + s w0/Q + w0^2) with unit gain at its centre, w0 = 2 pi f0 / rate,
// alpha = sin(w0) / (2Q): g = alpha / (1 + alpha), a1 = -2 cos(w0) / (1 + alpha),
// a2 = (1 - alpha) / (1 + alpha). The centres are spread geometrically over the band.
std::vector<double> staggeredBandPass(double lowHz, double highHz, double rateHz, int sections) {
  std::vector<double> coefficients;
  const double ratio = std::pow(highHz / lowHz, 1.0 / (sections - 1));
  const double q = 1.2;
  double centre = lowHz;
  for (int section = 0; section < sections; ++section, centre *= ratio) {
    const double w0 = 2.0 * std::numbers::pi * centre / rateHz;
    const double alpha = std::sin(w0) / (2.0 * q);
    coefficients.push_back(alpha / (1.0 + alpha));
    coefficients.push_back(-2.0 * std::cos(w0) / (1.0 + alpha));
    coefficients.push_back((1.0 - alpha) / (1.0 + alpha));
  }
  return coefficients;
}

}  // namespace audio_filter_tables

BiquadCascade::BiquadCascade(const std::vector<double>& coefficients) {
  const size_t sections = coefficients.size() / kCoeffsPerStage;
  for (size_t i = 0; i < sections; ++i) {
    g_.push_back(coefficients[i * kCoeffsPerStage]);
    a1_.push_back(coefficients[i * kCoeffsPerStage + 1]);
    a2_.push_back(coefficients[i * kCoeffsPerStage + 2]);
  }
  w1_.assign(sections, 0.0);
  w2_.assign(sections, 0.0);
}

void BiquadCascade::reset() {
  std::fill(w1_.begin(), w1_.end(), 0.0);
  std::fill(w2_.begin(), w2_.end(), 0.0);
}

AudioBandPassFilter::AudioBandPassFilter(const std::vector<double>& coefficients)
    : BiquadCascade(coefficients) {
  const size_t size = coefficients.size();
  ZQAssert::assertForFalseCondition(size % kCoeffsPerStage == 0, __PRETTY_FUNCTION__, __LINE__,
                                    "size % kCoeffsPerStage == 0");
}

double AudioBandPassFilter::filterSample(double x) {
  const size_t n = g_.size();
  if (n == 0)
    return 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double w = g_[i] * x - a1_[i] * w1_[i] - a2_[i] * w2_[i];
    x = w - w2_[i];
    w2_[i] = w1_[i];
    w1_[i] = w;
  }
  return x;
}

std::unique_ptr<AudioBandPassFilter> AudioBandPassFilter::CreateAudioBandPassFilter(int inputRate,
                                                                                    int carrierHz,
                                                                                    bool narrow) {
  using namespace audio_filter_tables;
  if (inputRate == 44100 && carrierHz == 19000 && !narrow)
    return std::make_unique<AudioBandPassFilter>(kBandPass44100Carrier19000);
  if (inputRate == 48000 && carrierHz == 19000)
    return std::make_unique<AudioBandPassFilter>(narrow ? kNarrowBandPass48000Carrier19000
                                                        : kBandPass48000Carrier19000);
  if (inputRate == 48000 && carrierHz == 21000 && narrow)
    return std::make_unique<AudioBandPassFilter>(kNarrowBandPass48000Carrier21000);
  throw std::runtime_error("Invalid AudioBandPassFilter parameters");
}

std::unique_ptr<AudioBandPassFilter> AudioBandPassFilter::CreateUpsamplingFilter() {
  return std::make_unique<AudioBandPassFilter>(
      audio_filter_tables::staggeredBandPass(1500.0, 7000.0, 48000, 6));
}

LowPassDemodFilter::LowPassDemodFilter(const std::vector<double>& coefficients)
    : BiquadCascade(coefficients) {
  if (coefficients.size() % kCoeffsPerStage != 0)
    throw std::runtime_error(
        "Invalid LowPassDemodFilter parameters. Number of coefficients must be multiple of 3");
}

double LowPassDemodFilter::filterSample(double x) {
  const size_t n = g_.size();
  if (n == 0)
    return 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double w = g_[i] * x - a1_[i] * w1_[i] - a2_[i] * w2_[i];
    x = w + 2.0 * w1_[i] + w2_[i];
    w2_[i] = w1_[i];
    w1_[i] = w;
  }
  return x;
}

std::unique_ptr<LowPassDemodFilter> LowPassDemodFilter::Create(int carrierHz, bool wide) {
  using namespace audio_filter_tables;
  // The wide smoothing keeps about 200 Hz of the ECG's frequency track; the intervals arrive at
  // twice the folded carrier (6000 per second for 21000 Hz, 10000 for 19000 Hz at 48000 Hz).
  if (carrierHz == 21000)
    return std::make_unique<LowPassDemodFilter>(wide ? butterworthLowPass8(200.0 / 6000.0)
                                                     : kLowPassCarrier21000);
  if (carrierHz == 19000)
    return std::make_unique<LowPassDemodFilter>(wide ? butterworthLowPass8(200.0 / 10000.0)
                                                     : kLowPassCarrier19000);
  return nullptr;
}

}  // namespace ritmova::zq
