// The history base screens: the shared tutorial steps, the extended header, the extended and
// compact base screens, the compact blood-pressure date header, the extended table header and the
// sleep history's answers to its header and bar, on the virtual clock. The extended screen and the
// compact base on a landscape tablet are drawn to build/app/gallery/HistoryBase-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryBaseViewController.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/HistoryTutorialManager.h"
#include "history/HistoryWeightExtendedTableHeader.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/BarButtons.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/history/DateTypeSelectionView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"

namespace apptest {
namespace historybase {
namespace {

using platform::Date;
using platform::ui::Rect;
using vantaline::HistoryExtendedViewSelectedVital;
using vantaline::HistoryExtendedViewType;
using vantaline::localized;
using vantaline::ReadingFetchType;
namespace fs = std::filesystem;

// Wednesday 8 January 2025, 12:00 in Berlin.
constexpr double wednesdayNoon = 1736334000.0;

class HistoryBaseScreensTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::Clock::virtualClock()->setWallTime(Date(wednesdayNoon));
    savedAction_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
  }
  void TearDown() override {
    vantaline::analyticsEvents().action = savedAction_;
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("HistoryBase-" + name + ".png");
  }
  // The screen at the top of a navigation stack that starts with a plain root screen, in the
  // harness's window or in the launched app's own.
  std::shared_ptr<platform::ui::NavigationController> showPushed(
      const std::shared_ptr<platform::ui::ViewController>& screen,
      const std::shared_ptr<platform::ui::Window>& appWindow = nullptr) {
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({std::make_shared<platform::ui::ViewController>(), screen},
                                   false);
    if (appWindow)
      appWindow->setRootViewController(navigation);
    else
      app().show(navigation);
    app().settle();
    return navigation;
  }
  static bool sameImage(const std::optional<platform::graphics::Image>& shown,
                        const std::string& name) {
    auto expected = platform::ui::imageNamed(name);
    return shown && expected && shown->pngData() == expected->pngData();
  }

