// A recording file of 30 seconds of six leads at 600 Hz (18000 samples per lead, 90 beats): written
// through the kit's writer, read back whole through the reader the analysis uses, and read frame
// by frame through the older reader the trace views and the report use. Times in microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "RitmovaKitLite.h"
#include "platform/foundation/Files.h"

namespace ecg_file_bench {

namespace {

// Measures writing and reading a recording file, with one in-memory recording as the source for
// all three benchmarks. Each benchmark makes its own temporary folder, and the two read benchmarks
// write their file there before timing starts, so the loops cover opening and reading. A failed
// read ends the benchmark with an error instead of reporting a time for it. The sample count is
// 18000 per lead, and the frame reader is held to exactly that number.
constexpr size_t kSamples = 30 * 600;
// The same code goes into the signals and into the file header, so the two agree about the rate.
constexpr uint64_t kRate600 = 4;
constexpr uint64_t kMains60 = 0;

struct Recording {
  std::vector<std::shared_ptr<ritmova::ECGSignal>> leads;
  ritmova::ECGBeatSeries beats;
};

const Recording& recording() {
  // Built on the first call and never deleted, so the returned reference holds until the process
  // ends. Callers that come first pay for the synthesis, which is why the write benchmark's first
  // pass includes it.
  static const Recording* made = [] {
    auto* r = new Recording();
    for (int lead = 0; lead < 6; ++lead) {
      std::vector<int16_t> samples(kSamples);
      // A 1 Hz sine, as 600 samples make one period, with the lead number added as a phase in
      // radians so that the six leads differ. For lead 0, sample 150 is a quarter period in and
      // gives 2000; the peak stays far inside int16_t.
      for (size_t i = 0; i < kSamples; ++i)
        samples[i] = static_cast<int16_t>(
            std::lround(2000.0 * std::sin(2.0 * std::numbers::pi * double(i) / 600.0 + lead)));
      r->leads.push_back(
          ritmova::ECGSignal::createWithJKWSamples(samples.data(), kSamples, kRate600));
    }
    // Beats fall at 100, 300 and so on up to 17900, which makes the 90 beats.
    for (uint32_t beat = 100; beat < kSamples; beat += 200)
      r->beats.insertBeatAtOffset(beat, 2);
    return r;
  }();
  return *made;
}

// A temporary folder for one benchmark, removed with it.
class BenchFolder {
 public:
  BenchFolder() : folder_(platform::files::makeTemporaryDirectory("ecgbench")) {}
  // Runs on the early returns after a failed read too, so the folder goes away in that case as
  // well.
  ~BenchFolder() { std::filesystem::remove_all(folder_); }
  std::string path(const char* name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

void writeRecording(const std::string& path) {
  const Recording& r = recording();
  ritmova::JKWWriter writer(path);
  writer.writeHeader("2024-03-01T10:20:30+0100", "5C1D7A2E-0000-4000-8000-000000000001", "",
                     "bench", "1.0", "", "", 0x10, kRate600, kMains60);
  // Leads are numbered from 1 in the file but from 0 in the vector, hence the lead - 1.
  for (uint64_t lead = 1; lead <= 6; ++lead)
    writer.writeSamples(*r.leads[lead - 1], lead);
  writer.writeAnnotations(r.beats);
  // Closed before returning, because callers go on to open the file or ask for its size.
  writer.close();
}

void BM_EcgFileWriteSixLeads30s(benchmark::State& state) {
  BenchFolder folder;
  const std::string path = folder.path("write.jkw");
  for (auto _ : state)
    writeRecording(path);
  // The size is taken once, after the loop, and stands for all passes, since they write the same
  // recording to the same path.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_EcgFileWriteSixLeads30s)
    ->Name("EcgFileBench/BM_EcgFileWriteSixLeads30s")
    ->Unit(benchmark::kMicrosecond);

void BM_EcgFileReadSixLeads30s(benchmark::State& state) {
  BenchFolder folder;
  const std::string path = folder.path("read.jkw");
  writeRecording(path);
  for (auto _ : state) {
    ritmova::JKWReader reader(path);
    // SkipWithError does not leave the loop by itself, so the return has to follow it.
    if (!reader.readSucceeded()) {
      state.SkipWithError("the recording did not read back");
      return;
    }
    for (uint64_t lead = 1; lead <= 6; ++lead)
      benchmark::DoNotOptimize(reader.getECGSamples(lead));
    benchmark::DoNotOptimize(reader.annotations());
  }
}
BENCHMARK(BM_EcgFileReadSixLeads30s)
    ->Name("EcgFileBench/BM_EcgFileReadSixLeads30s")
    ->Unit(benchmark::kMicrosecond);

void BM_EcgFileReadFramesSixLeads30s(benchmark::State& state) {
  BenchFolder folder;
  const std::string path = folder.path("frames.jkw");
  writeRecording(path);
  // Allocated once and overwritten by each pass, so the allocation stays out of the time.
  std::vector<ritmova::ECGFrame> frames(kSamples);
  for (auto _ : state) {
    ritmova::ECGFile file;
    // The read is tried only if the file opened, and a short count is treated as a failure just
    // like an error code.
    if (!file.open(path) || file.readFrames(frames.data(), 0, kSamples) != int64_t(kSamples)) {
      state.SkipWithError("the recording did not read back");
      return;
    }
    benchmark::DoNotOptimize(frames.data());
    benchmark::DoNotOptimize(file.calcAverageHR());
  }
}
BENCHMARK(BM_EcgFileReadFramesSixLeads30s)
    ->Name("EcgFileBench/BM_EcgFileReadFramesSixLeads30s")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace ecg_file_bench
