// The dashboard's start-up checks: the one-shot dialogs of a load (automatic-sync change,
// location, automatic-sync failure, no network), the chain of scheduled pop-ups, the insights or
// medication a sign-in asked for, the gate of the tutorial overlay and the partner cardiogram.
#include <memory>
#include <string>
#include <vector>

#include "analytics/WQNotifications.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "ecg/cardiogram/CardiogramViewController.h"
#include "insights/InsightsNavigation.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/MessagePresenter.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "reports/DailyReportManager.h"
#include "rewards/UpsellPopup.h"
#include "screen/PopupManager.h"
#include "sync/CloudDataManager.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "ui/ThemedViewSupport.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"

namespace vantaline {

namespace dashboardstartup {

// The key window's top screen.
std::shared_ptr<platform::ui::ViewController> topScreen() {
  // Looked up afresh on each call, so code that closes a screen has to ask again instead of
  // reusing an earlier result.
  return topViewController(keyWindowRootViewController());
}

// Matches on the class name as text, so renaming that screen class means changing this string too.
// An empty pointer, as when there is no top screen, gives false.
bool isDailyReportScreen(const std::shared_ptr<platform::ui::ViewController>& screen) {
  return screen && screen->className() == "DailyReportViewController";
}

// Closes the side menu when it is the top screen: the more-menu button selected, the tab chosen
// before the menu opened selected again, the menu dismissed without animation.
void closeSideMenuIfShown(DashboardTabBarViewController* tabs) {
  // The cast doubles as the test: with no top screen, or with anything but the menu on top,
  // nothing is touched.
  auto menu = std::dynamic_pointer_cast<MenuViewController>(topScreen());
  if (!menu)
    return;
  // The tab bar is optional: without one the menu is still dismissed, only the button and tab
  // state is left as it was.
  if (tabs) {
    tabs->selectMoreMenuButton();
    tabs->restoreSelectionAfterMenu(false);
    tabs->isMoreMenuButtonActive = !tabs->isMoreMenuButtonActive;
  }
  // Not animated because showInsightsAndMedication asks for the top screen again straight after
  // this call and must find the one under the menu.
  menu->dismiss(false);
}

}  // namespace dashboardstartup

// Runs two independent checks. The first shows either the automatic-sync dialog or, failing that,
// the location permission request; the second may present the location-change alert in the same
// call. The stored flags are read before either check writes to them, so both decide on the state
// found at entry.
void DashboardViewController::checkAutoSyncAndLocationChanges() {
  using platform::location::AuthorizationStatus;
  auto defaults = platform::UserDefaults::standard();
  const bool needsChangeDialog = defaults->boolForKey("isNeedToShowAutoSyncChangeDialogue");
  const bool changeDialogShown = defaults->boolForKey("popUpChangeInAutoSyncShown");
  auto& registry = ConnectedDeviceManager::shared();
  // A missing device list counts as an empty one, so the dialog condition below sees 0 and fails.
  const size_t autoSyncDevices =
      registry.devicesForTransfer(1).value_or(std::vector<ConnectedDevice>{}).size();
  const bool needsLocationAlert = defaults->boolForKey("needToShowLocationChangeAlert");
  const bool locationAlertShown = defaults->boolForKey("locationChangeAlertShown");
  const bool beacons = registry.buildDeviceBeacons();

  // All four conditions must hold. A US user with the request flag set, the shown flag clear and
  // one device gets the dialog; with zero devices the request flag stays stored and the location
  // permission branch is tried instead.
  if (needsChangeDialog && UserProfileManager::isUSUser() && !changeDialogShown &&
      autoSyncDevices >= 1) {
    // Both flags change before the dialog is built, so a second call of this method while it is on
    // screen does not show it again.
    defaults->setBool(true, "popUpChangeInAutoSyncShown");
    defaults->removeObjectForKey("isNeedToShowAutoSyncChangeDialogue");
    auto alert = CustomAlertView::create();
    alert->setTag(autoSyncChangeDialogTag);
    alert->popupConfig.shouldAutorotate = shouldAutorotate();
    alert->configure(localized("changes_to_auto_sync_sub_title"),
                     localized("i_understand_button_title"), "", CustomAlertButtons::positiveOnly,
                     std::nullopt, std::nullopt, localized("changes_to_auto_sync_title"), false);
    if (alert->messageLabel)
      alert->messageLabel->setTextAlignment(themedviews::leadingTextAlignment());
    alert->showOrderedMessages({localized("changes_to_auto_sync_process_message_1"),
                                localized("changes_to_auto_sync_process_message_2"),
                                localized("changes_to_auto_sync_process_message_3"),
                                localized("changes_to_auto_sync_process_message_4")});
    // This pointer shares ownership with the controller but points at its delegate base.
    // shared_from_this() requires that the controller is already held by a shared_ptr, so this
    // method can't be called from the constructor.
    alert->delegate = std::shared_ptr<CustomAlertViewActionDelegate>(
        shared_from_this(), static_cast<CustomAlertViewActionDelegate*>(this));
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
  } else if (shouldRequestLocationPermission()) {
    showLocationPermission(11);
  }

  const AuthorizationStatus status = locationAuthorizationStatus();
  // The alert is for permission that was refused or covers use of the app only; any other status
  // leaves both flags alone, so a later load can still show it. After it has been shown,
  // locationChangeAlertShown blocks it even though needToShowLocationChangeAlert remains set.
  if (needsLocationAlert && !locationAlertShown && beacons &&
      (status == AuthorizationStatus::denied ||
       status == AuthorizationStatus::authorizedWhenInUse)) {
    defaults->setBool(true, "locationChangeAlertShown");
    auto alert =
        platform::ui::AlertController::create(localized("connectivity_location_change_title"),
                                              localized("connectivity_location_change_message"),
                                              platform::ui::AlertControllerStyle::alert);
    alert->addAction(platform::ui::AlertAction::create(localized("def_cancel"),
                                                       platform::ui::AlertActionStyle::cancel));
    alert->addAction(platform::ui::AlertAction::create(
        localized("connectivity_go_to_settings"), platform::ui::AlertActionStyle::default_,
        [](platform::ui::AlertAction&) { openAppSettings(); }));
    present(alert, true);
  }
}

void DashboardViewController::showNoNetworkPopup() {
  // Read before isRotationRequired is cleared, so the pop-up gets the rotation answer that held
  // when the method was entered.
  const bool rotates = shouldAutorotate();
  isRotationRequired = false;
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = rotates;
  // Its one button is shown: without it the pop-up could not be closed.
  alert->configure(localized("unsync_data_no_network_message"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt,
                   localized("no_network_error_title"), false);
  // The hide handler has to be in the configuration before show() receives it.
  alert->popupConfig.didHide = turnGivenBackWhenHidden();
  alert->delegate = std::shared_ptr<CustomAlertViewActionDelegate>(
      shared_from_this(), static_cast<CustomAlertViewActionDelegate*>(this));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void DashboardViewController::showAutoSyncFailedPopupIfNeeded() {
  // The entry is keyed by the device's local name. A missing value, one that is not a dictionary
  // and an empty dictionary all end the method without a pop-up.
  auto stored =
      platform::UserDefaults::standard()->objectForKey("showAutoSyncFailedPopUpForDevices");
  auto devices = stored.asDictionary();
  if (!devices || devices->empty())
    return;
  // The first entry only: one device is reported per load, and an unknown device stays stored.
  const std::string localName = devices->begin()->first;
  if (auto model = ConnectedDeviceManager::shared().pairDeviceModel(localName))
    showAutoSyncFailedPopUp(model, localName);
}

// One step of the pop-up chain. It takes the next pop-up from PopupManager, presents it, and
// leaves a dismissal handler that calls this method again, so the pop-ups follow one another
// without a loop. The chain ends when the manager has none left or another screen is on top.
void DashboardViewController::showNextPopup() {
  // A pop-up needs the dashboard itself in front; with another screen on top the list is not even
  // asked, so nothing is taken from it.
  if (!std::dynamic_pointer_cast<DashboardViewController>(dashboardstartup::topScreen()))
    return;
  auto popup = PopupManager::shared().nextPopup();
  if (!popup) {
    // With the pop-ups used up, the tutorials get their turn, provided shouldShowTutorials is set.
    if (shouldShowTutorials)
      handleOrientationChange();
    return;
  }
  // The handlers below can run long after this call. They hold the dashboard weakly, so a waiting
  // pop-up or request does not keep a closed dashboard alive.
  std::weak_ptr<DashboardViewController> weak =
      std::static_pointer_cast<DashboardViewController>(shared_from_this());
  if (auto upsell = std::dynamic_pointer_cast<UpsellPopupViewController>(popup)) {
    // The promotion shows only with products to recommend; without, it leaves the list for the
    // run and the next pop-up is asked for.
    auto model = std::make_shared<UpsellPopupViewModel>();
    // The callback holds both the pop-up and its model, which keeps them alive after this method
    // has returned and until the reply is handled.
    model->fetchRecommendedUpsellProducts(
        [weak, upsell, model](std::optional<std::string> status, std::optional<std::string>) {
          auto self = weak.lock();
          if (!self)
            return;
          // An absent status compares unequal to "success", so it is treated like a failed
          // request. A successful reply with an empty product list takes the same path.
          if (status != "success" || model->upsellProducts.empty()) {
            // Removal must come before the next request: otherwise the same promotion could be
            // handed out again and the two calls would repeat.
            PopupManager::shared().removeUpsellPopups();
            self->showNextPopup();
            return;
          }
          upsell->viewModel = model;
          // Set before presenting, so that closing the promotion resumes the chain however soon it
          // happens.
          upsell->dismissalHandler = [weak] {
            if (auto shown = weak.lock())
              shown->showNextPopup();
          };
          upsell->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
          self->present(upsell, true);
        });
    // Nothing is on screen yet at this point; the callback either presents the promotion or moves
    // the chain on.
    return;
  }
  // A pop-up that does not implement this interface is still presented, but its closing does not
  // call showNextPopup from here.
  if (auto reporting = std::dynamic_pointer_cast<PopupDismissalReporting>(popup)) {
    reporting->dismissalHandler = [weak] {
      if (auto self = weak.lock())
        self->showNextPopup();
    };
  }
  // Presented half a second later on the main queue. The block keeps the pop-up alive for that
  // time, and drops it unshown if the dashboard has gone.
  platform::DispatchQueue::main()->asyncAfter(0.5, [weak, popup] {
    auto self = weak.lock();
    if (!self)
      return;
    popup->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
    self->present(popup, true);
  });
}

// False as well when the tile has not been created or its inner view is not the latest-reading
// one, so callers need no check of their own.
bool DashboardViewController::isTutorialOverlayOnBloodPressureTile() const {
  if (!bloodPressureDashboardView)
    return false;
  auto latest =
      std::dynamic_pointer_cast<BPDashboardLatestReadingView>(bloodPressureDashboardView->bpView);
  return latest && latest->currentTutorialOverlayItem.has_value();
}

// Serves two stored requests, insights before medication. While the insights flag is set the
// medication one is not looked at, even if the insights can't open yet: with both set, one
// successful call opens the insights and a later call handles medication.
void DashboardViewController::showInsightsAndMedication() {
  auto defaults = platform::UserDefaults::standard();
  auto* tabs = dashboardTabBar();
  if (defaults->boolForKey("showInsightDashboardScreen")) {
    // This return and the ones up to the tutorial check leave the flag set, so the request
    // survives and the next call tries again.
    if (dashboardstartup::isDailyReportScreen(dashboardstartup::topScreen()))
      return;
    auto* tabBar = tabBarController();
    // The insights open from the first tab only; with another tab selected, or no tab bar, the
    // request waits.
    if (!tabBar || tabBar->selectedIndex() != 0)
      return;
    auto above = topMostViewController(shared_from_this());
    if (!std::dynamic_pointer_cast<DashboardViewController>(above))
      return;
    if (isTutorialOverlayOnBloodPressureTile() ||
        WQNotifications::shared().showPremiumReportHistoryScreen)
      return;
    dashboardstartup::closeSideMenuIfShown(tabs);
    // Cleared and written out before navigating, so a call made while the insights are opening
    // finds no request and can't open them twice.
    defaults->setBool(false, "showInsightDashboardScreen");
    defaults->synchronize();
    showHistoricInsights();
    return;
  }
  if (!defaults->boolForKey("navigateToMedicationAfterLogin"))
    return;
  // A tutorial overlay on the blood-pressure tile must not be covered, so the user gets a badge
  // instead of being moved. That call also clears the request, unlike the daily-report case below,
  // which leaves it for later.
  if (isTutorialOverlayOnBloodPressureTile()) {
    showMedicationNotificationBadge();
    return;
  }
  auto top = dashboardstartup::topScreen();
  if (dashboardstartup::isDailyReportScreen(top))
    return;
  dashboardstartup::closeSideMenuIfShown(tabs);
  defaults->setBool(false, "navigateToMedicationAfterLogin");
  defaults->synchronize();
  // Asked again because closing the menu may have changed the top screen; the earlier value in top
  // could be the dismissed menu.
  if (auto base = std::dynamic_pointer_cast<BaseViewController>(dashboardstartup::topScreen()))
    base->openMedicationTab(true);
}

// The flag is stored even when there is no tab bar to refresh. Clearing the navigation request
// turns it into the badge for good: later calls of showInsightsAndMedication won't open medication
// for it.
void DashboardViewController::showMedicationNotificationBadge() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "showMedicationNotificationBadge");
  if (auto* tabs = dashboardTabBar())
    tabs->refreshMedicationBadge(true);
  defaults->setBool(false, "navigateToMedicationAfterLogin");
  defaults->synchronize();
}

// Each of the four conditions marks something that would compete with the overlay for the screen:
// a daily report, a pairing flow that ended here, insights still to open, or navigation left from
// the sign-in. One of them is enough to hold the tutorial back.
bool DashboardViewController::canShowTutorials() const {
  auto defaults = platform::UserDefaults::standard();
  return !DailyReportManager::shared().shouldShowDailyReport() &&
         !defaults->boolForKey("isNewDevicePairFlowToDashboard") &&
         !defaults->boolForKey("showInsightDashboardScreen") && !hasPendingAfterLoginNavigation();
}

void DashboardViewController::showTutorialsIfNeeded() {
  if (!canShowTutorials())
    return;
  // Started by the dashboard itself: only the steps the user has not seen yet.
  showDashboardTutorial(TutorialFetchType::data);
}

void DashboardViewController::startSivaroCardiogram() {
  startLoadingIndicator();
  // A region without this feature and one where it is switched off are handled alike: the cloud
  // alert, and no token request.
  auto feature = FeatureManager::shared().feature<CloudUser>();
  if (!feature || !feature->isEnabled()) {
    showSivaroNonCloudAlert();
    return;
  }
  std::weak_ptr<DashboardViewController> weak =
      std::static_pointer_cast<DashboardViewController>(shared_from_this());
  // The token arrives through a callback, which does nothing if the dashboard has been released by
  // then.
  CloudDataManager::requestSivaroSessionToken([weak](const platform::Dictionary& response) {
    if (auto self = weak.lock())
      self->openSivaro(response);
  });
}

void DashboardViewController::showSivaroNonCloudAlert() {
  showCloudAccessAlert(std::shared_ptr<CustomAlertViewActionDelegate>(
      shared_from_this(), static_cast<CustomAlertViewActionDelegate*>(this)));
}

void DashboardViewController::pairingUnmatchedNotificationReceived() {
  // The pop-up on screen is hidden and the notification section closed before navigating, so
  // neither is left over the profile screen.
  platform::ui::MessagePresenter::shared().hide();
  notificationSectionDidDismiss();
  navigateToProfileScreen("canMoveToConnectedDevices");
}

void DashboardViewController::configErrorNotification(const platform::Notification&) {
  // The notification's content is not read; its arrival just ends the observation, so later ones
  // don't reach this screen.
  stopObserving(notificationname::configFileStatus());
}

void DashboardViewController::showDeviceLoadingError() {
  showAlert(localized("library_config_extraction_error_message"));
}

void DashboardViewController::stopLoadingIndicator() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

}  // namespace vantaline
