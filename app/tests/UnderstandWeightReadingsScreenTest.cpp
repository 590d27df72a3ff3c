// The weight explanation screen opened from the launched app's dashboard: it opens on the
// measurements page, the segments switch pages with their actions, every appearance records
// "MEASUREMENT_ACTION", and the guide's labels come from the tips file (a file without "Lunch"
// keeps the lunch labels as they were). A picture of the guide page goes to the gallery.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "screen/BaseNavigationController.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DecorativeViews.h"
#include "ui/Localization.h"
#include "vitals/weight/MeasurementReadingsCells.h"
#include "vitals/weight/UnderstandWeightReadingsViewController.h"

namespace apptest {
namespace {

using namespace vantaline;

// Holds the dashboard and the explanation screen it opens. Tests that need the whole screen call
// open(); others build a guide or a measurement view on its own and use only the app environment
// of the base class.
class UnderstandWeightReadingsScreenTest : public WeightDashboardAppTest {
 protected:
  // The screen and the dashboard are released before the base class takes down the app environment
  // they ran in.
  void TearDown() override {
    screen_.reset();
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
  }
  // Goes the user's way: opt in, configure analytics, show the dashboard, then ask it for the
  // explanation. Consent and analytics come first so that the events of the first appearance can
  // be counted, and the run loop settles after each navigation step.
  void open() {
    optIn();
    WQAnalytics::configure();
    dashboard_ = std::make_shared<DashboardViewController>();
    app().show(BaseNavigationController::make(dashboard_));
    app().settle();
    dashboard_->showUnderstandWeightReadings();
    app().settle();
    auto* navigation = dashboard_->navigationController();
    ASSERT_TRUE(navigation);
    // The pushed screen is the last in the navigation stack. The cast gives null if another kind
    // of controller is on top, which the next check reports.
    screen_ = std::dynamic_pointer_cast<UnderstandWeightReadingsViewController>(
        navigation->viewControllers().back());
    ASSERT_TRUE(screen_) << "the storyboard's scene is the explanation screen";
  }
  // Counts over all events recorded so far, so the expected numbers grow during a test: 1 after
  // opening, then 2, then 3.
  static int count(const std::string& name) {
    const auto names = eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  std::shared_ptr<DashboardViewController> dashboard_;
  std::shared_ptr<UnderstandWeightReadingsViewController> screen_;
};

TEST_F(UnderstandWeightReadingsScreenTest, SegmentsSwitchPagesAndEveryAppearanceCounts) {
  open();
  EXPECT_EQ(screen_->title(), localized("def_understanding_your_reading"));
  EXPECT_FALSE(screen_->navigationController()->shouldAutorotate()) << "held on a phone";
  EXPECT_FALSE(screen_->measurementView->isHidden());
  EXPECT_TRUE(screen_->measuringYourWeightView->isHidden());
  EXPECT_EQ(count("MEASUREMENT_ACTION"), 1) << "the guide's refresh on appearance";
  // Both page titles read on their backgrounds, before and after a choice.
  auto segments = screen_->customSegmentView;
  // Audits the segmented control but fails on contrast findings only; findings of other kinds are
  // let through.
  auto readable = [&] {
    for (const auto& finding : platform::ui::auditViews({segments}))
      EXPECT_NE(finding.kind, platform::ui::AuditKind::contrast)
          << finding.view << ": " << finding.detail;
  };
  readable();
  // The open page's segment stands out: the blue choice behind it and its title white on it.
  auto chosen = [&](size_t index) {
    ASSERT_TRUE(segments->selector);
    EXPECT_FALSE(segments->selector->isHidden()) << "a page is chosen, so the choice shows";
    // The selector must cover exactly the chosen button, so a selector left behind on the former
    // segment fails here.
    EXPECT_EQ(segments->selector->frame(), segments->buttons[index]->frame());
    EXPECT_EQ(segments->selector->backgroundColor(), colorFromHexString("#0168B5", 1));
    // Compares two truth values, so it fails both when the chosen title is not white and when
    // another title is.
    for (size_t i = 0; i < segments->buttons.size(); ++i)
      EXPECT_EQ(segments->buttons[i]->titleLabel()->textColor() ==
                    platform::graphics::Color::whiteColor(),
                i == index)
          << "segment " << i;
  };

  // Checked before chosen() indexes the buttons with 0 and 1.
  ASSERT_EQ(segments->buttons.size(), 2u);
  // The frames of the selector and the buttons are compared next, so the layout has to be done
  // first.
  screen_->view()->layoutIfNeeded();
  EXPECT_EQ(segments->selectedSegmentIndex, 1);
  chosen(0);
  EXPECT_TRUE(drawToGallery(*screen_->view(), "measurements-page"));
  // This switch goes through a real tap; the later ones set the index and call the handler
  // directly.
  ASSERT_TRUE(app().tap(segments->buttons[1]));
  app().settle();
  EXPECT_EQ(segments->selectedSegmentIndex, 2);
  chosen(1);
  readable();
  EXPECT_EQ(count("MEASURING_YOUR_WEIGHT_ACTION"), 1);
  EXPECT_TRUE(screen_->measurementView->isHidden());
  EXPECT_FALSE(screen_->measuringYourWeightView->isHidden());
  auto guide = screen_->measuringYourWeightView;
  EXPECT_EQ(guide->lunchTitleLabel->text(), localized("weight_tip_lunch_title"));
  EXPECT_EQ(guide->dinnerAdditionalTipLabel->text(), localized("weight_tip_dinner_additional_tip"));
  EXPECT_EQ(guide->bedTitleLabel->text(), localized("weight_tip_bed_time_title"));
  screen_->view()->layoutIfNeeded();
  // Dinner reads like breakfast and lunch: its title, "After 2 hours", its callout; the
  // evening's "Daily activity" heads the tip about bathing and exercise below them.
  EXPECT_EQ(guide->dinnerAfter2HrsTitleLabel->frame().minY(),
            guide->dinnerTitleLabel->frame().maxY() + 8);
  EXPECT_GT(guide->dailyActivityLabel->frame().minY(), guide->dinnerTipView->frame().maxY());
  EXPECT_LT(guide->dailyActivityLabel->frame().maxY(),
            guide->dinnerAdditionalTipView->frame().minY());
  EXPECT_TRUE(drawToGallery(*screen_->view(), "measuring-your-weight"));

  // Setting the index stands for the user's choice, and the explicit call is what switches the
  // page and records the event.
  screen_->customSegmentView->selectedSegmentIndex = 1;
  screen_->didChangeWeightReadingOptions();
  EXPECT_FALSE(screen_->measurementView->isHidden());
  EXPECT_EQ(count("MEASUREMENT_ACTION"), 2);
  // The measurements page is open at this point, so the size change records its event a third time
  // without any change of segment.
  screen_->viewWillTransitionToSize();
  EXPECT_EQ(count("MEASUREMENT_ACTION"), 3) << "a size change counts again";
  // There are only two segments, so 3 names no page. The handler must leave the page that is open
  // as it is.
  screen_->customSegmentView->selectedSegmentIndex = 3;
  screen_->didChangeWeightReadingOptions();
  EXPECT_FALSE(screen_->measurementView->isHidden()) << "any other segment changes nothing";
}

TEST_F(UnderstandWeightReadingsScreenTest, ATipsFileWithoutLunchKeepsTheLunchLabels) {
  // The empty function leaves the region's settings alone; only the tips file is replaced, by one
  // that has a "WakeUp" entry with a title and nothing else.
  useRegion([](platform::Dictionary&) {},
            {{"UnderstandYourReadingsMeasuringWeightTips.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>WakeUp</key><dict><key>title</key><string>weight_tip_wake_up_title</string>"
              "</dict></dict></plist>"}});
  // Created after useRegion, so that the guide reads the replaced file.
  auto guide = MeasuringYourWeightView::create(platform::ui::Rect(0, 0, 375, 600));
  EXPECT_EQ(guide->wakingUpTitleLabel->text(), localized("weight_tip_wake_up_title"));
  EXPECT_EQ(guide->wakingUpTipLabel->text(), "") << "a missing key gives an empty text";
  // "kept" is neither empty nor a shipped text, so finding it after fillTexts() proves that the
  // label was not written. A missing entry leaves its labels alone, while a missing key inside a
  // present entry empties its label.
  guide->lunchTitleLabel->setText("kept");
  guide->fillTexts();
  EXPECT_EQ(guide->lunchTitleLabel->text(), "kept");
  EXPECT_EQ(guide->dailyActivityLabel->text(), localized("weight_tip_daily_activity"));
  // The callouts are drawn by work queued on the main run loop, so it has to run before their
  // layers are looked at.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(guide->wakeupShapeLayer->superlayer(), guide->wakeupTipView->layer())
      << "the wake-up callout is drawn without its tip";
  // Without a superlayer the lunch shape was never put on its tip view.
  EXPECT_FALSE(guide->lunchShapeLayer->superlayer()) << "no lunch callout without \"Lunch\"";
}

// The pointer's tip: the leftmost or rightmost point of the outline, with its height.
platform::graphics::Point pointerTip(const platform::graphics::Path& path, bool right) {
  // Starts far outside any callout, so the first fitting lineTo replaces it. Only ends of straight
  // segments count; the start point and curves are passed over. A path without straight segments
  // would return the starting value.
  platform::graphics::Point tip(right ? -1e9 : 1e9, 0);
  for (const auto& element : path.elements())
    if (element.type == platform::graphics::Path::ElementType::lineTo &&
        (right ? element.points[0].x > tip.x : element.points[0].x < tip.x))
      tip = element.points[0];
  return tip;
}

TEST(MeasuringYourWeightCalloutTest, PointersSitWhereEachCalloutAsks) {
  using Place = MeasuringYourWeightView::PointerPlace;
  // With 200 by 100, middle gives y 50, nearBottom 77 and nearTop 18. The x depends on the side
  // alone: -18 on the left, and 208 on the right, which is the width plus 8.
  const platform::ui::Size size(200, 100);
  struct Case {
    Place place;
    bool right;
    double x, y;
  } cases[] = {
      {Place::middle, false, -18, 50},     {Place::middle, true, 208, 50},
      {Place::nearBottom, false, -18, 77}, {Place::nearBottom, true, 208, 77},
      {Place::nearTop, false, -18, 18},    {Place::nearTop, true, 208, 18},
  };
  for (const auto& c : cases) {
    // The path needs only a size, a place and a side, so it can be checked without a guide or a
    // layout.
    const auto path = MeasuringYourWeightView::calloutPath(size, c.place, c.right);
    const auto tip = pointerTip(path, c.right);
    EXPECT_DOUBLE_EQ(tip.x, c.x) << static_cast<int>(c.place) << " " << c.right;
    EXPECT_DOUBLE_EQ(tip.y, c.y) << static_cast<int>(c.place) << " " << c.right;
    // Guards the two calls of front() below, which need at least one element.
    ASSERT_FALSE(path.elements().empty());
    // The starting point is the same for both sides: with a pointer on the left, its tip at -18
    // lies 12 further out than this start.
    EXPECT_DOUBLE_EQ(path.elements().front().points[0].x, -6) << "starts on the top edge";
    EXPECT_DOUBLE_EQ(path.elements().front().points[0].y, 0);
  }
}

// Every callout's pointer ends on the day's line beside the moments, within its length, and each
// moment's title has its mark on the line.
void expectPointersAtTheLine(const MeasuringYourWeightView& guide, bool right) {
  // Frames are compared as they stand, so the guide must be laid out before this helper is called.
  const auto line = guide.timelineView->frame();
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  ASSERT_FALSE(guide.timelineView->isHidden());
  ASSERT_GT(line.height(), 0);
  const std::pair<platform::ui::ShapeLayer*, platform::ui::View*> drawn[] = {
      {guide.wakeupShapeLayer.get(), guide.wakeupTipView.get()},
      {guide.breakfastShapeLayer.get(), guide.breakfastTipView.get()},
      {guide.lunchShapeLayer.get(), guide.lunchTipView.get()},
      {guide.dinnerShapeLayer.get(), guide.dinnerTipView.get()},
      {guide.dinnerAdditionalShapeLayer.get(), guide.dinnerAdditionalTipView.get()}};
  for (const auto& [layer, tip] : drawn) {
    // The path is in the tip view's own coordinates, so the tip's origin is added: a tip view at x
    // 60 with its pointer at -18 ends at x 42.
    const auto end = pointerTip(layer->path, right);
    const double x = tip->frame().minX() + end.x, y = tip->frame().minY() + end.y;
    // The gap is signed, with the line to the right of the pointers in a mirrored guide and to the
    // left otherwise. A line ending at x 40 and a pointer at 42 give 2, within the allowed 0 to 6;
    // a negative gap means the pointer runs into the line.
    const double gap = right ? line.minX() - x : x - line.maxX();
    EXPECT_GE(gap, 0) << "the pointer stops short of the line";
    EXPECT_LE(gap, 6) << "the pointer reaches the line";
    EXPECT_GE(y, line.minY());
    EXPECT_LE(y, line.maxY());
  }
  // The order is that of the marks, from waking up to bedtime, because title and mark are paired
  // by position.
  const auto titles = {guide.wakingUpTitleLabel, guide.breakfastTitleLabel, guide.lunchTitleLabel,
                       guide.dinnerTitleLabel, guide.bedTitleLabel};
  // Keeps the index into momentMarks within range in the loop below.
  ASSERT_EQ(guide.momentMarks.size(), titles.size());
  size_t i = 0;
  for (const auto& title : titles) {
    const auto mark = guide.momentMarks[i++]->frame();
    EXPECT_DOUBLE_EQ(mark.midY(), title->frame().midY()) << title->text();
    EXPECT_DOUBLE_EQ(mark.midX(), line.midX()) << title->text();
    // Measured from the title's near edge to the mark, on whichever side the titles stand. Zero
    // would mean that they touch.
    const double room =
        right ? mark.minX() - title->frame().maxX() : title->frame().minX() - mark.maxX();
    EXPECT_GT(room, 0) << title->text() << " stands clear of its mark";
  }
}

TEST_F(UnderstandWeightReadingsScreenTest, EveryCalloutIsDrawnAndRightToLeftPointsRight) {
  // Built without the app's screen around it, at a fixed size, so the checks depend on the guide
  // alone.
  auto guide = MeasuringYourWeightView::create(platform::ui::Rect(0, 0, 375, 900));
  guide->refresh();
  platform::RunLoop::main().runUntilIdle();
  const std::pair<platform::ui::ShapeLayer*, platform::ui::View*> drawn[] = {
      {guide->wakeupShapeLayer.get(), guide->wakeupTipView.get()},
      {guide->breakfastShapeLayer.get(), guide->breakfastTipView.get()},
      {guide->lunchShapeLayer.get(), guide->lunchTipView.get()},
      {guide->dinnerShapeLayer.get(), guide->dinnerTipView.get()},
      {guide->dinnerAdditionalShapeLayer.get(), guide->dinnerAdditionalTipView.get()}};
  for (const auto& [layer, tip] : drawn) {
    // Each shape has to hang on the layer of its own tip view, since its path is in that view's
    // coordinates.
    EXPECT_EQ(layer->superlayer(), tip->layer());
    EXPECT_GT(tip->bounds().height(), 0);
    EXPECT_EQ(layer->strokeColor, guide->calloutBorderColor);
    // The left pointer's tip is at -18 for each callout, whatever its height or the place of its
    // pointer.
    EXPECT_DOUBLE_EQ(pointerTip(layer->path, false).x, -18);
  }
  // The additional dinner tip is set apart by a dashed border, four on and four off; an empty
  // pattern means a solid line.
  EXPECT_EQ(guide->dinnerAdditionalShapeLayer->lineDashPattern, (std::vector<double>{4, 4}));
  EXPECT_TRUE(guide->dinnerShapeLayer->lineDashPattern.empty());
  // The second refresh has to reuse the shape. One sublayer after two refreshes shows that the
  // former drawing was not left underneath.
  guide->refresh();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(guide->lunchTipView->layer()->sublayers().size(), 1u) << "redrawn, not added again";
  expectPointersAtTheLine(*guide, false);

  // The writing direction is a default for all views, so it is forced only while the mirrored
  // guide is made and its queued drawing runs, then put back at once.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto mirrored = MeasuringYourWeightView::create(platform::ui::Rect(0, 0, 375, 900));
  platform::RunLoop::main().runUntilIdle();
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  EXPECT_DOUBLE_EQ(mirrored->stackViewTrailingConstraint->constant(), 18);
  EXPECT_DOUBLE_EQ(mirrored->afterWakingTrailingConstraint->constant(), 22);
  // The tip's width follows from the layout, so it is read and not assumed. The pointer ends 8
  // beyond it, as 208 does for a width of 200.
  const double w = mirrored->lunchTipView->bounds().width();
  EXPECT_DOUBLE_EQ(pointerTip(mirrored->lunchShapeLayer->path, true).x, w + 8);
  {
    // The mirrored guide is laid out as it is drawn: right to left.
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::forceRightToLeft);
    // The default was put back after the creation, so it has to be forced again for this layout;
    // otherwise the frames would be left to right while the paths point right.
    mirrored->layoutIfNeeded();
    expectPointersAtTheLine(*mirrored, true);
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
  }
  EXPECT_TRUE(drawToGallery(*guide, "measuring-your-weight-callouts"));
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

using namespace vantaline;

// A band table of `n` rows, plain ("title", "description") or by age.
std::string readingsXml(int n, bool byAge) {
  // Gives only a key and its array, to be placed inside a block's dictionary. The n rows are
  // identical, so differences between the cells come from their position. The last column's text
  // carries literal quotes to show where the cells remove them.
  std::string xml = "<key>readings</key><array>";
  for (int i = 0; i < n; ++i)
    xml += byAge ? "<dict><key>ageTitle</key><string>20 - 39</string><key>hightitle</key>"
                   "<string>\"33.0\"</string></dict>"
                 : "<dict><key>title</key><string>18.5 - 24.9</string><key>description</key>"
                   "<string>\"Plain\"</string></dict>";
  return xml + "</array>";
}

// An empty argument leaves the "readings" key out altogether. The error message is in each block
// even so, which means an empty note in a cell comes from the missing table and not from a missing
// text.
std::string block(const std::string& readings) {
  return "<dict><key>title</key><string>understand_weight_bmi_title</string>"
         "<key>hint</key><string>understand_weight_bmi_hint</string>"
         "<key>errorReadingMessage</key><string>def_normal</string>" +
         readings + "</dict>";
}

// Adds a block file of known content and direct access to the cells. Tests of the rules use the
// six blocks; tests of the shipped content call open() instead.
class MeasurementViewTest : public UnderstandWeightReadingsScreenTest {
 protected:
  // Blocks 0-5: plain 3, by age 3, plain none, by age 3, plain 3, by age none.
  void useSixBlocks() {
    // Blocks 2 and 5 have no readings but must still come out as a plain and a by-age cell, so the
    // position has to decide the layout.
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>" +
        block(readingsXml(3, false)) + block(readingsXml(3, true)) + block("") +
        block(readingsXml(3, true)) + block(readingsXml(3, false)) + block("") + "</array></plist>";
    useRegion([](platform::Dictionary&) {},
              {{"UnderstandWeightMeasurementsReadings.plist", plist}});
  }
  // Asks the view as the table would, so a row need not be on screen. A cell obtained this way
  // shows texts and settings; the tests that measure frames use the visible cells or lay the cell
  // out first.
  static std::shared_ptr<platform::ui::TableViewCell> cell(MeasurementView& view, int row) {
    return view.cellForRowAt(*view.measurementsTableView, platform::ui::IndexPath{0, row});
  }
};

TEST_F(MeasurementViewTest, RowsTakeTheirLayoutByPositionAndTheirHeightsByReadings) {
  useSixBlocks();
  // Created after the block file is replaced, because the view takes its blocks from that file.
  auto view = MeasurementView::create(platform::ui::Rect(0, 0, 375, 600));
  ASSERT_EQ(view->understandWeightReadings.size(), 6u);
  using Plain = MeasurementReadingsWithoutAgeTableViewCell;
  using ByAge = MeasurementReadingsWithAgeTableViewCell;
  // Heights follow from the number of readings: three rows of 34 make a table of 102, and the box
  // around it adds 36 to make 138. Without readings both are 0.
  struct PlainCase {
    int row;
    double table, box;
    bool calculation, readingBox;
    size_t rows;
  } plain[] = {
      {0, 102, 138, true, true, 3}, {2, 0, 0, false, false, 0}, {4, 102, 138, false, false, 3}};
  // Row 4 has three readings and a full height and still hides its box, so readings alone do not
  // make the box visible. The calculation shows in row 0 only.
  for (const auto& c : plain) {
    auto shown = std::dynamic_pointer_cast<Plain>(cell(*view, c.row));
    ASSERT_TRUE(shown) << c.row;
    EXPECT_EQ(shown->selectionStyle, platform::ui::TableViewCellSelectionStyle::none);
    EXPECT_DOUBLE_EQ(shown->readingtableViewHeightConstraints, c.table) << c.row;
    EXPECT_DOUBLE_EQ(shown->readingViewHeightConstraints, c.box) << c.row;
    EXPECT_EQ(!shown->calculationView->isHidden(), c.calculation) << c.row;
    EXPECT_EQ(!shown->readingBackView->isHidden(), c.readingBox) << c.row;
    EXPECT_EQ(shown->readingsArray.size(), c.rows) << c.row;
    // Both sides are truth values: the note must be empty without rows and filled with them.
    EXPECT_EQ(shown->errorReadingMessageLabel->text().empty(), c.rows == 0)
        << "the note shows only with a band table";
  }
  for (int row : {1, 3, 5}) {
    auto shown = std::dynamic_pointer_cast<ByAge>(cell(*view, row));
    ASSERT_TRUE(shown) << row;
    // By-age rows are 44 high, so three give 132, and here the box has the same height as the
    // table. Row 5 has no readings and shrinks to 0.
    const double expected = row == 5 ? 0 : 132;
    EXPECT_DOUBLE_EQ(shown->bodyFatPercentageTableViewHeightConstraint, expected) << row;
    EXPECT_DOUBLE_EQ(shown->bodyFatPercentageReadingViewHeightConstraint, expected) << row;
    // Row 3 is the exception among the by-age blocks: it hides the calculation and centres its
    // hint.
    EXPECT_EQ(shown->calculationView->isHidden(), row == 3) << row;
    EXPECT_EQ(shown->hintLabel->textAlignment(),
              row == 3 ? platform::ui::TextAlignment::center : platform::ui::TextAlignment::left);
  }
  // A reused by-age cell keeps nothing of the block it showed before.
  auto reused = std::make_shared<ByAge>();
  // Block 1 fills the cell with three readings, then block 5, which has none, must empty the list
  // and take the height back to 0.
  view->configure(*reused, 1);
  EXPECT_EQ(reused->readingsArray.size(), 3u);
  view->configure(*reused, 5);
  EXPECT_TRUE(reused->readingsArray.empty());
  EXPECT_DOUBLE_EQ(reused->bodyFatPercentageTableViewHeightConstraint, 0);

  // Band rows: quotes gone after the header, a tinted odd row, no line under the last row.
  auto first = std::dynamic_pointer_cast<Plain>(cell(*view, 0));
  // Rows 0 and 2 are built from equal data, so the quotes kept in the header and dropped in the
  // last row depend on the row alone.
  auto header = std::dynamic_pointer_cast<ReadingsWithoutAgeCell>(
      first->readingCell(*first->readingsTableView, 0));
  auto last = std::dynamic_pointer_cast<ReadingsWithoutAgeCell>(
      first->readingCell(*first->readingsTableView, 2));
  ASSERT_TRUE(header && last);
  EXPECT_EQ(header->readingDescription->text(), "\"Plain\"");
  EXPECT_EQ(last->readingDescription->text(), "Plain");
  // The separator stands between rows, so the last of the three rows has none.
  EXPECT_FALSE(header->horizontalSepratorLine->isHidden());
  EXPECT_TRUE(last->horizontalSepratorLine->isHidden());
  auto age = std::dynamic_pointer_cast<ByAge>(cell(*view, 1));
  // With three rows the middle is 3 / 2, which integer division makes 1. That row shows the dashed
  // line in place of the ordinary one.
  auto middle = std::dynamic_pointer_cast<ReadingsWithAgeCell>(
      age->readingCell(*age->bodyFatPercentageTableView, 1));
  ASSERT_TRUE(middle);
  EXPECT_FALSE(middle->blackDashLineView->isHidden()) << "row 3 / 2 separates the halves";
  EXPECT_TRUE(middle->horizontalLineView->isHidden());
  EXPECT_EQ(middle->hightitleAndValueLabel->text(), "33.0");
}

TEST_F(MeasurementViewTest, TheShippedBlocksWithADecimalComma) {
  // The locale is set before the screen opens, so that its texts are built with the decimal comma.
  // It is shared by the process and therefore put back at the end.
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  open();
  auto view = screen_->measurementView;
  ASSERT_EQ(view->understandWeightReadings.size(), 5u);
  auto bmi = std::dynamic_pointer_cast<MeasurementReadingsWithoutAgeTableViewCell>(cell(*view, 0));
  ASSERT_TRUE(bmi);
  auto header = std::dynamic_pointer_cast<ReadingsWithoutAgeCell>(
      bmi->readingCell(*bmi->readingsTableView, 0));
  auto normal = std::dynamic_pointer_cast<ReadingsWithoutAgeCell>(
      bmi->readingCell(*bmi->readingsTableView, 2));
  // Only the decimal marks change; the dash and its spaces stay as they are in the range.
  EXPECT_EQ(normal->readingTitle->text(), "18,5 - 24,9");
  // The header is compared through its attributed text, because it joins the caption and the band
  // header over two lines.
  EXPECT_EQ(header->readingDescription->attributedText().string(),
            localized("def_bmi") + "\n" + localized("understand_weight_bmi_band_header"))
      << "the BMI header's two lines";
  // The expected text comes from the view model itself, so this checks that the cell uses that
  // builder and not how the formula is worded.
  EXPECT_EQ(bmi->calculationLabel->attributedText().string(),
            UnderstandWeightReadingsViewModel()
                .calculationAttributedText(localized("understand_weight_bmi_calculation"))
                .string());
  // The block's texts write the abbreviation as its caption does.
  for (const auto& label : {bmi->descriptionLabel, bmi->understandTilteLabel}) {
    ASSERT_TRUE(label);
    EXPECT_NE(label->text().find(localized("def_bmi")), std::string::npos) << label->text();
  }
  // The page as a user of a German region format reads it: its bands with decimal commas.
  screen_->view()->layoutIfNeeded();
  EXPECT_TRUE(drawToGallery(*screen_->view(), "understand-measurements-german-region"));
  platform::Locale::setCurrent(platform::Locale("en_US"));
}

TEST_F(MeasurementViewTest, BodyFatRowsTakeTheirFontsColoursAndTheLocalesDecimalMark) {
  using ByAge = MeasurementReadingsWithAgeTableViewCell;
  // The cell works without a table or a view around it: readings are put straight into
  // readingsArray and the rows are asked for one by one.
  ByAge block;
  // The gender captions read upwards: turned by 270 degrees.
  for (const auto& label : {block.maleTitleLabel, block.femaleTitleLabel}) {
    const auto turned = label->transform();
    // The angle is three quarters of a full turn in radians. Its sine makes b equal to -1, while a
    // quarter turn would give +1, so the check on -1 settles which way the captions read.
    const auto expected = platform::graphics::AffineTransform::rotation(4.71238898038469);
    EXPECT_NEAR(turned.a, expected.a, 1e-12);
    EXPECT_NEAR(turned.b, expected.b, 1e-12);
    EXPECT_NEAR(turned.b, -1, 1e-12);
  }
  EXPECT_EQ(block.maleTitleLabel->text(), localized("def_male"));
  EXPECT_EQ(block.femaleTitleLabel->text(), localized("def_female"));
  auto& table = *block.bodyFatPercentageTableView;
  // The row count comes from readingsArray, which is still empty here.
  EXPECT_EQ(table.dataSource()->numberOfRowsInSection(table, 0), 0) << "no rows without readings";

  // The age has no quotes and the other four columns do, so the expected texts show which columns
  // drop them.
  const platform::Dictionary quoted{{"ageTitle", platform::Value("20.5")},
                                    {"lowTitle", platform::Value("\"20.5\"")},
                                    {"normalTitle", platform::Value("\"20.5\"")},
                                    {"hightitle", platform::Value("\"20.5\"")},
                                    {"veryHigh", platform::Value("\"20.5\"")}};
  const auto ink = colorFromHexString("#0A1F44", 1);
  // The order has to match the texts in LocaleCase, since label and text are paired by index.
  auto labels = [](ReadingsWithAgeCell& row) {
    return std::vector<std::shared_ptr<platform::ui::Label>>{
        row.ageTitleAndValueLabel, row.lowTitleAndValueLabel, row.normalTitleAndValueLabel,
        row.hightitleAndValueLabel, row.veryHighTitleAndValueLabel};
  };
  struct LocaleCase {
    const char* locale;
    std::vector<std::string> texts;  // age, low, normal, high, very high
  } locales[] = {
      {"en_US", {"20.5", "\"20.5\"", "\"20.5\"", "20.5", "20.5"}},
      {"de_DE", {"20,5", "\"20,5\"", "\"20,5\"", "\"20,5\"", "\"20,5\""}},
  };
  for (const auto& c : locales) {
    // Set before readingCell(), which writes the texts in the locale of that moment.
    platform::Locale::setCurrent(platform::Locale(c.locale));
    // One row: the header row (bold) and the middle row (1 / 2 is 0) at once.
    block.readingsArray = {quoted};
    EXPECT_EQ(table.dataSource()->numberOfRowsInSection(table, 0), 1);
    auto only = std::dynamic_pointer_cast<ReadingsWithAgeCell>(block.readingCell(table, 0));
    ASSERT_TRUE(only);
    const auto shown = labels(*only);
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i]->text(), c.texts[i]) << c.locale << " column " << i;
      EXPECT_EQ(shown[i]->font().name(), "Lato-Bold");
      EXPECT_EQ(shown[i]->font().pointSize(), 13);
      EXPECT_EQ(shown[i]->textColor(), ink);
    }
    EXPECT_FALSE(only->blackDashLineView->isHidden()) << c.locale;
    EXPECT_TRUE(only->horizontalLineView->isHidden()) << c.locale;
    EXPECT_EQ(only->backgroundColor(), colorFromHexString("#ffffff", 1));
    // The normal column has a light green of its own, in a row whose background is white.
    EXPECT_EQ(only->normalTitleAndValueLabel->backgroundColor(),
              platform::graphics::Color(0, 0.62, 0.42, 0.1));
    EXPECT_EQ(only->selectionStyle, platform::ui::TableViewCellSelectionStyle::none);
  }
  platform::Locale::setCurrent(platform::Locale("en_US"));

