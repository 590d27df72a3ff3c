// The redisplay source of a stored recording with the standard offline filter: five minutes of
// six leads at 500 Hz (150000 frames), written by the kit's writer from synthesised sinus rhythm.
// Making the source filters the whole recording once (milliseconds); every later read of one
// strip (122 frames, what a scroll step brings in) is a copy (microseconds).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "screens/ZQEcgRedisplayDataSource.h"
#include "tests/EcgTraceTestSupport.h"

namespace ecg_redisplay_bench {

namespace {

constexpr int64_t kStripFrames = 122;

const std::string& recordingPath() {
  static const std::string* path = [] {
    auto dir = platform::files::makeTemporaryDirectory("ecg-redisplay-bench");
    auto* made = new std::string((dir / "five-minutes.jkw").string());
    ritmova::testing::traces::writeTraceRecording(*made, 300, 500, true);
    return made;
  }();
  return *path;
}

std::shared_ptr<ritmova::ECGFile> openRecording() {
  auto file = std::make_shared<ritmova::ECGFile>();
  if (!file->open(recordingPath()))
    return nullptr;
  return file;
}

void BM_MakeFilteredSource(benchmark::State& state) {
  auto file = openRecording();
  if (!file) {
    state.SkipWithError("the recording could not be opened");
    return;
  }
  for (auto _ : state) {
    auto source = ritmova::ZQEcgRedisplayDataSource::create(file, 2, 3);
    benchmark::DoNotOptimize(source->offlineFilteredFrameBufferLength());
  }
  state.counters["frames"] = double(file->totalSamples());
}
BENCHMARK(BM_MakeFilteredSource)
    ->Name("EcgRedisplayBench/BM_MakeFilteredSource")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ReadFilteredStrip(benchmark::State& state) {
  auto file = openRecording();
  auto source = file ? ritmova::ZQEcgRedisplayDataSource::create(file, 2, 3) : nullptr;
  if (!source) {
    state.SkipWithError("no filtered source");
    return;
  }
  std::vector<ritmova::ECGFrame> strip(kStripFrames);
  const int64_t length = source->offlineFilteredFrameBufferLength();
  int64_t position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source->readFromPosition(position, kStripFrames, strip.data()));
    position = (position + kStripFrames) % length;
  }
}
BENCHMARK(BM_ReadFilteredStrip)
    ->Name("EcgRedisplayBench/BM_ReadFilteredStrip")
    ->Unit(benchmark::kMicrosecond);

void BM_ReadStoredStrip(benchmark::State& state) {
  auto file = openRecording();
  auto source = file ? ritmova::ZQEcgRedisplayDataSource::create(file, 1, 3) : nullptr;
  if (!source) {
    state.SkipWithError("no stored source");
    return;
  }
  std::vector<ritmova::ECGFrame> strip(kStripFrames);
  const int64_t length = int64_t(file->totalSamples());
  int64_t position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source->readFromPosition(position, kStripFrames, strip.data()));
    position = (position + kStripFrames) % length;
  }
}
BENCHMARK(BM_ReadStoredStrip)
    ->Name("EcgRedisplayBench/BM_ReadStoredStrip")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace ecg_redisplay_bench
