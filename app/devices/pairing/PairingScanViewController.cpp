/*
 * Scans for devices in pairing mode, lists the supported ones as tiles and pairs the one the user
 * taps. Each appearance starts a new attempt; devicesFound replaces the list with every report,
 * and a tap stops the scan before anything else happens. After the stop the flow continues on the
 * main queue, either through the consent screen or straight to pairChosenDevice, which opens the
 * watch screens or hands the device to the connectivity manager. connectionMode records whether
 * the attempt is still scanning or already connecting, and so decides how a failure is shown. The
 * view model and tile cell defined first also serve the migrated devices list.
 */
#include "devices/pairing/PairingScanViewController.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/DeviceDefinitionFileManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/graphics/Color.h"
#include "platform/ui/AnimatedImageView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screen/PersonalDetailsTarget.h"
#include "screen/RoutedScreens.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace pairingscan {

using platform::graphics::Color;

bool isPhone() {
  return platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad;
}

// Replaces the first placeholder with a word that can be read aloud: "Press PLACEHOLDER_BLUETOOTH
// now" becomes "Press Icon now". Text without the placeholder comes back unchanged.
std::string withIconWord(const std::string& text) {
  std::string spoken = text;
  if (auto at = spoken.find("PLACEHOLDER_BLUETOOTH"); at != std::string::npos)
    spoken.replace(at, std::string("PLACEHOLDER_BLUETOOTH").size(), "Icon");
  return spoken;
}

// The label shows the logo in place of the placeholder, while the accessibility text is set
// separately, so a screen reader speaks the word and not the raw placeholder.
void showBluetoothText(platform::ui::Label& label, const std::string& key) {
  const std::string text = localized(key);
  label.setAttributedText(bluetoothLogoAttributedString(text, "PLACEHOLDER_BLUETOOTH"));
  label.accessibilityLabel = withIconWord(text);
}

}  // namespace pairingscan

namespace pscan = pairingscan;

// --- View model and cell ---

PairingScanViewModel::PairingScanViewModel(std::shared_ptr<ConnectivityManager> manager)
    : connectivityManager(std::move(manager)) {
  // The result is checked at two levels, the outer value and the database pointer inside it.
  // Either one missing leaves migratedDevices empty, so a database that does not open costs the
  // list of older devices but does not stop the screen.
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    LogManager::addLog("PairingScanViewModel: ",
                       "No devices of the older apps: the database did not open");
    return;
  }
  if (auto devices = ConnectedDevice::activeDevicesFromOtherApps(**database))
    migratedDevices = *devices;
}

PairingScanDeviceCollectionViewCell::PairingScanDeviceCollectionViewCell()
    : deviceImageView(std::make_shared<platform::ui::ImageView>()),
      deviceNameLabel(std::make_shared<platform::ui::Label>()),
      deviceSelectionView(std::make_shared<platform::ui::View>()) {
  layer()->cornerRadius = 4;
  setBackgroundColor(*pscan::Color::fromHex("#EFF5FA"));
  deviceNameLabel->setFont(fontNamed("Lato-Bold", 15));
  deviceNameLabel->setNumberOfLines(2);
  deviceNameLabel->setTextAlignment(platform::ui::TextAlignment::center);
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  // The chosen device's tile takes the chosen-row blue of the pairing lists; the screen shows
  // it on the tile the user picks.
  deviceSelectionView->setBackgroundColor(*pscan::Color::fromHex("#CCE1F0"));
  deviceSelectionView->layer()->cornerRadius = 4;
  deviceSelectionView->setHidden(true);
  // The selection view goes in first so that it lies behind the picture and the name. Added later,
  // its solid colour would cover them.
  contentView()->addSubview(deviceSelectionView);
  contentView()->addSubview(deviceImageView);
  contentView()->addSubview(deviceNameLabel);
}

// Does nothing until a view model is set, so the owner must assign one before calling it. A device
// without a name gets an empty label, which also clears the name of a reused cell.
void PairingScanDeviceCollectionViewCell::configure() {
  if (!viewModel)
    return;
  deviceNameLabel->setText(viewModel->deviceName.value_or(""));
  if (viewModel->deviceImageName)
    deviceImageView->setImage(platform::ui::imageNamed(*viewModel->deviceImageName));
}

void PairingScanDeviceCollectionViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  deviceSelectionView->setFrame({0, 0, size.width, size.height});
  // The picture takes the height left above the name. In a tile of 162 by 180 it is 142 by 110 and
  // ends at 120; the name starts at 124 and ends at 172, 8 points above the lower edge.
  deviceImageView->setFrame({10, 10, size.width - 20, size.height - 70});
  deviceNameLabel->setFrame({6, size.height - 56, size.width - 12, 48});
}

// --- Screen ---

PairingScanViewController::PairingScanViewController()
    : PairingAttemptViewController(ConnectivityManager::create()),
      viewModel(pairingViewModel.connectivityManager) {}

// Builds two panes that lie on top of each other: one for searching, also used while pairing, and
// one for the list. Which of them is seen is left to showListLook and showPairingLook.
void PairingScanViewController::viewDidLoad() {
  PairingAttemptViewController::viewDidLoad();
  view()->setBackgroundColor(pscan::Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  tipLabel = std::make_shared<platform::ui::Label>();
  tipLabel->setNumberOfLines(0);
  scanHeadingLabel = std::make_shared<LocalizedLabel>();
  scanDescriptionLabel = std::make_shared<LocalizedLabel>();
  scanDescriptionLabel->setNumberOfLines(0);
  pairingPlaceHolderImageView = std::make_shared<platform::ui::ImageView>();
  pairingPlaceHolderImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  bluetoothAnimationImage = std::make_shared<platform::ui::AnimatedImageView>();
  bluetoothAnimationImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  cancelPairButton = std::make_shared<platform::ui::Button>();
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  scannedDevicesCollectionView =
      std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout);
  scannedDevicesCollectionView->registerCell(IDENTIFIER_PAIR_SCAN_DEVICE_COLLECTION_CELL, [] {
    return std::make_shared<PairingScanDeviceCollectionViewCell>();
  });
  auto me = std::static_pointer_cast<PairingScanViewController>(shared_from_this());
  scannedDevicesCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(me));
  scannedDevicesCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(me));
  deviceSearchView = std::make_shared<platform::ui::View>();
  deviceListView = std::make_shared<platform::ui::View>();
  // The vector type is spelled out because the children are of different classes. A bare braced
  // list of mixed pointer types could not be deduced, whereas here each one converts to a View
  // pointer.
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleLabel, pairingPlaceHolderImageView,
                                                        bluetoothAnimationImage, descriptionLabel,
                                                        tipLabel})
    deviceSearchView->addSubview(child);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{scanHeadingLabel, scanDescriptionLabel,
                                                        scannedDevicesCollectionView})
    deviceListView->addSubview(child);
  view()->addSubview(deviceSearchView);
  view()->addSubview(deviceListView);
  view()->addSubview(cancelPairButton);
  // The button's handler is owned by the screen through the button, so it holds the screen weakly
  // to avoid a cycle that would keep both alive.
  std::weak_ptr<PairingScanViewController> weak = me;
  cancelPairButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->cancelPairButtonPressed();
      },
      "cancelPairButtonPressed:");
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("device_selection_device_pairing"));
  navigationItem().hidesBackButton = true;
  bluetoothAnimationImage->setHidden(true);
  // pairChosenDevice asks these details whether a watch can go straight to the intro, so they are
  // filled in before a scan can offer a device.
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
}

