// The dashboard's activity tile in both forms on the launched app with a signed-in user: what
// each form shows for today's steps against the goal (reached, partly, no goal, figures that are
// no number), the user's unit, the empty tile of a COMPRESSED region, an unopenable database, the
// edit-goal and trend requests, the aerobic steps' help button beside its figure, the extended
// form's help tour on the dashboard (seven steps on their targets, a skip that marks them all),
// and both forms mirrored in Arabic on a phone and a tablet. Pictures:
// build/app/gallery/ActivityDashboard-*.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "ActivityTestSupport.h"
#include "base/Milliseconds.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "data/UserGoals.h"
#include "data/UserWatchSettings.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TransitionCoordinator.h"
#include "screen/BaseNavigationController.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "settings/TutorialOverlayView.h"
#include "tests/DashboardTileSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/RightToLeftTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "ui/ThemedButtons.h"
#include "vitals/activity/ActivityDashboardBaseView.h"
#include "vitals/activity/ActivityDashboardExtendedView.h"
#include "vitals/activity/ActivityDashboardView.h"

namespace apptest::activitydashboardtilestest {
namespace {

using namespace vantaline;
using vantaline::testing::activityMeasure;

constexpr double kNoNumber = std::numeric_limits<double>::infinity();

class ActivityDashboardTilesTest : public WeightDashboardAppTest {
 protected:
  void TearDown() override {
    speakArabicLaidOut(false);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    TutorialOverlayView::dismissAll();
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
  }
  static int64_t today() { return milliseconds(startOfDay(platform::Clock::now())); }
  // Today's day of `steps`, with the distance a stride of 75 cm makes of a count a day can have
  // (none for steps that are no count).
  static void walk(std::optional<double> steps) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("Activity"); }));
    if (!steps)
      return;
    Activity day;
    day.setStartDate(today());
    day.setSteps(activityMeasure<ActivitySteps>(today(), *steps));
    day.setCalories(activityMeasure<ActivityCalories>(today(), 101.7));
    if (std::isfinite(*steps) && *steps < 100000)
      day.setDistance(activityMeasure<ActivityDistance>(today(), std::round(*steps * 0.075) / 100));
    day.setAerobicSteps(activityMeasure<ActivityAerobicSteps>(today(), 1200));
    day.setApp("TDM");
    // Taken from the watch now, as a transfer stores it.
    day.setTransferDate(milliseconds(platform::Clock::now()));
    store(day);
  }
  static void stepGoal(std::optional<int64_t> steps) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserGoals"); }));
    if (!steps)
      return;
    UserGoals goals;
    goals.setEmailAddress(UserProfileManager::currentUserEmail());
    goals.setSteps(*steps);
    store(goals);
  }
  static void watchUnit(int64_t unit) {
    UserWatchSettings watch;
    watch.setEmailAddress(UserProfileManager::currentUserEmail());
    watch.setDistanceUnit(unit);
    store(watch);
  }
  // The region's activity type.
  void useActivityType(const std::string& type) {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "DASHBOARD_FEATURE",
                 platform::Value(platform::Dictionary{{"ACTIVITY", platform::Value(type)}}));
    });
  }
  // The region's tile on a screen of its own (filling it, or in `frame`), reloaded and run past
  // the ring's move.
  template <class Form>
  std::shared_ptr<Form> showTile(std::optional<FeatureType> type = std::nullopt,
                                 std::optional<platform::ui::Rect> frame = std::nullopt) {
    auto screen = std::make_shared<platform::ui::ViewController>();
    app().show(screen);
    tile_ = ActivityDashboardBaseView::create(frame.value_or(screen->view()->bounds()), type);
    screen->view()->addSubview(tile_);
    tile_->reloadView();
    app().advance(2.2);
    app().settle();
    return std::dynamic_pointer_cast<Form>(tile_->activityView);
  }
  static void drawGallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("ActivityDashboard-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
  // The dashboard of the started app on the window with its activity tile selected.
  void openDashboard() {
    dashboard_ = std::dynamic_pointer_cast<DashboardViewController>(
        platform::ui::Storyboard::named("Dashboard")
            ->instantiateViewController("DashboardViewController"));
    ASSERT_TRUE(dashboard_);
    showDashboardAsItsTab(app(), dashboard_);
    ASSERT_TRUE(dashboard_->dashBoardTilesView);
    std::shared_ptr<platform::ui::View> tile;
    for (const auto& button : dashboard_->dashBoardTilesView->tiles)
      if (button->tag() == DashboardViewController::activityTile)
        tile = button;
    ASSERT_TRUE(tile) << "the activity tile is offered";
    ASSERT_TRUE(app().tap(tile));
    app().settle();
  }

  // The extended tile of the dashboard, the watch counting the day's steps in kilometres against a
  // goal of 10,000; none when the tile is another form.
  std::shared_ptr<ActivityDashboardExtendedView> openExtendedTile(double steps) {
    useActivityType("EXTENDED");
    walk(steps);
    stepGoal(10000);
    watchUnit(0);
    openDashboard();
    return std::dynamic_pointer_cast<ActivityDashboardExtendedView>(
        dashboard_->activityDashboardView->activityView);
  }

  std::shared_ptr<ActivityDashboardBaseView> tile_;
  std::shared_ptr<DashboardViewController> dashboard_;
};