  std::function<void(const std::string&, const std::string&)> savedAction_;
  std::vector<std::string> actions_;
};

// ---- Tutorial steps ----

std::vector<std::string> stepNames(
    const std::optional<std::vector<vantaline::TutorialOverlayDetailItem>>& items) {
  std::vector<std::string> names;
  if (items)
    for (const auto& item : *items)
      names.push_back(item.name.substr(std::string("TUTORIAL_OVERLAY_").size()));
  return names;
}

std::optional<std::vector<vantaline::TutorialOverlayDetailItem>> steps(
    HistoryExtendedViewSelectedVital vital,
    HistoryExtendedViewType side,
    bool readings,
    bool onlyUnseen) {
  auto& manager = vantaline::HistoryTutorialManager::shared();
  manager.currentHistoryVital = vital;
  manager.extendedViewType = side;
  manager.isReadingExists = readings;
  return manager.prepareOverlays(onlyUnseen);
}

TEST_F(HistoryBaseScreensTest, TheSharedStepsFollowTheVitalTheSideAndTheReadings) {
  using V = HistoryExtendedViewSelectedVital;
  constexpr auto chart = HistoryExtendedViewType::chart;
  constexpr auto list = HistoryExtendedViewType::list;
  struct Case {
    V vital;
    HistoryExtendedViewType side;
    bool readings;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> bpChart{"LIST_BUTTON", "UNDERSTAND_READING", "DATE_SLIDER",
                                         "SHARE"};
  const std::vector<std::string> weightChart{"LIST_BUTTON", "EDIT_GOAL", "UNDERSTAND_READING",
                                             "DATE_SLIDER", "SHARE"};
  const std::vector<std::string> weightList{"DELETE_READING", "CHART", "EDIT_GOAL",
                                            "UNDERSTAND_READING", "SHARE"};
  const std::vector<std::string> weightEmptyList{"CHART", "EDIT_GOAL", "UNDERSTAND_READING",
                                                 "SHARE"};
  const std::vector<std::string> activityChart{"LIST_BUTTON", "EDIT_GOAL", "DATE_SLIDER", "SHARE"};
  const std::vector<std::string> activityList{"CHART", "EDIT_GOAL", "DATE_SLIDER", "SHARE"};
  const Case cases[] = {
      {V::bloodPressure, chart, true, bpChart},
      {V::bloodPressure, chart, false, bpChart},
      {V::bloodPressure, list, true, {"DELETE_READING", "CHART", "UNDERSTAND_READING", "SHARE"}},
      {V::bloodPressure, list, false, {"CHART", "UNDERSTAND_READING", "SHARE"}},
      {V::weight, chart, false, weightChart},
      {V::weightAndMuscleFat, chart, true, weightChart},
      {V::weight, list, true, weightList},
      {V::weightAndMuscleFat, list, true, weightList},
      {V::weight, list, false, weightEmptyList},
      {V::weightAndMuscleFat, list, false, weightEmptyList},
      {V::activity, chart, true, activityChart},
      {V::sleep, chart, false, activityChart},
      {V::activity, list, true, activityList},
      {V::sleep, list, false, activityList},
      {V::ekg, chart, true, {"LIST_BUTTON", "DATE_SLIDER"}},
      {V::ekg, list, true, {"DATE_SLIDER"}},
  };
  // Shown marks do not matter when every step is asked for.
  platform::UserDefaults::standard()->setBool(true, "TUTORIAL_OVERLAY_SHARE");
  for (const auto& c : cases) {
    auto items = steps(c.vital, c.side, c.readings, false);
    EXPECT_EQ(stepNames(items), c.expected)
        << static_cast<int>(c.vital) << " " << static_cast<int>(c.side) << " " << c.readings;
    ASSERT_TRUE(items);
    for (size_t i = 0; i < items->size(); ++i)
      EXPECT_EQ((*items)[i].serialNumber, static_cast<int64_t>(i));
  }
}

TEST_F(HistoryBaseScreensTest, UnseenStepsKeepTheirOrderAndNoneAreLeftWhenAllWereShown) {
  markTutorialsUnseen();
  using V = HistoryExtendedViewSelectedVital;
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "TUTORIAL_OVERLAY_EDIT_GOAL");
  defaults->setBool(true, "TUTORIAL_OVERLAY_DATE_SLIDER");
  EXPECT_EQ(stepNames(steps(V::weight, HistoryExtendedViewType::chart, true, true)),
            (std::vector<std::string>{"LIST_BUTTON", "UNDERSTAND_READING", "SHARE"}));
  auto item = steps(V::weight, HistoryExtendedViewType::chart, true, true)->back();
  EXPECT_EQ(item.serialNumber, 2);
  EXPECT_EQ(item.description, localized("tutorial_overlay_history_share_message"));

  defaults->setBool(true, "TUTORIAL_OVERLAY_LIST_BUTTON");
  EXPECT_FALSE(steps(V::ekg, HistoryExtendedViewType::chart, false, true));
  EXPECT_FALSE(steps(V::ekg, HistoryExtendedViewType::list, false, true));

  // A second screen's call keeps nothing of the first.
  EXPECT_EQ(stepNames(steps(V::bloodPressure, HistoryExtendedViewType::list, true, false)).size(),
            4u);
  EXPECT_EQ(stepNames(steps(V::ekg, HistoryExtendedViewType::list, true, false)),
            (std::vector<std::string>{"DATE_SLIDER"}));
}

// ---- Extended header ----

class HeaderCalls : public vantaline::HistoryExtendedHeaderViewDelegate {
 public:
  std::weak_ptr<vantaline::HistoryExtendedHeaderView> header;
  std::vector<std::string> calls;
  void headerDidTapEditGoal() override { calls.push_back("goal"); }
  void headerDidTapUnderstandReading() override { calls.push_back("understand"); }
  void headerDidToggleChartList() override { calls.push_back("chart/list"); }
  void headerDidTapExpand() override { calls.push_back("expand"); }
  void headerDidToggleNocturnalReadings() override {
    calls.push_back(std::string("nocturnal ") +
                    (header.lock()->nocturnalReadingButton->isSelected() ? "on" : "off"));
  }
  void headerDidToggleTemperatureUnit() override {
    calls.push_back(std::string("unit ") +
                    (header.lock()->temperatureUnitToggleButton->isSelected() ? "F" : "C"));
  }
  void headerDidTapCalendar() override { calls.push_back("calendar"); }
};

struct ShownHeader {
  std::shared_ptr<vantaline::HistoryExtendedHeaderView> header;
  std::shared_ptr<HeaderCalls> calls;
};

ShownHeader showHeader(platform::ui::AppHarness& app) {
  ShownHeader shown{vantaline::HistoryExtendedHeaderView::create(Rect(0, 80, 375, 190)),
                    std::make_shared<HeaderCalls>()};
  shown.calls->header = shown.header;
  shown.header->delegate = shown.calls;
  shown.header->nocturnalReadingStackView->setHidden(false);
  shown.header->temperatureStackView->setHidden(false);
  shown.header->calenderButton->setHidden(false);
  // The unit row shows only on the temperature screen, which always sets the user's unit.
  shown.header->setTemperatureUnit(false);
  auto screen = std::make_shared<platform::ui::ViewController>();
  screen->view()->addSubview(shown.header);
  app.show(screen);
  app.settle();
  return shown;
}

// In the list the chart/list control ends the row, its word ending where the goal link's word
// above it ends, in English and mirrored in Arabic.
TEST_F(HistoryBaseScreensTest, TheChartLinkEndsUnderTheGoalLink) {
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    apptest::speakArabicLaidOut(arabic);
    auto [header, calls] = showHeader(app());
    header->extendedViewType = HistoryExtendedViewType::list;
    header->setUpButtons();
    header->layoutIfNeeded();
    app().settle();
    const auto drawn = [](platform::ui::Label& label) {
      return label.convertRectTo(label.drawnTextRect(), nullptr);
    };
    const auto chart = drawn(*header->selectionViewLabel);
    const auto goal = drawn(*header->goalEditButton->titleLabel());
    ASSERT_GT(chart.width(), 0);
    ASSERT_GT(goal.width(), 0);
    if (arabic)
      EXPECT_NEAR(chart.minX(), goal.minX(), 1);
    else
      EXPECT_NEAR(chart.maxX(), goal.maxX(), 1);
    header->removeFromSuperview();
  }
  apptest::speakArabicLaidOut(false);
}

TEST_F(HistoryBaseScreensTest, TheHeadersChartListStateIsTheExpandButtonsVisibility) {
  auto [header, calls] = showHeader(app());
  // Celsius chosen: its symbol is lit and the toggle is not selected.
  EXPECT_EQ(header->celsiusLabel->textColor(), vantaline::colorFromHexString("#0168B5", 1));
  EXPECT_EQ(header->fahrenheitLabel->textColor(), vantaline::colorFromHexString("#0A1F44", 1));
  EXPECT_FALSE(header->temperatureUnitToggleButton->isSelected());
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("header")));
  EXPECT_EQ(header->selectionViewLabel->text(), localized("def_list"));
  EXPECT_EQ(header->selectionViewButton->accessibilityLabel, localized("def_list"));
  EXPECT_TRUE(sameImage(header->selectionViewImageView->image(), "HistoryList"));
  EXPECT_FALSE(header->expandButton->isHidden());
  EXPECT_FALSE(header->selectionViewLabel->isAccessibilityElement);
  EXPECT_TRUE(header->allNotesLabel->isHidden());
  EXPECT_EQ(header->goalEditButton->editTitle(), std::optional<std::string>("def_edit"));

  header->extendedViewType = HistoryExtendedViewType::list;
  header->setUpButtons();
  EXPECT_TRUE(header->expandButton->isHidden());
  EXPECT_EQ(header->selectionViewLabel->text(), localized("def_chart"));
  EXPECT_EQ(header->selectionViewButton->accessibilityHint,
            localized("def_chart_button_accessibility_hint"));
  EXPECT_TRUE(sameImage(header->selectionViewImageView->image(), "HistoryChart"));
  EXPECT_EQ(platform::ui::Accessibility::layoutChangedFocus(), header->selectionViewButton);

  ASSERT_TRUE(app().tap(header->selectionViewButton));
  EXPECT_FALSE(header->expandButton->isHidden());
  EXPECT_EQ(header->selectionViewLabel->text(), localized("def_list"));
  EXPECT_EQ(calls->calls, (std::vector<std::string>{"chart/list"}));
  // The header never changes the screen's mode itself; setUpButtons() re-derives from it.
  EXPECT_EQ(header->extendedViewType, HistoryExtendedViewType::list);
  ASSERT_TRUE(app().tap(header->selectionViewButton));
  EXPECT_TRUE(header->expandButton->isHidden());
  EXPECT_EQ(calls->calls.size(), 2u);

  header->extendedViewType = HistoryExtendedViewType::chart;
  header->setUpButtons();
  ASSERT_TRUE(app().tap(header->selectionViewButton));
  ASSERT_TRUE(app().tap(header->selectionViewButton));
  EXPECT_FALSE(header->expandButton->isHidden());
  EXPECT_EQ(header->selectionViewLabel->text(), localized("def_list"));
  EXPECT_EQ(calls->calls.size(), 4u);
}

