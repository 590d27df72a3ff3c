// How a determination reads: the theme by result type (titles, colour, the description's three
// texts), the coloured result bar (title, heart rate and its rounding, the information button
// beside a long title), "Learn more" by determination, the one-button header, and a picture of
// a result bar above its description in their screen, over a strip in the rhythm it names; the
// screen that explains every finding.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "EcgTraceTestSupport.h"
#include "interface/KVQEcgEvaluation.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "interface/KVQWebLinks.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/BrowserViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "screens/ECGViewSegment.h"
#include "screens/KVQAlgorithmDeterminationsViewController.h"
#include "screens/RecordingResultDescriptionView.h"
#include "screens/RecordingResultView.h"
#include "screens/ZQAlgorithmResultTheme.h"
#include "screens/ZQEcgRecordingResultView.h"
#include "screens/ZQRecordingResultHeaderView.h"
#include "sim/ecg/StripBeats.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"

using namespace ritmova;
using platform::ui::Rect;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh harness showing a plain white host screen. Tests that only measure work
// from a view's mapping and leave the host alone; those that tap or take a picture must first add
// their view to the host.
class EcgResultTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    harness = std::make_unique<platform::ui::AppHarness>();
    host = std::make_shared<platform::ui::ViewController>();
    harness->show(host);
    host->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  }
  void TearDown() override {
    // The harness goes before the platform state is reset, the reverse of the order in SetUp, so
    // that it never outlives the state it was built on.
    harness.reset();
    platform::testing::resetAll();
  }
  static std::shared_ptr<KVQEcgEvaluation> evaluation(const std::string& determination,
                                                      double rate) {
    return std::make_shared<KVQEcgEvaluation>("1.0", determination, rate, false);
  }
  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<platform::ui::ViewController> host;
};

TEST_F(EcgResultTheme, TypesTitlesAndDescriptionTexts) {
  // One row is one determination with what it must read as. `descriptionStart` is only the
  // beginning of the text, so the wording after it may change without touching the table.
  struct Case {
    const char* determination;
    ZQAlgorithmResultType type;
    const char* shortTitle;
    const char* longTitle;
    const char* descriptionStart;
  };
  // The last row shows that determinations are matched by exact case: "NORMAL" is not "normal" but
  // falls to the unsupported type, whose titles and description are all the same sentence.
  const Case cases[] = {
      {"no_analysis", ZQAlgorithmResultTypeNoAnalysis, "No Analysis", "No Analysis",
       "There is too much interference in this recording to provide"},
      {"unreadable", ZQAlgorithmResultTypeUnreadable, "Unreadable",
       "Recording is unreadable due to interference",
       "There is too much interference in this "
       "recording. Please re-record"},
      {"too_short", ZQAlgorithmResultTypeTooShort, "Too short",
       "Your EKG recording was interrupted", "Your EKG recording must be at least 30 seconds"},
      {"too_long", ZQAlgorithmResultTypeTooLong, "Too long", "Recording is too long to analyze",
       "Lumetric is not able to provide an analysis"},
      {"unclassified", ZQAlgorithmResultTypeUnclassified, "Unclassified", "Unclassified",
       "Atrial fibrillation was not detected and your EKG does not fall"},
      {"normal", ZQAlgorithmResultTypeNormal, "Normal", "Normal",
       "No rhythm abnormalities detected in your EKG."},
      {"afib", ZQAlgorithmResultTypeAtrialFibrillation, "Possible Atrial Fibrillation",
       "Possible Atrial Fibrillation", "Your EKG shows signs of Atrial Fibrillation."},
      {"bradycardia", ZQAlgorithmResultTypeBradycardia, "Bradycardia", "Bradycardia",
       "Your heart rate is less than 50 beats per minute"},
      {"tachycardia", ZQAlgorithmResultTypeTachycardia, "Tachycardia", "Tachycardia",
       "Your heart rate is faster than 100 beats per minute"},
      {"NORMAL", ZQAlgorithmResultTypeUnsupported, "Unsupported - Update App",
       "Unsupported - Update App", "Unsupported - Update App"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.determination);
    EXPECT_EQ(ZQAlgorithmResultTheme::algorithmResultTypeForEcgAlgorithmDetermination(
                  std::string(c.determination)),
              c.type);
    // The titles must not depend on the watch flag, so the same two strings are expected in both
    // rounds.
    for (bool watch : {false, true}) {
      EXPECT_EQ(ZQAlgorithmResultTheme::titleForAlgorithmResultType(c.type, true, watch),
                c.shortTitle);
      EXPECT_EQ(ZQAlgorithmResultTheme::titleForAlgorithmResultType(c.type, false, watch),
                c.longTitle);
      auto spec = ZQAlgorithmResultTheme::descriptionSpecForAlgorithmResultType(c.type, watch);
      // Asserted rather than expected, because the next line dereferences the description.
      ASSERT_TRUE(spec->algorithmDescription());
      EXPECT_EQ(spec->algorithmDescription()->rfind(c.descriptionStart, 0), 0u);
      // The type and the determination give the same texts.
      EXPECT_EQ(ZQAlgorithmResultTheme::descriptionForAlgorithmResultType(c.type, watch),
                ZQAlgorithmResultTheme::descriptionForAlgorithmDetermination(
                    std::string(c.determination), watch));
      // The disclaimer must be the same whether it is looked up by type or by determination.
      EXPECT_EQ(
          ZQAlgorithmResultTheme::descriptionSpecForAlgorithmDetermination(c.determination, watch)
              ->disclaimer(),
          spec->disclaimer());
    }
    EXPECT_EQ(ZQAlgorithmResultTheme::colorForAlgorithmResultType(c.type),
              ZQAlgorithmResultTheme::colorForAlgorithmDetermination(std::string(c.determination)));
  }
  // A new spec on every call.
  EXPECT_NE(ZQAlgorithmResultTheme::descriptionSpecForAlgorithmResultType(
                ZQAlgorithmResultTypeNormal, false),
            ZQAlgorithmResultTheme::descriptionSpecForAlgorithmResultType(
                ZQAlgorithmResultTypeNormal, false));
  EXPECT_EQ(
      ZQAlgorithmResultTheme::colorForAlgorithmResultType(ZQAlgorithmResultTypeAtrialFibrillation),
      ZQColor::colorWithHex("F68150", 1));
  // 42 is no member of the enum. A value out of range must still give a colour, the same grey that
  // a bar without an evaluation takes below.
  EXPECT_EQ(ZQAlgorithmResultTheme::colorForAlgorithmResultType(ZQAlgorithmResultType(42)),
            ZQColor::greyTwo());
  // "unreadable": the disclaimer on both, the skin advice only on a watch.
  auto phone = ZQAlgorithmResultTheme::descriptionSpecForAlgorithmResultType(
      ZQAlgorithmResultTypeUnreadable, false);
  auto watch = ZQAlgorithmResultTheme::descriptionSpecForAlgorithmResultType(
      ZQAlgorithmResultTypeUnreadable, true);
  EXPECT_TRUE(phone->disclaimer());
  EXPECT_FALSE(phone->additionalInformation());
  EXPECT_TRUE(watch->disclaimer());
  ASSERT_TRUE(watch->additionalInformation());
  EXPECT_NE(watch->additionalInformation()->find("dry skin"), std::string::npos);

  // The determination string must come back unchanged from a result made from it.
  auto result = ZQRecordingResult::resultFromAlgorithmDetermination("afib");
  EXPECT_EQ(result->algorithmDetermination(), std::optional<std::string>("afib"));
}

