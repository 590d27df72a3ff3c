// The dashboard's orientation: whether it agrees to turn, the status bar, the full-screen graph
// state in each layout pass and while a turn runs, the content container's top space, and the
// return to portrait that the ECG screens ask for.
#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/AppHost.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"

namespace vantaline {

namespace dashboardorientation {

// Not the exact opposite of isPhone: on a device of any other kind both answer false.
bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

bool isPhone() {
  return platform::ui::Screen::main().userInterfaceIdiom() ==
         platform::ui::UserInterfaceIdiom::phone;
}

bool isLandscape(platform::ui::InterfaceOrientation orientation) {
  return orientation == platform::ui::InterfaceOrientation::landscapeLeft ||
         orientation == platform::ui::InterfaceOrientation::landscapeRight;
}

// Reads how the device is held, not how the interface is drawn. The two differ when a phone is
// held sideways while the app stays in portrait; handleOrientationChange goes by the interface
// instead.
bool deviceIsLandscape() {
  return platform::isLandscape(platform::DeviceOrientationSensor::orientation());
}

// The tile buttons of the strip tagged with its selected index.
std::vector<std::shared_ptr<CustomTileButton>> selectedTiles(const DashboardTilesView& strip) {
  std::vector<std::shared_ptr<CustomTileButton>> found;
  // Matching goes by tag and not by position in the strip, and the result may be empty; callers
  // loop over it, so no match simply means no scrolling.
  for (const auto& tile : strip.tiles)
    if (tile && tile->tag() == strip.selectedIndex)
      found.push_back(tile);
  return found;
}

}  // namespace dashboardorientation

bool DashboardViewController::canAutorotate() {
  // The forced turn comes before all other tests and overrules the tile, the region and the
  // placeholder.
  if (forceChangeOrientation) {
    layoutRootViewNow();
    return true;
  }
  const auto display = RegionAppDisplaySettingsConfiguration::selected();
  // Has to precede the tile checks, because the blood-pressure case below accepts the standard
  // feature alone and would refuse this turn.
  if (changeOrientationAfterVideo && currentTileIndex == bloodPressureTile &&
      display->dashboardFeatures.bloodPressure == FeatureType::EXTENDED)
    return true;
  auto placeholder = disabledView();
  // A placeholder that is missing counts like one that is visible: the dashboard does not turn.
  if (!placeholder || !placeholder->isHidden())
    return false;
  switch (currentTileIndex) {
    case bloodPressureTile:
      // Three things are required: dashboard features, the standard blood-pressure feature and no
      // symptom feature. Failing one of them refuses the turn.
      if (!display->hasDashboardFeatures ||
          display->dashboardFeatures.bloodPressure != FeatureType::STANDARD ||
          display->symptomFeatureAvailable)
        return false;
      break;
    case sleepTile:
    case muscleFatTile:
      break;
    case weightTile:
      if (display->dashboardFeatures.weight != FeatureType::STANDARD)
        return false;
      break;
    default:
      return false;
  }
  // Asking the question also changes the view: the strip scrolls to the selected tile and is
  // hidden or shown to match the graph state. This happens even if the final answer is false.
  if (dashBoardTilesView) {
    for (const auto& tile : dashboardorientation::selectedTiles(*dashBoardTilesView))
      dashBoardTilesView->scrollToTile(*tile, false, true);
    dashBoardTilesView->setHidden(isGraphInFullScreen_);
  }
  return isRotationRequired;
}

bool DashboardViewController::isStatusBarHidden() {
  // Tested before the tablet case, so a forced turn hides the status bar there as well.
  if (forceChangeOrientation)
    return true;
  if (dashboardorientation::isPad())
    return false;
  return dashboardorientation::deviceIsLandscape();
}

void DashboardViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Runs in every layout pass, so handleOrientationChange has to give the same result when it is
  // called repeatedly without a turn.
  handleOrientationChange();
}

void DashboardViewController::handleOrientationChange() {
  const bool phone = dashboardorientation::isPhone();
  // During a forced turn on a phone the graph state is held at false and the method stops, leaving
  // the top space, pop-ups and tutorials alone.
  if (forceChangeOrientation && phone) {
    isGraphInFullScreen_ = false;
    applyFullScreenGraphState();
    return;
  }
  // The state is derived from the interface orientation on phones alone. Elsewhere it keeps the
  // value last set, for example by expanding or collapsing the graph.
  if (phone) {
    isGraphInFullScreen_ = dashboardorientation::isLandscape(
        platform::ui::Application::shared().statusBarOrientation());
    applyFullScreenGraphState();
  }
  updateContainerTopSpace();
  if (isGraphInFullScreen_) {
    platform::ui::MessagePresenter::shared().hideAll();
    hideNotificationBanner();
  }
  if (shouldShowTutorials)
    showTutorialsIfNeeded();
}

void DashboardViewController::updateContainerTopSpace() {
  // With a top view 120 points high the container starts at 120; in full screen, or without a top
  // view, it starts at 0.
  if (dashboardContinerViewTopSpaceConstraint)
    dashboardContinerViewTopSpaceConstraint->setConstant(
        isGraphInFullScreen_ || !topView ? 0 : topView->bounds().height());
  // Moved up to the top, the container lies over the area above it, which stays behind it.
  if (isGraphInFullScreen_ && topView)
    if (auto area = topView->superview())
      area->sendSubviewToBack(topView.get());
  if (bloodPressureDashboardView)
    bloodPressureDashboardView->layoutSubviews();
}

