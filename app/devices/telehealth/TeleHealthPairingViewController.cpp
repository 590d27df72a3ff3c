/*
 * Runs a pairing attempt from the scan to a registered and stored device. Each appearance calls
 * startPairing, and the connectivity manager answers through the telehealth callbacks: a
 * connection changes the look, an error ends in a pop-up or a failed result, and a finished
 * session sends registrationBody to the web service. handleSaveResponse then stores the device and
 * opens the result screen. Pop-ups are told apart by their tags, and their answers start the scan
 * again, leave the screen or open the settings. isDataTransferred is collected on the way and
 * handed to the result screen.
 */
#include "devices/telehealth/TeleHealthPairingViewController.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "analytics/WQAnalytics.h"
#include "base/units/Util.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingAttemptViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/DebugMockTransferData.h"
#include "devices/telehealth/TeleHealthInstructionSteps.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairingCompleteViewController.h"
#include "logging/LogManager.h"
#include "manager/MBRTManager.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AnimatedImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace telehealthpairing {

std::string lowerCased(std::string text) {
  // The cast matters: std::tolower is undefined for negative values, which a signed char gives for
  // bytes from 0x80 up, as in UTF-8 text. The text is changed byte by byte, so its length stays
  // the same.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string text(const platform::Dictionary& info, const std::string& key) {
  return info.get(key).stringOr("");
}

// A catalogue group text read as a number; a text that is no number counts as 0.
int64_t groupNumber(const std::string& text) {
  // The number counts only if strtoll consumed the whole text: "12" gives 12, while "12a" stops at
  // the letter and gives 0. An empty text needs its own test, because end then already points at
  // the terminator.
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  return end && *end == '\0' && !text.empty() ? value : 0;
}

// The telehealth model whose included group matches the lower-cased local name's.
std::shared_ptr<TeleHealthPairDeviceModel> matchingModel(const std::string& lowerName) {
  const int64_t included = Util::getDeviceGroupIncludedId(lowerName);
  // The first match in list order wins, through either key: for an included group of 7, a model
  // with the keys "3" and "7" matches by its second one. Null entries are passed over, and null is
  // returned when nothing matches.
  for (const auto& model : ConnectedDeviceManager::shared().teleHealthDeviceConfigList())
    if (model && (groupNumber(model->deviceGroupIncludedGroupIDKey) == included ||
                  groupNumber(model->secondaryDeviceGroupIncludedGroupIDKey) == included))
      return model;
  return nullptr;
}

// The sample device's information under the keys a finished pairing reports.
platform::Dictionary mockPairingInfo(const TeleHealthPairDeviceModel& model) {
  const platform::Dictionary sample = DebugMockTransferData::mockDeviceInformation(&model);
  // The sample's keys are renamed to those that telehealthPairingDidFinish and registrationBody
  // read, so a mock takes the same path as a real session. "deviceModel" and "userSerialNumber"
  // are not set here and fall back to empty text in the request.
  platform::Dictionary info;
  info.set("deviceLocalName", sample.get("VELMODeviceInformationLocalNameKey"));
  info.set("uuid", sample.get("VELMODeviceInformationUUIDKey"));
  info.set("deviceSerialID", sample.get("VELMODeviceInformationSerialIdKey"));
  info.set("modelName", sample.get("VELMODeviceInformationIdentityNameKey"));
  return info;
}

}  // namespace telehealthpairing

namespace thp = telehealthpairing;

// Callers rely on the throw and use the reference without a null check.
const TeleHealthPairDeviceModel& TeleHealthPairingViewController::model() const {
  if (!selectedDeviceModel)
    throw std::logic_error("The telehealth pairing screen needs its device model");
  return *selectedDeviceModel;
}

// Passes the raw pointer instead of calling model(), so tracking itself does not throw when no
// model is set.
void TeleHealthPairingViewController::track(const std::string& action) {
  WQAnalytics::shared().trackAction(
      action, kScreen, WQAnalytics::teleHealthDeviceProperties(selectedDeviceModel.get()));
}

