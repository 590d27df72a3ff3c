// The recording result views: the result body for one and six leads (layout, collapsing and
// expanding by swipe and chevron, the footer and separators moving with it), the description
// view, the result buttons and their row, and a picture of a collapsed six-lead result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EcgTraceTestSupport.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "screens/ECGViewSegment.h"
#include "screens/RecordingResultButtonView.h"
#include "screens/RecordingResultDescriptionView.h"
#include "screens/RecordingResultView.h"
#include "sim/ecg/StripBeats.h"
#include "ui/ZQImage.h"

using namespace ritmova;
using namespace ritmova::testing::traces;
using platform::ui::Rect;
using platform::ui::SwipeGestureRecognizerDirection;
namespace fs = std::filesystem;

namespace {

// Drives the recording result views in a simulated app and compares their frames, flags, delegate
// calls and rendered pixels with expected values. The fixture starts a harness with one host
// controller, and `show` builds a result view for one or six leads, adds it to the host and
// settles layout, so a test can read frames at once. `ResultDelegate` supplies the optional footer
// and logs callbacks as strings that tests compare in order. The collapse tests record the top
// edges first, then swipe, tap or call `setExpanded`, let 0.3 seconds pass and compare the tops
// again. The later tests work on pixels, on the file's samples, and on description and button
// views built directly.
struct ResultDelegate : ZQEcgRecordingResultViewDelegate {
  bool withFooter = false;
  std::vector<std::string> calls;
  std::shared_ptr<platform::ui::View> footerForRecordingResultView(RecordingResultView&) override {
    if (!withFooter)
      return nullptr;
    auto footer = std::make_shared<platform::ui::View>(Rect(0, 0, 100, 60));
    footer->setBackgroundColor(platform::graphics::Color::rgba(0.9, 0.95, 1));
    return footer;
  }
  void recordingResultViewDidPressLearnAboutDetermination(const std::string& d) override {
    calls.push_back("learn " + d);
  }
  void recordingResultViewDidPressInvertEcgButton() override { calls.push_back("invert"); }
  void recordingResultViewDidPressAlgorithmInfoButton() override { calls.push_back("info"); }
};

// GoogleTest builds a new fixture object for each test, so the delegate's call log starts empty
// every time and no picture or frame carries over.
class EcgResultViews : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    harness = std::make_unique<platform::ui::AppHarness>();
    host = std::make_shared<platform::ui::ViewController>();
    harness->show(host);
    dir = platform::files::makeTemporaryDirectory("ecg-result-views");
  }
  void TearDown() override {
    // The harness is destroyed before the global reset, the reverse of the order in `SetUp`, where
    // the reset comes first and the harness is built on the cleared state.
    harness.reset();
    platform::testing::resetAll();
    std::error_code ec;
    // The `error_code` overload reports a failed removal through `ec` instead of throwing, so
    // leftover files cannot turn a passing test into a failing one.
    fs::remove_all(dir, ec);
  }
  std::shared_ptr<RecordingResultView> show(bool sixLeads, bool footer) {
    // The footer choice has to be in place before the view is created and laid out, because the
    // delegate answers from this flag whenever it is asked.
    delegate->withFooter = footer;
    auto view = RecordingResultView::create(traceRecord(dir, sixLeads, 1, false), false, delegate);
    view->setFrame(host->view()->bounds());
    host->view()->addSubview(view);
    harness->settle();
    return view;
  }
  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<platform::ui::ViewController> host;
  std::shared_ptr<ResultDelegate> delegate = std::make_shared<ResultDelegate>();
  fs::path dir;
};