TEST_F(EcgResultTheme, BarRoundsTheRateAfterSinglePrecisionAndShowsNoneWhereThereIsNone) {
  // Halves round away from zero: 71.5 gives 72 and -0.5 gives -1, while 71.49 gives 71. NaN, and
  // 1e300, which is beyond the range of a float, have no whole number to show and must give 0.
  const std::pair<double, int64_t> rates[] = {{71.5, 72}, {71.49, 71},       {0.4, 0},
                                              {-0.5, -1}, {std::nan(""), 0}, {1e300, 0}};
  for (auto [rate, shown] : rates) {
    SCOPED_TRACE(rate);
    EXPECT_EQ(ZQEcgRecordingResultView::displayedHeartRate(evaluation("normal", rate)), shown);
  }
  // A rate of 80 is passed in, yet these four determinations give 0, so the determination
  // overrides the measured rate.
  for (const char* none : {"no_analysis", "unreadable", "too_short", "too_long"})
    EXPECT_EQ(ZQEcgRecordingResultView::displayedHeartRate(evaluation(none, 80)), 0) << none;
  // An unknown determination still shows the measured rate.
  EXPECT_EQ(ZQEcgRecordingResultView::displayedHeartRate(evaluation("sinus_arrest", 64)), 64);

  // The bar must show the same rounded number as displayedHeartRate: 71.5 reads as 72. The empty
  // delegate is enough here, since nothing is pressed.
  auto bar = ZQEcgRecordingResultView::create(evaluation("normal", 71.5), {});
  EXPECT_EQ(bar->bpmLabel->attributedText().string(), "72 " + KVQLocalizedString::bpm());
  EXPECT_EQ(bar->resultLabel->text(), "Normal");
  EXPECT_EQ(bar->backgroundColor(), ZQColor::green());

  // The rate of 80 counts for nothing here: the bar shows three dashes, not "0".
  auto tooShort = ZQEcgRecordingResultView::create(evaluation("too_short", 80), {});
  EXPECT_EQ(tooShort->bpmLabel->attributedText().string(), "--- " + KVQLocalizedString::bpm());

  // A bar can be made without an evaluation. It then reads like an unknown determination, in grey
  // and with dashes for the rate.
  auto none = ZQEcgRecordingResultView::create(std::shared_ptr<KVQEcgEvaluation>(), {});
  EXPECT_EQ(none->backgroundColor(), ZQColor::greyTwo());
  EXPECT_EQ(none->resultLabel->text(), "Unsupported - Update App");
  EXPECT_EQ(none->bpmLabel->attributedText().string(), "--- BPM");
}