TEST_F(ActivityDashboardTilesTest, TheExtendedFormShowsTheDayAgainstTheGoal) {
  struct Case {
    const char* name;
    std::optional<double> steps;
    std::optional<int64_t> goal;
    const char* stepsText;
    const char* goalButton;
    bool barShown;
    float progress;
    std::string below;
    const char* distanceText;
  };
  const Case cases[] = {
      {"goal reached", 12500, 10000, "12,500", "def_edit_goal", true, 1.0f,
       localized("activity_snapshot_goal_complete"), "9.38km"},
      {"a quarter", 2549, 10000, "2,549", "def_edit_goal", true, 0.2549f,
       "7,451 daily steps\n away from your goal", "1.91km"},
      {"no goal", 2549, std::nullopt, "2,549", "weight_add_goal", false, 0, "", "1.91km"},
      {"a goal of 0", 2549, 0, "2,549", "weight_add_goal", false, 0, "", "1.91km"},
      {"steps that are no number", kNoNumber, 10000, "--", "def_edit_goal", true, 0,
       "10,000 daily steps\n away from your goal", "--"},
      {"steps beyond any count", 1e300, 10000, "--", "def_edit_goal", true, 0,
       "10,000 daily steps\n away from your goal", "--"},
  };
  useActivityType("EXTENDED");
  watchUnit(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    walk(c.steps);
    stepGoal(c.goal);
    auto form = showTile<ActivityDashboardExtendedView>();
    ASSERT_TRUE(form) << "the EXTENDED region's form";
    EXPECT_EQ(form->stepsInSWCLabel->text(), c.stepsText);
    EXPECT_EQ(form->caloriesInSWCLabel->text(), "101") << "the fraction dropped";
    EXPECT_EQ(form->milesInSWCLabel->text(), c.distanceText);
    EXPECT_EQ(form->goalButton->currentTitle(), localized(c.goalButton));
    auto& bar = *form->progressView;
    EXPECT_EQ(!bar.progressBar->isHidden(), c.barShown);
    if (!c.barShown) {
      EXPECT_EQ(bar.headerLabel->text(), localized("dashboard_goal_label"));
      continue;
    }
    EXPECT_EQ(bar.headerLabel->text(), "Goal: 10,000 steps");
    // Steps that are no number count as none: nothing walked, the bar empty (not full).
    EXPECT_NEAR(bar.progress(), c.progress, 1e-4);
    EXPECT_EQ(bar.belowLabel->text(), c.below);
    EXPECT_FALSE(bar.belowLabel->isHidden());
  }
}

