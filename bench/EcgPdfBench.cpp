// The ECG report: one whole PDF (pages, grid, traces, beat ticks, header and footer) for a 30 s
// single-lead recording at 300 Hz and a five-minute six-lead recording at 600 Hz, written to a
// file each time; the counters give the file's size and pages.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "pdf/PDF6LeadReport.h"
#include "platform/foundation/Files.h"
#include "platform/ui/AppHarness.h"
#include "recording/core/BeatSeries.h"
#include "recording/core/JKWWriter.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ecg_pdf_bench {

using namespace ritmova;
namespace fs = std::filesystem;

namespace {

// Writes a sinus recording of lead I (or the six limb leads) with its beats.
std::string writeRecording(const fs::path& dir, double seconds, int hz, bool sixLeads) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.durationSeconds = seconds;
  spec.sampleRateHz = hz;
  spec.heartRateBpm = 72;
  const auto ecg = sim::ecg::synthesizeEcg(spec);
  // A single synthesised lead is the source for the whole file; the loop below derives the other
  // limb leads from it by arithmetic.
  const auto one = ecg.fileUnits();
  const std::string path = (dir / (sixLeads ? "six.jkw" : "one.jkw")).string();
  zq::JKWWriter writer(path);
  // The header knows two rates here: anything but 600 is written as 300 Hz. Pass 300 or 600 only,
  // so that the header agrees with the rate used for the synthesis.
  writer.WriteHeader("2026-01-01T10:00:00+0000", "REC", "", "model", "bench", "hw", "", 0,
                     hz == 600 ? zq::SampleRate::Hz600 : zq::SampleRate::Hz300,
                     zq::MainsFrequency::Hz50);
  const zq::ECGLead leads[] = {zq::ECGLead::LeadI,   zq::ECGLead::LeadII,  zq::ECGLead::LeadIII,
                               zq::ECGLead::LeadAVR, zq::ECGLead::LeadAVL, zq::ECGLead::LeadAVF};
  for (int lead = 0; lead < (sixLeads ? 6 : 1); ++lead) {
    std::vector<zq::units::jkw<int16_t>> units;
    units.reserve(one.size());
    for (int16_t v : one) {
      // Lead II is taken as one and a half times lead I, and the rest follow from those two. With
      // v = 100: I 100, II 150, III 50, aVR -125, aVL 25, aVF 100. The sums are done in int; lead
      // II fits back into 16 bits as long as v stays within ±21845.
      const int a = v, b = v * 3 / 2;
      // Keep this in the same order as leads above, since one index picks both the value and its
      // lead.
      const int values[] = {a, b, b - a, -(a + b) / 2, a - b / 2, b - a / 2};
      units.emplace_back(int16_t(values[lead]));
    }
    writer.WriteSamples(units.data(), int64_t(units.size()), leads[lead]);
  }
  zq::BeatSeries beats;
  for (const auto& beat : ecg.beats)
    beats.Insert(uint32_t(beat.sample), zq::BeatType::n);
  writer.WriteAnnotations(beats);
  // Closed here so that the file is complete before the caller hands its path to the report.
  writer.Close();
  return path;
}

// Writes the recording and builds the parameters once, before the loop, so only the export is
// timed. Each iteration exports to the same path.
void report(benchmark::State& state, double seconds, int hz, bool sixLeads) {
  platform::ui::AppHarness harness;
  const fs::path dir = platform::files::makeTemporaryDirectory("ecg-pdf-bench");
  const std::string jkw = writeRecording(dir, seconds, hz, sixLeads);
  const std::string pdf = (dir / "report.pdf").string();
  const auto parameters = ReportParameters::createWithDateRecorded(
      "Thursday, 1 January 2026 at 10:00:00", "Normal", "run", "Ada", "Lovelace", "10/12/1815",
      "36", "notes", 72, "U-1", 1, std::nullopt, std::nullopt);
  for (auto _ : state) {
    platform::Error error;
    if (!PDF6LeadReport().exportPdfWithPath(pdf, jkw, 100, 100, false, parameters, &error))
      state.SkipWithError("the report was not written");
  }
  // Size of the last report in units of 1024 bytes, read before the folder is removed.
  state.counters["file_kB"] = double(fs::file_size(pdf)) / 1024;
  state.SetLabel(sixLeads ? "six leads" : "lead I");
  fs::remove_all(dir);
}

void BM_SingleLead30sAt300Hz(benchmark::State& state) {
  report(state, 30, 300, false);
}
BENCHMARK(BM_SingleLead30sAt300Hz)
    ->Name("EcgPdfBench/BM_SingleLead30sAt300Hz")
    ->Unit(benchmark::kMillisecond);

void BM_SixLeads5minAt600Hz(benchmark::State& state) {
  report(state, 300, 600, true);
}
BENCHMARK(BM_SixLeads5minAt600Hz)
    ->Name("EcgPdfBench/BM_SixLeads5minAt600Hz")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ecg_pdf_bench
