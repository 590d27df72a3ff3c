// The standard blood-pressure history panel and the graph host cell in the launched app: the goal
// switch with its caption, when the switch and the understand control show, the expand
// notification, and a graph moved into the list's first row only once.
#include <gtest/gtest.h>

#include "history/HistoryBPGraphTableViewCell.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/history/HistoryBPGraphView.h"

namespace apptest::bphistorypaneltest {
namespace {

using namespace vantaline;

class BloodPressureHistoryPanelTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    useHistoryType("STANDARD");
    panel_ = HistoryBPGraphView::create(platform::ui::Rect(0, 0, 375, 667 / 2.8));
  }
  void TearDown() override {
    panel_.reset();
    BloodPressureGraphAppTest::TearDown();
  }
  // The current week's view model, as the standard screen loads it.
  void load() {
    auto model = HistoryBloodPressureViewModel::create();
    model->loadReadings();
    platform::RunLoop::main().runUntilIdle();
    panel_->viewModel = model;
    panel_->bloodPressureGraphView->bloodPressureViewModel = model;
    panel_->layoutSubviews();
    panel_->refreshGraph();
  }

  std::shared_ptr<HistoryBPGraphView> panel_;
};

TEST_F(BloodPressureHistoryPanelTest, TheSwitchShowsOnlyForBloodPressureWithReadings) {
  load();
  EXPECT_TRUE(panel_->showGoalsView->isHidden()) << "no readings";
  storeReadings({{kNow - 2 * kDay, 135, 88}, {kNow - kDay, 122, 79}, {kNow - kHour, 128, 84}});
  load();
  ASSERT_FALSE(panel_->viewModel->readings.empty());
  EXPECT_FALSE(panel_->showGoalsView->isHidden());
  EXPECT_FALSE(panel_->understandYourReadingView->isHidden());
  EXPECT_FALSE(panel_->bloodPressureGraphView->enableLongPressPopupAction);
  picture(*panel_, "standard-panel");
  // The two captions of the row under the graph read in one type.
  const auto& caption = panel_->understandYourReadingLabel->font();
  EXPECT_EQ(panel_->showGoalsLabel->font().postScriptName(), caption.postScriptName());
  EXPECT_EQ(panel_->showGoalsLabel->font().pointSize(), caption.pointSize());
  panel_->bloodPressureGraphView->graphViewType = GraphType::pulse;
  panel_->refreshGraph();
  EXPECT_TRUE(panel_->showGoalsView->isHidden());
  panel_->bloodPressureGraphView->graphViewType = GraphType::bloodPressure;
  panel_->refreshGraph();
  EXPECT_FALSE(panel_->showGoalsView->isHidden());

  // Two taps on the switch: goals, then averages again.
  panel_->showGoalsAction(nullptr);
  EXPECT_TRUE(panel_->bloodPressureGraphView->showGoalsSelectedByUser);
  EXPECT_EQ(panel_->showGoalsLabel->text(), localized("graph_view_show_average"));
  panel_->showGoalsAction(nullptr);
  EXPECT_FALSE(panel_->bloodPressureGraphView->showGoalsSelectedByUser);
  EXPECT_EQ(panel_->showGoalsLabel->text(), localized("graph_view_show_goal"));

  // The understand control calls the screen.
  platform::Object* sender = nullptr;
  bool called = false;
  panel_->didSelectUnderstandReadingsAction = [&](platform::Object* s) {
    called = true;
    sender = s;
  };
  panel_->understandReadingsAction(panel_->understandYourReadingView.get());
  EXPECT_TRUE(called);
  EXPECT_EQ(sender, panel_->understandYourReadingView.get());
}

TEST_F(BloodPressureHistoryPanelTest, ExpandNotificationsAndTurningThePhone) {
  storeReadings({{kNow - kDay, 122, 79}});
  load();
  auto& center = platform::NotificationCenter::defaultCenter();
  // A number, as the other graphs post it: nothing changes.
  center.post(notificationname::bloodPressureGraphExpand(), platform::Value(true));
  EXPECT_FALSE(panel_->isGraphExpanded);
  EXPECT_FALSE(panel_->understandYourReadingView->isHidden());
  // The graph's selected expand button: both controls hide, the switch stays hidden on refresh.
  auto button = std::make_shared<platform::ui::Button>();
  button->setSelected(true);
  center.post(notificationname::bloodPressureGraphExpand(),
              platform::Value(std::static_pointer_cast<platform::Object>(button)));
  EXPECT_TRUE(panel_->isGraphExpanded);
  EXPECT_TRUE(panel_->understandYourReadingView->isHidden());
  EXPECT_TRUE(panel_->showGoalsView->isHidden());
  panel_->refreshGraph();
  EXPECT_TRUE(panel_->showGoalsView->isHidden());
  button->setSelected(false);
  center.post(notificationname::bloodPressureGraphExpand(),
              platform::Value(std::static_pointer_cast<platform::Object>(button)));
  EXPECT_FALSE(panel_->understandYourReadingView->isHidden());

  // A phone in landscape hides both; back in portrait the understand control returns, the switch
  // at the next refresh.
  app().rotate(platform::ui::InterfaceOrientation::landscapeRight);
  panel_->layoutSubviews();
  EXPECT_TRUE(panel_->understandYourReadingView->isHidden());
  EXPECT_TRUE(panel_->showGoalsView->isHidden());
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  panel_->layoutSubviews();
  EXPECT_FALSE(panel_->understandYourReadingView->isHidden());
  EXPECT_TRUE(panel_->showGoalsView->isHidden());
  panel_->refreshGraph();
  EXPECT_FALSE(panel_->showGoalsView->isHidden());
  for (const auto& constraint : panel_->spaceConstraints)
    EXPECT_EQ(constraint->constant(), 16);
}

TEST_F(BloodPressureHistoryPanelTest, TheHostCellKeepsOneGraph) {
  auto stack = std::make_shared<platform::ui::View>();
  stack->addSubview(panel_);
  auto cell = std::make_shared<HistoryBPGraphTableViewCell>();
  cell->addGraph(panel_, stack);
  EXPECT_EQ(panel_->superview(), cell->contentView());
  EXPECT_TRUE(stack->subviews().empty());
  EXPECT_FALSE(panel_->translatesAutoresizingMaskIntoConstraints());
  cell->addGraph(panel_, stack);
  EXPECT_EQ(cell->contentView()->subviews().size(), 1u);
}

}  // namespace
}  // namespace apptest::bphistorypaneltest