void PairingScanViewController::viewDidLayoutSubviews() {
  PairingAttemptViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  // The 72 points kept free hold the cancel button: 12 above it, 48 for its height and 12 below.
  // Both panes end where this strip begins.
  const double bottom = size.height - view()->safeAreaInsets().bottom - 72;
  const double width = size.width - 32;
  deviceSearchView->setFrame({0, top, size.width, bottom - top});
  deviceListView->setFrame({0, top, size.width, bottom - top});
  titleLabel->setFrame({16, 16, width, 50});
  pairingPlaceHolderImageView->setFrame({16, 76, width, 180});
  bluetoothAnimationImage->setFrame({(size.width - 60) / 2, 262, 60, 60});
  descriptionLabel->setFrame({16, 330, width, 90});
  tipLabel->setFrame({16, 426, width, 60});
  scanHeadingLabel->setFrame({16, 16, width, 30});
  scanDescriptionLabel->setFrame({16, 50, width, 44});
  scannedDevicesCollectionView->setFrame({0, 100, size.width, bottom - top - 100});
  cancelPairButton->setFrame({16, bottom + 12, width, 48});
  auto layout = std::dynamic_pointer_cast<platform::ui::CollectionViewFlowLayout>(
      scannedDevicesCollectionView->collectionViewLayout());
  const auto listSize = scannedDevicesCollectionView->bounds().size;
  if (layout) {
    // The insets are worked out from the collection view's new bounds, so its frame has to be set
    // first.
    layout->sectionInset = sectionInsets(listSize.width, listSize.height);
    layout->minimumInteritemSpacing = minimumSpacingBetweenItem;
    layout->minimumLineSpacing = minimumSpacingBetweenItem;
  }
}

void PairingScanViewController::viewWillAppear(bool animated) {
  PairingAttemptViewController::viewWillAppear(animated);
  // Coming back from the consent screen must not restart the attempt: the code below would clear
  // the list and start a new scan while the chosen device is being handled. The flag is used up
  // here, so the next appearance starts afresh.
  if (viewModel.ppwConsentScreenOpen) {
    viewModel.ppwConsentScreenOpen = false;
    return;
  }
  cancelPairButton->setTitle(localized("def_cancel"));
  cancelPairButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  cancelPairButton->setTitleColor(pscan::Color::whiteColor());
  cancelPairButton->setBackgroundColor(*pscan::Color::fromHex("#8691A3"));
  cancelPairButton->layer()->cornerRadius = 4;
  // These lines undo showPairingLook, which disables the cancel button and makes it and both texts
  // transparent. Without them a second attempt would have no visible way to cancel.
  cancelPairButton->setEnabled(true);
  cancelPairButton->setAlpha(1);
  descriptionLabel->setAlpha(1);
  tipLabel->setAlpha(1);
  // A new scan: the connection animation of an earlier attempt goes until a device connects.
  bluetoothAnimationImage->stopAnimating();
  bluetoothAnimationImage->setHidden(true);
  connectivityManager().updateConnectivityMode(ConnectionMode::pair, true);
  if (selectedDeviceModel)
    isSameDeviceAvailable = pairingViewModel.isSameDeviceAvailable(*selectedDeviceModel);
  // The list is emptied before showListLook runs, because that method picks the pane by the number
  // of devices. With none, the search pane is shown while the new scan runs.
  viewModel.scannedDeviceList.clear();
  scannedDevicesCollectionView->reloadData();
  showListLook();
  startPairing();
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
}

// The pending alert is cancelled first. The screen can stay alive under another one on the
// navigation stack, and the delayed work would then still find it and show the alert over the
// wrong screen.
void PairingScanViewController::viewWillDisappear(bool animated) {
  cancelUnsupportedAlert();
  PairingAttemptViewController::viewWillDisappear(animated);
}

// The mode is set to scan before scanning starts, so that a failure from here on is treated as a
// device not found and not as a failed pairing.
void PairingScanViewController::startPairing() {
  connectionMode = PairMode::scan;
  beginAttempt();
  connectivityManager().startScanning(ConnectionMode::pair);
}

void PairingScanViewController::cancelPairButtonPressed() {
  WQAnalytics::shared().trackAction("DEVICE_CANCEL_PAIRING", "PAIRING_DEVICE_SCAN_SCREEN", {});
  cancelPairing();
}

// --- Looks ---

void PairingScanViewController::showListLook() {
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  scanHeadingLabel->setFont(fontNamed("Lato-Bold", 19));
  descriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  scanDescriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  tipLabel->setFont(fontNamed("Lato-Regular", 13));
  const size_t found = viewModel.scannedDeviceList.size();
  // The two conditions are opposites, so exactly one of the two overlapping panes is visible.
  deviceSearchView->setHidden(found > 0);
  deviceListView->setHidden(found == 0);
  if (found > 0) {
    // The key legacy_multiple_devices is the heading for exactly one device; two or more take the
    // other key.
    scanHeadingLabel->setText(
        localized(found == 1 ? "legacy_multiple_devices" : "multiple_device_available_to_pair"));
    scanDescriptionLabel->setText(localized("device_selection_description"));
  }
  titleLabel->setText(localized("legacy_search_device"));
  pscan::showBluetoothText(*descriptionLabel, "legacy_device_description");
  pscan::showBluetoothText(*tipLabel, "legacy_tip_message");
  pairingPlaceHolderImageView->setImage(platform::ui::imageNamed(
      isLegacyScan ? "TransferModePlaceHolder" : "PairingModePlaceHolder"));
}

