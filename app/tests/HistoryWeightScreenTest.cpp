// The compact weight history in the launched app of a STANDARD region, opened by the history
// tab, with a user signed in at the web-service stand-in: the week's days in the list, the
// period selector, the row kinds, and a deletion marked first and then uploaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "account/ProfileScreens.h"
#include "base/AnalyticsEvents.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/GraphToolTips.h"
#include "history/HistoryViewController.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/VitalsFeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartDragSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/WQFonts.h"
#include "vitals/weight/DashboardWeightGraphView.h"
#include "vitals/weight/HistoryWeightTableCells.h"
#include "vitals/weight/HistoryWeightViewController.h"

namespace apptest::historyweightscreentest {
namespace {

using vantaline::HistoryWeightViewController;
using RF = vantaline::ReadingFetchType;

class HistoryWeightScreenTest : public WeightDashboardAppTest {
 protected:
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, "vitals@example.com", "Vitals#Pass-7");
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = true;
    useUnit("kg");
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    savedAction_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& name, const std::string&) {
      actions_.push_back(name);
    };
  }
  void TearDown() override {
    app().rotate(platform::ui::InterfaceOrientation::portrait);
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::analyticsEvents().action = savedAction_;
    platform::Log::removeSink(log_);
    WeightDashboardAppTest::TearDown();
    standIn_.reset();
  }
  void openCompact() {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HISTORY_FEATURE",
                 platform::Value(platform::Dictionary{{"WEIGHT", platform::Value("STANDARD")}}));
    });
    auto tab =
        platform::ui::Storyboard::named("History")->instantiate<vantaline::HistoryViewController>(
            "HistoryViewController");
    ASSERT_TRUE(tab);
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({tab}, false);
    app().show(navigation_);
    app().settle();
    auto shipped = vantaline::VitalsFeatureManager::loadPlistArray("HistoryOptions");
    ASSERT_TRUE(shipped);
    tab->historyOptions.clear();
    for (const auto& item : *shipped)
      if (*item.find("key")->asString() == "weight")
        tab->historyOptions.push_back(item);
    ASSERT_EQ(tab->historyOptions.size(), 1u);
    tab->historyCollectionView->reloadData();
    app().settle();
    tab->historyCollectionView->userSelectItem({0, 0});
    app().advance(1);
    screen_ = std::dynamic_pointer_cast<HistoryWeightViewController>(app().topViewController());
    ASSERT_TRUE(screen_) << "a STANDARD region's tab opens the compact weight history";
    settleRunLoop(app(), 1);
    standIn_->clearJournal();
  }
  std::shared_ptr<vantaline::HistoryWeightReadingCell> row(platform::ui::IndexPath path) {
    return std::dynamic_pointer_cast<vantaline::HistoryWeightReadingCell>(
        screen_->cellForRowAt(*screen_->readingsTableView, path));
  }
  // The first row of the list as the screen shows it: its weight starts on the page's margin, a
  // day's title 10 points in on a phone, and its BMI under its caption stands on the weight's
  // middle line.
  void expectFirstRowLinedUp(platform::ui::TableView& table) {
    navigation_->view()->layoutIfNeeded();
    auto shown =
        std::dynamic_pointer_cast<vantaline::HistroyWeightTableViewCell>(table.cellForRow({1, 0}));
    ASSERT_TRUE(shown && shown->weightLabel && shown->BMILabel);
    auto inScreen = [&](const platform::ui::Label& label) {
      return label.convertRectTo(label.drawnTextRect(), navigation_->view().get());
    };
    const auto weight = inScreen(*shown->weightLabel);
    const auto bmi = inScreen(*shown->BMILabel);
    // On the page's margin, as the controls above the list.
    EXPECT_NEAR(weight.minX(), 16, 1.5) << shown->weightLabel->attributedText().string();
    std::shared_ptr<platform::ui::Label> caption;
    for (const auto& sub : shown->BMILabel->superview()->subviews())
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(sub);
          label && label->text() == vantaline::localized("def_bmi"))
        caption = label;
    ASSERT_TRUE(caption) << "the BMI has its caption";
    const auto captionText = inScreen(*caption);
    EXPECT_NEAR(captionText.minX(), bmi.minX(), 1);
    EXPECT_LE(captionText.maxY(), bmi.minY());
    EXPECT_NEAR((captionText.minY() + bmi.maxY()) / 2, weight.midY(), 2) << shown->BMILabel->text();
    EXPECT_NEAR(inScreen(*shown->weightCategoryLabel).minX(), bmi.minX(), 1);
    // A day's title 10 points in.
    if (auto header = table.headerViewForSection(1); header && !header->subviews().empty()) {
      if (auto title = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
          title && !title->text().empty()) {
        EXPECT_NEAR(inScreen(*title).minX(), 10, 0.5) << title->text();
      }
    }
  }
  // Taps the period's segment (1 week, 2 month, 3 custom) as a person does.
  void choosePeriod(int segment) {
    auto& buttons = screen_->dateSegmentControl->buttons;
    ASSERT_GE(buttons.size(), static_cast<size_t>(segment));
    ASSERT_TRUE(app().tap(buttons[static_cast<size_t>(segment - 1)]));
    app().settle();
    EXPECT_EQ(screen_->dateSegmentControl->selectedSegmentIndex, segment);
  }
  // Readings this week at the UTC seconds (the phone is on UTC): about 74.5 kg, a little more
  // later in the day, as one person weighs; with body composition, two readings in three of a
  // body-composition scale (body fat and skeletal muscle).
  static void storeAt(const std::vector<int64_t>& seconds, bool bodyComposition = false) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (int64_t s : seconds) {
        vantaline::Weight w;
        w.setStartDate(s * 1000);
        w.setTimeZone("0");
        w.updateMeasurementLocalDate();
        const auto hourOfDay = static_cast<double>(s / kHour % 24);
        const auto dayMark = static_cast<double>(s / kDay % 3);
        w.setMeasurement(std::round((74 + 0.3 * dayMark + 0.05 * hourOfDay) * 10) / 10);
        if (hasBodyComposition(s, bodyComposition)) {
          w.setBodyFatPercentage(20 + dayMark);
          w.setSkeletalMusclePercentage(33 + dayMark);
        }
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  static bool hasBodyComposition(int64_t seconds, bool bodyComposition) {
    return bodyComposition && seconds / (2 * kHour) % 3 != 1;
  }
  // Every count of readings two hours apart, in each period the screen offers (the week, the
  // month and a custom range the user types): the list shows every reading of the period once,
  // newest first, its last row the oldest, and the graph, dragged to its left end, holds the same
  // readings with the oldest point in view; on the muscle-and-fat segment of a body-composition
  // user, the graph draws the readings with body composition.
  void walkEveryCount(bool bodyComposition);
  int weightPosts() const {
    const auto journal = standIn_->journal();
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const auto& e) {
      return e.method == "POST" && e.path == "/v2/sync/weight";
    }));
  }
  std::string lastWeightBody() const {
    std::string body;
    for (const auto& e : standIn_->journal())
      if (e.method == "POST" && e.path == "/v2/sync/weight")
        body = e.body;
    return body;
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
  std::shared_ptr<HistoryWeightViewController> screen_;
  std::function<void(const std::string&, const std::string&)> savedAction_;
  std::vector<std::string> actions_;
  std::shared_ptr<platform::RecordingLogSink> log_;
};

