// The dashboard's tile selection in the launched app: a table over the tile ids 98 to 110 (the
// content shown, the placeholder and its kind, the help button, the analytics and the orientation
// lock, for enabled and switched-off tiles), the blood-pressure analytics once per visit, the
// portrait lock after the sleep tile, the insight strip by the region's insight feature, the
// overview's header by its layout, the full-screen switch on a phone and a pad, the reloads the
// tiles' screens ask for, the partner recording state on the cardiogram tile, and a picture of the
// switched-off weight tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "analytics/WQAnalytics.h"
#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "data/UserAppSettings.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "insights/InsightView.h"
#include "insights/UserInsight.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayView.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/temperature/TemperatureDashboardView.h"
#include "vitals/weight/DashboardMuscleFatView.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/DashboardWeightView.h"

namespace apptest::dashboardtileselectiontest {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::InterfaceOrientationMask;
using vantaline::DashboardViewController;
using D = DashboardViewController;

class DashboardTileSelectionTest : public WeightDashboardAppTest {
 protected:
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    optIn();
    vantaline::AnalyticsClient::shared().initialize("dashboard-tiles", false, 60);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::TutorialOverlayView::dismissAll();
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    dashboard_.reset();
    tabs_.reset();
    WeightDashboardAppTest::TearDown();
  }

  // The region's dashboard layouts (none: no dashboard section) and insight feature; switched-off
  // vitals stay in the tile bar.
  void useLayouts(const std::optional<Dictionary>& layouts, const std::string& insight) {
    useRegion([&](Dictionary& c) {
      Dictionary display = *c.get("DISPLAY_CONFIGURATION").asDictionary();
      if (layouts)
        display.set("DASHBOARD_FEATURE", Value(*layouts));
      else
        display.erase("DASHBOARD_FEATURE");
      display.set("INSIGHT_FEATURE", Value(insight));
      display.set("SYMPTOMS_FEATURE", Value(false));
      display.set("HIDE_DISABLED_VITALS_FEATURE", Value(false));
      c.set("DISPLAY_CONFIGURATION", Value(display));
    });
  }
  static Dictionary standardLayouts() {
    return Dictionary{{"OVERVIEW", Value("STANDARD")},
                      {"BLOODPRESSURE", Value("EXTENDED")},
                      {"WEIGHT", Value("STANDARD")},
                      {"OXYGEN", Value("STANDARD")},
                      {"CARDIOGRAM", Value("STANDARD")}};
  }
  // The signed-in home as the app makes it, at the root of the app's window: the dashboard is its
  // first tab.
  void open() {
    tabs_ = std::make_shared<vantaline::DashboardTabBarViewController>();
    delegate_->window()->setRootViewController(tabs_);
    app().settle();
    ASSERT_FALSE(tabs_->viewControllers().empty());
    auto home = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(
        tabs_->viewControllers().front());
    ASSERT_TRUE(home);
    dashboard_ =
        std::dynamic_pointer_cast<DashboardViewController>(home->viewControllers().front());
    ASSERT_TRUE(dashboard_);
    platform::ui::MessagePresenter::shared().hideAll();
    dashboard_->hideNotificationBanner();
    app().settle();
    baseline_ = events().size();
  }
  // The tile bar's selection by code, with a button of that tag.
  void select(int tileID, bool disabled = false, bool refresh = false) {
    vantaline::CustomTileButton button;
    button.setTag(tileID);
    button.setIsDisabled(disabled);
    dashboard_->didSelectTile(button, tileID, refresh);
  }
  // The events since the last mark: actions as "NAME@SCREEN", screen views by their name.
  std::vector<std::string> recorded() {
    std::vector<std::string> names;
    auto all = events();
    for (size_t i = baseline_; i < all.size(); ++i) {
      const auto& event = all[i];
      const std::string type = event.properties["eventType"].stringOr("");
      names.push_back(type == "user"
                          ? event.name + "@" + event.properties["Screen Name"].stringOr("")
                          : event.name);
    }
    baseline_ = all.size();
    return names;
  }
  void mark() { baseline_ = events().size(); }
  bool helpShown() const {
    const auto& items = dashboard_->navigationItem().rightBarButtonItems;
    return std::any_of(items.begin(), items.end(), [](const auto& item) {
      return item->tag == vantaline::BaseViewController::tutorialHelpBarButtonTag;
    });
  }
  // Every content view by tile id; the ECG view serves both ECG tiles.
  std::vector<std::pair<int, std::shared_ptr<platform::ui::View>>> contents() const {
    return {{D::overviewTile, dashboard_->overView},
            {D::bloodPressureTile, dashboard_->bloodPressureDashboardView},
            {D::ekgTile, dashboard_->ekgBloodPressureView},
            {D::cardioTile, dashboard_->dashboardCardiogramView},
            {D::activityTile, dashboard_->activityDashboardView},
            {D::sleepTile, dashboard_->sleepDetailsDashboardView},
            {D::weightTile, dashboard_->dashboardWeightView},
            {D::muscleFatTile, dashboard_->muscleFatView},
            {D::temperatureTile, dashboard_->temperatureDashboardView},
            {D::oxygenTile, dashboard_->dashboardOxygenView}};
  }
  // The tile whose content is visible; 0 for none.
  int visibleContent() const {
    int shown = 0;
    for (const auto& [id, view] : contents())
      if (view && !view->isHidden()) {
        EXPECT_EQ(shown, 0) << "two contents visible: " << shown << " and " << id;
        shown = id;
      }
    return shown;
  }
  InterfaceOrientationMask lock() const { return delegate_->orientationLock(); }