TEST_F(ActivityDashboardTilesTest, TheCompactRingFollowsTheDaysPercentage) {
  struct Case {
    const char* name;
    std::optional<double> steps;
    std::optional<int64_t> goal;
    const char* percent;
    double ring;
    const char* stepsText;
    const char* distanceText;
  };
  const Case cases[] = {
      {"twice the goal", 12500, 10000, "100%", 100, "12,500", "9.38"},
      {"a quarter", 2549, 10000, "25%", 25.49, "2,549", "1.91"},
      {"steps that are no number", kNoNumber, 10000, "0%", 0, "--", "--"},
      {"no reading today", std::nullopt, 10000, "0%", 0, "--", "--"},
  };
  useActivityType("STANDARD");
  watchUnit(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    walk(c.steps);
    stepGoal(c.goal);
    auto form = showTile<ActivityDashboardView>();
    ASSERT_TRUE(form) << "the STANDARD region's form";
    EXPECT_EQ(form->goalLabel->text(), c.percent);
    EXPECT_NEAR(form->activityGraph->value(), c.ring, 1e-6);
    // The goal grouped as the steps beside it.
    EXPECT_EQ(form->stepLabel->text(), "10,000 steps");
    EXPECT_EQ(form->goalButton->currentTitle(), localized("def_edit_goal"));
    EXPECT_EQ(form->stepsInSWCLabel->text(), c.stepsText);
    EXPECT_EQ(form->milesInSWCLabel->text(), c.distanceText);
    EXPECT_EQ(form->milesHeadingInSWCLabel->text(), localized("def_km"));
    // Today's figures are as recent as the watch's transfer, not the day's midnight.
    if (c.steps) {
      EXPECT_EQ(form->subTitleLabel->text(), "Last updated: Jan 08, 2025, 12:00 PM");
    }
    if (c.steps && std::isfinite(*c.steps)) {
      EXPECT_EQ(form->aerobicStepsLabel->text(), "1,200");
      EXPECT_EQ(form->caloriesInSWCLabel->text(), "101.7");
    }
    // A value after an icon starts where the other icon's value does; the aerobic steps have no
    // icon, so their value starts where their heading does, with no empty slot before it.
    const auto left = [](platform::ui::View& v) {
      return v.convertRectTo(v.bounds(), nullptr).minX();
    };
    EXPECT_DOUBLE_EQ(left(*form->stepsInSWCLabel), left(*form->caloriesInSWCLabel));
    auto aerobicHeading =
        std::find_if(form->viewAerobicSteps->subviews().begin(),
                     form->viewAerobicSteps->subviews().end(), [](const auto& v) {
                       auto label = std::dynamic_pointer_cast<platform::ui::Label>(v);
                       return label && label->text() == localized("activity_aerobic_steps");
                     });
    ASSERT_NE(aerobicHeading, form->viewAerobicSteps->subviews().end());
    EXPECT_DOUBLE_EQ(left(*form->aerobicStepsLabel), left(**aerobicHeading));
    EXPECT_DOUBLE_EQ(left(*form->aerobicStepsLabel), left(*form->activityReadingIcon))
        << "the aerobic value starts the column, over the distance's icon";
    if (std::string(c.name) == "a quarter")
      drawGallery("Compact");
    if (std::string(c.name) == "twice the goal")
      drawGallery("Full");
  }
}

// The ring's percentage takes a larger font on a tablet: on every device its line fits the label
// that draws it and the goal's steps stand clear under it, both inside the ring.
TEST_F(ActivityDashboardTilesTest, ThePercentageStandsClearAboveTheGoalStepsOnEveryDevice) {
  useActivityType("STANDARD");
  walk(2549);
  stepGoal(10000);
  for (const auto& [device, width] : {std::pair{"phone", 375.0}, std::pair{"tablet", 768.0}}) {
    SCOPED_TRACE(device);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
    auto form = showTile<ActivityDashboardView>(FeatureType::STANDARD,
                                                platform::ui::Rect(0, 0, width, 620));
    ASSERT_TRUE(form);
    form->layoutIfNeeded();
    ASSERT_EQ(form->goalLabel->text(), "25%");
    const auto percent = seenInWindow(*form->goalLabel);
    const auto steps = seenInWindow(*form->stepLabel);
    const auto ring = seenInWindow(*form->activityGraph);
    EXPECT_GE(percent.height(), form->goalLabel->font().lineHeight()) << "the line is not cut";
    // Under the digits' baseline the line keeps its descent; the steps begin a little further.
    EXPECT_GE(steps.minY() - percent.maxY(), 2);
    const double inside = form->activityGraph->innerRingWidth;
    EXPECT_GE(percent.minY(), ring.minY() + inside);
    EXPECT_LE(steps.maxY(), ring.maxY() - inside);
  }
}

