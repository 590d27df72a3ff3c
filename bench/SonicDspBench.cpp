// Cost of the sound receiver's first stages, per sample.
//   Sync*: one stage's process() on the caller's thread, nothing chained behind it. "per_in" is the
//     time per element the stage takes (a 44100 Hz sample for the band-pass and the decimator, a
//     22050 Hz sample for the estimator, a tone cycle for the smoothing stages); "per_audio"
//     spreads it over the microphone samples that feed it (4410 per 100 ms block).
//   AsyncChain: the eight stages as the receiver chains them, each on its own worker thread; 1 s
//     of audio in ten blocks is put and the time runs until the last block's cycles reached the
//     end.
//   LogDropped / LogWritten: a debug line the log facility drops, and one it writes to a sink that
//     discards it.
// The input is a 17.4 kHz tone with a little noise, so every block holds about 470 tone cycles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

#include "core/signal/Decimator.h"
#include "core/signal/FirstOrderFilter.h"
#include "core/signal/FrequencyEstimator.h"
#include "core/signal/HampelFilter.h"
#include "core/signal/IIRFilter.h"
#include "core/signal/LevelCorrection.h"
#include "core/signal/MedianFilter.h"
#include "core/signal/MovingMinimum.h"
#include "core/util/log/Log.h"
#include "core/util/stream/SyncStream.h"
#include "platform/foundation/Log.h"

