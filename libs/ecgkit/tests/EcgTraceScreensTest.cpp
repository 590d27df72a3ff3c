// The screens over stored and live traces: the result trace block and the plain recording trace
// view (layout, invert button, heights, lead names), the preview screen (bar buttons, inversion,
// learn-more links, the findings screen), and pictures of a live six-lead sweep, a scrolled
// six-lead strip and the preview screen for a person to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EcgTraceTestSupport.h"
#include "interface/KVQManager.h"
#include "interface/KVQWebLinks.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/BrowserViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screens/ECGView.h"
#include "screens/KVQAlgorithmDeterminationsViewController.h"
#include "screens/KVQEcgPreviewViewController.h"
#include "screens/KVQEcgRecordingTraceView.h"
#include "screens/KVQRecordingResultTraceView.h"
#include "sim/ecg/SyntheticEcg.h"
#include "ui/KVQNavigation.h"
#include "ui/ZQColor.h"
#include "ui/ZQImage.h"

using namespace ritmova;
using namespace ritmova::testing::traces;
using platform::ui::Rect;
namespace fs = std::filesystem;

namespace {

class EcgTraceScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    dir = platform::files::makeTemporaryDirectory("ecg-screens");
  }
  void TearDown() override {
    platform::testing::resetAll();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static fs::path gallery() {
    fs::path folder = fs::current_path() / "gallery";
    fs::create_directories(folder);
    return folder;
  }
  fs::path dir;
};

struct HeightDelegate : KVQRecordingResultTraceViewDelegate {
  bool implements = true;
  double answer = kNoCustomHeight;
  int inverts = 0, infos = 0;
  bool implementsHeightForLeadsConfig() const override { return implements; }
  double recordingResultTraceViewHeightForLeadsConfig(int64_t) override { return answer; }
  void recordingResultTraceViewPressedInvertEcgButton() override { ++inverts; }
  void recordingResultTraceViewPressedAlgorithmInfoButton() override { ++infos; }
};

std::shared_ptr<KVQRecordingResultTraceView> traceBlock(
    const std::shared_ptr<KVQEcgRecord>& record,
    std::weak_ptr<KVQRecordingResultTraceViewDelegate> delegate,
    bool large = false,
    bool landscape = false) {
  auto view = KVQRecordingResultTraceView::create(
      record, KVQEcgFileView::fileViewFromEcg(record, 3), large, landscape, std::move(delegate));
  view->setFrame(Rect(0, 0, 375, 400));
  view->layoutIfNeeded();
  return view;
}

TEST_F(EcgTraceScreensTest, ResultTraceLayoutForOneAndSixLeads) {
  auto single = traceBlock(traceRecord(dir, false, 1, false), {});
  Rect strip = single->ecgScrollView->frame();
  EXPECT_EQ(strip.minY(), single->resultView->frame().maxY());
  EXPECT_EQ(strip.maxY(), 400);  // no delegate: to the bottom
  EXPECT_EQ(single->scaleLabel->text(), "25mm/s  10mm/mV");
  EXPECT_EQ(single->scaleLabel->frame().minX(), 16);
  EXPECT_EQ(single->scaleLabel->frame().minY(), strip.minY() + 8);
  EXPECT_FALSE(single->invertButton()->isHidden());
  EXPECT_EQ(single->invertButton()->frame().maxX(), 375 - 16);
  EXPECT_EQ(strip.minX(), 0);  // no names, the whole width
  EXPECT_EQ(
      single->invertButton()->attributedTitleForState(platform::ui::ControlState::normal)->string(),
      "Invert: Off");
  for (auto& l : single->labels)
    EXPECT_TRUE(l->isHidden());

  auto six = traceBlock(traceRecord(dir, true, 1, true), {});
  EXPECT_TRUE(six->invertButton()->isHidden());
  EXPECT_NEAR(six->scaleLabel->frame().midX(), six->ecgScrollView->frame().midX(), 0.5);
  double h = six->ecgScrollView->fileView()->bounds().size.height;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(six->labels[i]->isHidden());
    // Standing just above lead i's baseline, in the strip.
    double baseline = six->ecgScrollView->frame().minY() + h / 2 + (h / 3) * (0.4 * i - 1);
    EXPECT_NEAR(six->labels[i]->frame().maxY(), baseline - 2, 0.01);
    EXPECT_EQ(six->labels[i]->frame().minX(), 10);
    // In a column of their own: the strip, and the trace scrolling in it, start right of it.
    EXPECT_LE(six->labels[i]->frame().maxX(), six->ecgScrollView->frame().minX());
  }
  EXPECT_EQ(six->ecgScrollView->frame().maxX(), 375);
}

