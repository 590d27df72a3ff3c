/*
 * Shows how to send a reading from the selected device and decides whether the user may go on to
 * the transfer test. Two panels, one for watches and one for all other devices, are built once,
 * filled from the selected view model and laid out by hand; one of them is visible. The buttons of
 * both start the same chain of checks: Bluetooth, a running sync, the network, a device of the
 * same kind already paired. Alerts raised on the way report back by tag and either restart the
 * chain or skip the device. Skipping leads to the list of remaining devices or, when none is left,
 * to the dashboard.
 */
#include "devices/mydevices/DataTransferInstructionViewController.h"

#include <algorithm>
#include <cmath>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "sync/CloudDataManager.h"
#include "sync/ViewManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/DispatchOnMain.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace transferinstructions {

// An empty name gives no image without a lookup, so passing the result to setImage() also clears a
// picture set before.
std::optional<platform::graphics::Image> image(const std::string& name) {
  if (name.empty())
    return std::nullopt;
  return platform::ui::imageNamed(name);
}

}  // namespace transferinstructions

namespace ti = transferinstructions;

// All views have to exist before configureView() runs at the end, because it uses them without
// null checks. The controller must already be owned by a shared_ptr here, as shared_from_this()
// requires.
void DataTransferInstructionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto me = std::static_pointer_cast<DataTransferInstructionViewController>(shared_from_this());
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  nextButton = std::make_shared<DayGreenNightBlueButton>();
  beginTestButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*nextButton);
  applyMainButtonLook(*beginTestButton);
  dataTransferInstructionLabel = std::make_shared<platform::ui::Label>();
  dataTransferInstructionLabel->setNumberOfLines(0);
  pairTipLabel = std::make_shared<platform::ui::Label>();
  pairTipLabel->setNumberOfLines(0);
  transferDescriptionIcon = std::make_shared<platform::ui::ImageView>();
  secondTransferDescriptionIcon = std::make_shared<platform::ui::ImageView>();
  deviceFrontFaceImageView = std::make_shared<platform::ui::ImageView>();
  deviceBackFaceImageVIew = std::make_shared<platform::ui::ImageView>();
  kvTestingInstructionView = std::make_shared<platform::ui::View>();
  instructionLabel = std::make_shared<platform::ui::Label>();
  instructionLabel->setNumberOfLines(0);
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  testingInstructionView = std::make_shared<platform::ui::View>();
  // Aspect fit keeps the pictures' proportions inside the fixed frames set by the layout.
  for (const auto& image : {transferDescriptionIcon, secondTransferDescriptionIcon,
                            deviceFrontFaceImageView, deviceBackFaceImageVIew, deviceImageView})
    image->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           deviceFrontFaceImageView, deviceBackFaceImageVIew, transferDescriptionIcon,
           secondTransferDescriptionIcon, dataTransferInstructionLabel, pairTipLabel, nextButton})
    testingInstructionView->addSubview(child);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{deviceImageView, instructionLabel,
                                                        beginTestButton})
    kvTestingInstructionView->addSubview(child);
  view()->addSubview(testingInstructionView);
  view()->addSubview(kvTestingInstructionView);
  // Both buttons share one handler; it needs no check of which panel is showing, since it reads
  // everything from the view model.
  for (auto& button : {nextButton, beginTestButton})
    connectPairingAction(*button, me,
                         &DataTransferInstructionViewController::beginPairButtonPressed,
                         "beginPairButtonPressed:");
  configureView();
}

