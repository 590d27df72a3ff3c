// The dashboard's blood-pressure reading view in the started app, hosted by a plain screen that
// records its delegate calls as the tile will: the guideline label per region, the morning and
// evening block (counts, marks, the windows around midnight, North America, the measurement
// day), Quorel averages, the nocturnal heart, the instructions without a reading, and the taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "region/RegionSettingsManager.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/UserTimePref.h"
#include "vitals/bloodpressure/dashboard/BPDashboardReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

namespace apptest::bpreadingview {
namespace {

using vantaline::BPDashboardReadingView;
using vantaline::localized;

// The plain screen standing in for the tile: it implements the view's delegate.
class RecordingHost : public vantaline::BPDashboardReadingViewDelegate {
 public:
  std::vector<std::string> calls;
  void showBloodPressureGuidelines() override { calls.push_back("guidelines"); }
  void showMorningEveningPopUp() override { calls.push_back("windows"); }
};

bool shows(const platform::ui::ImageView& view, const std::string& name) {
  const auto expected =
      vantaline::AppIconsManager::shared().image(name, vantaline::RegionImageFolder::dashboard);
  const auto& shown = view.image();
  return expected && shown && shown->pngData() && expected->pngData() &&
         *shown->pngData() == *expected->pngData();
}

class BPDashboardReadingViewTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    view_.reset();
    BPDashboardAppTest::TearDown();
  }
  // The view as its host refreshes it: values, windows, then the set-up.
  void show(bool withViewModel = true) {
    if (!view_) {
      view_ = BPDashboardReadingView::create(platform::ui::Rect(0, 20, 375, 560));
      recorder_ = std::make_shared<RecordingHost>();
      view_->delegate = recorder_;
      host_->view()->addSubview(view_);
    }
    view_->viewModel =
        withViewModel ? std::make_shared<vantaline::BloodPressureDashboardViewModel>() : nullptr;
    view_->latestReading = view_->viewModel ? view_->viewModel->latestReading : std::nullopt;
    if (!view_->latestReading && !withViewModel) {
      view_->showNoReading();
    } else if (!view_->latestReading) {
      view_->showNoReading();
    } else {
      view_->showReading();
      view_->updateRequiredReadings();
      view_->setupView();
    }
    view_->layoutIfNeeded();
    app().settle();
  }
  static void storeWindows(int morningStart, int morningEnd, int eveningStart, int eveningEnd) {
    vantaline::UserTimePref windows;
    windows.setMorningStartHours(morningStart);
    windows.setMorningStartMinutes(0);
    windows.setMorningEndHours(morningEnd);
    windows.setMorningEndMinutes(0);
    windows.setEveningStartHours(eveningStart);
    windows.setEveningStartMinutes(0);
    windows.setEveningEndHours(eveningEnd);
    windows.setEveningEndMinutes(0);
    ASSERT_TRUE(windows.save(kEmail));
  }
  std::string needed(int count) const {
    return vantaline::Utilities::formatted(localized("bp_more_readings_needed"),
                                           {std::to_string(count)});
  }
  // The marks of a window as "C" (completed) and "R" (required).
  static std::string marks(const std::vector<std::shared_ptr<platform::ui::ImageView>>& images) {
    std::string out;
    for (const auto& image : images)
      out += shows(*image, "CompletedBPReading")  ? "C"
             : shows(*image, "RequiredBPReading") ? "R"
                                                  : "?";
    return out;
  }

  std::shared_ptr<BPDashboardReadingView> view_;
  std::shared_ptr<RecordingHost> recorder_;
};