// A watch whose clock setting has not come yet leaves the user no 12- or 24-hour choice: the rows
// and the chart both write the phone's clock, the 12 hours of this en-US phone.
TEST_F(HistoryWeightScreenTest, RowsAndChartWriteOneTimeFormatWithoutAWatchSetting) {
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  vantaline::ConnectedDevice watch;
  watch.setDeviceLocalName("blesmart_00000250d1e2");
  watch.setUuid("00000000-0000-0000-0000-0000000000c4");
  watch.setIsActive(1);
  watch.setApp("TDM");
  ASSERT_TRUE(
      (*database)->write([&] { (*database)->add(watch, platform::db::UpdatePolicy::all); }));
  ASSERT_FALSE(vantaline::UserProfileManager::is24HourTime()) << "no setting of the watch";
  storeAt({kNow - kDay, kNow - kDay - 3 * kHour});
  openCompact();
  auto& xAxis = *screen_->graphView->chartView->xAxis();
  EXPECT_EQ(xAxis.valueFormatter()->stringForValue(0, xAxis), "9:00 AM\nJan 07");
  navigation_->view()->layoutIfNeeded();
  auto& table = *screen_->readingsTableView;
  std::vector<std::string> times;
  for (int r = 0; r < table.numberOfRowsInSection(1); ++r)
    if (auto cell = std::dynamic_pointer_cast<vantaline::HistroyWeightTableViewCell>(
            table.cellForRow({1, r})))
      times.push_back(cell->readingTimeLabel->text());
  EXPECT_EQ(times, (std::vector<std::string>{"12:00 PM", "9:00 AM"}));
}