void DataTransferInstructionViewController::configureView() {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  const SelectedTDMigratedDeviceViewModel empty;
  // Without a selected view model an empty one stands in, so the rest of the method reads default
  // values and needs no null checks. The reference may point at the local object and must not be
  // kept beyond this call.
  const SelectedTDMigratedDeviceViewModel& model =
      selectedDeviceViewModel ? *selectedDeviceViewModel : empty;
  setTitle(model.dataTransferInstructionScreenTitle);
  nextButton->setTitle(model.dataTransferInstructionScreenNextButtonTitle);
  beginTestButton->setTitle(model.dataTransferInstructionScreenNextButtonTitle);
  dataTransferInstructionLabel->setFont(fontNamed("Lato-Regular", 15));
  instructionLabel->setAttributedText(model.dataTransferScreenDescriptionText);
  deviceImageView->setImage(ti::image(model.dataTransferScreenDeviceImage));
  const bool watch =
      model.selectedPairDeviceModel && model.selectedPairDeviceModel->isKorvaneWatch();
  testingInstructionView->setHidden(watch);
  kvTestingInstructionView->setHidden(!watch);
  // Replaces the description set on the same label above, so it has to come after it.
  if (watch)
    instructionLabel->setAttributedText(model.dataTransferScreenTipMessage);
  // With an icon identifier the text is built with the button's picture inside it, which makes its
  // first line taller; the layout allows for that when it places the separate icon.
  if (model.dataTransferInstructionScreenIconIdentifier.empty())
    dataTransferInstructionLabel->setText(model.dataTransferInstructionScreenTransferDetails);
  else
    dataTransferInstructionLabel->setAttributedText(imageAttributedString(
        model.dataTransferInstructionScreenTransferDetails,
        {model.dataTransferInstructionScreenIconIdentifier},
        {model.dataTransferInstructionScreenIconName}, false, 0, {30, 30}, true));
  transferDescriptionIcon->setImage(ti::image(model.dataTransferInstructionScreenIcon));
  // A model without a highlighted front shows its picture; no back picture, no back view.
  deviceFrontFaceImageView->setImage(ti::image(model.deviceFrontFaceImage.empty()
                                                   ? model.dataTransferScreenDeviceImage
                                                   : model.deviceFrontFaceImage));
  deviceBackFaceImageVIew->setImage(ti::image(model.deviceBackFaceImage));
  // The layout reads this flag too: a hidden back view gives the front picture the whole width.
  deviceBackFaceImageVIew->setHidden(model.deviceBackFaceImage.empty());
  pairTipLabel->setFont(fontNamed("Lato-Bold", 15));
  pairTipLabel->setText(localized("td_device_transfer_status"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  // The navigation item belongs to this controller and keeps the closure. A strong pointer in it
  // would form a cycle and the controller would never be released.
  std::weak_ptr<DataTransferInstructionViewController> weak =
      std::static_pointer_cast<DataTransferInstructionViewController>(shared_from_this());
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_skip"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = weak.lock())
          self->skipButtonAction();
      }));
}

void DataTransferInstructionViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Set on every appearance and not once at load, so coming back from a pushed screen puts the
  // mode to pair again. skipButtonAction() sets it to unknown on the way to the dashboard.
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::pair, true);
}

void DataTransferInstructionViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Has to run before the margin is read below, since it writes the current value into
  // spaceConstraints. An empty list means no margin.
  updateSideMargins();
  const platform::ui::Rect bounds = view()->bounds();
  const double side = spaceConstraints.empty() ? 0 : spaceConstraints.front();
  const double w = bounds.size.width - 2 * side;
  // Both panels get the same frame and lie on top of each other; the hidden flags decide which one
  // is seen.
  for (const auto& area : {testingInstructionView, kvTestingInstructionView})
    area->setFrame({side, 0, w, bounds.size.height});
  // Two pictures share the width with three gaps of 16. For w = 375 each is 163.5 wide: the front
  // runs from 16 to 179.5, the back from 195.5 to 359, which leaves 16 at the right.
  const double half = (w - 48) / 2;
  if (deviceBackFaceImageVIew->isHidden())
    deviceFrontFaceImageView->setFrame({16, 24, w - 32, 180});
  else
    deviceFrontFaceImageView->setFrame({16, 24, half, 180});
  deviceBackFaceImageVIew->setFrame({32 + half, 24, half, 180});
  // The icon at its own size: drawn larger it blurs.
  const platform::ui::Size icon = transferDescriptionIcon->image()
                                      ? transferDescriptionIcon->image()->size()
                                      : platform::ui::Size{48, 48};
  // Under the pictures the button's icon stands as the mark of the text that says to press it, on
  // the text's starting edge beside its first line, and the status follows the text.
  const double rowTop = 24 + 180 + 16;
  // The text starts 12 after the icon and ends 16 before the edge. With a 48 wide icon and w = 375
  // it starts at 76 and is 283 wide.
  const double textX = 16 + icon.width + 12;
  const double textWidth = w - textX - 16;
  // The height 10000 stands for no limit, so the label reports what its wrapped text needs.
  // Rounding up keeps a fraction of a point from cutting off the last line.
  const double textHeight =
      std::ceil(dataTransferInstructionLabel->sizeThatFits({textWidth, 10000}).height);
  // Text and icon pass through the same mirroring with the same width, which keeps them side by
  // side in either layout direction.
  dataTransferInstructionLabel->setFrame(
      mirroredForLayoutDirection({textX, rowTop, textWidth, textHeight}, w));
  // Centred on the letters of the first line: that line grows above its letters to hold the
  // inline picture of the button, so its top is no guide.
  const auto font = dataTransferInstructionLabel->font();
  // The descender is negative, so subtracting it adds the part below the baseline: 15 and -3 give
  // 18.
  const double letters = font.ascender() - font.descender();
  // The distance from the label's top to the top of the letters. A first baseline at 27 with an
  // ascender of 15 gives 12; without a baseline it is 0, as for a line of plain text.
  const double lettersTop =
      dataTransferInstructionLabel->firstBaseline().value_or(font.ascender()) - font.ascender();
  // With letters 18 high starting at 12, an icon 30 high gets the offset 12 + (18 - 30) / 2 = 6,
  // so both are centred at 21. The lower limit of 0 keeps a tall icon from rising into the
  // pictures: 48 high beside plain text would give -15.
  transferDescriptionIcon->setFrame(mirroredForLayoutDirection(
      {16, rowTop + std::max(0.0, lettersTop + (letters - icon.height) / 2), icon.width,
       icon.height},
      w));
  // The lower end of text and icon, so the status clears both. Text 40 high beside an icon 48 high
  // at offset 0 gives 220 + 48 = 268 and puts the status at 284. The icon's frame must be set
  // before this.
  const double rowBottom = std::max(rowTop + textHeight, transferDescriptionIcon->frame().maxY());
  pairTipLabel->setFrame(
      {16, rowBottom + 16, w - 32, std::ceil(pairTipLabel->sizeThatFits({w - 32, 10000}).height)});
  // Measured from the bottom: 76 is the button's 44 plus 32 of free space below it, whatever the
  // height of the content above.
  nextButton->setFrame({16, bounds.size.height - 76, w - 32, 44});
  deviceImageView->setFrame({(w - 160) / 2, 24, 160, 200});
  instructionLabel->setFrame({16, 240, w - 32, 160});
  // Copies the frame set just above, so the button sits in the same place in both panels.
  beginTestButton->setFrame(nextButton->frame());
}

