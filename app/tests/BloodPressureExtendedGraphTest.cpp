// The extended blood-pressure history graph and its host in the launched app: the axis bounds of
// averages, goals and pulse, the no-readings panel, paging of 50 readings at the left end, and the
// host that makes the graph of the region's history type and passes the screen's settings on.
#include <gtest/gtest.h>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"

namespace apptest::bpextendedgraphtest {
namespace {

using namespace vantaline;
using RF = ReadingFetchType;

class BloodPressureExtendedGraphTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    useHistoryType("EXTENDED");
    graph_ = HistoryBloodPressureExtendedGraphView::create(platform::ui::Rect(0, 0, 375, 240));
  }
  void TearDown() override {
    graph_.reset();
    screen_.reset();
    BloodPressureGraphAppTest::TearDown();
  }
  std::shared_ptr<HistoryBloodPressureViewModel> loadedAll() {
    auto model = HistoryBloodPressureViewModel::create();
    const int before = posts_;
    model->selectFetchType(RF::all);
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    return model;
  }
  // The graph inside the extended history screen.
  void onExtendedScreen() {
    screen_ = platform::ui::Storyboard::named("History")->instantiateViewController(
        "HistoryBPExtendedViewController");
    ASSERT_TRUE(screen_);
    screen_->view()->addSubview(graph_);
  }
  void show(GraphType type = GraphType::bloodPressure) {
    graph_->historyBloodPressureViewModel = loadedAll();
    graph_->graphViewType = type;
    graph_->layoutSubviews();
    graph_->updateChart();
    graph_->updateNoReadingsView();
  }

  std::shared_ptr<HistoryBloodPressureExtendedGraphView> graph_;
  std::shared_ptr<platform::ui::ViewController> screen_;
};