// Each reading's value box stands centred over its point, the arrow under the box's middle, the
// first reading at the plot's left edge too, unless the axis writes a label (the goal's) in the
// column left of the plot: then no box reaches over that column.
TEST_F(HistoryWeightScreenTest, ValueBoxesStandOverTheirPointsClearOfTheGoalLabel) {
  struct Case {
    const char* name;
    std::optional<double> goalKg;
  };
  for (const Case& c : {Case{"no goal", std::nullopt}, Case{"a goal", 70.0}}) {
    SCOPED_TRACE(c.name);
    if (c.goalKg)
      storeGoal(*c.goalKg);
    storeAt({kNow - kDay, kNow - kDay - 2 * kHour, kNow - 2 * kDay});
    openCompact();
    navigation_->view()->layoutIfNeeded();
    // The chart computes its axis labels as it draws.
    ASSERT_TRUE(platform::ui::snapshotImage(*navigation_->view(), 1));
    auto& chart = *screen_->graphView->chartView;
    const auto plot = chart.viewPortHandler()->contentRect();
    const auto& axis = *chart.leftAxis();
    bool goalLabel = false;
    for (size_t i = 0; i < axis.entryCount(); ++i)
      goalLabel = goalLabel || !axis.label(i).empty();
    EXPECT_EQ(goalLabel, c.goalKg.has_value()) << "the axis writes the goal's value only";
    const auto boxes = apptest::highlightedValueBoxes(chart);
    for (const auto& [value, point, box] : boxes) {
      if (goalLabel)
        EXPECT_GE(box.minX(), plot.minX()) << "the box of " << value;
      else
        EXPECT_NEAR(box.midX(), point.x, 0.5) << "the box of " << value;
    }
    EXPECT_EQ(boxes.size(), 3u);
  }
}

TEST_F(HistoryWeightScreenTest, TheTabOpensTheWeekByDayNewestFirst) {
  // Wednesday noon now: two readings on Tuesday, one on Monday, one the week before.
  storeAt({kNow - kDay, kNow - kDay - 2 * kHour, kNow - 2 * kDay, kNow - 5 * kDay});
  openCompact();
  auto& table = *screen_->readingsTableView;
  ASSERT_EQ(table.numberOfSections(), 3) << "graph, Tuesday, Monday";
  EXPECT_EQ(table.numberOfRowsInSection(1), 2);
  EXPECT_EQ(table.numberOfRowsInSection(2), 1);
  EXPECT_EQ(screen_->heightForHeaderInSection(table, 0), 0);
  EXPECT_EQ(screen_->heightForHeaderInSection(table, 1), 30);
  EXPECT_EQ(screen_->dateLabel->text(), "Jan 05 - Jan 11, 2025");
  auto newest = row({1, 0});
  ASSERT_TRUE(newest && newest->viewModel && newest->viewModel->weight);
  EXPECT_EQ(newest->viewModel->weight->startDate(), (kNow - kDay) * 1000);
  EXPECT_EQ(newest->rightButtons().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::HistroyWeightTableViewCell>(newest));
  auto graphRow = table.cellForRow({0, 0});
  ASSERT_TRUE(graphRow);
  EXPECT_TRUE(screen_->graphView->isDescendantOf(graphRow.get()));
  EXPECT_EQ(screen_->graphView->viewModel->readings.size(), 3u);
  EXPECT_TRUE(screen_->graphView->noReadingsView->isHidden());
  EXPECT_FALSE(screen_->graphView->chartView->isEmpty());
  // The graph keeps the row's height once it moved out of the stack, and its date labels read
  // the shown readings.
  navigation_->view()->layoutIfNeeded();
  EXPECT_NEAR(screen_->graphView->frame().height(), screen_->graphHeight, 0.01);
  EXPECT_GT(screen_->graphView->chartView->viewPortHandler()->contentRect().height(), 100);
  auto& xAxis = *screen_->graphView->chartView->xAxis();
  // The axis writes the day as the list's headers do ("Jan 06, 2025").
  EXPECT_EQ(xAxis.valueFormatter()->stringForValue(0, xAxis), "12:00 PM\nJan 06");
  picture(*navigation_->view(), "WeightCompactWeek");
  expectPeriodCarets(*screen_->previousDateButton, *screen_->nextDateButton);
  expectFirstRowLinedUp(table);
  // The period titles read on the white bar, the chosen one on its selector.
  for (const auto& finding : platform::ui::auditViews({screen_->dateSegmentControl}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::contrast)
        << finding.view << ": " << finding.detail;

  // Monthly: the month's label; previous month: no readings, one empty row without a button.
  choosePeriod(2);
  EXPECT_EQ(screen_->dateLabel->text(), "January 2025");
  screen_->previousAction();
  app().settle();
  ASSERT_EQ(table.numberOfSections(), 2);
  auto empty = row({1, 0});
  ASSERT_TRUE(empty && empty->viewModel);
  EXPECT_FALSE(empty->viewModel->weight);
  EXPECT_TRUE(empty->rightButtons().empty());
  EXPECT_NE(std::find(actions_.begin(), actions_.end(), "HISTORY_WEIGHT_MONTHLY_TAP"),
            actions_.end());
  EXPECT_EQ(actions_.back(), "HISTORY_WEIGHT_PREVIOUS");
  picture(*navigation_->view(), "WeightCompactEmptyMonth");
  {
    // The goal link's text ends where the graph's expand control under it ends.
    auto* root = navigation_->view().get();
    auto picture = platform::ui::snapshotImage(*root, 1);
    ASSERT_TRUE(picture);
    const auto inkEnd = [&](const platform::ui::View& view) {
      const auto box = view.convertRectTo(view.bounds(), root);
      int end = -1;
      for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x)
          if (auto p = picture->pixel(x, y); p && p->alpha > 128 && p->blue > p->red + 60)
            end = std::max(end, x);
      return end;
    };
    const int icon = inkEnd(*screen_->graphView->expandButton);
    ASSERT_GT(icon, 0);
    EXPECT_NEAR(inkEnd(*screen_->editGoalButton), icon, 2);
  }
  expectFirstRowLinedUp(table);
}