// The shipped English texts name no abbreviation: a copy whose texts do shows the spelled forms.
TEST_F(BPDashboardReadingViewTest, TheGuidelineLabelNamesTheRegionsGuideline) {
  const auto folder = shippedResourcesWithRegion("bp-guideline-label", [](platform::Dictionary&) {},
                                                 {"en-US.lproj"});
  auto shipped = platform::files::readText(platform::Bundle::main().resourcePath() /
                                           "en-US.lproj/Localizable.json");
  ASSERT_TRUE(shipped);
  std::string table = *shipped;
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"the European guideline", "the ESH and ESH-2 tables"},
        {"the US guideline", "the AHA table"},
        {"the Japanese guideline", "the JSH table"}}) {
    const auto at = table.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    table.replace(at, from.size(), to);
  }
  std::filesystem::create_directories(folder / "en-US.lproj");
  ASSERT_TRUE(platform::files::writeTextAtomically(
      (folder / "en-US.lproj/Localizable.json").string(), table));
  platform::Bundle::setResourceRoot(folder);
  launch("GB");
  storeReading(kNow - 600);
  struct Case {
    const char* country;
    const char* key;
    const char* spoken;
  };
  for (const Case& c : {Case{"GB", "bp_guideline_eu", "the E S H and E S H-2 tables"},
                        Case{"JP", "bp_guideline_jp", "the J S H table"},
                        Case{"US", "bp_guideline_us", "the A H A table"}}) {
    vantaline::RegionSettingsManager::shared().loadRegionSettings(c.country);
    show();
    EXPECT_EQ(view_->guidelinesDisplayLabel->text(), localized(c.key)) << c.country;
    const std::string spoken = view_->guidelinesDisplayLabel->accessibilityLabel;
    EXPECT_NE(spoken.find(std::string(c.spoken) + localized("def_button")), std::string::npos)
        << c.country << ": " << spoken;
  }
}

// 124/79 is normal by the Japanese bands and elevated by the US ones: a Japanese page names the
// guideline the reading was classified by.
TEST_F(BPDashboardReadingViewTest, AJapaneseReadingNamesTheJapaneseGuideline) {
  launch("JP");
  vantaline::RegionSettingsManager::shared().setAppLanguage("ja");
  storeReading(kNow - 600, 124, 79);
  show();
  EXPECT_EQ(view_->bpLevelLabel->text(), localized("def_normal"));
  EXPECT_EQ(view_->guidelinesDisplayLabel->text(), localized("bp_guideline_jp"));
  EXPECT_NE(view_->guidelinesDisplayLabel->text(), localized("bp_guideline_us"));
  EXPECT_FALSE(view_->guidelinesDisplayLabel->textIsCut());
  draw("ReadingView-ja");
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(BPDashboardReadingViewTest, TheWindowBlockCountsTheCurrentWindows) {
  launch("GB");
  // No reading today yet: the block is hidden and the band moves up.
  storeReading(kNow - 2 * 86400);
  show();
  EXPECT_TRUE(view_->requiredReadingsView->isHidden());
  EXPECT_TRUE(view_->morningEveningEditButton->isHidden());
  EXPECT_EQ(view_->bpLevelViewTopConstraint->constant(), 0);

  // One morning reading at 09:30 with the default windows, seen at 10:00.
  storeReading(kNow - 1800);
  show();
  EXPECT_FALSE(view_->requiredReadingsView->isHidden());
  EXPECT_FALSE(view_->morningEveningEditButton->isHidden());
  EXPECT_EQ(view_->bpLevelViewTopConstraint->constant(), 90);
  EXPECT_EQ(view_->morningRequiredReadingsCountLabel->text(), needed(1));
  EXPECT_FALSE(view_->morningRequiredReadingsCountLabel->isHidden());
  EXPECT_EQ(marks(view_->morningReadingStatusImages), "CR");
  EXPECT_EQ(view_->eveningRequiredReadingsCountLabel->text(), needed(2));
  EXPECT_EQ(marks(view_->eveningReadingStatusImages), "RR");
  EXPECT_EQ(upscaledImages(*view_), std::vector<std::string>{}) << "every picture is sharp";
  // The count is read whole beside the circles, on a second line where the half is narrow.
  for (const double width : {300.0, 375.0}) {
    auto frame = view_->frame();
    frame.size.width = width;
    view_->setFrame(frame);
    view_->layoutIfNeeded();
    for (const auto& count :
         {view_->morningRequiredReadingsCountLabel, view_->eveningRequiredReadingsCountLabel}) {
      EXPECT_FALSE(count->textIsCut()) << width << " " << count->text();
      EXPECT_GE(count->frame().minX(), view_->morningReadingStatusImages.back()->frame().maxX());
    }
  }
  draw("ReadingView");

  // Two readings: the count goes, both marks are completed; a third changes nothing.
  storeReading(kNow - 1200);
  show();
  EXPECT_TRUE(view_->morningRequiredReadingsCountLabel->isHidden());
  EXPECT_EQ(marks(view_->morningReadingStatusImages), "CC");
  storeReading(kNow - 600);
  show();
  EXPECT_TRUE(view_->morningRequiredReadingsCountLabel->isHidden());
  EXPECT_EQ(marks(view_->morningReadingStatusImages), "CC");
  ASSERT_TRUE(app().tap(view_->morningEveningEditButton));
  auto tapped = app().tap(view_->bpLevelButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"windows", "guidelines"}));
}