TEST_F(EcgResultTheme, InfoButtonFollowsAShortTitleAndPinsBesideTheRateForALongOne) {
  // Counts presses of the information button; the other three callbacks do nothing.
  struct Taps : ZQEcgRecordingResultViewDelegate {
    int info = 0;
    void ecgRecordingResultViewDidPressInfoButton() override { ++info; }
    void recordingResultViewDidPressLearnAboutDetermination(const std::string&) override {}
    void recordingResultViewDidPressInvertEcgButton() override {}
    void recordingResultViewDidPressAlgorithmInfoButton() override {}
  };
  auto taps = std::make_shared<Taps>();
  auto shortBar = ZQEcgRecordingResultView::create(evaluation("normal", 70), taps);
  // The mapping gives the frames the bar would lay its parts out in for these bounds, so positions
  // can be checked before the bar is on a screen.
  auto mapping = shortBar->mappingInBounds(Rect(0, 0, 375, 80));
  PRJRect title = (*mapping)[shortBar->resultLabel];
  PRJRect info = (*mapping)[shortBar->infoButton];
  PRJRect bpm = (*mapping)[shortBar->bpmLabel];
  EXPECT_EQ(title.left(), 16);
  EXPECT_EQ(title.top(), 8);
  // The right edge stands at 375 - 16 = 359, the same margin as the title has on the left.
  EXPECT_EQ(bpm.right(), 375 - 16);
  EXPECT_EQ(bpm.top(), 8);
  // With a short title the button hangs on the title: it starts 4 points after the title's end and
  // is centred on its height.
  EXPECT_NEAR(info.left(), title.right() + 4, 0.5);
  EXPECT_EQ(info.size(), (platform::graphics::Size{24, 24}));
  EXPECT_NEAR(info.centerY(), title.centerY(), 0.5);
  // The height asked for is that of the contents plus 16 points: the 8 above the title, checked
  // earlier, and 8 more below.
  EXPECT_NEAR(shortBar->sizeThatFits({375, 80}).height, mapping->convexHull().height() + 16, 0.01);

  auto longBar = ZQEcgRecordingResultView::create(evaluation("afib", 70), taps);
  // In 260 points the long title has no room at its full width, so the chain runs from the right
  // instead: the button ends 16 points before the rate and the title ends 4 points before the
  // button.
  mapping = longBar->mappingInBounds(Rect(0, 0, 260, 80));
  title = (*mapping)[longBar->resultLabel];
  info = (*mapping)[longBar->infoButton];
  bpm = (*mapping)[longBar->bpmLabel];
  EXPECT_NEAR(info.right(), bpm.left() - 16, 0.5);
  EXPECT_NEAR(title.right(), info.left() - 4, 0.5);
  // The title's width is now set by its neighbours, so its font has to shrink for the words to
  // fit.
  EXPECT_TRUE(longBar->resultLabel->adjustsFontSizeToFitWidth);

  // A tap is delivered through the screen, so the bar needs a frame and a place in the host's view
  // first.
  longBar->setFrame(Rect(0, 100, 260, 60));
  host->view()->addSubview(longBar);
  ASSERT_TRUE(harness->tap(longBar->infoButton));
  EXPECT_EQ(taps->info, 1);
}