// The aerobic steps' help button stands on their value's line just past the value and its
// heading, on a phone and on a wide tablet, in English and mirrored in Arabic: it reads as theirs,
// not as a lone mark at the tile's far edge.
TEST_F(ActivityDashboardTilesTest, TheAerobicHelpButtonFollowsItsFigure) {
  walk(2549);
  stepGoal(10000);
  watchUnit(0);
  for (const bool arabic : {false, true}) {
    speakArabicLaidOut(arabic);
    for (const auto& [device, width] : {std::pair{"phone", 375.0}, std::pair{"tablet", 768.0}}) {
      SCOPED_TRACE(std::string(device) + (arabic ? " in Arabic" : " in English"));
      platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
      auto form = showTile<ActivityDashboardView>(FeatureType::STANDARD,
                                                  platform::ui::Rect(0, 0, width, 620));
      ASSERT_TRUE(form);
      form->layoutIfNeeded();
      ASSERT_EQ(form->aerobicStepsLabel->text(), "1,200");
      platform::ui::View* heading = nullptr;
      for (const auto& v : form->viewAerobicSteps->subviews())
        if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(v);
            label && label->text() == localized("activity_aerobic_steps"))
          heading = label.get();
      ASSERT_TRUE(heading);
      const auto value = seenInWindow(*form->aerobicStepsLabel);
      const auto name = seenInWindow(*heading);
      const auto help = seenInWindow(*form->aerobicHelpButton);
      // The gap from the end of the longer text to the button, in reading order.
      const double gap = arabic ? std::min(value.minX(), name.minX()) - help.maxX()
                                : help.minX() - std::max(value.maxX(), name.maxX());
      EXPECT_GE(gap, 4) << "clear of the value and its heading";
      EXPECT_LE(gap, 12) << "beside them, not at the row's far end";
      EXPECT_GE(help.midY(), value.minY());
      EXPECT_LE(help.midY(), value.maxY()) << "on the value's line";
    }
  }
}

// The day's figures still show without a goal: the watch that counted the steps measured the
// distance too.
TEST_F(ActivityDashboardTilesTest, WithoutAGoalTheCompactRingStaysEmpty) {
  useActivityType("STANDARD");
  walk(2549);
  watchUnit(0);
  for (const auto goal : {std::optional<int64_t>(), std::optional<int64_t>(0)}) {
    stepGoal(goal);
    auto form = showTile<ActivityDashboardView>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->goalButton->currentTitle(), localized("weight_add_goal"));
    EXPECT_EQ(form->goalLabel->text(), localized("dashboard_goal_label"));
    EXPECT_EQ(form->stepLabel->text(), "");
    EXPECT_EQ(form->activityGraph->value(), 0);
    EXPECT_FALSE(app().isShowingText("0%")) << "no share of a goal there is none of";
    EXPECT_EQ(form->stepsInSWCLabel->text(), "2,549");
    EXPECT_EQ(form->milesInSWCLabel->text(), "1.91");
    EXPECT_EQ(form->milesHeadingInSWCLabel->text(), localized("def_km"));
  }
  drawGallery("NoGoal");
}

TEST_F(ActivityDashboardTilesTest, TheWatchUnitNamesTheDistance) {
  useActivityType("STANDARD");
  walk(5000);
  stepGoal(10000);
  watchUnit(1);
  auto compact = showTile<ActivityDashboardView>();
  ASSERT_TRUE(compact);
  EXPECT_EQ(compact->milesHeadingInSWCLabel->text(), localized("def_miles"));
  EXPECT_EQ(compact->milesInSWCLabel->text(), "2.2") << "3.75 km cut to 3.7, in miles";
  auto extended = showTile<ActivityDashboardExtendedView>(FeatureType::EXTENDED);
  ASSERT_TRUE(extended);
  EXPECT_EQ(extended->milesInSWCLabel->text(), "2.2mi");
  const auto text = extended->milesInSWCLabel->attributedText();
  ASSERT_EQ(text.runs().size(), 2u);
  EXPECT_EQ(text.runs()[0].attributes.font->pointSize(), 36);
  EXPECT_EQ(text.runs()[1].attributes.font->pointSize(), 18);
  // The figure and its unit read clearly on their pale card.
  const auto card = extended->milesInSWCLabel->superview()->backgroundColor();
  ASSERT_TRUE(card);
  for (const auto& run : text.runs()) {
    ASSERT_TRUE(run.attributes.foregroundColor);
    EXPECT_GE(platform::ui::contrastRatio(*run.attributes.foregroundColor, *card), 4.5);
  }
}