TEST_F(EcgResultViews, SingleLeadLayoutHasNoChevron) {
  auto view = show(false, false);
  EXPECT_FALSE(view->isSixLead());
  EXPECT_TRUE(view->expandButton->isHidden());
  // Being hidden is not enough: the chevron must also have no height, or an empty band would
  // remain in the single-lead layout.
  EXPECT_EQ(view->expandButton->frame().height(), 0);
  const Rect trace = view->traceView->frame();
  const Rect body = view->bodyScrollView->frame();
  EXPECT_EQ(body.minY(), trace.minY() + view->traceView->standardHeightForSingleLead() + 44);
  EXPECT_EQ(view->descriptionView->frame().minY(), 16);
  EXPECT_EQ(view->descriptionView->frame().minX(), 16);
  EXPECT_EQ(view->traceViewHorizontalSeparator->frame().minY(), body.minY());
  EXPECT_EQ(view->horizontalSeparator->frame().maxY(), view->bounds().maxY() - 8);
  EXPECT_EQ(view->descriptionBackgroundView->frame().minY(), body.minY());
  // The 32 points are the 16 above the description, checked a few lines up, and another 16 beyond
  // its height: a description 200 high gives a content height of 232.
  EXPECT_EQ(view->bodyScrollView->contentSize().height,
            32 + view->descriptionView->frame().height());
  // A single-lead result does not collapse by swiping.
  EXPECT_FALSE(harness->swipe(view->expandButton, SwipeGestureRecognizerDirection::down));
  // Calling the handler directly skips gesture recognition, so this shows that the handler itself
  // leaves a single-lead result expanded.
  view->swipeDown();
  EXPECT_TRUE(view->expanded());
  // The description's learn-more goes up to the delegate.
  ASSERT_TRUE(view->descriptionView->learnDeterminationButton);
  ASSERT_TRUE(harness->tap(view->descriptionView->learnDeterminationButton));
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"learn normal"}));
}

TEST_F(EcgResultViews, SixLeadsCollapseOnceAndExpandAgainWithTheFooter) {
  auto view = show(true, true);
  ASSERT_TRUE(view->footerView);
  EXPECT_FALSE(view->expandButton->isHidden());
  const Rect chevron = view->expandButton->frame();
  EXPECT_EQ(chevron.height(), RecordingResultView::collapsedHeight);
  EXPECT_EQ(chevron.maxY(), view->bodyScrollView->frame().minY());
  // The line is one point thick in this sum: with the chevron's top at 500 it starts at 531 and
  // ends 32 points below that top.
  EXPECT_EQ(view->traceViewHorizontalSeparator->frame().minY(), chevron.minY() + 32 - 1);
  EXPECT_EQ(view->descriptionView->frame().minY(), 0);
  // The lower edge is stacked from the bottom up: 8 points of margin, the footer, 8 more points,
  // then the separator. Without a footer the separator itself takes the place 8 points above the
  // bottom.
  EXPECT_EQ(view->footerView->frame().maxY(), view->bounds().maxY() - 8);
  EXPECT_EQ(view->horizontalSeparator->frame().maxY(), view->footerView->frame().minY() - 8);

  // The order matters, because `tops` is filled in parallel and index 2 is used further down as
  // the chevron. The trace view is left out on purpose of the comparison, since it has to stay
  // where it is.
  const std::vector<std::shared_ptr<platform::ui::View>> moving{view->descriptionBackgroundView,
                                                                view->traceViewHorizontalSeparator,
                                                                view->expandButton,
                                                                view->bodyScrollView,
                                                                view->horizontalSeparator,
                                                                view->footerView};
  std::vector<double> tops;
  for (const auto& v : moving)
    tops.push_back(v->frame().minY());
  // This is worked out from the expanded layout, so it must be taken before the first swipe. In a
  // view 800 high with the chevron's top at 500 the slide is 800 - 500 - 76 - 12 = 212, which puts
  // the collapsed chevron's top at 712.
  const double slide = view->frame().height() - chevron.minY() - 76 - 12;
  const double traceTop = view->traceView->frame().minY();

  ASSERT_TRUE(harness->swipe(view->expandButton, SwipeGestureRecognizerDirection::down));
  harness->advance(0.3);
  // The second swipe down meets a view that is already collapsed and must change nothing. If the
  // distance were added again, the tops checked below would be off by a second `slide`.
  ASSERT_TRUE(harness->swipe(view->expandButton, SwipeGestureRecognizerDirection::down));
  harness->advance(0.3);
  EXPECT_FALSE(view->expanded());
  EXPECT_TRUE(view->expandButton->isSelected());
  EXPECT_EQ(view->expandedY, slide);
  EXPECT_EQ(view->bodyScrollView->alpha(), 0);
  for (size_t i = 0; i < moving.size(); ++i)
    EXPECT_EQ(moving[i]->frame().minY(), tops[i] + slide) << i;
  EXPECT_EQ(view->traceView->frame().minY(), traceTop);  // the trace stays
  // A layout pass keeps it collapsed.
  view->setNeedsLayout();
  harness->settle();
  EXPECT_EQ(view->expandButton->frame().minY(), tops[2] + slide);

  // Up on the trace brings the lower part back; the distance stays the first one.
  ASSERT_TRUE(harness->swipe(view->fileView, SwipeGestureRecognizerDirection::up));
  harness->advance(0.3);
  EXPECT_TRUE(view->expanded());
  EXPECT_EQ(view->bodyScrollView->alpha(), 1);
  for (size_t i = 0; i < moving.size(); ++i)
    EXPECT_EQ(moving[i]->frame().minY(), tops[i]) << i;
  // The chevron works as a toggle: a tap on the expanded view collapses it, and `expandedY` must
  // come out the same as after the first collapse.
  ASSERT_TRUE(harness->tap(view->expandButton));
  harness->advance(0.3);
  EXPECT_FALSE(view->expanded());
  EXPECT_EQ(view->expandedY, slide);
  ASSERT_TRUE(harness->swipe(view->expandButton, SwipeGestureRecognizerDirection::up));
  // No time is advanced here, so the flag has to change with the gesture itself and not at the end
  // of the movement.
  EXPECT_TRUE(view->expanded());
}