// The card reads from its leading side: in English the morning window, its first circle and the
// systolic column stand on the left and the pulse after the dashed line on the right; in Arabic
// all of it the other way round. The edit pencil stands clear of the window titles in either, on
// a phone and a tablet.
TEST_F(BPDashboardReadingViewTest, TheCardReadsFromItsLeadingSideAndThePencilKeepsClear) {
  launch("GB");
  storeReading(kNow - 1800);
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    if (arabic)
      apptest::speakArabicLaidOut(true);
    // A new view, made under the language's appearance.
    if (view_)
      view_->removeFromSuperview();
    view_.reset();
    show();
    ASSERT_FALSE(view_->morningEveningEditButton->isHidden());
    for (const double width : {768.0, 392.0, 375.0}) {
      SCOPED_TRACE(width);
      auto frame = view_->frame();
      frame.size.width = width;
      view_->setFrame(frame);
      view_->layoutIfNeeded();
      const auto& pencil = *view_->morningEveningEditButton;
      const auto pen = pencil.convertRectTo(pencil.bounds(), nullptr);
      for (const auto& title : {view_->morningLabel, view_->eveningLabel}) {
        SCOPED_TRACE(title->text());
        EXPECT_FALSE(title->textIsCut());
        const auto text = title->convertRectTo(title->drawnTextRect(), nullptr);
        ASSERT_GT(text.width(), 0);
        EXPECT_TRUE(text.maxX() + 6 <= pen.minX() || text.minX() >= pen.maxX() + 6)
            << "title " << text.minX() << "-" << text.maxX() << ", pencil " << pen.minX() << "-"
            << pen.maxX();
      }
      const auto centre = [](const auto& view) {
        const auto r = view->convertRectTo(view->bounds(), nullptr);
        return r.minX() + r.width() / 2;
      };
      // Each pair as (what is read first, what is read after it).
      const std::pair<double, double> readingOrder[] = {
          {centre(view_->morningView), centre(view_->eveningView)},
          {centre(view_->morningLabel), centre(view_->eveningLabel)},
          {centre(view_->morningReadingStatusImages[0]),
           centre(view_->morningReadingStatusImages[1])},
          {centre(view_->morningReadingStatusImages[1]),
           centre(view_->morningRequiredReadingsCountLabel)},
          {centre(view_->eveningReadingStatusImages[1]),
           centre(view_->eveningRequiredReadingsCountLabel)},
          {centre(view_->systolicValueLabel), centre(view_->diastolicValueLabel)},
          {centre(view_->diastolicLabel), centre(view_->dashedSeparatorView)},
          {centre(view_->dashedSeparatorView), centre(view_->pulseUnitLabel)},
          {centre(view_->eveningView), centre(view_->morningEveningEditButton)}};
      for (size_t i = 0; i < std::size(readingOrder); ++i) {
        SCOPED_TRACE(i);
        const auto [first, after] = readingOrder[i];
        EXPECT_TRUE(arabic ? first > after : first < after) << first << " then " << after;
      }
      // The counts name what is still needed, readings, and stand whole beside the circles: an
      // Arabic count reads as a caption over its number, which is grammatical for any number.
      if (arabic)
        for (const auto& [count, number] :
             {std::pair{view_->morningRequiredReadingsCountLabel, "1"},
              std::pair{view_->eveningRequiredReadingsCountLabel, "2"}}) {
          SCOPED_TRACE(count->text());
          EXPECT_FALSE(count->isHidden());
          EXPECT_FALSE(count->textIsCut());
          const std::string text = count->text();
          EXPECT_NE(text.find("قراءات"), std::string::npos) << "the readings are named";
          EXPECT_NE(text.find(": " + std::string(number)), std::string::npos)
              << "the number stands after the caption";
          EXPECT_EQ(count->textRangeRects(0, text.size()).size(), 1u)
              << "the number on its caption's line";
        }
      // The heart stands behind the pulse alone.
      const auto& heart = *view_->backgroundImageView;
      const auto behind = heart.convertRectTo(heart.bounds(), nullptr);
      const auto drawn = [](const platform::ui::Label& label) {
        return label.convertRectTo(label.drawnTextRect(), nullptr);
      };
      const auto pulse = drawn(*view_->pulseValueLabel);
      EXPECT_LE(behind.minX(), pulse.minX());
      EXPECT_GE(behind.maxX(), pulse.maxX());
      const auto diastolic = drawn(*view_->diastolicValueLabel);
      EXPECT_TRUE(behind.minX() >= diastolic.maxX() || behind.maxX() <= diastolic.minX())
          << "heart " << behind.minX() << "-" << behind.maxX() << ", diastolic " << diastolic.minX()
          << "-" << diastolic.maxX();
    }
    // In English the view is drawn as BPDashboard-ReadingView shows it.
    if (arabic)
      draw("ReadingView-ar");
    else
      EXPECT_TRUE(platform::ui::snapshotImage());
  }
  apptest::speakArabicLaidOut(false);
}