TEST_F(EcgTraceScreensTest, InvertButtonTitlesFollowTheFileViewThenTellTheDelegate) {
  auto delegate = std::make_shared<HeightDelegate>();
  auto view = traceBlock(traceRecord(dir, false, 1, true), delegate);
  auto title = [&] {
    return view->invertButton()
        ->attributedTitleForState(platform::ui::ControlState::normal)
        ->string();
  };
  EXPECT_EQ(title(), "Auto-Invert: Undo");
  auto fileView = view->ecgScrollView->fileView();
  EXPECT_TRUE(fileView->inverted());
  view->invertButton()->tapped();
  EXPECT_FALSE(fileView->inverted());
  EXPECT_EQ(title(), "Invert: Off");
  EXPECT_EQ(delegate->inverts, 1);
  view->invertButton()->tapped();
  EXPECT_EQ(title(), "Invert: On");
  EXPECT_EQ(delegate->inverts, 2);
  auto runs =
      view->invertButton()->attributedTitleForState(platform::ui::ControlState::normal)->runs();
  ASSERT_EQ(runs.back().text, "On");  // the state in teal
  EXPECT_EQ(*runs.back().attributes.foregroundColor, ZQColor::teal());
  view->resultView->infoButton->tapped();
  EXPECT_EQ(delegate->infos, 1);
}

TEST_F(EcgTraceScreensTest, CustomAndStandardHeights) {
  platform::ui::AppHarness harness;
  auto record = traceRecord(dir, false, 1, false);
  auto delegate = std::make_shared<HeightDelegate>();
  struct Case {
    bool large, landscapeSupported, rotated;
    double standard;
  };
  const Case cases[] = {{false, false, false, 120},
                        {true, false, false, 240},
                        {false, true, true, 75},
                        {true, true, true, 135},
                        {false, false, true, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standard);
    harness.rotate(c.rotated ? platform::ui::InterfaceOrientation::landscapeLeft
                             : platform::ui::InterfaceOrientation::portrait);
    auto view = traceBlock(record, delegate, c.large, c.landscapeSupported);
    EXPECT_EQ(view->standardHeightForSingleLead(), c.standard);
    EXPECT_EQ(view->idealHeight(), c.standard);  // the largest double asks for the standard
    EXPECT_EQ(view->ecgScrollView->frame().maxY(), c.standard);
  }
  harness.rotate(platform::ui::InterfaceOrientation::portrait);
  delegate->answer = 300;
  EXPECT_EQ(traceBlock(record, delegate)->idealHeight(), 300);
  delegate->implements = false;
  EXPECT_FALSE(traceBlock(record, delegate)->isHeightCustomized());
  EXPECT_EQ(traceBlock(record, delegate)->idealHeight(), 400);  // the bounds
  auto six = traceRecord(dir, true, 1, false);
  delegate->implements = true;
  delegate->answer = HeightDelegate::kNoCustomHeight;
  EXPECT_EQ(traceBlock(six, delegate)->idealHeight(), 400);
}

TEST_F(EcgTraceScreensTest, RecordingTraceViewLabelsAndSwitches) {
  auto six = KVQEcgRecordingTraceView::create(traceRecord(dir, true, 1, false));
  six->setFrame(Rect(0, 0, 375, 300));
  six->layoutIfNeeded();
  // The names stand in a column left of the strip, the scale centred over the strip.
  const Rect sixStrip = six->ecgScrollView->frame();
  EXPECT_EQ(sixStrip.maxX(), 375);
  EXPECT_NEAR(six->scaleLabel->frame().midX(), sixStrip.midX(), 0.5);
  for (auto& l : six->labels) {
    EXPECT_FALSE(l->isHidden());
    EXPECT_LE(l->frame().maxX(), sixStrip.minX()) << l->text();
  }
  Rect before = six->labels[3]->frame();
  six->setIsLeadLabelsHidden(true);
  EXPECT_EQ(six->labels[3]->alpha(), 0);
  EXPECT_EQ(six->labels[3]->frame(), before);  // the layout stays
  six->setIsScaleLabelHidden(true);
  EXPECT_EQ(six->scaleLabel->alpha(), 0);
  EXPECT_TRUE(six->ecgScrollView->scrollEnabled());
  six->setIsScrollable(false);
  EXPECT_FALSE(six->ecgScrollView->scrollEnabled());
  six->invertEcgChart();
  EXPECT_TRUE(six->fileView->inverted());

  auto single = KVQEcgRecordingTraceView::create(traceRecord(dir, false, 1, false));
  single->setFrame(Rect(0, 0, 375, 300));
  single->layoutIfNeeded();
  EXPECT_EQ(single->scaleLabel->frame().minX(), 16);
  EXPECT_EQ(single->ecgScrollView->frame().minX(), 0);  // no names, the whole width
  for (auto& l : single->labels)
    EXPECT_TRUE(l->isHidden());
}

