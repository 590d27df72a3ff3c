/*
 * Lets the user choose which user number of a device to pair under, then resumes the connection
 * with that choice. Control runs from userNumberSelected, which fills userSelected, through
 * confirmAndResumePairing and resumePairing to the connectivity manager, which reports back
 * through onPairingSuccess or onPairingFailure. A success is registered first and then ends on the
 * completion screen; problems the user can act on become tagged pop-ups, whose buttons return here
 * and are sorted by tag. The model, the scan data and the registered numbers must be set before
 * the view loads, because viewDidLoad reads them once.
 */
#include "devices/pairing/PairingUserSelectionViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/CustomUserSelection.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace userselectionscreen {

constexpr const char* kScreen = "PAIRING_USER_SELECTION_SCREEN";

// Formats the numbers for the log: 1 and 2 give "[1, 2]", and no numbers give "[]".
std::string listText(const std::vector<int32_t>& numbers) {
  std::string text = "[";
  for (size_t i = 0; i < numbers.size(); ++i)
    text += (i ? ", " : "") + std::to_string(numbers[i]);
  return text + "]";
}

// The code is taken by value and lowered in place, so "0x000000020000000E" matches the last entry.
// The lambda takes unsigned char because std::tolower is undefined for negative values.
bool isBluetoothCode(std::string code) {
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code == "0x0000000200000002" || code == "0x0000000200000011" ||
         code == "0x000000020000000e";
}

}  // namespace userselectionscreen

namespace uss = userselectionscreen;
using platform::graphics::Color;

// Builds every view before it looks at the model, so layout and configureView find them all even
// when the method returns early. The model-dependent part then sets up the number buttons and
// makes this screen the manager's pair delegate.
void PairingUserSelectionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  userSelectionImage = std::make_shared<platform::ui::ImageView>();
  userSelectionImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  nextButton = std::make_shared<platform::ui::Button>();
  nextButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  nextButton->setTitleColor(Color::whiteColor());
  userSelectionView = std::make_shared<CustomUserSelection>();
  userRegisteredLabel = std::make_shared<platform::ui::Label>();
  // A small registered number: the grey button with its white person, not a box to tick.
  registeredSwatch = std::make_shared<platform::ui::View>();
  registeredSwatch->setBackgroundColor(CustomUserSelection::unavailableColor());
  setCornerRadius(*registeredSwatch, 3);
  auto person = std::make_shared<platform::ui::ImageView>();
  person->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  if (auto white = platform::ui::imageNamed("UserWhite"))
    person->setImage(*white);
  person->setFrame({3, 6, 10, 10});
  registeredSwatch->addSubview(person);
  bothUserSelectableLabel = std::make_shared<LocalizedLabel>();
  bothUserSelectableLabel->setNumberOfLines(0);
  bothUserSelectableLabel->setText(localized("multi_user_both_selectable"));
  bothUserSelectableLabel->setHidden(true);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           titleLabel, descriptionLabel, deviceImageView, userSelectionImage, userSelectionView,
           registeredSwatch, userRegisteredLabel, bothUserSelectableLabel, nextButton})
    view()->addSubview(child);
  // The buttons belong to this screen, so a strong capture in their actions would form a cycle and
  // the screen would never be freed.
  std::weak_ptr<PairingUserSelectionViewController> weak = sharedOf(*this);
  nextButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->confirmAndResumePairing();
      },
      "confirmAndResumePairing:");
  userSelectionView->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->userNumberSelected();
      },
      "userNumberSelected:");

  setTitle(localized("multi_user_device_title"));
  navigationItem().hidesBackButton = true;
  if (!selectedDeviceModel || !scanData)
    return;
  const PairDeviceModel& model = *selectedDeviceModel;
  // Asked now, before this pairing is registered. showPairingComplete uses the answer later to
  // tell a first pairing from a repeated one.
  isSameDeviceAvailable = PairingViewModel().isSameDeviceAvailable(model);
  // A device of this kind already paired with several users allows more than one number to be
  // chosen, and the hint saying so is shown. The included group goes first in the call.
  if (isModelPairedWithMultipleUsers(model.deviceGroupIncludedGroupIDKey, model.deviceGroupIDKey)) {
    userSelectionView->allowMultiUserSelection = true;
    bothUserSelectableLabel->setHidden(false);
  }
  userSelectionView->setNumberOfUsers(static_cast<int>(model.noOfUsers));
  // This group labels its users with letters, so the titles are replaced and the buttons set up
  // again with them.
  if (model.deviceGroupIncludedGroupIDKey == "279") {
    userSelectionView->buttonTitles = Utilities::alphabet(static_cast<int>(model.noOfUsers));
    userSelectionView->setupButtons();
  }
  // The row grows with the number of users: at 70 points each, two users would take 140. Layout
  // centres the control by this width.
  widthConstraint = userSelectionViewConstant * static_cast<double>(model.noOfUsers);
  userSelectionView->registeredUsers = registeredUsersForDevice;
  // Runs after registeredUsers is assigned, so the buttons are set up with the taken numbers
  // known. The accessibility pass below walks the finished buttons and has to follow it.
  userSelectionView->setupButtons();
  // No number is chosen yet, and 0 equals none of the titles counted from 1, so those are read out
  // as not selected. An empty list would not do, as it makes 1 the reference.
  updateUserButtonsAccessibility({0});
  if (auto manager = connectivityManager.lock())
    manager->pairDelegateZKM = sharedOf(*this);
}