TEST_F(EcgResultViews, WithoutAFooterOnlyTheFiveFixedViewsMove) {
  auto view = show(true, false);
  EXPECT_FALSE(view->isFooterViewVisible());
  EXPECT_EQ(view->horizontalSeparator->frame().maxY(), view->bounds().maxY() - 8);
  // The tip is an optional extra that the test assigns and adds by hand. Once assigned it must
  // move with the fixed views, from 300 to 300 plus `expandedY`.
  auto tip = std::make_shared<platform::ui::View>(Rect(10, 300, 50, 20));
  view->clinicianReviewTipView = tip;
  view->addSubview(tip);
  const double before = view->horizontalSeparator->frame().minY();
  view->setExpanded(false);
  harness->advance(0.3);
  EXPECT_EQ(view->horizontalSeparator->frame().minY(), before + view->expandedY);
  EXPECT_EQ(tip->frame().minY(), 300 + view->expandedY);
  // The layout pass must neither undo the shift nor apply it a second time, for the tip or for the
  // separator.
  view->setNeedsLayout();
  harness->settle();
  EXPECT_EQ(tip->frame().minY(), 300 + view->expandedY);
  EXPECT_EQ(view->horizontalSeparator->frame().minY(), before + view->expandedY);
}

TEST_F(EcgResultViews, PictureOfACollapsedSixLeadResult) {
  auto view = show(true, true);
  view->setExpanded(false);
  harness->advance(0.3);
  // The picture goes under the working directory and not into the fixture's temporary folder, so
  // it is still there after `TearDown`.
  fs::path folder = fs::current_path() / "gallery";
  fs::create_directories(folder);
  auto shot = platform::ui::snapshot(folder / "EcgKit-CollapsedSixLeadResult.png");
  EXPECT_TRUE(shot) << shot.error().description();

  // The lead names read clear of the trace: inside each name's box the strip darkens no pixel
  // that the name alone does not (the same screen drawn without the strip).
  auto withTrace = platform::ui::snapshotImage();
  ASSERT_TRUE(withTrace);
  view->traceView->ecgScrollView->setHidden(true);
  auto namesOnly = platform::ui::snapshotImage();
  // The strip is shown again straight after the second picture, because the third picture, taken
  // below, needs it visible.
  view->traceView->ecgScrollView->setHidden(false);
  ASSERT_TRUE(namesOnly);
  const double scale = withTrace->scale();
  // A pixel counts as dark only when red, green and blue are all below 100, which leaves out
  // lighter colours. A coordinate for which the image returns no pixel counts as not dark.
  auto dark = [](const platform::graphics::Image& image, int x, int y) {
    auto p = image.pixel(x, y);
    return p && p->red < 100 && p->green < 100 && p->blue < 100;
  };
  ASSERT_EQ(view->traceView->labels.size(), 6u);
  for (const auto& label : view->traceView->labels) {
    SCOPED_TRACE(label->text());
    ASSERT_FALSE(label->isHidden());
    // Frames are in points and pictures in pixels, so the converted box is multiplied by `scale`.
    // At scale 2 a box from 10.5 to 20 covers rows 21 to 39; the trimmed loop below visits 22 to
    // 38.
    const Rect box = label->convertRectTo(label->bounds(), nullptr);
    int letters = 0, trace = 0;
    // Pixels wholly inside the box: a beat passing just beside it may tint the rim.
    for (int y = int(box.minY() * scale) + 1; y < int(box.maxY() * scale) - 1; ++y)
      for (int x = int(box.minX() * scale) + 1; x < int(box.maxX() * scale) - 1; ++x) {
        letters += dark(*namesOnly, x, y);
        // Only pixels that are dark with the strip and not dark without it are counted, so the
        // letters' own ink does not add to the total.
        trace += dark(*withTrace, x, y) && !dark(*namesOnly, x, y);
      }
    EXPECT_GT(letters, 0);  // the name is drawn
    EXPECT_LE(trace, 4);    // the letters' soft edges fall on the grid
  }
  // At rest no beat lies under a name at all: the strip drawn without the names is bare paper
  // inside every name's box.
  for (auto& label : view->traceView->labels)
    label->setAlpha(0);
  auto traceOnly = platform::ui::snapshotImage();
  for (auto& label : view->traceView->labels)
    label->setAlpha(1);
  ASSERT_TRUE(traceOnly);
  for (const auto& label : view->traceView->labels) {
    SCOPED_TRACE(label->text());
    const Rect box = label->convertRectTo(label->bounds(), nullptr);
    int under = 0;
    // This scan covers the box to its edges, without the one-pixel trim used above, because with
    // the names invisible there are no letter edges to allow for.
    for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
      for (int x = int(box.minX() * scale); x < int(box.maxX() * scale); ++x)
        under += dark(*traceOnly, x, y);
    EXPECT_EQ(under, 0);
  }
  // So does the scale: no beat reaches into its box.
  const auto& scaleLabel = view->traceView->scaleLabel;
  const Rect box = scaleLabel->convertRectTo(scaleLabel->bounds(), nullptr);
  int trace = 0;
  // The first two pictures are reused: ink present in both, such as text unaffected by the strip,
  // cancels out, and what remains comes from the strip.
  for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
    for (int x = int(box.minX() * scale); x < int(box.maxX() * scale); ++x)
      trace += dark(*withTrace, x, y) && !dark(*namesOnly, x, y);
  EXPECT_EQ(trace, 0);
}

