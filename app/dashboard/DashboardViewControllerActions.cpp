// What the dashboard does with a blood-pressure reading picked on its tile (a note, a deletion),
// a device transfer retried after an error, the answers to the pop-ups it is the delegate of (told
// apart by their tags) and the deletion of the user's cloud data left pending by a non-cloud
// choice.

#include <string>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/PendingCloudDeletion.h"
#include "dashboard/DashboardAccountServices.h"
#include "dashboard/DashboardViewController.h"
#include "devices/mydevices/ConnectedDeviceViewController.h"
#include "devices/mydevices/DeviceResync.h"
#include "history/ReadingList.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationManager.h"
#include "sync/ViewManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"

namespace vantaline {

namespace dashboardactions {

// Screen names sent with the analytics events below. The note actions report under the
// latest-reading screen and the deletion actions under the general blood-pressure one, so a new
// event has to pick the one that matches its flow.
constexpr const char* kLatestReadingScreen = "BP_DASHBOARD_LATEST_READING_SCREEN";
constexpr const char* kBloodPressureScreen = "DASHBOARD_BP";
constexpr int kNoteLimit = 200;

void track(const char* action, const char* screen) {
  WQAnalytics::shared().trackAction(action, screen, {});
}

// A reply counts as a success only when its "success" entry is a Bool and true. An entry of
// another kind, such as a text, is a failure, so callers take their error path instead of
// converting it.
bool succeeded(const platform::Dictionary& response) {
  const platform::Value& success = response["success"];
  return success.isBool() && success.boolValue();
}

// When no monitor can be created the network counts as unreachable, which sends
// enableCloudForCardiogram() to its offline message rather than into an upload.
bool isNetworkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

}  // namespace dashboardactions

namespace da = dashboardactions;

// Uses the aliasing constructor of shared_ptr: the result points at the delegate base of this
// object but shares ownership with the controller's own pointers. Building a fresh shared_ptr from
// the raw pointer would create a second owner and a double delete. The controller must already be
// held by a shared_ptr, or shared_from_this() throws.
std::shared_ptr<CustomAlertViewActionDelegate> DashboardViewController::alertDelegate() {
  return std::shared_ptr<CustomAlertViewActionDelegate>(
      shared_from_this(), static_cast<CustomAlertViewActionDelegate*>(this));
}

// A pop-up that holds the turn back gives it back when it goes, also without an answer (taken
// away by another flow).
std::function<void()> DashboardViewController::turnGivenBackWhenHidden() {
  // The handler keeps only a weak reference, so a pop-up still on screen does not keep the
  // dashboard alive. If the dashboard has gone by then, nothing happens.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  return [weak] {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      self->isRotationRequired = true;
  };
}

// --- Notes

void DashboardViewController::addNoteAction(const platform::Notification& notification) {
  // Tracked before the reading is looked up, so the tap is counted even when the notification
  // carries no reading and no pop-up follows.
  da::track("DASHBOARD_BP_ADD_NOTE_POP_UP_ACTION", da::kLatestReadingScreen);
  if (auto reading = CustomAccessoryView::reading(notification))
    showAddNotePopUp(*reading);
}

