// The ECG analysis's live and offline filtering on synthetic sinus recordings at 300 Hz:
// enhancedFilter over 30 s (the filtering share of a 30 s analysis, whose goal is 20 ms in all)
// and over 5 minutes, reported in milliseconds; and the live path of the recording engine, the
// real-time chain and the heart-rate detector on one sample, reported in nanoseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "pulsor-ai/beat-detector/HRDetector.h"
#include "pulsor-ai/filters/EnhancedFilter.h"
#include "pulsor-ai/filters/RealtimeFilter.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ecg_filter_bench {

namespace {

using namespace ritmova::zq;

std::vector<units::jkw<double>> sinusRecording(double seconds) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 21;
  spec.durationSeconds = seconds;
  spec.noise = sim::ecg::NoiseSpec::forLevel(sim::ecg::NoiseLevel::Light, 50);
  std::vector<units::jkw<double>> out;
  for (int16_t v : sim::ecg::synthesizeEcg(spec).fileUnits())
    out.emplace_back(static_cast<double>(v));
  return out;
}

void BM_EnhancedFilter(benchmark::State& state) {
  const auto recording = sinusRecording(static_cast<double>(state.range(0)));
  for (auto _ : state) {
    auto out = enhancedFilter(recording, MainsFrequency::Hz50, SampleRate::Hz300);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(recording.size()));
}
BENCHMARK(BM_EnhancedFilter)
    ->Name("EcgFilterBench/BM_EnhancedFilter")
    ->Arg(30)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

// One sample through what the recording engine runs per sample for one lead: the chain, the
// heart-rate detector, and the detector's beat reported to the chain.
void BM_RealtimeFilterAndHRDetectorPerSample(benchmark::State& state) {
  const auto recording = sinusRecording(60.0);
  RealtimeFilter chain(300);
  chain.setMainsFrequency(50.0f);
  HRDetector detector(2000, 0, SampleRate::Hz300);
  size_t i = 0;
  double rate = 0.0;
  for (auto _ : state) {
    const double v = recording[i].value;
    const FilterSample record = chain.processSample(v, false);
    const int c = detector.processSample(static_cast<int>(v), &rate);
    if (c > 0)
      chain.detectedQRS(c);
    benchmark::DoNotOptimize(record.output);
    if (++i == recording.size())
      i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealtimeFilterAndHRDetectorPerSample)
    ->Name("EcgFilterBench/BM_RealtimeFilterAndHRDetectorPerSample")
    ->Unit(benchmark::kNanosecond);

void BM_HRDetectorPerSample(benchmark::State& state) {
  const auto recording = sinusRecording(60.0);
  HRDetector detector(2000, 0, SampleRate::Hz300);
  size_t i = 0;
  double rate = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(detector.processSample(static_cast<int>(recording[i].value), &rate));
    if (++i == recording.size())
      i = 0;
  }
}
BENCHMARK(BM_HRDetectorPerSample)
    ->Name("EcgFilterBench/BM_HRDetectorPerSample")
    ->Unit(benchmark::kNanosecond);

}  // namespace

}  // namespace ecg_filter_bench