TEST_F(HistoryBaseScreensTest, EveryTapReachesTheDelegateAfterTheHeadersOwnChange) {
  auto [header, calls] = showHeader(app());
  ASSERT_TRUE(app().tap(header->goalEditButton));
  ASSERT_TRUE(app().tap(header->understandReadingButton));
  ASSERT_TRUE(app().tap(header->expandButton));
  ASSERT_TRUE(app().tap(header->nocturnalReadingButton));
  ASSERT_TRUE(app().tap(header->calenderButton));
  header->setTemperatureUnit(true);
  ASSERT_TRUE(app().tap(header->temperatureUnitToggleButton));
  ASSERT_TRUE(app().tap(header->temperatureUnitToggleButton));
  EXPECT_EQ(calls->calls, (std::vector<std::string>{"goal", "understand", "expand", "nocturnal on",
                                                    "calendar", "unit C", "unit F"}));

  // Without a delegate a tap changes only the header.
  header->delegate.reset();
  ASSERT_TRUE(app().tap(header->nocturnalReadingButton));
  EXPECT_FALSE(header->nocturnalReadingButton->isSelected());
  EXPECT_EQ(calls->calls.size(), 7u);
}

TEST_F(HistoryBaseScreensTest, TheChosenUnitIsBlueAndARightToLeftAppearanceSwapsTheColours) {
  auto [header, calls] = showHeader(app());
  const auto blue = vantaline::colorFromHexString("#0168B5", 1);
  const auto ink = vantaline::colorFromHexString("#0A1F44", 1);
  struct Case {
    bool rightToLeft;
    bool fahrenheit;
    platform::graphics::Color fahrenheitColor;
    platform::graphics::Color celsiusColor;
  };
  for (const auto& c : {Case{false, true, blue, ink}, Case{false, false, ink, blue},
                        Case{true, true, ink, blue}, Case{true, false, blue, ink}}) {
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::unspecified);
    header->setTemperatureUnit(c.fahrenheit);
    EXPECT_EQ(header->fahrenheitLabel->textColor(), c.fahrenheitColor) << c.rightToLeft;
    EXPECT_EQ(header->celsiusLabel->textColor(), c.celsiusColor) << c.rightToLeft;
    EXPECT_EQ(header->temperatureUnitToggleButton->isSelected(), c.fahrenheit);
  }
}

TEST_F(HistoryBaseScreensTest, TheAllNotesToggleFlipsAndTellsOnlyItsBlock) {
  auto [header, calls] = showHeader(app());
  header->allNotesToggleButton->setHidden(false);
  header->allNotesLabel->setHidden(false);
  app().settle();
  EXPECT_EQ(header->allNotesLabel->text(), localized("bp_history_all_note"));
  ASSERT_TRUE(app().tap(header->allNotesToggleButton));
  EXPECT_TRUE(header->allNotesToggleButton->isSelected());
  std::vector<bool> states;
  header->allWeightNotesToggleActionBlock = [&states](bool on) { states.push_back(on); };
  ASSERT_TRUE(app().tap(header->allNotesToggleButton));
  ASSERT_TRUE(app().tap(header->allNotesToggleButton));
  EXPECT_EQ(states, (std::vector<bool>{false, true}));
  EXPECT_TRUE(calls->calls.empty());
}

// ---- Extended base screen ----

class ExtendedScreen : public vantaline::HistoryExtendedBaseViewController {
 public:
  std::vector<vantaline::TutorialFetchType> tutorials;
  void showTutorialOverlays(vantaline::TutorialFetchType type) override {
    tutorials.push_back(type);
  }
};

// A screen that presents its steps itself and ends them later.
class PresentingScreen : public ExtendedScreen {
 public:
  std::function<void()> pending;
  std::vector<std::string> shown;
  void showTutorialOverlayWithCompletion(std::function<void()> completion) override {
    shown.push_back(selectedTutorialItem ? selectedTutorialItem->name : "");
    pending = std::move(completion);
  }
};

vantaline::CustomBarButton* barButton(platform::ui::ViewController& screen, size_t index) {
  auto& items = screen.navigationItem().rightBarButtonItems;
  if (index >= items.size())
    return nullptr;
  return dynamic_cast<vantaline::CustomBarButton*>(items[index]->customView.get());
}