TEST_F(EcgResultTheme, LearnMoreOnlyForTheSixDeterminationsWithAPage) {
  // The pairs hold a determination and whether the button is offered. "unreadable" has a page
  // although it names no rhythm; "sinus_arrest" stands for a determination the theme does not
  // know.
  const std::pair<const char*, bool> cases[] = {
      {"normal", true},       {"afib", true},         {"bradycardia", true},  {"tachycardia", true},
      {"unclassified", true}, {"unreadable", true},   {"no_analysis", false}, {"too_short", false},
      {"too_long", false},    {"sinus_arrest", false}};
  for (auto [determination, offered] : cases) {
    SCOPED_TRACE(determination);
    auto view = RecordingResultDescriptionView::create(std::string(determination), false, {});
    // The button is a null pointer where there is no page, so its existence is the whole check.
    EXPECT_EQ(bool(view->learnDeterminationButton), offered);
    // The view must have a disclaimer label exactly when the theme has a disclaimer for the
    // determination, so that no empty label takes up room.
    EXPECT_EQ(bool(view->disclaimerLabel),
              bool(ZQAlgorithmResultTheme::disclaimerForAlgorithmDetermination(
                  std::string(determination), false)));
  }
  // An unknown determination: its description with the disclaimer, and no page to learn from.
  auto unknown = RecordingResultDescriptionView::create(std::string("sinus_arrest"), false, {});
  EXPECT_EQ(unknown->descriptionLabel->text(), "Unsupported - Update App");
  ASSERT_TRUE(unknown->disclaimerLabel);
  auto mapping = unknown->mappingInBounds(Rect(0, 0, 345, 600));
  // With no button between them, the disclaimer starts 40 points below the description.
  EXPECT_NEAR((*mapping)[unknown->disclaimerLabel].top(),
              (*mapping)[unknown->descriptionLabel].bottom() + 40, 0.01);
  // The small layout keeps 12 points above the button.
  auto small = RecordingResultDescriptionView::create(std::string("normal"), false, {});
  // Reuses `mapping` for another view; the unknown determination's frames are gone from here on.
  mapping = small->mappingInBounds(Rect(0, 0, 345, 600));
  EXPECT_NEAR((*mapping)[small->learnDeterminationButton].top(),
              (*mapping)[small->descriptionLabel].bottom() + 12, 0.01);
}

TEST_F(EcgResultTheme, HeaderButtonSitsAtTheTopRight) {
  int taps = 0;
  auto header =
      ZQRecordingResultHeaderView::create("Done", [&](platform::ui::Control&) { ++taps; });
  // The header is made with a title for its button and nothing else, so the title label and the
  // image stay null.
  EXPECT_EQ(header->button->currentTitle(), "Done");
  EXPECT_FALSE(header->titleLabel);
  EXPECT_FALSE(header->imageView);
  auto mapping = header->mappingInBounds(Rect(0, 0, 375, 60));
  const PRJRect button = (*mapping)[header->button];
  // The right edge is at 375 - 16 = 359 and the top at 8, the same margins as the result bar's
  // rate.
  EXPECT_EQ(button.right(), 375 - 16);
  EXPECT_EQ(button.top(), 8);
  // The header asks for exactly the size of its contents, with no margin added, unlike the result
  // bar, which adds 16 points to the height.
  EXPECT_EQ(header->sizeThatFits({375, 60}), mapping->convexHull().size());
  header->setFrame(Rect(0, 40, 375, 60));
  host->view()->addSubview(header);
  ASSERT_TRUE(harness->tap(header->button));
  EXPECT_EQ(taps, 1);
}

// The rows of box (points) that are all the panel's grey: how far the grey reaches from the
// box's top edge down (or from its bottom edge up), in points.
double greyReach(const platform::graphics::Image& image, const Rect& box, bool downward) {
  const platform::graphics::Color grey = ZQColor::greyOne();
  // The colour's channels run from 0 to 1 and the pixel's from 0 to 255. A difference of 2 is
  // allowed for rounding: a channel of 0.5 is 127.5, so 126 to 129 pass.
  const auto near = [](uint8_t v, double c) { return std::abs(v - c * 255) <= 2; };
  // Near edges are rounded up and far edges down, so only pixels wholly inside the box are read;
  // one that straddles the edge may be mixed with its neighbour's colour. At scale 2 an edge at
  // 16.3 points is 32.6 pixels, and reading starts at 33.
  const int x0 = int(std::ceil(box.minX() * image.scale()));
  const int x1 = int(std::floor(box.maxX() * image.scale()));
  const int top = int(std::ceil(box.minY() * image.scale()));
  const int bottom = int(std::floor(box.maxY() * image.scale()));
  int rows = 0;
  // `rows` counts finished rows only. Going down, the first row is `top`; going up, it is `bottom`
  // - 1, since `bottom` itself lies outside the box.
  for (int i = 0; i < bottom - top; ++i, ++rows) {
    const int y = downward ? top + i : bottom - 1 - i;
    for (int x = x0; x < x1; ++x) {
      auto p = image.pixel(x, y);
      // A pixel that cannot be read counts as not grey. One such pixel ends the search, and the
      // rows before it are the answer: 20 rows at scale 2 are 10 points.
      if (!p || !near(p->red, grey.red) || !near(p->green, grey.green) || !near(p->blue, grey.blue))
        return rows / image.scale();
    }
  }
  // Reached when every row is grey, so the result cannot exceed the height of the box. A box
  // without a whole row gives 0.
  return rows / image.scale();
}

