// The standard blood-pressure tile in the started app, hosted by a test screen that records the
// delegate calls of the dashboard: the day's graph and panel, the segment switch, the day moves,
// expanding with and without a dashboard, a reading picked on the graph and a phone in landscape.
#include <gtest/gtest.h>

#include "history/GraphToolTips.h"
#include "tests/ChartLabelSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/dashboard/ReadingsView.h"
#include "vitals/bloodpressure/dashboard/SymptomsDashboardTutorialManager.h"
#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"
#include "vitals/bloodpressure/diary/MyDiaryViews.h"

namespace apptest::bpdashboardtile {
namespace {

using vantaline::BloodPressure;
using vantaline::BloodPressureDashboardView;

// The dashboard's side: it records what the tile asks of it.
class RecordingDashboard : public platform::ui::ViewController,
                           public vantaline::ReadingsViewDelegate,
                           public vantaline::BloodPressureDashboardViewDelegate {
 public:
  // One word per delegate call, in the order of arrival. Both delegate interfaces write to the
  // same list, so one comparison of the whole vector checks which calls came, how many and in what
  // order.
  std::vector<std::string> calls;
  void showTellUsAboutYourDay() override { calls.push_back("tag"); }
  void showUnderstandYourReading() override { calls.push_back("understand"); }
  void showVideos() override { calls.push_back("videos"); }
  void showAddReading() override { calls.push_back("add"); }
  void showAddNotes(const BloodPressure&) override { calls.push_back("notes"); }
  void bloodPressureGraphDidExpand() override { calls.push_back("expand"); }
  void bloodPressureGraphDidCollapse() override { calls.push_back("collapse"); }
};

// A region whose dashboard shows the standard tile: no symptoms page, the day graph.
void standardRegion(platform::Dictionary& configuration) {
  // The sections are taken out from the outside in and stored back from the inside out: the tile's
  // kind into the dashboard section, that into the display section, that into the configuration.
  // Leaving out one of the later sets would lose the change. Both sections have to exist already,
  // since each result of asDictionary() is dereferenced unchecked.
  platform::Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
  platform::Dictionary dashboard = *display.get("DASHBOARD_FEATURE").asDictionary();
  dashboard.set("BLOODPRESSURE", platform::Value("STANDARD"));
  display.set("DASHBOARD_FEATURE", platform::Value(dashboard));
  display.set("SYMPTOMS_FEATURE", platform::Value(false));
  configuration.set("DISPLAY_CONFIGURATION", platform::Value(display));
}

// Runs the app with a region altered to show the standard tile, and puts a recording screen in the
// window. SetUp adds no tile, so a test can store readings first and then call showTile(), or
// build a different view on the same screen.
class BloodPressureDashboardTileTest : public BPDashboardAppTest {
 protected:
  void SetUp() override {
    BPDashboardAppTest::SetUp();
    // Has to come before launch(), which selects the country and starts the app, so that the app
    // starts with the altered region. The base TearDown sets the resource root back to empty.
    platform::Bundle::setResourceRoot(shippedResourcesWithRegion("bp-tile", standardRegion));
    launch("US");
    dashboard_ = std::make_shared<RecordingDashboard>();
    // Takes the place of the plain host screen that launch() made the window's root. The base
    // fixture still holds that screen in host_ until its own TearDown.
    delegate_->window()->setRootViewController(dashboard_);
    app().settle();
  }
  void TearDown() override {
    tile_.reset();
    dashboard_.reset();
    BPDashboardAppTest::TearDown();
  }
  void showTile() {
    // Sets no delegate: a test that expects calls on the dashboard assigns one itself. A second
    // call only replaces the pointer, so a tile shown earlier has to be taken off its superview
    // first, or it stays on the screen beside the new one.
    tile_ = BloodPressureDashboardView::create(platform::ui::Rect(0, 20, 375, 520));
    dashboard_->view()->addSubview(tile_);
    app().settle();
  }
  // Counts over all events recorded so far in the test, not since the last call. Where an action
  // happens more than once, take the count before it and compare the difference.
  size_t countOf(const std::string& name) const {
    const auto names = eventNames();
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
  }