  // Four rows: row 2 is the middle one; later rows are regular, odd rows tinted; a row without
  // "lowTitle" (or with a number there) shows an empty low column.
  platform::Dictionary gap = quoted;
  // Removes the key altogether, where the next dictionary keeps it with a value that is not a
  // string.
  gap.erase("lowTitle");
  platform::Dictionary number = quoted;
  // A number is not turned into text: the column stays empty and does not show "20".
  number.set("lowTitle", platform::Value(int64_t{20}));
  // Row 1 has the missing key, row 2 the number and row 3 the full data. Four rows put the middle
  // at 4 / 2, which is 2.
  block.readingsArray = {quoted, gap, number, quoted};
  struct RowCase {
    int row;
    bool middle;
    const char* background;
    std::string low;
  } rows[] = {
      {1, false, "#F9FBFD", ""}, {2, true, "#ffffff", ""}, {3, false, "#F9FBFD", "\"20.5\""}};
  // Row 0 is left out because the header is bold. The background follows the row's parity and not
  // the middle, so row 2 is white because it is even.
  for (const auto& c : rows) {
    auto row = std::dynamic_pointer_cast<ReadingsWithAgeCell>(block.readingCell(table, c.row));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->blackDashLineView->isHidden(), !c.middle) << c.row;
    EXPECT_EQ(row->horizontalLineView->isHidden(), c.middle) << c.row;
    EXPECT_EQ(row->backgroundColor(), colorFromHexString(c.background, 1)) << c.row;
    EXPECT_EQ(row->lowTitleAndValueLabel->text(), c.low) << c.row;
    for (const auto& label : labels(*row))
      EXPECT_EQ(label->font().name(), "Lato-Regular") << c.row;
  }
}