TEST_F(HistoryWeightScreenTest, CustomRangeUsesTheSavedDatesOrOpensThePicker) {
  storeAt({kNow - 20 * kDay});
  openCompact();
  choosePeriod(3);  // nothing saved or chosen: the picker
  EXPECT_FALSE(screen_->customReadingsDateSetView->isHidden());
  EXPECT_FALSE(screen_->shouldAutorotate());
  screen_->applyCustomRange(platform::Date(kNow - 30 * kDay), platform::Date(kNow - 10 * kDay));
  app().settle();
  EXPECT_TRUE(screen_->customReadingsDateSetView->isHidden());
  EXPECT_TRUE(screen_->previousDateButton->isHidden());
  EXPECT_FALSE(screen_->customReadingsCalendarButton->isHidden());
  EXPECT_EQ(screen_->viewModel->readingsArr.size(), 1u);
  choosePeriod(1);
  EXPECT_TRUE(screen_->customReadingsCalendarButton->isHidden());
  choosePeriod(3);  // the saved range at once
  EXPECT_TRUE(screen_->customReadingsDateSetView->isHidden());
  EXPECT_EQ(screen_->viewModel->readingStartDate, platform::Date(kNow - 30 * kDay));
}

TEST_F(HistoryWeightScreenTest, DeletionIsStoredThenUploadedAndTheListReloads) {
  storeAt({kNow - kDay});
  openCompact();
  auto first = row({1, 0});
  ASSERT_TRUE(first && first->viewModel->weight);
  const int64_t start = first->viewModel->weight->startDate();
  ASSERT_EQ(first->rightButtons().size(), 1u);
  first->rightButtons()[0]->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  auto confirmation = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(confirmation);
  EXPECT_FALSE(screen_->shouldAutorotate());
  confirmation->delegate->destructiveButtonActionInView(*confirmation);  // No: nothing changes
  EXPECT_TRUE(screen_->selectedWeight);
  EXPECT_EQ(weightPosts(), 0);
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_FALSE(screen_->selectedWeight);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  auto stored = (*database)->object<vantaline::Weight>(platform::Value(start));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isDeleted());
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return weightPosts() > 0; },
                                                 std::chrono::seconds(30)));
  EXPECT_NE(lastWeightBody().find("deleteFlag"), std::string::npos) << lastWeightBody();
  EXPECT_EQ(screen_->readingsTableView->numberOfSections(), 2) << "graph and the empty row";
  EXPECT_FALSE(row({1, 0})->viewModel->weight);
  const std::vector<std::string> expected{"HISTORY_WEIGHT_DELETE_TAP_ACTION",
                                          "HISTORY_WEIGHT_DELETE_TAP_YES_ACTION"};
  EXPECT_TRUE(std::search(actions_.begin(), actions_.end(), expected.begin(), expected.end()) !=
              actions_.end());
}

