// The dashboard's sync control: its bar buttons, a tap on refresh (analytics, the Bluetooth
// checks, one device or the device-selection pop-up), the transfer of the chosen device and the
// reload once the upload after a refresh has finished.
#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "base/units/Util.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "medication/ReminderViewModel.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MessagePresenter.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/NumericSort.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace dashboardsync {

// A text holding a whole decimal number, read as one; none otherwise.
std::optional<int64_t> integerValue(const std::string& text) {
  // The whole text has to be consumed: "42" gives 42 and "-7" gives -7, while "42a", " 42" and
  // "+42" give none. A number too large for 64 bits is reported through error and gives none too.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end)
    return std::nullopt;
  return value;
}

// The device belongs to a telehealth programme: its included group is the main or secondary
// included group of one of the telehealth models.
bool isTeleHealthDevice(const std::string& localName) {
  // The name is lower-cased before the lookup, so the spelling a device reports does not matter
  // here.
  const int64_t included = Util::getDeviceGroupIncludedId(platform::lowercased(localName));
  for (const auto& model : ConnectedDeviceManager::shared().teleHealthDeviceConfigList()) {
    if (!model)
      continue;
    for (const std::string* key :
         {&model->deviceGroupIncludedGroupIDKey, &model->secondaryDeviceGroupIncludedGroupIDKey}) {
      // A key that is empty or not a number is passed over instead of being read as 0, which might
      // match a device by accident.
      if (auto value = integerValue(*key); value && *value == included)
        return true;
    }
  }
  return false;
}

}  // namespace dashboardsync

// Gives the action name first and the screen name second. Tiles without a refresh event, such as
// 104, give none, so callers must test the result before using it.
std::optional<std::pair<std::string, std::string>> DashboardViewController::refreshAnalytics(
    int tileID) {
  switch (tileID) {
    case 101:
      return std::pair<std::string, std::string>{"DASHBOARD_BP_SYNC_ACTION",
                                                 "BP_DASHBOARD_LATEST_READING_SCREEN"};
    case 102:
      return std::pair<std::string, std::string>{"DASHBOARD_BP_EKG_SYNC_ACTION",
                                                 "DASHBOARD_BP_EKG_SCREEN"};
    case 103:
      return std::pair<std::string, std::string>{"DASHBOARD_EKG_SYNC_ACTION",
                                                 "DASHBOARD_EKG_SCREEN"};
    case 105:
      return std::pair<std::string, std::string>{"DASHBOARD_ACTIVITY_SYNC_ACTION",
                                                 "DASHBOARD_ACTIVITY"};
    case 106:
      return std::pair<std::string, std::string>{"DASHBOARD_SLEEP_SYNC_ACTION", "DASHBOARD_SLEEP"};
    case 107:
      return std::pair<std::string, std::string>{"DASHBOARD_WEIGHT_SYNC_ACTION",
                                                 "DASHBOARD_WEIGHT"};
    case 110:
      return std::pair<std::string, std::string>{"DASHBOARD_OXYGEN_SYNC_ACTION",
                                                 "DASHBOARD_OXYGEN"};
    default:
      return std::nullopt;
  }
}

void DashboardViewController::updateRightBarButtons(bool showHelp) {
  // The bar is rebuilt from nothing, so repeated calls don't pile up buttons. Sync is added before
  // help, and is left out while the migration is transferring data so that no manual sync can be
  // started from it.
  navigationItem().rightBarButtonItems.clear();
  if (TDGlobalMigrationManager::shared().currentStatus() !=
      TDGlobalMigrationStatus::dataTransferInProgress)
    setRightBarButton(localized("home_menu_sync"), "Refresh", RightBarButtonType::refreshAction,
                      true);
  if (showHelp)
    setRightBarButton("", "HelpOverlayImage", RightBarButtonType::tutorialHelpAction, true);
}

