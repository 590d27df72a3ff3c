// The offline ECG analysis on synthetic recordings through the enhanced filter: the QRS detector,
// the QRS correlation and processAF (which a 30 s analysis runs three times; the whole analysis's
// goal is 20 ms), on 30 s of sinus rhythm and of atrial fibrillation, and on the 5-minute worst
// case, atrial fibrillation at 180 beats per minute (about 900 beats, whose pair matrices grow
// with the square). Reported in milliseconds, with the peak of heap memory in use during one
// iteration (peak_MB, counted by this program's malloc) beside the time.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <vector>

#include "pulsor-ai/af-algorithm/AFAlgorithm.h"
#include "pulsor-ai/af-algorithm/BeatCorrelation.h"
#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/beat-detector/QRSCorrelation.h"
#include "pulsor-ai/beat-detector/QRSDetect.h"
#include "pulsor-ai/filters/EnhancedFilter.h"
#include "sim/ecg/SyntheticEcg.h"

// Heap accounting: this program takes the place of malloc and its family (glibc's own functions
// do the work), so every allocation counts, through operator new or not (the matrices allocate
// with malloc directly), with the size malloc gave it.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace analysis_bench_memory {
std::atomic<int64_t> inUse{0};
std::atomic<int64_t> peak{0};

void* counted(void* p) {
  if (p == nullptr)
    return p;
  const int64_t now = inUse += static_cast<int64_t>(malloc_usable_size(p));
  int64_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return p;
}

void uncount(void* p) {
  if (p != nullptr)
    inUse -= static_cast<int64_t>(malloc_usable_size(p));
}
}  // namespace analysis_bench_memory

extern "C" {
void* malloc(size_t size) {
  return analysis_bench_memory::counted(__libc_malloc(size));
}
void* calloc(size_t count, size_t size) {
  return analysis_bench_memory::counted(__libc_calloc(count, size));
}
void* realloc(void* p, size_t size) {
  analysis_bench_memory::uncount(p);
  void* moved = __libc_realloc(p, size);
  if (moved == nullptr && size != 0 && p != nullptr)
    analysis_bench_memory::counted(p);  // the old block stays
  return analysis_bench_memory::counted(moved);
}
void* memalign(size_t alignment, size_t size) {
  return analysis_bench_memory::counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size) {
  return analysis_bench_memory::counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  void* p = analysis_bench_memory::counted(__libc_memalign(alignment, size));
  if (p == nullptr)
    return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  analysis_bench_memory::uncount(p);
  __libc_free(p);
}
}

