/*
 * Carries one pairing attempt from its start to the screen that follows it. beginAttempt() makes
 * this object the pair delegate of its manager, and the manager's reports then come back through
 * the on... methods. A failure is sorted by its error code into an alert, an error screen or the
 * subclass's fallback. A success leads to the choice of a user or straight to registration, whose
 * callback opens the completion screen or an error alert. Alert buttons come back with nothing but
 * the alert's tag, so the tag decides whether the attempt restarts or the screen closes.
 */
#include "devices/pairing/PairingAttemptViewController.h"

#include <algorithm>
#include <cctype>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingErrorViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/PairingUserSelectionViewController.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace pairingattempt {

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

enum class FailureOutcome { bluetoothOff, notFound, ignored, authorization, fallback };

// Sorts an error by its full code text. A null error and a code that is not listed both end in the
// fallback, so a new code needs an entry here to get its own handling.
FailureOutcome outcome(const std::shared_ptr<velmo::ErrorInfo>& error) {
  if (!error)
    return FailureOutcome::fallback;
  // The comparisons below are exact and the codes contain hex letters: "0x000000020000000E"
  // matches the ignored entry only once it is lower-cased.
  const std::string code = lowered(error->toString());
  if (code == "0x0000000200000002")
    return FailureOutcome::bluetoothOff;
  if (code == "0x0000000200000011")
    return FailureOutcome::notFound;
  if (code == "0x000000020000000e")
    return FailureOutcome::ignored;
  for (const char* authorization :
       {"0x0000000200000008", "0x0000000200000009", "0x000000020000000a", "0x000000020000000d",
        "0x0000000200000016"})
    if (code == authorization)
      return FailureOutcome::authorization;
  return FailureOutcome::fallback;
}

// The list of 32-bit numbers the value holds; none when it is not such a list.
std::optional<std::vector<int32_t>> userNumbers(const platform::Value& value) {
  // One unusable entry discards the whole list, and the caller then registers the device without
  // asking for a user. An empty list is still a list: it gives an empty vector, not none.
  const platform::Array* list = value.asArray();
  if (!list)
    return std::nullopt;
  std::vector<int32_t> numbers;
  for (const platform::Value& entry : *list) {
    if (!entry.isInteger())
      return std::nullopt;
    const int64_t number = entry.integerValue();
    // Checked before the cast, which would otherwise turn 2147483648, one above INT32_MAX, into a
    // different number.
    if (number < INT32_MIN || number > INT32_MAX)
      return std::nullopt;
    numbers.push_back(static_cast<int32_t>(number));
  }
  return numbers;
}

}  // namespace pairingattempt

namespace pa = pairingattempt;

// Takes the raw number rather than the enum, so a state outside the enum can still be logged: 0
// and 7 both give "Unknown".
std::string connectionStateLogWord(int64_t state) {
  switch (state) {
    case 1:
      return "Disconnected";
    case 2:
      return "Connecting";
    case 3:
      return "Connected";
    case 4:
      return "Disconnecting";
    default:
      return "Unknown";
  }
}

// A null manager is replaced at once because connectivityManager() dereferences the pointer
// without a check.
PairingAttemptViewController::PairingAttemptViewController(
    std::shared_ptr<ConnectivityManager> manager)
    : pairingViewModel(manager ? std::move(manager) : ConnectivityManager::create()),
      personalDetails(PairingPersonalDetails::make()) {}

// Prepares the manager but starts no scan itself. Reachability is only logged; an attempt without
// a network goes on just the same.
void PairingAttemptViewController::beginAttempt() {
  if (selectedDeviceModel)
    LogManager::addLog("Pairing Started for - " + selectedDeviceModel->displayName, "");
  auto monitor = platform::net::NetworkReachabilityManager::create();
  const bool reachable = monitor && monitor->isReachable();
  LogManager::addLog(
      std::string("Internet Connectivity Present - ") + (reachable ? "true" : "false"), "");
  auto& manager = connectivityManager();
  manager.pairDelegateZKM = sharedOf(*this);
  manager.connectivityMode = ConnectionMode::pair;
  manager.readAllData = false;
  manager.isManualSync = false;
}

// Also called when Bluetooth is off and when registration fails, so the analytics action is
// recorded in those cases too, not only when the user cancels.
void PairingAttemptViewController::stopScan() {
  WQAnalytics::shared().trackAction("DEVICE_CANCEL_PAIRING", "DEVICE_PAIRING", {});
  connectivityManager().stopScan();
}

// The scan stops before the user has answered. "Yes" then only has to leave the screen, while "no"
// has to start pairing again, which secondaryButtonTapped() does for this tag.
void PairingAttemptViewController::cancelPairing() {
  stopScan();
  LogManager::addLog("Pairing Cancelled", "");
  showPairingAlert("legacy_cancel_pairing_message", "def_yes", "def_no", CUSTOM_ALERT_CANCEL_PAIR);
}