  std::shared_ptr<RecordingDashboard> dashboard_;
  std::shared_ptr<BloodPressureDashboardView> tile_;
};

TEST_F(BloodPressureDashboardTileTest, TheTileShowsTheDaysReadingsAndTheLatestInThePanel) {
  // With the clock at 10:00 in Berlin, the two readings fall at 05:00 and 08:00 of the same
  // Monday, so both belong to the day the tile opens on. They are stored before showTile() so that
  // its first load finds them.
  storeReading(kNow - 5 * 3600, 118, 76, 61);
  storeReading(kNow - 2 * 3600, 146, 92, 72);
  showTile();
  EXPECT_EQ(tile_->viewModel->readings.size(), 2u);
  EXPECT_EQ(tile_->graphView->bloodPressureViewModel, tile_->viewModel);
  EXPECT_EQ(tile_->readingsView->bloodPressureViewModel, tile_->viewModel);
  EXPECT_EQ(tile_->selectionView->dateLabel->text(),
            vantaline::localized("activity_your_day_today"));
  EXPECT_TRUE(tile_->graphView->noReadingsView->isHidden());
  EXPECT_EQ(tile_->graphViewHeightConstant->constant(), 200);
  EXPECT_FALSE(tile_->readingsView->isHidden());
  ASSERT_TRUE(tile_->viewModel->selectedReading);
  EXPECT_EQ(tile_->viewModel->selectedReading->systolic(), 146);
  // The averages the axis names are those of the readings shown (the user's only ones).
  EXPECT_EQ(tile_->viewModel->averageSys, 132);
  // Worked out from the two readings: systolic (118 + 146) / 2 = 132 and diastolic (76 + 92) / 2 =
  // 84. Changing either reading above means changing these numbers too.
  EXPECT_EQ(tile_->viewModel->averageDia, 84);
  // The links under the reading stand as one centred row: equal room before, between and after.
  const auto titleIn = [&](const std::shared_ptr<platform::ui::Button>& button) {
    // Measures the title's own rectangle instead of the button's frame, because a button can be
    // wider than its text. Converting it to the panel's coordinates makes both titles comparable
    // with each other and with the row's width.
    return button->titleLabel()->convertRectTo(button->titleLabel()->bounds(),
                                               tile_->readingsView.get());
  };
  const auto add = titleIn(tile_->readingsView->addReadingButton);
  const auto understand = titleIn(tile_->readingsView->understandYourReadingButton);
  const double rowWidth = tile_->readingsView->bounds().width();
  // The room left of the first title must match the room right of the second within 6 points. For
  // example, a left edge at 40 in a row 375 wide asks for a right edge between 329 and 341.
  EXPECT_NEAR(add.minX(), rowWidth - understand.maxX(), 6) << "the pair is centred";
  EXPECT_GT(understand.minX() - add.maxX(), 16) << "the titles stand apart";
  EXPECT_GT(rowWidth - understand.maxX(), 16) << "the right title keeps off the edge";
  draw("StandardTile");
  // Each value's box stands over the plot, clear of the average labels left of it.
  {
    auto& chart = *tile_->graphView->chartView;
    const auto plot = chart.viewPortHandler()->contentRect();
    const auto boxes = apptest::highlightedValueBoxes(chart);
    for (const auto& drawn : boxes)
      EXPECT_GE(drawn.box.minX(), plot.minX()) << "the box of " << drawn.value;
    // The loop above passes on an empty list, so the count is what proves that boxes were drawn at
    // all: two readings with a systolic and a diastolic value each make four.
    EXPECT_EQ(boxes.size(), 4u) << "two readings, two values each";
  }
  // Thirty hours before Monday 10:00 is Sunday 04:00. It is stored only now so that the checks
  // above see two readings and averages of 132 and 84; the move to the previous day then has to
  // load it.
  storeReading(kNow - 30 * 3600, 120, 80, 60);  // yesterday

  // The previous day through the day bar: its one reading.
  tile_->selectionView->previousDateAction();
  app().settle();
  EXPECT_EQ(tile_->viewModel->readings.size(), 1u);
  EXPECT_NE(tile_->selectionView->dateLabel->text(),
            vantaline::localized("activity_your_day_today"));
  EXPECT_EQ(countOf("DASHBOARD_PREVIOUS_READING_ACTION"), 1u);
  ASSERT_TRUE(tile_->viewModel->selectedReading) << "the latest reading of all time";
  // Moving to another day changes the graph's readings but not the panel's selection: 146 is
  // Monday's reading, while the graph now holds only Sunday's 120. The selection changes only with
  // the pick that follows.
  EXPECT_EQ(tile_->viewModel->selectedReading->systolic(), 146);

  // A reading picked on the graph becomes the panel's.
  tile_->graphViewDidSelect(tile_->viewModel->readings.front());
  EXPECT_EQ(tile_->viewModel->selectedReading->systolic(), 120);
}

// Needs no stored readings, since it checks only which graph type is set and which event is
// recorded, not what is plotted.
TEST_F(BloodPressureDashboardTileTest, TheSegmentsSwitchBetweenPulseAndBloodPressure) {
  showTile();
  auto& control = *tile_->selectionView->segmentControl;
  struct Case {
    int64_t segment;
    vantaline::GraphType shown;
    const char* action;
  };
  // Index 1 means blood pressure, while both 0 and 2 lead to pulse. The pulse action therefore
  // comes up twice in one test, which is why the loop compares with the count taken before each
  // change instead of with a fixed number.
  for (const auto& c : {Case{0, vantaline::GraphType::pulse, "DASHBOARD_PULSE_SEGMENT_ACTION"},
                        Case{1, vantaline::GraphType::bloodPressure, "DASHBOARD_BP_SEGMENT_ACTION"},
                        Case{2, vantaline::GraphType::pulse, "DASHBOARD_PULSE_SEGMENT_ACTION"}}) {
    SCOPED_TRACE(c.segment);
    const auto before = countOf(c.action);
    control.selectedSegmentIndex = c.segment;
    // The handler is called directly, without a tap, so that index 0 can be tried as well. The
    // count must rise by exactly one, so setting the index on the line above must not record the
    // action a second time.
    tile_->segmentedControlDidChange(control);
    EXPECT_EQ(tile_->graphView->graphViewType, c.shown);
    EXPECT_EQ(countOf(c.action), before + 1);
  }
}

// The switch above the graph speaks the app's language, as the rest of the tile does.
TEST_F(BloodPressureDashboardTileTest, TheSwitchNamesItsGraphsInTheAppsLanguage) {
  storeReading(kNow - 2 * 3600, 146, 92, 72);
  for (const std::string language : {"de-DE", "ar", "en-US"}) {
    SCOPED_TRACE(language);
    // Called on every pass, not just the Arabic one, so that the setting is switched off again
    // before the English pass. It and the app language are set before showTile(), because the tile
    // is created anew for each language.
    speakArabicLaidOut(language == "ar");
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    if (tile_)
      tile_->removeFromSuperview();
    showTile();
    const auto& control = *tile_->selectionView->segmentControl;
    std::vector<std::string> shown;
    for (const auto& button : control.buttons)
      shown.push_back(button->currentTitle());
    // The expected titles are looked up while the pass's language is active, so they change with
    // it. Comparing whole vectors also fixes the order, blood pressure before pulse, and the
    // number of buttons.
    EXPECT_EQ(shown, (std::vector<std::string>{vantaline::localized("def_blood_pressure"),
                                               vantaline::localized("def_pulse")}));
    // The word searched for is English, so the check makes sense only for the other languages.
    if (language != "en-US") {
      EXPECT_EQ(tile_->readingsView->readingDateTimeLabel->text().find("Last"), std::string::npos)
          << "the tile is not in English";
      draw("StandardTile-" + language);
    }
  }
  speakArabicLaidOut(false);
}

// Before the first reading the graph welcomes the user with its title and description whole, in
// every language, and a day without readings says so.
TEST_F(BloodPressureDashboardTileTest, TheWelcomeReadsWholeInEveryLanguage) {
  for (const std::string language : {"de-DE", "ar", "en-US"}) {
    SCOPED_TRACE(language);
    speakArabicLaidOut(language == "ar");
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    if (tile_)
      tile_->removeFromSuperview();
    showTile();
    // Whether a text is cut depends on the label's final size, so any pending layout is finished
    // before the labels are asked.
    tile_->layoutIfNeeded();
    const auto& empty = *tile_->graphView->noReadingsView;
    ASSERT_FALSE(empty.isHidden());
    ASSERT_FALSE(empty.welcomeView->isHidden());
    EXPECT_EQ(empty.welcomeTitleLabel->text(),
              vantaline::localized("def_welcome_no_readings_message"));
    EXPECT_FALSE(empty.welcomeTitleLabel->textIsCut()) << empty.welcomeTitleLabel->text();
    EXPECT_FALSE(empty.welcomeDescriptionLabel->text().empty());
    EXPECT_FALSE(empty.welcomeDescriptionLabel->textIsCut())
        << empty.welcomeDescriptionLabel->text();
    if (language == "de-DE")
      draw("StandardTile-Welcome-de-DE");
  }
  speakArabicLaidOut(false);
}

// The switch is one rounded panel: at each of its four corners the tile's white shows, whichever
// side is chosen, while the middle of either end is the panel's or the choice's colour.
TEST_F(BloodPressureDashboardTileTest, TheSwitchIsRoundedAtBothEnds) {
  showTile();
  auto& control = *tile_->selectionView->segmentControl;
  for (size_t chosen : {0u, 1u}) {
    SCOPED_TRACE(chosen);
    // A real tap, unlike the direct handler call in the segment test, because the drawn colours of
    // the chosen side are what matters here. Each side is chosen once, so both ends are seen in
    // both states.
    ASSERT_TRUE(app().tap(control.buttons.at(chosen)));
    app().settle();
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image) << image.error().description();
    // Views are measured in points and the picture in pixels, so each coordinate is multiplied by
    // the scale: at scale 2, the point 30 is pixel 60.
    const double scale = image->scale();
    const auto frame = control.convertRectTo(control.bounds(), nullptr);
    // Adds up the three colour channels of one pixel, so that a single number tells near white
    // from a tinted panel. The result is -1 when the picture has no such pixel.
    const auto at = [&](double x, double y) {
      auto p = image->pixel(int(x * scale), int(y * scale));
      return p ? int(p->red) + p->green + p->blue : -1;
    };
    // One point inside each corner of the frame lies outside the rounded curve, so the white
    // behind the switch must show: the sum has to exceed 750. A square corner would put the
    // panel's colour there.
    for (double x : {frame.minX() + 1, frame.maxX() - 1})
      for (double y : {frame.minY() + 1, frame.maxY() - 1})
        EXPECT_GT(at(x, y), 3 * 250) << "the corner at " << x << "," << y << " is filled";
    // Half way up, the curve no longer cuts the ends off, so four points in from either side the
    // panel itself must be hit, with a sum below 735. Without this, a switch that draws no panel
    // would pass the corner check.
    for (double x : {frame.minX() + 4, frame.maxX() - 4})
      EXPECT_LT(at(x, frame.midY()), 3 * 245) << "no panel at the end at " << x;
  }
}

TEST_F(BloodPressureDashboardTileTest, ExpandingTellsTheDashboardOnlyWhenThereIsOne) {
  storeReading(kNow - 600);
  showTile();
  // The graph's expand button reaches the tile.
  ASSERT_TRUE(app().tap(tile_->graphView->expandButton));
  // No delegate is set yet. The tile still goes to full screen and hides its panel, but neither a
  // dashboard call nor an analytics event results; the two checks below hold that rule.
  EXPECT_TRUE(tile_->readingsView->isHidden());
  EXPECT_TRUE(tile_->isGraphInFullScreen);
  EXPECT_EQ(countOf("DASHBOARD_EXPAND_GRAPH_ACTION"), 0u);
  EXPECT_TRUE(dashboard_->calls.empty());
  tile_->graphViewDidCollapse();
  EXPECT_FALSE(tile_->isGraphInFullScreen);
  EXPECT_FALSE(tile_->readingsView->isHidden());

  // The tile holds its delegate weakly, so the fixture's dashboard_ is what keeps it alive for the
  // calls that follow.
  tile_->delegate = dashboard_;
  tile_->graphViewDidExpand();
  tile_->graphViewDidCollapse();
  EXPECT_EQ(dashboard_->calls, (std::vector<std::string>{"expand", "collapse"}));
  // One, although the graph was expanded twice in this test: the first time there was no delegate,
  // and so no event.
  EXPECT_EQ(countOf("DASHBOARD_EXPAND_GRAPH_ACTION"), 1u);
  EXPECT_EQ(countOf("DASHBOARD_COLLAPSE_GRAPH_ACTION"), 1u);
}

TEST_F(BloodPressureDashboardTileTest, APhoneInLandscapeHidesThePanel) {
  showTile();
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  // layoutIfNeeded() acts only when a layout is pending. Marking the tile first makes the pass run
  // even if the rotation left its size as it was, so the tile can react to the new orientation.
  tile_->setNeedsLayout();
  tile_->layoutIfNeeded();
  EXPECT_TRUE(tile_->readingsView->isHidden());
  // In landscape the graph takes all the height the day bar leaves, instead of the fixed 200
  // points of portrait. Turning back must restore both the 200 and the panel.
  EXPECT_EQ(tile_->graphViewHeightConstant->constant(),
            tile_->bounds().height() - tile_->selectionView->bounds().height());
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  tile_->setNeedsLayout();
  tile_->layoutIfNeeded();
  EXPECT_FALSE(tile_->readingsView->isHidden());
  EXPECT_EQ(tile_->graphViewHeightConstant->constant(), 200);
}

}  // namespace
}  // namespace apptest::bpdashboardtile