TEST_F(BPDashboardReadingViewTest, BeforeTheMorningStartYesterdaysWindowsCount) {
  launch("GB");
  storeWindows(6, 10, 18, 22);
  // 04:30 in Berlin; yesterday 07:00 and 19:00 were measured, today nothing yet.
  const double at = kNow - 5.5 * 3600;
  setWallTime(at);
  storeReading(at - 21.5 * 3600);
  storeReading(at - 9.5 * 3600);
  show();
  EXPECT_EQ(view_->morningRequiredReadingsCountLabel->text(), needed(1));
  EXPECT_EQ(view_->eveningRequiredReadingsCountLabel->text(), needed(1));
  // The measurement day began yesterday at 06:00: the block shows.
  EXPECT_FALSE(view_->requiredReadingsView->isHidden());
  EXPECT_EQ(view_->bpLevelViewTopConstraint->constant(), 90);
}

// Without windows of the user's own the morning runs to 11:59:59 and the evening from 12:00 on
// the wall clock, also on the days the clocks go forward or back.
TEST_F(BPDashboardReadingViewTest, OnTheDaysTheClocksChangeTheOfferedWindowsKeepTheirHours) {
  struct Case {
    const char* what;
    double now;      // 15:00 in Berlin
    double reading;  // measured that day
    const char* morning;
    const char* evening;
  };
  const Case cases[] = {
      {"12:30 on the day the clocks go forward is evening", 1'774'789'200, 1'774'780'200, "RR",
       "CR"},
      {"11:30 on the day the clocks go back is morning", 1'792'936'800, 1'792'924'200, "CR", "RR"},
  };
  launch("GB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setWallTime(c.now);
    storeReading(c.reading);
    show();
    EXPECT_EQ(marks(view_->morningReadingStatusImages), c.morning);
    EXPECT_EQ(marks(view_->eveningReadingStatusImages), c.evening);
  }
}

TEST_F(BPDashboardReadingViewTest, NorthAmericaNeverShowsTheWindowBlock) {
  launch("US");
  storeReading(kNow - 1800);
  show();
  view_->layoutSubviews();
  EXPECT_TRUE(view_->requiredReadingsView->isHidden());
  EXPECT_TRUE(view_->morningEveningEditButton->isHidden());
  EXPECT_EQ(view_->bpLevelViewTopConstraint->constant(), 0);
}