TEST_F(HistoryBaseScreensTest, ShareIsOutermostAndHelpAsksTheScreenForItsTutorial) {
  auto screen = std::make_shared<ExtendedScreen>();
  showPushed(screen);
  ASSERT_EQ(screen->navigationItem().rightBarButtonItems.size(), 2u);
  auto* share = barButton(*screen, 0);
  auto* help = barButton(*screen, 1);
  ASSERT_TRUE(share && help);
  EXPECT_EQ(share->title(), localized("def_menu_share"));
  EXPECT_EQ(share->image(), std::optional<std::string>("Share"));
  EXPECT_EQ(help->image(), std::optional<std::string>("HelpOverlayImage"));
  EXPECT_EQ(screen->navigationItem().rightBarButtonItems[1]->tag,
            vantaline::BaseViewController::tutorialHelpBarButtonTag);
  EXPECT_TRUE(screen->navigationItem().leftBarButtonItem());

  help->sendActions(platform::ui::ControlEvent::touchUpInside);
  share->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(screen->tutorials,
            (std::vector<vantaline::TutorialFetchType>{vantaline::TutorialFetchType::help}));
}

TEST_F(HistoryBaseScreensTest, APresentedStepKeepsTheAppWindowDeafUntilItsCompletion) {
  auto delegate = vantaline::launchApplication();
  ASSERT_TRUE(delegate && delegate->window());
  auto window = delegate->window();
  vantaline::TutorialOverlayDetailItem step;
  step.name = "TUTORIAL_OVERLAY_SHARE";

  auto presenting = std::make_shared<PresentingScreen>();
  presenting->presentTutorialOverlay(step);
  EXPECT_EQ(presenting->shown, (std::vector<std::string>{"TUTORIAL_OVERLAY_SHARE"}));
  EXPECT_FALSE(window->isUserInteractionEnabled());
  ASSERT_TRUE(presenting->pending);
  presenting->pending();
  EXPECT_TRUE(window->isUserInteractionEnabled());

  // A screen without its own presentation leaves the window hearing at once.
  auto plain = std::make_shared<ExtendedScreen>();
  plain->presentTutorialOverlay(step);
  EXPECT_EQ(plain->selectedTutorialItem->name, "TUTORIAL_OVERLAY_SHARE");
  EXPECT_TRUE(window->isUserInteractionEnabled());

  // Without the app's delegate the step is still presented, the window left alone.
  platform::ui::Application::shared().setDelegate(nullptr);
  auto alone = std::make_shared<PresentingScreen>();
  alone->presentTutorialOverlay(step);
  EXPECT_EQ(alone->shown.size(), 1u);
  EXPECT_TRUE(window->isUserInteractionEnabled());
}

TEST_F(HistoryBaseScreensTest, SwipeBackIsRefusedWhileTheScreenIsShown) {
  auto screen = std::make_shared<ExtendedScreen>();
  auto navigation = showPushed(screen);
  auto& pop = *navigation->interactivePopGestureRecognizer();
  EXPECT_TRUE(screen->shouldDisablePopGesture);
  EXPECT_FALSE(app().swipeBack());
  EXPECT_EQ(navigation->viewControllers().size(), 2u);

  navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  app().settle();
  EXPECT_FALSE(screen->shouldDisablePopGesture);
  EXPECT_TRUE(screen->gestureRecognizerShouldBegin(pop));
  navigation->popViewController(false);
  app().settle();
  EXPECT_TRUE(screen->shouldDisablePopGesture);
  EXPECT_FALSE(app().swipeBack());

  // The Back button goes back.
  ASSERT_TRUE(navigation->tabBarController() == nullptr);
  screen->backAction();
  app().settle();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  auto alone = std::make_shared<ExtendedScreen>();
  auto single = std::make_shared<vantaline::BaseNavigationController>();
  single->setViewControllers({alone}, false);
  app().show(single);
  app().settle();
  platform::ui::PanGestureRecognizer other;
  EXPECT_FALSE(alone->gestureRecognizerShouldBegin(*single->interactivePopGestureRecognizer()));
  EXPECT_FALSE(alone->gestureRecognizerShouldBegin(other));
}

class BarCalls : public vantaline::CustomHistoryDateSelectionViewDelegate {
 public:
  std::vector<std::string> calls;
  void didSelectDateRange(Date, Date) override { calls.push_back("range"); }
  void didChangeDateSelectionType(vantaline::DateSelectionType type) override {
    calls.push_back("type " + std::to_string(static_cast<int>(type)));
  }
};

TEST_F(HistoryBaseScreensTest, SelectDateFilterChoosesTheBarsFilterAsATapWould) {
  selectCountry("US");
  auto screen = std::make_shared<ExtendedScreen>();
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  auto calls = std::make_shared<BarCalls>();
  bar->delegate = calls;
  screen->customDateSelectionView = bar;
  // Without the custom readings entry even daily is a programming error.
  EXPECT_THROW(screen->selectDateFilter(ReadingFetchType::daily), platform::Exception);
  screen->customReadingsDateSelectionView = vantaline::CustomReadingsDateSelectionView::create();

  struct Case {
    ReadingFetchType type;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {ReadingFetchType::daily, {}},
      {ReadingFetchType::weekly, {"type 1", "range"}},
      {ReadingFetchType::custom, {"type 4"}},
      {ReadingFetchType::custom, {}},
      {ReadingFetchType::yearly, {"type 3"}},
      {ReadingFetchType::yearly, {}},
      {ReadingFetchType::all, {"type 0"}},
      {ReadingFetchType::all, {}},
      {ReadingFetchType::monthly, {"type 2", "range"}},
  };
  for (const auto& c : cases) {
    calls->calls.clear();
    screen->selectDateFilter(c.type);
    EXPECT_EQ(calls->calls, c.calls) << static_cast<int>(c.type);
  }
  // All hides the custom range line; chosen again it leaves the line alone.
  bar->setCustomDateRangeVisible(true, Date(wednesdayNoon - 86400), Date(wednesdayNoon));
  screen->selectDateFilter(ReadingFetchType::all);
  EXPECT_TRUE(bar->customDateRangeView->isHidden());
  bar->setCustomDateRangeVisible(true, Date(wednesdayNoon - 86400), Date(wednesdayNoon));
  screen->selectDateFilter(ReadingFetchType::all);
  EXPECT_FALSE(bar->customDateRangeView->isHidden());

  bar->halfYearlyButton.reset();
  EXPECT_THROW(screen->selectDateFilter(ReadingFetchType::halfYearly), platform::Exception);
}