TEST_F(HistoryWeightScreenTest, AFailedDeletionWriteKeepsTheRow) {
  storeAt({kNow - kDay});
  openCompact();
  auto first = row({1, 0});
  ASSERT_TRUE(first && first->viewModel->weight);
  const int64_t start = first->viewModel->weight->startDate();
  first->rightButtons()[0]->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  auto confirmation = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  withUnopenableDatabase([&] {
    confirmation->delegate->positiveButtonActionInView(*confirmation);
    settleRunLoop(app(), 2);
  });
  EXPECT_TRUE(log_->contains("delete: "));
  EXPECT_EQ(weightPosts(), 0);
  auto kept = row({1, 0});
  ASSERT_TRUE(kept && kept->viewModel->weight) << "the row stays";
  EXPECT_EQ(kept->viewModel->weight->startDate(), start);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  auto stored = (*database)->object<vantaline::Weight>(platform::Value(start));
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->isDeleted());
}

TEST_F(HistoryWeightScreenTest, APhoneInLandscapeShowsTheGraphFullScreen) {
  storeAt({kNow - kDay});
  openCompact();
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_TRUE(screen_->viewWithWeightTable->isHidden());
  EXPECT_TRUE(screen_->dateDisplayView->isHidden());
  EXPECT_EQ(screen_->graphView->superview(), screen_->readingsStackView);
  {
    // The graph's button offers the way back.
    const auto& button = *screen_->graphView->expandButton;
    EXPECT_FALSE(button.isHidden());
    EXPECT_TRUE(button.isSelected());
    EXPECT_TRUE(showsImageNamed(button, "HistoryCollapse"));
  }
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().settle();
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  EXPECT_FALSE(screen_->viewWithWeightTable->isHidden());
  // Back upright the graph row fades in again.
  EXPECT_EQ(screen_->readingsTableView->lastRowAnimation(),
            platform::ui::TableViewRowAnimation::fade);
  EXPECT_EQ(screen_->readingsTableView->lastReloadedRows(),
            (std::vector<platform::ui::IndexPath>{{0, 0}}));
  // The understanding link leaves the list for its explanation screen.
  screen_->understandYourReadingView->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  EXPECT_NE(app().topViewController(), screen_);
}

// The period row and the selector keep 8 points from the sides on a phone; on a tablet the
// margin leaves two thirds of the screen's width between them.
TEST_F(HistoryWeightScreenTest, SideMarginsOfAPhoneAndATablet) {
  storeWeights({{72, 20, 35}});  // a body-composition user: the selector is shown
  openCompact();
  auto root = screen_->view();
  root->layoutIfNeeded();
  ASSERT_EQ(screen_->spaceConstraints.size(), 4u);
  for (const auto& constraint : screen_->spaceConstraints)
    EXPECT_EQ(constraint->constant(), 8);
  const double width = root->bounds().width();
  for (const auto& view : {screen_->dateDisplayView, screen_->segmentControlContainer}) {
    EXPECT_EQ(view->frame().minX(), 8);
    EXPECT_EQ(view->frame().width(), width - 16);
  }
  EXPECT_LE(screen_->nextDateButton->frame().maxX(), screen_->dateDisplayView->bounds().width())
      << "the next button stays inside its row";

  auto& main = platform::ui::Screen::main();
  const auto phone = main.profile();
  main.apply(*platform::ui::DeviceProfile::named("tablet"));
  const double tablet = main.bounds().width();
  root->setNeedsLayout();
  root->layoutIfNeeded();
  const double margin = (tablet - 0.67 * tablet) / 2;
  for (const auto& constraint : screen_->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), margin, 1e-9);
  EXPECT_NEAR(screen_->dateDisplayView->frame().minX(), margin, 1e-9);
  main.apply(phone);
}