struct PreviewDelegate : KVQEcgPreviewDelegate {
  std::optional<bool> done, cancel, landscape;
  std::optional<Item> left;
  int finished = 0, cancelled = 0, inverts = 0;
  std::optional<bool> supportLandscapeModeForEcgPreviewViewController(Screen&) override {
    return landscape;
  }
  std::optional<Item> leftItemViewForEcgPreviewViewController(Screen&) override { return left; }
  std::optional<bool> showDoneButtonInEcgPreviewViewController(Screen&) override { return done; }
  std::optional<bool> showCancelButtonInEcgPreviewViewController(Screen&) override {
    return cancel;
  }
  void ecgPreviewViewControllerDidFinishWithRecord(Screen&,
                                                   const std::shared_ptr<KVQEcgRecord>&) override {
    ++finished;
  }
  void ecgPreviewViewControllerDidCancelWithRecord(Screen&,
                                                   const std::shared_ptr<KVQEcgRecord>&) override {
    ++cancelled;
  }
  void ecgPreviewViewControllerDidInvertRecord(Screen&,
                                               const std::shared_ptr<KVQEcgRecord>&) override {
    ++inverts;
  }
};

// Taps the bar's button of that title (the kit's bar items are custom views).
platform::Result<void> tapBarText(platform::ui::AppHarness& harness, const std::string& title) {
  if (auto nav = harness.topNavigationController())
    for (auto& b : nav->navigationBar()->descendants<platform::ui::Button>())
      if (b->currentTitle() == title)
        return harness.tap(b);
  return tl::unexpected(platform::Error("test", 1));
}

std::shared_ptr<KVQEcgPreviewViewController> showPreview(
    platform::ui::AppHarness& harness,
    const std::shared_ptr<KVQEcgRecord>& record,
    const std::shared_ptr<PreviewDelegate>& delegate) {
  auto screen = KVQEcgPreviewViewController::create(record);
  screen->delegate = delegate;
  harness.show(KVQNavigationController::create(screen));
  harness.settle();
  return screen;
}

TEST_F(EcgTraceScreensTest, PreviewNeedsARecordAndOffersDoneAndCancelByItsDelegate) {
  platform::ui::AppHarness harness;
  EXPECT_FALSE(KVQEcgPreviewViewController::create(nullptr));
  auto delegate = std::make_shared<PreviewDelegate>();
  delegate->done = true;
  delegate->cancel = true;
  // A custom left item with neither title nor image falls back to Cancel.
  delegate->left = std::make_shared<platform::ui::BarButtonItem>();
  auto record = traceRecord(dir, true, 1, false);
  auto screen = showPreview(harness, record, delegate);
  EXPECT_NE(screen->record(), record);  // the screen keeps a copy
  EXPECT_EQ(screen->recordingSource, KVQDeviceTypeQuillon);
  EXPECT_EQ(screen->algorithmDetermination, "normal");
  for (const char* title : {"Done", "Cancel"}) {
    auto tapped = tapBarText(harness, title);
    ASSERT_TRUE(tapped) << tapped.error().description();
  }
  EXPECT_EQ(delegate->finished, 1);
  EXPECT_EQ(delegate->cancelled, 1);
  delegate->done = false;  // a delegate that says no gets nothing
  screen->doneButtonPressed();
  EXPECT_EQ(delegate->finished, 1);
  EXPECT_EQ(screen->supportedInterfaceOrientations(),
            platform::ui::InterfaceOrientationMask::portrait);
  screen->supportsLandscape = true;
  EXPECT_EQ(int(screen->supportedInterfaceOrientations()), 24);

  platform::ui::AppHarness bare;
  auto alone = showPreview(bare, record, nullptr);
  EXPECT_FALSE(tapBarText(bare, "Done"));
  EXPECT_FALSE(tapBarText(bare, "Cancel"));
}

TEST_F(EcgTraceScreensTest, PreviewInversionIsReportedAndUndone) {
  platform::ui::AppHarness harness;
  auto delegate = std::make_shared<PreviewDelegate>();
  auto inverted = showPreview(harness, traceRecord(dir, false, 1, true), delegate);
  EXPECT_EQ(delegate->inverts, 1);  // told once while the view loads
  auto screen = showPreview(harness, traceRecord(dir, false, 1, false), delegate);
  auto trace = screen->recordingResultView->traceView;
  trace->invertButton()->tapped();
  EXPECT_TRUE(screen->record()->evaluationResult()->isInverted());
  EXPECT_TRUE(trace->ecgScrollView->fileView()->inverted());
  trace->invertButton()->tapped();
  EXPECT_FALSE(screen->record()->evaluationResult()->isInverted());
  EXPECT_EQ(delegate->inverts, 3);
}

