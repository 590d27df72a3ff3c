// The extended weight card's tour on the launched app's dashboard: the first run shows the steps
// from the end of the weight tutorial manager's list, each dismissal marks its step, and a second
// start shows nothing; a skip marks every step; a replay from help marks nothing; a new layout
// places the shown step again; a right-to-left layout points the add-reading step from the other
// side.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <set>

#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesView.h"
#include "dashboard/DashboardViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "tests/DashboardTileSupport.h"
#include "tests/TutorialOverlayFitSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/ProgressViews.h"
#include "vitals/weight/DashboardWeightBaseView.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/WeightDashboardTutorialManager.h"

namespace apptest {
namespace {

using namespace vantaline;
using M = WeightDashboardTutorialManager;

class DashboardWeightTourTest : public WeightDashboardAppTest {
 protected:
  // A first use: no step of any tutorial was seen.
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    markTutorialsUnseen();
  }
  void TearDown() override {
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    card_.reset();
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
  }
  // The dashboard of the started app on the weight tile, with a goal of 70 and three readings a
  // day apart: a start of 82, then 78 twice (the previous and the current reading).
  void open() { openWith(true, {{82}, {78}, {78}}); }
  // As open(), with or without the goal of 70 and with the given readings.
  void openWith(bool goal, const std::vector<Entry>& readings) {
    useDashboardWeightType("EXTENDED");
    if (goal)
      storeGoal(70);
    if (!readings.empty())
      storeWeights(readings);
    auto board = platform::ui::Storyboard::named("Dashboard");
    ASSERT_TRUE(board);
    dashboard_ = std::dynamic_pointer_cast<DashboardViewController>(
        board->instantiateViewController("DashboardViewController"));
    ASSERT_TRUE(dashboard_);
    dashboard_->currentTileIndex = DashboardViewController::weightTile;
    showDashboardAsItsTab(app(), dashboard_);
    ASSERT_TRUE(dashboard_->dashboardWeightView);
    card_ = std::dynamic_pointer_cast<DashboardWeightExtendedView>(
        dashboard_->dashboardWeightView->weightView);
    ASSERT_TRUE(card_) << "the EXTENDED region's card";
  }
  // The user taps the weight tile in the tile bar, brought into sight first.
  void chooseWeightTile() {
    ASSERT_TRUE(tapDashboardTile(app(), *dashboard_, DashboardViewController::weightTile));
    app().settle();
    ASSERT_EQ(dashboard_->currentTileIndex, DashboardViewController::weightTile);
    ASSERT_FALSE(dashboard_->dashboardWeightView->isHidden()) << "the tile shows the weight card";
  }
  // Dismisses every step through its overlay; the keys in the order shown.
  std::vector<std::string> tapThrough() {
    std::vector<std::string> shown;
    while (card_->tutorialOverlayView && card_->currentTutorialOverlayItem && shown.size() < 20) {
      shown.push_back(card_->currentTutorialOverlayItem->name);
      EXPECT_EQ(card_->tutorialOverlayView->superview(),
                platform::ui::Application::shared().keyWindow());
      card_->tutorialOverlayView->dismiss(false, 0);
      app().settle();
    }
    return shown;
  }
  // No line of the card is cut by the top of its scrolling area, under the tile strip: each
  // stands wholly below that edge or is scrolled wholly past it.
  void expectNoLineCut(const std::string& when) {
    auto* window = platform::ui::Application::shared().keyWindow().get();
    const auto area = card_->scrollView->convertRectTo(card_->scrollView->bounds(), window);
    const auto strip = dashboard_->dashBoardTilesView->convertRectTo(
        dashboard_->dashBoardTilesView->bounds(), window);
    EXPECT_GE(area.minY(), strip.maxY()) << when << ": the card starts below the tile strip";
    std::function<void(const platform::ui::View&)> walk = [&](const platform::ui::View& view) {
      if (view.isHidden() || view.alpha() == 0)
        return;
      if (const auto* label = dynamic_cast<const platform::ui::Label*>(&view)) {
        const std::string text =
            label->text().empty() ? label->attributedText().string() : label->text();
        const auto box = label->convertRectTo(label->bounds(), window);
        if (!text.empty()) {
          EXPECT_TRUE(box.minY() >= area.minY() || box.maxY() <= area.minY())
              << when << ": \"" << text << "\" from " << box.minY() << " to " << box.maxY()
              << ", the card starts at " << area.minY();
        }
      }
      for (const auto& sub : view.subviews())
        walk(*sub);
    };
    walk(*card_->scrollView);
  }
  static bool seen(const std::string& key) {
    return platform::UserDefaults::standard()->boolForKey(key);
  }
  static std::vector<std::string> managerSteps() {
    std::vector<std::string> names;
    for (const auto& item :
         M::shared().tutorialOverlayDetailItems.value_or(std::vector<TutorialOverlayDetailItem>{}))
      names.push_back(item.name);
    return names;
  }
  std::shared_ptr<DashboardViewController> dashboard_;
  std::shared_ptr<DashboardWeightExtendedView> card_;
};

TEST_F(DashboardWeightTourTest, AFirstRunShowsEveryStepOnceInOrder) {
  open();
  card_->loadTutorialOverlays(TutorialFetchType::data);
  app().settle();
  std::vector<std::string> expected = {
      M::latestReadingStep, M::goalStep,     M::lastReadingStep,  M::startReadingStep,
      M::progressViewStep,  M::editGoalStep, M::addNewReadingStep};
  auto steps = managerSteps();
  if (!steps.empty() && steps.back() == "TUTORIAL_OVERLAY_SYNC")
    expected.insert(expected.begin(), "TUTORIAL_OVERLAY_SYNC");
  ASSERT_TRUE(card_->tutorialOverlayView);
  EXPECT_TRUE(card_->tutorialOverlayView->skipButton) << "not the last step";
  EXPECT_EQ(tapThrough(), expected);
  for (const auto& key : expected)
    EXPECT_TRUE(seen(key)) << key;
  EXPECT_FALSE(card_->currentTutorialOverlayItem);
  // The last steps scrolled the card to its end; after the tour it shows its top again, the
  // current reading whole under the tile strip.
  EXPECT_EQ(card_->scrollView->contentOffset().y, 0) << "the card back at its top";
  expectNoLineCut("after the tour");

  card_->loadTutorialOverlays(TutorialFetchType::data);
  app().settle();
  EXPECT_FALSE(card_->tutorialOverlayView) << "a second start has nothing left to show";
}

// Each start offers only the steps that apply to what the card holds; a replay from help shows
// them all again, seen or not, and marks none.
TEST_F(DashboardWeightTourTest, EachStartOffersTheStepsThatApply) {
  struct Case {
    const char* name;
    bool goal;
    std::vector<Entry> readings;
    TutorialFetchType fetchType;
    bool seenBefore;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"no goal",
       false,
       {{82}, {78}},
       TutorialFetchType::data,
       false,
       {M::latestReadingStep, M::lastReadingStep, M::startReadingStep, M::addNewReadingStep}},
      {"no readings", true, {}, TutorialFetchType::data, false, {M::addNewReadingStep}},
      {"help after every step was seen",
       true,
       {{82}, {78}},
       TutorialFetchType::help,
       true,
       {M::latestReadingStep, M::goalStep, M::lastReadingStep, M::startReadingStep,
        M::progressViewStep, M::editGoalStep, M::addNewReadingStep}},
      {"help on a first run",
       true,
       {{82}, {78}},
       TutorialFetchType::help,
       false,
       {M::latestReadingStep, M::goalStep, M::lastReadingStep, M::startReadingStep,
        M::progressViewStep, M::editGoalStep, M::addNewReadingStep}},
  };
  const std::vector<std::string> everyStep = {
      M::latestReadingStep, M::goalStep,     M::lastReadingStep,  M::startReadingStep,
      M::progressViewStep,  M::editGoalStep, M::addNewReadingStep};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const auto& key : everyStep)
      platform::UserDefaults::standard()->setBool(c.seenBefore, key);
    openWith(c.goal, c.readings);
    card_->loadTutorialOverlays(c.fetchType);
    app().settle();
    auto expected = c.expected;
    auto steps = managerSteps();
    if (!steps.empty() && steps.back() == "TUTORIAL_OVERLAY_SYNC")
      expected.insert(expected.begin(), "TUTORIAL_OVERLAY_SYNC");
    EXPECT_EQ(tapThrough(), expected);
    for (const auto& key : everyStep)
      EXPECT_EQ(seen(key), c.fetchType == TutorialFetchType::data
                               ? std::find(expected.begin(), expected.end(), key) != expected.end()
                               : c.seenBefore)
          << key;
  }
}