  std::shared_ptr<DashboardViewController> dashboard_;
  std::shared_ptr<vantaline::DashboardTabBarViewController> tabs_;
  size_t baseline_ = 0;
};

struct Row {
  int tile;
  // The tile whose content is visible when enabled (0: none, the placeholder or nothing).
  int content;
  bool placeholderWhenEnabled;
  // The placeholder's text when switched off; empty for the overview tiles (no kind).
  const char* kindText;
  bool help;
  std::vector<std::string> analytics;
  InterfaceOrientationMask lock;
};

const std::vector<Row>& rows() {
  using M = InterfaceOrientationMask;
  static const std::vector<Row> table = {
      {98, 0, false, "", false, {}, M::portrait},
      {99,
       D::overviewTile,
       false,
       "",
       true,
       {"DAILY_OVERVIEW_SCREEN", "DASHBOARD_OVERVIEW_ACTION@DASHBOARD_OVERVIEW_SCREEN",
        "DASHBOARD_OVERVIEW_SCREEN"},
       M::portrait},
      {100,
       D::overviewTile,
       false,
       "",
       true,
       {"DAILY_OVERVIEW_SCREEN", "DASHBOARD_OVERVIEW_ACTION@DASHBOARD_OVERVIEW_SCREEN",
        "DASHBOARD_OVERVIEW_SCREEN"},
       M::portrait},
      {101,
       D::bloodPressureTile,
       false,
       "dashboard_bp_disabled",
       true,
       {"DASHBOARD_BP_ACTION@BP_DASHBOARD_LATEST_READING_SCREEN",
        "BP_DASHBOARD_LATEST_READING_SCREEN"},
       M::portrait},
      {102,
       D::ekgTile,
       false,
       "dashboard_ekg_disabled",
       true,
       {"DASHBOARD_BP_EKG_ACTION@DASHBOARD_BP_EKG_SCREEN", "DASHBOARD_BP_EKG_SCREEN"},
       M::portrait},
      {103,
       D::ekgTile,
       false,
       "dashboard_ekg_disabled",
       false,
       {"DASHBOARD_EKG_ACTION@DASHBOARD_EKG_SCREEN", "DASHBOARD_EKG_SCREEN"},
       M::portrait},
      {104,
       D::cardioTile,
       false,
       "dashboard_cardiogram_disabled",
       false,
       {"DASHBOARD_SIVARO_ACTION@DASHBOARD_SIVARO_SCREEN"},
       M::portrait},
      // The compact activity form has no tutorial: no help button.
      {105,
       D::activityTile,
       false,
       "dashboard_activity_disabled",
       false,
       {"DASHBOARD_ACTIVITY_ACTION@DASHBOARD_ACTIVITY", "DASHBOARD_ACTIVITY"},
       M::portrait},
      {106,
       D::sleepTile,
       false,
       "dashboard_sleep_disabled",
       false,
       {"DASHBOARD_SLEEP_ACTION@DASHBOARD_SLEEP", "DASHBOARD_SLEEP"},
       M::all},
      {107,
       D::weightTile,
       false,
       "dashboard_weight_disabled",
       true,
       {"DASHBOARD_WEIGHT_ACTION@DASHBOARD_WEIGHT", "DASHBOARD_WEIGHT"},
       M::portrait},
      {108,
       D::muscleFatTile,
       false,
       "dashboard_muscle_disabled",
       false,
       {"DASHBOARD_MUSCLE_AND_FAT_ACTION@DASHBOARD_MUSCLE_AND_FAT_SCREEN",
        "DASHBOARD_MUSCLE_AND_FAT_SCREEN"},
       M::all},
      {109, D::temperatureTile, false, "dashboard_temperature_disabled", true, {}, M::portrait},
      // The blood-oxygen screen name is not in the screen-name table: no screen view.
      {110,
       D::oxygenTile,
       false,
       "dashboard_oxygen_disabled",
       false,
       {"DASHBOARD_OXYGEN_ACTION@DASHBOARD_OXYGEN"},
       M::portrait},
  };
  return table;
}