// Reuses the search pane for the pairing message and picture. The cancel button is disabled as
// well as made transparent, so it cannot be pressed while a device is being paired; viewWillAppear
// restores it.
void PairingScanViewController::showPairingLook() {
  deviceSearchView->setHidden(false);
  deviceListView->setHidden(true);
  cancelPairButton->setEnabled(false);
  cancelPairButton->setAlpha(0);
  descriptionLabel->setAlpha(0);
  tipLabel->setAlpha(0);
  titleLabel->setHidden(false);
  // Without a model the panes have already been switched, but the title and picture keep their
  // last content.
  if (!selectedDeviceModel)
    return;
  titleLabel->setText(selectedDeviceModel->pairingMessage.empty()
                          ? localized("def_pairing_message")
                          : selectedDeviceModel->pairingMessage);
  pairingPlaceHolderImageView->setHidden(false);
  // Models whose transfer button is "clock" have their own highlight picture; all others use the
  // one for the pairing button.
  const bool clockModel = selectedDeviceModel->dataTransferButton == "clock";
  const std::string& highlight = clockModel ? selectedDeviceModel->deviceHighlightClockImage
                                            : selectedDeviceModel->deviceHighlightPairingImage;
  pairingPlaceHolderImageView->setImage(platform::ui::imageNamed(highlight));
}

// --- Reports ---

void PairingScanViewController::devicesFound(
    const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) {
  // Each report replaces the list and does not add to it. A report without a list empties the
  // stored devices and ends there, with no alert scheduled.
  viewModel.scannedDeviceList.clear();
  if (!list)
    return;
  std::vector<std::shared_ptr<ScanData>> supported;
  std::vector<std::shared_ptr<ScanData>> legacy;
  for (const auto& device : *list) {
    if (!device)
      continue;
    // A device counts as supported when a model is found for its advertised name. Others are
    // dropped silently, and matter just when nothing supported remains.
    auto model = ConnectedDeviceManager::shared().pairDeviceModel(device->localName);
    if (!model)
      continue;
    supported.push_back(device);
    if (model->isLegacy)
      legacy.push_back(device);
  }
  // One supported device is enough to call off a waiting alert, even when unsupported ones are
  // nearby.
  if (!supported.empty()) {
    cancelUnsupportedAlert();
    // A legacy scan offers the legacy models alone, while an ordinary scan offers all supported
    // ones. With three supported devices of which one is legacy, the list has one row or three.
    viewModel.scannedDeviceList = isLegacyScan ? legacy : supported;
    showListLook();
    scannedDevicesCollectionView->reloadData();
    return;
  }
  // Reached when the report holds no supported device, including an empty one. The alert is
  // scheduled once; if every report scheduled it anew, several alerts would pile up. The delay
  // gives a supported device time to appear and cancel it.
  if (!delayedUnsupportedAlertWorkItem)
    scheduleUnsupportedAlert();
}

void PairingScanViewController::scheduleUnsupportedAlert() {
  std::weak_ptr<PairingScanViewController> weak =
      std::static_pointer_cast<PairingScanViewController>(shared_from_this());
  // The work item holds the screen weakly, so a waiting alert does not keep a closed screen alive.
  // The scan is stopped before the alert is shown, so that no further report changes the list
  // behind it.
  delayedUnsupportedAlertWorkItem = platform::DispatchWorkItem::create([weak] {
    auto self = weak.lock();
    if (!self)
      return;
    WQAnalytics::shared().trackAction("DEVICE_UNSUPPORTED_IN_REGION", "PAIRING_DEVICE_SCAN_SCREEN",
                                      {});
    self->stopScan();
    LogManager::addLog("Device not supported in the region", "");
    self->showPairingAlert("unsupported_device_alert_message", "def_ok", "", kUnsupportedDeviceTag);
  });
  platform::DispatchQueue::main()->asyncAfter(
      platform::DispatchTime::now() + kUnsupportedAlertDelay, delayedUnsupportedAlertWorkItem);
}