TEST_F(HistoryBaseScreensTest, TheBarShowsAt50AndHidesAt0) {
  auto screen = std::make_shared<ExtendedScreen>();
  screen->setDateSelectionBarVisible(true);  // no bar: nothing
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  screen->customDateSelectionView = bar;
  EXPECT_THROW(screen->setDateSelectionBarVisible(true), platform::Exception);
  screen->customDatePickerViewHeightConstraint = platform::ui::LayoutConstraint::constant(
      bar, platform::ui::LayoutAttribute::height,
      vantaline::HistoryExtendedBaseViewController::customDateSelectionViewExpandedHeight);
  screen->setDateSelectionBarVisible(false);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 0);
  screen->setDateSelectionBarVisible(true);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 50);
}

// ---- Compact base screen ----

class CompactRows : public platform::ui::TableViewDataSource {
 public:
  int sectionQuestions = 0;
  int numberOfSections(platform::ui::TableView&) override {
    ++sectionQuestions;
    return 1;
  }
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override {
    return nullptr;
  }
};

class CompactScreen : public vantaline::HistoryBaseViewController {
 public:
  std::shared_ptr<CompactRows> rows = std::make_shared<CompactRows>();
  void loadView() override {
    auto root = std::make_shared<platform::ui::View>(platform::ui::Screen::main().bounds());
    root->setBackgroundColor(platform::graphics::Color::whiteColor());
    readingsStackView = std::make_shared<platform::ui::StackView>(root->bounds());
    readingsStackView->axis = platform::ui::LayoutConstraintAxis::vertical;
    readingsStackView->setAutoresizingMask(platform::ui::flexibleWidth |
                                           platform::ui::flexibleHeight);
    readingsTableView = std::make_shared<platform::ui::TableView>(Rect(0, 0, 10, 100));
    readingsTableView->setDataSource(rows);
    // The graph area: the list's first row while stacked, the stack's first view side by side.
    graphContainerView = std::make_shared<platform::ui::View>(Rect(0, 0, 300, 200));
    graphContainerView->setBackgroundColor(vantaline::colorFromHexString("#EFF5FA", 1));
    auto title = std::make_shared<platform::ui::Label>(Rect(20, 20, 200, 30));
    title->setText(localized("def_blood_pressure"));
    graphContainerView->addSubview(title);
    readingsTableView->addSubview(graphContainerView);
    using platform::ui::LayoutAttribute;
    topViewWidthConstraint =
        platform::ui::LayoutConstraint::constant(graphContainerView, LayoutAttribute::width, 0);
    topViewHeightConstraint =
        platform::ui::LayoutConstraint::constant(graphContainerView, LayoutAttribute::height, 0);
    contentViewWidthConstraint =
        platform::ui::LayoutConstraint::constant(readingsTableView, LayoutAttribute::width, 0);
    graphContainerView->addConstraint(topViewWidthConstraint);
    graphContainerView->addConstraint(topViewHeightConstraint);
    readingsTableView->addConstraint(contentViewWidthConstraint);
    readingsStackView->addArrangedSubview(readingsTableView);
    root->addSubview(readingsStackView);
    setView(root);
  }
  // Whether the list was reloaded since the last call.
  bool reloaded() {
    rows->sectionQuestions = 0;
    readingsTableView->layoutIfNeeded();
    return rows->sectionQuestions > 0;
  }
};

TEST_F(HistoryBaseScreensTest, ALandscapeTabletSharesTheWidthBetweenGraphAndList) {
  harness_.emplace("tablet");
  auto screen = std::make_shared<CompactScreen>();
  showPushed(screen);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  ASSERT_EQ(screen->view()->bounds().width(), 1024);
  EXPECT_EQ(barButton(*screen, 0)->title(), localized("def_menu_share"));
  screen->reloaded();

  screen->updateLayout(true);
  EXPECT_TRUE(screen->reloaded());
  EXPECT_EQ(screen->readingsStackView->axis, platform::ui::LayoutConstraintAxis::horizontal);
  EXPECT_FALSE(screen->graphInTable);
  EXPECT_DOUBLE_EQ(screen->topViewWidthConstraint->constant(), 665.6);
  EXPECT_DOUBLE_EQ(screen->contentViewWidthConstraint->constant(), 358.4);
  EXPECT_EQ(screen->topViewHeightConstraint->constant(),
            screen->readingsStackView->bounds().height());
  ASSERT_EQ(screen->readingsStackView->arrangedSubviews().size(), 2u);
  EXPECT_EQ(screen->readingsStackView->arrangedSubviews().front(), screen->graphContainerView);
  screen->moveGraphIntoStackView();
  EXPECT_EQ(screen->readingsStackView->arrangedSubviews().size(), 2u);
  EXPECT_DOUBLE_EQ(vantaline::HistoryBaseViewController::graphSideMargin(), 5);
  app().settle();
  // The split as a user sees it, with a real graph and readings, is drawn by the blood pressure
  // screen (BPGraph-CompactPadLandscape.png); this stand-in holds neither.

  // The full-screen graph changes the layout without a reload.
  screen->graphIsFullScreen = true;
  screen->updateLayout(false);
  EXPECT_FALSE(screen->reloaded());
  EXPECT_TRUE(screen->graphInTable);
  EXPECT_EQ(screen->readingsStackView->axis, platform::ui::LayoutConstraintAxis::vertical);
  EXPECT_EQ(screen->topViewWidthConstraint->constant(), 1024);
  EXPECT_EQ(screen->topViewHeightConstraint->constant(), 100);
}