void DashboardViewController::showAddNotePopUp(const BloodPressure& reading) {
  // Cleared before shouldAutorotate() is asked two lines down, so the pop-up's configuration is
  // filled in with the turn already held back. Saving, cancelling and hiding each set the flag to
  // true again.
  isRotationRequired = false;
  auto popup = std::make_shared<DashboardAddNotesView>();
  popup->popupConfig.shouldAutorotate = shouldAutorotate();
  popup->noteText = reading.notes();
  popup->noteCharactersLimit = da::kNoteLimit;
  popup->refreshNoteText();
  popup->positiveButton->setTitle(localized("def_add"));
  popup->destructiveButton->setTitle(localized("def_cancel"));
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The closure below runs long after this call, when the user confirms. A reading managed by the
  // database is therefore copied out of it first, and the note is later saved against that
  // detached copy; an unmanaged reading is copied as it is.
  const BloodPressure kept = reading.isManaged() ? BloodPressure(reading.detachedCopy()) : reading;
  popup->didAddNotes = [weak, kept](const std::string& text) {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      self->saveNotes(text, kept);
  };
  popup->didCancelNotes = [weak] {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      self->isRotationRequired = true;
  };
  // Needed beside didAddNotes and didCancelNotes, because a pop-up removed by other code calls
  // neither of them. After an answer it merely sets the flag to true a second time.
  popup->popupConfig.didHide = turnGivenBackWhenHidden();
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

void DashboardViewController::saveNotes(const std::string& text, const BloodPressure& reading) {
  da::track("DASHBOARD_BP_ADD_NOTE_POP_UP_YES_ACTION", da::kLatestReadingScreen);
  isRotationRequired = true;
  // Starts as false so that both failures, a database that does not open and an update that
  // returns no value, end in the same alert further down. They differ only in the log: the first
  // is logged with its error, the second as a plain line.
  bool stored = false;
  if (auto database = platform::db::Database::open()) {
    stored = BloodPressure::updateNotes(
                 text, reading, BloodPressureSyncTimeModifierCase::make(*database), **database)
                 .has_value();
    if (!stored)
      LogManager::addLog("", "Dashboard: the note could not be stored");
  } else {
    LogManager::addError(database.error(), "Dashboard note: the database could not be opened");
  }
  // The note is not lost silently: the user learns that it was not kept.
  if (!stored)
    showAlert(localized("def_something_went_wrong"));
  SynchronizationManager::shared().syncVitalData({VitalDataCategory::bloodPressure},
                                                 HTTPMethod::post);
  // The tile may not have been built yet, hence the null check; the stored note does not depend on
  // it.
  if (bloodPressureDashboardView)
    bloodPressureDashboardView->reloadView(false);
}

// --- Deletion

void DashboardViewController::deleteReadingAction(const platform::Notification& notification) {
  da::track("DASHBOARD_BP_DELETE_READING_POP_UP_ACTION", da::kBloodPressureScreen);
  // The turn is given back first, so that a notification without a reading leaves the dashboard
  // free to rotate. It is held back again only once a reading is found and the confirmation is
  // about to appear.
  isRotationRequired = true;
  auto reading = CustomAccessoryView::reading(notification);
  if (!reading)
    return;
  // The confirmation returns only a tag, not the reading, so the choice is parked here. With
  // deleteConfirmationTag, positiveButtonActionInView() calls deleteSelectedReading(), which reads
  // it back. It must be set before the pop-up is shown.
  selectedBPData = *reading;
  isRotationRequired = false;
  showDeleteReadingConfirmation(alertDelegate(), shouldAutorotate(), deleteConfirmationTag,
                                turnGivenBackWhenHidden());
}

// Runs after the "yes" on the confirmation. Each early return leaves selectedBPData as it was, and
// neither a sync nor a reload is started, so the tile goes on showing the reading.
void DashboardViewController::deleteSelectedReading() {
  da::track("DASHBOARD_BP_DELETE_READING_YES_ACTION", da::kBloodPressureScreen);
  if (!selectedBPData)
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Dashboard delete: the database could not be opened");
    return;
  }
  // The reading is marked as deleted rather than removed at this point, and the sync that follows
  // is requested only if the marking worked.
  if (!BloodPressure::markDeleted(*selectedBPData,
                                  BloodPressureSyncTimeModifierCase::make(*database), **database))
    return;
  SynchronizationManager::shared().syncVitalData({VitalDataCategory::bloodPressure},
                                                 HTTPMethod::post);
  // Cleared only after markDeleted() has used it and succeeded. A second "yes" then finds no
  // selection and returns before it touches the database.
  selectedBPData.reset();
  if (bloodPressureDashboardView)
    bloodPressureDashboardView->reloadView(true);
}

// --- Transfers retried

void DashboardViewController::initiateResync(const std::string& localName) {
  // The controller passes itself as the screen and as the pop-up delegate, so a further error
  // pop-up can come back to the answer methods below, with deviceRepairTag leading here again.
  resyncDevice(localName, *this, alertDelegate());
}

// --- Pop-up answers

void DashboardViewController::positiveButtonActionInView(CustomAlertView& view) {
  // Set before the switch, so that every answer gives the turn back, including those that return
  // early or fall to the default. A branch that opens another pop-up can still hold it back
  // afterwards.
  isRotationRequired = true;
  switch (view.tag()) {
    case bluetoothPermissionAlertTag:
      openAppSettings();
      return;
    case pairingFailureTag:
    case pairingFailureOtherTag:
      navigateToProfileScreen("canMoveToConnectedDevices");
      return;
    case deviceRepairTag: {
      LogManager::addLog("", "Resync Selected after Error - " + std::to_string(view.tag()));
      std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
      // The name is copied out of the view now, because the block runs 0.2 s later, when the
      // pop-up passed in by reference may no longer exist.
      const std::string localName = view.retryDeviceLocalName;
      platform::DispatchQueue::main()->asyncAfter(0.2, [weak, localName] {
        if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
          self->initiateResync(localName);
      });
      return;
    }
    case watchVideoTag: {
      auto defaults = platform::UserDefaults::standard();
      // The flag is stored before the video is presented, so it holds even if playback is cut
      // short. The refusal, in destructiveButtonActionInView(), does not write it.
      defaults->setBool(true, "isKorvaneVideoAlreadyPlayed");
      defaults->synchronize();
      presentWatchIntroVideo();
      return;
    }
    case autoSyncChangeDialogTag:
      if (shouldRequestLocationPermission())
        showLocationPermission(std::nullopt);
      return;
    case transferUnsuccessfulTag:
      openConnectedDevices();
      return;
    case sivaroNonCloudAlertTag:
      // The activity indicator is left up here, unlike on the close and refuse answers, which hide
      // it: the upload this starts hides it itself when it fails.
      enableCloudForCardiogram();
      return;
    case deleteConfirmationTag:
      deleteSelectedReading();
      return;
    default:
      // Among them the Bluetooth pop-up of the blood-oxygen recording: it only closes.
      return;
  }
}

