// The clinician over-read of an ECG recording and the recorder list, on the shipped resources.
// Measured, in microseconds per call: building the over-read view model of an over-read with 20
// findings (the recommendation and the definitions matched in the reference lists; its report
// file already there, so nothing is fetched), configuring the over-read row with it and measuring
// its height on a 375-point-wide phone, and reading the region's ECG recorder list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ecg/EKGFileObject.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/dashboard/EKGReadingViewController.h"
#include "ecg/overread/EKGOverReadCell.h"
#include "ecg/overread/EKGOverReadViewModel.h"
#include "platform/foundation/Files.h"
#include "region/RegionSettingsManager.h"

namespace ecg_over_read_bench {

namespace {

vantaline::EKGOverReads overReadWithFindings() {
  static const std::vector<std::string> names{"sinus_rhythm", "atrial_fibrillation", "bradycardia",
                                              "tachycardia", "unlisted"};
  vantaline::EKGOverReads read;
  read.setReportAnalysis("Sinus rhythm with occasional ectopic beats and a short run of AF.");
  read.setDiagnosedSeverity("Needs Review");
  std::vector<vantaline::EKGTokenizedAnalysis> findings;
  for (int i = 0; i < 20; ++i) {
    vantaline::EKGTokenizedAnalysis finding;
    finding.setAnalysisName(names[static_cast<size_t>(i) % names.size()]);
    findings.push_back(finding);
  }
  read.setTokenizedAnalysis(findings);
  vantaline::EKGFileObject pdf;
  pdf.setKey("bench-report.pdf");
  pdf.setUrl("https://reports.tandry.example/bench-report.pdf");
  read.setPdfFile(pdf);
  return read;
}

void setUp() {
  static const bool ready = [] {
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("overread-bench"));
    const auto folder = platform::Sandbox::documents() / "EKGAnalysisReport";
    (void)platform::files::createDirectories(folder);
    (void)platform::files::writeTextAtomically(folder / "bench-report.pdf", "%PDF-1.4");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
    return true;
  }();
  (void)ready;
}

void BM_BuildOverReadViewModel(benchmark::State& state) {
  setUp();
  const auto read = overReadWithFindings();
  for (auto _ : state) {
    vantaline::EKGOverReadViewModel model(read);
    benchmark::DoNotOptimize(model.analysisReportDescriptionItems.size());
  }
}

void BM_ConfigureAndMeasureOverReadRow(benchmark::State& state) {
  setUp();
  const auto read = overReadWithFindings();
  auto cell = vantaline::EKGOverReadCell::create();
  cell->setFrame(platform::ui::Rect(0, 0, 375, 800));
  for (auto _ : state) {
    cell->configure(read);
    benchmark::DoNotOptimize(cell->fittingHeight(375));
  }
}

void BM_ReadRecorderList(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    vantaline::EKGReadingViewModel model;
    benchmark::DoNotOptimize(model.ekgDeviceConfigList->size());
  }
}

}  // namespace

BENCHMARK(BM_BuildOverReadViewModel)
    ->Name("EcgOverReadBench/BM_BuildOverReadViewModel")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConfigureAndMeasureOverReadRow)
    ->Name("EcgOverReadBench/BM_ConfigureAndMeasureOverReadRow")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRecorderList)
    ->Name("EcgOverReadBench/BM_ReadRecorderList")
    ->Unit(benchmark::kMicrosecond);

}  // namespace ecg_over_read_bench
