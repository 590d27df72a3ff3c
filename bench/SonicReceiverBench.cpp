// Cost of a whole reception: sixty seconds of the simulated thermometer (a burst every four
// seconds, 20 dB above the noise) played by the capture unit of the audio stand-in into the
// receiver, through the hand-over, the drain, the twenty pipeline threads and the frame decoder
// to the listener's readings, with the WAV capture and the tracking record; the virtual clock
// moves on only when the receiver has finished what it was given. Each iteration is one reception
// (start, 60 s, stop).
//   ReceptionCpu: time is the process's CPU time (all threads): "audio_s_per_s" is how many
//     seconds of audio one CPU second receives (the goal is 50 or more), "per_sample" the CPU
//     time per input sample.
//   ReceptionWall: the same per wall-clock second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/AudioSimulator.h"
#include "platform/audio/AudioSource.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/audio/SonicThermometerTransmitter.h"
#include "sonolink.h"

namespace sonic_receiver_bench {

namespace {

constexpr double kSeconds = 60.0;
constexpr double kRate = 44100.0;

std::vector<float> sixtySeconds() {
  sim::SonicThermometerTransmitter::Settings settings;
  settings.noiseRms = sim::SonicThermometerTransmitter::noiseRmsForSnr(settings.amplitude, 20);
  sim::SonicThermometerTransmitter transmitter(settings);
  const auto total = static_cast<size_t>(kSeconds * kRate);
  std::vector<float> samples;
  samples.reserve(total);
  unsigned sequence = 0;
  while (samples.size() < total) {
    transmitter.sendBurst(sim::SonicThermometerFrame{0, 1, 2, sequence++ % 256, 0, 36500, {}});
    transmitter.sendTone(false, 1.0);
    auto block = transmitter.nextBlock(static_cast<size_t>(4.0 * kRate));
    samples.insert(samples.end(), block.begin(), block.end());
  }
  samples.resize(total);
  return samples;
}

class CountingListener : public sonolink::SCThermometerListener {
 public:
  void onReceive(const std::shared_ptr<sonolink::SCThermometerData>&) override { ++readings; }
  void onError(int64_t, const ::platform::Value&) override { ++errors; }
  std::atomic<int> readings{0};
  std::atomic<int> errors{0};
};

void runReception(benchmark::State& state) {
  ::platform::testing::resetAll();
  ::platform::Log::setMinimumLevel(::platform::LogLevel::Error);
  const auto root = ::platform::files::makeTemporaryDirectory("sonic-bench");
  ::platform::Sandbox::setRoot(root);
  const auto samples = sixtySeconds();
  auto& receiver = sonolink::SCThermometerReceiver::sharedManager();
  auto handler = ::platform::DispatchQueue::create("bench.handler");
  int readings = 0;
  int errors = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ::platform::audio::AudioSimulator::setInputSource(
        std::make_shared<::platform::audio::VectorAudioSource>(samples));
    auto listener = std::make_shared<CountingListener>();
    state.ResumeTiming();
    {
      ::platform::testing::VirtualClockScope clock;
      receiver.start(listener, handler);
      clock->runFor(kSeconds);
      receiver.stop();
      handler->sync([] {});
    }
    readings += listener->readings.load();
    errors += listener->errors.load();
  }
  state.counters["readings"] = benchmark::Counter(readings, benchmark::Counter::kAvgIterations);
  state.counters["errors"] = benchmark::Counter(errors, benchmark::Counter::kAvgIterations);
  state.counters["audio_s_per_s"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_sample"] =
      benchmark::Counter(kSeconds * kRate, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
  ::platform::testing::resetAll();
  std::filesystem::remove_all(root);
}

void ReceptionCpu(benchmark::State& state) {
  runReception(state);
}
BENCHMARK(ReceptionCpu)
    ->Name("SonicReceiverBench/ReceptionCpu")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void ReceptionWall(benchmark::State& state) {
  runReception(state);
}
BENCHMARK(ReceptionWall)
    ->Name("SonicReceiverBench/ReceptionWall")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

}  // namespace sonic_receiver_bench