// Seconds along the strip of every beat the picture draws: the trace's highest dark pixel in
// each pixel column of box (points), below the texts on the paper, read as a sample of a trace
// swept at `pointsPerSecond`.
std::vector<double> drawnBeatSeconds(const platform::graphics::Image& image,
                                     const Rect& box,
                                     double pointsPerSecond) {
  const double scale = image.scale();
  std::vector<double> heights;
  for (int x = int(std::ceil(box.minX() * scale)); x < int(std::floor(box.maxX() * scale)); ++x) {
    // A column without a dark pixel keeps the height 0 and is still added, because a column's
    // place in the list is its time.
    double height = 0;
    for (int y = int(std::ceil(box.minY() * scale)); y < int(std::floor(box.maxY() * scale)); ++y) {
      auto p = image.pixel(x, y);
      // All three channels must be below 100, so a strongly coloured pixel, such as pure red, is
      // passed over as well as a light one.
      if (p && p->red < 100 && p->green < 100 && p->blue < 100) {
        // Image rows count downwards, so the height is taken from the bottom of the box. With the
        // bottom at row 600, a dark pixel in row 450 has the height 150.
        height = box.maxY() * scale - y;
        // The search runs from the top, so the first dark pixel is the highest and those below it
        // must not replace it.
        break;
      }
    }
    heights.push_back(height);
  }
  // Each column is one sample, so the sample rate is the number of columns per second: 50 points
  // per second at scale 2 are 100 columns, and column 250 lies at 2.5 seconds.
  return sim::ecg::stripBeatSeconds(heights, pointsPerSecond * scale);
}