TEST_F(EcgTraceScreensTest, LearnMoreLinksAndTheFindingsScreen) {
  platform::ui::AppHarness harness;
  const std::pair<const char*, std::string> links[] = {
      {"normal", VXQURLLearnMoreNormal()},
      {"bradycardia", VXQURLLearnMoreBradycardia()},
      {"tachycardia", VXQURLLearnMoreTachycardia()},
      {"afib", VXQURLLearnMorePossibleAtrialFibrillation()},
      {"unclassified", VXQURLLearnMoreUnclassified()},
      {"unreadable", VXQURLLearnMoreUnreadable()}};
  for (auto& [d, url] : links)
    EXPECT_EQ(KVQEcgPreviewViewController::learnMoreURLForDetermination(d), url) << d;
  EXPECT_FALSE(KVQEcgPreviewViewController::learnMoreURLForDetermination("too_short"));
  EXPECT_FALSE(KVQEcgPreviewViewController::learnMoreURLForDetermination("no_analysis"));

  auto screen = showPreview(harness, traceRecord(dir, false, 1, false, "too_short"),
                            std::make_shared<PreviewDelegate>());
  screen->recordingResultViewDidPressLearnAboutDetermination("too_short");
  harness.settle();
  EXPECT_FALSE(harness.presented());  // nothing opens
  screen->recordingResultViewDidPressLearnAboutDetermination("afib");
  harness.settle();
  auto browser =
      std::dynamic_pointer_cast<platform::ui::BrowserViewController>(harness.topViewController());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->url(), VXQURLLearnMorePossibleAtrialFibrillation());
}

TEST_F(EcgTraceScreensTest, InfoButtonOpensTheFindingsScreen) {
  platform::ui::AppHarness harness;
  auto screen =
      showPreview(harness, traceRecord(dir, false, 1, false), std::make_shared<PreviewDelegate>());
  ASSERT_TRUE(harness.tap(screen->recordingResultView->traceView->resultView->infoButton));
  harness.settle();
  auto findings = std::dynamic_pointer_cast<KVQAlgorithmDeterminationsViewController>(
      harness.topViewController());
  ASSERT_TRUE(findings);
  EXPECT_TRUE(harness.isShowingText("Ritmova Lumetric Algorithm Findings"));
  auto view = findings->determinationsView();
  ASSERT_EQ(view->unreadableLabel->links().size(), 1u);
  EXPECT_EQ(view->unreadableLabel->links()[0].url, VXQURLRecordACleanEkg());
}

// In Arabic the findings screen's bar button reads the kit's Arabic word, not the English one.
TEST_F(EcgTraceScreensTest, InArabicTheFindingsScreensBarButtonReadsArabic) {
  platform::ui::AppHarness harness;
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
  auto screen =
      showPreview(harness, traceRecord(dir, false, 1, false), std::make_shared<PreviewDelegate>());
  ASSERT_TRUE(harness.tap(screen->recordingResultView->traceView->resultView->infoButton));
  harness.settle();
  auto findings = std::dynamic_pointer_cast<KVQAlgorithmDeterminationsViewController>(
      harness.topViewController());
  ASSERT_TRUE(findings);
  auto item = findings->navigationItem().leftBarButtonItem();
  auto button = item ? std::dynamic_pointer_cast<platform::ui::Button>(item->customView) : nullptr;
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentTitle(), kvq_canShowBackButton(*findings)
                                        ? "\u0631\u062c\u0648\u0639"
                                        : "\u0625\u063a\u0644\u0627\u0642");
  EXPECT_TRUE(harness.isShowingText(button->currentTitle()));
}

// Dark (trace) pixels of a picture of the screen inside `box` (window points).
int tracePixels(const platform::graphics::Image& image, const Rect& box) {
  const double scale = image.scale();
  int n = 0;
  for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
    for (int x = int(box.minX() * scale); x < int(box.maxX() * scale); ++x) {
      auto p = image.pixel(x, y);
      n += p && p->red < 100 && p->green < 100 && p->blue < 100;
    }
  return n;
}

