// libFuzzer target for the ECG analysis's filters and detectors. The first byte of an input picks
// the sample rate (300, 500 or 600 Hz; bits 0-1), the mains frequency (bit 2) and whether the
// samples are 16-bit file units (as recordings hold) or arbitrary doubles (NaN, infinities and huge
// values included; bit 3); the rest is the sample stream. A 0x7FFF file unit is a missing sample,
// and a sample with its low bits 0x5A5A also resets the streaming filters.
//
// Each stage is built and primed for every input, which costs more than a short stream, so most
// inputs run one stage on its own over a few seconds of samples (see shorten): the standard, notch
// or enhanced streaming filter, the real-time chain with the heart-rate detector reporting its
// beats to it, or the stream through enhancedFilter. The stage comes from inputHash, the cheap ones
// more often: a byte the fuzzer keeps would let the corpus fill with the dearest stage (it reaches
// the most code). About one input in kWholeShare runs every stage over the whole stream instead, as
// a recording is filtered.
//
// Besides the sanitizer's checks, the harness traps when the output's length differs from the
// input's, or when file-unit input gives a value that is not finite.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "InputHash.h"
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
constexpr uint32_t kWholeShare = 64;
// A stage on its own reads at most kStageSamples samples and kStageRestarts missing samples or
// resets; every stage together, kMaxSamples and kWholeRestarts.
constexpr size_t kStageSamples = 1024;
constexpr int kStageRestarts = 3;
constexpr int kWholeRestarts = 16;

enum Stage : unsigned { standard, notch, enhanced, chain, offline, stageCount };

struct Input {
  SampleRate rate;
  MainsFrequency mains;
  bool doubles;
  std::vector<units::jkw<double>> samples;
  std::vector<bool> resets;
};

Input read(const uint8_t* data, size_t size) {
  const uint8_t control = data[0];
  const SampleRate rates[3] = {SampleRate::Hz300, SampleRate::Hz500, SampleRate::Hz600};
  Input in{rates[(control & 0x03) % 3],
           (control & 0x04) ? MainsFrequency::Hz50 : MainsFrequency::Hz60,
           (control & 0x08) != 0,
           {},
           {}};
  ++data;
  --size;
  if (in.doubles) {
    for (size_t i = 0; i + 8 <= size && in.samples.size() < kMaxSamples; i += 8) {
      double v;
      std::memcpy(&v, data + i, 8);
      uint64_t bits;
      std::memcpy(&bits, data + i, 8);
      in.samples.emplace_back(v);
      in.resets.push_back((bits & 0xFFFF) == 0x5A5A);
    }
  } else {
    for (size_t i = 0; i + 2 <= size && in.samples.size() < kMaxSamples; i += 2) {
      int16_t v;
      std::memcpy(&v, data + i, 2);
      in.samples.emplace_back(static_cast<double>(v));
      in.resets.push_back(static_cast<uint16_t>(v) == 0x5A5A);
    }
  }
  return in;
}

// Ends the stream after `samples` samples, or before its (restarts + 1)-th missing sample or reset.
// Each of them starts the real-time chain over and primes it again (a second or two of samples),
// so a stream made of them would cost as much as hundreds of inputs.
void shorten(Input& in, size_t samples, int allowed) {
  size_t end = std::min(in.samples.size(), samples);
  int restarts = 0;
  for (size_t i = 0; i < end; ++i) {
    const double v = in.samples[i].value;
    const bool missing = std::fabs(v - 32767.0) <= 0.5;
    if ((missing || in.resets[i]) && ++restarts > allowed)
      end = i;
  }
  in.samples.resize(end);
  in.resets.resize(end);
}

void runOffline(const Input& in) {
  const auto filtered = enhancedFilter(in.samples, in.mains, in.rate);
  check(filtered.size() == in.samples.size());
  if (!in.doubles)
    for (const auto& v : filtered)
      check(std::isfinite(v.value));
}

// One of the streaming filters, sample by sample in millivolts.
template <typename Filter>
void runStreaming(const Input& in) {
  Filter filter(in.rate, in.mains);
  for (size_t i = 0; i < in.samples.size(); ++i) {
    if (in.resets[i])
      filter.reset();
    HeartRateUpdate update;
    const double out =
        filter.filterSample(units::mV<double>(in.samples[i].value * 0.0005), &update).value;
    if (!in.doubles) {
      check(std::isfinite(out));
      if (update.valid)
        check(update.heart_rate > 0 && update.delay >= 0);
    }
  }
}

// The real-time chain with the heart-rate detector marking its beats.
void runChain(const Input& in) {
  RealtimeFilter chain(sampleRateToHz(in.rate));
  HRDetector detector(2000, 0, in.rate);
  double heartRate = 0.0;
  for (size_t i = 0; i < in.samples.size(); ++i) {
    const double v = in.samples[i].value;
    const FilterSample record = chain.processSample(v, in.resets[i]);
    const int sample =
        std::isfinite(v) ? static_cast<int>(std::fmax(-32768.0, std::fmin(v, 32767.0))) : 0;
    const int c = detector.processSample(sample, &heartRate);
    if (c > 0)
      chain.detectedQRS(c);
    if (!in.doubles) {
      check(std::isfinite(record.output));
      check(std::isfinite(heartRate) && heartRate >= 0.0);
    }
  }
}

void run(Stage stage, const Input& in) {
  switch (stage) {
    case standard:
      return runStreaming<StandardStreamingFilter>(in);
    case notch:
      return runStreaming<NotchStreamingFilter>(in);
    case enhanced:
      return runStreaming<EnhancedStreamingFilter>(in);
    case chain:
      return runChain(in);
    case offline:
    case stageCount:
      return runOffline(in);
  }
}

}  // namespace ritmova::zq::ecgfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ritmova::zq::ecgfuzz;
  if (size < 1)
    return 0;
  Input in = read(data, size);
  const uint32_t hash = vantaline::fuzz::inputHash(data, size);
  if (hash % kWholeShare == 0) {
    shorten(in, kMaxSamples, kWholeRestarts);
    for (unsigned stage = 0; stage < stageCount; ++stage)
      run(static_cast<Stage>(stage), in);
    return 0;
  }
  // The stages that build the real-time chain (and prime it over a second or two of samples) cost
  // the most, enhancedFilter (which primes it twice and flushes it) most of all.
  constexpr Stage kChoices[16] = {standard, standard, standard, standard, notch,    notch,
                                  notch,    notch,    enhanced, enhanced, enhanced, chain,
                                  chain,    chain,    offline,  offline};
  shorten(in, kStageSamples, kStageRestarts);
  run(kChoices[hash / kWholeShare % 16], in);
  return 0;
}