TEST_F(HistoryWeightScreenTest, GoalButtonAndTheRowsOfABodyCompositionUser) {
  storeWeights({{72, 20, 35}});  // a body-fat value: a body-composition user
  openCompact();
  EXPECT_TRUE(screen_->editGoalButton->isAdd());
  EXPECT_FALSE(screen_->segmentControlContainer->isHidden());
  {
    // The weight / muscle-and-fat selector reads as the extended history's: dark bold titles on
    // its light panel, the chosen one white on blue, so neither looks disabled.
    navigation_->view()->layoutIfNeeded();
    auto& control = *screen_->segmentControl;
    ASSERT_EQ(control.buttons.size(), 2u);
    EXPECT_EQ(control.selectorColor(), vantaline::colorFromHexString("#0168B5", 1));
    const auto panel = vantaline::colorFromHexString("#EFF5FA", 1);
    EXPECT_EQ(control.backgroundColor(), panel);
    const auto& chosen = *control.buttons[0]->titleLabel();
    const auto& other = *control.buttons[1]->titleLabel();
    EXPECT_EQ(other.textColor(), vantaline::colorFromHexString("#0A1F44", 1));
    EXPECT_GE(platform::ui::contrastRatio(chosen.textColor(), control.selectorColor()), 4.5);
    EXPECT_EQ(other.font(), vantaline::fontNamed("Lato-Bold", 12));
    picture(*navigation_->view(), "WeightCompactBodyComposition");
  }
  EXPECT_TRUE(
      std::dynamic_pointer_cast<vantaline::HistoryWeightForBodyCompositionCell>(row({1, 0})));
  screen_->segmentControl->selectedSegmentIndex = 2;
  screen_->changeSegmentedControlAction();
  app().settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::HistoryFatMuscleCell>(row({1, 0})));
  EXPECT_TRUE(screen_->editGoalButton->isHidden());
  EXPECT_EQ(screen_->graphView->graphViewType,
            vantaline::WeightGraphViewType::otherBodyCompositions);

  // The goals screen opens full screen with this screen as its delegate; when it asks to close,
  // it is dismissed and a goal stored meanwhile shows the edit style.
  screen_->editGoalAction();
  app().settle();
  EXPECT_EQ(actions_.back(), "HISTORY_WEIGHT_EDIT_GOAL_ACTION");
  auto shown = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      navigation_->presentedViewController());
  ASSERT_TRUE(shown && !shown->viewControllers().empty());
  auto goals =
      std::dynamic_pointer_cast<vantaline::GoalsViewController>(shown->viewControllers().front());
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->viewType, vantaline::ViewType::profile);
  auto delegate = goals->delegate.lock();
  ASSERT_EQ(std::dynamic_pointer_cast<HistoryWeightViewController>(delegate), screen_);
  storeGoal(68);
  delegate->dismissGoalsViewController();
  app().settle();
  EXPECT_FALSE(navigation_->presentedViewController()) << "the goals screen is gone";
  EXPECT_FALSE(screen_->editGoalButton->isAdd());
}