// The region's settings give only EXTENDED or STANDARD for the tile; the container's COMPRESSED
// form is asked for directly.
TEST_F(ActivityDashboardTilesTest, ACompressedTileIsEmpty) {
  walk(5000);
  auto tile = showTile<platform::ui::View>(FeatureType::COMPRESSED);
  ASSERT_TRUE(tile);
  EXPECT_FALSE(std::dynamic_pointer_cast<ActivityDashboardView>(tile));
  EXPECT_FALSE(std::dynamic_pointer_cast<ActivityDashboardExtendedView>(tile));
  EXPECT_TRUE(tile->subviews().empty());
}

TEST_F(ActivityDashboardTilesTest, AnUnopenableDatabaseShowsNoGoalAndNoUnit) {
  useActivityType("EXTENDED");
  walk(5000);
  stepGoal(10000);
  watchUnit(1);
  withUnopenableDatabase([&] {
    auto extended = showTile<ActivityDashboardExtendedView>();
    ASSERT_TRUE(extended);
    EXPECT_EQ(extended->stepsInSWCLabel->text(), "--");
    EXPECT_EQ(extended->goalButton->currentTitle(), localized("weight_add_goal"));
    EXPECT_EQ(extended->milesInSWCLabel->text(), "--");
    auto compact = showTile<ActivityDashboardView>(FeatureType::STANDARD);
    ASSERT_TRUE(compact);
    EXPECT_EQ(compact->goalButton->currentTitle(), localized("weight_add_goal"));
    EXPECT_EQ(compact->milesHeadingInSWCLabel->text(), localized("def_km"));
  });
}

TEST_F(ActivityDashboardTilesTest, TheExtendedTileOnTheDashboardAsksForGoalAndTrend) {
  auto form = openExtendedTile(12500);
  ASSERT_TRUE(form);
  EXPECT_TRUE(dashboard_->disabledView()->isHidden()) << "no placeholder over the tile";
  drawGallery("Extended");
  EXPECT_FALSE(form->seeYourTrendButton->isHidden());
  EXPECT_EQ(form->seeYourTrendButton->frame().height(), 50);
  // Edit goal: the goals screen to edit, told to close by the dashboard.
  const auto scrolled = [&] {
    form->scrollView->setContentOffset({0, std::max(0.0, form->scrollView->contentSize().height -
                                                             form->scrollView->bounds().height())},
                                       false);
    app().settle();
  };
  scrolled();
  ASSERT_TRUE(app().tap(form->goalButton));
  app().settle();
  auto presented = dashboard_->navigationController()->presentedViewController();
  ASSERT_TRUE(presented);
  auto goals = std::dynamic_pointer_cast<GoalsScreenSettings>(
      std::dynamic_pointer_cast<platform::ui::NavigationController>(presented)
          ->viewControllers()
          .front());
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->viewType, ViewType::edit);
  EXPECT_TRUE(goals->delegate.lock()) << "the dashboard closes it";
  // A new goal saved there shows once the goals screen closed.
  stepGoal(20000);
  dashboard_->dismissGoalsViewController();
  app().settle();
  EXPECT_EQ(form->progressView->headerLabel->text(), "Goal: 20,000 steps");
  EXPECT_NEAR(form->progressView->progress(), 0.625, 1e-4);
  // See your trend pushes the extended history by its storyboard's name.
  scrolled();
  ASSERT_TRUE(app().tap(form->seeYourTrendButton));
  app().settle();
  auto* navigation = dashboard_->navigationController();
  ASSERT_TRUE(navigation);
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  EXPECT_EQ(navigation->topViewController()->storyboardIdentifier(),
            "HistoryActivityExtendedViewController");
}