TEST_F(DashboardTileSelectionTest, EachTileShowsItsContentHelpAnalyticsAndLock) {
  useLayouts(standardLayouts(), "STANDARD");
  open();
  auto placeholder = dashboard_->disabledView();
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.tile);
    // The opposite state beforehand, so that each expectation is the selection's doing; a
    // visit's first blood-pressure selection.
    // An unknown id leaves the buttons as they were: none beforehand then.
    dashboard_->updateRightBarButtons(row.tile != 98 && !row.help);
    delegate_->setOrientationLock(row.lock == InterfaceOrientationMask::all
                                      ? InterfaceOrientationMask::portrait
                                      : InterfaceOrientationMask::all);
    vantaline::WQAnalytics::shared().isBPDashboardScreenTracked = false;
    app().settle();
    mark();
    select(row.tile);
    app().settle();
    EXPECT_EQ(dashboard_->currentTileIndex, row.tile);
    EXPECT_EQ(visibleContent(), row.content);
    EXPECT_EQ(placeholder->isHidden(), !row.placeholderWhenEnabled);
    if (row.placeholderWhenEnabled) {
      EXPECT_EQ(placeholder->descriptionLabel->text(), vantaline::localized(row.kindText));
    }
    EXPECT_EQ(helpShown(), row.help);
    EXPECT_EQ(recorded(), row.analytics);
    EXPECT_EQ(lock(), row.lock);
  }
  // The ECG view serves both ECG tiles in their own kind.
  EXPECT_EQ(dashboard_->ekgBloodPressureView->viewType, vantaline::EKGViewType::ekg);
  select(D::bloodPressureEKGTile);
  EXPECT_EQ(dashboard_->ekgBloodPressureView->viewType, vantaline::EKGViewType::bpAndEKG);
}

TEST_F(DashboardTileSelectionTest, ASwitchedOffTileShowsItsPlaceholderAndNoHelp) {
  useLayouts(standardLayouts(), "STANDARD");
  open();
  auto placeholder = dashboard_->disabledView();
  for (const Row& row : rows()) {
    if (row.tile == 98)
      continue;
    SCOPED_TRACE(row.tile);
    dashboard_->updateRightBarButtons(true);
    select(row.tile, true);
    app().settle();
    EXPECT_EQ(visibleContent(), 0) << "no content over the placeholder";
    EXPECT_FALSE(placeholder->isHidden());
    if (*row.kindText)
      EXPECT_EQ(placeholder->descriptionLabel->text(), vantaline::localized(row.kindText));
    else
      EXPECT_DOUBLE_EQ(placeholder->imageViewWidthConstraint->constant(), 38);
    EXPECT_FALSE(helpShown());
  }
  // An unknown id shows only what the button says: the placeholder of a switched-off vital.
  mark();
  select(98, true);
  EXPECT_EQ(visibleContent(), 0);
  EXPECT_FALSE(placeholder->isHidden());
  EXPECT_TRUE(recorded().empty());
}

