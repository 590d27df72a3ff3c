// The dashboard's tile bar: made when the screen is set up, reloaded each time it is shown (then
// watching the user's settings), and followed by the screen's selected tile: the tile's content,
// its placeholder, insight strip, bar buttons, analytics and orientation lock; the reloads the
// tiles' screens ask for when they close.

#include <optional>
#include <string>

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "insights/InsightView.h"
#include "platform/ui/NavigationController.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/VitalsFeatureManager.h"
#include "screen/ThemeUtility.h"
#include "settings/TutorialOverlayView.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/activity/ActivityDashboardExtendedView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/sleep/dashboard/SleepDetailsExtendedView.h"
#include "vitals/sleep/dashboard/SleepDetailsView.h"
#include "vitals/temperature/TemperatureDashboardView.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/DashboardWeightView.h"

namespace vantaline {

namespace dashboardtiles {

// Serves as both the height of the bar and that of its tiles, so changing it keeps the two in
// step.
constexpr double kBarHeight = 76;
// The tile row keeps the side margin of the panels under it at both ends.
constexpr double kBarMargin = 16;

}  // namespace dashboardtiles

// Builds the bar once. The item lists are reloaded first, and the sizes, delegate and selected
// index are set before setupTiles creates the buttons, so the tiles are made with their final
// values.
void DashboardViewController::setUpTilesView() {
  VitalsFeatureManager::shared().reloadItemLists();
  const double width = view()->bounds().size.width;
  dashBoardTilesView = std::make_shared<DashboardTilesView>(
      platform::ui::Rect(0, 0, width, dashboardtiles::kBarHeight));
  // The width above is the one at set-up time; this lets the bar follow later changes such as a
  // rotation.
  dashBoardTilesView->setAutoresizingMask(platform::ui::flexibleWidth);
  dashBoardTilesView->setInspectableValue("configPlist", platform::Value("DashboardTileItems"));
  dashBoardTilesView->setInspectableValue("tileWidth", platform::Value(100.0));
  dashBoardTilesView->setInspectableValue("tileHeight",
                                          platform::Value(dashboardtiles::kBarHeight));
  dashBoardTilesView->setInspectableValue("tileBorderWidth", platform::Value(1.0));
  dashBoardTilesView->setInspectableValue("spacing", platform::Value(8.0));
  dashBoardTilesView->setInspectableValue("margin", platform::Value(dashboardtiles::kBarMargin));
  dashBoardTilesView->selectDelegate =
      std::dynamic_pointer_cast<DashboardTilesViewDelegate>(shared_from_this());
  topView->addSubview(dashBoardTilesView);
  ThemeUtility::addThemeObserver(dashBoardTilesView);
  dashBoardTilesView->selectedIndex = 0;
  // The buttons have to exist before the right-to-left step below can measure the content. Content
  // 900 wide in a bar 390 wide, for example, is scrolled by 510, which puts its right end in view.
  dashBoardTilesView->setupTiles(false);
  // A right-to-left appearance opens the bar at its leading (right) end.
  if (themedviews::appearanceIsRightToLeft() && dashBoardTilesView->contentView)
    dashBoardTilesView->setContentOffset(
        {dashBoardTilesView->contentView->bounds().width() - dashBoardTilesView->bounds().width(),
         0});
}

// Does nothing until setUpTilesView has run. The reload comes before the settings are watched, so
// observation starts from the tile state current at that moment.
void DashboardViewController::reloadTilesView() {
  if (!dashBoardTilesView)
    return;
  dashBoardTilesView->reloadTiles(false);
  if (dashBoardTilesView->viewModel)
    dashBoardTilesView->viewModel->observeAppSettings(DashboardTilesViewModel::currentTileState());
}

// Two pairs of tiles share a view: both overview tiles, and the two with an EKG. Hiding one of a
// pair therefore hides the other's content as well. An unknown id gives null, and so may a known
// one whose view was not created, so callers test the result.
std::shared_ptr<platform::ui::View> DashboardViewController::contentView(int tileID) const {
  switch (tileID) {
    case extendedOverviewTile:
    case overviewTile:
      return overView;
    case bloodPressureTile:
      return bloodPressureDashboardView;
    case bloodPressureEKGTile:
    case ekgTile:
      return ekgBloodPressureView;
    case cardioTile:
      return dashboardCardiogramView;
    case activityTile:
      return activityDashboardView;
    case sleepTile:
      return sleepDetailsDashboardView;
    case weightTile:
      return dashboardWeightView;
    case muscleFatTile:
      return muscleFatView;
    case temperatureTile:
      return temperatureDashboardView;
    case oxygenTile:
      return dashboardOxygenView;
    default:
      return nullptr;
  }
}

// --- Tile selection ---

namespace dashboardtiles {

// The placeholder's image on the overview tiles.
constexpr double kOverviewPlaceholderImageSide = 38;

// Read again on each use and not cached, so a change of the selected region takes effect at the
// next tile selection.
std::shared_ptr<const RegionAppDisplaySettingsConfiguration> display() {
  return RegionAppDisplaySettingsConfiguration::selected();
}

void trackAction(const std::string& action, const std::string& screen) {
  WQAnalytics::shared().trackAction(action, screen, {});
}

// The app delegate's orientation lock; the screen then reads its orientations again.
void lockOrientation(platform::ui::ViewController& screen,
                     platform::ui::InterfaceOrientationMask mask) {
  // Without an app host the mask is not applied, but the screen is still asked to read its
  // orientations again.
  if (auto host = AppHost::current())
    host->setOrientationLock(mask);
  screen.setNeedsUpdateOfSupportedInterfaceOrientations();
}

}  // namespace dashboardtiles

// Switches the dashboard to one tile. It first returns to a neutral state (overlays gone, full
// screen left, all content hidden, portrait only), then lets the tile's case show and reload its
// own content, and last sets the buttons and the insight strip. The cases rely on that neutral
// start and don't undo what the previous tile did.
void DashboardViewController::didSelectTile(CustomTileButton& tile, int tileID, bool refresh) {
  namespace dt = dashboardtiles;
  using Kind = DisabledView::ViewType;
  // Insights number the tiles from zero upwards where the tile ids start at 100: tile 105 has
  // insight number 5.
  const int insightTile = tileID - 100;
  TutorialOverlayView::dismissAll();
  // A graph that filled the screen belongs to its tile: another tile (opened by a reminder, say,
  // while the bars were away) comes with the tile bar, the navigation bar and the status bar back.
  if (tileID != currentTileIndex &&
      (isGraphInFullScreen_ || (dashBoardTilesView && dashBoardTilesView->isHidden()))) {
    showGraphFullScreen(false);
  }
  // Set after the full-screen test, which compares the old tile with the new one, and before any
  // content loads, since refreshCurrentTile and expandSleepGraph go by this field.
  currentTileIndex = tileID;
  auto placeholder = disabledView();
  // From here on the placeholder's visibility stands for the tile's state: a disabled tile shows
  // it, and the cases show their content exactly when it is hidden.
  placeholder->setHidden(!tile.isDisabled());
  const auto display = dt::display();
  const bool standardInsight = display->insightFeature == FeatureType::STANDARD;
  // Regions with the standard insight fill the strip here, for whichever tile. The overview hides
  // it again in its own step, so this has to come before the switch.
  insightsView->selectedTile = insightTile;
  if (standardInsight)
    showInsight(insightTile);
  // Ten ids are enough for twelve tiles: extendedOverviewTile and ekgTile share the views of
  // overviewTile and bloodPressureEKGTile. A tile with a view of its own has to be added here, or
  // its content would stay visible under the next one.
  for (int id : {weightTile, activityTile, overviewTile, bloodPressureTile, sleepTile,
                 muscleFatTile, bloodPressureEKGTile, temperatureTile, oxygenTile, cardioTile})
    if (auto content = contentView(id))
      content->setHidden(true);
  isBpTileSelected = false;
  // Portrait is the rule for each selection, so leaving the sleep or the muscle and fat tile takes
  // back the free rotation those two allow.
  dt::lockOrientation(*this, platform::ui::InterfaceOrientationMask::portrait);

  // "Shown": the content is visible exactly when the placeholder is not.
  const auto show = [&placeholder](const std::shared_ptr<platform::ui::View>& content) {
    if (content)
      content->setHidden(!placeholder->isHidden());
  };
  // The content views overlap in one container, so being visible is not enough; the selected one
  // also has to be on top.
  const auto front = [this](const std::shared_ptr<platform::ui::View>& content) {
    if (content)
      vitalsView->bringSubviewToFront(content.get());
  };
  // The overview's header lies outside the content views hidden above, so each other tile has to
  // hide it itself.
  const auto hideHeader = [this] {
    if (overViewRepositionMeasurementView)
      overViewRepositionMeasurementView->setHidden(true);
  };
  // With the standard insight the strip stays as showInsight left it; in other regions the tile
  // must not show what an earlier one left there.
  const auto hideInsightUnlessStandard = [this, standardInsight] {
    if (!standardInsight)
      insightsView->setHidden(true);
  };
  // Must run after the portrait lock above, which it replaces; called earlier, it would be
  // overwritten.
  const auto allowEveryOrientation = [this] {
    forceChangeOrientation = false;
    dashboardtiles::lockOrientation(*this, platform::ui::InterfaceOrientationMask::all);
  };
  auto& analytics = WQAnalytics::shared();
  // The help button: only over a tile's own content (the placeholder hidden), or never.
  std::optional<bool> help;
  // Each case that leaves the button update to the common code below sets help. Blood pressure and
  // unknown ids leave it empty, which is different from false: false rebuilds the bar without the
  // help button, empty does not touch the bar here.
  switch (tileID) {
    case extendedOverviewTile:
    case overviewTile:
      // Has to come before help is read, because it may hide the placeholder: outside the standard
      // layout even a disabled overview tile ends up with its content and the help button.
      selectOverviewTile();
      help = placeholder->isHidden();
      break;
    case bloodPressureTile:
      selectBloodPressureTile(refresh);
      break;
    case bloodPressureEKGTile:
    case ekgTile: {
      // One view serves both tiles, so the kind chosen here decides the names recorded, the view's
      // type and whether help can appear at all: the EKG tile alone never has it.
      const bool combined = tileID == bloodPressureEKGTile;
      dt::trackAction(combined ? "DASHBOARD_BP_EKG_ACTION" : "DASHBOARD_EKG_ACTION",
                      combined ? "DASHBOARD_BP_EKG_SCREEN" : "DASHBOARD_EKG_SCREEN");
      analytics.trackDashboardScreen(combined ? "DashboardBPEKGScreen" : "DashboardEKGScreen");
      show(ekgBloodPressureView);
      ekgBloodPressureView->viewType = combined ? EKGViewType::bpAndEKG : EKGViewType::ekg;
      front(ekgBloodPressureView);
      placeholder->configure(Kind::ekg);
      hideHeader();
      // Comes after viewType is set, so the view reloads as the kind just selected.
      ekgBloodPressureView->refresh();
      help = combined && placeholder->isHidden();
      break;
    }
    case cardioTile:
      dt::trackAction("DASHBOARD_SIVARO_ACTION", "DASHBOARD_SIVARO_SCREEN");
      show(dashboardCardiogramView);
      front(dashboardCardiogramView);
      placeholder->configure(Kind::cardiogram);
      hideHeader();
      // Only the standard card is refreshed here, and only if the view has one.
      if (display->dashboardFeatures.cardiogram == FeatureType::STANDARD)
        if (auto card = dashboardCardiogramView->dashboardView())
          card->refresh();
      help = false;
      break;
    case activityTile:
      dt::trackAction("DASHBOARD_ACTIVITY_ACTION", "DASHBOARD_ACTIVITY");
      analytics.trackDashboardScreen("DashBoardActivity");
      show(activityDashboardView);
      hideNotificationBanner();
      showActivityContent();
      placeholder->configure(Kind::activity);
      hideHeader();
      hideInsightUnlessStandard();
      // Only the extended form has a tutorial.
      help = placeholder->isHidden() && std::dynamic_pointer_cast<ActivityDashboardExtendedView>(
                                            activityDashboardView->activityView) != nullptr;
      break;
    case sleepTile:
      dt::trackAction("DASHBOARD_SLEEP_ACTION", "DASHBOARD_SLEEP");
      analytics.trackDashboardScreen("DashBoardSleep");
      // The sleep graph can be viewed in landscape, so the portrait lock is lifted before the
      // content is shown.
      allowEveryOrientation();
      show(sleepDetailsDashboardView);
      hideNotificationBanner();
      showSleepContent();
      placeholder->configure(Kind::sleep);
      hideHeader();
      hideInsightUnlessStandard();
      help = false;
      break;
    case weightTile:
      dt::trackAction("DASHBOARD_WEIGHT_ACTION", "DASHBOARD_WEIGHT");
      analytics.trackDashboardScreen("DashBoardWeight");
      show(dashboardWeightView);
      // The false says that no reading has just been entered by hand; reloadWeightAfterManualEntry
      // passes true.
      reloadWeightCard(false);
      hideNotificationBanner();
      front(dashboardWeightView);
      placeholder->configure(Kind::weight);
      hideHeader();
      hideInsightUnlessStandard();
      help = placeholder->isHidden();
      break;
    case muscleFatTile:
      dt::trackAction("DASHBOARD_MUSCLE_AND_FAT_ACTION", DashboardMuscleFatView::analyticsScreen);
      analytics.trackScreen(DashboardMuscleFatView::analyticsScreen);
      allowEveryOrientation();
      show(muscleFatView);
      front(muscleFatView);
      // This view may be missing, in which case the tile still hides the header and updates the
      // bar buttons.
      if (muscleFatView)
        muscleFatView->reloadView();
      hideNotificationBanner();
      placeholder->configure(Kind::muscleFat);
      hideHeader();
      hideInsightUnlessStandard();
      help = false;
      break;
    case temperatureTile:
      show(temperatureDashboardView);
      placeholder->configure(Kind::temperature);
      // The overview's header would otherwise stay over the temperature tile.
      hideHeader();
      temperatureDashboardView->reloadData();
      help = placeholder->isHidden();
      break;
    case oxygenTile:
      dt::trackAction("DASHBOARD_OXYGEN_ACTION", "DASHBOARD_OXYGEN");
      // The screen-name table has no blood-oxygen row: no screen view is recorded.
      analytics.trackDashboardScreen("DashBoardOxygen");
      show(dashboardOxygenView);
      front(dashboardOxygenView);
      hideNotificationBanner();
      placeholder->configure(Kind::oxygen);
      // Only the standard oxygen layout is reloaded at this point; other layouts are shown as they
      // are.
      if (display->dashboardFeatures.oxygen == FeatureType::STANDARD)
        dashboardOxygenView->reload();
      hideHeader();
      help = false;
      break;
    default:
      // An unknown tile: every content stays hidden; no analytics, the bar buttons stay.
      break;
  }
  // The blood-pressure tile rebuilt its bar buttons itself and clears the tutorial marks only
  // when it records its action.
  if (help) {
    // Buttons and tutorial marks go together: a tile that rebuilds the bar also starts with its
    // tutorial steps unrecorded.
    updateRightBarButtons(*help);
    clearTutorialTrackedFlags();
  }
  // Done after the switch, since the cases decide whether the strip is shown.
  layoutInsightView(insightTile);
  // Symptoms edited on the blood-pressure tile go up when the user leaves it.
  if (bloodPressureDashboardView->isHidden())
    bloodPressureDashboardView->uploadChangedSymptoms();
}

// Two forms, by region. The standard one follows the common rule of placeholder or content and
// shows the header; the other has no header and always shows the content. In both, the insight
// strip and the notification banner are hidden.
void DashboardViewController::selectOverviewTile() {
  auto placeholder = disabledView();
  WQAnalytics::shared().trackScreen("DAILY_OVERVIEW_SCREEN");
  overView->setHidden(!placeholder->isHidden());
  vitalsView->bringSubviewToFront(overView.get());
  // The overview sets the image size itself instead of calling configure() as the other tiles do.
  placeholder->imageViewWidthConstraint->setConstant(dashboardtiles::kOverviewPlaceholderImageSide);
  placeholder->imageViewHeightConstraint->setConstant(
      dashboardtiles::kOverviewPlaceholderImageSide);
  insightsView->setHidden(true);
  hideNotificationBanner();
  // Only a region that gives its dashboard layouts counts here: without them the header stays
  // hidden.
  const auto display = dashboardtiles::display();
  // Both parts count: a region whose configuration carries no dashboard features is not standard,
  // whatever its overview value holds.
  const bool standard =
      display->hasDashboardFeatures && display->dashboardFeatures.overview == FeatureType::STANDARD;
  if (standard) {
    dashboardtiles::trackAction("DASHBOARD_OVERVIEW_ACTION", "DASHBOARD_OVERVIEW_SCREEN");
    WQAnalytics::shared().trackScreen("DASHBOARD_OVERVIEW_SCREEN");
    if (overViewRepositionMeasurementView) {
      overViewRepositionMeasurementView->setHidden(false);
      if (auto top = overViewRepositionMeasurementView->overViewTopSectionView)
        top->setBackgroundColor(colorFromHexString("#ffffff", 1));
    }
  } else {
    if (overViewRepositionMeasurementView)
      overViewRepositionMeasurementView->setHidden(true);
    // Overrides the visibility set at the start of this method: a disabled tile had the
    // placeholder visible and the overview hidden, and these two lines turn that round.
    placeholder->setHidden(true);
    overView->setHidden(false);
  }
  // Last, so the view reloads once its visibility and the header are settled, in both forms.
  overView->reloadView(true);
}

// Handles everything that the shared code leaves to it for this tile, including the bar buttons.
// The refresh argument reaches only the tile's own reload; the rest runs the same either way.
void DashboardViewController::selectBloodPressureTile(bool refresh) {
  auto placeholder = disabledView();
  auto& analytics = WQAnalytics::shared();
  // Once per visit: re-selecting the tile by code records nothing until the dashboard
  // disappears or the user taps a tile.
  if (!analytics.isBPDashboardScreenTracked) {
    // The flag is set together with the two records, so a reload that selects the tile again
    // within a visit does not count it as a new view, nor clear the tutorial marks.
    dashboardtiles::trackAction("DASHBOARD_BP_ACTION", "BP_DASHBOARD_LATEST_READING_SCREEN");
    analytics.trackScreen("BP_DASHBOARD_LATEST_READING_SCREEN");
    analytics.isBPDashboardScreenTracked = true;
    clearTutorialTrackedFlags();
  }
  bloodPressureDashboardView->setHidden(!placeholder->isHidden());
  placeholder->configure(DisabledView::ViewType::bloodPressure);
  if (overViewRepositionMeasurementView)
    overViewRepositionMeasurementView->setHidden(true);
  // The extended insight uses a scheduled banner in place of the strip. isBpTileSelected is set
  // before the banner is scheduled; didSelectTile clears it on each selection, so it is true just
  // for this tile in such a region.
  if (dashboardtiles::display()->insightFeature == FeatureType::EXTENDED) {
    isBpTileSelected = true;
    insightsView->setHidden(true);
    scheduleInsightNotificationBanner();
  } else {
    insightsView->setHidden(false);
  }
  // Done here because didSelectTile leaves its help value empty for this tile. Help appears only
  // if the placeholder is hidden.
  updateRightBarButtons(placeholder->isHidden());
  vitalsView->bringSubviewToFront(bloodPressureDashboardView.get());
  bloodPressureDashboardView->reloadView(refresh);
}

// --- The content of the selected tile ---

void DashboardViewController::showActivityContent() {
  // Bringing the view forward is kept apart from the reload, so refreshCurrentTile can renew the
  // content without changing the order of the views.
  vitalsView->bringSubviewToFront(activityDashboardView.get());
  reloadActivityContent();
}

void DashboardViewController::reloadActivityContent() {
  if (activityDashboardView)
    activityDashboardView->reloadView();
}

void DashboardViewController::showSleepContent() {
  vitalsView->bringSubviewToFront(sleepDetailsDashboardView.get());
  reloadSleepContent();
}

// Handles the two sleep layouts; any other view is left as it is. It does more than
// refreshCurrentTile does for sleep, which renews only the goal.
void DashboardViewController::reloadSleepContent() {
  if (!sleepDetailsDashboardView)
    return;
  const auto& view = sleepDetailsDashboardView->sleepView;
  if (auto tile = std::dynamic_pointer_cast<SleepDetailsView>(view)) {
    // The tile form gets a new model for the latest sleep first; the graph and details are then
    // drawn from it, so this order matters.
    tile->sleepDetailsViewModel = SleepDetailsViewModel::forLatestSleep();
    tile->refreshSleepGraph();
    tile->updateSleepDetails();
    tile->updateAutoSleepDisplay();
  } else if (auto full = std::dynamic_pointer_cast<SleepDetailsExtendedView>(view)) {
    full->reload();
    full->updateAutoSleepDisplay();
  }
}

// Ignored unless sleep is the current tile, so a late call can't put another tile into full
// screen. Unlike showSleepGraphFullScreen, it leaves the bars and the rotation setting alone.
void DashboardViewController::expandSleepGraph(bool expanded) {
  if (currentTileIndex != sleepTile)
    return;
  isGraphInFullScreen_ = expanded;
  applyFullScreenGraphState();
  layoutRootViewNow();
}

void DashboardViewController::showSleepGraphFullScreen(bool fullScreen) {
  // Set both when entering and when leaving full screen, so the screen can also turn back on the
  // way out.
  isRotationRequired = true;
  isGraphInFullScreen_ = fullScreen;
  // Works from the field assigned just above, as does setBarsHidden; the layout comes last, when
  // both have taken effect.
  applyFullScreenGraphState();
  setBarsHidden(isGraphInFullScreen_);
  layoutRootViewNow();
}

// The argument matters to the extended card alone; the standard one reloads the same way for both
// values, and the compressed layout has no reload here.
void DashboardViewController::reloadWeightCard(bool isManualReadingAdded) {
  if (!dashboardWeightView)
    return;
  // The card of the region's layout now; a card of another kind is left alone.
  switch (DashboardWeightBaseView::weightDashboardViewType()) {
    case FeatureType::STANDARD:
      if (auto card =
              std::dynamic_pointer_cast<DashboardWeightView>(dashboardWeightView->weightView))
        card->reloadView();
      break;
    case FeatureType::EXTENDED:
      if (auto card = std::dynamic_pointer_cast<DashboardWeightExtendedView>(
              dashboardWeightView->weightView))
        card->reloadView(false, isManualReadingAdded);
      break;
    case FeatureType::COMPRESSED:
      break;
  }
}

// A lighter path than didSelectTile: it records nothing, keeps visibility and buttons, and covers
// only the tiles listed. On the others, including the overview and blood pressure, it does
// nothing.
void DashboardViewController::refreshCurrentTile() {
  switch (currentTileIndex) {
    case ekgTile:
      ekgBloodPressureView->refresh();
      break;
    case activityTile:
      reloadActivityContent();
      break;
    case sleepTile:
      if (sleepDetailsDashboardView) {
        const auto& view = sleepDetailsDashboardView->sleepView;
        if (auto tile = std::dynamic_pointer_cast<SleepDetailsView>(view))
          tile->updateGoalDisplay();
        else if (view && view->sleepDetailsViewModel)
          view->sleepDetailsViewModel->updateSleepGoalText();
      }
      break;
    case weightTile:
      reloadWeightCard(false);
      break;
    case muscleFatTile:
      if (muscleFatView)
        muscleFatView->reloadView();
      break;
    default:
      break;
  }
}

// --- Reloads the tiles' screens ask for ---

void DashboardViewController::dismissGoalsViewController() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The refresh waits until the goals screen has finished closing. The weak pointer covers a
  // dashboard released during the animation, and without a navigation controller there is neither
  // dismissal nor refresh.
  navigation->dismiss(true, [weak] {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      self->refreshCurrentTile();
  });
}

void DashboardViewController::reloadSleepAfterAutoSleepChange() {
  // Renews only the automatic-sleep display, not the graph or the details, and works for either
  // sleep layout. Both the tile view and its inner view may be missing.
  if (sleepDetailsDashboardView && sleepDetailsDashboardView->sleepView)
    sleepDetailsDashboardView->sleepView->updateAutoSleepDisplay();
}

void DashboardViewController::reloadWeightAfterManualEntry() {
  // Reloads the weight card whichever tile is selected, with the flag that tells the extended card
  // a reading was entered by hand.
  reloadWeightCard(true);
}

}  // namespace vantaline