platform::Dictionary TeleHealthPairingViewController::registrationBody(
    const platform::Dictionary& deviceInfo) {
  const platform::Value localName = deviceInfo.get("deviceLocalName");
  // A name that is missing or not a string becomes empty text, which also skips the catalogue
  // search below. Otherwise the name is sent and searched in lower case: "ABC_01" goes out as
  // "abc_01".
  const std::string lowerName = localName.isString() ? thp::lowerCased(*localName.asString()) : "";
  platform::Dictionary body;
  body.set("deviceLocalName", lowerName);
  body.set("uuid", thp::text(deviceInfo, "uuid"));
  body.set("macAddress", "");
  body.set("isActive", platform::Value(int64_t{1}));
  body.set("userNumberInDevice", platform::Value(int64_t{1}));
  body.set("modelName", thp::text(deviceInfo, "modelName"));
  body.set("deviceType", "ios");
  // Without a matching model the "name" key is left out of the body altogether, not sent as empty
  // text.
  if (!lowerName.empty())
    if (auto model = thp::matchingModel(lowerName))
      body.set("name", model->userDisplayName);
  body.set("deviceModel", thp::text(deviceInfo, "deviceModel"));
  body.set("app", "TDM");
  body.set("deviceSerialID", thp::text(deviceInfo, "deviceSerialID"));
  body.set("userSerialNumber", thp::text(deviceInfo, "userSerialNumber"));
  return body;
}

// --- Life cycle ---

void TeleHealthPairingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  setTitle(localized("device_selection_device_pairing"));
  titleLabel = centredPairingLabel(FontStyle::bold, 19);
  descriptionLabel = centredPairingLabel(FontStyle::regular, 15);
  tipLabel = centredPairingLabel(FontStyle::regular, 13);
  pairingIntroImageView = std::make_shared<platform::ui::ImageView>();
  pairingIntroImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  bluetoothAnimationImage = std::make_shared<platform::ui::AnimatedImageView>();
  bluetoothAnimationImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  cancelPairButton = std::make_shared<platform::ui::Button>();
  auto me = std::static_pointer_cast<TeleHealthPairingViewController>(shared_from_this());
  connectPairingAction(*cancelPairButton, me,
                       &TeleHealthPairingViewController::cancelPairButtonPressed,
                       "cancelPairButtonPressed:");
  // The element type is spelled out because the list mixes pointers to labels, images and a
  // button, which have to convert to the common View pointer. Later entries are drawn above
  // earlier ones.
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleLabel, pairingIntroImageView,
                                                        bluetoothAnimationImage, descriptionLabel,
                                                        tipLabel, cancelPairButton})
    view()->addSubview(child);
  tipLabel->setAlpha(1);
  cancelPairButton->setAlpha(1);
  descriptionLabel->setAlpha(1);
  cancelPairButton->setUserInteractionEnabled(true);
  // Together with the swipe gesture disabled in viewWillAppear, this steers the user to the cancel
  // button, which stops the scan before it asks.
  navigationItem().hidesBackButton = true;
  bluetoothAnimationImage->setHidden(true);
}

void TeleHealthPairingViewController::viewWillAppear(bool animated) {
  // Everything below runs on each appearance, not once: coming back from a screen pushed on top
  // sets the texts and the cancel button again and starts a new scan.
  BaseViewController::viewWillAppear(animated);
  model();
  configureTexts();
  pairingIntroImageView->setImage(platform::ui::imageNamed(model().instructionForStep3Image));
  configureCancelButton();
  // Pair mode is requested before startPairing asks for the scan; viewWillDisappear sets the mode
  // back to unknown.
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::pair, true);
  startPairing();
  // The gesture belongs to the navigation controller and not to this screen, so viewWillDisappear
  // must enable it again or other screens would lose their swipe back.
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
}

void TeleHealthPairingViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(true);
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
}