TEST_F(BPDashboardReadingViewTest, ValuesColoursAndTheHeartFollowTheLatestReading) {
  launch("GB");
  auto reading = storeReading(kNow - 600, 152, 95, 0);
  show();
  EXPECT_EQ(view_->systolicValueLabel->text(), "152");
  EXPECT_EQ(view_->diastolicValueLabel->text(), "95");
  EXPECT_EQ(view_->pulseValueLabel->text(), "--");
  const auto colour = reading.classificationColor();
  EXPECT_EQ(view_->systolicValueLabel->textColor(), colour);
  EXPECT_EQ(view_->bpLevelBackgroundView->backgroundColor(), colour);
  EXPECT_EQ(view_->bpLevelLabel->text(),
            vantaline::BloodPressureDataManager::shared().categoryText(reading));
  EXPECT_TRUE(shows(*view_->backgroundImageView, "BPFadedHeartSymbol"));
  EXPECT_EQ(view_->pulseLabel->textColor(), vantaline::colorFromHexString("#0A1F44", 1));

  // A Quorel reading shows the view model's averages, cut to whole numbers.
  auto model = std::make_shared<vantaline::BloodPressureDashboardViewModel>();
  ASSERT_TRUE(model->latestReading);
  vantaline::BloodPressure quorel(model->latestReading->detachedCopy());
  quorel.setQuorel({vantaline::BloodPressureWithQuorel()});
  quorel.setMeasurementMode(3);
  model->latestReading = quorel;
  model->quorelAverageSys = 131.8;
  model->quorelAverageDia = 84.6;
  model->quorelAveragePulse = 0;
  view_->viewModel = model;
  view_->showReading();
  EXPECT_EQ(view_->systolicValueLabel->text(), "131");
  EXPECT_EQ(view_->diastolicValueLabel->text(), "84");
  EXPECT_EQ(view_->pulseValueLabel->text(), "--");
  // Mode 3 is nocturnal: the dark heart and white pulse texts.
  EXPECT_TRUE(shows(*view_->backgroundImageView, "BPDarkHeartSymbol"));
  EXPECT_EQ(view_->pulseLabel->textColor(), vantaline::colorFromHexString("#ffffff", 1));
  EXPECT_EQ(view_->pulseUnitLabel->textColor(), vantaline::colorFromHexString("#ffffff", 1));
}

// White pulse texts on the dark heart, and navy ones on the faded heart, read only where the heart
// stands behind every one of their strokes with room around them: none on the heart's top notch or
// past its edges. The strokes are the pixels the texts change in a drawing of the view.
TEST_F(BPDashboardReadingViewTest, ThePulseTextsStandInsideTheHeart) {
  launch("GB");
  storeReading(kNow - 600, 152, 95, 124);
  show();
  ASSERT_EQ(view_->pulseValueLabel->text(), "124");
  for (const int64_t mode : {0, 3}) {
    SCOPED_TRACE(mode == 3 ? "dark heart" : "faded heart");
    auto model = std::make_shared<vantaline::BloodPressureDashboardViewModel>();
    ASSERT_TRUE(model->latestReading);
    vantaline::BloodPressure shown(model->latestReading->detachedCopy());
    shown.setMeasurementMode(mode);
    model->latestReading = shown;
    view_->viewModel = model;
    view_->showReading();
    view_->layoutIfNeeded();
    const std::vector<platform::ui::Label*> texts = {
        view_->pulseLabel.get(), view_->pulseValueLabel.get(), view_->pulseUnitLabel.get()};
    auto withTexts = platform::ui::snapshotImage(*view_, 2);
    ASSERT_TRUE(withTexts) << withTexts.error();
    for (auto* text : texts)
      text->setHidden(true);
    auto withoutTexts = platform::ui::snapshotImage(*view_, 2);
    for (auto* text : texts)
      text->setHidden(false);
    ASSERT_TRUE(withoutTexts) << withoutTexts.error();
    const auto onHeart = [&](int x, int y) {
      const auto p = withoutTexts->pixel(x, y);
      return p && (p->red < 245 || p->green < 245 || p->blue < 245);
    };
    constexpr int kRoom = 4;  // 2 points at the drawing's scale
    int strokes = 0;
    int bare = 0;
    for (int y = 0; y < withTexts->pixelHeight(); ++y)
      for (int x = withTexts->pixelWidth() / 2; x < withTexts->pixelWidth(); ++x) {
        const auto a = withTexts->pixel(x, y);
        const auto b = withoutTexts->pixel(x, y);
        if (std::abs(a->red - b->red) + std::abs(a->green - b->green) +
                std::abs(a->blue - b->blue) <
            60)
          continue;
        ++strokes;
        bool covered = true;
        for (int dy : {-kRoom, 0, kRoom})
          for (int dx : {-kRoom, 0, kRoom})
            covered = covered && onHeart(x + dx, y + dy);
        if (!covered)
          ++bare;
      }
    EXPECT_GT(strokes, 200) << "the pulse texts are drawn";
    EXPECT_EQ(bare, 0) << "stroke pixels without the heart around them";
  }
}