TEST_F(HistoryBaseScreensTest, AHiddenListGivesTheTopAreaTheWholeHeight) {
  auto screen = std::make_shared<CompactScreen>();
  showPushed(screen);
  screen->readingsTableView->setHidden(true);
  screen->updateLayout(false);
  EXPECT_GT(screen->readingsStackView->bounds().height(), 100);
  EXPECT_EQ(screen->topViewHeightConstraint->constant(),
            screen->readingsStackView->bounds().height());
  EXPECT_EQ(screen->contentViewWidthConstraint->constant(), 375);

  auto bare = std::make_shared<vantaline::HistoryBaseViewController>();
  EXPECT_THROW(bare->updateLayout(true), platform::Exception);
}

TEST_F(HistoryBaseScreensTest, TheSideMarginIsASixthOfAnUprightTabletAnd5Otherwise) {
  EXPECT_DOUBLE_EQ(vantaline::HistoryBaseViewController::graphSideMargin(), 5);
  harness_.emplace("tablet");
  EXPECT_NEAR(vantaline::HistoryBaseViewController::graphSideMargin(), 126.72, 1e-9);
  app().rotate(platform::ui::InterfaceOrientation::landscapeRight);
  EXPECT_DOUBLE_EQ(vantaline::HistoryBaseViewController::graphSideMargin(), 5);
}

// ---- Date header ----

TEST_F(HistoryBaseScreensTest, TheDateHeaderStepsThroughTheViewModel) {
  auto bar = vantaline::DateTypeSelectionView::create();
  bar->nextAction(nullptr);  // no view model: nothing
  bar->previousAction(nullptr);
  EXPECT_TRUE(actions_.empty());

  auto model = vantaline::HistoryBloodPressureViewModel::create();
  EXPECT_EQ(model->readingStartDate, vantaline::startOfWeek(Date(wednesdayNoon)));
  int reloads = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryBloodPressureView(),
      [&reloads](const platform::Notification&) { ++reloads; });
  bar->viewModel = model;
  model->fetchType = ReadingFetchType::custom;
  bar->configureButtons();
  EXPECT_TRUE(bar->previousDateButton->isHidden());
  EXPECT_TRUE(bar->nextDateButton->isHidden());
  EXPECT_FALSE(bar->customReadingsCalendarButton->isHidden());
  model->fetchType = ReadingFetchType::weekly;
  bar->configureButtons();
  EXPECT_FALSE(bar->previousDateButton->isHidden());
  EXPECT_FALSE(bar->nextDateButton->isHidden());
  EXPECT_TRUE(bar->customReadingsCalendarButton->isHidden());

  // This week is the latest: next records its action and reloads nothing.
  const Date start = model->readingStartDate;
  bar->nextAction(nullptr);
  EXPECT_EQ(actions_, (std::vector<std::string>{"HISTORY_BP_NEXT_GRAPH_ACTION @HISTORY_BP"}));
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(model->readingStartDate, start);

  bar->previousAction(nullptr);
  EXPECT_EQ(actions_.back(), "HISTORY_BP_PREVIOUS_GRAPH_ACTION @HISTORY_BP");
  EXPECT_EQ(reloads, 1);
  auto weekStart = vantaline::startOfWeek(start);
  ASSERT_TRUE(weekStart);
  auto expected = platform::Calendar::current().dateByAdding(platform::Calendar::Component::day, -7,
                                                             *weekStart);
  EXPECT_EQ(model->readingStartDate, expected);
  EXPECT_EQ(model->readingEndDate, expected->addingTimeInterval(7 * 86400 - 1));
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(HistoryBaseScreensTest, TheDateHeadersSegmentsAndCalendarReportToTheScreen) {
  auto bar = vantaline::DateTypeSelectionView::create();
  std::vector<std::string> calls;
  bar->didChangeBloodPressurePulseSegment = [&calls](bool pulse) {
    calls.push_back(pulse ? "pulse" : "pressure");
  };
  bar->didSelectCustomReadingsDateAction = [&](platform::ui::View* sender) {
    calls.push_back(sender == bar->customReadingsCalendarButton.get() ? "calendar" : "other");
    calls.push_back("after " + std::to_string(actions_.size()));
  };
  for (int segment : {1, 2}) {
    bar->graphTypeSegmentedControl->selectedSegmentIndex = segment;
    bar->didChangeBloodPressurePulse(bar->graphTypeSegmentedControl.get());
  }
  bar->customReadingDateAction(bar->customReadingsCalendarButton.get());
  EXPECT_EQ(calls, (std::vector<std::string>{"pressure", "pulse", "calendar", "after 1"}));
  EXPECT_EQ(actions_,
            (std::vector<std::string>{"HISTORY_BP_CUSTOM_TAB_CALENDAR_ACTION @HISTORY_BP"}));
  EXPECT_EQ(bar->graphTypeSegmentedControl->font.pointSize(), 13);
}

TEST_F(HistoryBaseScreensTest, TheDateHeadersMarginsAre16OrAThirdOfATabletHalved) {
  auto phone = vantaline::DateTypeSelectionView::create();
  phone->layoutSubviews();
  ASSERT_FALSE(phone->spaceConstraints.empty());
  for (const auto& constraint : phone->spaceConstraints)
    EXPECT_EQ(constraint->constant(), 16);
  harness_.emplace("tablet");
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  auto tablet = vantaline::DateTypeSelectionView::create();
  tablet->layoutSubviews();
  for (const auto& constraint : tablet->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 168.96, 1e-9);
}

// ---- Extended table header ----

void signInWith(const std::function<void(vantaline::UserProfile&)>& tweak) {
  vantaline::UserProfileManager::setCurrentUserEmail("sleeper@example.com");
  vantaline::UserProfile profile;
  profile.setEmailAddress("sleeper@example.com");
  tweak(profile);
  storeRecord(profile);
}