// Places the views from top to bottom with a running y. Below the top inset the title starts at
// 24, the description at 84, the device picture at 180 and the number buttons at 356. The confirm
// button is measured from the bottom instead.
void PairingUserSelectionViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  spaceConstraint = padHorizontalMargin(0.67, 0);
  const auto size = view()->bounds().size;
  const double side = spaceConstraint + 16;
  const double width = size.width - 2 * side;
  double y = view()->safeAreaInsets().top + 24;
  titleLabel->setFrame({side, y, width, 52});
  y += 60;
  descriptionLabel->setFrame({side, y, width, 88});
  y += 96;
  deviceImageView->setFrame({side, y, width, 160});
  // The user picture sits on the top left corner of the device as drawn (fitted into the view),
  // clear of the device's face and of the button shown at its bottom right.
  double drawnWidth = width;
  // The picture is fitted into a height of 160, so a narrow one leaves room at both sides. An
  // image of 100 by 200 in a width of 300 is drawn 80 wide, and the user picture moves in by (300
  // - 80) / 2 = 110. The height test prevents a division by zero.
  if (auto image = deviceImageView->image(); image && image->size().height > 0)
    drawnWidth = std::min(width, 160 * image->size().width / image->size().height);
  userSelectionImage->setFrame({side + (width - drawnWidth) / 2, y, 64, 64});
  y += 176;
  const double controlHeight = std::max(60.0, userSelectionView->frame().size.height);
  userSelectionView->setFrame(
      {(size.width - widthConstraint) / 2, y, widthConstraint, controlHeight});
  y += controlHeight + 12;
  // "Registered" is the key of the grey numbers, so it stands under them with a swatch of their
  // grey before it, the pair centred (a heading above the numbers read as if all were taken).
  // The small number keeps the buttons' upright shape.
  const double swatch = 16;
  // The label gets the width its text needs, rounded up so that it is not cut, but no more than
  // what the swatch and the gap of 8 leave free.
  const double labelWidth =
      std::min(width - swatch - 8, std::ceil(userRegisteredLabel->sizeThatFits({width, 20}).width));
  // Centres swatch, gap and label as one piece: with a view 384 wide and a label of 80 the piece
  // is 104 wide, so the swatch starts at 140 and the label at 164.
  const double keyLeft = (size.width - swatch - 8 - labelWidth) / 2;
  registeredSwatch->setFrame(mirroredForLayoutDirection({keyLeft, y - 1, swatch, 22}, size.width));
  userRegisteredLabel->setFrame(
      mirroredForLayoutDirection({keyLeft + swatch + 8, y, labelWidth, 20}, size.width));
  y += 28;
  bothUserSelectableLabel->setFrame({side, y, width, 40});
  // With a height of 48 inside the 72 kept free, the button ends 24 above the bottom inset,
  // whatever the views above it take.
  nextButton->setFrame({side, size.height - view()->safeAreaInsets().bottom - 72, width, 48});
}

void PairingUserSelectionViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureView();
}

void PairingUserSelectionViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (auto manager = connectivityManager.lock())
    manager->endBackgroundTask();
}

// Runs on each appearance, so the texts and pictures follow the current model. Without a model
// only the fonts and the button's corners are set.
void PairingUserSelectionViewController::configureView() {
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  descriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  setCornerRadius(*nextButton, 4);
  if (!selectedDeviceModel)
    return;
  const PairDeviceModel& model = *selectedDeviceModel;
  // A model whose data transfer button is "clock" shows that button highlighted instead of the
  // pairing one.
  const std::string& deviceImage = model.dataTransferButton == "clock"
                                       ? model.deviceHighlightClockImage
                                       : model.deviceHighlightPairingImage;
  deviceImageView->setImage(platform::ui::imageNamed(deviceImage));
  userSelectionImage->setImage(platform::ui::imageNamed(model.userSelectionImage));
  userSelectionImage->setHidden(false);
  // For category 1 the user picture takes the place of the device picture, so the small one is
  // hidden. The line before the test shows it again for other models.
  if (model.category == 1) {
    deviceImageView->setImage(platform::ui::imageNamed(model.userSelectionImage));
    userSelectionImage->setHidden(true);
  }
  titleLabel->setText(localized(model.userSelectionMessage));
  descriptionLabel->setText(localized(model.userSelectionTipMessage));
  userRegisteredLabel->setText(localized("multi_user_registered"));
  nextButton->setTitle(localized("def_confirm"));
  deviceImageView->accessibilityValue = model.userDisplayName;
  deviceImageView->accessibilityIdentifier = "image";
  deviceImageView->accessibilityTraits = 0;
}

