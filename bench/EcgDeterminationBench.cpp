// The whole ECG analysis on synthetic recordings: a 30 s determination at 300 Hz with the
// analysis object built inside the measurement (its two forests included; goal 20 ms), the legacy
// suite on its worst case (5 minutes of atrial fibrillation at 180 beats per minute, which it
// analyses whole), building each built-in forest, and one prediction of each.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/legacy-api/AlgSuiteImpl.h"
#include "pulsor-ai/rf-model/BuiltInForests.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ecg_determination_bench {

namespace {

using namespace ritmova::zq;

// Times the determination and its forests on recordings synthesised on first request and then
// kept, so after that first call the analysis benchmarks pay nothing for synthesis. The enum
// values serve three ends at once: benchmark argument, cache key and seed offset. The forest
// benchmarks work from two parallel tables, builders and labels, picked by the same benchmark
// argument. The analysis loops write into a result declared outside the loop, and the label shown
// with the timing is read from it afterwards, so it tells what the last pass concluded.
enum Recording { kSinus30s = 0, kAF30s = 1, kAF180For5Minutes = 2 };

const PulsorAIImpl::Signal& recording(int kind) {
  // Inserting into a std::map leaves its elements where they are, so a reference handed out for
  // one kind stays valid when another kind is added. The map has no lock; no benchmark here
  // registers threads.
  static std::map<int, PulsorAIImpl::Signal> made;
  auto found = made.find(kind);
  if (found != made.end())
    return found->second;
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 49 + kind;
  spec.noise = sim::ecg::NoiseSpec::forLevel(sim::ecg::NoiseLevel::Light, 50);
  if (kind != kSinus30s)
    spec.rhythm = sim::ecg::Rhythm::AtrialFibrillation;
  // 300 s at 180 beats per minute comes to about 900 beats. The other two kinds leave duration and
  // heart rate at the spec's defaults, so their 30 s depends on those.
  if (kind == kAF180For5Minutes) {
    spec.durationSeconds = 300.0;
    spec.heartRateBpm = 180.0;
  }
  PulsorAIImpl::Signal signal;
  // One file unit is 0.0005 mV, so a value of 2000 becomes 1 mV.
  for (int16_t v : sim::ecg::synthesizeEcg(spec).fileUnits())
    signal.push_back(units::mV<double>(v * 0.0005));
  return made.emplace(kind, std::move(signal)).first->second;
}

void BM_Analysis30s(benchmark::State& state) {
  const auto& signal = recording(static_cast<int>(state.range(0)));
  AlgorithmResult result;
  for (auto _ : state) {
    const PulsorAIImpl impl;
    impl.determinationFromSamples(signal, MainsFrequency::Hz50, &result, nullptr);
  }
  state.SetLabel(labelForDetermination(result.determination));
}
// The arguments 0 and 1 are kSinus30s and kAF30s; the five-minute kind, 2, is run by the legacy
// benchmark.
BENCHMARK(BM_Analysis30s)
    ->Name("EcgDeterminationBench/BM_Analysis30s")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond);

void BM_LegacySuiteFiveMinutes(benchmark::State& state) {
  const auto& signal = recording(kAF180For5Minutes);
  AlgorithmResult result;
  for (auto _ : state) {
    const AlgSuiteImpl suite(true);
    suite.determinationFromSamples(signal, MainsFrequency::Hz50, &result, nullptr);
  }
  state.SetLabel(labelForDetermination(result.determination));
}
BENCHMARK(BM_LegacySuiteFiveMinutes)
    ->Name("EcgDeterminationBench/BM_LegacySuiteFiveMinutes")
    ->Unit(benchmark::kMillisecond);

// The order must match kForestNames, and a new builder also needs a wider DenseRange in both
// forest benchmarks.
std::unique_ptr<RFModelExplainer> (*const kBuilders[])() = {
    make_default_noise_model, make_default_nsr_model, make_nsr_saf_unclassified_simulated_v1};
const char* const kForestNames[] = {"noise", "nsr", "simulated nsr"};

void BM_BuildForest(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(kBuilders[state.range(0)]());
  state.SetLabel(kForestNames[state.range(0)]);
}
BENCHMARK(BM_BuildForest)
    ->Name("EcgDeterminationBench/BM_BuildForest")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

void BM_Predict(benchmark::State& state) {
  const auto forest = kBuilders[state.range(0)]();
  std::vector<double> x(static_cast<size_t>(forest->n_features()));
  // Feature i gets 0.3 * i (0, 0.3, 0.6 and so on), which fits whatever feature count the forest
  // reports.
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = 0.3 * static_cast<double>(i);
  for (auto _ : state)
    benchmark::DoNotOptimize(forest->predict(x));
  state.SetLabel(kForestNames[state.range(0)]);
}
BENCHMARK(BM_Predict)
    ->Name("EcgDeterminationBench/BM_Predict")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace ecg_determination_bench
