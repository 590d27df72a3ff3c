// Stored strips: the redisplay data source, strip segments, the file view (width, segments,
// scrolling, inversion, filters, files that fail) and the scroll container, on recordings written
// by the kit's writer from synthesised ECG.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "EcgTraceTestSupport.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ViewController.h"
#include "screens/ECGViewSegment.h"
#include "screens/KVQEcgFileView.h"
#include "screens/KVQScrollView.h"
#include "screens/ZQEcgRedisplayDataSource.h"

using namespace ritmova;
using namespace ritmova::testing::traces;
using platform::ui::Rect;
namespace fs = std::filesystem;

namespace {

class EcgStoredTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    dir = platform::files::makeTemporaryDirectory("ecg-traces");
  }
  void TearDown() override {
    platform::testing::resetAll();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string write(const std::string& name, double seconds, int hz, bool sixLeads) {
    std::string path = (dir / name).string();
    writeTraceRecording(path, seconds, hz, sixLeads);
    return path;
  }
  // A file view of `width` points over the file, laid out and drawn once.
  std::shared_ptr<KVQEcgFileView> fileView(const std::string& path,
                                           int64_t xScale = 100,
                                           double width = 300) {
    auto view = KVQEcgFileView::create(Rect(0, 0, width, 180));
    view->setMaximumDisplayMode(3);
    view->renderEcgAtPath(path, 1, false, xScale, 100, false);
    view->displayIfNeeded();
    return view;
  }
  static std::vector<int64_t> usedPositions(const KVQEcgFileView& view) {
    std::vector<int64_t> pos;
    for (auto& s : view.segments())
      if (s->isUsed())
        pos.push_back(s->pos());
    std::sort(pos.begin(), pos.end());
    return pos;
  }
  fs::path dir;
};

TEST_F(EcgStoredTraceTest, SegmentLengthIsFourTenthsOfASecond) {
  for (auto [rate, length] :
       {std::pair{300, 120}, std::pair{500, 200}, std::pair{301, 120}, std::pair{250, 100}})
    EXPECT_EQ(ECGViewSegment::segmentLengthForSampleRate(rate), length) << rate;
}

TEST_F(EcgStoredTraceTest, SegmentStoresTheLeadInAndDropsWhatExceedsItsStorage) {
  ECGViewSegment segment(300, 3);
  segment.setSize({60, 180}, 1);
  std::vector<ECGFrame> frames(400, ECGFrame{{1, 2, 3, 4, 5, 6}});
  segment.addECG(frames[0], frames.data(), 400);
  EXPECT_EQ(segment.storedFrames(), 244);  // 2 x 120 + 4
  EXPECT_TRUE(segment.isFull());
  segment.reset();
  EXPECT_FALSE(segment.isUsed());
  EXPECT_EQ(segment.layer()->position().x, -60);  // a strip length left (0.5 point a sample)
  segment.setXScale(25);  // below 50 % the storage grows to hold a whole strip
  segment.addECG(frames[0], frames.data(), 400);
  EXPECT_EQ(segment.storedFrames(), 401);
  EXPECT_THROW(
      {
        auto bitmap = platform::graphics::BitmapContext::create({60, 180});
        segment.drawLead(7, **bitmap, 0);
      },
      platform::Exception);
}

TEST_F(EcgStoredTraceTest, DataSourceReadsStoredOrOfflineFilteredFrames) {
  std::string path = write("a.jkw", 10, 300, false);
  auto file = std::make_shared<ECGFile>();
  ASSERT_TRUE(file->open(path));
  for (int64_t bad : {0, 3})
    EXPECT_FALSE(ZQEcgRedisplayDataSource::create(file, bad, 0)) << bad;
  auto stored = ZQEcgRedisplayDataSource::create(file, 1, 0);
  auto filtered = ZQEcgRedisplayDataSource::create(file, 2, 0);
  ASSERT_TRUE(stored && filtered);
  EXPECT_EQ(filtered->offlineFilteredFrameBufferLength(), 3000);
  std::vector<ECGFrame> buffer(200);
  EXPECT_EQ(stored->readFromPosition(2950, 200, buffer.data()), 50);  // up to the end only
  EXPECT_EQ(filtered->readFromPosition(2950, 200, buffer.data()), 50);
  EXPECT_EQ(filtered->readFromPosition(3000, 10, buffer.data()), 0);
  EXPECT_EQ(stored->readFromPosition(-5, 10, buffer.data()), 0);  // nothing before the start
  EXPECT_EQ(filtered->readFromPosition(-5, 10, buffer.data()), 0);
}