// Grey pixels, neither white paper nor pink grid nor black ink: a trace seen through a light
// backing (the letters' own soft edges count too, alike with and without the trace).
int paledTracePixels(const platform::graphics::Image& image, const Rect& box) {
  const double scale = image.scale();
  int n = 0;
  for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
    for (int x = int(box.minX() * scale); x < int(box.maxX() * scale); ++x) {
      auto p = image.pixel(x, y);
      n += p && p->red >= 100 && p->red < 220 && std::abs(int(p->red) - int(p->green)) < 25 &&
           std::abs(int(p->red) - int(p->blue)) < 25;
    }
  return n;
}

// The scale over a stored strip names the gain the strip is drawn at: a file view given half the
// vertical scale draws every swing half as tall, and its label says 5 mm/mV, not 10.
TEST_F(EcgTraceScreensTest, TheScaleLabelNamesTheGainTheStripIsDrawnAt) {
  platform::ui::AppHarness harness;
  auto host = std::make_shared<platform::ui::ViewController>();
  harness.show(host);
  host->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto record = traceRecord(dir, false, 1, false);
  struct Case {
    int64_t xScale, yScale;
    const char* text;
  };
  const Case cases[] = {
      {100, 100, "25mm/s  10mm/mV"}, {100, 50, "25mm/s  5mm/mV"}, {50, 200, "12.5mm/s  20mm/mV"}};
  std::map<int64_t, double> swings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto fileView = KVQEcgFileView::create();
    fileView->renderEcg(record, c.xScale, c.yScale, false);
    auto block = KVQRecordingResultTraceView::create(record, fileView, false, false, {});
    block->setFrame(Rect(0, 40, 375, 400));
    host->view()->addSubview(block);
    harness.settle();
    EXPECT_EQ(block->scaleLabel->text(), c.text);
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image);
    // The trace's height on screen, under the label's row.
    const Rect strip = block->ecgScrollView->convertRectTo(block->ecgScrollView->bounds(), nullptr);
    const Rect label = block->scaleLabel->convertRectTo(block->scaleLabel->bounds(), nullptr);
    double top = strip.maxY(), bottom = strip.minY();
    for (double y = label.maxY() + 2; y < strip.maxY(); y += 1 / image->scale())
      if (tracePixels(*image, Rect(strip.minX(), y, strip.size.width, 1 / image->scale())) > 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    ASSERT_GT(bottom, top) << "a trace is drawn";
    if (c.xScale == 100)
      swings[c.yScale] = bottom - top;
    block->removeFromSuperview();
  }
  EXPECT_NEAR(swings[100] / swings[50], 2, 0.1) << "5 mm/mV draws half of 10 mm/mV";
}