void PairingScanViewController::cancelUnsupportedAlert() {
  if (delayedUnsupportedAlertWorkItem)
    delayedUnsupportedAlertWorkItem->cancel();
  // Clearing the pointer matters as much as cancelling. devicesFound takes a stored item, even one
  // that has already run, as a sign that the alert is scheduled, and would not schedule another.
  delayedUnsupportedAlertWorkItem.reset();
}

// Connecting shows the Bluetooth animation over the current look; connected switches to the
// pairing look. Other states change nothing here.
void PairingScanViewController::connectionStateChanged(ZKMConnectionState state) {
  if (state == ZKMConnectionState::connecting) {
    bluetoothAnimationImage->setHidden(false);
    bluetoothAnimationImage->setFrameCacheLevel(0.8);
    bluetoothAnimationImage->runLoopCount = 0;
    bluetoothAnimationImage->setAnimatedImage(
        platform::ui::AnimatedImage::named("BluetoothAnimation.gif"));
  } else if (state == ZKMConnectionState::connected) {
    showPairingLook();
  }
}

void PairingScanViewController::showDeviceNotFoundAlert() {
  auto alert = CustomAlertView::create();
  alert->configurePopup("#000000", 0.7);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("pairing_device_not_found"), localized("pairing_search_again"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive);
  alert->setTag(CUSTOM_ALERT_DEVICE_NOT_FOUND);
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Chooses the message by how far the attempt got: once a device has been chosen the pairing is
// reported as failed, before that the device is reported as not found.
void PairingScanViewController::pairingFailureFallback() {
  if (connectionMode == PairMode::connect)
    showPairingComplete(false, std::nullopt);
  else
    handleDeviceNotFound();
}

// Returns true when the tag belongs to this screen and has been dealt with, which here means
// leaving. False tells the caller that the answer is still to be handled.
bool PairingScanViewController::positiveActionForTag(int tag) {
  if (tag != kUnsupportedDeviceTag)
    return false;
  leaveScreen();
  return true;
}

// Closing the unsupported-device alert has the same effect as pressing its OK button, so the user
// leaves the screen either way.
bool PairingScanViewController::closeActionForTag(int tag) {
  return positiveActionForTag(tag);
}

// --- The list ---

int PairingScanViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(viewModel.scannedDeviceList.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> PairingScanViewController::cellForItemAt(
    platform::ui::CollectionView& view,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<PairingScanDeviceCollectionViewCell>(
      view.dequeueReusableCell(IDENTIFIER_PAIR_SCAN_DEVICE_COLLECTION_CELL, ip));
  if (!cell)
    return std::make_shared<PairingScanDeviceCollectionViewCell>();
  // The row is checked because the list can be replaced between a reload and this call. The false
  // marks the device as not telehealth; the migrated list passes the device's own flag in that
  // place.
  if (ip.row >= 0 && static_cast<size_t>(ip.row) < viewModel.scannedDeviceList.size())
    cell->viewModel =
        CompatibleDevicesTableViewCellViewModel(*viewModel.scannedDeviceList[ip.row], false);
  cell->configure();
  return cell;
}

platform::ui::Size PairingScanViewController::sizeForItemAt(platform::ui::CollectionView& view,
                                                            platform::ui::IndexPath) {
  // The 50 points are one gap of 10 between the two columns and 20 at each side, so a view 390
  // wide gives tiles of 170.
  if (pscan::isPhone())
    return {(view.bounds().size.width - (10 + 20 + 20)) / 2, itemSizeiPhone.height};
  return itemSizeiPad;
}

// On a phone returns the fixed insets. Elsewhere it works out the columns and rows and centres the
// block of tiles in the given width and height.
platform::ui::EdgeInsets PairingScanViewController::sectionInsets(double width,
                                                                  double height) const {
  if (pscan::isPhone())
    return minimumInsetForSection;
  const auto orientation = platform::ui::Application::shared().statusBarOrientation();
  const bool portrait = orientation == platform::ui::InterfaceOrientation::portrait ||
                        orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
  int columns = portrait ? numberOfColumnsInPortrait : numberOfColumnsInLandscape;
  // When the wanted columns do not fit, one fewer than the whole tiles that fit is used, which
  // leaves room for the gaps, but never less than one. With tiles 200 wide and a width of 700,
  // four columns need 800, so floor(3.5) - 1 gives 2.
  if (columns * itemSizeiPad.width > width)
    columns = std::max(1, static_cast<int>(std::floor(width / itemSizeiPad.width)) - 1);
  const int items = static_cast<int>(viewModel.scannedDeviceList.size());
  // Integer division rounded up: 5 devices in 2 columns give (5 + 1) / 2 = 3 rows. An empty list
  // gives 0 rows, which is why the gap count below is held at zero.
  const int rows = (items + columns - 1) / columns;
  const double contentHeight =
      itemSizeiPad.height * rows + minimumSpacingBetweenItem * std::max(0, rows - 1);
  // Half of the width left over goes to each side. Two tiles of 200 with a gap of 10 take 410 of
  // 700, which leaves 145 per side.
  const double side =
      (width - (columns * itemSizeiPad.width + (columns - 1) * minimumSpacingBetweenItem)) / 2;
  // Content taller than the list starts at the top; a negative inset would push the first row out
  // of reach.
  const double top = contentHeight > height ? 0 : (height - contentHeight) / 2;
  return {top, side, 0, side};
}

void PairingScanViewController::didSelectItemAt(platform::ui::CollectionView&,
                                                platform::ui::IndexPath ip) {
  // A new report may have shortened the list since the tapped tile was drawn, so the row is
  // checked against the current one.
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= viewModel.scannedDeviceList.size())
    return;
  chooseDevice(viewModel.scannedDeviceList[ip.row], ip.row);
}

// Stops the scan and continues once the stop is reported. The scan data is captured as a shared
// pointer, not looked up by row later, because a late report could replace the list in between.
void PairingScanViewController::chooseDevice(const std::shared_ptr<ScanData>& scanData, int row) {
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(scanData->localName);
  auto& manager = connectivityManager();
  manager.connectivityMode = ConnectionMode::unknown;
  manager.connectivityProgressState = ConnectivityProgressState::running;
  std::weak_ptr<PairingScanViewController> weak =
      std::static_pointer_cast<PairingScanViewController>(shared_from_this());
  // The continuation is stored in the manager, so it holds the screen weakly; a strong pointer
  // would keep the screen alive for as long as the manager kept the handler. It moves to the main
  // queue because it changes views and opens screens. The error is not examined: pairing goes on
  // whatever the stop reported.
  auto continuation = [weak, scanData, model, row](ConnectivityManager::ErrorInfoPtr) {
    platform::DispatchQueue::main()->async([weak, scanData, model, row] {
      auto self = weak.lock();
      if (!self)
        return;
      // An unknown model needs no consent here and goes on to pairChosenDevice, which reports the
      // failure.
      const bool consent =
          model ? isPPWConsentNeeded(std::optional<std::string>(model->deviceSeries)) : false;
      if (!consent) {
        self->pairChosenDevice(scanData);
        return;
      }
      self->selectedDeviceModel = model;
      self->showPairingLook();
      // The scan data travels with the consent request and comes back in didProceed, so the choice
      // needs no extra member. Its type there must stay exactly std::shared_ptr<ScanData>, since
      // the reading cast matches exact types.
      PPWConsentScreenCallbackObject object{row, scanData};
      showPPWConsent(object, std::static_pointer_cast<PPWConsentViewControllerDelegate>(self),
                     *self);
      self->viewModel.ppwConsentScreenOpen = true;
    });
  };
  // The library reports the stop once the scan has ended; the continuation runs once.
  auto ran = std::make_shared<bool>(false);
  // The handler is set before stopScan is called, so a stop reported at once is not missed. The
  // flag sits behind a shared_ptr because the handler may be copied, and all copies must see that
  // it has run.
  manager.onStopScanCompletion = [ran, continuation](ConnectivityManager::ErrorInfoPtr error) {
    if (*ran)
      return;
    *ran = true;
    continuation(error);
  };
  manager.stopScan();
}

// The pointer form of any_cast gives null on a wrong type and does not throw, so both levels are
// tested before use. If the data does not fit, nothing is paired and the flag is cleared, which
// lets the next appearance start a new scan.
void PairingScanViewController::didProceed(const std::any& object) {
  const auto* callback = std::any_cast<PPWConsentScreenCallbackObject>(&object);
  const auto* scanData =
      callback ? std::any_cast<std::shared_ptr<ScanData>>(&callback->other) : nullptr;
  if (scanData && *scanData) {
    pairChosenDevice(*scanData);
    return;
  }
  viewModel.ppwConsentScreenOpen = false;
}

// Going back from the consent screen pairs nothing; the object with the chosen device is ignored.
void PairingScanViewController::didGoBack(const std::any&) {
  if (auto* navigation = navigationController())
    navigation->popViewController(false);
  viewModel.ppwConsentScreenOpen = false;
}

void PairingScanViewController::pairChosenDevice(const std::shared_ptr<ScanData>& scanData) {
  // The mode changes before the first check that can fail, so pairingFailureFallback reports a
  // failed pairing and not a missing device.
  connectionMode = PairMode::connect;
  selectedDeviceModel = ConnectedDeviceManager::shared().pairDeviceModel(scanData->localName);
  WQAnalytics::shared().trackAction("DEVICE_SELECTED_FOR_PAIRING", "PAIRING_DEVICE_SCAN_SCREEN",
                                    pairingModelProperties(selectedDeviceModel));
  if (!selectedDeviceModel) {
    pairingFailureFallback();
    return;
  }
  const PairDeviceModel& model = *selectedDeviceModel;
  const bool watch = isWatchIncludedGroup(model.deviceGroupIncludedGroupIDKey);
  // A watch is refused in two cases: this model is already paired, or the profile already has a
  // paired watch of this kind. Other devices are tested just for their own model.
  if (ConnectedDeviceManager::shared().isDeviceModelPaired(model, scanData->localName, false) ||
      (watch && UserProfileManager::hasPairedKorvaneWatch(true))) {
    // Models with a category above 1 bring their own message; categories 0 and 1 use the general
    // text.
    showAlert(model.category > 1 ? model.repairMessage
                                 : localized("device_already_paired_message"));
    return;
  }
  auto* navigation = navigationController();
  // A watch is not paired from this screen. It goes to the intro when the user's details are
  // complete, and to the details scene first when they are not.
  if (watch) {
    if (!navigation)
      return;
    if (personalDetails->hasRequiredDetails(model)) {
      auto intro =
          pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
      if (!intro)
        return;
      intro->selectedDeviceModel = selectedDeviceModel;
      // Every view type other than add is passed on as edit. The details route below makes the
      // same split with numbers, 0 for add and 2 for the rest.
      intro->viewType =
          viewType != PairingViewType::add ? PairingViewType::edit : PairingViewType::add;
      navigation->pushViewController(intro, true);
      return;
    }
    auto details = pairingScreen<BaseViewController>("Profile", "PersonalDetailsViewController");
    auto target = std::dynamic_pointer_cast<PersonalDetailsTarget>(details);
    if (!target)
      return;
    target->setPairingTarget(selectedDeviceModel, viewType != PairingViewType::add ? 2 : 0);
    navigation->pushViewController(details, true);
    return;
  }
  showPairingLook();
  auto& manager = connectivityManager();
  // The manager is given the device's information before either of the two pairDevice calls below.
  manager.setConnectedDeviceInfo(scanData);
  // Devices in this category folder are paired without the parameter step. All others must have
  // their identifier and category accepted first, and pairing starts when that succeeds.
  if (DeviceDefinitionFileManager::categoryFolderName(model.category) == "0x0006") {
    manager.pairDevice(scanData);
    return;
  }
  auto result = manager.setDeviceParameter(model.identifier, model.category);
  if (!result || !result->isSuccess()) {
    // A refused or missing parameter result would leave the screen waiting: report the failure.
    LogManager::addLog(
        "Set device parameter Error - " + (result ? result->toString() : std::string("nil")), "");
    pairingFailureFallback();
    return;
  }
  manager.pairDevice(scanData);
}

}  // namespace vantaline