TEST_F(EcgStoredTraceTest, WidthOfTheWholeRecordingFollowsTheXScale) {
  std::string path = write("w.jkw", 30, 300, false);
  auto view = fileView(path);
  EXPECT_EQ(view->pixelLength(), 4500);
  view->setXScale(200);
  EXPECT_EQ(view->getPixelLength(), 9000u);
  view->setXScale(0);  // held at 1 %
  EXPECT_EQ(view->getPixelLength(), 45u);
  view->setXScale(1'000'000);  // held at 100 x the segment length
  EXPECT_EQ(view->effectiveXScale(), 12000);
}

TEST_F(EcgStoredTraceTest, SegmentsCoverTheViewAtEachScale) {
  std::string path = write("s.jkw", 30, 300, true);
  for (auto [xScale, samples] : {std::pair{100, 120}, std::pair{200, 60}, std::pair{50, 240}}) {
    SCOPED_TRACE(xScale);
    auto view = fileView(path, xScale);
    auto pos = usedPositions(*view);
    ASSERT_GE(pos.size(), 2u);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1] - pos[0], samples);
    EXPECT_EQ(view->segments()[0]->layer()->frame.size.width, 60);  // 0.4 s at 25 mm/s
    EXPECT_EQ(view->segments()[0]->storedFrames(), samples + 3);    // lead-in and S + 2
    EXPECT_EQ(view->displayMode(), 3);
  }
}

TEST_F(EcgStoredTraceTest, ScrollMovesKeptSegmentsAndReadsOnlyNewStrips) {
  platform::ui::AppHarness harness;
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  std::string path = write("scroll.jkw", 30, 300, true);
  auto view = KVQEcgFileView::create();
  view->setMaximumDisplayMode(3);
  view->renderEcgAtPath(path, 1, false, 100, 100, false);
  auto scroll = KVQScrollView::create(view);
  scroll->setScrollEnabled(true);
  scroll->setFrame(Rect(0, 100, 300, 180));
  screen->view()->addSubview(scroll);
  harness.settle();
  view->displayIfNeeded();
  EXPECT_EQ(scroll->scrollView()->contentSize().width, 4500);
  auto before = usedPositions(*view);
  EXPECT_EQ(before, (std::vector<int64_t>{0, 120, 240, 360, 480}));
  uint64_t reads = view->dataSource()->readCount();
  auto kept = view->segments()[1];
  double keptX = kept->layer()->frame.origin.x;

  scroll->scrollView()->setContentOffset({60, 0});  // one segment to the left
  EXPECT_EQ(view->frame().origin.x, 60);            // the file view follows the visible window
  EXPECT_EQ(view->scrollOffset(), 60);
  view->displayIfNeeded();
  EXPECT_EQ(usedPositions(*view), (std::vector<int64_t>{120, 240, 360, 480, 600}));
  EXPECT_EQ(view->dataSource()->readCount(), reads + 1);  // only the strip that came in
  EXPECT_EQ(kept->layer()->frame.origin.x, keptX - 60);   // moved, not refilled
  EXPECT_EQ(view->segments().size(), 5u);                 // the one that left was reused
}

