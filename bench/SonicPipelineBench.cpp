// Cost of the sound receiver's whole pipeline: the facade with its twenty stage threads, fed the
// simulated thermometer's bursts (17.4 kHz, 20 dB SNR) in blocks of 4410 samples (100 ms). Each
// iteration puts one second of audio and waits until the graph has finished it.
//   PipelineCpu: time is the process's CPU time (all threads): "audio_s_per_s" is how many
//     seconds of audio one CPU second receives, "per_sample" the CPU time per input sample.
//   PipelineWall: the same per wall-clock second, with the stages running in parallel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/protocol/thermometer/ThermometerProtocolParser.h"
#include "platform/foundation/Log.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/audio/SonicThermometerTransmitter.h"

namespace sonic_pipeline_bench {

namespace {

using namespace sonolink;

constexpr int kBlock = 4410;
constexpr int kBlocksPerSecond = 10;

// Ten seconds of bursts, as blocks the facade takes.
std::vector<Array<double>> audio() {
  sim::SonicThermometerTransmitter::Settings settings;
  settings.noiseRms = sim::SonicThermometerTransmitter::noiseRmsForSnr(settings.amplitude, 20);
  sim::SonicThermometerTransmitter transmitter(settings);
  for (int burst = 0; burst < 4; ++burst)
    transmitter.sendBurst(sim::SonicThermometerFrame{});
  std::vector<Array<double>> blocks;
  for (int i = 0; i < 10 * kBlocksPerSecond; ++i) {
    auto samples = transmitter.nextBlock(kBlock);
    Array<double> block(kBlock);
    std::copy(samples.begin(), samples.end(), block.get());
    blocks.push_back(block);
  }
  return blocks;
}

void runPipeline(benchmark::State& state) {
  ::platform::Log::setMinimumLevel(::platform::LogLevel::Error);
  const auto blocks = audio();
  ::platform::testing::VirtualClockScope clock;
  auto parser = std::make_shared<ThermometerProtocolParser>();
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBlocksPerSecond; ++i) {
      // The stages transform blocks in place: each put gets a fresh copy.
      Array<double> block = blocks[next].clone();
      next = (next + 1) % blocks.size();
      parser->put(block);
    }
    clock->runUntilIdle();
  }
  parser->shutdown();
  parser.reset();
  ::platform::Log::restoreDefaults();
  state.counters["audio_s_per_s"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_sample"] =
      benchmark::Counter(kBlock * kBlocksPerSecond, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void PipelineCpu(benchmark::State& state) {
  runPipeline(state);
}
BENCHMARK(PipelineCpu)
    ->Name("SonicPipelineBench/PipelineCpu")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void PipelineWall(benchmark::State& state) {
  runPipeline(state);
}
BENCHMARK(PipelineWall)
    ->Name("SonicPipelineBench/PipelineWall")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sonic_pipeline_bench