void DataTransferInstructionViewController::updateSideMargins() {
  const auto& screen = platform::ui::Screen::main();
  const double width = screen.bounds().size.width;
  // On a pad the content takes 67 percent of the screen width and the rest is split between the
  // sides: a width of 1000 gives 330 * 0.5 = 165 each and leaves 670. Other devices get no margin.
  const double margin = screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad
                            ? (width - 0.67 * width) * 0.5
                            : 0.0;
  for (double& constant : spaceConstraints)
    constant = margin;
}

void DataTransferInstructionViewController::track(const std::string& action) {
  // Null without a selected view model; the action is then tracked with no device to describe.
  const ConnectedDevice* device =
      selectedDeviceViewModel ? &selectedDeviceViewModel->selectedDevice : nullptr;
  WQAnalytics::shared().trackAction(action, kScreenName, WQAnalytics::deviceProperties(device));
}

void DataTransferInstructionViewController::beginPairButtonPressed() {
  track("DEVICE_PAIRING_NEXT_ACTION");
  // Read once and handed on, so the tracked state and the decision taken from it cannot differ.
  // States other than on and unauthorized are tracked as off.
  const int64_t state = velmo::MBRTManager::getBluetoothState();
  track(state == velmo::MBRTBluetoothState::ON             ? "BLUETOOTH_ON"
        : state == velmo::MBRTBluetoothState::UNAUTHORIZED ? "BLUETOOTH_UNAUTHORIZED"
                                                           : "BLUETOOTH_OFF");
  checkBluetoothAndContinue(state);
}

void DataTransferInstructionViewController::checkBluetoothAndContinue(int64_t state) {
  auto me = std::static_pointer_cast<DataTransferInstructionViewController>(shared_from_this());
  if (state == velmo::MBRTBluetoothState::ON) {
    startDataTransferTest(ConnectivityManager::shared().isSyncingStatus());
    return;
  }
  showBluetoothStateAlert(me, *this, state, kBluetoothOffTag);
}

