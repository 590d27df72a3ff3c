// The live trace: its ring buffers, sweep geometry, the strips the display link marks, the lag
// before each strip, missing leads, lead labels, beat marks and scale texts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dispatch/Timer.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "screens/CCircularBuffer.h"
#include "screens/ECGView.h"
#include "screens/ECGViewSegment.h"
#include "screens/ZQLeadPair.h"
#include "sim/ecg/SyntheticEcg.h"

using namespace ritmova;
using platform::ui::Rect;

namespace {

class EcgLiveTraceTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

ECGFrame frameOf(int16_t i, int16_t ii) {
  const int a = i, b = ii;
  return ECGFrame{{int16_t(a), int16_t(b), int16_t(b - a), int16_t(-(a + b) / 2),
                   int16_t(a - b / 2), int16_t(b - a / 2)}};
}

// Frames of a synthesised sinus rhythm, lead II half again as large as lead I.
std::vector<ECGFrame> sinusFrames(double seconds, int hz) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.durationSeconds = seconds;
  spec.sampleRateHz = hz;
  spec.heartRateBpm = 72;
  std::vector<ECGFrame> frames;
  for (int16_t v : sim::ecg::synthesizeEcg(spec).fileUnits())
    frames.push_back(frameOf(v, int16_t(v * 3 / 2)));
  return frames;
}

std::shared_ptr<ECGView> liveView(int64_t hz,
                                  int32_t mode = 0,
                                  bool secondary = false,
                                  Rect frame = Rect(0, 0, 375, 200)) {
  auto view = ECGView::create(frame, hz, mode, secondary);
  view->setXScalePercent(100);
  view->setYScalePercent(100);
  return view;
}

TEST_F(EcgLiveTraceTest, RingBufferKeepsTheNewestAndRewindsToAllButTheOldest) {
  CCircularBuffer<uint32_t> ring;
  ring.Create(512);
  for (uint32_t i = 0; i < 600; ++i)
    ring.Write(i);
  EXPECT_EQ(ring.m_dwUsed, 512u);  // the 88 oldest were overwritten
  EXPECT_EQ(ring.m_dwTotal, 600u);
  EXPECT_EQ(ring.Read(0), 88u);  // a peek consumes nothing
  ring.ReadRewind();
  ASSERT_EQ(ring.m_dwUsed, 511u);
  std::vector<uint32_t> read;
  while (ring.m_dwUsed > 0)
    read.push_back(ring.Read());
  EXPECT_EQ(read.front(), 89u);
  EXPECT_EQ(read.back(), 599u);
  for (size_t i = 1; i < read.size(); ++i)
    ASSERT_EQ(read[i], read[i - 1] + 1);

  ring.Empty();  // before the first wrap a rewind yields everything written
  for (uint32_t i = 0; i < 5; ++i)
    ring.Write(i);
  ring.Read();
  ring.ReadRewind();
  EXPECT_EQ(ring.m_dwUsed, 5u);
  EXPECT_EQ(ring.Read(), 0u);
}

TEST_F(EcgLiveTraceTest, RingBufferPreconditionsStopTheProgram) {
  struct Case {
    const char* text;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"dwSize>0",
       [] {
         CCircularBuffer<int> r;
         r.Create(0);
       }},
      {"m_pBufferStart",
       [] {
         CCircularBuffer<int> r;
         r.Empty();
       }},
      {"m_dwUsed>0",
       [] {
         CCircularBuffer<int> r;
         r.Create(4);
         r.Read();
       }},
      {"offset < m_dwUsed && offset >= 0",
       [] {
         CCircularBuffer<int> r;
         r.Create(4);
         r.Write(1);
         r.Read(1);
       }},
      {"offset < m_dwUsed && offset >= 0",
       [] {
         CCircularBuffer<int> r;
         r.Create(4);
         r.Write(1);
         r.Read(-1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      c.call();
      ADD_FAILURE() << "no stop";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.reason(), c.text);
    }
  }
}