// The steps that point at a section of the card cut it out with room around its texts: no
// line runs along the cut-out's edges.
TEST_F(DashboardWeightTourTest, TheCutOutLeavesRoomAroundTheSectionsTexts) {
  // The user picks the weight card and replays its tour from help.
  markTutorialsSeen();
  open();
  chooseWeightTile();
  card_->loadTutorialOverlays(TutorialFetchType::help);
  app().settle();
  auto* window = platform::ui::Application::shared().keyWindow().get();
  const std::set<std::string> sections = {M::latestReadingStep, M::goalStep, M::lastReadingStep,
                                          M::startReadingStep};
  std::set<std::string> checked;
  for (int i = 0; i < 20 && card_->tutorialOverlayView && card_->currentTutorialOverlayItem &&
                  card_->tutorialFetchType == TutorialFetchType::help;
       ++i) {
    const std::string key = card_->currentTutorialOverlayItem->name;
    if (sections.count(key)) {
      SCOPED_TRACE(key);
      checked.insert(key);
      const auto cut = card_->tutorialOverlayView->visibleFrame;
      std::function<void(platform::ui::View&)> walk = [&](platform::ui::View& view) {
        if (view.isHidden())
          return;
        if (auto* label = dynamic_cast<platform::ui::Label*>(&view);
            label && !label->drawnTextRect().isEmpty()) {
          const auto text = label->convertRectTo(label->drawnTextRect(), window);
          EXPECT_GE(text.minX() - cut.minX(), 6) << label->text();
          EXPECT_GE(cut.maxX() - text.maxX(), 6) << label->text();
          EXPECT_GE(text.minY() - cut.minY(), 2) << label->text();
          EXPECT_LE(text.maxY(), cut.maxY()) << label->text();
        }
        for (const auto& sub : view.subviews())
          walk(*sub);
      };
      walk(*(key == M::latestReadingStep ? card_->currentReadingView
             : key == M::goalStep        ? card_->goalView
             : key == M::lastReadingStep ? card_->lastReadingView
                                         : card_->startingReadingView));
      if (key == M::latestReadingStep) {
        EXPECT_TRUE(
            drawToGallery(*platform::ui::Application::shared().keyWindow(), "tour-latest-reading"));
      }
    }
    card_->tutorialOverlayView->dismiss(false, 0);
    app().settle();
  }
  EXPECT_EQ(checked, sections);
}