TEST_F(HistoryBaseScreensTest, TheWeightHeaderShowsTheSegmentsColumnsAndTheProfilesUnit) {
  auto header = vantaline::HistoryWeightExtendedTableHeader::create();
  const std::string weightTitle = header->weightLabel->text();
  using vantaline::VitalDataCategory;
  struct Case {
    int segment;
    bool bodyComposition;
    bool bmiAndMetabolism;
  };
  for (const auto& c :
       {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}, Case{0, true, true}}) {
    header->configure(c.segment, VitalDataCategory::weight);
    for (const auto& view : {header->bodyFatView, header->skeletalView, header->visceralView})
      EXPECT_EQ(view->isHidden(), !c.bodyComposition) << c.segment;
    EXPECT_EQ(header->BMIView->isHidden(), !c.bmiAndMetabolism) << c.segment;
    EXPECT_EQ(header->restingMetabolismView->isHidden(), !c.bmiAndMetabolism) << c.segment;
  }
  EXPECT_EQ(header->weightUnitLabel->text(), localized("def_kg"));  // no profile
  EXPECT_EQ(header->weightLabel->text(), weightTitle);
  for (auto [unit, shown] : {std::pair{"lbs", localized("def_lbs")}, std::pair{"st", std::string()},
                             std::pair{"kg", localized("def_kg")}}) {
    signInWith([unit = std::string(unit)](vantaline::UserProfile& p) { p.setWeightUnit(unit); });
    header->configure(0, VitalDataCategory::weight);
    EXPECT_EQ(header->weightUnitLabel->text(), shown) << unit;
  }
}

TEST_F(HistoryBaseScreensTest, TheOtherVitalsHeadersNameTheirColumnsAndUnits) {
  using vantaline::VitalDataCategory;
  auto header = vantaline::HistoryWeightExtendedTableHeader::create();
  const std::string nibUnit = header->weightUnitLabel->text();
  header->configure(0, VitalDataCategory::temperature);  // no profile: the layout's unit
  EXPECT_EQ(header->weightUnitLabel->text(), nibUnit);
  EXPECT_EQ(header->weightLabel->text(), localized("def_temperature"));
  EXPECT_TRUE(header->BMIView->isHidden());
  EXPECT_TRUE(header->deviceIconView->isHidden());
  for (auto [unit, symbol] : {std::pair{int64_t(1), "temperature_fahrenheit_symbol"},
                              std::pair{int64_t(0), "temperature_celsius_symbol"}}) {
    signInWith([unit](vantaline::UserProfile& p) { p.setTemperatureUnit(unit); });
    header->configure(0, VitalDataCategory::temperature);
    EXPECT_EQ(header->weightUnitLabel->text(), localized(symbol));
  }

  auto oxygen = vantaline::HistoryWeightExtendedTableHeader::create();
  oxygen->configure(0, VitalDataCategory::bloodOxygen);
  EXPECT_EQ(oxygen->weightUnitLabel->text(), "%");
  EXPECT_EQ(oxygen->bmiLabel->text(), localized("def_pulse"));
  EXPECT_EQ(oxygen->bmiUnitLabel->text(), localized("def_bpm_title"));
  EXPECT_FALSE(oxygen->BMIView->isHidden());
  EXPECT_TRUE(oxygen->restingMetabolismView->isHidden());
  EXPECT_TRUE(oxygen->bodyFatView->isHidden());
  EXPECT_EQ(oxygen->timeLabel->font().pointSize(), 16);

  auto sleep = vantaline::HistoryWeightExtendedTableHeader::create();
  sleep->configure(0, VitalDataCategory::sleep);
  EXPECT_EQ(sleep->timeLabel->text(), localized("def_date_label"));
  EXPECT_EQ(sleep->weightLabel->text(), localized("sleep_start_label"));
  EXPECT_EQ(sleep->bmiLabel->text(), localized("sleep_end_label"));
  // Date, start and end read as one row of titles.
  for (const auto& title : {sleep->timeLabel, sleep->weightLabel, sleep->bmiLabel})
    EXPECT_EQ(title->font().pointSize(), 16) << title->text();
  EXPECT_TRUE(sleep->weightUnitLabel->isHidden());
  EXPECT_FALSE(sleep->restingMetabolismView->isHidden());
  const auto goal = sleep->restingMetabolismLabel->attributedText();
  EXPECT_EQ(goal.string(), "Goal\nachieved");
}

// The blood-oxygen list's header: "Blood oxygen" and "Pulse" stand on one line and "%" and "bpm"
// on the next, the two lines together in the middle of the row, as wide as the phone or narrower
// (a title that needs one line at the column's width must not be set as if it needed two).
TEST_F(HistoryBaseScreensTest, OxygenHeaderSetsTitlesAndUnitsOnCommonLines) {
  for (double width : {375.0, 320.0}) {
    auto header =
        vantaline::HistoryWeightExtendedTableHeader::create(platform::ui::Rect(0, 0, width, 70));
    header->configure(0, vantaline::VitalDataCategory::bloodOxygen);
    header->layoutIfNeeded();
    const auto frameOf = [&](const std::shared_ptr<vantaline::DefaultLabel>& label) {
      label->superview()->layoutIfNeeded();
      return label->convertRectTo(label->bounds(), header.get());
    };
    const auto title = frameOf(header->weightLabel), unit = frameOf(header->weightUnitLabel);
    const auto pulse = frameOf(header->bmiLabel), bpm = frameOf(header->bmiUnitLabel);
    EXPECT_NEAR(title.midY(), pulse.midY(), 0.5) << width;
    EXPECT_NEAR(unit.midY(), bpm.midY(), 0.5) << width;
    EXPECT_NEAR((title.minY() + unit.maxY()) / 2, 35, 1) << width;
    EXPECT_NEAR(frameOf(header->timeLabel).midY(), 35, 1) << width;
    // Title and unit stand line on line, not half the row apart.
    EXPECT_LE(unit.minY() - title.maxY(), 1) << width;
    EXPECT_GE(unit.minY() - title.maxY(), -0.5) << width;
  }
}

// ---- Sleep history ----