TEST_F(DashboardTileSelectionTest, TheBloodPressureActionCountsOncePerVisitAndAgainAfterATap) {
  useLayouts(standardLayouts(), "STANDARD");
  open();
  const std::string action = "DASHBOARD_BP_ACTION@BP_DASHBOARD_LATEST_READING_SCREEN";
  const auto actions = [&] {
    auto names = recorded();
    return std::count(names.begin(), names.end(), action);
  };
  // Another screen on top and back: a new visit, whose selection by code records the action.
  auto& navigation = *dashboard_->navigationController();
  navigation.pushViewController(std::make_shared<vantaline::BaseViewController>(), false);
  app().settle();
  EXPECT_FALSE(vantaline::WQAnalytics::shared().isBPDashboardScreenTracked);
  mark();
  navigation.popToRootViewController(false);
  app().settle();
  for (int i = 0; i < 2; ++i) {
    platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                       Value(int64_t{D::bloodPressureTile}));
    app().settle();
  }
  ASSERT_EQ(dashboard_->currentTileIndex, D::bloodPressureTile);
  EXPECT_EQ(actions(), 1) << "once for the visit, whatever the selections by code";

  // The user taps the tile: recorded again.
  std::shared_ptr<vantaline::CustomTileButton> tile;
  for (const auto& t : dashboard_->dashBoardTilesView->tiles)
    if (t->tag() == D::bloodPressureTile)
      tile = t;
  ASSERT_TRUE(tile);
  tile->handleTap();
  app().settle();
  EXPECT_EQ(actions(), 1);
  select(D::bloodPressureTile);
  EXPECT_EQ(actions(), 0);
}

TEST_F(DashboardTileSelectionTest, AfterTheSleepTileTheNextTileLocksToPortrait) {
  useLayouts(standardLayouts(), "STANDARD");
  open();
  dashboard_->forceChangeOrientation = true;
  select(D::sleepTile);
  EXPECT_EQ(lock(), InterfaceOrientationMask::all);
  EXPECT_FALSE(dashboard_->forceChangeOrientation);
  select(D::bloodPressureTile);
  EXPECT_EQ(lock(), InterfaceOrientationMask::portrait);
}

TEST_F(DashboardTileSelectionTest, TheInsightStripFollowsTheRegionsInsightFeature) {
  vantaline::UserAppSettings settings;
  settings.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
  settings.setInsightsNotification(true);
  store(settings);
  vantaline::UserInsight insight(Dictionary{{"typeCode", Value(int64_t(0))},
                                            {"messageId", Value("bp-1")},
                                            {"title", Value("Your mornings")},
                                            {"message", Value("Morning readings are steady.")},
                                            {"createdDate", Value(int64_t{1'736'000'000'000})}});
  store(insight);
  for (const std::string feature : {"EXTENDED", "STANDARD"}) {
    SCOPED_TRACE(feature);
    useLayouts(standardLayouts(), feature);
    // The standard card's own tour, unseen on a first use, holds the banner back; a returning
    // user of the extended layout gets the banner.
    if (feature == "STANDARD")
      markTutorialsUnseen();
    open();
    // What the appearance scheduled has run and gone, the dashboard's own first tour too.
    app().advance(1.0);
    vantaline::TutorialOverlayView::dismissAll();
    dashboard_->hideNotificationBanner();
    app().settle();
    platform::UserDefaults::standard()->setBool(true, "showInsightDashboardBanner");
    dashboard_->insightInfo.reset();
    select(D::bloodPressureTile);
    app().settle();
    const bool extended = feature == "EXTENDED";
    EXPECT_EQ(dashboard_->insightsView->isHidden(), extended);
    EXPECT_EQ(dashboard_->isBpTileSelected, extended);
    EXPECT_EQ(dashboard_->insightsView->selectedTile, 1);
    if (!extended) {
      EXPECT_DOUBLE_EQ(dashboard_->insightViewHeight->constant(), D::insightStripHeight);
      EXPECT_EQ(dashboard_->insightsView->insightTextLabel->text(), "Morning readings are steady.");
    }
    app().advance(0.7);
    const bool banner =
        dashboard_->notificationBannerView &&
        dashboard_->notificationBannerViewType == vantaline::BannerViewType::insightView;
    EXPECT_EQ(banner, extended) << "the banner is scheduled in place of the strip";
    dashboard_->hideNotificationBanner();
    app().settle();
    // The next selection clears the flag.
    select(D::weightTile);
    EXPECT_FALSE(dashboard_->isBpTileSelected);
  }
}