TEST_F(DashboardWeightTourTest, StepsArePlacedByTheirKeys) {
  // A user who has been through the tours picks the weight card, so that none starts by itself;
  // then the card's marks go, to show that a replay from help stores none.
  markTutorialsSeen();
  open();
  chooseWeightTile();
  ASSERT_FALSE(card_->tutorialOverlayView);
  for (const auto& key :
       {M::latestReadingStep, M::goalStep, M::lastReadingStep, M::startReadingStep,
        M::progressViewStep, M::editGoalStep, M::addNewReadingStep})
    platform::UserDefaults::standard()->removeObjectForKey(key);
  card_->loadTutorialOverlays(TutorialFetchType::help);
  app().settle();
  struct Expected {
    ArrowDirection arrow;
    double padding;
  };
  const std::map<std::string, Expected> placements = {
      {M::latestReadingStep, {ArrowDirection::bottom, 0}},
      {M::goalStep, {ArrowDirection::bottom, -80}},
      {M::lastReadingStep, {ArrowDirection::bottom, 0}},
      {M::startReadingStep, {ArrowDirection::bottom, 0}},
      {M::progressViewStep, {ArrowDirection::center, -50}},
      {M::editGoalStep, {ArrowDirection::topCenter, 100}},
      {M::addNewReadingStep, {ArrowDirection::centerLeft, 100}}};
  int placed = 0;
  // The help's own steps (after them the dashboard starts the steps not seen yet).
  while (card_->tutorialOverlayView && card_->tutorialFetchType == TutorialFetchType::help &&
         placed < 20) {
    const auto& name = card_->currentTutorialOverlayItem->name;
    if (auto it = placements.find(name); it != placements.end()) {
      EXPECT_EQ(card_->tutorialOverlayView->arrowDirection, it->second.arrow) << name;
      EXPECT_DOUBLE_EQ(card_->tutorialOverlayView->padding, it->second.padding) << name;
      expectTutorialStepFits(*card_->tutorialOverlayView, name);
      ++placed;
    }
    if (name == M::addNewReadingStep) {
      EXPECT_FALSE(card_->tutorialOverlayView->skipButton) << "the tour's last step";
      // The card is at its end, the current reading out of sight; the figures in sight agree:
      // the previous reading is the current one's weight, 8.0 kg above the goal.
      EXPECT_GT(card_->scrollView->contentOffset().y, 0) << "the step scrolled the card";
      EXPECT_EQ(card_->currentWeightLabel->attributedText().string().rfind("78", 0), 0u);
      EXPECT_EQ(card_->lastReadingLabel->text(), "78.0 kg");
      EXPECT_EQ(card_->startingWeightLabel->text(), "82.0 kg");
      EXPECT_TRUE(card_->progressView->headerLabel->isHidden()) << "no loss since the previous";
      EXPECT_EQ(card_->progressView->belowLabel->text(), "8.0 kg away from your goal");
      expectNoLineCut("the add-reading step");
      EXPECT_TRUE(
          drawToGallery(*platform::ui::Application::shared().keyWindow(), "tour-add-new-reading"));
      expectDashboardTitle(*dashboard_);
    }
    card_->tutorialOverlayView->dismiss(false, 0);
    app().settle();
  }
  EXPECT_EQ(placed, 7);
  for (const auto& [key, unused] : placements)
    EXPECT_FALSE(seen(key)) << "help stores nothing: " << key;
  EXPECT_FALSE(DashboardWeightExtendedView::tutorialPlacement("TUTORIAL_OVERLAY_UNKNOWN", false));
  EXPECT_EQ(DashboardWeightExtendedView::tutorialPlacement("TUTORIAL_OVERLAY_SYNC", true)->arrow,
            ArrowDirection::right);
  EXPECT_EQ(DashboardWeightExtendedView::tutorialPlacement("TUTORIAL_OVERLAY_SYNC", false)->arrow,
            ArrowDirection::topCenter);
}