// A clinician reads the scale and the invert button of a single-lead strip wherever it is
// scrolled. A short strip at half gain, as the combined monitor's result shows it, would have R
// waves reaching the scale's rows: its trace is lowered under the scale and the invert button,
// upright or inverted, and starts at once at its first sample, as a tall strip does.
TEST_F(EcgTraceScreensTest, NoBeatRunsThroughTheScaleOrTheInvertButton) {
  platform::ui::AppHarness harness;
  auto host = std::make_shared<platform::ui::ViewController>();
  harness.show(host);
  host->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto record = traceRecord(dir, false, 1, false);
  const auto boxes = [](const KVQRecordingResultTraceView& block) {
    return std::vector<std::shared_ptr<platform::ui::View>>{block.scaleLabel, block.invertButton()};
  };
  {
    auto fileView = KVQEcgFileView::create();
    fileView->renderEcg(record, 100, 100, false);
    auto tall = KVQRecordingResultTraceView::create(record, fileView, false, false, {});
    tall->setFrame(Rect(0, 40, 375, 400));
    host->view()->addSubview(tall);
    harness.settle();
    EXPECT_EQ(tall->ecgScrollView->leadIn(), 0);
    tall->removeFromSuperview();
  }
  auto fileView = KVQEcgFileView::create();
  fileView->renderEcg(record, 100, 50, false);
  auto block = KVQRecordingResultTraceView::create(record, fileView, false, false, {});
  block->setFrame(Rect(0, 40, 375, 134));
  host->view()->addSubview(block);
  harness.settle();
  EXPECT_EQ(block->ecgScrollView->leadIn(), 0) << "the trace starts at the strip's left edge";
  for (const auto& v : boxes(*block))
    v->setAlpha(0);
  harness.settle();
  auto atRest = platform::ui::snapshotImage();
  for (const auto& v : boxes(*block))
    v->setAlpha(1);
  ASSERT_TRUE(atRest);
  const Rect scale = block->scaleLabel->convertRectTo(block->scaleLabel->bounds(), nullptr);
  EXPECT_EQ(tracePixels(*atRest, scale), 0) << "no beat under the scale at rest";
  // No beat anywhere along the recording reaches the rows of the scale or of the invert button,
  // and the lowest point stays on the strip.
  const Rect strip = block->ecgScrollView->frame();
  const double covered =
      std::max(block->scaleLabel->frame().maxY(), block->invertButton()->frame().maxY());
  EXPECT_FALSE(
      fileView->firstRiseAbove(covered - strip.minY(), 0, double(fileView->pixelLength())));
  ASSERT_TRUE(fileView->traceSpan());
  EXPECT_LE(fileView->traceSpan()->second, strip.size.height);
  for (double offset : {0.0, 40.0, 120.0, 200.0, 290.0}) {
    SCOPED_TRACE(offset);
    block->ecgScrollView->scrollView()->setContentOffset({offset, 0});
    harness.settle();
    auto withTrace = platform::ui::snapshotImage();
    block->ecgScrollView->setHidden(true);
    harness.settle();
    auto lettersOnly = platform::ui::snapshotImage();
    block->ecgScrollView->setHidden(false);
    ASSERT_TRUE(withTrace && lettersOnly);
    for (const auto& v : boxes(*block)) {
      const Rect box = v->convertRectTo(v->bounds(), nullptr);
      EXPECT_GT(tracePixels(*lettersOnly, box), 0) << "the letters are drawn";
      EXPECT_LE(tracePixels(*withTrace, box) - tracePixels(*lettersOnly, box), 4);
    }
  }
  block->ecgScrollView->scrollView()->setContentOffset({-block->ecgScrollView->leadIn(), 0});
  harness.settle();
  auto shot = platform::ui::snapshot(gallery() / "EcgKit-ShortSingleLeadStrip.png");
  EXPECT_TRUE(shot) << shot.error().description();
  ASSERT_TRUE(harness.tap(block->invertButton()));
  harness.settle();
  for (const auto& v : boxes(*block))
    v->setAlpha(0);
  harness.settle();
  auto inverted = platform::ui::snapshotImage();
  ASSERT_TRUE(inverted);
  EXPECT_EQ(tracePixels(*inverted, scale), 0) << "no inverted beat under the scale at rest";
  EXPECT_EQ(block->ecgScrollView->leadIn(), 0);
  EXPECT_FALSE(fileView->firstRiseAbove(covered - strip.minY(), 0, double(fileView->pixelLength())))
      << "upside down, the trace is lowered anew";
}

// A peak cut by a strip's edge runs flat along it: no trace pixel may lie on the strip's first
// or last two rows of pixels (the live view's beat ticks stand on its bottom edge).
void expectNoPeakCut(const platform::ui::View& strip, bool bottom = true) {
  auto image = platform::ui::snapshotImage();
  ASSERT_TRUE(image);
  const Rect f = strip.convertRectTo(strip.bounds(), nullptr);
  const double row = 2 / image->scale();
  EXPECT_EQ(tracePixels(*image, Rect(f.minX(), f.minY(), f.size.width, row)), 0) << "top";
  if (bottom) {
    EXPECT_EQ(tracePixels(*image, Rect(f.minX(), f.maxY() - row, f.size.width, row)), 0)
        << "bottom";
  }
}