// Handles a tap on sync in a fixed order: record it, make sure a device is paired, listen for the
// end of the upload, check Bluetooth, then choose the device. One device starts at once; with
// several, the pop-up is shown and the work goes on in deviceSelected.
void DashboardViewController::performManualSync() {
  auto& analytics = WQAnalytics::shared();
  // Kept for the whole method, because the device pop-up further down is recorded against the same
  // screen name.
  const auto names = refreshAnalytics(currentTileIndex);
  if (names)
    analytics.trackAction(names->first, names->second, {});

  auto devices = ConnectedDeviceManager::shared().devicesForTransfer(-1);
  // With nothing to sync from, the user is taken to the connected devices. This comes before the
  // observer is registered, so no handler is left waiting for a sync that was never started.
  if (!devices || devices->empty()) {
    navigateToProfileScreen("canMoveToConnectedDevices");
    return;
  }
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "deviceRepairScreenIsVisible");
  // One registration whatever the number of taps before the upload ends.
  observe(notificationname::vitalSyncCompleted(),
          [](DashboardViewController& self) { self.vitalRefreshCompleted(); });

  // Any state but ON stops the sync. The observer registered above stays in place in that case,
  // and the next completed sync, whatever started it, runs vitalRefreshCompleted and removes it.
  if (velmo::MBRTManager::getBluetoothState() != velmo::MBRTBluetoothState::ON) {
    // This is a second read of the state, which is how BLUETOOTH_ON can still be recorded: the
    // radio may have come on since the check above. The tap ends with an alert all the same.
    const int64_t state = velmo::MBRTManager::getBluetoothState();
    const char* action = state == velmo::MBRTBluetoothState::ON ? "BLUETOOTH_ON"
                         : state == velmo::MBRTBluetoothState::UNAUTHORIZED
                             ? "BLUETOOTH_UNAUTHORIZED"
                             : "BLUETOOTH_OFF";
    analytics.trackAction(action, "DASHBOARD", {});
    // A refused permission gets its own alert, with this controller as its delegate; every other
    // state gets the plain message.
    if (state == velmo::MBRTBluetoothState::UNAUTHORIZED)
      showBluetoothUnauthorizedAlert(
          std::shared_ptr<CustomAlertViewActionDelegate>(
              shared_from_this(), static_cast<CustomAlertViewActionDelegate*>(this)),
          *this);
    else
      showAlert(localized("no_bluetooth_connection_message"));
    return;
  }

  LogManager::addLog("", "Manual data transfer initiated from Dashboard");
  if (devices->size() == 1) {
    // The syncing state is read at the moment of the tap and passed on, so syncSingleDevice itself
    // never asks for it.
    syncSingleDevice(ConnectivityManager::shared().isSyncingStatus(), *devices);
    return;
  }
  // The cases listed must all have an entry in refreshAnalytics, since names is dereferenced
  // without a test. Tile 110 has names but records no pop-up; adding an id here without one there
  // would read an empty optional.
  switch (currentTileIndex) {
    case 101:
    case 102:
    case 103:
    case 105:
    case 106:
    case 107:
      analytics.trackAction("MANUAL_SYNC_POP_UP", names->second, {});
      break;
    default:
      break;
  }
  std::vector<ConnectedDevice> sorted = *devices;
  const bool emea =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  // EMEA countries sort by model name, others by device name, matching no other list than this
  // pop-up's. Devices that compare equal keep the order the registry gave them, so the list does
  // not shuffle between taps.
  std::stable_sort(
      sorted.begin(), sorted.end(), [emea](const ConnectedDevice& a, const ConnectedDevice& b) {
        return emea ? numericLess(a.modelName(), b.modelName()) : numericLess(a.name(), b.name());
      });
  auto selection = CustomDeviceSelectionView::create();
  // The user's choice comes back through this delegate as a call to deviceSelected.
  selection->delegate = std::shared_ptr<CustomDeviceOptionsViewDelegate>(
      shared_from_this(), static_cast<CustomDeviceOptionsViewDelegate*>(this));
  // Has to be in place before reloadData, so that the table is built from the sorted devices.
  selection->devices = std::move(sorted);
  if (selection->titleTextLabel)
    selection->titleTextLabel->setText(localized("sync_select_device"));
  selection->popupConfig.dimColor = colorFromHexString("#0A1F44", 1.0);
  selection->popupConfig.dimAlpha = 0.7;
  selection->deviceOptionsTableView->reloadData();
  platform::ui::MessagePresenter::shared().show(selection, selection->popupConfig);
}