// What the collapsed six-lead strip shows agrees with its header: every beat-to-beat interval of
// every lead, all along the recording, reads as the rate written over it, and each lead's beats
// keep to their own row at 10 mm/mV: no lead's R waves climb to the dips of the lead above.
TEST_F(EcgResultViews, SixLeadStripBeatsAtItsStatedRateInSeparateRows) {
  auto view = show(true, true);
  view->setExpanded(false);
  harness->advance(0.3);
  auto& fileView = *view->traceView->ecgScrollView->fileView();
  ASSERT_TRUE(fileView.dataSource());
  ASSERT_TRUE(view->traceView->resultView);
  // `std::stod` reads the number at the start of the label and ignores text after it, but throws
  // if the label does not begin with a number.
  const double stated = std::stod(view->traceView->resultView->bpmLabel->text());
  std::vector<ECGFrame> frames(fileView.totalSamples());
  // A short read would leave the remaining frames without file data, which would distort the
  // median and the beat search, so the whole length is required.
  ASSERT_EQ(fileView.dataSource()->readFromPosition(0, int64_t(frames.size()), frames.data()),
            int64_t(frames.size()));
  // Points a file unit lifts the trace, and where each lead's baseline lies.
  const double perUnit = (double(fileView.yScale()) / 100) * fileView.majorGridPixelSize() / 1000;
  const auto baselines =
      ECGViewSegment::leadBaselines(fileView.displayMode(), fileView.bounds().size.height);
  ASSERT_EQ(baselines.size(), 6u);
  std::vector<double> highest, lowest;
  for (const auto& [lead, offset] : baselines) {
    SCOPED_TRACE("lead " + std::to_string(lead));
    std::vector<double> samples;
    for (const auto& frame : frames)
      samples.push_back(ECGViewSegment::ecgSampleForLeadNumber(lead, frame));
    // Sorting is done on a copy, because the beat search below needs the samples in time order.
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    // The median stands for the resting level: beats are short, so their peaks hardly move it,
    // whereas they would pull a mean.
    const double median = sorted[sorted.size() / 2];
    // Vertical positions grow downwards, so the largest sample gives the smallest value. With
    // `yScale` 100 and a major grid of 25 points, one unit is 0.025 points, and a peak 2000 units
    // over the median lies 50 points above the baseline. Both extents are taken before lead 4 is
    // negated, so they describe the trace as drawn.
    highest.push_back(offset - (sorted.back() - median) * perUnit);
    lowest.push_back(offset + (median - sorted.front()) * perUnit);
    // aVR stands upside down: its beats are its deepest dips.
    if (lead == 4)
      for (double& v : samples)
        v = -v;
    const auto rates =
        sim::ecg::stripBeatRates(sim::ecg::stripBeatSeconds(samples, fileView.ecgSampleRate()));
    // The minimum shows that beats were found along the recording, and it also keeps the iterators
    // below from being dereferenced on an empty list.
    ASSERT_GE(rates.size(), 30u);
    const auto [slowest, fastest] = std::minmax_element(rates.begin(), rates.end());
    // Four percent either way is allowed: for a stated rate of 60, each interval must read between
    // 57.6 and 62.4.
    EXPECT_GE(*slowest, 0.96 * stated);
    EXPECT_LE(*fastest, 1.04 * stated);
  }
  // A clear millimetre of paper between the rows.
  const double millimetre = fileView.majorGridPixelSize() / 5;
  // Each row is compared with the one before it, hence the start at 1. With a 25-point major grid
  // a millimetre is 5 points, so a row whose top is at 120 passes under one whose lowest point is
  // at 112.
  for (size_t i = 1; i < baselines.size(); ++i)
    EXPECT_GE(highest[i] - lowest[i - 1], millimetre)
        << "lead " << baselines[i].first << " reaches the row above";
}

