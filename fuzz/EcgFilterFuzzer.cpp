// libFuzzer target for the ECG analysis's filters and detectors. The first byte of an input picks
// the sample rate (300, 500 or 600 Hz), the mains frequency, and whether the samples are 16-bit
// file units (as recordings hold) or arbitrary doubles (NaN, infinities and huge values
// included); the rest is the sample stream. Every sample goes through the streaming filters
// (standard, notch, enhanced), the real-time chain with the heart-rate detector reporting its beats
// to it, and the whole stream through enhancedFilter; a 0x7FFF file unit is a missing sample, and
// a sample with its low bits 0x5A5A also resets the streaming filters. Besides the sanitizer's
// checks, the harness traps when the output's length differs from the input's, or when file-unit
// input gives a value that is not finite.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pulsor-ai/beat-detector/HRDetector.h"
#include "pulsor-ai/filters/EnhancedFilter.h"
#include "pulsor-ai/filters/EnhancedStreamingFilter.h"
#include "pulsor-ai/filters/NotchStreamingFilter.h"
#include "pulsor-ai/filters/RealtimeFilter.h"
#include "pulsor-ai/filters/StandardStreamingFilter.h"

namespace ritmova::zq::ecgfuzz {

void check(bool condition) {
  if (!condition)
    __builtin_trap();
}

constexpr size_t kMaxSamples = 4096;

}  // namespace ritmova::zq::ecgfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ritmova::zq;
  using ecgfuzz::check;
  if (size < 1)
    return 0;
  const uint8_t control = data[0];
  const SampleRate rates[3] = {SampleRate::Hz300, SampleRate::Hz500, SampleRate::Hz600};
  const SampleRate rate = rates[(control & 0x03) % 3];
  const MainsFrequency mains = (control & 0x04) ? MainsFrequency::Hz50 : MainsFrequency::Hz60;
  const bool doubles = (control & 0x08) != 0;
  ++data;
  --size;

  std::vector<units::jkw<double>> samples;
  std::vector<bool> resets;
  if (doubles) {
    for (size_t i = 0; i + 8 <= size && samples.size() < ecgfuzz::kMaxSamples; i += 8) {
      double v;
      std::memcpy(&v, data + i, 8);
      uint64_t bits;
      std::memcpy(&bits, data + i, 8);
      samples.emplace_back(v);
      resets.push_back((bits & 0xFFFF) == 0x5A5A);
    }
  } else {
    for (size_t i = 0; i + 2 <= size && samples.size() < ecgfuzz::kMaxSamples; i += 2) {
      int16_t v;
      std::memcpy(&v, data + i, 2);
      samples.emplace_back(static_cast<double>(v));
      resets.push_back(static_cast<uint16_t>(v) == 0x5A5A);
    }
  }

  const auto filtered = enhancedFilter(samples, mains, rate);
  check(filtered.size() == samples.size());
  if (!doubles)
    for (const auto& v : filtered)
      check(std::isfinite(v.value));

  StandardStreamingFilter standard(rate, mains);
  NotchStreamingFilter notch(rate, mains);
  EnhancedStreamingFilter enhanced(rate, mains);
  RealtimeFilter chain(sampleRateToHz(rate));
  HRDetector detector(2000, 0, rate);
  double heartRate = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double v = samples[i].value;
    if (resets[i]) {
      standard.reset();
      notch.reset();
      enhanced.reset();
    }
    const units::mV<double> millivolts(v * 0.0005);
    HeartRateUpdate update;
    const double outputs[3] = {standard.filterSample(millivolts, nullptr).value,
                               notch.filterSample(millivolts, nullptr).value,
                               enhanced.filterSample(millivolts, &update).value};
    const FilterSample record = chain.processSample(v, resets[i]);
    const int sample =
        std::isfinite(v) ? static_cast<int>(std::fmax(-32768.0, std::fmin(v, 32767.0))) : 0;
    const int c = detector.processSample(sample, &heartRate);
    if (c > 0)
      chain.detectedQRS(c);
    if (!doubles) {
      for (double out : outputs)
        check(std::isfinite(out));
      check(std::isfinite(record.output));
      check(std::isfinite(heartRate) && heartRate >= 0.0);
      if (update.valid)
        check(update.heart_rate > 0 && update.delay >= 0);
    }
  }
  return 0;
}