void TeleHealthPairingViewController::configureTexts() {
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  descriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  tipLabel->setFont(fontNamed("Lato-Regular", 13));
  for (const std::shared_ptr<platform::ui::View>& shown :
       std::vector<std::shared_ptr<platform::ui::View>>{cancelPairButton, descriptionLabel,
                                                        tipLabel})
    shown->setHidden(false);
  const TeleHealthPairDeviceModel& device = model();
  titleLabel->setText(device.searchingMessage);
  descriptionLabel->setAttributedText(device.descriptionMessage);
  // The spoken text is built apart from the attributed one, with the placeholder replaced by a
  // word: "Tap PLACEHOLDER_BLUETOOTH now" is read as "Tap Icon now". Only the first occurrence is
  // replaced, and a text without one stays as it is.
  std::string spoken = localized("device_model_bluetooth_enabled_message_2");
  const std::string placeholder = "PLACEHOLDER_BLUETOOTH";
  if (auto at = spoken.find(placeholder); at != std::string::npos)
    spoken.replace(at, placeholder.size(), "Icon");
  descriptionLabel->accessibilityLabel = spoken;
  tipLabel->setAttributedText(device.pairingTipMessage);
  tipLabel->accessibilityLabel = telehealthTipAccessibilityLabel();
}

void TeleHealthPairingViewController::configureCancelButton() {
  cancelPairButton->setTitle(localized("def_cancel"));
  cancelPairButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  cancelPairButton->setTitleColor(platform::graphics::Color::whiteColor());
  cancelPairButton->setBackgroundColor(colorFromHexString("#8691A3", 1));
  cancelPairButton->layer()->cornerRadius = 4;
  // From here on this undoes showPairingInProgress, which disables the button and fades it out
  // together with the description and the tip. Without it a second attempt would start with no
  // visible way to cancel.
  cancelPairButton->setEnabled(true);
  cancelPairButton->setAlpha(1);
  descriptionLabel->setAlpha(1);
  tipLabel->setAlpha(1);
}

void TeleHealthPairingViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const bool pad =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  for (double& constant : spaceConstraints)
    constant = pad ? 50 : 0;
  const auto size = view()->bounds().size;
  // A phone 390 points wide gets a side of 24 and a content width of 342; a pad 834 wide gets 74
  // and 686. front() needs spaceConstraints to hold at least one value.
  const double side = 24 + spaceConstraints.front();
  const double width = size.width - 2 * side;
  const double top = view()->safeAreaInsets().top + 24;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  // The height of 10000 is in effect no limit, so the label reports the full height of its wrapped
  // text at this width.
  const double title = titleLabel->sizeThatFits({width, 10000}).height;
  titleLabel->setFrame({side, top, width, title});
  const double pictureTop = top + title + 16;
  pairingIntroImageView->setFrame({side, pictureTop, width, 200});
  // Centred under the 200-point picture with a gap of 10. For a side of 24 and a width of 342, x
  // is 24 + 171 - 40 = 155, which puts the centre at 195, half of 390.
  bluetoothAnimationImage->setFrame({side + width / 2 - 40, pictureTop + 210, 80, 80});
  // The description starts inside the animation's area, 216 against 210 to 290 below the picture's
  // top. They share the space because showPairingInProgress fades the description and the tip out
  // before it shows the animation.
  double y = pictureTop + 216;
  const double description = descriptionLabel->sizeThatFits({width, 10000}).height;
  descriptionLabel->setFrame({side, y, width, description});
  y += description + 12;
  tipLabel->setFrame({side, y, width, tipLabel->sizeThatFits({width, 10000}).height});
  // With a height of 48, the offset of 76 leaves 28 points between the button and the safe area's
  // lower edge.
  cancelPairButton->setFrame({side, bottom - 76, width, 48});
}

// --- Pairing ---

