// The ESH and JSH guideline explanation screens on the app as `vantaline` starts it (virtual
// clock, web service stand-in on loopback): the shipped categories with the disclaimer, what a
// malformed table leaves, the category row's texts and colours, and the side margins on a tablet.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/dashboard/UnderstandBPReadingsViewControllers.h"
#include "vitals/bloodpressure/dashboard/UnderstandReadingCells.h"
#include "vitals/bloodpressure/education/UnderstandAHABPReadingsViewController.h"

namespace apptest::bpguidelinescreens {
namespace {

using vantaline::localized;
using vantaline::UnderstandESHBPReadingsViewController;
using vantaline::UnderstandGuidelineReadingsViewController;
using vantaline::UnderstandJSHBPReadingsViewController;
using vantaline::UnderstandReadingCell;
using vantaline::UnderstandReadingInfoCell;

// The fixture for these tests runs the whole app and reads the views it lays out. A test prepares
// whatever the launch has to find, such as a replaced table or a tablet harness, then calls
// start() and then open(), which needs the window of the launched delegate. The checks read the
// opened screen and its table cells directly. TearDown undoes what the steps left in process-wide
// objects.
class BloodPressureGuidelineScreensTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    navigation_.reset();
    delegate_.reset();
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }
  // The country is selected before the launch, so the app comes up with GB already chosen. A test
  // that wants another region has to load it after this call.
  void start() {
    selectCountry("GB");
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
  }
  // The History storyboard's scene pushed over a plain screen.
  template <class Screen>
  std::shared_ptr<Screen> open(const std::string& identifier) {
    auto screen = platform::ui::Storyboard::named("History")->instantiate<Screen>(identifier);
    // An ASSERT cannot be used in a function that returns a value, so a failed lookup is only
    // recorded here and callers check the returned pointer themselves.
    EXPECT_TRUE(screen) << identifier;
    navigation_ = std::make_shared<platform::ui::NavigationController>();
    navigation_->setViewControllers({std::make_shared<vantaline::BaseViewController>(), screen},
                                    false);
    delegate_->window()->setRootViewController(navigation_);
    settleRunLoop(app(), 1);
    return screen;
  }
  // A copy of the shipped resources whose ESH table holds `contents`.
  void withESHTable(const std::string& contents) {
    // The empty callback leaves the dictionary it is handed as it is, so the ESH table is the one
    // thing this helper rewrites.
    const auto folder = shippedResourcesWithRegion("bp-guidelines", [](platform::Dictionary&) {},
                                                   {"UnderstandESHBPReadings.plist"});
    // A failed write ends this helper only, before the resource root is switched; the calling test
    // carries on with the failure recorded.
    ASSERT_TRUE(platform::files::writeTextAtomically(
        (folder / "UnderstandESHBPReadings.plist").string(), contents));
    platform::Bundle::setResourceRoot(folder);
  }
  // Saves the current screen as a picture in the gallery folder beside the fixtures, for example
  // BPDashboard-ESHGuidelines.png. Nothing is compared with an earlier picture; the check fails
  // only when the snapshot cannot be written.
  static void draw(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("BPDashboard-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }

  // Null until start() runs, and held for the rest of the test because open() reaches the window
  // through it.
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  // Replaced by each open(), so a test that loops over several tables gets a fresh stack each
  // time.
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(BloodPressureGuidelineScreensTest, ESHScreenShowsTheShippedCategoriesAndTheDisclaimer) {
  start();
  auto screen =
      open<UnderstandESHBPReadingsViewController>("UnderstandESHBPReadingsViewController");
  ASSERT_TRUE(screen && screen->tableViewUnderstandYourReadings);
  auto& table = *screen->tableViewUnderstandYourReadings;
  EXPECT_EQ(screen->title(), localized("def_understanding_your_reading"));
  ASSERT_EQ(screen->understandReadings.size(), 7u);
  // Seven categories and one closing disclaimer row, so the categories take rows 0 to 6 and the
  // disclaimer row 7.
  ASSERT_EQ(table.numberOfRowsInSection(0), 8);

  auto first = std::dynamic_pointer_cast<UnderstandReadingCell>(table.cellForRow({0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->statusValueLabel->text(),
            localized("understand_esh_bp_readings_status_optimal"));
  EXPECT_EQ(first->systolicValueLabel->text(), "<120");
  EXPECT_EQ(first->statusCombinationLabel->text(), "");
  EXPECT_EQ(first->systolicView->backgroundColor(), vantaline::colorFromHexString("#008558", 1));
  // The status box has the same colour as the value box, but at an opacity of 0.15 instead of 1.
  EXPECT_EQ(first->statusView->backgroundColor(), vantaline::colorFromHexString("#008558", 0.15));
  // The elements are weak references, hence lock(). They are read out from the category to the
  // diastolic value, so the order of the list is part of what is checked.
  ASSERT_EQ(first->accessibilityElements.size(), 4u);
  EXPECT_EQ(first->accessibilityElements[0].lock(), first->statusValueLabel);
  EXPECT_EQ(first->accessibilityElements[3].lock(), first->diastolicValueLabel);
  // A stage goes on the status's second line.
  auto grade = std::dynamic_pointer_cast<UnderstandReadingCell>(table.cellForRow({0, 3}));
  ASSERT_TRUE(grade);
  EXPECT_EQ(grade->statusValueLabel->text(),
            localized("understand_esh_bp_readings_status_hypertension") + "\n" +
                localized("understand_esh_bp_readings_stage_grade_1"));
  // The spoken range puts the localized joining word between the two bounds, 140 and 159.
  EXPECT_EQ(grade->systolicValueLabel->accessibilityLabel,
            "140" + localized("def_to_label") + "159");

  auto info = std::dynamic_pointer_cast<UnderstandReadingInfoCell>(table.cellForRow({0, 7}));
  ASSERT_TRUE(info);
  // The ESH disclaimer is two localized messages with a blank line between them.
  EXPECT_EQ(info->disclaimerMessageLabel->text(),
            localized("understand_reading_disclaimer_message_esh") + "\n\n" +
                localized("understand_reading_disclaimer_message_esh_two"));
  // In English every line of it starts at the table's left edge.
  const auto& footnote = *info->disclaimerMessageLabel;
  // Both rectangles are converted with a null target, so the table's edge and the text lines are
  // compared in the same window coordinates even though they sit in different cells.
  const auto tableLeft = first->statusView->convertRectTo(first->statusView->bounds(), nullptr);
  // Rectangles narrower than 1 are passed over: a blank line, like the one between the two
  // messages, has no text whose start could be checked.
  for (const auto& line : footnote.textRangeRects(0, footnote.text().size()))
    if (line.width() >= 1) {
      EXPECT_NEAR(footnote.convertRectTo(line, nullptr).minX(), tableLeft.minX(), 1);
    }
  // A phone keeps no side margin; the legend and the table are the screen's elements in order.
  for (const auto& constraint : screen->spaceConstraints)
    EXPECT_EQ(constraint->constant(), 0);
  ASSERT_EQ(screen->accessibilityElements.size(), 5u);
  EXPECT_EQ(screen->accessibilityElements[0].lock(), screen->systolicLabel);
  EXPECT_EQ(screen->accessibilityElements[4].lock(), screen->tableViewUnderstandYourReadings);
  // This is the phone's answer; the tablet test expects the opposite from the same screen.
  EXPECT_FALSE(screen->shouldAutorotate());
  draw("ESHGuidelines");
}

// Every guideline table, in the languages whose joining words are longest: every range reads
// against its category's colour, the captions against the legend, each heading stands over its
// own value column, and the joining words and ranges keep clear of the boxes' edges.
TEST_F(BloodPressureGuidelineScreensTest, TablesReadAndTheirHeadingsStandOverTheirColumns) {
  start();
  struct Table {
    const char* identifier;
    const char* language;
  };
  const Table tables[] = {{"UnderstandESHBPReadingsViewController", "en-US"},
                          {"UnderstandAHABPReadingsViewController", "en-US"},
                          {"UnderstandAHABPReadingsViewController", "de-DE"},
                          {"UnderstandAHABPReadingsViewController", "ja"},
                          {"UnderstandJSHBPReadingsViewController", "ja"},
                          {"UnderstandAHABPReadingsViewController", "ar"}};
  for (const auto& table : tables) {
    SCOPED_TRACE(std::string(table.identifier) + " " + table.language);
    // The language is set before open(), so that the new screen and its cells are built with that
    // language's texts.
    vantaline::RegionSettingsManager::shared().setAppLanguage(table.language);
    auto screen = open<UnderstandGuidelineReadingsViewController>(table.identifier);
    ASSERT_TRUE(screen && screen->tableViewUnderstandYourReadings && screen->systolicLabel &&
                screen->diastolicLabel);
    // The audit may report other kinds of finding too; only contrast findings fail this test.
    for (const auto& finding : platform::ui::auditScreen())
      EXPECT_NE(finding.kind, platform::ui::AuditKind::contrast)
          << finding.view << ": " << finding.detail;
    // The first row stands for the column positions of the whole table in the heading checks
    // below.
    auto row = std::dynamic_pointer_cast<UnderstandReadingCell>(
        screen->tableViewUnderstandYourReadings->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    auto centreX = [](const platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), nullptr).midX();
    };
    EXPECT_NEAR(centreX(*screen->systolicLabel), centreX(*row->systolicView), 1);
    EXPECT_NEAR(centreX(*screen->upperNumberLabel), centreX(*row->systolicView), 1);
    EXPECT_NEAR(centreX(*screen->diastolicLabel), centreX(*row->diastolicView), 1);
    EXPECT_NEAR(centreX(*screen->lowerNumberLabel), centreX(*row->diastolicView), 1);
    // The two captions read as two, not one line running across both columns.
    auto inWindow = [](const platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), nullptr);
    };
    // The gap is measured from the right edge of the upper caption to the left edge of the lower
    // one. It therefore also requires the lower caption to stand on the right in each language
    // listed, Arabic included.
    EXPECT_GE(
        inWindow(*screen->lowerNumberLabel).minX() - inWindow(*screen->upperNumberLabel).maxX(),
        12);
    // A joining word ("and", "or") stands between its row's two ranges, not under the category.
    const auto rows = screen->understandReadings.size();
    // The count comes from the readings and not from the table, whose last row is the disclaimer
    // and would fail the cast below.
    for (size_t i = 0; i < rows; ++i) {
      auto cell = std::dynamic_pointer_cast<UnderstandReadingCell>(
          screen->tableViewUnderstandYourReadings->cellForRow({0, static_cast<int>(i)}));
      ASSERT_TRUE(cell);
      const auto box = cell->systolicView->bounds();
      for (const auto& range : {cell->systolicValueLabel, cell->diastolicValueLabel}) {
        // Fitting at the label's own width with almost unlimited height gives the height the
        // wrapped text needs. It must leave at least 8 of the box's height free.
        EXPECT_LE(range->sizeThatFits({range->frame().width(), 1e6}).height, box.height() - 8)
            << range->text() << " stays inside its box";
        // A range of one word ("135-144") shows at its full size with room on both sides.
        if (range->text().find_first_of(" \n") == std::string::npos) {
          // With no width limit this is the text's natural width at full size. A box 80 wide, for
          // instance, allows up to 68, which leaves 6 on each side of a centred range.
          EXPECT_LE(range->sizeThatFits({1e6, 1e6}).width, box.width() - 12) << range->text();
        }
      }
      // The category name stands level with its row's ranges, in the middle of its box.
      const auto name = inWindow(*cell->statusValueLabel);
      EXPECT_NEAR(name.midY(), inWindow(*cell->statusView).midY(), 1)
          << cell->statusValueLabel->text();
      // A row without a joining word, such as the first ESH row, has nothing to place between its
      // boxes; its range and name checks have already run.
      if (cell->statusCombinationLabel->text().empty())
        continue;
      SCOPED_TRACE(cell->statusCombinationLabel->text());
      const auto word = inWindow(*cell->statusCombinationLabel);
      const auto systolic = inWindow(*cell->systolicView);
      const auto diastolic = inWindow(*cell->diastolicView);
      // Which box comes first is taken from the actual positions, so the checks below hold whether
      // the systolic column is on the left or on the right.
      const auto& leading = systolic.minX() < diastolic.minX() ? systolic : diastolic;
      const auto& trailing = systolic.minX() < diastolic.minX() ? diastolic : systolic;
      // The label may touch the box exactly; the 0.01 absorbs floating-point rounding in the
      // converted coordinates.
      EXPECT_GE(word.minX() + 0.01, leading.maxX());
      EXPECT_LE(word.maxX(), trailing.minX() + 0.01);
      EXPECT_GE(word.minY(), systolic.minY());
      EXPECT_LE(word.maxY(), systolic.maxY());
      // The word, centred in its column, on one line and clear of both boxes.
      const auto drawn = cell->statusCombinationLabel->sizeThatFits({1e6, 1e6});
      // The natural height without a width limit is that of the unwrapped word, so a label of any
      // other height would mean wrapped or cut text.
      EXPECT_EQ(drawn.height, word.height()) << "the word shows whole, on one line";
      // The label can be wider than its text, so the drawn edges are worked out from the centre. A
      // word 30 wide centred at 100 starts at 85, and the leading box may then end at 79 at the
      // latest.
      EXPECT_GE(word.midX() - drawn.width / 2 - leading.maxX(), 6);
      EXPECT_GE(trailing.minX() - (word.midX() + drawn.width / 2), 6);
    }
    if (std::string(table.language) == "de-DE")
      draw("AHAGuidelines-de");
  }
  // The settings manager is shared, so the last language of the loop would otherwise stay in
  // force.
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(BloodPressureGuidelineScreensTest, AMalformedTableLeavesTheDisclaimerAlone) {
  struct Case {
    const char* name;
    const char* contents;
  };
  // The third case starts with a valid, empty dictionary: a single element of another type is
  // enough to discard the whole table, not just that element.
  const Case cases[] = {
      {"empty array", "<plist version=\"1.0\"><array/></plist>"},
      {"dictionary root",
       "<plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>"},
      {"non-dictionary element",
       "<plist version=\"1.0\"><array><dict/><string>x</string></array></plist>"},
      {"not a property list", "not a property list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    withESHTable(c.contents);
    // The table is read without launching the app. Each case has set its own resource root just
    // before, so what is read must come from that root.
    EXPECT_TRUE(
        UnderstandGuidelineReadingsViewController::readings("UnderstandESHBPReadings").empty());
  }
  // The second half puts an empty table through the real screen. It is in place before the launch,
  // so neither the launch nor the screen sees the shipped one.
  withESHTable("<plist version=\"1.0\"><array/></plist>");
  start();
  auto screen =
      open<UnderstandESHBPReadingsViewController>("UnderstandESHBPReadingsViewController");
  ASSERT_TRUE(screen && screen->tableViewUnderstandYourReadings);
  // No categories plus the disclaimer makes one row, so the disclaimer moves up to row 0.
  ASSERT_EQ(screen->tableViewUnderstandYourReadings->numberOfRowsInSection(0), 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<UnderstandReadingInfoCell>(
      screen->tableViewUnderstandYourReadings->cellForRow({0, 0})));
}

// The JSH screen lists the bands the JSH readings are classified by, each in the colour and with
// the category text a reading of that band gets; its disclaimer row is left as built.
TEST_F(BloodPressureGuidelineScreensTest, JSHScreenShowsTheJSHBandsAndLeavesItsDisclaimerAsBuilt) {
  start();
  // start() selects GB, so the Japanese settings have to be loaded after it and before the screen
  // is opened.
  vantaline::RegionSettingsManager::shared().loadRegionSettings("JP");
  vantaline::RegionSettingsManager::shared().setAppLanguage("ja");
  auto screen =
      open<UnderstandJSHBPReadingsViewController>("UnderstandJSHBPReadingsViewController");
  ASSERT_TRUE(screen && screen->tableViewUnderstandYourReadings);
  auto& table = *screen->tableViewUnderstandYourReadings;
  ASSERT_EQ(screen->understandReadings.size(), 3u);
  ASSERT_EQ(table.numberOfRowsInSection(0), 4);
  struct Band {
    int64_t systolic;
    int64_t diastolic;
    const char* range;
  };
  // The systolic values sit at or inside the band limits: 134 is the last below 135, 140 lies
  // within 135-144 and 145 is the first of the top band. The diastolic values fall from 84 to 80
  // to 70, so only the systolic value can move a reading into a higher band.
  const Band bands[] = {{134, 84, "<135"}, {140, 80, "135-144"}, {145, 70, "≥145"}};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    auto cell = std::dynamic_pointer_cast<UnderstandReadingCell>(table.cellForRow({0, row}));
    ASSERT_TRUE(cell);
    vantaline::BloodPressure reading;
    reading.setSystolic(bands[row].systolic);
    reading.setDiastolic(bands[row].diastolic);
    EXPECT_EQ(cell->systolicView->backgroundColor(), reading.classificationColor());
    const std::string category =
        vantaline::BloodPressureDataManager::shared().categoryText(reading);
    // rfind with position 0 matches only at the very start, so this is a prefix test: the cell may
    // add a stage on a second line after the category text.
    EXPECT_EQ(cell->statusValueLabel->text().rfind(category, 0), 0u)
        << cell->statusValueLabel->text() << " / " << category;
    EXPECT_EQ(cell->systolicValueLabel->text(), bands[row].range);
  }
  auto info = std::dynamic_pointer_cast<UnderstandReadingInfoCell>(table.cellForRow({0, 3}));
  ASSERT_TRUE(info);
  // The disclaimer row is still present and of the same cell type, but its label holds no text.
  EXPECT_EQ(info->disclaimerMessageLabel->text(), "");
  // This audit is limited to the screen's own view and fails only on text that is cut off.
  for (const auto& finding : platform::ui::auditViews({screen->view()}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText)
        << finding.view << ": " << finding.detail;
  draw("UnderstandJSH-ja");
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(BloodPressureGuidelineScreensTest, RangeAndStatusTexts) {
  // A range with line breaks shows its first two non-empty pieces, digits in bold.
  const auto split = UnderstandReadingCell::valueText("\nless than\n120\nextra");
  // The text splits into an empty piece, "less than", "120" and "extra". The empty one is dropped
  // and the next two are kept, so "extra" does not appear.
  EXPECT_EQ(split.string(), "less than\n120");
  const auto whole = UnderstandReadingCell::valueText("120-129");
  EXPECT_EQ(whole.string(), "120-129");
  // A lone piece after a break is shown without failing.
  EXPECT_EQ(UnderstandReadingCell::valueText("\n130\n").string(), "130");
  // An empty stage adds no line break, so the status does not end in a blank second line.
  EXPECT_EQ(UnderstandReadingCell::statusText("Normal", "").string(), "Normal");
  EXPECT_EQ(UnderstandReadingCell::statusText("Hypertension", "Grade 2").string(),
            "Hypertension\nGrade 2");

  // Keys that are no text count as absent: the boxes keep their colours.
  UnderstandReadingCell cell;
  // Taken before configure() so that the comparison is with the colour a newly built cell has.
  const auto before = cell.systolicView->backgroundColor();
  // The colour is a number where text is expected, and there is no range at all, while the status
  // and the joining word are valid. One unusable key must not stop the others from being shown.
  cell.details = platform::Dictionary{{"color", platform::Value(int64_t{3})},
                                      {"status", platform::Value("Normal")},
                                      {"combination", platform::Value("and")}};
  cell.configure();
  EXPECT_EQ(cell.systolicView->backgroundColor(), before);
  EXPECT_EQ(cell.statusCombinationLabel->text(), "and");
  // Without a systolic range the spoken label is empty, with no joining word left standing alone.
  EXPECT_EQ(cell.systolicValueLabel->accessibilityLabel, "");
}

TEST_F(BloodPressureGuidelineScreensTest, TabletKeepsSixteenAndAHalfPercentFreeOnEachSide) {
  // The tablet harness has to be in place before start(), so that the app is launched on the
  // tablet.
  harness_.reset();
  harness_.emplace("tablet");
  platform::ui::Screen::main().setOrientation(platform::ui::InterfaceOrientation::landscapeLeft);
  // 168.96 is 16.5 percent of 1024. The margin depends on the screen alone here, since the app has
  // not been launched yet.
  EXPECT_NEAR(UnderstandGuidelineReadingsViewController::sideMargin(), 168.96, 1e-9);
  start();
  auto screen =
      open<UnderstandESHBPReadingsViewController>("UnderstandESHBPReadingsViewController");
  ASSERT_TRUE(screen);
  // Marking the view and laying it out at once makes a full layout pass run before the constraint
  // constants are read.
  screen->view()->setNeedsLayout();
  screen->view()->layoutIfNeeded();
  // With no constraints the loop below would pass without checking anything.
  ASSERT_FALSE(screen->spaceConstraints.empty());
  for (const auto& constraint : screen->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 168.96, 1e-9);
  EXPECT_TRUE(screen->shouldAutorotate());
  // The orientation belongs to the shared main screen, so it is turned back for whatever runs
  // next.
  platform::ui::Screen::main().setOrientation(platform::ui::InterfaceOrientation::portrait);
}

// On a tablet the category column is wide: a name breaks onto a second line only where it runs
// out of room, so a name without a stage that fits the column stands on one line, as "Normal"
// does.
TEST_F(BloodPressureGuidelineScreensTest, OnATabletACategoryNameBreaksOnlyWhereItRunsOutOfRoom) {
  harness_.reset();
  harness_.emplace("tablet");
  start();
  struct Table {
    const char* identifier;
    const char* language;
  };
  const Table tables[] = {{"UnderstandAHABPReadingsViewController", "en-US"},
                          {"UnderstandAHABPReadingsViewController", "de-DE"},
                          {"UnderstandAHABPReadingsViewController", "ar"},
                          {"UnderstandAHABPReadingsViewController", "ja"},
                          {"UnderstandESHBPReadingsViewController", "en-US"},
                          {"UnderstandESHBPReadingsViewController", "de-DE"}};
  for (const auto& table : tables) {
    SCOPED_TRACE(std::string(table.identifier) + " " + table.language);
    vantaline::RegionSettingsManager::shared().setAppLanguage(table.language);
    auto screen = open<UnderstandGuidelineReadingsViewController>(table.identifier);
    ASSERT_TRUE(screen && screen->tableViewUnderstandYourReadings);
    // Zero means that no reference height has been taken yet. It starts afresh for each table,
    // because line heights can differ between languages.
    double oneLine = 0;
    for (size_t i = 0; i < screen->understandReadings.size(); ++i) {
      // asString() gives a null pointer when there is no text, so a missing stage and an empty one
      // are treated alike. Rows with a stage are left out because the stage takes a second line by
      // design.
      const auto* stage = screen->understandReadings[i].get("stage").asString();
      if (stage && !stage->empty())
        continue;
      auto cell = std::dynamic_pointer_cast<UnderstandReadingCell>(
          screen->tableViewUnderstandYourReadings->cellForRow({0, static_cast<int>(i)}));
      ASSERT_TRUE(cell);
      const auto& name = *cell->statusValueLabel;
      const auto height = name.frame().height();
      // The first name without a stage sets the reference height, so that name has to fit on one
      // line for the comparisons after it to mean anything.
      if (oneLine == 0)
        oneLine = height;
      // A name wider on one line than its column wraps, as it must.
      platform::ui::Label unbounded;
      // A separate label with the same styled text gives the natural one-line width, free of the
      // cell's own size and constraints.
      unbounded.setAttributedText(name.attributedText());
      if (unbounded.sizeThatFits({1e6, 1e6}).width > name.frame().width())
        continue;
      // Only names that fit their column get here. One that wrapped all the same would be about a
      // line taller than the reference, far beyond the tolerance of 0.5.
      EXPECT_NEAR(height, oneLine, 0.5) << name.text();
    }
    // Fails when every row had a stage, in which case the loop would have compared nothing.
    EXPECT_GT(oneLine, 0);
  }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

}  // namespace
}  // namespace apptest::bpguidelinescreens