// An atrial-fibrillation result as its screen shows it: the bar over the strip, the description
// on its grey panel with room above its first line and below the disclaimer's last, and a strip
// that a reader would take for atrial fibrillation: beats at irregular intervals, no P wave.
TEST_F(EcgResultTheme, PictureOfAResultBarAboveItsDescription) {
  // Set up as the host app sets the kit up: with the name it shows its users, which the texts
  // then name (not the bundle's build name).
  auto ui = std::make_shared<KVQUIConfiguration>();
  ui->appName = std::string("Tandry");
  KVQManager::setUpWithUIConfiguration(ui, nullptr);
  // The recording is written to a directory of its own, which the last lines of the test remove.
  const fs::path dir = platform::files::makeTemporaryDirectory("ecg-result-picture");
  auto view = RecordingResultView::create(
      ritmova::testing::traces::traceRecord(dir, false, 1, false, "afib", 30), false, {});
  view->setFrame(host->view()->bounds());
  host->view()->addSubview(view);
  // The layout has to finish before any frame is read or a picture taken.
  harness->settle();
  auto description = view->descriptionView;
  // Everything below dereferences the description and its disclaimer, so the test stops here if
  // either is absent.
  ASSERT_TRUE(description && description->disclaimerLabel);
  EXPECT_EQ(view->traceView->resultView->resultLabel->text(), "Possible Atrial Fibrillation");
  EXPECT_EQ(description->disclaimerLabel->text().rfind("Tandry cannot detect", 0), 0u)
      << description->disclaimerLabel->text();
  // "Learn more >" stands against the description's right margin, not centred in its button.
  auto& learn = *description->learnDeterminationButton;
  // The label's frame inside the button is set by the button's layout, which must have run before
  // the frame is measured.
  learn.layoutIfNeeded();
  EXPECT_NEAR(learn.titleLabel()->frame().maxX(), learn.bounds().width(), 0.5);
  // The gallery lies in the working directory and is kept after the test, for people to look at.
  // Creating it again when it exists is no error.
  fs::path folder = fs::current_path() / "gallery";
  fs::create_directories(folder);
  auto shot = platform::ui::snapshot(folder / "result-bar-and-description.png");
  EXPECT_TRUE(shot) << shot.error().description();
  // A text formatted from a missing string would show "(null)" to the user, so all texts on the
  // screen are searched for it.
  for (const auto& text : harness->textsShown())
    EXPECT_EQ(text.find("(null)"), std::string::npos) << text;

  // A second picture, kept in memory, is the one whose pixels are measured below.
  auto image = platform::ui::snapshotImage();
  ASSERT_TRUE(image);
  const auto& first = *description->descriptionLabel;
  const auto& last = *description->disclaimerLabel;
  // Both boxes are converted out of their labels' own coordinates into those of the whole window,
  // which the picture covers.
  const Rect firstBox = first.convertRectTo(first.bounds(), nullptr);
  const Rect lastBox = last.convertRectTo(last.bounds(), nullptr);
  // The box is the 12 points right above the first line, searched upwards from the text. The
  // result is at most the box's height, so 12 means that all of it is grey.
  EXPECT_GE(greyReach(*image, Rect(firstBox.minX(), firstBox.minY() - 12, firstBox.size.width, 12),
                      false),
            12)
      << "grey above the first line";
  // The same for the 16 points under the disclaimer, searched downwards from its last line.
  EXPECT_GE(greyReach(*image, Rect(lastBox.minX(), lastBox.maxY(), lastBox.size.width, 16), true),
            16)
      << "grey below the disclaimer's last line";

  // The beats drawn on the strip come irregularly: neighbouring intervals differ by far more
  // than a sinus rhythm's few percent.
  auto& strip = *view->traceView->ecgScrollView;
  auto& fileView = *strip.fileView();
  const auto& scaleLabel = *view->traceView->scaleLabel;
  const Rect stripBox = strip.convertRectTo(strip.bounds(), nullptr);
  // The paper is read from below the scale label, because the dark letters of its text would pass
  // for peaks of the trace.
  const double paperTop = scaleLabel.convertRectTo(scaleLabel.bounds(), nullptr).maxY();
  // The last argument is the sweep in points per second: five major grid squares make one second,
  // so one square is 0.2 seconds.
  const auto beats = drawnBeatSeconds(
      *image, Rect(stripBox.minX(), paperTop, stripBox.size.width, stripBox.maxY() - paperTop),
      fileView.majorGridPixelSize() * 5);
  // Three beats are the fewest that give two neighbouring intervals; with fewer the loop below
  // would not run.
  ASSERT_GE(beats.size(), 3u) << "beats drawn";
  double widest = 0;
  // Compares each interval with the one before it. Beats at 1.0, 1.8 and 2.8 seconds give
  // intervals of 0.8 and 1.0 and a ratio of 1.25, which passes.
  for (size_t i = 2; i < beats.size(); ++i) {
    const double a = beats[i - 1] - beats[i - 2], b = beats[i] - beats[i - 1];
    // The longer interval is divided by the shorter, so the ratio is at least 1 whether the rhythm
    // slows or quickens.
    widest = std::max(widest, std::max(a, b) / std::min(a, b));
  }
  EXPECT_GE(widest, 1.15) << "the largest ratio of neighbouring drawn intervals";

  // No P wave: averaged over every beat of the recording, the trace where a P wave would stand
  // stays on the level it holds before it, whereas a sinus P wave lifts it by a quarter of the
  // R wave.
  ASSERT_TRUE(fileView.dataSource());
  // Reads the whole recording, not just the part in view. The read must return every frame, since
  // frames left unfilled would distort the averages.
  std::vector<ECGFrame> frames(fileView.totalSamples());
  ASSERT_EQ(fileView.dataSource()->readFromPosition(0, int64_t(frames.size()), frames.data()),
            int64_t(frames.size()));
  std::vector<double> samples;
  for (const auto& frame : frames)
    samples.push_back(ECGViewSegment::ecgSampleForLeadNumber(1, frame));
  const double hz = fileView.ecgSampleRate();
  // The beat finder that read the picture now reads the samples themselves, at their own rate.
  const auto recorded = sim::ecg::stripBeatSeconds(samples, hz);
  // The averages need many beats. What keeps a fixed distance to the beat, as a P wave does,
  // survives averaging, while waves that fall differently before each beat largely cancel out.
  ASSERT_GE(recorded.size(), 30u);
  // The mean of the trace from `from` to `to` seconds before each beat.
  auto meanBefore = [&](double from, double to) {
    // Both arguments count back from the beat, so `from` is the larger one, and a negative `to`
    // reaches past the beat. For a beat at 2 seconds, 0.19 and 0.13 take the trace from 1.81 to
    // 1.87.
    double sum = 0;
    int count = 0;
    for (double beat : recorded)
      for (int i = int((beat - from) * hz); i < int((beat - to) * hz); ++i)
        if (i >= 0 && i < int(samples.size())) {
          // Samples before the start or after the end of the recording are left out, so a beat
          // near either end adds only the part of its window that exists.
          sum += samples[size_t(i)];
          ++count;
        }
    return count ? sum / count : 0.0;
  };
  // The resting level comes from the stretch just before the place of a P wave; the other two
  // means are measured against it.
  const double level = meanBefore(0.32, 0.26);
  // A window of 10 milliseconds centred on the beat, less the level, gives the height of the R
  // wave.
  const double rWave = meanBefore(0.005, -0.005) - level;
  // The height is the divisor below, so it must be above zero for the fraction to mean anything.
  ASSERT_GT(rWave, 0);
  // With an R wave of 1.0 above the level, a mean rise of 0.04 passes, while a sinus P wave's
  // quarter, 0.25, fails.
  EXPECT_LT((meanBefore(0.19, 0.13) - level) / rWave, 0.1)
      << "a P wave's rise before the beats, of the R wave's height";
  // With an error code the removal does not throw, so a directory that cannot be deleted does not
  // fail the test.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// The findings screen.

class EcgFindingsScreen : public ::testing::Test {
 protected:
  // Destroys the harness before resetting the platform, as the other fixture does.
  void TearDown() override {
    harness.reset();
    platform::testing::resetAll();
  }
  // Starts from nothing on every call, so one test can go through several device profiles. The
  // harness of the earlier call is destroyed, so a screen must be checked before the next call.
  std::shared_ptr<KVQAlgorithmDeterminationsViewController> show(const std::string& profile,
                                                                 bool supportsLandscape = false) {
    harness.reset();
    platform::testing::resetAll();
    harness = std::make_unique<platform::ui::AppHarness>(profile);
    auto host = std::make_shared<platform::ui::ViewController>();
    harness->show(host);
    auto screen = std::make_shared<KVQAlgorithmDeterminationsViewController>(supportsLandscape);
    // Presented without animation inside a navigation controller, and then settled, so callers get
    // a screen whose frames can be read.
    host->present(platform::ui::NavigationController::create(screen), false);
    harness->settle();
    return screen;
  }
  std::unique_ptr<platform::ui::AppHarness> harness;
};

TEST_F(EcgFindingsScreen, FindingsReadInOrderWithTheirTitlesQuoted) {
  auto screen = show("phone");
  auto view = screen->determinationsView();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->titleLabel->text(), "Ritmova Lumetric Algorithm Findings");
  // The order of the rows is the expected order on the screen, and also the order in
  // `findingLabels`.
  const std::pair<std::shared_ptr<platform::ui::TextView>, std::string> starts[] = {
      {view->normalLabel, "'Normal': Indicates normal sinus rhythm"},
      {view->bradyLabel,
       "'Bradycardia': Atrial fibrillation was not detected and your heart "
       "rate was slow"},
      {view->tachyLabel,
       "'Tachycardia': Atrial fibrillation was not detected and your heart "
       "rate was fast"},
      {view->afibLabel, "'Possible Atrial Fibrillation': Indicates atrial fibrillation"},
      {view->unclassifiedLabel,
       "'Unclassified': Atrial fibrillation was not detected and your "
       "EKG does not fall under the algorithmic classifications of "
       "'Normal', 'Bradycardia', or 'Tachycardia'."},
      {view->unreadableLabel, "'Unreadable': The EKG could not be read"},
      {view->tooShortLabel, "'Too Short': Your EKG recording must be at least 30 seconds"},
      {view->noAnalysisLabel, "'No Analysis': There is no Lumetric for this EKG."},
  };
  // Each finding is placed against the bottom of the one before it; the first is placed against
  // the title.
  double previousBottom = view->titleLabel->frame().maxY();
  for (size_t i = 0; i < std::size(starts); ++i) {
    const auto& [label, start] = starts[i];
    SCOPED_TRACE(start);
    ASSERT_TRUE(label);
    EXPECT_EQ(view->findingLabels[i], label);
    const auto text = label->attributedText();
    EXPECT_EQ(text.string().rfind(start, 0), 0u);
    // The quoted title and colon in the heading font, the rest in the body font, all navy.
    const size_t colon = text.string().find("':") + 2;
    // `colon` is the place just after the first "':". In "'Normal': Indicates" the quote is at 7,
    // so `colon` is 9 and the first 9 characters are the heading.
    EXPECT_EQ(text.substring(0, colon).runs().front().attributes.font, ZQFont::h2());
    // The single character at `colon` is the space after the heading, where the body font must
    // already have begun.
    EXPECT_EQ(text.substring(colon, 1).runs().front().attributes.font, ZQFont::b());
    EXPECT_EQ(text.substring(colon, 1).runs().front().attributes.foregroundColor, ZQColor::navy());
    // A gap of 16 points separates neighbours, and `previousBottom` then moves on to this label.
    EXPECT_NEAR(label->frame().minY(), previousBottom + 16, 0.5);
    EXPECT_EQ(label->frame().minX(), 16);
    previousBottom = label->frame().maxY();
  }
  const std::string unreadable = view->unreadableLabel->attributedText().string();
  // The expected ending is 40 characters long, counting the space that parts it from the sentence
  // before.
  EXPECT_EQ(unreadable.substr(unreadable.size() - 40), " Learn how to record a good quality EKG.");
  EXPECT_NE(view->disclaimerLabel->font().name().find("Italic"), std::string::npos);
  EXPECT_EQ(view->disclaimerLabel->textAlignment(), platform::ui::TextAlignment::left);
}