namespace {

using namespace ritmova::zq;

enum Recording { kSinus30s = 0, kAF30s = 1, kAF180For5Minutes = 2 };

// The recording through the enhanced filter, in millivolts, made once per kind.
const std::vector<float>& recording(int kind) {
  static std::map<int, std::vector<float>> made;
  auto found = made.find(kind);
  if (found != made.end())
    return found->second;
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 44 + kind;
  spec.noise = sim::ecg::NoiseSpec::forLevel(sim::ecg::NoiseLevel::Light, 50);
  if (kind != kSinus30s)
    spec.rhythm = sim::ecg::Rhythm::AtrialFibrillation;
  if (kind == kAF180For5Minutes) {
    spec.durationSeconds = 300.0;
    spec.heartRateBpm = 180.0;
  }
  std::vector<units::jkw<double>> units;
  for (int16_t v : sim::ecg::synthesizeEcg(spec).fileUnits())
    units.emplace_back(static_cast<double>(v));
  std::vector<float> mv;
  for (const auto& v : enhancedFilter(units, MainsFrequency::Hz50, SampleRate::Hz300))
    mv.push_back(static_cast<float>(v.value * 0.0005));
  return made.emplace(kind, std::move(mv)).first->second;
}

const char* label(int kind) {
  return kind == kSinus30s ? "sinus 30 s" : kind == kAF30s ? "AF 30 s" : "AF 180 bpm 5 min";
}

// Runs body once per iteration and reports the largest heap in use above the start.
template <typename Body>
void measure(benchmark::State& state, Body body) {
  double worst = 0.0;
  for (auto _ : state) {
    const int64_t base = analysis_bench_memory::inUse.load();
    analysis_bench_memory::peak = base;
    body();
    worst = std::max(worst, static_cast<double>(analysis_bench_memory::peak.load() - base));
  }
  state.counters["peak_MB"] = worst / (1024.0 * 1024.0);
}

// The time per beat of one iteration ("time_per_beat"): the figure that shows whether a stage
// grows linearly with the beats, read beside the 30 s recordings' in one run.
void countBeats(benchmark::State& state, size_t beats) {
  state.counters["beats"] = static_cast<double>(beats);
  state.counters["time_per_beat"] =
      benchmark::Counter(static_cast<double>(beats), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_QrsDetect(benchmark::State& state) {
  const auto& signal = recording(static_cast<int>(state.range(0)));
  std::vector<int> positions;
  measure(state, [&] { qrsDetect(signal, &positions, nullptr); });
  state.counters["beats"] = static_cast<double>(positions.size());
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_QrsDetect)
    ->Name("EcgAnalysisBench/BM_QrsDetect")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

void BM_QrsCorrelation(benchmark::State& state) {
  const auto& signal = recording(static_cast<int>(state.range(0)));
  std::vector<int> candidates;
  qrsDetect(signal, &candidates, nullptr);
  measure(state, [&] {
    QRSCorrelationResult result;
    qrsCorrelation(candidates, signal, 0.8f, &result, nullptr);
    benchmark::DoNotOptimize(result.qrs.data());
  });
  countBeats(state, candidates.size());
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_QrsCorrelation)
    ->Name("EcgAnalysisBench/BM_QrsCorrelation")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

// The beat correlation of processAF on the correlated beats (the cycles' shapes pair by pair).
void BM_BeatCorrelation(benchmark::State& state) {
  const auto& signal = recording(static_cast<int>(state.range(0)));
  std::vector<int> candidates;
  qrsDetect(signal, &candidates, nullptr);
  QRSCorrelationResult correlated;
  qrsCorrelation(candidates, signal, 0.8f, &correlated, nullptr);
  const std::vector<int> beats(correlated.qrs.begin(), correlated.qrs.end());
  measure(state, [&] {
    const BeatCorrelationResult result = beatCorrelation(beats, signal, nullptr);
    benchmark::DoNotOptimize(result.template_beat.data());
  });
  countBeats(state, beats.size());
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BeatCorrelation)
    ->Name("EcgAnalysisBench/BM_BeatCorrelation")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

// The average beat of processAF on the good intervals of the beat correlation.
void BM_AverageBeat(benchmark::State& state) {
  const auto& signal = recording(static_cast<int>(state.range(0)));
  std::vector<int> candidates;
  qrsDetect(signal, &candidates, nullptr);
  QRSCorrelationResult correlated;
  qrsCorrelation(candidates, signal, 0.8f, &correlated, nullptr);
  const std::vector<int> beats(correlated.qrs.begin(), correlated.qrs.end());
  const BeatCorrelationResult cycles = beatCorrelation(beats, signal, nullptr);
  const std::vector<int> good(cycles.good_intervals.begin(), cycles.good_intervals.end());
  measure(state, [&] {
    const AverageBeatResult result = averageBeatAF(signal, beats, good, nullptr);
    benchmark::DoNotOptimize(result.median_beat.data());
  });
  countBeats(state, beats.size());
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_AverageBeat)
    ->Name("EcgAnalysisBench/BM_AverageBeat")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

// The three processAF runs of one analysis.
void BM_ProcessAFThreeTimes(benchmark::State& state) {
  const AFSignal signal = [&] {
    AFSignal s;
    for (float v : recording(static_cast<int>(state.range(0))))
      s.push_back(units::mV<double>(static_cast<double>(v)));
    return s;
  }();
  bool af = false;
  measure(state, [&] {
    for (int run = 0; run < 3; ++run) {
      pulsor_ai::AFResult result;
      processAF(signal, AFOptions(), &result);
      af = result.af_detected();
    }
  });
  state.counters["af"] = af ? 1.0 : 0.0;
  std::vector<int> detected;
  qrsDetect(recording(static_cast<int>(state.range(0))), &detected, nullptr);
  countBeats(state, detected.size());
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ProcessAFThreeTimes)
    ->Name("EcgAnalysisBench/BM_ProcessAFThreeTimes")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
