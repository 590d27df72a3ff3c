// The road of a finished 30 s recording through the kit's analysis interface: KVQPaiProcessor
// analysing the recording file on the global queue and handing the evaluated record back on the
// main queue (no voice note), with the classifier and its forests built per recording; and the
// runner alone on the calling thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis-interface/AlgorithmRunner.h"
#include "interface/KVQEcgRecord.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "recording/core/JKWWriter.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ecg_pai_processor_bench {

namespace {

using namespace ritmova;

// A 30 s sinus recording at 300 Hz with light noise, written once into a folder removed at exit.
struct PaiBenchRecording {
  PaiBenchRecording() : folder(platform::files::makeTemporaryDirectory("pai-bench")) {
    path = (folder / "sinus.jkw").string();
    sim::ecg::SyntheticEcgSpec spec;
    spec.seed = 58;
    spec.noise = sim::ecg::NoiseSpec::forLevel(sim::ecg::NoiseLevel::Light, 50);
    std::vector<zq::units::jkw<int16_t>> samples;
    for (int16_t v : sim::ecg::synthesizeEcg(spec).fileUnits())
      samples.emplace_back(v);
    zq::JKWWriter writer(path);
    writer.WriteHeader("2026-01-01T10:00:00+0000", "BENCH", "", "model", "sw", "hw", "", 0,
                       zq::SampleRate::Hz300, zq::MainsFrequency::Hz50);
    writer.WriteSamples(samples.data(), static_cast<int64_t>(samples.size()), zq::ECGLead::LeadI);
    writer.Close();
  }
  ~PaiBenchRecording() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::string path;
};

const std::string& recordingPath() {
  static const PaiBenchRecording recording;
  return recording.path;
}

void BM_PaiProcessorRecord30s(benchmark::State& state) {
  const std::string& path = recordingPath();
  std::string determination;
  for (auto _ : state) {
    auto record = std::make_shared<KVQEcgRecord>("BENCH", path, path + ".enhanced");
    bool done = false;
    KVQPaiProcessor::evaluateEcgRecord(
        record, std::nullopt, false,
        [&done](std::shared_ptr<KVQEcgRecord>, std::optional<platform::Error>) { done = true; });
    platform::RunLoop::main().runUntil([&done] { return done; }, std::chrono::seconds(60));
    determination = record->evaluationResult()->paiResult();
  }
  state.SetLabel(determination);
}
BENCHMARK(BM_PaiProcessorRecord30s)
    ->Name("EcgPaiProcessorBench/BM_PaiProcessorRecord30s")
    ->Unit(benchmark::kMillisecond);

void BM_AlgorithmRunner30s(benchmark::State& state) {
  const std::string& path = recordingPath();
  std::string determination;
  for (auto _ : state)
    determination = AlgorithmRunner::algorithmResultForJkwFileAtPath(path)->algorithmDetermination;
  state.SetLabel(determination);
}
BENCHMARK(BM_AlgorithmRunner30s)
    ->Name("EcgPaiProcessorBench/BM_AlgorithmRunner30s")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ecg_pai_processor_bench