TEST_F(EcgResultViews, DescriptionByDetermination) {
  struct Delegate : RecordingResultDescriptionViewDelegate {
    std::vector<std::string> learned;
    void recordingResultDescriptionViewDidSelectLearnAboutDetermination(
        const std::string& d) override {
      learned.push_back(d);
    }
  };
  auto delegate = std::make_shared<Delegate>();
  // The two cases differ in both arguments: `too_long` has no learn-more button, and passing false
  // leaves out the disclaimer that passing true creates for `afib`.
  auto tooLong = RecordingResultDescriptionView::create("too_long", false, delegate);
  EXPECT_FALSE(tooLong->learnDeterminationButton);
  EXPECT_FALSE(tooLong->disclaimerLabel);
  tooLong->setLearnAboutDeterminationHidden(true);  // no button: nothing

  auto afib = RecordingResultDescriptionView::create("afib", true, delegate);
  ASSERT_TRUE(afib->learnDeterminationButton);
  ASSERT_TRUE(afib->disclaimerLabel);
  EXPECT_EQ(afib->learnDeterminationButton->currentTitle(), "Learn more >");
  EXPECT_NE(afib->descriptionLabel->text().find("\n\n"), std::string::npos);  // additional text
  // The mapping gives the frames for a given width without putting the view on screen. Here the
  // width is 345, so the button runs from 170 to 330, with a 15-point margin on the right.
  auto mapping = afib->mappingInBounds(Rect(0, 0, 345, 800));
  const PRJRect description = (*mapping)[afib->descriptionLabel];
  const PRJRect button = (*mapping)[afib->learnDeterminationButton];
  EXPECT_EQ(description.top(), 0);
  EXPECT_EQ(description.left(), 15);
  EXPECT_NEAR(button.top(), description.bottom() + 24, 0.01);
  EXPECT_EQ(button.right(), 345 - 15);
  EXPECT_EQ(button.width(), 160);
  EXPECT_NEAR((*mapping)[afib->disclaimerLabel].top(), button.bottom() + 40, 0.01);
  // The handler is called directly, and its determination must reach the delegate once. Hiding the
  // button afterwards must not add a second entry.
  afib->learnDeterminationButtonTapped();
  afib->setLearnAboutDeterminationHidden(true);
  EXPECT_TRUE(afib->learnDeterminationButton->isHidden());
  EXPECT_EQ(delegate->learned, (std::vector<std::string>{"afib"}));
}