namespace apptest::bpdashboardtile {
namespace {

using vantaline::BloodPressureDashboardBaseView;
using vantaline::BloodPressureTileVariant;
using vantaline::VitalBPDashboardView;

// Needs no started app, since the variant is worked out from the configuration passed in alone.
TEST(BloodPressureTileVariantTest, TheRegionsFlagsChooseTheVariant) {
  struct Case {
    const char* name;
    platform::Dictionary display;
    bool compressed;
    BloodPressureTileVariant variant;
  };
  const platform::Dictionary extended{{"BLOODPRESSURE", platform::Value("EXTENDED")}};
  const platform::Dictionary standard{{"BLOODPRESSURE", platform::Value("STANDARD")}};
  // The rows fix the precedence. The symptoms flag wins even over an extended layout; without it
  // the layout decides, and a missing dashboard section counts as standard. Compressed yields no
  // tile at all, although its dictionary says standard.
  const Case cases[] = {
      {"symptoms whatever the layout",
       {{"SYMPTOMS_FEATURE", platform::Value(true)},
        {"DASHBOARD_FEATURE", platform::Value(extended)}},
       false,
       BloodPressureTileVariant::symptoms},
      {"extended",
       {{"DASHBOARD_FEATURE", platform::Value(extended)}},
       false,
       BloodPressureTileVariant::latestReading},
      {"standard",
       {{"DASHBOARD_FEATURE", platform::Value(standard)}},
       false,
       BloodPressureTileVariant::standard},
      {"no dashboard section", {}, false, BloodPressureTileVariant::standard},
      {"compressed",
       {{"DASHBOARD_FEATURE", platform::Value(standard)}},
       true,
       BloodPressureTileVariant::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vantaline::RegionAppDisplaySettingsConfiguration configuration(c.display);
    // Compressed is set on the finished configuration object rather than in the dictionary, so it
    // replaces the value read from the region's data.
    if (c.compressed)
      configuration.dashboardFeatures.bloodPressure = vantaline::FeatureType::COMPRESSED;
    EXPECT_EQ(BloodPressureDashboardBaseView::variantFor(configuration), c.variant);
  }
}

// The tile as the dashboard's archive makes it, in the started app's regions.
TEST_F(BloodPressureDashboardTileTest, TheBaseViewPicksTheStandardTileOnceAndForwards) {
  storeReading(kNow - 600, 133, 85);
  // Builds the base view directly instead of calling showTile(), so tile_ stays null in this test.
  // The standard tile is reached through the base view's bpView.
  auto base = BloodPressureDashboardBaseView::create(platform::ui::Rect(0, 20, 375, 520));
  dashboard_->view()->addSubview(base);
  app().settle();
  ASSERT_EQ(base->variant(), BloodPressureTileVariant::standard);
  auto standard = std::dynamic_pointer_cast<BloodPressureDashboardView>(base->bpView);
  ASSERT_TRUE(standard);
  EXPECT_EQ(countOf("BP_DASHBOARD_SCREEN"), 1u);
  EXPECT_EQ(standard->frame().size.width, 375);
  // One call on the base view must reach two places, the tile and the panel inside it. The tap on
  // the add button below depends on the second.
  base->setDashboardDelegate(dashboard_);
  EXPECT_EQ(standard->delegate.lock(), dashboard_);
  EXPECT_EQ(standard->readingsView->delegate.lock(), dashboard_);
  ASSERT_TRUE(app().tap(standard->readingsView->addReadingButton));
  EXPECT_EQ(dashboard_->calls, std::vector<std::string>{"add"});
  // Stored while the tile is already showing, so only the reload can bring it in. The older
  // reading has 133, which makes 141 proof of a fresh load.
  storeReading(kNow - 60, 141, 88);
  base->reloadView(true);
  ASSERT_TRUE(standard->viewModel->latestReading);
  EXPECT_EQ(standard->viewModel->latestReading->systolic(), 141);
  // Spacing and symptom upload belong to the symptoms variant only.
  base->updateSegmentSpacing();
  // No expectation follows these two calls: they only have to return normally while the standard
  // tile is in place.
  base->uploadChangedSymptoms();
}

}  // namespace
}  // namespace apptest::bpdashboardtile

namespace apptest::bpdashboardtile {
namespace {

// Screen and delegate in one, for the tile whose first page shows the latest reading. The page
// keeps only a weak reference to it, so the fixture has to hold it for as long as calls are
// expected.
class RecordingLatestDashboard : public platform::ui::ViewController,
                                 public vantaline::BloodPressureLatestReadingViewDelegate {
 public:
  std::vector<std::string> calls;
  void showAddReading() override { calls.push_back("add"); }
  void openDiary(const BloodPressure&) override { calls.push_back("diary"); }
  void showUnderstandReadings() override { calls.push_back("understand"); }
  void showMorningEveningPopUp() override { calls.push_back("morning"); }
  void showIrregularHeartbeatAlert() override { calls.push_back("ihb"); }
  void bloodPressureTileDidReload() override { calls.push_back("reloaded"); }
};

// The shipped regions offer symptoms: the tile with the symptoms page.
class SymptomsTileTest : public BPDashboardAppTest {
 protected:
  void SetUp() override {
    BPDashboardAppTest::SetUp();
    // Unlike the standard tile's fixture, this sets no altered resources before the launch, so the
    // region's settings apply as shipped.
    launch("US");
    dashboard_ = std::make_shared<RecordingLatestDashboard>();
    delegate_->window()->setRootViewController(dashboard_);
    app().settle();
  }
  void TearDown() override {
    base_.reset();
    dashboard_.reset();
    BPDashboardAppTest::TearDown();
  }
  // Goes through the base view, so the region's settings choose the tile. If they choose another
  // variant the cast gives null, which is why callers assert the result before using it. The base
  // view stays in base_ for reloads and uploads.
  std::shared_ptr<VitalBPDashboardView> showTile() {
    base_ = BloodPressureDashboardBaseView::create(platform::ui::Rect(0, 20, 375, 640));
    dashboard_->view()->addSubview(base_);
    base_->setDashboardDelegate(dashboard_);
    app().settle();
    return std::dynamic_pointer_cast<VitalBPDashboardView>(base_->bpView);
  }
  size_t countOf(const std::string& name) const {
    const auto names = eventNames();
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
  }