TEST_F(EcgLiveTraceTest, SweepGeometryFollowsRateScaleAndWidth) {
  auto view = liveView(300);
  EXPECT_EQ(view->screenWidthSamples(), 750);
  EXPECT_NEAR(view->pointsPerSampleUnit(), 0.03, 1e-12);  // 10 mm/mV at 6 points per mm
  view->setXScalePercent(200);
  EXPECT_EQ(view->screenWidthSamples(), 375);  // half as many samples at 50 mm/s
  view->setXScalePercent(0);                   // a view that shows no sample
  EXPECT_EQ(view->screenWidthSamples(), 0);
  auto zeroRate = liveView(0);
  EXPECT_EQ(zeroRate->screenWidthSamples(), 0);
  auto zeroWidth = liveView(300, 0, false, Rect(0, 0, 0, 200));
  EXPECT_EQ(zeroWidth->screenWidthSamples(), 0);
}

TEST_F(EcgLiveTraceTest, ScaleTexts) {
  const std::pair<int64_t, const char*> sweeps[] = {
      {50, "12.5 mm/s"}, {100, "25 mm/s"}, {200, "50 mm/s"}, {75, "? mm/s"}, {0, "? mm/s"}};
  for (auto [p, text] : sweeps)
    EXPECT_EQ(ECGView::sweepLabelTextForXScalePercent(p), text) << p;
  const std::pair<int64_t, const char*> gains[] = {
      {50, "5 mm/mV"}, {100, "10 mm/mV"}, {200, "20 mm/mV"}, {150, "? mm/mV"}};
  for (auto [p, text] : gains)
    EXPECT_EQ(ECGView::gainLabelTextForYScalePercent(p), text) << p;
}