// Rebuilds userSelected from the control on each tap, so the list mirrors the present choice.
// Confirming, resuming and registering all work from this copy and not from the control.
void PairingUserSelectionViewController::userNumberSelected() {
  WQAnalytics::shared().trackAction("USER_NUMBER_SELECTED_ACTION", uss::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  userSelected.clear();
  for (int number : userSelectionView->selectedUsers)
    userSelected.push_back(static_cast<int32_t>(number));
  LogManager::addLog("User selected " + uss::listText(userSelected) + " for device " +
                         (selectedDeviceModel ? selectedDeviceModel->name : std::string()),
                     "");
  updateUserButtonsAccessibility(userSelected);
}

// Records the choice, then asks before overwriting. If at least one chosen number is free, pairing
// resumes at once: 1 and 2 chosen with only 1 registered raises no question. If they are all
// taken, the user must agree first, and "yes" comes back through positiveButtonActionInView.
void PairingUserSelectionViewController::confirmAndResumePairing() {
  auto properties = pairingModelProperties(selectedDeviceModel);
  platform::Array chosen;
  for (int32_t number : userSelected)
    chosen.push_back(platform::Value(int64_t{number}));
  platform::Dictionary users;
  users.set("DeviceUserList", platform::Value(std::move(chosen)));
  // Without a model the property list is empty, so the chosen numbers are then the only entry
  // sent.
  properties.push_back(users);
  WQAnalytics::shared().trackAction("CONFIRM_AND_RESUME_PAIRING_ACTION", uss::kScreen, properties);
  const bool allTaken = std::all_of(userSelected.begin(), userSelected.end(), [&](int32_t n) {
    return std::find(registeredUsersForDevice.begin(), registeredUsersForDevice.end(), n) !=
           registeredUsersForDevice.end();
  });
  if (!allTaken) {
    resumePairing(ConnectivityManager::shared().isSyncingStatus());
    return;
  }
  // Picks the wording: with two users and both registered, the model's own message says so; with
  // only number 1 registered and chosen, the general message about a taken number is used. The
  // model test comes first, which makes the later use of allUsersAssignedMessage valid.
  const bool everyNumberRegistered =
      selectedDeviceModel &&
      static_cast<int64_t>(registeredUsersForDevice.size()) == selectedDeviceModel->noOfUsers;
  showTaggedAlert(everyNumberRegistered ? selectedDeviceModel->allUsersAssignedMessage
                                        : "multi_user_selected_user_spot_unavailability",
                  "def_yes", "def_no", kAllUsersRegisteredTag);
}

// The checks run in a fixed order: a running transfer asks the user to wait, a screen that is no
// longer on top does nothing, and an empty choice asks for a number. The last one also guards
// userSelected.front() below.
void PairingUserSelectionViewController::resumePairing(bool isTransferInProgress) {
  if (isTransferInProgress) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  if (topViewController(keyWindowRootViewController()).get() != this)
    return;
  if (userSelected.empty()) {
    showAlert(localized("multi_user_no_user_select_message"));
    return;
  }
  startLoadingIndicator();
  if (auto manager = connectivityManager.lock()) {
    // The manager lets go of its pair delegate after each report, the one that opened this
    // screen included, so the screen takes the role again for the resumed connection.
    manager->pairDelegateZKM = sharedOf(*this);
    // The connection takes one number, the first chosen; the whole list is used later, when the
    // device is registered.
    manager->resumeConnection(userSelected.front(), scanData);
  }
}

// Reads the transfer state afresh, since it may have changed while the pop-up was open.
void PairingUserSelectionViewController::retryResumePairing() {
  resumePairing(ConnectivityManager::shared().isSyncingStatus());
}

// A connection alone does not finish pairing: the device must also be registered. A report without
// scan data cannot be registered and ends as a failed pairing. Otherwise the record is built from
// the scan data, the report and the chosen numbers, and the callback decides between the
// completion screen and an error pop-up.
void PairingUserSelectionViewController::onPairingSuccess(const platform::Dictionary& info) {
  auto found = info.get("scanData").objectAs<ScanData>();
  if (!found) {
    platform::ui::ActivityIndicatorOverlay::hide(view());
    showPairingComplete(false, std::nullopt);
    return;
  }
  const platform::Dictionary record =
      PairingViewModel::deviceRegistrationRecord(*found, info, userSelected);
  // For a fully offline user the overlay goes away before registration starts; for others it stays
  // until the callback.
  if (UserProfileManager::isFullOfflineUser())
    platform::ui::ActivityIndicatorOverlay::hide(view());
  // Registration may outlast the screen, so the callback holds it weakly and does nothing once it
  // is gone.
  std::weak_ptr<PairingUserSelectionViewController> weak = sharedOf(*this);
  PairingViewModel::registerPairedDevice(
      record, userSelected, [weak](PairingViewModel::Registration registration) {
        auto screen = weak.lock();
        if (!screen)
          return;
        platform::ui::ActivityIndicatorOverlay::hide(screen->view());
        if (registration.device)
          screen->showPairingComplete(true, *registration.device);
        else
          screen->showDeviceRegistrationError(registration.errorMessage);
      });
}

// Only the listed Bluetooth codes offer another try from here. Other errors, a null one included,
// go to the completion screen as a failure.
void PairingUserSelectionViewController::onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (error && uss::isBluetoothCode(error->toString())) {
    showBluetoothErrorAlert();
    return;
  }
  showPairingComplete(false, std::nullopt);
}

// Refused access gets the pop-up that leads to the settings; otherwise the user can try again. If
// the manager is gone the state is not read and the second pop-up is used.
void PairingUserSelectionViewController::showBluetoothErrorAlert() {
  if (!connectivityManager.expired() &&
      velmo::MBRTManager::getBluetoothState() == velmo::MBRTBluetoothState::UNAUTHORIZED) {
    showBluetoothUnauthorizedAlert(sharedOf(*this), *this);
    return;
  }
  LogManager::addLog("Bluetooth Off Error", "");
  showTaggedAlert(bluetoothStatusMessage(false), "def_try_again", "def_cancel", kBluetoothOffTag);
}

// The empty negative key leaves "def_ok" as the only action button. Pressing it or closing the
// pop-up leaves this screen.
void PairingUserSelectionViewController::showDeviceRegistrationError(const std::string& message) {
  LogManager::addLog("Device Registration Error", "");
  showTaggedAlert(message, "def_ok", "", kRegistrationErrorTag);
}

void PairingUserSelectionViewController::showTaggedAlert(const std::string& message,
                                                         const std::string& positiveKey,
                                                         const std::string& negativeKey,
                                                         int tag) {
  showTaggedPairingAlert(sharedOf(*this), shouldAutorotate(), message, positiveKey, negativeKey,
                         tag);
}