void PairingAttemptViewController::leaveScreen() {
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

// The swipe-back recognizer belongs to the navigation controller and outlives this screen, so it
// is switched on again here; left disabled, it would stay so for the screens that remain.
void PairingAttemptViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(true);
  connectivityManager().updateConnectivityMode(ConnectionMode::unknown, true);
  connectivityManager().endBackgroundTask();
}

// --- Reports ---

void PairingAttemptViewController::onScanResult(
    const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) {
  devicesFound(list);
}

void PairingAttemptViewController::onConnectionStateChange(int64_t state) {
  LogManager::addLog("Connection State " + connectionStateLogWord(state), "");
  // Keeps numbers without an enumerator out of the enum: 3 reaches the subclass as connected, 7 as
  // unknown.
  if (state >= 0 && state <= 4)
    connectionStateChanged(static_cast<ZKMConnectionState>(state));
  else
    connectionStateChanged(ZKMConnectionState::unknown);
}

// ignoresFailures() is asked before the code is looked at, so a dropped report neither shows
// anything nor counts as a device-not-found try.
void PairingAttemptViewController::onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) {
  if (ignoresFailures())
    return;
  switch (pa::outcome(error)) {
    case pa::FailureOutcome::bluetoothOff:
      handleBluetoothOff();
      return;
    case pa::FailureOutcome::notFound:
      handleDeviceNotFound();
      return;
    case pa::FailureOutcome::ignored:
      return;
    case pa::FailureOutcome::authorization:
      showAuthorizationErrorScreen();
      return;
    case pa::FailureOutcome::fallback:
      pairingFailureFallback();
      return;
  }
}

// Shares the not-found tag because the buttons mean the same: the positive one restarts pairing,
// the other leaves the screen. The retry count is not touched.
void PairingAttemptViewController::handleBluetoothOff() {
  stopScan();
  LogManager::addLog("Bluetooth Off Error", "");
  showPairingAlert("bluetooth_off_message", "def_try_again", "def_cancel",
                   CUSTOM_ALERT_DEVICE_NOT_FOUND);
}

// Alternates between the two reactions. With the count at 0, the first report raises it to 1 and
// offers another search; the second finds 1, sets it back to 0 and goes to the final target. A
// third on the same screen would offer the search again.
void PairingAttemptViewController::handleDeviceNotFound() {
  if (pairErrorRetryCount > 0) {
    pairErrorRetryCount = 0;
    showFinalNotFoundTarget();
    return;
  }
  ++pairErrorRetryCount;
  showDeviceNotFoundAlert();
}

void PairingAttemptViewController::showDeviceNotFoundAlert() {
  showPairingAlert("pairing_device_not_found", "pairing_search_again", "def_cancel",
                   CUSTOM_ALERT_DEVICE_NOT_FOUND);
}

void PairingAttemptViewController::showFinalNotFoundTarget() {
  showPairingErrorScreen();
}

// Without scan data there is nothing to register, so the completion screen opens as a failure.
void PairingAttemptViewController::onPairingSuccess(const platform::Dictionary& info) {
  auto scanData = info.get("scanData").objectAs<ScanData>();
  if (!scanData) {
    showPairingComplete(false, std::nullopt);
    return;
  }
  // The user is asked for only when the model has more than one user and the report brings a
  // usable list. A model with 2 users and the list 1, 2 opens the selection; the same model
  // without a list is registered directly, with no user number.
  if (selectedDeviceModel && selectedDeviceModel->noOfUsers > 1) {
    if (auto users = pa::userNumbers(info.get("userNumberList"))) {
      showUserSelection(scanData, *users);
      return;
    }
  }
  registerDevice(scanData, info);
}

void PairingAttemptViewController::registerDevice(const std::shared_ptr<ScanData>& scanData,
                                                  const platform::Dictionary& info) {
  platform::Dictionary record =
      PairingViewModel::deviceRegistrationRecord(*scanData, info, std::nullopt);
  // Read once and captured by value, so the callback hides the indicator exactly when this call
  // started it, even if the user's state changes in between.
  const bool offline = UserProfileManager::isFullOfflineUser();
  if (!offline)
    startLoadingIndicator();
  // The callback may run after the screen has gone. The weak pointer avoids keeping the screen
  // alive for it, and a failed lock ends the callback without showing anything.
  std::weak_ptr<PairingAttemptViewController> weak = sharedOf(*this);
  PairingViewModel::registerPairedDevice(
      record, std::nullopt, [weak, offline](PairingViewModel::Registration registration) {
        auto screen = weak.lock();
        if (!screen)
          return;
        if (!offline)
          platform::ui::ActivityIndicatorOverlay::hide(screen->view());
        // The presence of a device is what counts as success; the error message is read only when
        // there is none.
        if (registration.device)
          screen->showPairingComplete(true, *registration.device);
        else
          screen->showRegistrationError(registration.errorMessage);
      });
}

