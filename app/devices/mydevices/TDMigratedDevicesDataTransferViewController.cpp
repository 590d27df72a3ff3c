/*
 * Runs the test transfer for a device taken over from the older app and shows its progress, then
 * pushes the result or the authorisation-error screen. Each appearance starts an attempt:
 * Bluetooth, a running transfer and the network are checked, then the device is made known to the
 * library and read. The outcome can arrive through delegate calls or through the sync-status
 * notification; attemptEnded_ lets the first one win and drops the rest. ConnectivityManager is
 * shared, so the attempt's end takes this screen off as its delegate. State and views are handled
 * on the main thread.
 */
#include "devices/mydevices/TDMigratedDevicesDataTransferViewController.h"

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/DataSyncResultViewController.h"
#include "devices/pairing/PairingAttemptViewController.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/AnimatedImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "region/AppStoreReviewManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/DispatchOnMain.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace migratedtransfer {

// An empty name gives no picture, which clears the image view it is set on.
std::optional<platform::graphics::Image> image(const std::string& name) {
  if (name.empty())
    return std::nullopt;
  return platform::ui::imageNamed(name);
}

// The device's front with its transfer button highlighted; a model without that picture shows
// its own picture.
std::optional<platform::graphics::Image> frontImage(
    const SelectedTDMigratedDeviceViewModel& model) {
  return image(model.deviceFrontFaceImage.empty() ? model.dataTransferScreenDeviceImage
                                                  : model.deviceFrontFaceImage);
}

// The device's refusals that the authorisation-error screen explains.
bool isAuthorizationError(int64_t code) {
  return code == 6021 || code == 6022 || code == 6023 || code == 6025;
}

// Wraps a bare code as an error of this app, so that failures read from the notification go the
// same way as those the delegate reports.
platform::Error appError(int64_t code) {
  return platform::Error(platform::Bundle::main().bundleIdentifier(), code, platform::Value());
}

}  // namespace migratedtransfer

namespace mt = migratedtransfer;

std::string dontKnowTitle() {
  return localized("def_dont_know");
}

// shared_from_this needs an object already owned by a shared_ptr, so this must not be called from
// a constructor.
std::shared_ptr<TDMigratedDevicesDataTransferViewController>
TDMigratedDevicesDataTransferViewController::me() {
  return std::static_pointer_cast<TDMigratedDevicesDataTransferViewController>(shared_from_this());
}

// Without a view model one shared empty object is returned, so readers of its fields need no null
// check. Code that saves through selectedDeviceViewModel must still test the pointer itself.
const SelectedTDMigratedDeviceViewModel& TDMigratedDevicesDataTransferViewController::model()
    const {
  static const SelectedTDMigratedDeviceViewModel empty;
  return selectedDeviceViewModel ? *selectedDeviceViewModel : empty;
}

void TDMigratedDevicesDataTransferViewController::track(const std::string& action) const {
  WQAnalytics::shared().trackAction(action, kScreenName,
                                    WQAnalytics::deviceProperties(&model().selectedDevice));
}

void TDMigratedDevicesDataTransferViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  subTitleLabel = centredPairingLabel(FontStyle::bold, 18);
  descriptionLabel = centredPairingLabel(FontStyle::regular, 15);
  tipLabel = centredPairingLabel(FontStyle::regular, 14);
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  deviceBackImageView = std::make_shared<platform::ui::ImageView>();
  for (const auto& picture : {deviceImageView, deviceBackImageView})
    picture->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  // The back picture and the animation start hidden; the layout and the states below show them
  // when they are needed.
  deviceBackImageView->setHidden(true);
  bluetoothAnimationImage = std::make_shared<platform::ui::AnimatedImageView>();
  bluetoothAnimationImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  bluetoothAnimationImage->setHidden(true);
  cancelButton = std::make_shared<platform::ui::Button>();
  cancelButton->setTitleColor(colorFromHexString("#0168B5", 1));
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           subTitleLabel, deviceImageView, deviceBackImageView, bluetoothAnimationImage,
           descriptionLabel, tipLabel, cancelButton})
    view()->addSubview(child);
  connectPairingAction(*cancelButton, me(),
                       &TDMigratedDevicesDataTransferViewController::cancelAction, "cancelAction:");
}

void TDMigratedDevicesDataTransferViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The check keeps it to one observer however often the screen appears, so one notification is
  // not handled twice. The weak pointer keeps the notification centre from holding the screen
  // alive.
  if (!syncStatusObserver_) {
    std::weak_ptr<TDMigratedDevicesDataTransferViewController> weak = me();
    syncStatusObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        notificationname::dataTransferSyncStatusNotifyAction(), platform::Value(),
        platform::DispatchQueue::main(), [weak](const platform::Notification& notification) {
          if (auto self = weak.lock())
            self->onSyncStatus(notification);
        });
  }
  // This runs at every appearance, so coming back from a pushed screen starts a new attempt.
  setUpScreen();
}

void TDMigratedDevicesDataTransferViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const auto& screen = platform::ui::Screen::main();
  // On a pad the content takes 67% of the screen width: a width of 1000 gives margins of 165, and
  // side becomes 190. On other devices the margin is 0 and side is 25.
  const double width = screen.bounds().size.width;
  const double margin = screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad
                            ? (width - 0.67 * width) * 0.5
                            : 0.0;
  for (double& constant : spaceConstraints)
    constant = margin;
  const auto size = view()->bounds().size;
  const double side = 25 + (spaceConstraints.empty() ? 0 : spaceConstraints.front());
  const double w = size.width - 2 * side;
  double y = view()->safeAreaInsets().top + 24;
  subTitleLabel->setFrame({side, y, w, 60});
  y += 72;
  if (deviceBackImageView->isHidden()) {
    deviceImageView->setFrame({side, y, w, 200});
  } else {
    // Two pictures share the row with a gap of 16: for w = 340 each is 162 wide and the back one
    // starts 178 points after side.
    const double half = (w - 16) / 2;
    deviceImageView->setFrame({side, y, half, 200});
    deviceBackImageView->setFrame({side + half + 16, y, half, 200});
  }
  // The animation begins at the same height as the description below, so the two must not be
  // visible together; showTestingState hides one as it shows the other.
  bluetoothAnimationImage->setFrame({side + (w - 120) / 2, y + 212, 120, 120});
  y += 212;
  descriptionLabel->setFrame({side, y, w, 100});
  y += 112;
  tipLabel->setFrame({side, y, w, 80});
  // The button hangs from the bottom edge: 64 points up and 44 high leave 20 points above the safe
  // area.
  cancelButton->setFrame({side, size.height - view()->safeAreaInsets().bottom - 64, w, 44});
}

void TDMigratedDevicesDataTransferViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Removing the observer also empties the token, which lets the next viewWillAppear register
  // again.
  if (syncStatusObserver_) {
    platform::NotificationCenter::defaultCenter().removeObserver(*syncStatusObserver_);
    syncStatusObserver_.reset();
  }
  // The swipe-back gesture belongs to the navigation controller, not to this screen, so leaving it
  // off would take it from the other screens too.
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(true);
}

// The back button and the swipe are turned off so that the screen is left through its own steps,
// which end the attempt and release the connectivity delegates.
void TDMigratedDevicesDataTransferViewController::setUpScreen() {
  navigationItem().setRightBarButtonItem(nullptr);
  navigationItem().hidesBackButton = true;
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
  showSearchingState();
  // Must be cleared before beginTransfer, because the handlers ignore any outcome while it is
  // true.
  attemptEnded_ = false;
  if (model().selectedPairDeviceModel || model().selectedTelehealthPairDeviceModel) {
    beginTransfer();
    return;
  }
  // With neither a catalogue nor a telehealth model there is nothing to test: the attempt counts
  // as ended and failed, and the result shows at once.
  isTestSuccessful = false;
  attemptEnded_ = true;
  showResult();
}