TEST_F(EcgFindingsScreen, OnlyTheLinkWordsOpenTheCleanSignalPage) {
  auto screen = show("phone");
  auto view = screen->determinationsView();
  const std::string link = "Learn how to record a good quality EKG.";
  ASSERT_EQ(view->unreadableLabel->links().size(), 1u);
  const auto& only = view->unreadableLabel->links()[0];
  // The link's range must cover exactly the link words, without the space before them.
  EXPECT_EQ(view->unreadableLabel->attributedText().string().substr(only.range.location,
                                                                    only.range.length),
            link);
  // One character at the start of the range is enough to find the run that carries the link's
  // colour.
  const auto linkRun =
      view->unreadableLabel->attributedText().substring(only.range.location, 1).runs().front();
  EXPECT_EQ(linkRun.attributes.foregroundColor, ZQColor::teal());
  // The active link is the same teal, darkened by 0.2.
  EXPECT_EQ(KVQAlgorithmDeterminationsView::activeLinkAttributes().foregroundColor,
            zq_darker(ZQColor::teal(), 0.2));
  // The unreadable finding is the only one with a link.
  for (const auto& label : view->findingLabels)
    if (label != view->unreadableLabel) {
      EXPECT_TRUE(label->links().empty());
    }

  // Other words of the finding open nothing. The finding is the last of the list: a person
  // scrolls down to it first.
  view->scrollView->scrollRectToVisible(view->unreadableLabel->frame(), false);
  harness->settle();
  // Taps words in the same label but outside the link's range, which tells a link apart from a
  // label that reacts as a whole.
  ASSERT_TRUE(harness->tapText(view->unreadableLabel, "could not be read"));
  EXPECT_FALSE(
      std::dynamic_pointer_cast<platform::ui::BrowserViewController>(harness->topViewController()));
  ASSERT_TRUE(harness->tapText(view->unreadableLabel, link));
  // Time has to pass after the tap before the browser is looked for on top.
  harness->advance(1);
  auto browser =
      std::dynamic_pointer_cast<platform::ui::BrowserViewController>(harness->topViewController());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->url(), VXQURLRecordACleanEkg());
  EXPECT_NE(browser->url().find("/app-redirect/clean_ekg_signal"), std::string::npos);
}