// The message is a localization key, not finished text, since it goes through localized().
void PairingAttemptViewController::showRegistrationError(const std::string& message) {
  stopScan();
  LogManager::addLog("Device Registration Error", "");
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized(message), localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  // With the cancel tag, the single OK button takes the positive branch in
  // positiveButtonActionInView() and leaves the screen.
  alert->setTag(CUSTOM_ALERT_CANCEL_PAIR);
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void PairingAttemptViewController::showPairingAlert(const std::string& message,
                                                    const std::string& positiveKey,
                                                    const std::string& negativeKey,
                                                    int tag) {
  showTaggedPairingAlert(sharedOf(*this), shouldAutorotate(), message, positiveKey, negativeKey,
                         tag);
}

// --- Alert buttons ---

void PairingAttemptViewController::positiveButtonActionInView(CustomAlertView& view) {
  const int tag = view.tag();
  if (tag == CUSTOM_ALERT_DEVICE_NOT_FOUND) {
    if (selectedDeviceModel)
      LogManager::addLog("Restart Pairing - " + selectedDeviceModel->displayName, "");
    startPairing();
  } else if (tag == CUSTOM_ALERT_CANCEL_PAIR) {
    if (selectedDeviceModel)
      LogManager::addLog("Cancel Pairing - " + selectedDeviceModel->displayName, "");
    leaveScreen();
  } else {
    positiveActionForTag(tag);
  }
}

void PairingAttemptViewController::destructiveButtonActionInView(CustomAlertView& view) {
  secondaryButtonTapped(view.tag(), false);
}

void PairingAttemptViewController::closeButtonActionInView(CustomAlertView& view) {
  secondaryButtonTapped(view.tag(), true);
}

// The shared tags act in opposite ways here: declining another search leaves the screen, while
// declining to cancel restarts the attempt that cancelPairing() had already stopped. Other tags go
// to the subclass, which can tell close from destructive.
void PairingAttemptViewController::secondaryButtonTapped(int tag, bool close) {
  if (tag == CUSTOM_ALERT_DEVICE_NOT_FOUND)
    leaveScreen();
  else if (tag == CUSTOM_ALERT_CANCEL_PAIR)
    startPairing();
  else if (close)
    closeActionForTag(tag);
  else
    destructiveActionForTag(tag);
}

// --- Following screens ---

void PairingAttemptViewController::showFollowingScreen(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (auto* navigation = navigationController(); navigation && screen)
    navigation->pushViewController(screen, true);
}

// On failure a device that was passed in is dropped and firstTimePair keeps the value the new
// screen gave it.
void PairingAttemptViewController::showPairingComplete(
    bool success,
    const std::optional<ConnectedDevice>& device) {
  auto screen =
      pairingScreen<PairingCompleteViewController>("Pairing", "PairingCompleteViewController");
  if (!screen)
    return;
  screen->viewType = viewType;
  screen->isSuccessfulPairing = success;
  screen->selectedDeviceModel = selectedDeviceModel;
  screen->connectedDevice = success ? device : std::nullopt;
  if (success)
    screen->firstTimePair = !isSameDeviceAvailable;
  screen->migratedTDDevice = migratedTDDevice;
  showFollowingScreen(screen);
}

void PairingAttemptViewController::showUserSelection(const std::shared_ptr<ScanData>& scanData,
                                                     const std::vector<int32_t>& users) {
  auto screen = pairingScreen<PairingUserSelectionViewController>(
      "Pairing", "PairingUserSelectionViewController");
  if (!screen)
    return;
  screen->viewType = viewType;
  screen->selectedDeviceModel = selectedDeviceModel;
  screen->scanData = scanData;
  screen->registeredUsersForDevice = users;
  // The next screen continues with this screen's manager rather than one of its own.
  screen->connectivityManager = pairingViewModel.connectivityManager;
  screen->migratedTDDevice = migratedTDDevice;
  showFollowingScreen(screen);
}

// Pushes directly instead of through showFollowingScreen(), so a subclass that overrides that
// method does not change how the error screens appear. The authorization error screen below works
// the same way.
void PairingAttemptViewController::showPairingErrorScreen() {
  auto screen = pairingScreen<PairingErrorViewController>("OtherDevicesPairing",
                                                          "PairingErrorViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  screen->viewType = viewType;
  screen->selectedDeviceModel = selectedDeviceModel;
  screen->migratedTDDevice = migratedTDDevice;
  navigation->pushViewController(screen, true);
}

void PairingAttemptViewController::showAuthorizationErrorScreen() {
  auto screen = pairingScreen<PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  screen->selectedDeviceModel = selectedDeviceModel;
  screen->viewType = viewType;
  screen->migratedTDDevice = migratedTDDevice;
  navigation->pushViewController(screen, true);
}

}  // namespace vantaline