void TeleHealthPairingViewController::startPairing() {
  LogManager::addLog("", "Pairing Started for - " + model().displayName);
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // Reachability is only logged: the scan starts offline too, and the network is first needed when
  // the finished session is registered.
  const bool reachable = monitor && monitor->isReachable();
  LogManager::addLog(
      "", std::string("Internet Connectivity Present - ") + (reachable ? "true" : "false"));
  auto& manager = ConnectivityManager::shared();
  // Set again on every start, retries included, and before the scan begins, so that its callbacks
  // reach this screen.
  manager.pairDelegateZKMTelehealth =
      std::static_pointer_cast<TeleHealthPairingViewController>(shared_from_this());
  manager.readAllData = false;
  manager.startTelehealthScan(selectedDeviceModel);
}

void TeleHealthPairingViewController::telehealthConnectionStateDidChange(int64_t state) {
  LogManager::addLog("", "Connection State " + connectionStateLogWord(state));
  // State 3 is the connected one; the others are logged and leave the screen as it is.
  if (state == 3)
    showPairingInProgress();
}

void TeleHealthPairingViewController::showPairingInProgress() {
  // From the connection on, the user can no longer cancel: the button is disabled as well as
  // invisible. The next viewWillAppear brings it back.
  cancelPairButton->setEnabled(false);
  cancelPairButton->setAlpha(0);
  descriptionLabel->setAlpha(0);
  tipLabel->setAlpha(0);
  titleLabel->setText(model().pairingMessage);
  // The pairing message may wrap to another height than the searching message, and the frames
  // below the title are computed from that height.
  view()->setNeedsLayout();
  auto animation = platform::ui::AnimatedImage::named("BluetoothAnimation.gif");
  // Without the animation the new title and the faded controls stay, and only the moving picture
  // is missing.
  if (!animation)
    return;
  bluetoothAnimationImage->setHidden(false);
  bluetoothAnimationImage->setFrameCacheLevel(0.8);
  bluetoothAnimationImage->runLoopCount = 0;
  bluetoothAnimationImage->setAnimatedImage(animation);
}

void TeleHealthPairingViewController::mockPairDevice() {
  // Only the scan is replaced. The call below still sends the save request and, if that succeeds,
  // writes the sample device to the database.
  showPairingInProgress();
  telehealthPairingDidFinish(true, thp::mockPairingInfo(model()));
}

void TeleHealthPairingViewController::telehealthPairingDidFinish(
    bool success,
    const platform::Dictionary& deviceInfo) {
  // A success that brings no device information is treated as a failure, as there would be nothing
  // to register.
  if (!success || deviceInfo.empty()) {
    track("TELEHEALTH_DEVICE_CODE_INVALID_ACTION");
    showCompletion(false);
    return;
  }
  track("TELEHEALTH_DEVICE_CODE_SAVE_ACTION");
  auto& manager = ConnectivityManager::shared();
  const platform::Value localName = deviceInfo.get("deviceLocalName");
  // The lookup uses the name exactly as delivered, not the lower-cased form sent in the request.
  // find leaves the shared map unchanged when there is no entry. isDataTransferred is only ever
  // raised in this class, so a true value also holds for later attempts on this screen.
  if (!manager.dataInOperations.empty() && localName.isString()) {
    auto entry = manager.dataInOperations.find(*localName.asString());
    if (entry != manager.dataInOperations.end() && entry->second)
      isDataTransferred = true;
  }
  startLoadingIndicator();
  LogManager::addLog("", "Save device to cloud");
  std::weak_ptr<TeleHealthPairingViewController> weak =
      std::static_pointer_cast<TeleHealthPairingViewController>(shared_from_this());
  CloudDataManager::performDeviceRequest(
      DeviceRequestType(DeviceRequestType::Case::saveDevice, registrationBody(deviceInfo)),
      [weak, deviceInfo](const platform::Dictionary& response) {
        if (auto self = weak.lock())
          self->handleSaveResponse(response, deviceInfo);
      });
}

