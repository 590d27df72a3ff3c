// How a determination reads: the theme by result type (titles, colour, the description's three
// texts), the coloured result bar (title, heart rate and its rounding, the information button
// beside a long title), "Learn more" by determination, the one-button header, and a picture of
// a result bar above its description.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "interface/KVQEcgEvaluation.h"
#include "interface/KVQLocalizedString.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "screens/RecordingResultDescriptionView.h"
#include "screens/ZQAlgorithmResultTheme.h"
#include "screens/ZQEcgRecordingResultView.h"
#include "screens/ZQRecordingResultHeaderView.h"
#include "ui/ZQColor.h"

using namespace ritmova;
using platform::ui::Rect;
namespace fs = std::filesystem;

namespace {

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
  struct Case {
    const char* determination;
    ZQAlgorithmResultType type;
    const char* shortTitle;
    const char* longTitle;
    const char* descriptionStart;
  };
  const Case cases[] = {
      {"no_analysis", ZQAlgorithmResultTypeNoAnalysis, "No Analysis", "No Analysis",
       "There is too much interference in this recording to provide"},
      {"unreadable", ZQAlgorithmResultTypeUnreadable, "Unreadable",
       "Recording is unreadable due to interference", "There is too much interference in this "
                                                      "recording. Please re-record"},
      {"too_short", ZQAlgorithmResultTypeTooShort, "Too short", "Your EKG recording was interrupted",
       "Your EKG recording must be at least 30 seconds"},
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
    for (bool watch : {false, true}) {
      EXPECT_EQ(ZQAlgorithmResultTheme::titleForAlgorithmResultType(c.type, true, watch),
                c.shortTitle);
      EXPECT_EQ(ZQAlgorithmResultTheme::titleForAlgorithmResultType(c.type, false, watch),
                c.longTitle);
      auto spec = ZQAlgorithmResultTheme::descriptionSpecForAlgorithmResultType(c.type, watch);
      ASSERT_TRUE(spec->algorithmDescription());
      EXPECT_EQ(spec->algorithmDescription()->rfind(c.descriptionStart, 0), 0u);
      // The type and the determination give the same texts.
      EXPECT_EQ(ZQAlgorithmResultTheme::descriptionForAlgorithmResultType(c.type, watch),
                ZQAlgorithmResultTheme::descriptionForAlgorithmDetermination(
                    std::string(c.determination), watch));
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
  EXPECT_EQ(ZQAlgorithmResultTheme::colorForAlgorithmResultType(
                ZQAlgorithmResultTypeAtrialFibrillation),
            ZQColor::colorWithHex("F68150", 1));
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

  auto result = ZQRecordingResult::resultFromAlgorithmDetermination("afib");
  EXPECT_EQ(result->algorithmDetermination(), std::optional<std::string>("afib"));
}

TEST_F(EcgResultTheme, BarRoundsTheRateAfterSinglePrecisionAndShowsNoneWhereThereIsNone) {
  const std::pair<double, int64_t> rates[] = {
      {71.5, 72}, {71.49, 71}, {0.4, 0}, {-0.5, -1}, {std::nan(""), 0}, {1e300, 0}};
  for (auto [rate, shown] : rates) {
    SCOPED_TRACE(rate);
    EXPECT_EQ(ZQEcgRecordingResultView::displayedHeartRate(evaluation("normal", rate)), shown);
  }
  for (const char* none : {"no_analysis", "unreadable", "too_short", "too_long"})
    EXPECT_EQ(ZQEcgRecordingResultView::displayedHeartRate(evaluation(none, 80)), 0) << none;
  // An unknown determination still shows the measured rate.
  EXPECT_EQ(ZQEcgRecordingResultView::displayedHeartRate(evaluation("sinus_arrest", 64)), 64);

  auto bar = ZQEcgRecordingResultView::create(evaluation("normal", 71.5), {});
  EXPECT_EQ(bar->bpmLabel->attributedText().string(), "72 " + KVQLocalizedString::bpm());
  EXPECT_EQ(bar->resultLabel->text(), "Normal");
  EXPECT_EQ(bar->backgroundColor(), ZQColor::green());

  auto tooShort = ZQEcgRecordingResultView::create(evaluation("too_short", 80), {});
  EXPECT_EQ(tooShort->bpmLabel->attributedText().string(), "--- " + KVQLocalizedString::bpm());

  auto none = ZQEcgRecordingResultView::create(std::shared_ptr<KVQEcgEvaluation>(), {});
  EXPECT_EQ(none->backgroundColor(), ZQColor::greyTwo());
  EXPECT_EQ(none->resultLabel->text(), "Unsupported - Update App");
  EXPECT_EQ(none->bpmLabel->attributedText().string(), "--- BPM");
}

TEST_F(EcgResultTheme, InfoButtonFollowsAShortTitleAndPinsBesideTheRateForALongOne) {
  struct Taps : ZQEcgRecordingResultViewDelegate {
    int info = 0;
    void ecgRecordingResultViewDidPressInfoButton() override { ++info; }
    void recordingResultViewDidPressLearnAboutDetermination(const std::string&) override {}
    void recordingResultViewDidPressInvertEcgButton() override {}
    void recordingResultViewDidPressAlgorithmInfoButton() override {}
  };
  auto taps = std::make_shared<Taps>();
  auto shortBar = ZQEcgRecordingResultView::create(evaluation("normal", 70), taps);
  auto mapping = shortBar->mappingInBounds(Rect(0, 0, 375, 80));
  PRJRect title = (*mapping)[shortBar->resultLabel];
  PRJRect info = (*mapping)[shortBar->infoButton];
  PRJRect bpm = (*mapping)[shortBar->bpmLabel];
  EXPECT_EQ(title.left(), 16);
  EXPECT_EQ(title.top(), 8);
  EXPECT_EQ(bpm.right(), 375 - 16);
  EXPECT_EQ(bpm.top(), 8);
  EXPECT_NEAR(info.left(), title.right() + 4, 0.5);
  EXPECT_EQ(info.size(), (platform::graphics::Size{24, 24}));
  EXPECT_NEAR(info.centerY(), title.centerY(), 0.5);
  EXPECT_NEAR(shortBar->sizeThatFits({375, 80}).height, mapping->convexHull().height() + 16, 0.01);

  auto longBar = ZQEcgRecordingResultView::create(evaluation("afib", 70), taps);
  mapping = longBar->mappingInBounds(Rect(0, 0, 260, 80));
  title = (*mapping)[longBar->resultLabel];
  info = (*mapping)[longBar->infoButton];
  bpm = (*mapping)[longBar->bpmLabel];
  EXPECT_NEAR(info.right(), bpm.left() - 16, 0.5);
  EXPECT_NEAR(title.right(), info.left() - 4, 0.5);
  EXPECT_TRUE(longBar->resultLabel->adjustsFontSizeToFitWidth);

  longBar->setFrame(Rect(0, 100, 260, 60));
  host->view()->addSubview(longBar);
  ASSERT_TRUE(harness->tap(longBar->infoButton));
  EXPECT_EQ(taps->info, 1);
}

TEST_F(EcgResultTheme, LearnMoreOnlyForTheSixDeterminationsWithAPage) {
  const std::pair<const char*, bool> cases[] = {
      {"normal", true},       {"afib", true},      {"bradycardia", true},
      {"tachycardia", true},  {"unclassified", true}, {"unreadable", true},
      {"no_analysis", false}, {"too_short", false}, {"too_long", false},
      {"sinus_arrest", false}};
  for (auto [determination, offered] : cases) {
    SCOPED_TRACE(determination);
    auto view = RecordingResultDescriptionView::create(std::string(determination), false, {});
    EXPECT_EQ(bool(view->learnDeterminationButton), offered);
    EXPECT_EQ(bool(view->disclaimerLabel),
              bool(ZQAlgorithmResultTheme::disclaimerForAlgorithmDetermination(
                  std::string(determination), false)));
  }
  // An unknown determination: its description with the disclaimer, and no page to learn from.
  auto unknown = RecordingResultDescriptionView::create(std::string("sinus_arrest"), false, {});
  EXPECT_EQ(unknown->descriptionLabel->text(), "Unsupported - Update App");
  ASSERT_TRUE(unknown->disclaimerLabel);
  auto mapping = unknown->mappingInBounds(Rect(0, 0, 345, 600));
  EXPECT_NEAR((*mapping)[unknown->disclaimerLabel].top(),
              (*mapping)[unknown->descriptionLabel].bottom() + 40, 0.01);
  // The small layout keeps 12 points above the button.
  auto small = RecordingResultDescriptionView::create(std::string("normal"), false, {});
  mapping = small->mappingInBounds(Rect(0, 0, 345, 600));
  EXPECT_NEAR((*mapping)[small->learnDeterminationButton].top(),
              (*mapping)[small->descriptionLabel].bottom() + 12, 0.01);
}

TEST_F(EcgResultTheme, HeaderButtonSitsAtTheTopRight) {
  int taps = 0;
  auto header =
      ZQRecordingResultHeaderView::create("Done", [&](platform::ui::Control&) { ++taps; });
  EXPECT_EQ(header->button->currentTitle(), "Done");
  EXPECT_FALSE(header->titleLabel);
  EXPECT_FALSE(header->imageView);
  auto mapping = header->mappingInBounds(Rect(0, 0, 375, 60));
  const PRJRect button = (*mapping)[header->button];
  EXPECT_EQ(button.right(), 375 - 16);
  EXPECT_EQ(button.top(), 8);
  EXPECT_EQ(header->sizeThatFits({375, 60}), mapping->convexHull().size());
  header->setFrame(Rect(0, 40, 375, 60));
  host->view()->addSubview(header);
  ASSERT_TRUE(harness->tap(header->button));
  EXPECT_EQ(taps, 1);
}

TEST_F(EcgResultTheme, PictureOfAResultBarAboveItsDescription) {
  auto bar = ZQEcgRecordingResultView::create(evaluation("afib", 96.6), {});
  auto description = RecordingResultDescriptionView::create(std::string("afib"), false, {});
  const double barHeight = bar->sizeThatFits({375, 200}).height;
  bar->setFrame(Rect(0, 40, 375, barHeight));
  const double height = description->sizeThatFits({375, 800}).height;
  description->setFrame(Rect(0, 40 + barHeight, 375, height));
  host->view()->addSubview(bar);
  host->view()->addSubview(description);
  harness->settle();
  fs::path folder = fs::current_path() / "gallery";
  fs::create_directories(folder);
  auto shot = platform::ui::snapshot(folder / "result-bar-and-description.png");
  EXPECT_TRUE(shot) << shot.error().description();
}

}  // namespace