TEST_F(DashboardTileSelectionTest, OnlyTheStandardOverviewShowsItsWhiteHeader) {
  struct Case {
    const char* name;
    std::optional<Dictionary> layouts;
    bool header;
  };
  for (const Case& c : {Case{"STANDARD", Dictionary{{"OVERVIEW", Value("STANDARD")}}, true},
                        Case{"EXTENDED", Dictionary{{"OVERVIEW", Value("EXTENDED")}}, false},
                        Case{"no dashboard section", std::nullopt, false}}) {
    SCOPED_TRACE(c.name);
    useLayouts(c.layouts, "STANDARD");
    open();
    mark();
    select(D::overviewTile, true);
    app().settle();
    auto header = dashboard_->overViewRepositionMeasurementView;
    EXPECT_EQ(header && !header->isHidden(), c.header);
    const auto names = recorded();
    EXPECT_EQ(std::count(names.begin(), names.end(), "DASHBOARD_OVERVIEW_SCREEN"),
              c.header ? 1 : 0);
    if (c.header) {
      ASSERT_TRUE(header->overViewTopSectionView);
      EXPECT_EQ(header->overViewTopSectionView->backgroundColor(),
                vantaline::colorFromHexString("#ffffff", 1));
      EXPECT_FALSE(dashboard_->disabledView()->isHidden()) << "a switched-off overview";
      // Every other tile takes the header away, the temperature tile too.
      for (int tile : {D::bloodPressureTile, D::temperatureTile, D::oxygenTile}) {
        select(D::overviewTile);
        select(tile);
        EXPECT_TRUE(header->isHidden()) << tile;
      }
    } else {
      EXPECT_TRUE(dashboard_->disabledView()->isHidden()) << "the overview is shown instead";
      EXPECT_FALSE(dashboard_->overView->isHidden());
    }
  }
}

TEST_F(DashboardTileSelectionTest, TheFullScreenSwitchWorksOnAPhoneAndChangesNothingOnAPad) {
  useLayouts(standardLayouts(), "STANDARD");
  for (const char* device : {"tablet", "phone"}) {
    SCOPED_TRACE(device);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
    open();
    const bool phone = std::string(device) == "phone";
    delegate_->setOrientationLock(InterfaceOrientationMask::portrait);
    dashboard_->setBarsHidden(true);
    app().settle();
    EXPECT_EQ(lock(), phone ? InterfaceOrientationMask::all : InterfaceOrientationMask::portrait);
    EXPECT_EQ(dashboard_->shouldHideStatusBar, phone);
    EXPECT_EQ(dashboard_->navigationController()->isNavigationBarHidden(), phone);
    EXPECT_EQ(dashboard_->dashBoardTilesView->isHidden(), phone);
    EXPECT_EQ(dashboard_->isGraphInFullScreen(), phone);
    dashboard_->setBarsHidden(false);
    app().settle();
    EXPECT_FALSE(dashboard_->dashBoardTilesView->isHidden());
    EXPECT_FALSE(dashboard_->isGraphInFullScreen());
  }
}

TEST_F(DashboardTileSelectionTest, TheSelectedTileReloadsWhenItsScreensClose) {
  useLayouts(standardLayouts(), "STANDARD");
  storeWeights({{80, 20, 30}});
  open();
  auto card = std::dynamic_pointer_cast<vantaline::DashboardWeightView>(
      dashboard_->dashboardWeightView->weightView);
  ASSERT_TRUE(card) << "the STANDARD weight card";
  auto muscle = dashboard_->muscleFatView;
  select(D::bloodPressureTile);
  const size_t weights = card->viewModel->readings.size();
  const size_t composition = muscle->viewModel->readingsArr.size();
  storeWeights({{79, 21, 31}, {78, 22, 32}});
  // Another tile reloads neither card.
  dashboard_->refreshCurrentTile();
  EXPECT_EQ(card->viewModel->readings.size(), weights);
  EXPECT_EQ(muscle->viewModel->readingsArr.size(), composition);
  dashboard_->currentTileIndex = D::muscleFatTile;
  dashboard_->refreshCurrentTile();
  EXPECT_GT(muscle->viewModel->readingsArr.size(), composition);
  EXPECT_EQ(card->viewModel->readings.size(), weights);
  dashboard_->currentTileIndex = D::weightTile;
  dashboard_->refreshCurrentTile();
  EXPECT_GT(card->viewModel->readings.size(), weights);

  // The goals screen opened from the weight card closes; then the tile reloads.
  select(D::weightTile);
  card->addGoalButtonClicked();
  app().settle();
  ASSERT_TRUE(dashboard_->presentedViewController());
  const size_t before = card->viewModel->readings.size();
  storeWeights({{77}, {76}, {75}, {74}});
  dashboard_->dismissGoalsViewController();
  app().settle();
  EXPECT_FALSE(dashboard_->presentedViewController());
  EXPECT_GT(card->viewModel->readings.size(), before);

  // A weight entered by hand reloads the card of the region's layout.
  const size_t entered = card->viewModel->readings.size();
  storeWeights({{73}, {72}, {71}, {70}, {69}, {68}});
  dashboard_->reloadWeightAfterManualEntry();
  EXPECT_GT(card->viewModel->readings.size(), entered);
}