  std::shared_ptr<RecordingLatestDashboard> dashboard_;
  std::shared_ptr<BloodPressureDashboardBaseView> base_;
};

TEST_F(SymptomsTileTest, TheSymptomsPageSwitchesAndReloadsKeepItsSegment) {
  storeReading(kNow - 600, 128, 84);
  auto tile = showTile();
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->bpDashboardView->delegate.lock(), dashboard_);
  EXPECT_FALSE(tile->bpDashboardView->isHidden());
  EXPECT_TRUE(tile->symptomsView->isHidden());
  ASSERT_EQ(tile->segmentedControl->buttons.size(), 2u);
  EXPECT_EQ(tile->segmentedControl->buttons[1]->currentTitle(),
            vantaline::localized("symptoms_title"));

  ASSERT_TRUE(app().tap(tile->segmentedControl->buttons[1]));
  EXPECT_TRUE(tile->bpDashboardView->isHidden());
  EXPECT_FALSE(tile->symptomsView->isHidden());
  EXPECT_EQ(countOf("BP_LAST_SYMPTOMS_ACTION"), 1u);
  EXPECT_EQ(countOf("DASHBOARD_SYMPTOMS_SCREEN"), 1u);
  // Both page titles read on the tile, the chosen one over its underline.
  for (const auto& finding : platform::ui::auditViews({tile->segmentedControl}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::contrast)
        << finding.view << ": " << finding.detail;
  draw("SymptomsPage");

  // Stored while the symptoms page is in front. The reload must fetch it for the hidden page and
  // still leave the user on symptoms.
  storeReading(kNow - 60, 150, 95);
  base_->reloadView(true);
  // The selected index counts from one while the button list counts from zero: buttons[1] gives 2
  // here, and buttons[0] gives 1 further down.
  EXPECT_EQ(tile->segmentedControl->selectedIndex(), 2);
  ASSERT_TRUE(tile->bpDashboardView->viewModel->latestReading);
  EXPECT_EQ(tile->bpDashboardView->viewModel->latestReading->systolic(), 150)
      << "the latest-reading page reloads behind the symptoms";

  ASSERT_TRUE(app().tap(tile->segmentedControl->buttons[0]));
  EXPECT_FALSE(tile->bpDashboardView->isHidden());
  EXPECT_EQ(countOf("BP_LAST_READING_VIEW_ACTION"), 1u);
  base_->reloadView(false);
  EXPECT_EQ(tile->segmentedControl->selectedIndex(), 1);

  // Sets the changed mark by hand instead of picking a symptom. The upload must clear it, which
  // also shows that the base view passes the call on to the symptoms page.
  tile->symptomsView->isSymptomsUpdated = true;
  base_->uploadChangedSymptoms();
  EXPECT_FALSE(tile->symptomsView->isSymptomsUpdated);
}

TEST_F(SymptomsTileTest, AnAutomaticTutorialStartsOncePerPageAndHelpAlways) {
  auto tile = showTile();
  ASSERT_TRUE(tile);
  int latestSteps = 0;
  int symptomSteps = 0;
  // Each start of a page's tutorial reaches its observer, so the counters tell starts apart by
  // page. Assigning the listener replaces whichever one was set before.
  tile->bpDashboardView->viewModel->tutorialOverlayObserver.listener = [&](const auto&) {
    ++latestSteps;
  };
  tile->symptomsView->viewModel.tutorialOverlayObserver.listener = [&](const auto&) {
    ++symptomSteps;
  };
  auto defaults = platform::UserDefaults::standard();
  // Despite the key's wording, true means that the automatic tutorial has had its turn: the data
  // request below then starts nothing, while a help request starts it regardless. The symptoms
  // page has a key of its own that works the same way.
  defaults->setBool(true, "showForBPDashboard");
  tile->showTutorial(vantaline::TutorialFetchType::data);
  EXPECT_EQ(latestSteps, 0);
  tile->showTutorial(vantaline::TutorialFetchType::help);
  EXPECT_EQ(latestSteps, 1);
  EXPECT_EQ(tile->bpDashboardView->tutorialFetchType, vantaline::TutorialFetchType::help);

  defaults->setBool(true, "showForSymptomsView");
  // Marks one symptom as selected so that the list of unselected ones, checked below, must be one
  // shorter than the available ones: with ten available, nine. at() throws if there are none.
  tile->symptomsView->viewModel.availableSymptoms.at(0).selected = true;
  ASSERT_TRUE(app().tap(tile->segmentedControl->buttons[1]));  // starts the automatic one
  EXPECT_EQ(symptomSteps, 0);
  tile->showTutorial(vantaline::TutorialFetchType::help);
  EXPECT_EQ(symptomSteps, 1);
  EXPECT_EQ(tile->symptomsView->tutorialFetchType, vantaline::TutorialFetchType::help);
  const auto& unselected = vantaline::SymptomsDashboardTutorialManager::shared().unselectedSymptoms;
  ASSERT_TRUE(unselected);
  EXPECT_EQ(unselected->size(), tile->symptomsView->viewModel.availableSymptoms.size() - 1);
  app().settle();

  // The tile's overlay removal clears the card's flag.
  tile->showTutorial(vantaline::TutorialFetchType::help);
  ASSERT_TRUE(app().tap(tile->segmentedControl->buttons[0]));
  // The flag is raised by hand, after switching back to the first page, so that the removal has
  // something to clear. Afterwards neither the flag nor an overlay view may remain on the card.
  tile->bpDashboardView->bpDashboardReadingView->isTutorialShown = true;
  tile->removeTutorialOverlay();
  EXPECT_FALSE(tile->bpDashboardView->bpDashboardReadingView->isTutorialShown);
  EXPECT_FALSE(tile->bpDashboardView->bpDashboardReadingView->tutorialOverlayView);
}

// A region without the symptom feature starts no tutorial from the symptoms tile.
TEST_F(BloodPressureDashboardTileTest, WithoutTheSymptomFeatureTheSymptomsTileStartsNoTutorial) {
  // Created directly, because in this region the base view would choose the standard tile. This
  // shows that the symptoms tile checks the feature itself.
  auto tile = VitalBPDashboardView::create(platform::ui::Rect(0, 20, 375, 640));
  dashboard_->view()->addSubview(tile);
  int steps = 0;
  tile->bpDashboardView->viewModel->tutorialOverlayObserver.listener = [&](const auto&) {
    ++steps;
  };
  // Help is the request that ignores the already-shown marks, so a count of zero can't be put down
  // to one of them.
  tile->showTutorial(vantaline::TutorialFetchType::help);
  EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace apptest::bpdashboardtile