// Sets again all that showTestingState hides or changes, so that a new attempt does not start with
// the look of the last one.
void TDMigratedDevicesDataTransferViewController::showSearchingState() {
  const auto& device = model();
  subTitleLabel->setText(device.dataTransferScreenSearchMessage);
  showDeviceImages();
  setTitle(device.dataTransferScreenTitle);
  descriptionLabel->setHidden(false);
  descriptionLabel->setAttributedText(device.dataTransferScreenDescriptionText);
  tipLabel->setHidden(false);
  tipLabel->setAttributedText(device.dataTransferScreenTipMessage);
  cancelButton->setHidden(false);
  cancelButton->setTitle(localized("def_cancel"));
  bluetoothAnimationImage->setHidden(true);
  // Korvane watches, and devices with only a telehealth model, have their own searching message
  // and no tip; this overrides the general texts set above. The catalogue model goes first when
  // both are present.
  if (device.selectedPairDeviceModel && device.selectedPairDeviceModel->isKorvaneWatch()) {
    tipLabel->setHidden(true);
    subTitleLabel->setText(localized(device.selectedPairDeviceModel->searchingMessage));
  } else if (!device.selectedPairDeviceModel && device.selectedTelehealthPairDeviceModel) {
    tipLabel->setHidden(true);
    subTitleLabel->setText(localized(device.selectedTelehealthPairDeviceModel->searchingMessage));
  }
}

// A model whose button is "bluetooth" and has a button picture shows front and back; "transfer"
// and "clock" show the front alone; any other value shows the device's own picture.
void TDMigratedDevicesDataTransferViewController::showDeviceImages() {
  const auto& device = model();
  deviceBackImageView->setHidden(true);
  if (const auto& catalogue = device.selectedPairDeviceModel) {
    deviceImageView->setImage(mt::frontImage(device));
    const std::string& button = catalogue->dataTransferButton;
    if (button == "bluetooth") {
      if (!catalogue->bluetoothButtonImage.empty()) {
        deviceBackImageView->setHidden(false);
        deviceBackImageView->setImage(mt::image(device.deviceBackFaceImage));
      }
    } else if (button != "transfer" && button != "clock") {
      deviceImageView->setImage(mt::image(device.dataTransferScreenDeviceImage));
    }
  } else if (device.selectedTelehealthPairDeviceModel) {
    deviceImageView->setImage(mt::image(device.dataTransferScreenDeviceImage));
  }
  // The frames depend on whether the back picture is hidden, so a change here needs a new layout
  // pass.
  view()->setNeedsLayout();
}

// Reached from setUpScreen, from a retry in the Bluetooth alert and from No in the cancel alert,
// so the Bluetooth state is read afresh each time.
void TDMigratedDevicesDataTransferViewController::beginTransfer() {
  track("TD_MIGRATED_DEVICES_BEGIN_DATA_TRANSFER_ACTION");
  const int64_t state = velmo::MBRTManager::getBluetoothState();
  track(state == velmo::MBRTBluetoothState::ON             ? "BLUETOOTH_ON"
        : state == velmo::MBRTBluetoothState::UNAUTHORIZED ? "BLUETOOTH_UNAUTHORIZED"
                                                           : "BLUETOOTH_OFF");
  if (state == velmo::MBRTBluetoothState::ON) {
    startTransferIfIdle(ConnectivityManager::shared().isSyncingStatus());
    return;
  }
  showBluetoothStateAlert(me(), *this, state, kBluetoothOffTag);
}