TEST_F(EcgFindingsScreen, DisclaimerAtTheBottomOfATallScreenAndAfterTheFindingsOnAShortOne) {
  auto tall = show("tablet")->determinationsView();
  Rect safe = safeAreaInsetsFrame(*tall);
  // On a tall screen the disclaimer hangs on the bottom of the safe area, 8 points above it.
  EXPECT_NEAR(tall->disclaimerLabel->frame().maxY(), safe.height() - 8, 0.5);
  // The gap must be wider than the usual 16 points, by more than 1 to leave room for rounding.
  // This shows that the disclaimer is held at the bottom and does not merely follow the last
  // finding.
  EXPECT_GT(tall->disclaimerLabel->frame().minY(), tall->noAnalysisLabel->frame().maxY() + 16 + 1);
  // The content is exactly as high as the visible area, so there is nothing to scroll.
  EXPECT_EQ(tall->scrollView->contentSize().height, safe.height());
  auto picturePath = fs::current_path() / "gallery";
  fs::create_directories(picturePath);

  // Replaces the tablet's harness; `tall` is not used after this.
  auto small = show("phone-small")->determinationsView();
  safe = safeAreaInsetsFrame(*small);
  // Here the findings leave no room to spare, so the disclaimer follows the last one at the usual
  // 16 points, and the content ends 8 points below it.
  EXPECT_NEAR(small->disclaimerLabel->frame().minY(), small->noAnalysisLabel->frame().maxY() + 16,
              0.5);
  EXPECT_NEAR(small->scrollView->contentSize().height, small->disclaimerLabel->frame().maxY() + 8,
              0.5);
  // The content is higher than the visible area, so the disclaimer is reached by scrolling.
  EXPECT_GT(small->scrollView->contentSize().height, safe.height());

  // Shown once more on the ordinary phone, just for the picture.
  show("phone");
  auto shot = platform::ui::snapshot(picturePath / "algorithm-findings.png");
  EXPECT_TRUE(shot) << shot.error().description();
}

TEST_F(EcgFindingsScreen, PortraitOnlyUnlessThePresenterSupportsLandscape) {
  auto portrait = show("phone", false);
  EXPECT_EQ(portrait->supportedInterfaceOrientations(),
            platform::ui::InterfaceOrientationMask::portrait);
  // The device is turned on its side, yet a portrait-only screen must go on asking for portrait.
  harness->rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  EXPECT_EQ(portrait->preferredInterfaceOrientationForPresentation(),
            platform::ui::InterfaceOrientation::portrait);
  auto turning = show("phone", true);
  EXPECT_EQ(turning->supportedInterfaceOrientations(), platform::ui::InterfaceOrientationMask::all);
  // With landscape allowed, the preferred orientation is the one the device has been turned to.
  harness->rotate(platform::ui::InterfaceOrientation::landscapeRight);
  EXPECT_EQ(turning->preferredInterfaceOrientationForPresentation(),
            platform::ui::InterfaceOrientation::landscapeRight);
}

}  // namespace