TEST_F(DashboardWeightTourTest, SkippingMarksEveryStepOfTheManager) {
  open();
  card_->loadTutorialOverlays(TutorialFetchType::data);
  app().settle();
  ASSERT_TRUE(card_->tutorialOverlayView);
  card_->tutorialOverlayView->dismissAfterSkip(false, 0);
  app().settle();
  EXPECT_FALSE(card_->currentTutorialOverlayItem);
  EXPECT_FALSE(card_->viewModel->tutorialOverlayObserver.value);
  const auto steps = managerSteps();
  ASSERT_GE(steps.size(), 7u);
  for (const auto& key : steps)
    EXPECT_TRUE(seen(key)) << key;
}

TEST_F(DashboardWeightTourTest, ASkipAfterAStepAtTheCardsEndBringsItsTopBack) {
  open();
  card_->loadTutorialOverlays(TutorialFetchType::data);
  app().settle();
  while (card_->currentTutorialOverlayItem &&
         card_->currentTutorialOverlayItem->name != M::lastReadingStep) {
    card_->tutorialOverlayView->dismiss(false, 0);
    app().settle();
  }
  ASSERT_TRUE(card_->tutorialOverlayView);
  EXPECT_GT(card_->scrollView->contentOffset().y, 0) << "the step scrolled the card";
  expectNoLineCut("the last-reading step");
  card_->tutorialOverlayView->dismissAfterSkip(false, 0);
  app().settle();
  EXPECT_EQ(card_->scrollView->contentOffset().y, 0) << "the card back at its top";
  expectNoLineCut("after the skip");
}

TEST_F(DashboardWeightTourTest, ANewLayoutPlacesTheStepAgain) {
  open();
  card_->loadTutorialOverlays(TutorialFetchType::help);
  app().settle();
  while (card_->currentTutorialOverlayItem &&
         card_->currentTutorialOverlayItem->name != M::goalStep) {
    card_->tutorialOverlayView->dismiss(false, 0);
    app().settle();
  }
  ASSERT_TRUE(card_->tutorialOverlayView);
  auto before = card_->tutorialOverlayView;
  const auto frameBefore = before->visibleFrame;
  auto frame = card_->frame();
  frame.size.width = frame.size.width + 200;  // a turn to landscape
  card_->setFrame(frame);
  card_->layoutIfNeeded();
  ASSERT_TRUE(card_->tutorialOverlayView);
  EXPECT_NE(card_->tutorialOverlayView, before);
  EXPECT_FALSE(before->superview()) << "the old overlay is taken off";
  EXPECT_NE(card_->tutorialOverlayView->visibleFrame, frameBefore);
  EXPECT_EQ(card_->currentTutorialOverlayItem->name, M::goalStep);
}

TEST_F(DashboardWeightTourTest, RightToLeftPointsTheAddStepFromTheOtherSide) {
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  open();
  for (const auto& key : {M::latestReadingStep, M::goalStep, M::lastReadingStep,
                          M::startReadingStep, M::progressViewStep, M::editGoalStep})
    platform::UserDefaults::standard()->setBool(true, key);
  platform::UserDefaults::standard()->setBool(true, "TUTORIAL_OVERLAY_SYNC");
  card_->loadTutorialOverlays(TutorialFetchType::data);
  app().settle();
  ASSERT_TRUE(card_->currentTutorialOverlayItem);
  EXPECT_EQ(card_->currentTutorialOverlayItem->name, M::addNewReadingStep);
  ASSERT_TRUE(card_->tutorialOverlayView);
  EXPECT_EQ(card_->tutorialOverlayView->arrowDirection, ArrowDirection::centerRight);
  EXPECT_EQ(card_->tutorialOverlayView->semanticContentAttribute(),
            platform::ui::SemanticContentAttribute::forceLeftToRight);
  EXPECT_FALSE(seen(M::addNewReadingStep)) << "the first step is marked only when dismissed";
}

}  // namespace
}  // namespace apptest