void TeleHealthPairingViewController::handleSaveResponse(const platform::Dictionary& response,
                                                         const platform::Dictionary& deviceInfo) {
  // Hidden before any branch, so neither a pop-up nor the result screen is left with the loading
  // indicator showing.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  // A response whose "success" is missing or not a boolean counts as refused, just like an
  // explicit false.
  if (!success.isBool() || !success.boolValue()) {
    const std::string message = localizedErrorMessage(response).value_or("");
    LogManager::addLog("", "Save device to cloud Error " + message);
    showRegistrationFailure(message);
    return;
  }
  LogManager::addLog("", "Save device to cloud Status : true");
  ConnectedDevice device;
  // The stored record is filled from what the session delivered, not from the service's response.
  device.update(std::optional<platform::Dictionary>(deviceInfo));
  auto database = platform::db::Database::open();
  // Two things can go wrong before the write: the open fails, or it succeeds with a null handle.
  // error() is valid only in the first case, so the second gets an error made here. The double
  // dereference goes through the result and then through the handle.
  platform::Result<void> stored =
      database && *database
          ? device.markUpdated(**database)
          : platform::Result<void>(tl::unexpected(
                database ? platform::Error("ConnectedDevice", 1, {}) : database.error()));
  if (!stored) {
    // Registered, but not kept here: the user is told, as for a refused registration.
    LogManager::addLog("", "Save paired device Error - " + stored.error().description());
    showRegistrationFailure("def_something_went_wrong");
    return;
  }
  showCompletion(true);
}

void TeleHealthPairingViewController::showRegistrationFailure(const std::string& messageKey) {
  // The pop-up shares its tag with the cancel question, so its OK takes the same branch as "yes,
  // cancel" and leaves the screen. The text handed on is either the message taken from the
  // response or a localization key.
  track("TELEHEALTH_DEVICE_REGISTER_FAILURE_ACTION");
  ConnectivityManager::shared().stopTelehealthScan();
  showAlertWithTag(messageKey, "def_ok", "", kCancelOrRefusedTag);
}

void TeleHealthPairingViewController::showCompletion(bool success) {
  auto result = pairingScreen<TeleHealthPairingCompleteViewController>(
      "TeleHealthPairing", "TeleHealthPairingCompleteViewController");
  // Recorded before the early return, so analytics has the outcome even when the result screen
  // cannot be opened.
  WQAnalytics::shared().isSuccessfulTeleHealthPairing = success;
  auto* navigation = navigationController();
  if (!result || !navigation)
    return;
  // The result screen receives its data before the push, so it is complete when its life cycle
  // methods run.
  result->viewType = viewType;
  result->isSuccessfulPairing = success;
  result->selectedDeviceModel = selectedDeviceModel;
  result->isDataTransferred = isDataTransferred;
  result->selectedDeviceViewModel = selectedDeviceViewModel;
  navigation->pushViewController(result, true);
}

// --- Failures ---

void TeleHealthPairingViewController::telehealthPairingDidFail(const platform::Error& error) {
  LogManager::addLog("", "Pair Device Error " + std::to_string(error.code()));
  // 6016, 6026 and 6029 lead to pop-ups from which the user can try again on this screen. Any
  // other code, such as 6000, opens the failed result at once.
  switch (error.code()) {
    case 6016:
      showBluetoothOffAlert();
      return;
    case 6026:
    case 6029:
      showDeviceNotFoundAlert();
      return;
    default:
      track("TELEHEALTH_DEVICE_CODE_INVALID_ACTION");
      showCompletion(false);
      return;
  }
}

void TeleHealthPairingViewController::showBluetoothOffAlert() {
  track("TELEHEALTH_DEVICE_BLUETOOTH_OFF_FAILURE_ACTION");
  ConnectivityManager::shared().stopTelehealthScan();
  // The state is read again here, so the alert goes by the present Bluetooth state and not by the
  // error that led here.
  showBluetoothStateAlert(alertDelegateOf(*this), *this, velmo::MBRTManager::getBluetoothState(),
                          kBluetoothOffOrNotFoundTag);
}