// Pictures a person looks at: a live six-lead sweep after a wrap, a scrolled six-lead strip and
// the preview screen. Both strips are as tall as a phone gives them and show the same heart in
// the same six leads, so at 10 mm/mV every beat stays whole.
TEST_F(EcgTraceScreensTest, Pictures) {
  platform::ui::AppHarness harness;
  auto host = std::make_shared<platform::ui::ViewController>();
  harness.show(host);
  host->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto live = ECGView::create(Rect(0, 40, 375, 540), 300, 1, false);
  live->setXScalePercent(100);
  live->setYScalePercent(100);
  live->setAntialiasing(true);
  live->setBackgroundColor(platform::graphics::Color::patternImage(*kvq_imageNamed("ecggrid.png")));
  host->view()->addSubview(live);
  live->startRenderingEcg();
  // The recorder's frames, a beat tick at every R peak.
  const sim::ecg::SyntheticEcg heart = traceHeart(4, 300);
  const auto samples = heart.fileUnits();
  size_t next = 0, beat = 0;
  auto feeder = platform::Timer::scheduledTimer(1.0 / 300, true, [&](platform::Timer&) {
    if (next >= samples.size())
      return;
    live->addECGFrame(limbLeadFrame(samples[next]));
    for (; beat < heart.beats.size() && size_t(heart.beats[beat].sample) <= next; ++beat)
      live->showNormalBeatWithSampleCountDelay(int64_t(next) - heart.beats[beat].sample);
    ++next;
  });
  harness.advance(3.5);  // past the wrap at 2.5 s
  feeder->invalidate();
  EXPECT_GT(live->ecgSampleCount(), 750u);
  auto liveShot = platform::ui::snapshot(gallery() / "EcgKit-LiveSixLeadSweep.png");
  EXPECT_TRUE(liveShot) << liveShot.error().description();
  expectNoPeakCut(*live, false);
  auto sweptNames = platform::ui::snapshotImage();
  ASSERT_TRUE(sweptNames);
  // Each lead keeps to its own row at 10 mm/mV: all across the sweep, lead names and beat ticks
  // aside, a millimetre of clear paper or more parts every lead's trace from the next one's.
  {
    for (const auto& label : live->labels())
      label->setAlpha(0);
    for (const auto& mark : live->annotations())
      mark->layer()->hidden = true;
    harness.settle();
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image);
    const double scale = image->scale();
    const Rect f = live->convertRectTo(live->bounds(), nullptr);
    const double millimetre = 200 * live->pointsPerSampleUnit();  // 0.1 mV
    const int left = int(f.minX() * scale), right = int(f.maxX() * scale);
    int clearGaps = 0, lastInk = -1;
    for (int y = int(f.minY() * scale); y < int(f.maxY() * scale); ++y) {
      bool ink = false;
      for (int x = left; x < right && !ink; ++x) {
        auto p = image->pixel(x, y);
        ink = p && p->red < 100 && p->green < 100 && p->blue < 100;
      }
      if (!ink)
        continue;
      if (lastInk >= 0 && (y - lastInk - 1) / scale >= millimetre)
        ++clearGaps;
      lastInk = y;
    }
    EXPECT_EQ(clearGaps, 5) << "six rows of trace, each clear of the next";
  }
  // No trace runs under a lead name: the names stand in a column of their own that the sweep
  // never enters, so with the names hidden their boxes, and the whole column they stand in, hold
  // blank paper, no dark or grey trace ink, just after a beat has been swept across the view's
  // left; shown, every name's letters are drawn.
  {
    for (const auto& label : live->labels())
      label->setAlpha(0);
    harness.settle();
    auto paperOnly = platform::ui::snapshotImage();
    for (const auto& label : live->labels())
      label->setAlpha(1);
    harness.settle();
    ASSERT_TRUE(paperOnly);
    const Rect f = live->convertRectTo(live->bounds(), nullptr);
    // At 25 mm/s a second of the sweep is 150 points wide; the paper left of it is the names'.
    const double sweepWidth = double(live->screenWidthSamples()) / 300 * 150;
    const double column = f.maxX() - sweepWidth;
    for (const auto& label : live->labels()) {
      SCOPED_TRACE(label->text());
      ASSERT_FALSE(label->isHidden());
      const Rect box = label->convertRectTo(label->bounds(), nullptr);
      EXPECT_GT(tracePixels(*sweptNames, box), 0) << "the letters are drawn";
      EXPECT_EQ(tracePixels(*paperOnly, box) + paledTracePixels(*paperOnly, box), 0)
          << "the trace runs under the name";
      EXPECT_LE(box.maxX(), column) << "the name stands in the sweep";
    }
    const Rect names(f.minX(), f.minY(), column - f.minX(), f.size.height);
    EXPECT_EQ(tracePixels(*paperOnly, names) + paledTracePixels(*paperOnly, names), 0)
        << "trace ink left of the sweep";
    // Right of the column the sweep shows its beats, tall R waves among them.
    const Rect sweep(column, f.minY(), sweepWidth, f.size.height);
    EXPECT_GT(tracePixels(*paperOnly, sweep), 1000);
  }
  live->stopRenderingEcg();
  live->removeFromSuperview();

  auto strip = KVQEcgRecordingTraceView::create(traceRecord(dir, true, 1, false));
  strip->setFrame(Rect(0, 40, 375, 540));
  host->view()->addSubview(strip);
  harness.settle();
  strip->ecgScrollView->scrollView()->setContentOffset({1000, 0});
  harness.settle();
  EXPECT_EQ(strip->fileView->frame().origin.x, 1000);
  const double h = strip->fileView->bounds().size.height;
  EXPECT_NEAR(strip->labels[5]->frame().maxY(),
              strip->ecgScrollView->frame().minY() + h / 2 + h / 3 - 2, 0.01);
  auto stripShot = platform::ui::snapshot(gallery() / "EcgKit-ScrolledSixLeadStrip.png");
  EXPECT_TRUE(stripShot) << stripShot.error().description();
  expectNoPeakCut(*strip->ecgScrollView);
  // The scale reads clear of the trace: inside its box the strip adds no dark pixel.
  {
    auto withTrace = platform::ui::snapshotImage();
    strip->ecgScrollView->setHidden(true);
    auto labelOnly = platform::ui::snapshotImage();
    strip->ecgScrollView->setHidden(false);
    ASSERT_TRUE(withTrace && labelOnly);
    const Rect box = strip->scaleLabel->convertRectTo(strip->scaleLabel->bounds(), nullptr);
    EXPECT_GT(tracePixels(*labelOnly, box), 0);
    EXPECT_LE(tracePixels(*withTrace, box) - tracePixels(*labelOnly, box), 4);
  }
  // Scrolled here, a beat stands at the strip's left edge in every lead, yet none runs under a
  // name: the names stand in a column of their own left of the strip, so inside each name's box
  // the picture is the same with and without the strip, neither dark nor paled trace ink, and
  // the letters are drawn.
  {
    auto withTrace = platform::ui::snapshotImage();
    strip->ecgScrollView->setHidden(true);
    auto namesOnly = platform::ui::snapshotImage();
    strip->ecgScrollView->setHidden(false);
    ASSERT_TRUE(withTrace && namesOnly);
    const Rect paper = strip->ecgScrollView->convertRectTo(strip->ecgScrollView->bounds(), nullptr);
    ASSERT_EQ(strip->labels.size(), 6u);
    for (const auto& name : strip->labels) {
      SCOPED_TRACE(name->text());
      ASSERT_FALSE(name->isHidden());
      const Rect box = name->convertRectTo(name->bounds(), nullptr);
      EXPECT_GT(tracePixels(*namesOnly, box), 0) << "the letters are drawn";
      EXPECT_EQ(tracePixels(*withTrace, box), tracePixels(*namesOnly, box)) << "dark trace ink";
      EXPECT_EQ(paledTracePixels(*withTrace, box), paledTracePixels(*namesOnly, box))
          << "trace seen through the name";
      EXPECT_LE(box.maxX(), paper.minX()) << "the name stands over the strip";
    }
    // Right of the column the strip shows its beats.
    EXPECT_GT(tracePixels(*withTrace, Rect(paper.minX(), paper.minY(), 40, paper.size.height)), 50)
        << "no beat at the strip's left edge";
  }

  platform::ui::AppHarness previewHarness;
  // Set up as the host app sets the kit up: with the name it shows its users, which the texts
  // then name (not the bundle's build name).
  auto ui = std::make_shared<KVQUIConfiguration>();
  ui->appName = std::string("Tandry");
  KVQManager::setUpWithUIConfiguration(ui, nullptr);
  auto delegate = std::make_shared<PreviewDelegate>();
  delegate->done = true;
  delegate->cancel = true;
  auto preview = showPreview(previewHarness, traceRecord(dir, false, 1, true), delegate);
  auto previewShot = platform::ui::snapshot(gallery() / "EcgKit-Preview.png");
  EXPECT_TRUE(previewShot) << previewShot.error().description();
  EXPECT_TRUE(previewHarness.isShowingText(
      "Tandry cannot detect signs of a heart attack. If you believe you are having a medical "
      "emergency, call emergency services.\nDO NOT change your medication without talking to "
      "your doctor."));
  // The analysis turned the recording the right way up: its R waves rise from the baseline (the
  // strip's middle) much higher than its S waves fall under it.
  {
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image);
    const auto& scroll = *preview->recordingResultView->traceView->ecgScrollView;
    const Rect strip = scroll.convertRectTo(scroll.bounds(), nullptr);
    const double row = 1 / image->scale(), mid = strip.midY();
    double top = mid, bottom = mid;
    for (double y = strip.minY() + 40; y < strip.maxY(); y += row)
      if (tracePixels(*image, Rect(strip.minX(), y, strip.size.width, row)) > 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    EXPECT_GT(mid - top, 2 * (bottom - mid)) << "the beats stand upright";
  }
  // The logo in the bar keeps its picture's size, whole, on the line of the bar's buttons.
  const auto& item = preview->navigationItem();
  auto logo = std::dynamic_pointer_cast<platform::ui::ImageView>(item.titleView);
  ASSERT_TRUE(logo && logo->image());
  ASSERT_TRUE(item.leftBarButtonItem() && item.leftBarButtonItem()->customView);
  EXPECT_EQ(logo->frame().size, logo->image()->size());
  EXPECT_NEAR(logo->frame().midY(), item.leftBarButtonItem()->customView->frame().midY(), 0.5);
  for (const auto& text : previewHarness.textsShown())
    EXPECT_EQ(text.find("(null)"), std::string::npos) << text;
}

}  // namespace