// Both checks come before ConnectivityManager is touched, so an early return changes neither its
// delegates nor its mode and leaves a running transfer alone.
void TDMigratedDevicesDataTransferViewController::startTransferIfIdle(bool isSyncing) {
  if (isSyncing) {
    track("UNSYNC_READING_TRANSFER_ACTION");
    showAlert(model().dataTransferScreenWaitDataTransferMessage);
    return;
  }
  // A monitor that cannot be created counts as no network.
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    const auto key = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    track("NETWORK_ERROR_POP_UP");
    showAlert(key == codes.end() ? std::string() : localized(key->second));
    return;
  }
  // The delegates and the mode are set before the transfer is queued, so that its first callbacks
  // already reach this screen. If the device lookup below fails, handleTransferFailure undoes
  // both.
  auto& connectivity = ConnectivityManager::shared();
  connectivity.pairDelegateZKM = me();
  connectivity.transferDelegate = me();
  connectivity.updateConnectivityMode(ConnectionMode::transfer, true);
  // The attempt itself: the older app registered the device with its own library, so this app's
  // library learns it by its advertised name first; then it is read at once (the transfer queue
  // takes this app's devices only). The stored record is read afresh: the list's copy may belong
  // to a closed database handle.
  auto database = platform::db::Database::open();
  const std::string localName = model().selectedDevice.deviceLocalName();
  // A database that cannot be opened, an empty name and an unknown device all end as no record,
  // and so as a failed test.
  auto stored = database && *database && !localName.empty()
                    ? ConnectedDevice::device(localName, false, **database)
                    : std::nullopt;
  // The library finds a device by its serial ID: without one the test cannot start and fails.
  if (!stored || stored->serialId().empty()) {
    handleTransferFailure(std::nullopt);
    return;
  }
  // The database handle is local to this function while the transfer runs on after it, so the
  // device is detached from the handle.
  const ConnectedDevice device(stored->detachedCopy());
  connectivity.migrateCommunicationLibrary(device);
  connectivity.addTransferOperation(device, -1);
}

// State 3 alone changes the screen; the others are just logged.
void TDMigratedDevicesDataTransferViewController::connectionStateChanged(int64_t state) {
  LogManager::addLog("", std::string("Connection State ") + connectionStateLogWord(state));
  if (state == 3)
    showTestingState();
}

// With Cancel hidden here, and the back button and swipe already off, the user waits for the
// outcome from now on.
void TDMigratedDevicesDataTransferViewController::showTestingState() {
  const auto& device = model();
  subTitleLabel->setText(device.dataTransferScreenTestMessage);
  descriptionLabel->setText("");
  descriptionLabel->setHidden(true);
  deviceImageView->setImage(mt::frontImage(device));
  tipLabel->setHidden(true);
  cancelButton->setHidden(true);
  setTitle("");
  bluetoothAnimationImage->setHidden(false);
  bluetoothAnimationImage->setFrameCacheLevel(0.8);
  bluetoothAnimationImage->runLoopCount = 0;
  bluetoothAnimationImage->setAnimatedImage(
      platform::ui::AnimatedImage::named("BluetoothAnimation.gif"));
}

// Called wherever an attempt ends or the user asks to cancel, so that the shared manager sends no
// further callbacks to this screen.
void TDMigratedDevicesDataTransferViewController::releaseConnectivity() {
  auto& connectivity = ConnectivityManager::shared();
  connectivity.pairDelegateZKM.reset();
  connectivity.transferDelegate.reset();
}

// The move to the main thread keeps attemptEnded_ and the views on one thread. A screen gone by
// then is skipped through the weak pointer.
void TDMigratedDevicesDataTransferViewController::onTransferSuccess() {
  std::weak_ptr<TDMigratedDevicesDataTransferViewController> weak = me();
  dispatchOnMain([weak] {
    if (auto self = weak.lock())
      self->handleTransferSuccess();
  });
}

void TDMigratedDevicesDataTransferViewController::onTransferFailureWithError(
    const platform::Error& error) {
  std::weak_ptr<TDMigratedDevicesDataTransferViewController> weak = me();
  dispatchOnMain([weak, error] {
    if (auto self = weak.lock())
      self->handleTransferFailure(error);
  });
}

// Only records the failure and does not end the attempt; onTransferFailureWithError and
// onSyncStatus do that. Other data types and the codes 6029 and 6030 are not recorded.
void TDMigratedDevicesDataTransferViewController::onTransferFailureWith(
    int64_t transferDataType,
    const platform::Error& error) {
  if (transferDataType != 0 || error.code() == 6029 || error.code() == 6030)
    return;
  WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA_FAILED",
                                   WQAnalytics::deviceProperties(&model().selectedDevice));
  // An account of 29 days keeps its count of successful transfers; from day 30 on a failure sets
  // it back to 0.
  if (AppStoreReviewManager::daysSinceAccountCreation() > 29)
    platform::UserDefaults::standard()->setInteger(0, "successfullDataTransferCount");
}