// The shipped tables by age: a male and a female group of the same age bands under the header,
// each turned caption spanning exactly its own group's rows, the dashed line between the captions
// on the stronger line between the groups.
TEST_F(MeasurementViewTest, TheShippedTablesByAgeGiveEachGenderItsOwnRows) {
  open();
  auto view = screen_->measurementView;
  // Counts the tables that were really checked, so the test cannot pass by skipping every block.
  int tables = 0;
  for (int row = 0; row < static_cast<int>(view->understandWeightReadings.size()); ++row) {
    // This cell serves only to learn the block's kind. The measurements need the cell that the
    // table lays out, which is looked up after scrolling.
    if (!std::dynamic_pointer_cast<MeasurementReadingsWithAgeTableViewCell>(cell(*view, row)))
      continue;
    // Brings the block to the top without animation, so the layout that follows already has its
    // cell on screen.
    view->measurementsTableView->scrollToRow(platform::ui::IndexPath{0, row},
                                             platform::ui::TableViewScrollPosition::top, false);
    screen_->view()->layoutIfNeeded();
    std::shared_ptr<MeasurementReadingsWithAgeTableViewCell> shown;
    // More than one table by age may be visible at once, so the index path is compared as well as
    // the type.
    for (const auto& visible : view->measurementsTableView->visibleCells())
      if (auto block = std::dynamic_pointer_cast<MeasurementReadingsWithAgeTableViewCell>(visible))
        if (view->measurementsTableView->indexPathForCell(*visible) ==
            platform::ui::IndexPath{0, row})
          shown = block;
    ASSERT_TRUE(shown) << "the table by age of block " << row << " is on screen";
    ++tables;
    // Its bands are percentages, and the heading over the table says so.
    ASSERT_TRUE(shown->understandBodyFatPercenatgeTilteLabel);
    EXPECT_NE(shown->understandBodyFatPercenatgeTilteLabel->text().find("(%)"), std::string::npos)
        << shown->understandBodyFatPercenatgeTilteLabel->text();
    auto& table = *shown->bodyFatPercentageTableView;
    const int n = table.dataSource()->numberOfRowsInSection(table, 0);
    // One header and two equal groups make an odd number. With 7 rows, 7 / 2 gives groups of 3,
    // starting at rows 1 and 4.
    ASSERT_EQ(n % 2, 1) << "a header and two groups of the same size, block " << row;
    const int groupRows = n / 2;
    // Collects the age texts of one group, starting at the given row, so that the two groups can
    // be compared as lists.
    auto ages = [&](int first) {
      std::vector<std::string> texts;
      for (int r = first; r < first + groupRows; ++r)
        texts.push_back(std::dynamic_pointer_cast<ReadingsWithAgeCell>(shown->readingCell(table, r))
                            ->ageTitleAndValueLabel->text());
      return texts;
    };
    EXPECT_EQ(ages(1), ages(1 + groupRows)) << "both groups go through the same age bands";
    // Every text of a row is whole and keeps off the dashed lines of its column: a range as wide
    // as its column wraps like the others instead of running from line to line.
    for (int r = 0; r < n; ++r) {
      auto band = std::dynamic_pointer_cast<ReadingsWithAgeCell>(shown->readingCell(table, r));
      ASSERT_TRUE(band);
      // readingCell() gives a cell that is not placed in the table, so it takes the frame of its
      // row and is laid out before anything is measured.
      band->setFrame(table.rectForRow(platform::ui::IndexPath{0, r}));
      band->layoutIfNeeded();
      const std::shared_ptr<platform::ui::Label> texts[] = {
          band->ageTitleAndValueLabel, band->lowTitleAndValueLabel, band->normalTitleAndValueLabel,
          band->hightitleAndValueLabel, band->veryHighTitleAndValueLabel};
      // Four lines part five columns: line i is on the right of column i and on the left of column
      // i + 1.
      const std::shared_ptr<vantaline::DashLineVerticalView> lines[] = {
          band->ageSeperatorLine, band->lowSepratorLine, band->normalSepratorLine,
          band->highSepratorLine};
      for (int i = 0; i < 5; ++i) {
        const auto& label = *texts[i];
        SCOPED_TRACE(label.text());
        // The outer columns have a line on one side only, so the band's own edges, 0 and its
        // width, bound them on the other.
        const double left = i == 0 ? 0 : lines[i - 1]->frame().maxX();
        const double right = i == 4 ? band->bounds().width() : lines[i]->frame().minX();
        // Measures the text as drawn and not the label's frame, converted to the band's
        // coordinates where the lines are.
        const auto drawn = label.convertRectTo(label.drawnTextRect(), band.get());
        EXPECT_FALSE(label.textIsCut());
        EXPECT_GE(drawn.minX() - left, 3) << "block " << row << " row " << r;
        EXPECT_GE(right - drawn.maxX(), 3) << "block " << row << " row " << r;
      }
    }
    ASSERT_FALSE(shown->genderView->isHidden());
    // A frame is in the coordinates of the superview, so the conversion to the reading view starts
    // from there.
    auto inBlock = [&](const platform::ui::View& v) {
      return v.superview()->convertRectTo(v.frame(), shown->readingView.get());
    };
    // Gives a row's place in the reading view, so that rows, captions and the dashed line can be
    // compared.
    auto rowRect = [&](int r) {
      return table.convertRectTo(table.rectForRow(platform::ui::IndexPath{0, r}),
                                 shown->readingView.get());
    };
    // Each caption with the first row of its group: the male group follows the header, the female
    // group follows the male one.
    struct Caption {
      platform::ui::Label* label;
      int first;
    } captions[] = {{shown->maleTitleLabel.get(), 1},
                    {shown->femaleTitleLabel.get(), 1 + groupRows}};
    for (const auto& c : captions) {
      // Turned a quarter, the caption's length runs down the strip.
      const double centre =
          c.label->superview()->convertPointTo(c.label->center(), shown->readingView.get()).y;
      const double length = c.label->bounds().width();
      EXPECT_NEAR(centre - length / 2, rowRect(c.first).minY(), 0.5) << c.label->text();
      EXPECT_NEAR(centre + length / 2, rowRect(c.first + groupRows - 1).maxY(), 0.5)
          << c.label->text();
    }
    // n / 2 equals groupRows, so the middle row is also the last row of the first group: row 3 of
    // 7.
    auto middle = std::dynamic_pointer_cast<ReadingsWithAgeCell>(shown->readingCell(table, n / 2));
    EXPECT_FALSE(middle->blackDashLineView->isHidden()) << "the last row of the first group";
    EXPECT_NEAR(inBlock(*shown->genderSeperatorDashLine).minY(), rowRect(groupRows).maxY(), 1);
  }
  EXPECT_EQ(tables, 2) << "body fat and skeletal muscle";
}