void DashboardViewController::closeButtonActionInView(CustomAlertView& view) {
  isRotationRequired = true;
  if (view.tag() == manualSyncResultTag) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
      if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock())) {
        // The tutorials are allowed first and the orientation handled after, so
        // handleOrientationChange() runs with shouldShowTutorials already true.
        self->shouldShowTutorials = true;
        self->handleOrientationChange();
      }
    });
  } else if (view.tag() == sivaroNonCloudAlertTag) {
    platform::ui::ActivityIndicatorOverlay::hide(this->view());
  }
}

void DashboardViewController::destructiveButtonActionInView(CustomAlertView& view) {
  isRotationRequired = true;
  if (view.tag() == watchVideoTag) {
    WQNotifications::shared().becomeNotificationCenterDelegate();
    // Besides the direct call 0.5 s later, this flag makes tutorialOverlayEnded() call
    // showInsightsAndMedication() again when a tutorial closes.
    checkInsightAndMedicationNotification = true;
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    platform::DispatchQueue::main()->asyncAfter(0.5, [weak] {
      if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
        self->showInsightsAndMedication();
    });
  } else if (view.tag() == sivaroNonCloudAlertTag) {
    platform::ui::ActivityIndicatorOverlay::hide(this->view());
  }
  // Any other answer, "def_no" on the delete confirmation among them, changes nothing: the
  // reading stays selected.
}

void DashboardViewController::openConnectedDevices() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto top = navigation->topViewController();
  // If the device screen is already on top, a repeated answer does not push a second copy of it.
  if (std::dynamic_pointer_cast<ConnectedDeviceViewController>(top))
    return;
  auto board = platform::ui::Storyboard::named("Profile");
  // The storyboard is asked for the identifier before it is instantiated, so a missing board or
  // screen ends the method with the navigation bar still untouched.
  if (!board || !board->contains("ConnectedDeviceViewController"))
    return;
  auto devices = board->instantiate<ConnectedDeviceViewController>("ConnectedDeviceViewController");
  if (!devices)
    return;
  navigation->setNavigationBarHidden(false, false);
  navigation->pushViewController(devices, true);
}

// First step of a chain: the profile upload leads to profileUploadedForCardiogram(), which
// requests a session token and hands it to openSivaro(). Every step holds the dashboard weakly, so
// the chain stops quietly once the screen is gone.
void DashboardViewController::enableCloudForCardiogram() {
  if (!da::isNetworkReachable()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    const auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    const std::string message = localized(found != codes.end() ? found->second : std::string());
    platform::ui::ActivityIndicatorOverlay::hide(view());
    showAlert(message);
    return;
  }
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  UserProfileManager::uploadProfile([weak](const platform::Dictionary& response) {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      self->profileUploadedForCardiogram(response);
  });
}

void DashboardViewController::profileUploadedForCardiogram(const platform::Dictionary& response) {
  if (!da::succeeded(response)) {
    platform::ui::ActivityIndicatorOverlay::hide(view());
    // The indicator has been hidden by now whatever the reply says; the alert appears only if the
    // reply yields a message that is not empty.
    if (auto message = localizedErrorMessage(response); message && !message->empty())
      showAlert(*message);
    return;
  }
  CloudDataManager::updatePushNotificationToken();
  // The available tabs are refreshed before the tab bar is rebuilt, since a rebuild in the other
  // order would work from the earlier set.
  ViewManager::shared().refreshAvailableTabs(true);
  if (auto tabs = dashboardTabBarRoot())
    tabs->rebuildTabs();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  CloudDataManager::requestSivaroSessionToken([weak](const platform::Dictionary& session) {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      self->openSivaro(session);
  });
}

// --- Pending cloud-data deletion

void DashboardViewController::deletePendingCloudData() {
  // Only the signed-in user's own wait: another user's cloud data is never his to delete.
  if (!pendingclouddeletion::isPendingForSignedInUser())
    return;
  startLoadingIndicator();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  DashboardAccountServices::shared()->deleteCloudUserData(
      [weak](const platform::Dictionary& response) {
        const bool deleted = da::succeeded(response);
        if (deleted)
          da::track("NON_CLOUD_USER_SELECT_YES_ACTION", "PROFILE_ACCOUNT_SETTINGS");
        // Recorded outside the check on the dashboard, so the outcome is kept even if the screen
        // has gone: a success records false, a failure records true and leaves the deletion
        // waiting. Only hiding the indicator needs the controller.
        pendingclouddeletion::record(!deleted);
        if (auto self = weak.lock())
          platform::ui::ActivityIndicatorOverlay::hide(self->view());
      });
}

}  // namespace vantaline