void HistoryWeightScreenTest::walkEveryCount(bool bodyComposition) {
  const int64_t customFirst = kNow - kNow % kDay - 30 * kDay;
  const int64_t customLast = kNow - kNow % kDay - 2 * kDay;
  int stored = 0;
  std::vector<int64_t> all;
  for (const int count : {0, 1, 9, 10, 11, 21, 49, 50, 51, 101, 2000}) {
    // Two hours apart, the newest an hour before noon of Wednesday 2025-01-08.
    std::vector<int64_t> added;
    for (; stored < count; ++stored) {
      added.push_back(kNow - kHour - 2 * kHour * stored);
      all.push_back(added.back() * 1000);
    }
    storeAt(added, bodyComposition);
    openCompact();
    const bool muscleAndFat = bodyComposition && count > 0;
    ASSERT_EQ(screen_->segmentControlContainer->isHidden(), !muscleAndFat);
    if (muscleAndFat) {
      ASSERT_TRUE(app().tap(screen_->segmentControl->buttons[1]));
      app().settle();
      ASSERT_EQ(screen_->graphView->graphViewType,
                vantaline::WeightGraphViewType::otherBodyCompositions);
    }
    for (const int segment : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(count) + " readings, segment " + std::to_string(segment));
      choosePeriod(segment);
      if (segment == 3) {
        // A range set at an earlier opening is applied at once: the calendar opens the entry.
        if (screen_->customReadingsDateSetView->isHidden()) {
          ASSERT_TRUE(app().tap(screen_->customReadingsCalendarButton));
          app().settle();
        }
        ASSERT_FALSE(screen_->customReadingsDateSetView->isHidden());
        ASSERT_TRUE(enterCustomRange(app(), *screen_->customReadingsDateSetView,
                                     platform::Date(customFirst), platform::Date(customLast)));
        ASSERT_TRUE(screen_->customReadingsDateSetView->isHidden());
      }
      auto& model = *screen_->viewModel;
      int64_t from = customFirst * 1000, to = (customLast + kDay) * 1000;
      if (segment != 3) {
        from = static_cast<int64_t>(model.readingStartDate.timeIntervalSince1970) * 1000;
        to = static_cast<int64_t>(model.readingEndDate.timeIntervalSince1970 + 1) * 1000;
        EXPECT_LE(from, kNow * 1000) << "the current period";
        EXPECT_GT(to, kNow * 1000) << "the current period";
      }
      std::vector<int64_t> expected;
      for (const int64_t start : all)
        if (start >= from && start < to)
          expected.push_back(start);

      // The list, newest first, each reading once; scrolled to its end the oldest is in view.
      auto& table = *screen_->readingsTableView;
      std::vector<int64_t> rows;
      for (int section = 1; section < table.numberOfSections(); ++section)
        for (int r = 0; r < table.numberOfRowsInSection(section); ++r)
          if (auto cell = row({section, r}); cell && cell->viewModel && cell->viewModel->weight)
            rows.push_back(cell->viewModel->weight->startDate());
      EXPECT_EQ(rows, expected);
      table.layoutIfNeeded();
      table.setContentOffset(
          {0, std::max(0.0, table.contentSize().height - table.bounds().height())});
      app().settle();
      const auto visible = table.indexPathsForVisibleRows();
      ASSERT_FALSE(visible.empty());
      EXPECT_EQ(visible.back().section, table.numberOfSections() - 1);
      if (!expected.empty()) {
        auto cell = row(visible.back());
        ASSERT_TRUE(cell && cell->viewModel && cell->viewModel->weight);
        EXPECT_EQ(cell->viewModel->weight->startDate(), expected.back());
      }

      // The graph holds the same readings; dragged to its left end it shows the oldest.
      auto& graph = *screen_->graphView;
      ASSERT_TRUE(graph.viewModel);
      std::vector<int64_t> graphed;
      for (const auto& w : graph.viewModel->readings)
        graphed.push_back(w.startDate());
      std::sort(graphed.rbegin(), graphed.rend());
      EXPECT_EQ(graphed, expected);
      // The muscle-and-fat graph draws the readings with body composition.
      std::vector<int64_t> drawn;
      for (const int64_t start : expected)
        if (!muscleAndFat || hasBodyComposition(start / 1000, true))
          drawn.push_back(start);
      // A period without readings draws no point: the welcome message without any reading,
      // else the chart's own no-data text.
      EXPECT_EQ(graph.chartView->isHidden() || graph.chartView->isEmpty(), drawn.empty());
      EXPECT_EQ(graph.noReadingsView->isHidden(), !all.empty());
      if (!drawn.empty()) {
        table.setContentOffset({0, 0});
        app().settle();
        auto& chart = graph.chartView;
        ASSERT_TRUE(dragChartToItsOldestEnd(app(), chart, 3000));
        ASSERT_TRUE(chart->data());
        double first = 1e18;
        for (const auto& set : chart->data()->dataSets()) {
          EXPECT_EQ(set->entryCount(), drawn.size()) << "a point for every reading";
          for (size_t k = 0; k < set->entryCount(); ++k)
            first = std::min(first, set->entryForIndex(k)->x);
        }
        EXPECT_GE(first, chart->lowestVisibleX() - 0.5) << "the oldest point is in view";
        EXPECT_LE(first, chart->highestVisibleX() + 0.5) << "the oldest point is in view";
      }
    }
    navigation_->popViewController(false);
    app().settle();
  }
}

TEST_F(HistoryWeightScreenTest, EveryCountShowsEveryReadingOfThePeriodInTheListAndTheGraph) {
  walkEveryCount(false);
}

TEST_F(HistoryWeightScreenTest, EveryCountOfABodyCompositionUserShowsInTheMuscleAndFatGraph) {
  walkEveryCount(true);
}

}  // namespace
}  // namespace apptest::historyweightscreentest