TEST_F(BloodPressureExtendedGraphTest, AxisBoundsOfAveragesGoalsAndPulse) {
  storeReadings({{kNow - 3 * kHour, 130, 90, 40},
                 {kNow - 2 * kHour, 110, 95, 50},
                 {kNow - kHour, 120, 100, 45}});
  storeGoals(140, 70);
  show();
  auto& axis = *graph_->chartView->leftAxis();
  // Averages: ±35 around the readings, the average labels.
  EXPECT_EQ(axis.axisMinimum(), 90 - 35);
  EXPECT_EQ(axis.axisMaximum(), 130 + 35);
  auto averages = std::dynamic_pointer_cast<HistoryBloodPressureExtendedYAxisLabelFormatter>(
      axis.valueFormatter());
  ASSERT_TRUE(averages);
  EXPECT_EQ(averages->systolicAverage, 120);
  EXPECT_EQ(averages->diastolicAverage, 95);
  // The user's goals off the extended screen are not shown.
  graph_->showGoalsSelectedByUser = true;
  graph_->updateChart();
  EXPECT_FALSE(graph_->shouldShowGoals());
  // On it: the goals widen the axis to 35 ... 175.
  onExtendedScreen();
  graph_->updateChart();
  EXPECT_TRUE(graph_->shouldShowGoals());
  EXPECT_EQ(axis.axisMinimum(), 35);
  EXPECT_EQ(axis.axisMaximum(), 175);
  auto goals = std::dynamic_pointer_cast<HistoryBloodPressureExtendedYAxisLabelFormatterForGoals>(
      axis.valueFormatter());
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->averageValue, 105);
  EXPECT_EQ(axis.labelCount(), 175);
  // The goal labels name two lines across the chart, at the goals and at their labels' height
  // (the labels once pointed at nothing).
  std::vector<double> lines;
  for (const auto& line : axis.limitLines())
    lines.push_back(line->limit);
  EXPECT_EQ(lines, (std::vector<double>{70, 140}));
  // No picture of the graph alone here: goals show only on the history screen, which lays its
  // goal band behind the graph; the screen's goal tests draw it with its band.
  {
    // Drawn where the goal labels stand: across most of the chart's width at 70 and 140.
    graph_->layoutIfNeeded();
    auto image = platform::ui::snapshotImage(*graph_, 2);
    ASSERT_TRUE(image);
    const auto labels = drawnLeftAxisLabels(*graph_->chartView);
    const auto content = graph_->chartView->viewPortHandler()->contentRect();
    for (const double goal : {70.0, 140.0}) {
      SCOPED_TRACE(goal);
      const double y =
          graph_->chartView->pixelForValues(0, goal, platform::charts::AxisDependency::left).y;
      const auto label = std::find_if(labels.begin(), labels.end(), [&](const auto& l) {
        return l.text.starts_with(std::to_string(static_cast<int>(goal)));
      });
      ASSERT_NE(label, labels.end());
      EXPECT_NEAR(label->y, y, 0.5);
      // Grey pixels of the line in its row (the chart sits below the expand button's row).
      const int row = static_cast<int>(std::lround((graph_->chartView->frame().minY() + y) * 2));
      int grey = 0;
      const int from = static_cast<int>(content.minX() * 2);
      const int to = static_cast<int>(content.maxX() * 2);
      for (int x = from; x < to; ++x)
        for (int dy : {-1, 0, 1})
          if (auto p = image->pixel(x, row + dy);
              p && p->red < 235 && p->red > 150 && std::abs(p->red - p->blue) < 12) {
            ++grey;
            break;
          }
      EXPECT_GT(grey, (to - from) / 2);
    }
  }
  // Pulse keeps ±50 of the first pass, clamped at 0.
  graph_->graphViewType = GraphType::pulse;
  graph_->updateChart();
  EXPECT_TRUE(axis.limitLines().empty()) << "no goals over the pulse";
  EXPECT_EQ(axis.axisMinimum(), 0);
  EXPECT_EQ(axis.axisMaximum(), 100);
  EXPECT_EQ(graph_->chartView->data()->dataSets().size(), 1u);
  EXPECT_EQ(graph_->chartView->data()->dataSet(0)->label, "DataSet Pulse");
  EXPECT_EQ(axis.labelCount(), 6);
}

TEST_F(BloodPressureExtendedGraphTest, NoReadingsShowThePanelAndTheWelcomeWithoutAnyReading) {
  // No view model: nothing happens.
  const bool panelHidden = graph_->noReadingsView->isHidden();
  graph_->updateChart();
  graph_->updateNoReadingsView();
  EXPECT_EQ(graph_->noReadingsView->isHidden(), panelHidden);
  EXPECT_FALSE(graph_->chartView->data() && graph_->chartView->data()->entryCount() > 0);
  show();
  EXPECT_FALSE(graph_->noReadingsView->isHidden());
  EXPECT_TRUE(graph_->chartView->isHidden());
  EXPECT_EQ(graph_->noReadingsView->type(), NoReadingViewType::welcome);
  EXPECT_EQ(graph_->noReadingsView->welcomeDescriptionLabel->text(),
            localized("bp_start_readings_message"));
  // With a latest reading outside the period: the no-readings form.
  graph_->historyBloodPressureViewModel->latestReading = BloodPressure();
  graph_->updateNoReadingsView();
  EXPECT_EQ(graph_->noReadingsView->type(), NoReadingViewType::noReadings);
}