TEST_F(EcgResultViews, ResultButtonsAndTheirRow) {
  int taps = 0;
  auto button = RecordingResultButtonView::create("Share\nrecording", kvq_imageNamed("chevron_up"),
                                                  [&](platform::ui::Control&) { ++taps; });
  // The last subview lies on top, so the covering button receives the tap and not the picture or
  // caption beneath it. The checks below make sure that it spans both.
  EXPECT_EQ(button->subviews().back(), button->button);
  EXPECT_EQ(button->titleLabel->numberOfLines(), 2);
  auto mapping = button->mappingInBounds(Rect(0, 0, 100, 100));
  const PRJRect picture = (*mapping)[button->imageView];
  const PRJRect caption = (*mapping)[button->titleLabel];
  EXPECT_NEAR(caption.top(), picture.bottom() + 4, 0.01);
  const PRJRect cover = (*mapping)[button->button];
  EXPECT_LE(cover.top(), picture.top());
  EXPECT_GE(cover.bottom(), caption.bottom());

  // Three 60-point views in 300 points: four springs of 30.
  std::vector<std::shared_ptr<platform::ui::View>> row;
  for (int i = 0; i < 3; ++i)
    row.push_back(std::make_shared<platform::ui::View>(Rect(0, 0, 60, 40)));
  for (auto& v : row)
    v->setTranslatesAutoresizingMaskIntoConstraints(true);
  // The fixed answer to `sizeThatFits` makes the widths independent of any content, so the
  // positions checked below follow from the spacing alone.
  struct Fixed : platform::ui::View {
    using View::View;
    platform::graphics::Size sizeThatFits(platform::graphics::Size) const override {
      return {60, 40};
    }
  };
  std::vector<std::shared_ptr<platform::ui::View>> fixed{
      std::make_shared<Fixed>(), std::make_shared<Fixed>(), std::make_shared<Fixed>()};
  auto container = ZQRecordingResultButtonContainerView::create(fixed);
  EXPECT_EQ(container->subviews().size(), 3u);
  container->setFrame(Rect(0, 0, 300, 40));
  container->layoutIfNeeded();
  // The views take 180 of the 300 points and leave 120 for four equal gaps. The first starts at
  // 30, the second at 30 + 60 + 30 = 120 and the third at 120 + 60 + 30 = 210.
  EXPECT_EQ(fixed[0]->frame().minX(), 30);
  EXPECT_EQ(fixed[1]->frame().minX(), 120);
  EXPECT_EQ(fixed[2]->frame().minX(), 210);

  button->setFrame(Rect(0, 100, 120, 100));
  host->view()->addSubview(button);
  ASSERT_TRUE(harness->tap(button->button));
  EXPECT_EQ(taps, 1);
}

}  // namespace