TEST_F(BPDashboardReadingViewTest, WithoutReadingsTheInstructionsShow) {
  launch("GB");
  show(false);
  EXPECT_EQ(view_->instructionsTableView->numberOfRowsInSection(0), 0) << "no view model";
  show(true);
  EXPECT_FALSE(view_->noReadingDisplayView->isHidden());
  EXPECT_TRUE(view_->bpDetailsStackView->isHidden());
  EXPECT_TRUE(view_->requiredReadingsView->isHidden());
  EXPECT_EQ(view_->bpLevelViewTopConstraint->constant(), 0);
  ASSERT_EQ(view_->instructionsTableView->numberOfRowsInSection(0), 5);
  auto cell = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
      view_->instructionsTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->instructionNumberLabel->text(), "2");
  EXPECT_EQ(BPDashboardReadingView::instructionViewHeight, 530);
  // Title, steps and the line pointing at the add button stack without gaps; the block ends
  // under the line, where the tile sets the button (its picture is drawn with the tile).
  const auto steps = view_->instructionsTableView->frame();
  const auto line = view_->tapOnButtonBelowLabel->frame();
  EXPECT_NEAR(steps.minY(), view_->takeFirstReadingLabel->frame().maxY(), 24);
  // Each step's row is as tall as its lines, at least the table's row height: a step that wraps
  // shows its every line.
  double rows = 0;
  for (int row = 0; row < 5; ++row) {
    const double height = view_->instructionsTableView->rectForRow({0, row}).height();
    EXPECT_GE(height, view_->instructionsTableView->rowHeight) << row;
    rows += height;
    auto step = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
        view_->instructionsTableView->cellForRow({0, row}));
    ASSERT_TRUE(step) << row;
    EXPECT_FALSE(step->instructionTitleLabel->textIsCut()) << row;
  }
  EXPECT_GT(rows, 5 * view_->instructionsTableView->rowHeight) << "no step wraps";
  EXPECT_EQ(steps.height(), rows);
  EXPECT_NEAR(line.minY(), steps.maxY(), 24);
  EXPECT_GT(line.height(), 0);
  EXPECT_NEAR(view_->noReadingHeight(), line.maxY(), 16);
}

TEST_F(BPDashboardReadingViewTest, TheWindowsOverlayShowsOnlyOverTheDashboard) {
  launch("GB");
  storeReading(kNow - 600);
  show();
  // Over a plain screen nothing is shown.
  view_->showRequiredReadingsOverlay();
  EXPECT_FALSE(view_->tutorialOverlayView);

  auto dashboard = platform::ui::Storyboard::named("Dashboard")
                       ->instantiate<platform::ui::ViewController>("DashboardViewController");
  ASSERT_TRUE(dashboard);
  // The onboarding a first reading opens would lie over the dashboard.
  platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
  delegate_->window()->setRootViewController(dashboard);
  dashboard->view()->addSubview(view_);
  app().settle();
  view_->isTutorialShown = true;
  view_->showRequiredReadingsOverlay();
  auto overlay = view_->tutorialOverlayView;
  ASSERT_TRUE(overlay);
  app().advance(0.6);
  EXPECT_EQ(overlay->superview().get(), delegate_->window().get());
  EXPECT_EQ(overlay->alpha(), 1);
  EXPECT_TRUE(delegate_->window()->isUserInteractionEnabled());
  // A layout pass at the same size keeps the step where it is (placing it again fades it in anew
  // with the window closed to touches); at a new size (the pad turned) it is placed again.
  view_->layoutSubviews();
  EXPECT_EQ(view_->tutorialOverlayView, overlay);
  EXPECT_TRUE(delegate_->window()->isUserInteractionEnabled());
  auto frame = view_->frame();
  frame.size.width -= 20;
  view_->setFrame(frame);
  view_->layoutSubviews();
  EXPECT_NE(view_->tutorialOverlayView, overlay);
  EXPECT_FALSE(overlay->superview());
  draw("ReadingViewOverlay");
  view_->didDismissOverlay();
  EXPECT_FALSE(view_->tutorialOverlayView);
}

}  // namespace
}  // namespace apptest::bpreadingview