TEST_F(MeasurementViewTest, TheShippedBodyFatTableAsTheExplanationShowsIt) {
  open();
  auto view = screen_->measurementView;
  // Stays -1 when no block is by age, which the check after the loop reports before the value is
  // used as a row.
  int bodyFat = -1;
  for (int row = 0; row < static_cast<int>(view->understandWeightReadings.size()); ++row)
    if (std::dynamic_pointer_cast<MeasurementReadingsWithAgeTableViewCell>(cell(*view, row))) {
      bodyFat = row;
      break;
    }
  ASSERT_GE(bodyFat, 0) << "the shipped explanation has a table by age";
  view->measurementsTableView->scrollToRow(platform::ui::IndexPath{0, bodyFat},
                                           platform::ui::TableViewScrollPosition::top, false);
  screen_->view()->layoutIfNeeded();
  std::shared_ptr<MeasurementReadingsWithAgeTableViewCell> shown;
  for (const auto& visible : view->measurementsTableView->visibleCells())
    if (auto block = std::dynamic_pointer_cast<MeasurementReadingsWithAgeTableViewCell>(visible))
      shown = block;
  ASSERT_TRUE(shown) << "the table by age is on screen";
  auto& table = *shown->bodyFatPercentageTableView;
  // A header, three male and three female rows, which puts the first female row at index 4.
  ASSERT_EQ(table.dataSource()->numberOfRowsInSection(table, 0), 7);
  auto header = std::dynamic_pointer_cast<ReadingsWithAgeCell>(shown->readingCell(table, 0));
  auto first = std::dynamic_pointer_cast<ReadingsWithAgeCell>(shown->readingCell(table, 1));
  auto female = std::dynamic_pointer_cast<ReadingsWithAgeCell>(shown->readingCell(table, 4));
  ASSERT_TRUE(header && first && female);
  EXPECT_EQ(header->ageTitleAndValueLabel->text(), localized("def_age"));
  EXPECT_EQ(header->veryHighTitleAndValueLabel->text(), localized("def_very_high"));
  // The first rows of both groups have the same age band, so the different normal ranges show that
  // each gender has its own numbers.
  EXPECT_EQ(first->normalTitleAndValueLabel->text(), "8.0 - 19.9");
  EXPECT_EQ(female->normalTitleAndValueLabel->text(), "21.0 - 32.9");
  EXPECT_FALSE(shown->genderView->isHidden()) << "the gender captions beside the age rows";
  EXPECT_TRUE(drawToGallery(*screen_->view(), "body-fat-table"));
}