void DashboardViewController::syncSingleDevice(bool isSyncing,
                                               const std::vector<ConnectedDevice>& devices) {
  // A transfer already under way is not disturbed: the user is asked to wait and the connectivity
  // mode stays untouched.
  if (isSyncing) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  auto& connectivity = ConnectivityManager::shared();
  // The mode is switched to transfer before either way of starting, so both begin in it.
  connectivity.updateConnectivityMode(ConnectionMode::transfer, true);
  LogManager::addLog("", "Connectivity: Manual sync performed from Dash for single device");
  // Guards front(), which is undefined on an empty vector. performManualSync passes exactly one
  // device, so this matters for other callers.
  if (devices.empty())
    return;
  const ConnectedDevice& device = devices.front();
  // Two routes: these watches and the telehealth devices start through ConnectivityManager, with
  // no device named since just one is paired. The rest go to the device registry with their serial
  // id.
  if (ConnectedDevice::isKorvaneWatch(device.deviceLocalName()) ||
      dashboardsync::isTeleHealthDevice(device.deviceLocalName())) {
    connectivity.startDataTransfer(true, std::nullopt, false, false);
    return;
  }
  ConnectedDeviceManager::shared().stopAutoDataTransfer(device.serialId(), device, false, true);
}

void DashboardViewController::deviceSelected(bool isSyncing, const ConnectedDevice& device) {
  syncSelectedDevice(device, isSyncing);
}

// Differs from syncSingleDevice in two ways: the device is named when the transfer starts, because
// several are paired, and the request to wait is delayed.
void DashboardViewController::syncSelectedDevice(const ConnectedDevice& device, bool isSyncing) {
  if (isSyncing) {
    std::weak_ptr<DashboardViewController> weak =
        std::static_pointer_cast<DashboardViewController>(shared_from_this());
    // The alert appears 0.2 seconds later instead of at once, and is skipped if the dashboard is
    // released in the meantime.
    platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
      if (auto self = weak.lock())
        self->showAlert(localized("def_readings_transfer_wait"));
    });
    return;
  }
  auto& connectivity = ConnectivityManager::shared();
  connectivity.updateConnectivityMode(ConnectionMode::transfer, true);
  LogManager::addLog("",
                     "Connectivity: Manual sync performed from Dash when multiple devices paired");
  if (ConnectedDevice::isKorvaneWatch(device.deviceLocalName()) ||
      dashboardsync::isTeleHealthDevice(device.deviceLocalName())) {
    connectivity.updateConnectivityMode(ConnectionMode::transfer, true);
    connectivity.startDataTransfer(true, device, false, false);
    return;
  }
  ConnectedDeviceManager::shared().stopAutoDataTransfer(device.serialId(), device, false, true);
}

// Registers a lasting observer that catches syncs the user did not start here. It is separate from
// the one performManualSync adds, which removes itself after one use. The guard makes repeated
// calls harmless: a second would otherwise reload the tiles twice for each sync.
void DashboardViewController::observeVitalSyncEnd() {
  if (vitalSyncEndObserver_)
    return;
  // The starting point for telling whether a sync brought anything. With 12 pages stored here, a
  // sync that ends at 12 is ignored, while one that ends at 15 reloads the tiles and makes 15 the
  // new mark.
  downloadPagesShown_ = CloudDataManager::storedDownloadPageCount();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  vitalSyncEndObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::vitalSyncCompleted(), [weak](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
          self->vitalSyncEnded();
      });
}

void DashboardViewController::vitalSyncEnded() {
  // A manual sync waiting for this end reloads through its own handler; a screen off view
  // reloads every tile when it comes back; a sync that downloaded nothing changed nothing shown.
  const uint64_t stored = CloudDataManager::storedDownloadPageCount();
  if (isObserving(notificationname::vitalSyncCompleted()) || !isVisible() ||
      stored == downloadPagesShown_)
    return;
  // Moved only once the checks have passed, so pages stored while the screen was off view still
  // count as new at the next sync end seen on screen.
  downloadPagesShown_ = stored;
  reloadAllTiles();
}

void DashboardViewController::vitalRefreshCompleted() {
  // Removed first, so this handler serves one sync; from then on vitalSyncEnded no longer stands
  // back for it.
  stopObserving(notificationname::vitalSyncCompleted());
  reloadAllTiles();
  // No reminder kind has the number the sync action names, so it goes out without a kind.
  ReminderViewModel::postReminderSyncActionCancel(std::nullopt, false);
}

}  // namespace vantaline