// The dashboard's activity tile shows the day as stored when the dashboard comes on screen and
// when the screen turns.
TEST_F(ActivityDashboardTilesTest, TheDashboardsTileFollowsTheDayOnAppearingAndTurning) {
  auto form = openExtendedTile(2549);
  ASSERT_TRUE(form);
  ASSERT_EQ(form->stepsInSWCLabel->text(), "2,549");

  walk(12500);
  platform::ui::TransitionCoordinator coordinator;
  dashboard_->viewWillTransition(platform::ui::Size(667, 375), coordinator);
  coordinator.runAnimations();
  coordinator.complete();
  app().settle();
  EXPECT_EQ(form->stepsInSWCLabel->text(), "12,500") << "a turn refreshes the tile";

  walk(4000);
  dashboard_->viewDidAppear(false);
  app().settle();
  EXPECT_EQ(form->stepsInSWCLabel->text(), "4,000") << "appearing refreshes the tile";
}

// The tile keeps its figures between reloads: a day that comes back without a distance (steps no
// stride gives, a watch that does not count it) shows none, not the distance the tile showed
// before.
TEST_F(ActivityDashboardTilesTest, ADayThatComesBackWithoutADistanceShowsNone) {
  for (const char* type : {"EXTENDED", "STANDARD"}) {
    SCOPED_TRACE(type);
    useActivityType(type);
    walk(5000);
    stepGoal(10000);
    watchUnit(0);
    openDashboard();
    auto view = dashboard_->activityDashboardView->activityView;
    std::shared_ptr<platform::ui::Label> distance, steps;
    if (auto extended = std::dynamic_pointer_cast<ActivityDashboardExtendedView>(view)) {
      distance = extended->milesInSWCLabel;
      steps = extended->stepsInSWCLabel;
    } else if (auto compact = std::dynamic_pointer_cast<ActivityDashboardView>(view)) {
      distance = compact->milesInSWCLabel;
      steps = compact->stepsInSWCLabel;
    }
    ASSERT_TRUE(distance && steps);
    ASSERT_EQ(steps->text(), "5,000");
    ASSERT_EQ(distance->text().rfind("3.75", 0), 0u) << distance->text();

    walk(100000);
    dashboard_->viewDidAppear(false);
    app().advance(2.2);
    app().settle();
    EXPECT_EQ(steps->text(), "100,000");
    EXPECT_EQ(distance->text(), "--") << "the day has no distance";
    TutorialOverlayView::dismissAll();
    dashboard_.reset();
  }
}