namespace sonic_dsp_bench {

namespace {

using namespace sonolink;

constexpr int kBlock = 4410;

void quietLog() {
  ::platform::Log::setMinimumLevel(::platform::LogLevel::Warning);
}

Array<double> audioBlock() {
  Array<double> block(kBlock);
  uint32_t noise = 12345;
  for (int i = 0; i < kBlock; ++i) {
    noise = noise * 1664525u + 1013904223u;
    double n = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.1;
    block[i] = 0.5 * std::sin(2 * std::numbers::pi * 17400.0 * i / 44100.0) + n;
  }
  return block;
}

// What a stage behind the decimator gets: the band-passed block, decimated.
Array<double> decimatedBlock() {
  IIRFilter filter(BANDPASS_FILTER, 7);
  Decimator decimator(2);
  Array<double> block = audioBlock();
  filter.process(block);  // twice, so the filter has settled
  block = audioBlock();
  filter.process(block);
  Array<double> out(kBlock / 2);
  for (int i = 0; i < out.length; ++i)
    out[i] = block[2 * i];
  return out;
}

// The tone cycles of one block, as the estimator hands them on.
Array<SignalSet> cycleBlock() {
  FrequencyEstimator estimator(22050.0);
  Array<double> samples = decimatedBlock();
  struct Keep : SyncStream<Array<SignalSet>, Array<SignalSet>> {
    int process(Array<SignalSet>& in) override {
      kept = in;
      return 0;
    }
    Array<SignalSet> kept;
  };
  auto keep = std::make_shared<Keep>();
  estimator.chain(keep);
  estimator.process(samples);
  return keep->kept;
}

void setCounters(benchmark::State& state, int inputs) {
  state.counters["per_in"] = benchmark::Counter(
      inputs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_audio"] = benchmark::Counter(
      kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Stage, typename Block>
void runStage(benchmark::State& state, Stage& stage, Block block) {
  quietLog();
  for (auto _ : state) {
    stage.process(block);
    benchmark::ClobberMemory();
  }
  setCounters(state, block.length);
}

void SyncIIRFilter(benchmark::State& state) {
  IIRFilter stage(BANDPASS_FILTER, 7);
  runStage(state, stage, audioBlock());
}
BENCHMARK(SyncIIRFilter)->Name("SonicDspBench/SyncIIRFilter");

void SyncDecimator(benchmark::State& state) {
  Decimator stage(2);
  runStage(state, stage, audioBlock());
}
BENCHMARK(SyncDecimator)->Name("SonicDspBench/SyncDecimator");

void SyncFrequencyEstimator(benchmark::State& state) {
  FrequencyEstimator stage(22050.0);
  runStage(state, stage, decimatedBlock());
}
BENCHMARK(SyncFrequencyEstimator)->Name("SonicDspBench/SyncFrequencyEstimator");

void SyncHampelFilter(benchmark::State& state) {
  HampelFilter<SignalSet> stage(13, &SignalSet::amplitude);
  runStage(state, stage, cycleBlock());
}
BENCHMARK(SyncHampelFilter)->Name("SonicDspBench/SyncHampelFilter");

void SyncMedianFilter(benchmark::State& state) {
  MedianFilter<SignalSet> stage(5, &SignalSet::amplitude);
  runStage(state, stage, cycleBlock());
}
BENCHMARK(SyncMedianFilter)->Name("SonicDspBench/SyncMedianFilter");

void SyncFirstOrderFilter(benchmark::State& state) {
  FirstOrderFilter<SignalSet> stage(0.5, &SignalSet::amplitude);
  runStage(state, stage, cycleBlock());
}
BENCHMARK(SyncFirstOrderFilter)->Name("SonicDspBench/SyncFirstOrderFilter");

void SyncMovingMinimum(benchmark::State& state) {
  MovingMinimum<SignalSet> stage(6, &SignalSet::amplitude);
  runStage(state, stage, cycleBlock());
}
BENCHMARK(SyncMovingMinimum)->Name("SonicDspBench/SyncMovingMinimum");

void SyncLevelCorrection(benchmark::State& state) {
  LevelCorrection stage(220.5);
  runStage(state, stage, cycleBlock());
}
BENCHMARK(SyncLevelCorrection)->Name("SonicDspBench/SyncLevelCorrection");

// The chain's last stage: counts the blocks that reached it.
class Arrivals : public SyncStream<Array<SignalSet>, Array<SignalSet>> {
 public:
  int process(Array<SignalSet>&) override {
    {
      std::lock_guard guard(mutex_);
      ++count_;
    }
    arrived_.notify_all();
    return 0;
  }
  void waitFor(int64_t count) {
    std::unique_lock guard(mutex_);
    arrived_.wait(guard, [&] { return count_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  int64_t count_ = 0;
};

void AsyncChain(benchmark::State& state) {
  quietLog();
  auto first = makeStream<IIRFilter>(BANDPASS_FILTER, 7);
  auto arrivals = std::make_shared<Arrivals>();
  first->chain(makeStream<Decimator>(2))
      ->chain(makeStream<FrequencyEstimator>(22050.0))
      ->chain(makeStream<HampelFilter<SignalSet>>(13, &SignalSet::amplitude))
      ->chain(makeStream<MedianFilter<SignalSet>>(5, &SignalSet::amplitude))
      ->chain(makeStream<FirstOrderFilter<SignalSet>>(0.5, &SignalSet::amplitude))
      ->chain(makeStream<MovingMinimum<SignalSet>>(6, &SignalSet::amplitude))
      ->chain(makeStream<LevelCorrection>(220.5))
      ->chain(arrivals);
  std::vector<Array<double>> second;
  for (int i = 0; i < 10; ++i)
    second.push_back(audioBlock());
  int64_t sent = 0;
  for (auto _ : state) {
    for (auto& block : second)
      first->put(block);
    sent += 10;
    arrivals->waitFor(sent);
  }
  first->shutdown();
  state.counters["per_audio"] = benchmark::Counter(
      10.0 * kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AsyncChain)->Name("SonicDspBench/AsyncChain")->UseRealTime();

class Discard : public ::platform::LogSink {
 public:
  void write(const ::platform::LogRecord&) override {}
};

void LogDropped(benchmark::State& state) {
  ::platform::Log::setMinimumLevel(::platform::LogLevel::Info);
  for (auto _ : state)
    Log::d("PwmDemodulation", "bit=%d width=%f", 1, 0.012);
}
BENCHMARK(LogDropped)->Name("SonicDspBench/LogDropped");

void LogWritten(benchmark::State& state) {
  auto discard = std::make_shared<Discard>();
  ::platform::Log::removeSink(::platform::Log::consoleSink());
  ::platform::Log::addSink(discard);
  ::platform::Log::setMinimumLevel(::platform::LogLevel::Verbose);
  for (auto _ : state)
    Log::d("PwmDemodulation", "bit=%d width=%f", 1, 0.012);
  ::platform::Log::restoreDefaults();
}
BENCHMARK(LogWritten)->Name("SonicDspBench/LogWritten");

}  // namespace

}  // namespace sonic_dsp_bench