void DashboardViewController::viewWillTransition(platform::ui::Size size,
                                                 platform::ui::TransitionCoordinator& coordinator) {
  prepareTransition(size, coordinator);
}

void DashboardViewController::prepareTransition(platform::ui::Size size,
                                                platform::ui::TransitionCoordinator& coordinator) {
  const int tile = currentTileIndex;
  if (tile == bloodPressureTile || tile == sleepTile) {
    // The navigation bar is brought back and the tab bar faded out for the duration of the turn;
    // finishTransition undoes the fade and hides the navigation bar again where needed.
    if (auto* navigation = navigationController())
      navigation->setNavigationBarHidden(false, false);
    if (auto* tabs = tabBarController())
      tabs->tabBarAlpha = 0;
    BaseViewController::viewWillTransition(size, coordinator);
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    // Nothing is animated alongside; the second argument runs when the turn is over, and it holds
    // the dashboard weakly in case it has gone by then.
    coordinator.animateAlongsideTransition(nullptr, [weak] {
      if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
        self->finishTransition();
    });
  }
  // The sleep tile passes through both this step and the one above, the muscle and fat tile
  // through this one alone.
  if ((tile == sleepTile || tile == muscleFatTile) && dashboardorientation::isPhone()) {
    showGraphFullScreen(Utilities::isLandscape());
  }
  if (tile == activityTile)
    reloadActivityContent();
  if (tile == bloodPressureTile && bloodPressureDashboardView)
    bloodPressureDashboardView->updateSegmentSpacing();
}

void DashboardViewController::finishTransition() {
  if (auto* tabs = tabBarController()) {
    tabs->tabBarAlpha = 1;
    // The bar takes its opacity when the tab bar lays itself out: after a turn that laid it out
    // faded, it is shown again (and takes touches) only after another pass.
    tabs->view()->setNeedsLayout();
  }
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // A tablet's bar follows the graph state. On other devices it is hidden in landscape, and in
  // portrait it stays as prepareTransition left it, visible.
  if (dashboardorientation::isPad())
    navigation->setNavigationBarHidden(isGraphInFullScreen_, false);
  else if (dashboardorientation::deviceIsLandscape())
    navigation->setNavigationBarHidden(true, false);
}

void DashboardViewController::resetOrientationAndReloadEkgView(
    const platform::Notification& notification) {
  shouldShowTutorials = true;
  const bool pad = dashboardorientation::isPad();
  if (auto host = AppHost::current())
    host->setOrientationLock(pad ? platform::ui::InterfaceOrientationMask::all
                                 : platform::ui::InterfaceOrientationMask::portrait);
  isGraphInFullScreen_ = false;
  applyFullScreenGraphState();
  // Until this is cleared, canAutorotate agrees to every turn and the status bar stays hidden.
  forceChangeOrientation = false;

  std::optional<int64_t> tile;
  // The tile number is optional. It is read out here so that the queued block carries a plain
  // value and does not need the notification.
  if (notification.object.isInteger())
    tile = notification.object.integerValue();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // Queued so that the remaining steps run after the current work on the main queue has finished.
  // The dashboard may be released in between, hence the weak pointer.
  platform::DispatchQueue::main()->async([weak, tile] {
    auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock());
    if (!self)
      return;
    Utilities::lockOrientation(platform::ui::InterfaceOrientationMask::portrait, true, false);
    self->shouldHideStatusBar = false;
    self->setNeedsStatusBarAppearanceUpdate();
    if (auto* navigation = self->navigationController())
      navigation->setNavigationBarHidden(false, false);
    auto strip = self->dashBoardTilesView;
    if (strip)
      strip->setHidden(false);
    // Set again although it was reset above: a layout pass in between, with the interface still in
    // landscape, would have turned it back to true on a phone.
    self->isGraphInFullScreen_ = false;
    self->applyFullScreenGraphState();
    // Either ECG tile is selected in the strip, but just ekgTile is scrolled to. The index must be
    // set first, since selectedTiles looks for it. Other numbers leave the selection alone.
    if (strip && tile && (*tile == bloodPressureEKGTile || *tile == ekgTile)) {
      strip->selectedIndex = static_cast<int>(*tile);
      strip->setupTiles(false);
      if (*tile == ekgTile)
        for (const auto& button : dashboardorientation::selectedTiles(*strip))
          strip->scrollToTile(*button, true, true);
    }
    if (tile)
      self->updateContainerTopSpace();
  });
}

void DashboardViewController::bloodPressureGraphDidExpand() {
  // On a phone the next layout pass works this out anew from the interface orientation; on other
  // devices handleOrientationChange keeps the value set here.
  isGraphInFullScreen_ = true;
  applyFullScreenGraphState();
  layoutRootViewNow();
}

void DashboardViewController::bloodPressureGraphDidCollapse() {
  isGraphInFullScreen_ = false;
  applyFullScreenGraphState();
  // Laying out at once makes the new state take effect in this call and not at the next regular
  // pass.
  layoutRootViewNow();
}

}  // namespace vantaline
