/*
 * Takes the user from the get-ready screen into a pairing attempt. The start button and the retry
 * answer of a pop-up both run startPairingAfterBluetoothCheck, which goes on to continueToPairing
 * only when Bluetooth is ready; that method then checks for a running transfer, the network and
 * the navigation controller, in this order, before it pushes a screen. viewType and
 * testingFlowType together select the migration test, which changes the texts, the picture and the
 * screen that follows. The button, bar and queue callbacks hold the controller weakly, so one that
 * fires after the screen is gone does nothing.
 */
#include "devices/telehealth/TeleHealthPairingIntroViewController.h"

#include <stdexcept>

#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/TDMigratedDevicesDataTransferViewController.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/sdk/ZKMDeviceManager.h"
#include "devices/telehealth/TeleHealthInstructionSteps.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairingViewController.h"
#include "manager/MBRTManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "sync/CloudDataManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

TeleHealthPairingIntroViewController::TeleHealthPairingIntroViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

// Throws instead of dereferencing a null pointer, so callers use the reference unchecked. It stays
// valid only while selectedDeviceModel keeps the same object alive.
const TeleHealthPairDeviceModel& TeleHealthPairingIntroViewController::model() const {
  if (!selectedDeviceModel)
    throw std::logic_error("The telehealth pairing intro needs its device model");
  return *selectedDeviceModel;
}

// Both conditions must hold: migrateTDUser with the default testingFlowType (pairing) counts as an
// ordinary pairing, in the texts as well as in the screen pushed.
bool TeleHealthPairingIntroViewController::isMigrationTest() const {
  return viewType == PairingViewType::migrateTDUser && testingFlowType == TestingViewType::testing;
}

void TeleHealthPairingIntroViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Called only for its throw: a missing model stops the loading before any instruction view is
  // built.
  model();
  // configureContent dereferences this pointer unchecked in the migration test, so it has to be
  // verified before that call.
  if (isMigrationTest() && !selectedDeviceViewModel)
    throw std::logic_error("The migration test needs the migrated device's view model");
  // shared_from_this needs the controller to be owned by a shared_ptr already. A strong capture in
  // the button's callback could keep the controller alive through a button it holds itself.
  std::weak_ptr<TeleHealthPairingIntroViewController> weak =
      std::static_pointer_cast<TeleHealthPairingIntroViewController>(shared_from_this());
  const auto views = addTelehealthInstructionViews(
      *this,
      [weak] {
        if (auto self = weak.lock())
          self->startPairingButtonPressed();
      },
      "startPairingButtonPressed:");
  titleLabel = views.title;
  tipLabel = views.tip;
  pairingIntroImageView = views.picture;
  nextButton = views.next;
  setTitle(localized(isMigrationTest() ? "td_device_test_status_title"
                                       : "device_selection_device_pairing"));
  configureContent();
  // Skipping needs a step 2 text and a view type that is neither of the edit ones. With viewType
  // add and a non-empty text, skips is true and the bar receives false; with edit the bar receives
  // true whatever the model holds.
  const bool skips = viewType != PairingViewType::edit &&
                     viewType != PairingViewType::halvernEdit &&
                     !model().instructionForStep2.empty();
  setUpTelehealthInstructionBar(*this, !skips, [weak] {
    if (auto self = weak.lock())
      self->skipButtonAction();
  });
  // The device SDK's Bluetooth central exists before the pairing starts.
  sdk::ZKMDeviceManager::sharedManager();
}

void TeleHealthPairingIntroViewController::configureContent() {
  const TeleHealthPairDeviceModel& device = model();
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  tipLabel->setFont(fontNamed("Lato-Regular", 13));
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  // The migration test takes its title and button text from the migrated device's view model, but
  // its picture still comes from the telehealth model, so both objects are needed.
  if (isMigrationTest()) {
    titleLabel->setText(selectedDeviceViewModel->dataTransferInstructionScreenTipMessage);
    nextButton->setTitle(selectedDeviceViewModel->dataTransferInstructionScreenNextButtonTitle);
    pairingIntroImageView->setImage(platform::ui::imageNamed(device.introductionImage));
  } else {
    titleLabel->setText(device.introductionMessage);
    nextButton->setTitle(localized("def_next_begin_pairing"));
    pairingIntroImageView->setImage(platform::ui::imageNamed(device.instructionForStep3Image));
  }
  tipLabel->setAttributedText(device.pairingTipMessage);
  tipLabel->accessibilityLabel = telehealthTipAccessibilityLabel();
  tipLabel->setHidden(true);
  nextButton->layer()->cornerRadius = 4;
}

void TeleHealthPairingIntroViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const double margin = telehealthPadMargin();
  // Overwritten on every layout pass, so a value set from outside lasts only until the next one.
  for (double& constant : spaceConstraints)
    constant = margin;
  layOutTelehealthInstructionViews(*this, {titleLabel, tipLabel, pairingIntroImageView, nextButton},
                                   margin);
}

void TeleHealthPairingIntroViewController::startPairingButtonPressed() {
  startPairingAfterBluetoothCheck();
}

void TeleHealthPairingIntroViewController::startPairingAfterBluetoothCheck() {
  const auto properties = WQAnalytics::teleHealthDeviceProperties(&model());
  WQAnalytics::shared().trackAction("TELEHEALTH_DEVICE_NEXT_ACTION", kScreen, properties);
  // Read afresh on every run, since the user may have changed Bluetooth between the alert and the
  // retry. Only 2 goes on to pairing; 3 is tracked as unauthorized and any other value as off, and
  // both end in the alert.
  const int64_t state = velmo::MBRTManager::getBluetoothState();
  if (state == 2) {
    continueToPairing(ConnectivityManager::shared().isSyncingStatus());
    return;
  }
  constexpr int64_t unauthorized = 3;
  WQAnalytics::shared().trackAction(
      state == unauthorized ? "BLUETOOTH_UNAUTHORIZED" : "BLUETOOTH_OFF", kScreen, properties);
  showBluetoothStateAlert(alertDelegateOf(*this), *this, state, 0);
}

void TeleHealthPairingIntroViewController::continueToPairing(bool transferRunning) {
  // Tested before the network, so a running transfer is the reason shown when both would refuse.
  // Each refusal leaves this screen in place, and the start button can be pressed again.
  if (transferRunning) {
    WQAnalytics::shared().trackAction("UNSYNC_READING_TRANSFER_ACTION", kScreen, {});
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be created counts as offline.
  if (!monitor || !monitor->isReachable()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    const auto entry = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    // A table without this entry yields an empty key instead of an error, and the alert is shown
    // all the same.
    const std::string key = entry == codes.end() ? std::string() : entry->second;
    WQAnalytics::shared().trackAction("NETWORK_ERROR_POP_UP", kScreen,
                                      WQAnalytics::teleHealthDeviceProperties(&model()));
    showAlert(localized(key));
    return;
  }
  auto* navigation = navigationController();
  if (!navigation)
    return;
  if (isMigrationTest()) {
    auto transfer = pairingScreen<TDMigratedDevicesDataTransferViewController>(
        "Pairing", "TDMigratedDevicesDataTransferViewController");
    if (!transfer)
      return;
    transfer->selectedDeviceViewModel = selectedDeviceViewModel;
    navigation->pushViewController(transfer, true);
    return;
  }
  auto pairing = pairingScreen<TeleHealthPairingViewController>("TeleHealthPairing",
                                                                "TeleHealthPairingViewController");
  if (!pairing)
    return;
  // Set before the push, because the pairing screen's viewWillAppear throws without a model. The
  // view type replaces that screen's own default, add.
  pairing->viewType = viewType;
  pairing->selectedDeviceModel = selectedDeviceModel;
  pairing->selectedDeviceViewModel = selectedDeviceViewModel;
  navigation->pushViewController(pairing, true);
}

void TeleHealthPairingIntroViewController::positiveButtonActionInView(CustomAlertView& view) {
  // Only tag 51 leads to the settings; any other tag, 0 included, falls through to the retry
  // below.
  if (view.tag() == 51) {
    if (viewType == PairingViewType::migrateTDUser)
      platform::UserDefaults::standard()->setBool(false, "migrationForTDUser");
    openAppSettings();
    return;
  }
  // "def_try_again": the start sequence again, after the pop-up's answer.
  std::weak_ptr<TeleHealthPairingIntroViewController> weak =
      std::static_pointer_cast<TeleHealthPairingIntroViewController>(shared_from_this());
  // Queued rather than called directly, so this handler returns before the check can raise another
  // Bluetooth alert.
  platform::DispatchQueue::main()->async([weak] {
    if (auto self = weak.lock())
      self->startPairingAfterBluetoothCheck();
  });
}

void TeleHealthPairingIntroViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("CANCEL_ACTION", kScreen, {});
  // Outside the migration test the view model is not checked in this class, so this raw pointer
  // may be null.
  leaveTelehealthPairing(*this, viewType, model(), selectedDeviceViewModel.get(), true);
}

}  // namespace vantaline