TEST_F(EcgStoredTraceTest, RecordsChooseFileFilterAndInversion) {
  struct Case {
    bool sixLeads;
    int64_t filter;
    bool inverted;
    const char* file;
    bool shownInverted;
  };
  const Case cases[] = {
      {false, 1, true, "enh.jkw", true},  // a single lead shows the analysis's inversion
      {true, 1, true, "enh.jkw", false},  // six leads stay upright
      {false, 2, false, "orig.jkw", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto record = traceRecord(dir, c.sixLeads, c.filter, c.inverted);
    auto view = KVQEcgFileView::fileViewFromEcg(record, 3);
    ASSERT_TRUE(view);
    EXPECT_EQ(fs::path(view->filename()).filename(), c.file);
    EXPECT_EQ(view->inverted(), c.shownInverted);
    EXPECT_EQ(view->filter(), c.filter);
    EXPECT_EQ(view->displayMode(), c.sixLeads ? 3 : 0);  // a single-lead file shows lead I only
    ASSERT_TRUE(view->dataSource());
  }
  auto noPaths = std::make_shared<KVQEcgRecord>("N", "", "");
  EXPECT_FALSE(KVQEcgFileView::fileViewFromEcg(noPaths, 3));
}

TEST_F(EcgStoredTraceTest, InversionReachesTheSegmentsOnTheNextRedraw) {
  std::string path = write("inv.jkw", 10, 300, false);
  auto view = fileView(path);
  ASSERT_FALSE(view->segments().empty());
  view->invertECG();
  EXPECT_TRUE(view->inverted());
  for (auto& s : view->segments()) {
    EXPECT_TRUE(s->inverted());
    EXPECT_FALSE(s->isUsed());  // emptied until the redraw refills them
  }
  view->setNeedsDisplay();
  view->displayIfNeeded();
  EXPECT_EQ(usedPositions(*view).size(), 5u);
}

TEST_F(EcgStoredTraceTest, SameFileKeepsItsOffsetAndAnotherStartsAtZero) {
  std::string a = write("a.jkw", 10, 300, false), b = write("b.jkw", 10, 300, false);
  auto view = fileView(a);
  view->setScrollOffset(120);
  view->setFilename(a);
  EXPECT_EQ(view->scrollOffset(), 120);
  view->setFilename(b);
  EXPECT_EQ(view->scrollOffset(), 0);
}

TEST_F(EcgStoredTraceTest, ScrollingDisabledStartsAtSampleZeroWhereverTheFrameIs) {
  std::string path = write("nd.jkw", 30, 300, false);
  auto view = KVQEcgFileView::create(Rect(600, 0, 300, 180));
  view->renderEcgAtPath(path, 1, false, 100, 100, true);
  view->displayIfNeeded();
  EXPECT_EQ(usedPositions(*view).front(), 0);
}

// The paper ends on a grid line: whole small squares (6 points), closed at the bottom, and at the
// right for a strip that does not scroll, by a line like the grid's bold left and top lines.
// Neither grid nor trace is drawn past that line.
TEST_F(EcgStoredTraceTest, PaperClosesOnAWholeSquareAndNothingIsDrawnPastIt) {
  std::string path = write("edge.jkw", 30, 300, false);
  for (bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed strip" : "scrolling strip");
    auto view = KVQEcgFileView::create(Rect(0, 0, 200, 47));
    view->renderEcgAtPath(path, 1, false, 100, 100, fixed);
    view->displayIfNeeded();
    auto bitmap = platform::graphics::BitmapContext::create({200, 47}, 1, false);
    ASSERT_TRUE(bitmap);
    view->drawHierarchy(**bitmap);
    const auto image = (*bitmap)->image();
    auto at = [&](int x, int y) { return image.pixel(x, y).value_or(platform::graphics::Pixel{}); };

    const int width = fixed ? 199 : 200, height = 43;  // 33 and 7 squares and the closing line
    EXPECT_EQ(view->paperRect(), Rect(0, 0, width, height));
    // The closing lines have the colour of the bold lines that open the paper.
    for (int y : {2, 3, 4}) {
      if (fixed) {
        EXPECT_EQ(at(width - 1, y), at(0, y)) << "right edge, row " << y;
      }
    }
    for (int x : {2, 3, 4})
      EXPECT_EQ(at(x, height - 1), at(x, 0)) << "bottom edge, column " << x;
    EXPECT_NE(at(2, height - 1), at(2, height - 2)) << "the edge is a line, not paper";
    // Past the paper: nothing, neither grid nor trace.
    int drawn = 0;
    for (int y = 0; y < 47; ++y)
      for (int x = 0; x < 200; ++x)
        if ((x >= width || y >= height) && at(x, y).alpha != 0)
          ++drawn;
    EXPECT_EQ(drawn, 0);
  }
}

TEST_F(EcgStoredTraceTest, FailedOpenDropsTheOldFileAndAnUnknownFilterOpensNothing) {
  std::string good = write("g.jkw", 10, 300, false);
  auto view = fileView(good);
  ASSERT_TRUE(view->dataSource());
  view->setFilename((dir / "missing.jkw").string());
  EXPECT_FALSE(view->dataSource());  // nothing of the old file may draw
  EXPECT_FALSE(view->ecgFile());
  EXPECT_EQ(view->totalSamples(), 0u);
  EXPECT_EQ(view->pixelLength(), 0);
  view->displayIfNeeded();
  EXPECT_TRUE(usedPositions(*view).empty());

  view->renderEcgAtPath(good, 3, false, 100, 100, false);
  EXPECT_FALSE(view->dataSource());
  EXPECT_FALSE(view->ecgFile());
  EXPECT_EQ(view->totalSamples(), 0u);
}

TEST_F(EcgStoredTraceTest, TapOnTheStripTellsTheDelegate) {
  platform::ui::AppHarness harness;
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  struct Listener : KVQEcgFileViewDelegate {
    int touches = 0;
    void touched() override { ++touches; }
  };
  auto listener = std::make_shared<Listener>();
  auto view = KVQEcgFileView::create(Rect(0, 100, 300, 180));
  view->delegate = listener;
  screen->view()->addSubview(view);
  ASSERT_TRUE(harness.tap(view));
  EXPECT_EQ(listener->touches, 1);
  EXPECT_FALSE(harness.drag(view, {50, 50}, {40, 0}));  // a moving touch is no tap
  EXPECT_EQ(listener->touches, 1);
}

}  // namespace