// Shows the outcome for both success and failure. A device is handed over only on success, so the
// next screen cannot get one with a failed pairing, and firstTimePair keeps its default after a
// failure. All values are set before the push.
void PairingUserSelectionViewController::showPairingComplete(
    bool isSuccessful,
    const std::optional<ConnectedDevice>& device) {
  auto screen =
      pairingScreen<PairingCompleteViewController>("Pairing", "PairingCompleteViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  screen->viewType = viewType;
  screen->isSuccessfulPairing = isSuccessful;
  screen->migratedTDDevice = migratedTDDevice;
  screen->selectedDeviceModel = selectedDeviceModel;
  screen->connectedDevice = isSuccessful ? device : std::nullopt;
  if (isSuccessful)
    screen->firstTimePair = !isSameDeviceAvailable;
  navigation->pushViewController(screen, true);
}

void PairingUserSelectionViewController::popScreen() {
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

// Each tag stands for one question asked earlier. An unknown tag is ignored.
void PairingUserSelectionViewController::positiveButtonActionInView(CustomAlertView& view) {
  switch (view.tag()) {
    case kBluetoothUnauthorizedTag:
      // The migration flag is cleared before the app settings open, and only in the migration
      // flow.
      if (viewType == PairingViewType::migrateTDUser)
        platform::UserDefaults::standard()->setBool(false, "migrationForTDUser");
      openAppSettings();
      return;
    case kBluetoothOffTag:
    case kAllUsersRegisteredTag: {
      // The retry waits one second and then passes through all checks of resumePairing again. The
      // strong reference keeps the screen alive until then; it is released once the block has run,
      // so no cycle remains.
      auto screen = sharedOf(*this);
      platform::DispatchQueue::main()->asyncAfter(
          platform::DispatchTime::now() + std::chrono::milliseconds(1000),
          [screen] { screen->retryResumePairing(); });
      return;
    }
    case kRegistrationErrorTag:
      popScreen();
      return;
    default:
      return;
  }
}

void PairingUserSelectionViewController::destructiveButtonActionInView(CustomAlertView& view) {
  secondaryButtonTapped(view.tag());
}

void PairingUserSelectionViewController::closeButtonActionInView(CustomAlertView& view) {
  secondaryButtonTapped(view.tag());
}

// Cancelling and closing mean the same. Both leave the screen, except for the question about taken
// numbers: there the user stays and can choose another number.
void PairingUserSelectionViewController::secondaryButtonTapped(int tag) {
  if (tag == kBluetoothUnauthorizedTag || tag == kBluetoothOffTag || tag == kRegistrationErrorTag)
    popScreen();
}

// Gives each number button a spoken label with its title and whether it is selected. It relies on
// how the control is built, with the buttons as children of its first subview, so a change there
// must be followed here. A control without subviews gets an empty list.
void PairingUserSelectionViewController::updateUserButtonsAccessibility(
    const std::vector<int32_t>& selectedUsers) {
  std::vector<std::shared_ptr<platform::ui::View>> elements;
  if (!userSelectionView->subviews().empty())
    elements = userSelectionView->subviews().front()->subviews();
  userSelectionView->accessibilityElements = elements;
  const int32_t reference = selectedUsers.empty() ? 1 : selectedUsers.front();
  static const std::regex integer("[+-]?[0-9]+");
  for (const auto& element : elements) {
    auto button = std::dynamic_pointer_cast<platform::ui::Button>(element);
    if (!button)
      continue;
    button->accessibilityTraits = 0;
    const std::string title =
        button->titleForState(platform::ui::ControlState::normal).value_or("");
    bool selected = reference == 1;
    // The whole title must be an integer before it is parsed, so std::stoll cannot fail for lack
    // of digits. A number too large for it still throws, and that button counts as not selected.
    // With 2 chosen, "2" is read as selected and "1" is not.
    if (std::regex_match(title, integer)) {
      try {
        selected = std::stoll(title) == reference;
      } catch (const std::out_of_range&) {
        selected = false;
      }
    }
    button->accessibilityLabel =
        localized("connected_devices_user_number") + " " + title +
        localized(selected ? "def_button_selected" : "def_button_deselected");
  }
}

}  // namespace vantaline