// The checks run in a fixed order and the first that fails ends the attempt, so the user sees one
// message at a time. The user comes back through the button, which starts again from the Bluetooth
// state.
void DataTransferInstructionViewController::startDataTransferTest(bool isSyncing) {
  if (isSyncing) {
    track("UNSYNC_READING_TRANSFER_ACTION");
    showAlert(selectedDeviceViewModel
                  ? selectedDeviceViewModel->dataTransferScreenWaitDataTransferMessage
                  : std::string());
    return;
  }
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be created is treated like a missing connection.
  if (!monitor || !monitor->isReachable()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    // The table turns the error code into the key of a text, which is then localized: two lookups,
    // not one.
    const auto key = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    track("NETWORK_ERROR_POP_UP");
    showAlert(localized(key == codes.end() ? std::string() : key->second));
    return;
  }
  // Kept in a member because showDeviceAlreadyExistsAlert() takes the device's name from it.
  // Without a model the attempt ends here with no message.
  selectedDeviceModel =
      selectedDeviceViewModel ? selectedDeviceViewModel->selectedPairDeviceModel : nullptr;
  if (!selectedDeviceModel)
    return;
  // Compares by group and included group, not by serial, so a second unit of the same kind also
  // leads to the alert.
  if (!UserProfileManager::hasPairedDevice(selectedDeviceModel->deviceGroupIncludedGroupIDKey,
                                           selectedDeviceModel->deviceGroupIDKey, false)) {
    auto board = platform::ui::Storyboard::named("Pairing");
    const std::string identifier = "TDMigratedDevicesDataTransferViewController";
    // A missing storyboard or identifier gives null, and the push below is then left out.
    auto test = board && board->contains(identifier)
                    ? board->instantiate<TDMigratedDevicesDataTransferViewController>(identifier)
                    : nullptr;
    if (auto* navigation = navigationController(); test && navigation) {
      // Handed over before the push, so the test screen has its device by the time its view loads.
      test->selectedDeviceViewModel = selectedDeviceViewModel;
      navigation->pushViewController(test, true);
    }
    return;
  }
  track("SAME_DEVICE_CONNECTED");
  showDeviceAlreadyExistsAlert();
}

void DataTransferInstructionViewController::showDeviceAlreadyExistsAlert() {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  // The positive button carries the skip text here, so a positive answer means skipping the device
  // and not pairing it again.
  alert->configure(Utilities::formatted(localized("device_already_exists_message"),
                                        {selectedDeviceModel ? selectedDeviceModel->name : ""}),
                   localized("def_skip"), localized("def_cancel"),
                   CustomAlertButtons::positiveAndDestructive);
  // Tells this alert from the Bluetooth ones, which come back to the same handler; it has to be
  // set before the alert is shown.
  alert->setTag(kDeviceAlreadyExistsTag);
  alert->delegate =
      std::static_pointer_cast<DataTransferInstructionViewController>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void DataTransferInstructionViewController::positiveButtonActionInView(CustomAlertView& alert) {
  switch (alert.tag()) {
    case kBluetoothUnauthorizedTag:
      platform::UserDefaults::standard()->setBool(false, "migrationForTDUser");
      openAppSettings();
      return;
    case kDeviceAlreadyExistsTag:
      skipButtonAction();
      return;
    default: {
      std::weak_ptr<DataTransferInstructionViewController> weak =
          std::static_pointer_cast<DataTransferInstructionViewController>(shared_from_this());
      // Any other tag, such as the one for Bluetooth being off, is a retry: the state is read
      // anew, so a user who has switched Bluetooth on meanwhile gets through. The weak pointer
      // makes it do nothing if the screen is gone by then.
      dispatchOnMain([weak] {
        if (auto self = weak.lock())
          self->beginPairButtonPressed();
      });
    }
  }
}

void DataTransferInstructionViewController::skipButtonAction() {
  auto& registry = ConnectedDeviceManager::shared();
  // Noted before the remaining devices are asked for, so that the answer can take this skip into
  // account.
  if (selectedDeviceViewModel)
    registry.skippedMigratedDevices.push_back(
        selectedDeviceViewModel->selectedDevice.deviceLocalName());
  auto remaining = registry.legacyDevicesToMigrate();
  // No list and an empty list are treated alike: nothing is left to migrate and the flow ends at
  // the dashboard.
  if (remaining && !remaining->empty()) {
    track("DATA_TRANSFER_INSTRUCTION_SKIP_TO_NEXT_ACTION");
    showMigratedDevicesList();
    return;
  }
  track("DATA_TRANSFER_INSTRUCTION_SKIP_ACTION");
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
  auto defaults = platform::UserDefaults::standard();
  // Stored before the tabs are refreshed and the dashboard becomes the root, so code that runs
  // during those steps can already read it.
  defaults->setBool(true, "isPairFlowToDashboard");
  defaults->synchronize();
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

}  // namespace vantaline