TEST_F(BloodPressureExtendedGraphTest, PagingStartsAboveFiftyReadingsAndKeepsTheLeftReading) {
  struct Case {
    int stored;
    size_t afterPan;
  };
  for (const Case c : {Case{50, 50}, Case{51, 51}}) {
    SCOPED_TRACE(c.stored);
    // The 51st reading is one hour older than the 50th.
    std::vector<Reading> list;
    for (int i = c.stored == 50 ? 0 : 50; i < c.stored; ++i)
      list.push_back({kNow - kHour * (i + 1), 100 + i % 40, 70, 60});
    storeReadings(list);
    show();
    auto& model = *graph_->historyBloodPressureViewModel;
    ASSERT_EQ(model.readings.size(), 50u);
    graph_->chartView->moveViewToX(0);
    graph_->handleChartTranslation();
    EXPECT_EQ(model.readings.size(), c.afterPan);
    EXPECT_FALSE(model.scrollToLatest);
    if (c.stored == 51) {
      // The reading that was at the left edge (x 0) is now at x 1, where the view starts.
      EXPECT_EQ(graph_->chartView->lowestVisibleX(), 1);
      graph_->handleChartTranslation();
      EXPECT_EQ(model.readings.size(), 51u) << "nothing more to load";
    }
  }
}

TEST_F(BloodPressureExtendedGraphTest, TheHostMakesTheGraphOfTheRegionsType) {
  storeReadings({{kNow - kHour}});
  auto extendedHost = HistoryBloodPressureBaseExtendedGraphView::create({0, 0, 375, 240});
  auto extended =
      std::dynamic_pointer_cast<HistoryBloodPressureExtendedGraphView>(extendedHost->bpGraphView);
  ASSERT_TRUE(extended);
  auto model = loadedAll();
  extendedHost->setHistoryBloodPressureViewModel(model);
  extendedHost->setGraphViewType(GraphType::pulse);
  extendedHost->setIsExpand(true);
  EXPECT_EQ(extended->historyBloodPressureViewModel, model);
  EXPECT_EQ(extended->graphViewType, GraphType::pulse);
  EXPECT_TRUE(extended->isExpand);
  extendedHost->setFrame({0, 0, 320, 300});
  extendedHost->layoutSubviews();
  EXPECT_EQ(extended->frame().size.width, 320);
  EXPECT_EQ(extended->frame().size.height, 300);

  useHistoryType("COMPRESSED");
  // As the screen's layout file makes it: by its class name from the app's class registry.
  auto compressedHost =
      platform::ui::ClassRegistry::shared().instantiate<HistoryBloodPressureBaseExtendedGraphView>(
          HistoryBloodPressureBaseExtendedGraphView::className);
  ASSERT_TRUE(compressedHost);
  compressedHost->setFrame({0, 0, 375, 240});
  compressedHost->awakeFromNib();
  auto compressed = std::dynamic_pointer_cast<HistoryBloodPressureCompressedGraphView>(
      compressedHost->bpGraphView);
  ASSERT_TRUE(compressed);
  // A plain view model does not reach the compressed graph; a compressed one does.
  compressedHost->setHistoryBloodPressureViewModel(model);
  EXPECT_FALSE(compressed->historyBloodPressureViewModel);
  auto compressedModel = loadedCompressed(RF::weekly);
  compressedHost->setHistoryBloodPressureViewModel(compressedModel);
  EXPECT_EQ(compressed->historyBloodPressureViewModel, compressedModel);
  // The compressed graph hides the host's selector through it after a restoring reload.
  std::optional<bool> hidden;
  compressedHost->hideSegmentControlFromExtentedGraphView = [&](bool hide) { hidden = hide; };
  compressed->restoreScrollPosition(compressedHost, {});
  ASSERT_TRUE(compressed->hideSegmentControl);
  compressed->updateNoReadingsView();
  EXPECT_EQ(hidden, false);

  useHistoryType("STANDARD");
  auto standardHost = HistoryBloodPressureBaseExtendedGraphView::create({0, 0, 375, 240});
  EXPECT_FALSE(
      std::dynamic_pointer_cast<HistoryBloodPressureExtendedGraphView>(standardHost->bpGraphView));
  EXPECT_FALSE(std::dynamic_pointer_cast<HistoryBloodPressureCompressedGraphView>(
      standardHost->bpGraphView));
}

}  // namespace
}  // namespace apptest::bpextendedgraphtest
