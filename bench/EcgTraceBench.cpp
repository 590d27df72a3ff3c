// The ECG kit's trace views: one display refresh of a live six-lead trace at 300 Hz (five new
// frames marked and drawn into the retained backing store), drawing a whole window of a
// five-minute 500 Hz six-lead recording, and one scroll step of 60 points through it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/AppHarness.h"
#include "recording/core/JKWWriter.h"
#include "screens/ECGView.h"
#include "screens/KVQEcgFileView.h"
#include "screens/KVQScrollView.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ecg_trace_bench {

using namespace ritmova;
using platform::ui::Rect;

namespace {

// Synthetic sinus rhythm is spread over six leads and fed to two views: live frames go straight
// into an ECGView, while a recording is first written to disk and then opened by a KVQEcgFileView
// inside a KVQScrollView. The recording is built on the first stripView call and its path kept for
// the process, so both file cases draw the same data. Each benchmark does its setup ahead of its
// loop, which keeps synthesis and file writing out of the measured time.
std::vector<int16_t> sinus(double seconds, int hz) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.durationSeconds = seconds;
  spec.sampleRateHz = hz;
  spec.heartRateBpm = 72;
  return sim::ecg::synthesizeEcg(spec).fileUnits();
}

// Derives all six leads from one sample by taking lead II as one and a half times lead I; the
// other four are sums and differences of that pair. For v = 100 the frame is 100, 150, 50, -125,
// 25, 100. The arithmetic is done in int and narrowed at the end, so v has to stay within about
// 21,845 either way for lead II to fit.
ECGFrame sixLeads(int16_t v) {
  const int a = v, b = v * 3 / 2;
  return ECGFrame{{int16_t(a), int16_t(b), int16_t(b - a), int16_t(-(a + b) / 2),
                   int16_t(a - b / 2), int16_t(b - a / 2)}};
}

void BM_LiveSixLeadRefreshAt300Hz(benchmark::State& state) {
  platform::ui::AppHarness harness;
  auto view = ECGView::create(Rect(0, 0, 375, 420), 300, 1, false);
  view->setXScalePercent(100);
  view->setYScalePercent(100);
  view->setAntialiasing(true);
  auto samples = sinus(10, 300);
  // Carries on across iterations and wraps at the end of the ten seconds, so each refresh adds the
  // five frames after the last ones, a sixtieth of a second of signal.
  size_t next = 0;
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k)
      view->addECGFrame(sixLeads(samples[next++ % samples.size()]));
    view->updateECG(nullptr);
    view->displayIfNeeded();
  }
}
BENCHMARK(BM_LiveSixLeadRefreshAt300Hz)
    ->Name("EcgTraceBench/BM_LiveSixLeadRefreshAt300Hz")
    ->Unit(benchmark::kMicrosecond);

// A five-minute 500 Hz six-lead recording, written once per process.
const std::string& fiveMinuteRecording() {
  static const std::string path = [] {
    auto dir = platform::files::makeTemporaryDirectory("ecg-trace-bench");
    std::string file = (dir / "five-minutes.jkw").string();
    auto one = sinus(300, 500);
    std::vector<std::vector<zq::units::jkw<int16_t>>> leads(6);
    for (int16_t v : one) {
      ECGFrame f = sixLeads(v);
      for (int l = 0; l < 6; ++l)
        leads[l].emplace_back(f.leads[l]);
    }
    zq::JKWWriter writer(file);
    writer.WriteHeader("2026-01-01T10:00:00+0000", "BENCH", "", "model", "sw", "hw", "", 0,
                       zq::SampleRate::Hz500, zq::MainsFrequency::Hz50);
    // Must list the leads in the order sixLeads fills them, since the index l picks both the
    // samples and their label.
    const zq::ECGLead order[6] = {zq::ECGLead::LeadI,   zq::ECGLead::LeadII,  zq::ECGLead::LeadIII,
                                  zq::ECGLead::LeadAVR, zq::ECGLead::LeadAVL, zq::ECGLead::LeadAVF};
    for (int l = 0; l < 6; ++l)
      writer.WriteSamples(leads[l].data(), int64_t(leads[l].size()), order[l]);
    // Closed before the path is returned, so a view opens the file only after the writer has
    // finished.
    writer.Close();
    return file;
  }();
  return path;
}

std::shared_ptr<KVQEcgFileView> stripView() {
  auto view = KVQEcgFileView::create();
  view->setMaximumDisplayMode(3);
  view->renderEcgAtPath(fiveMinuteRecording(), 1, false, 100, 100, false);
  return view;
}

void BM_DrawWindowOfFiveMinute500HzSixLeadRecording(benchmark::State& state) {
  platform::ui::AppHarness harness;
  auto view = stripView();
  auto scroll = KVQScrollView::create(view);
  scroll->setFrame(Rect(0, 0, 375, 420));
  scroll->layoutIfNeeded();
  auto bitmap = platform::graphics::BitmapContext::create({375, 420});
  for (auto _ : state) {
    view->setXScale(100);  // drops every segment: the window is read and drawn anew
    view->setNeedsDisplay();
    scroll->drawHierarchy(**bitmap);
  }
}
BENCHMARK(BM_DrawWindowOfFiveMinute500HzSixLeadRecording)
    ->Name("EcgTraceBench/BM_DrawWindowOfFiveMinute500HzSixLeadRecording")
    ->Unit(benchmark::kMillisecond);

void BM_ScrollStepThroughFiveMinute500HzSixLeadRecording(benchmark::State& state) {
  platform::ui::AppHarness harness;
  auto view = stripView();
  auto scroll = KVQScrollView::create(view);
  scroll->setScrollEnabled(true);
  scroll->setFrame(Rect(0, 0, 375, 420));
  scroll->layoutIfNeeded();
  auto bitmap = platform::graphics::BitmapContext::create({375, 420});
  // The last offset that still shows a full 375-point window. For a length of 1,000 it is 625: a
  // step from 540 goes to 600, and the next returns to 0 because 660 is past the end.
  double x = 0, end = double(view->pixelLength()) - 375;
  for (auto _ : state) {
    x = x + 60 > end ? 0 : x + 60;
    scroll->scrollView()->setContentOffset({x, 0});
    scroll->drawHierarchy(**bitmap);
  }
}
BENCHMARK(BM_ScrollStepThroughFiveMinute500HzSixLeadRecording)
    ->Name("EcgTraceBench/BM_ScrollStepThroughFiveMinute500HzSixLeadRecording")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ecg_trace_bench