void TeleHealthPairingViewController::showDeviceNotFoundAlert() {
  track("TELEHEALTH_DEVICE_NOT_FOUND_ACTION");
  ++pairErrorRetryCount;
  // "Search again" comes back as the positive answer and restarts the scan; "Cancel" comes back as
  // the destructive one and leaves.
  showAlertWithTag("pairing_device_not_found", "pairing_search_again", "def_cancel",
                   kBluetoothOffOrNotFoundTag);
}

void TeleHealthPairingViewController::cancelPairButtonPressed() {
  WQAnalytics::shared().trackAction("CANCEL_ACTION", kScreen, {});
  // The scan stops before the question is answered. That is why "no" cannot simply close the
  // pop-up: it has to call startPairing to resume.
  ConnectivityManager::shared().stopTelehealthScan();
  LogManager::addLog("", "Pairing Cancelled");
  showAlertWithTag("legacy_cancel_pairing_message", "def_yes", "def_no", kCancelOrRefusedTag);
}

void TeleHealthPairingViewController::showAlertWithTag(const std::string& message,
                                                       const std::string& positiveKey,
                                                       const std::string& negativeKey,
                                                       int tag) {
  showTaggedPairingAlert(alertDelegateOf(*this), shouldAutorotate(), message, positiveKey,
                         negativeKey, tag);
}

void TeleHealthPairingViewController::leave() {
  // The pop also runs viewWillDisappear, which enables the swipe gesture and resets the
  // connectivity mode.
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

// --- Pop-up answers ---

void TeleHealthPairingViewController::positiveButtonActionInView(CustomAlertView& view) {
  switch (view.tag()) {
    case kBluetoothUnauthorizedTag:
      if (viewType == PairingViewType::migrateTDUser)
        platform::UserDefaults::standard()->setBool(false, "migrationForTDUser");
      openAppSettings();
      return;
    // The Bluetooth and the not-found pop-ups can share this tag because a positive answer means
    // the same for both: scan again.
    case kBluetoothOffOrNotFoundTag:
      track("TELEHEALTH_DEVICE_RESTART_PAIRING_ACTION");
      LogManager::addLog("", "Restart Pairing - " + model().displayName);
      startPairing();
      return;
    // Reached by "yes" to the cancel question and by OK on a refused registration.
    case kCancelOrRefusedTag:
      track("TELEHEALTH_DEVICE_CANCEL_PAIRING_ACTION");
      LogManager::addLog("", "Cancel Pairing - " + model().displayName);
      leave();
      return;
    default:
      return;
  }
}

void TeleHealthPairingViewController::destructiveButtonActionInView(CustomAlertView& view) {
  // The negative answer has opposite effects for the two tags: "Cancel" on the not-found pop-up
  // leaves, while "no" on the cancel question resumes pairing. A tag of 51 matches neither branch,
  // so the screen stays as it is.
  if (view.tag() == kBluetoothOffOrNotFoundTag) {
    track("TELEHEALTH_DEVICE_CANCEL_PAIRING_ACTION");
    leave();
  } else if (view.tag() == kCancelOrRefusedTag) {
    track("TELEHEALTH_DEVICE_CANCEL_PAIRING_ACTION");
    startPairing();
  }
}

void TeleHealthPairingViewController::closeButtonActionInView(CustomAlertView& view) {
  // Closing acts like the negative answer for both tags, so dismissing the cancel question also
  // starts the scan again, which cancelPairButtonPressed had stopped.
  if (view.tag() == kBluetoothOffOrNotFoundTag) {
    track("TELEHEALTH_DEVICE_NOT_FOUND_ACTION");
    leave();
  } else if (view.tag() == kCancelOrRefusedTag) {
    track("TELEHEALTH_DEVICE_CANCEL_PAIRING_ACTION");
    startPairing();
  }
}

// This delegate's answers carry no view and therefore no tag: positive always restarts the scan,
// while the destructive and close answers both leave.
void TeleHealthPairingViewController::positiveButtonAction() {
  startPairing();
}

void TeleHealthPairingViewController::destructiveButtonAction() {
  leave();
}

void TeleHealthPairingViewController::closeButtonAction() {
  leave();
}

}  // namespace vantaline