// The completion is called on both paths, at once without a view model and otherwise after the
// save, so that the caller is not left waiting. It may be empty, hence the checks.
void TDMigratedDevicesDataTransferViewController::onTransferBeginsForDeviceDetails(
    const platform::Dictionary& details,
    std::function<void()> completion) {
  if (!selectedDeviceViewModel) {
    if (completion)
      completion();
    return;
  }
  selectedDeviceViewModel->saveDeviceToCloud(
      details, [completion = std::move(completion)](const platform::Dictionary&) {
        if (completion)
          completion();
      });
}

// One success can be reported both by the delegate and by the notification; the guard lets just
// the first save the device and push a result.
void TDMigratedDevicesDataTransferViewController::handleTransferSuccess() {
  if (attemptEnded_)
    return;
  attemptEnded_ = true;
  WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA_SUCCESSFUL",
                                   WQAnalytics::deviceProperties(&model().selectedDevice));
  isTestSuccessful = true;
  releaseConnectivity();
  auto& connectivity = ConnectivityManager::shared();
  // The shared manager goes back to pair mode, undoing the transfer mode set in
  // startTransferIfIdle; the failure path does the same.
  connectivity.updateConnectivityMode(ConnectionMode::pair, true);
  // Users without cloud data keep the device as it is.
  if (UserProfileManager::isFullOfflineUser()) {
    showResult();
    return;
  }
  // The tested device becomes this app's too: saved with its marker before the result shows
  // (the transfer does not ask for it). The device records go up after that save, so that no
  // upload of the record as it was read before the save follows it.
  const platform::Dictionary info = connectivity.deviceInformation();
  // With nothing to save there is no save to wait for, so the upload starts straight away.
  if (!selectedDeviceViewModel || info.empty()) {
    SynchronizationManager::shared().syncDevices();
    showResult();
    return;
  }
  std::weak_ptr<TDMigratedDevicesDataTransferViewController> weak = me();
  selectedDeviceViewModel->saveDeviceToCloud(info, [weak](const platform::Dictionary&) {
    // The upload runs even when the screen is gone, since the saved device still has to go up;
    // only the result needs the screen.
    dispatchOnMain([weak] {
      SynchronizationManager::shared().syncDevices();
      if (auto self = weak.lock())
        self->showResult();
    });
  });
}

void TDMigratedDevicesDataTransferViewController::handleTransferFailure(
    const std::optional<platform::Error>& error) {
  if (attemptEnded_)
    return;
  attemptEnded_ = true;
  isTestSuccessful = false;
  releaseConnectivity();
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::pair, true);
  // No error means the test could not start for want of a usable record, so no transfer failure is
  // tracked.
  if (!error) {
    showResult();
    return;
  }
  WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA_FAILED",
                                   WQAnalytics::deviceProperties(&model().selectedDevice));
  // For example, 6021 opens the authorisation screen, while 6019 goes to the result with
  // isTestSuccessful false.
  if (mt::isAuthorizationError(error->code()))
    showAuthorizationError();
  else
    showResult();
}

void TDMigratedDevicesDataTransferViewController::onSyncStatus(
    const platform::Notification& notification) {
  const std::string localName = model().selectedDevice.deviceLocalName();
  // The results may come in userInfo or, when that holds no dictionary, as the notification's
  // object.
  const platform::Value& result =
      notification.userInfo.asDictionary() ? notification.userInfo : notification.object;
  const platform::Dictionary* results = result.asDictionary();
  if (attemptEnded_ || !results)
    return;
  // Both tables are keyed by local name, so entries of other devices are passed over. Errors are
  // looked at first: a device found in both tables counts as failed.
  const platform::Value* errors = results->find("error");
  if (errors && errors->asDictionary()) {
    if (const platform::Value* entry = errors->asDictionary()->find(localName)) {
      // This one error text becomes 6021 and leads to the authorisation screen. Any other text, or
      // an entry that holds no ErrorInfo, becomes 6019 and leads to the result.
      auto info = entry->objectAs<velmo::ErrorInfo>();
      handleTransferFailure(
          mt::appError(info && info->toString() == "0x0000000200000008" ? 6021 : 6019));
      return;
    }
  }
  const platform::Value* data = results->find("data");
  if (data && data->asDictionary() && data->asDictionary()->find(localName))
    handleTransferSuccess();
}