// In Arabic on a phone and on a tablet both forms are the English ones mirrored: the compact
// form's columns swap, each icon standing at the leading (right) end of its figure; the extended
// form's cards keep their icon at the right with the caption after it and the value under it, the
// calories' card before the distance's and the goal button before the link button.
TEST_F(ActivityDashboardTilesTest, ArabicFormsMirrorTheirColumns) {
  walk(2549);
  stepGoal(10000);
  watchUnit(0);
  speakArabicLaidOut(true);
  const auto gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(gallery);
  // The label under `view` that shows the localised `key`.
  const auto labelOf = [](platform::ui::View& view, const char* key) {
    platform::ui::View* found = nullptr;
    view.collect([&](const std::shared_ptr<platform::ui::View>& v) {
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(v);
          label && label->text() == localized(key))
        found = label.get();
    });
    EXPECT_TRUE(found) << key;
    return found;
  };
  struct Device {
    const char* name;
    double width;
  };
  for (const Device& device : {Device{"phone", 375}, Device{"tablet", 768}}) {
    SCOPED_TRACE(device.name);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device.name));
    {
      SCOPED_TRACE("compact");
      auto form = showTile<ActivityDashboardView>(FeatureType::STANDARD,
                                                  platform::ui::Rect(0, 0, device.width, 620));
      ASSERT_TRUE(form);
      form->layoutIfNeeded();
      auto* stepsHeading = labelOf(*form, "overview_steps_walked");
      auto* aerobicHeading = labelOf(*form, "activity_aerobic_steps");
      auto* caloriesHeading = labelOf(*form, "overview_calories_burned");
      ASSERT_TRUE(stepsHeading && aerobicHeading && caloriesHeading);
      expectColumnsRightToLeft({{"steps and calories",
                                 {form->stepsInSWCLabel.get(), form->caloriesInSWCLabel.get()},
                                 form->aerobicStepsLabel.get()},
                                {"their headings", {stepsHeading, caloriesHeading}, aerobicHeading},
                                // Without an icon of its own the aerobic value starts its
                                // column, as its heading does.
                                {"aerobic steps and their heading",
                                 {form->aerobicStepsLabel.get(), aerobicHeading},
                                 form->aerobicHelpButton.get()},
                                {"their headings",
                                 {aerobicHeading, form->milesHeadingInSWCLabel.get()},
                                 form->aerobicHelpButton.get()}});
      // Each icon stands at its column's right edge, its figure after it on its left.
      const double m = seenInWindow(*form).maxX() - seenInWindow(*stepsHeading).maxX();
      for (const auto& [icon, value] :
           {std::pair{form->activityStepsIcon.get(), form->stepsInSWCLabel.get()},
            std::pair{form->activityCaloriesIcon.get(), form->caloriesInSWCLabel.get()},
            std::pair{form->activityReadingIcon.get(), form->milesInSWCLabel.get()}}) {
        EXPECT_GE(seenInWindow(*icon).minX(), seenInWindow(*value).maxX()) << value->text();
        EXPECT_LE(seenInWindow(*icon).minX() - seenInWindow(*value).maxX(), 8) << value->text();
      }
      EXPECT_NEAR(seenInWindow(*form->activityStepsIcon).maxX(), seenInWindow(*form).maxX() - m, 1);
      EXPECT_NEAR(seenInWindow(*form->activityReadingIcon).maxX(),
                  seenInWindow(*aerobicHeading).maxX(), 1);
      EXPECT_NEAR(seenInWindow(*form->titleLabel).maxX(), seenInWindow(*form).maxX() - m, 1);
      EXPECT_TRUE(drawWholeTo(
          *form, gallery / (std::string("ActivityDashboard-Compact-") + device.name + "-ar.png")));
    }
    {
      SCOPED_TRACE("extended");
      auto form = showTile<ActivityDashboardExtendedView>(
          FeatureType::EXTENDED, platform::ui::Rect(0, 0, device.width, 700));
      ASSERT_TRUE(form);
      form->layoutIfNeeded();
      for (const auto& [card, icon, caption, value] :
           {std::tuple{form->totalStepsView.get(), form->activityStepsIcon.get(),
                       form->totalStepsLabel.get(), form->stepsInSWCLabel.get()},
            std::tuple{form->caloriesBurnedView.get(), form->activityCaloriesIcon.get(),
                       form->caloriesBurnedLabel.get(), form->caloriesInSWCLabel.get()},
            std::tuple{form->distanceWalkedView.get(), form->activityDistanceIcon.get(),
                       form->distanceWalkedLabel.get(), form->milesInSWCLabel.get()}}) {
        SCOPED_TRACE(caption->text());
        const auto box = seenInWindow(*card);
        const auto picture = seenInWindow(*icon);
        EXPECT_NEAR(picture.maxX(), box.maxX() - 14, 1) << "the icon at the card's right";
        const double gap = picture.minX() - seenInWindow(*caption).maxX();
        EXPECT_GE(gap, 0) << "the caption after its icon";
        EXPECT_LE(gap, 12) << "the caption after its icon";
        EXPECT_NEAR(seenInWindow(*value).maxX(), picture.maxX(), 1) << "the value under the icon";
      }
      EXPECT_GE(seenInWindow(*form->caloriesBurnedView).minX(),
                seenInWindow(*form->distanceWalkedView).maxX());
      // The two cards of a row are as wide as each other, and their captions, of about the same
      // length, take as many lines as each other: neither wraps while the other fits on one.
      EXPECT_EQ(form->caloriesBurnedLabel->drawnTextRect().height(),
                form->distanceWalkedLabel->drawnTextRect().height())
          << form->caloriesBurnedLabel->text() << " | " << form->distanceWalkedLabel->text();
      EXPECT_NEAR(seenInWindow(*form->titleLabel).maxX(),
                  seenInWindow(*form->totalStepsView).maxX(), 1);
      const auto frameOf = [](platform::ui::View& view) {
        return view.convertRectTo(view.bounds(), nullptr);
      };
      if (!form->linkHealthAppButton->isHidden()) {
        EXPECT_GE(frameOf(*form->goalButton).minX(), frameOf(*form->linkHealthAppButton).maxX());
      }
      EXPECT_TRUE(drawWholeTo(
          *form, gallery / (std::string("ActivityDashboard-Extended-") + device.name + "-ar.png")));
    }
  }
}