// Feeds five frames per display refresh, as 300 Hz arrives, and checks each marked strip.
TEST_F(EcgLiveTraceTest, DisplayLinkMarksOnlyTheNewStripAndWrapsToTheLeftEdge) {
  platform::ui::AppHarness harness;
  auto view = liveView(300);
  auto frames = sinusFrames(4, 300);
  size_t next = 0;
  double lastX = -1;
  bool wrapped = false;
  for (int tick = 0; tick < 170; ++tick) {
    for (int k = 0; k < 5; ++k)
      view->addECGFrame(frames[next++]);
    view->updateECG(nullptr);
    ASSERT_TRUE(view->dirtyRect());
    Rect r = *view->dirtyRect();
    int64_t start = 5 * tick;
    double expectedX = std::max(0.0, std::trunc(0.5 * double((start % 750) - 2)));
    if (start % 750 == 0 && start > 0) {
      expectedX = 0;  // the sweep starts again at the left edge
      wrapped = true;
    }
    ASSERT_EQ(r.minX(), expectedX) << tick;
    // 2 samples of overlap and the 20-point gap, cut at the right edge.
    EXPECT_EQ(r.size.width, std::min(375 - expectedX, tick == 0 ? 22.0 : 23.0)) << tick;
    EXPECT_EQ(r.size.height, 200);
    if (tick > 0 && start % 750 != 0) {
      EXPECT_GT(r.minX(), lastX);
    }
    lastX = r.minX();
    view->displayIfNeeded();
    EXPECT_EQ(view->ecgBuffer().m_dwUsed, 0u) << "every frame drawn is consumed";
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(EcgLiveTraceTest, StripThatReachesTheRightEdgeStopsThereAndTheRestFollowsAfterTheWrap) {
  auto view = liveView(300);
  for (int i = 0; i < 740; ++i)
    view->addECGFrame(frameOf(100, 150));
  view->updateECG(nullptr);
  view->displayIfNeeded();  // a whole view at once: full redraw
  for (int i = 0; i < 20; ++i)
    view->addECGFrame(frameOf(100, 150));
  view->updateECG(nullptr);
  EXPECT_EQ(view->dirtyRect()->minX(), 369);
  EXPECT_EQ(view->endECGNum(), 750);  // stops at the right edge
  view->displayIfNeeded();
  EXPECT_EQ(view->ecgBuffer().m_dwUsed, 9u);  // frames 751 to 759 wait for the next strip
  view->updateECG(nullptr);
  EXPECT_EQ(view->dirtyRect()->minX(), 0);
}

TEST_F(EcgLiveTraceTest, DrawingBeginsTwoSamplesBeforeTheStripAtThreeHundredHertzAndFourAbove) {
  for (auto [hz, lag] : {std::pair{300, 2}, std::pair{301, 4}, std::pair{500, 4}}) {
    SCOPED_TRACE(hz);
    auto view = liveView(hz);
    for (int i = 0; i < 100; ++i)
      view->addECGFrame(frameOf(int16_t(i), int16_t(i)));
    view->updateECG(nullptr);
    view->displayIfNeeded();
    for (int i = 0; i < 10; ++i)
      view->addECGFrame(frameOf(1, 1));
    view->updateECG(nullptr);
    EXPECT_EQ(view->startECGNum(), 98);  // two samples of overlap
    view->displayIfNeeded();
    EXPECT_EQ(view->drawnFromSample(), 98 - lag);
  }
}

TEST_F(EcgLiveTraceTest, MissingLeadIHidesEveryLeadDerivedFromIt) {
  ECGFrame f = frameOf(100, 200);
  f.leads[0] = kEcgMissingSample;
  const int16_t live[7] = {0,
                           kEcgMissingSample,
                           200,
                           kEcgMissingSample,
                           kEcgMissingSample,
                           kEcgMissingSample,
                           kEcgMissingSample};
  for (int32_t lead = 1; lead <= 6; ++lead) {
    EXPECT_EQ(ECGView::sampleFromFrame(f, lead), live[lead]) << lead;
    // Stored strips draw the plain fields.
    EXPECT_EQ(ECGViewSegment::ecgSampleForLeadNumber(lead, f), f.leads[lead - 1]) << lead;
  }
  EXPECT_EQ(ECGView::sampleFromFrame(f, 7), kEcgMissingSample);
  EXPECT_EQ(ECGView::sampleFromFrame(f, 0), kEcgMissingSample);
}

TEST_F(EcgLiveTraceTest, LabelsShowTheLeadsOfEachViewByOrientation) {
  platform::ui::AppHarness harness;
  auto labelsShown = [](ECGView& v) {
    v.setNeedsLayout();
    v.layoutIfNeeded();
    std::vector<std::string> shown;
    for (auto& l : v.labels())
      if (!l->isHidden())
        shown.push_back(l->text());
    return shown;
  };
  auto single = liveView(300, 0);
  EXPECT_TRUE(labelsShown(*single).empty());
  auto portrait = liveView(300, 1);
  EXPECT_EQ(portrait->displayMode(), 3);
  EXPECT_EQ(labelsShown(*portrait),
            (std::vector<std::string>{"I", "II", "III", "aVR", "aVL", "aVF"}));
  // Six leads lie 0.4 x H / 3 apart: each label's top stands 50 points over its own baseline, or
  // less on a short view, so that it stays in its own lead's half, off the lead drawn above.
  for (const double height : {200.0, 420.0, 900.0}) {
    SCOPED_TRACE(height);
    portrait->setFrame(Rect(0, 0, 375, height));
    labelsShown(*portrait);
    const double spacing = 0.4 * height / 3;
    for (int i = 0; i < 6; ++i) {
      const double baseline = height / 2 + height / 3 * (-1 + 0.4 * i);
      const Rect label = portrait->labels()[i]->frame();
      EXPECT_EQ(label.origin.x, 10) << i;
      // Its backing holds the whole name and no more than 40 points of the sweep.
      EXPECT_GE(label.size.width, portrait->labels()[i]->sizeThatFits({40, 20}).width) << i;
      EXPECT_LE(label.size.width, 40) << i;
      EXPECT_EQ(label.size.height, 20) << i;
      EXPECT_GE(label.minY(), baseline - spacing / 2 - 1e-9) << i << " reaches the lead above";
      EXPECT_NEAR(label.minY(), baseline - std::min(50.0, spacing / 2), 1e-9) << i;
    }
  }
  harness.rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  auto primary = liveView(300, 1, false);
  auto secondary = liveView(300, 1, true);
  EXPECT_EQ(primary->displayMode(), 2);
  EXPECT_EQ(labelsShown(*primary), (std::vector<std::string>{"I", "II", "III"}));
  EXPECT_EQ(labelsShown(*secondary), (std::vector<std::string>{"aVR", "aVL", "aVF"}));
  // Side by side, the two halves sweep the same moment at the same x.
  EXPECT_EQ(primary->screenWidthSamples(), secondary->screenWidthSamples());
}

TEST_F(EcgLiveTraceTest, BeatMarksShowAgePendAndNeverComeForADelayAtOrAboveTheCount) {
  auto view = liveView(300);
  view->startRenderingEcg();
  for (int i = 0; i < 100; ++i)
    view->addECGFrame(frameOf(0, 0));
  view->showNormalBeatWithSampleCountDelay(10);  // sample 89
  ASSERT_EQ(view->annotations().size(), 1u);
  auto mark = view->annotations()[0];
  EXPECT_FALSE(mark->layer()->hidden);
  EXPECT_EQ(mark->ecgsample, 89u);
  EXPECT_EQ(mark->layer()->position(), (platform::ui::Point{44, 192}));  // under the beat
  EXPECT_EQ(mark->layer()->frame.size, (platform::ui::Size{16, 16}));

  view->showNormalBeatWithSampleCountDelay(100);  // at or past the count: waits, never shown
  view->showNormalBeatWithSampleCountDelay(250);
  EXPECT_EQ(view->pendingAnnotationCount(), 2u);
  EXPECT_EQ(view->annotations().size(), 1u);

  // The sweep comes round to the mark: it is hidden, and its layer is reused for the next beat.
  for (int i = 0; i < 700; ++i)
    view->addECGFrame(frameOf(0, 0));
  view->updateAnnotations();
  EXPECT_TRUE(mark->layer()->hidden);
  view->showNormalBeatWithSampleCountDelay(0);
  EXPECT_EQ(view->annotations().size(), 1u);
  EXPECT_FALSE(mark->layer()->hidden);
  EXPECT_EQ(mark->ecgsample, 799u);
  EXPECT_EQ(view->pendingAnnotationCount(), 2u);  // pending until the reset
  view->resetECG();
  EXPECT_EQ(view->pendingAnnotationCount(), 0u);
  EXPECT_TRUE(view->annotations().empty());
  view->stopRenderingEcg();
}

TEST_F(EcgLiveTraceTest, ViewWithoutSamplesAcrossItMarksAndDrawsNothing) {
  auto view = liveView(300);
  view->setXScalePercent(0);
  for (int i = 0; i < 50; ++i)
    view->addECGFrame(frameOf(100, 100));
  view->updateECG(nullptr);
  EXPECT_FALSE(view->dirtyRect());
  view->showNormalBeatWithSampleCountDelay(1);
  EXPECT_TRUE(view->annotations().empty());
  view->setNeedsDisplay();
  view->displayIfNeeded();  // draws without dividing by zero
  EXPECT_EQ(view->drawnFromSample(), -1);
}

TEST_F(EcgLiveTraceTest, RenderingRunsOnTheDisplayLinkOfTheMainRunLoop) {
  platform::ui::AppHarness harness;
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  auto view = liveView(300, 1);
  screen->view()->addSubview(view);
  view->startRenderingEcg();
  ASSERT_TRUE(view->displayLink() && view->displayLink()->isRunning());
  EXPECT_EQ(view->labels()[0]->textColor(), platform::graphics::Color::black());
  auto frames = sinusFrames(3, 300);
  size_t next = 0;
  auto feeder = platform::Timer::scheduledTimer(1.0 / 300, true, [&](platform::Timer&) {
    if (next < frames.size())
      view->addECGFrame(frames[next++]);
  });
  harness.advance(3.0);
  feeder->invalidate();
  EXPECT_GE(next, frames.size() - 1);
  EXPECT_LE(view->ecgBuffer().m_dwUsed, 10u);  // drawn as they came, refresh by refresh
  EXPECT_GT(view->displayCount(), 150u);
  view->stopRenderingEcg();
  EXPECT_FALSE(view->displayLink());
}

TEST_F(EcgLiveTraceTest, LeadPairsCompareByBothStates) {
  ZQLeadPair a(1, 2), b(1, 2), c(2, 1);
  EXPECT_TRUE(a.isEqual(&b));
  EXPECT_FALSE(a.isEqual(&c));
  EXPECT_FALSE(a.isEqual(nullptr));
  EXPECT_EQ(a.hash(), 3u);
}

}  // namespace