TEST_F(DashboardTileSelectionTest, AManualWeightReloadsTheExtendedCardWithTheManualFlag) {
  Dictionary layouts = standardLayouts();
  layouts.set("WEIGHT", Value("EXTENDED"));
  useLayouts(layouts, "STANDARD");
  open();
  auto card = std::dynamic_pointer_cast<vantaline::DashboardWeightExtendedView>(
      dashboard_->dashboardWeightView->weightView);
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->viewModel->readings.empty());
  storeWeights({{80, 0, 0, true}});
  dashboard_->reloadWeightAfterManualEntry();
  EXPECT_EQ(card->viewModel->readings.size(), 1u);
}

TEST_F(DashboardTileSelectionTest, ThePartnerRecordingStateFollowsOnlyOnTheCardiogramTile) {
  useLayouts(standardLayouts(), "STANDARD");
  open();
  auto& sivaro = vantaline::SivaroManager::shared();
  const auto post = [](Value object) {
    platform::NotificationCenter::defaultCenter().post("reloadCardiogramView", object);
  };
  select(D::bloodPressureTile);
  post(Value(true));
  EXPECT_FALSE(sivaro.cardioRecordingIsInProgress) << "another tile";
  select(D::cardioTile);
  post(Value(true));
  EXPECT_TRUE(sivaro.cardioRecordingIsInProgress);
  post(Value("yes"));
  EXPECT_FALSE(sivaro.cardioRecordingIsInProgress) << "anything but a Bool counts as false";
}

// The dashboard of the started app with weight switched off, the weight tile selected in the
// tile bar: the placeholder of the weight kind, drawn.
TEST_F(DashboardTileSelectionTest, TheSwitchedOffWeightTileShowsItsPlaceholder) {
  useLayouts(standardLayouts(), "STANDARD");
  saveSwitches({{"weight", false}});
  storeReadings({{kNow - kHour, 128, 82, 70}});
  // The first reading's introduction was seen before: the dashboard itself is in sight.
  platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
  open();
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                     Value(int64_t{D::weightTile}));
  app().settle();
  ASSERT_EQ(dashboard_->currentTileIndex, D::weightTile);
  auto placeholder = dashboard_->disabledView();
  EXPECT_FALSE(placeholder->isHidden());
  EXPECT_TRUE(dashboard_->dashboardWeightView->isHidden());
  EXPECT_EQ(placeholder->descriptionLabel->text(),
            vantaline::localized("dashboard_weight_disabled"));
  EXPECT_FALSE(helpShown());
  EXPECT_FALSE(tabs_->presentedViewController()) << "nothing covers the placeholder";
  EXPECT_EQ(apptest::blankTabs(*tabs_), std::vector<size_t>{});
  // No migration runs and no insight is shown: the strip under the tiles takes no room, so no
  // empty progress bar is drawn where the insight was.
  EXPECT_TRUE(dashboard_->insightsView->isHidden());
  EXPECT_DOUBLE_EQ(dashboard_->tdGlobalMigrationProgressView->frame().size.height, 0);
  EXPECT_DOUBLE_EQ(dashboard_->topView->frame().size.height,
                   dashboard_->tdGlobalMigrationProgressView->frame().maxY());
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(platform::ui::snapshot(folder / "Dashboard-weight-switched-off.png"));
}

}  // namespace
}  // namespace apptest::dashboardtileselectiontest