// Every row of the shipped plain band tables shows its texts whole above the dashed line under
// the row, the two-line BMI header included, and the table stays inside its box.
TEST_F(MeasurementViewTest, ThePlainBandTablesTextsStandAboveTheLinesUnderTheirRows) {
  open();
  auto view = screen_->measurementView;
  int tables = 0;
  for (int row = 0; row < static_cast<int>(view->understandWeightReadings.size()); ++row) {
    // Blocks by age are left to their own tests; the counter below covers only plain blocks that
    // show a table.
    if (!std::dynamic_pointer_cast<MeasurementReadingsWithoutAgeTableViewCell>(cell(*view, row)))
      continue;
    view->measurementsTableView->scrollToRow(platform::ui::IndexPath{0, row},
                                             platform::ui::TableViewScrollPosition::top, false);
    screen_->view()->layoutIfNeeded();
    std::shared_ptr<MeasurementReadingsWithoutAgeTableViewCell> shown;
    for (const auto& visible : view->measurementsTableView->visibleCells())
      if (auto block =
              std::dynamic_pointer_cast<MeasurementReadingsWithoutAgeTableViewCell>(visible))
        if (view->measurementsTableView->indexPathForCell(*visible) ==
            platform::ui::IndexPath{0, row})
          shown = block;
    ASSERT_TRUE(shown) << "block " << row << " is on screen";
    // A block without a table is checked for its description and then skipped, so it does not add
    // to the count.
    if (shown->readingBackView->isHidden()) {
      // A block without a table says what its measure means and why there is no range, in more
      // than the one-line lead the blocks with a table have, and shows it whole.
      const std::string text = shown->descriptionLabel->text();
      // Two full stops stand for at least two sentences.
      EXPECT_GE(std::count(text.begin(), text.end(), '.'), 2) << text;
      EXPECT_FALSE(shown->descriptionLabel->textIsCut()) << text;
      continue;
    }
    ++tables;
    auto& table = *shown->readingsTableView;
    EXPECT_LE(table.frame().maxY(), shown->readingBackView->bounds().height()) << row;
    const int n = table.dataSource()->numberOfRowsInSection(table, 0);
    ASSERT_GT(n, 1) << row;
    for (int r = 0; r < n; ++r) {
      // These are cells the table itself shows, so they already have their frames and only need
      // their inner layout finished.
      auto band = std::dynamic_pointer_cast<ReadingsWithoutAgeCell>(
          table.cellForRow(platform::ui::IndexPath{0, r}));
      ASSERT_TRUE(band) << row << " row " << r << " is shown";
      band->layoutIfNeeded();
      // The last row has no separator, so there the bottom of the row is the limit for the text.
      const double line = band->horizontalSepratorLine->isHidden()
                              ? band->bounds().height()
                              : band->horizontalSepratorLine->frame().minY();
      for (const auto& label : {band->readingTitle, band->readingDescription}) {
        EXPECT_FALSE(label->textIsCut()) << label->text();
        // The text's bottom inside the label is added to the label's top, which gives its place in
        // the row. The frame alone could be taller than the text.
        const double bottom = label->frame().minY() + label->drawnTextRect().maxY();
        EXPECT_LE(bottom, line) << "block " << row << " row " << r << ": " << label->text();
      }
    }
  }
  EXPECT_EQ(tables, 2) << "the BMI and the visceral fat tables";
}

TEST_F(MeasurementViewTest, AWideTabletKeepsTheMiddleTwoThirds) {
  // Works on a copy, so the named tablet profile keeps its own size for other tests.
  platform::ui::DeviceProfile wide = *platform::ui::DeviceProfile::named("tablet");
  wide.size = platform::ui::Size(1024, 1366);
  // Applied before the screen opens, because its side margins depend on the screen's width.
  platform::ui::Screen::main().apply(wide);
  open();
  // Asked as the platform asks: through the navigation controller that shows the screen.
  EXPECT_TRUE(screen_->navigationController()->shouldAutorotate());
  // The margin is 0.165 of the width: 1024 times 0.165 is 168.96. Two of them leave 686.08, about
  // two thirds of the screen.
  for (const auto& constraint : screen_->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 168.96, 1e-9);
  // The screen profile is shared by the process, so the phone is put back for the tests that
  // follow.
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
}

}  // namespace
}  // namespace apptest