TEST_F(ActivityDashboardTilesTest, TheHelpTourPutsSevenStepsOnTheirTargetsAndSkipMarksThemAll) {
  useActivityType("EXTENDED");
  walk(4000);
  stepGoal(8000);
  watchUnit(0);
  openDashboard();
  auto form = std::dynamic_pointer_cast<ActivityDashboardExtendedView>(
      dashboard_->activityDashboardView->activityView);
  ASSERT_TRUE(form);
  const std::vector<std::pair<std::string, std::shared_ptr<platform::ui::View>>> expected{
      {"TUTORIAL_OVERLAY_SYNC", nullptr},
      {"TUTORIAL_OVERLAY_ACTIVITY_TOTAL_STEPS", form->totalStepsView},
      {"TUTORIAL_OVERLAY_ACTIVITY_CALORIES_BURNED", form->caloriesBurnedView},
      {"TUTORIAL_OVERLAY_ACTIVITY_DISTANCE_WALKED", form->distanceWalkedView},
      {"TUTORIAL_OVERLAY_ACTIVITY_GOAL_STEPS", form->progressView},
      {"TUTORIAL_OVERLAY_ACTIVITY_EDIT_GOAL", form->goalButton},
      {"TUTORIAL_OVERLAY_ACTIVITY_LINK_HEALTH_APP", form->linkHealthAppButton},
  };
  // The start marks every step seen; a help run shows them all the same.
  for (const auto& step : expected)
    platform::UserDefaults::standard()->removeObjectForKey(step.first);
  dashboard_->showDashboardTutorial(TutorialFetchType::help);
  app().settle();
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& [name, target] = expected[i];
    SCOPED_TRACE(name);
    ASSERT_TRUE(form->currentTutorialOverlayItem);
    EXPECT_EQ(form->currentTutorialOverlayItem->name, name);
    ASSERT_TRUE(form->tutorialOverlayView) << "an overlay on screen";
    if (target) {
      auto frame = target->convertRectTo(target->bounds(), nullptr);
      const auto cut = form->tutorialOverlayView->visibleFrame;
      EXPECT_NEAR(cut.midX(), frame.midX(), 2) << "the cut-out lies on its target";
      EXPECT_NEAR(cut.midY(), frame.midY(), 2);
    }
    if (i == 1) {
      drawGallery("Tour");
      // The bar's title stays whole and centred under the tour's dim.
      expectDashboardTitle(*dashboard_);
    }
    if (i + 1 < expected.size()) {
      form->didDismissOverlay();
      app().settle();
    }
  }
  // A help run marks nothing; a skip of an automatic run marks every step.
  for (const auto& step : expected)
    EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(step.first)) << step.first;
  TutorialOverlayView::dismissAll();
  form->currentTutorialOverlayItem.reset();
  form->tutorialOverlayView.reset();
  for (const auto& step : expected)
    platform::UserDefaults::standard()->removeObjectForKey(step.first);
  dashboard_->showDashboardTutorial(TutorialFetchType::data);
  app().settle();
  ASSERT_TRUE(form->tutorialOverlayView);
  form->didDismissOverlayOnSkipTutorialButton();
  app().settle();
  for (const auto& step : expected)
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(step.first)) << step.first;
  EXPECT_FALSE(form->currentTutorialOverlayItem);
}

}  // namespace
}  // namespace apptest::activitydashboardtilestest