void TDMigratedDevicesDataTransferViewController::cancelAction() {
  cancelTransfer();
}

// Asking does not yet end the attempt: attemptEnded_ is set only when the user answers Yes.
void TDMigratedDevicesDataTransferViewController::cancelTransfer() {
  track("TD_MIGRATED_DEVICE_DATA_TRANSFER_CANCEL_ACTION");
  releaseConnectivity();
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  // An empty key is not looked up; the alert then has an empty message.
  alert->configure(model().dataTransferScreenCancelTransferMessage.empty()
                       ? std::string()
                       : localized(model().dataTransferScreenCancelTransferMessage),
                   localized("def_yes"), localized("def_no"),
                   CustomAlertButtons::positiveAndDestructive);
  alert->setTag(kCancelTag);
  alert->delegate = me();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void TDMigratedDevicesDataTransferViewController::positiveButtonActionInView(
    CustomAlertView& alert) {
  switch (alert.tag()) {
    case kBluetoothUnauthorizedTag:
      platform::UserDefaults::standard()->setBool(false, "migrationForTDUser");
      openAppSettings();
      return;
    case kBluetoothOffTag:
      beginTransfer();
      return;
    case kCancelTag:
      // Set before the screen is popped, so that an outcome already queued for the main thread
      // does not push a result while the screen is leaving.
      attemptEnded_ = true;
      releaseConnectivity();
      if (auto* navigation = navigationController())
        navigation->popViewController(true);
      return;
    default:
      return;
  }
}

// The same button means different things: with Bluetooth off it gives up and leaves the screen,
// while in the cancel alert it is No and goes back to the transfer. For other tags, such as the
// permission alert, the user stays on the screen.
void TDMigratedDevicesDataTransferViewController::destructiveButtonActionInView(
    CustomAlertView& alert) {
  switch (alert.tag()) {
    case kBluetoothOffTag:
      attemptEnded_ = true;
      if (auto* navigation = navigationController())
        navigation->popViewController(true);
      return;
    case kCancelTag:
      beginTransfer();
      return;
    default:
      return;
  }
}

// Closing an alert counts as its negative answer, so closing the cancel alert carries on with the
// test.
void TDMigratedDevicesDataTransferViewController::closeButtonActionInView(CustomAlertView& alert) {
  destructiveButtonActionInView(alert);
}

void TDMigratedDevicesDataTransferViewController::showResult() {
  auto result =
      pairingScreen<DataSyncResultViewController>("Pairing", "DataSyncResultViewController");
  auto* navigation = navigationController();
  if (!result || !navigation)
    return;
  // The outcome and the view model are handed over before the push, so that they are in place when
  // the new screen loads.
  result->isTestSuccessful = isTestSuccessful;
  result->selectedDeviceViewModel = selectedDeviceViewModel;
  navigation->pushViewController(result, true);
}

// Both kinds of device model are passed, since either may be the one that is set, along with the
// migrated device itself. Without a screen or a navigation controller nothing is pushed.
void TDMigratedDevicesDataTransferViewController::showAuthorizationError() {
  auto screen = pairingScreen<PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  screen->selectedDeviceModel = model().selectedPairDeviceModel;
  screen->selectedTelehealthDeviceModel = model().selectedTelehealthPairDeviceModel;
  screen->migratedTDDevice = model().selectedDevice;
  screen->selectedDeviceViewModel = selectedDeviceViewModel;
  screen->viewType = PairingViewType::migrateTDUser;
  screen->testingFlowType = TestingViewType::testing;
  navigation->pushViewController(screen, true);
}

}  // namespace vantaline