std::shared_ptr<vantaline::HistorySleepExtendedViewController> sleepScreen() {
  return platform::ui::Storyboard::named("History")
      ->instantiate<vantaline::HistorySleepExtendedViewController>(
          "HistorySleepExtendedViewController");
}

TEST_F(HistoryBaseScreensTest, TheSleepScreenSwitchesViewsAndRemembersTheList) {
  auto delegate = vantaline::launchApplication();
  ASSERT_TRUE(delegate);
  auto screen = sleepScreen();
  ASSERT_TRUE(screen);
  showPushed(screen, delegate->window());
  ASSERT_TRUE(
      platform::ui::snapshot(*delegate->window(), gallery("extended-sleep-chart-no-nights")));
  auto defaults = platform::UserDefaults::standard();
  auto graph = screen->graphView.lock();
  ASSERT_TRUE(graph);
  EXPECT_TRUE(screen->sleepHeaderView->understandReadingButton->isHidden());

  ASSERT_TRUE(app().tap(screen->sleepHeaderView->selectionViewButton));
  EXPECT_EQ(actions_, (std::vector<std::string>{"HISTORY_SLEEP_GRAPH_TAP_ACTION @HISTORY_SLEEP"}));
  EXPECT_TRUE(graph->isHidden());
  EXPECT_FALSE(screen->readingsTableView->isHidden());
  EXPECT_TRUE(defaults->boolForKey("sleepHistoryViewTypeList"));
  EXPECT_TRUE(screen->sleepHeaderView->expandButton->isHidden());
  // No night: no dummy row of dashes, but what the chart face says, and no goal value.
  EXPECT_EQ(screen->readingsTableView->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(app().isShowingText(localized("no_sleep_recorded_label")));
  EXPECT_FALSE(app().isShowingText("--"));
  EXPECT_EQ(screen->sleepHeaderView->goalLabel->text(), localized("def_no_goal_set_text"));
  ASSERT_TRUE(
      platform::ui::snapshot(*delegate->window(), gallery("extended-sleep-list-no-nights")));

  ASSERT_TRUE(app().tap(screen->sleepHeaderView->selectionViewButton));
  EXPECT_EQ(actions_.back(), "HISTORY_SLEEP_LIST_TAP_ACTION @HISTORY_SLEEP");
  EXPECT_FALSE(graph->isHidden());
  EXPECT_TRUE(screen->readingsTableView->isHidden());
  EXPECT_FALSE(defaults->boolForKey("sleepHistoryViewTypeList"));

  // A screen opened after the list was chosen opens on the list.
  defaults->setBool(true, "sleepHistoryViewTypeList");
  auto again = sleepScreen();
  actions_.clear();
  showPushed(again, delegate->window());
  // Restoring the list records its tap again.
  EXPECT_EQ(actions_, (std::vector<std::string>{"HISTORY_SLEEP_GRAPH_TAP_ACTION @HISTORY_SLEEP"}));
  EXPECT_TRUE(again->graphView.lock()->isHidden());
  EXPECT_TRUE(again->sleepHeaderView->expandButton->isHidden());
  EXPECT_EQ(again->sleepHeaderView->selectionViewLabel->text(), localized("def_chart"));
}

class SleepHandlers : public vantaline::HistorySleepExtendedViewController {
 public:
  std::vector<std::string> calls;
  void showGoalsScreen(vantaline::ViewType viewType) override {
    calls.push_back("goal " + std::to_string(static_cast<int>(viewType)));
  }
  void showCustomDateSelection() override { calls.push_back("calendar"); }
  void applyDateRange(Date, Date) override { calls.push_back("range"); }
  void applyDateSelectionType(vantaline::DateSelectionType type) override {
    calls.push_back("type " + std::to_string(static_cast<int>(type)));
  }
};

TEST_F(HistoryBaseScreensTest, TwoExpandsRestoreTheGraphAndTheBarAndHeaderReachTheHandlers) {
  auto screen = std::make_shared<SleepHandlers>();
  showPushed(screen);
  ASSERT_TRUE(app().tap(screen->sleepHeaderView->expandButton));
  EXPECT_TRUE(screen->isGraphFullScreen);
  EXPECT_TRUE(screen->sleepGraphView->isExpand);
  EXPECT_TRUE(screen->isRotationRequired);
  EXPECT_TRUE(screen->shouldAutorotate());
  // The full-screen graph: no header and no filter row; the bar keeps 40 points for the
  // period's row (this region's history opens on the week).
  EXPECT_TRUE(screen->sleepHeaderView->isHidden());
  EXPECT_EQ(screen->sleepHeaderViewHeightConstraint->constant(), 0);
  EXPECT_EQ(screen->customDateSelectionView->dateFilterStackViewHeightConstraint->constant(), 0);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 40);
  // Back as the graph's own expand control asks, the header being hidden.
  screen->sleepGraphView->didClickExpandButton();
  EXPECT_FALSE(screen->isGraphFullScreen);
  EXPECT_FALSE(screen->sleepGraphView->isExpand);
  EXPECT_TRUE(screen->isRotationRequired);
  EXPECT_FALSE(screen->sleepHeaderView->isHidden());
  EXPECT_EQ(screen->sleepHeaderViewHeightConstraint->constant(), 60);
  EXPECT_EQ(screen->customDateSelectionView->dateFilterStackViewHeightConstraint->constant(), 40);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 50);

  // The screen is still laid out for landscape in a portrait window here: the goal button's
  // title ends past the window's edge, so its action is sent as the calendar's is below.
  screen->sleepHeaderView->goalEditButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  ASSERT_TRUE(app().tap(screen->customDateSelectionView->monthlyButton));
  screen->customDateSelectionView->calendarButton->sendActions(
      platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"goal 2", "type 2", "range", "calendar"}));

  // Without its graph view the switch is a programming error.
  screen->graphView.reset();
  EXPECT_THROW(screen->toggleChartList(), platform::Exception);
}

}  // namespace
}  // namespace historybase
}  // namespace apptest
