/*
 * Sets up a thermometer from the microphone permission screen: the yes button checks the network,
 * then the microphone, then registers the device and pushes the pairing result. The view model
 * takes the device's data from ConnectedDeviceManager; for a full offline user it writes the
 * phone's database alone, otherwise it asks the cloud first and writes the phone after a
 * successful answer. Callbacks hold the screen weakly, so a registration under way finishes its
 * storing even when the screen has gone, and just the display steps are skipped.
 */
#include "devices/thermometer/EnablingYourThermometerDeviceViewController.h"

#include <algorithm>
#include <cctype>

#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/CrashReporter.h"
#include "logging/LogManager.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "sync/CloudDataManager.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/temperature/ThermometerMicrophone.h"

namespace vantaline {

namespace thermometersetup {

std::string lowercased(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A missing key or a value that is not a string gives an empty string, so callers need no check of
// their own.
std::string text(const platform::Dictionary& info, const char* key) {
  const auto& value = info.get(key);
  return value.isString() ? value.stringValue() : std::string();
}

void log(const std::string& line) {
  LogManager::addLog("", line);
  CrashReporter::shared().log(line);
}

}  // namespace thermometersetup

// Gives the app marker stored with the known device of this name. No device information, no
// database, no stored device or an empty marker each end in "TDM". The name is lowercased before
// the lookup, the same form registrationDetails() sends as "deviceLocalName".
std::string thermometerAppOriginMarker(const std::optional<platform::Dictionary>& deviceInfo) {
  if (!deviceInfo)
    return "TDM";
  const std::string name =
      thermometersetup::lowercased(thermometersetup::text(*deviceInfo, "deviceLocalName"));
  if (auto database = platform::db::Database::open())
    if (auto stored = ConnectedDevice::device(name, false, **database);
        stored && !stored->app().empty())
      return stored->app();
  return "TDM";
}

// --- View model

platform::Dictionary EnablingYourThermometerDeviceViewModel::registrationDetails() {
  using thermometersetup::lowercased;
  using thermometersetup::text;
  // Builds the dictionary for the cloud's save request. Without device information it is empty;
  // otherwise absent text fields are sent as empty strings, while "name" is left out altogether
  // when the manager has no thermometer model.
  auto& manager = ConnectedDeviceManager::shared();
  const auto info = manager.thermometerDeviceInfo();
  if (!info)
    return {};
  platform::Dictionary details;
  // Name and uuid are lowercased, while the model and serial fields keep their case.
  details.set("deviceLocalName", lowercased(text(*info, "deviceLocalName")));
  details.set("uuid", lowercased(text(*info, "uuid")));
  details.set("macAddress", "");
  details.set("isActive", platform::Value(int64_t{1}));
  details.set("modelName", text(*info, "modelName"));
  if (auto model = manager.thermometerDeviceModel())
    details.set("name", model->userDisplayName);
  details.set("deviceModel", text(*info, "deviceModel"));
  details.set("app", thermometerAppOriginMarker(info));
  details.set("deviceSerialID", text(*info, "deviceSerialID"));
  details.set("userSerialNumber", text(*info, "userSerialNumber"));
  // Matches storeOnPhone(), which also turns automatic sync off for a thermometer model.
  details.set("autoSync", platform::Value(int64_t{0}));
  details.set("deviceType", "iOS");
  details.set("userNumberList", platform::Array{platform::Value(int64_t{1})});
  return details;
}

// True means the row was written: missing device information, a database that does not open and a
// failed markUpdated each give false.
bool EnablingYourThermometerDeviceViewModel::storeOnPhone() {
  auto& manager = ConnectedDeviceManager::shared();
  const auto info = manager.thermometerDeviceInfo();
  if (!info)
    return false;
  ConnectedDevice device;
  device.update(info);
  // Has to follow update(), since the test reads the local name that update() takes from the
  // device information.
  if (manager.isThermometerModel(device.deviceLocalName(), ""))
    device.setAutoSync(0);
  auto database = platform::db::Database::open();
  return database && device.markUpdated(**database).has_value();
}

void EnablingYourThermometerDeviceViewModel::registerThermometer(
    const std::shared_ptr<EnablingYourThermometerDeviceViewController>& screen) {
  // The details are collected before the request, so the cloud gets the device as it was when the
  // user agreed. storeOnPhone() reads the manager again when it runs.
  const auto details = registrationDetails();
  std::weak_ptr<EnablingYourThermometerDeviceViewController> weak = screen;
  // The offline route runs entirely within this call, so the overlay must already be showing when
  // it starts.
  if (UserProfileManager::isFullOfflineUser()) {
    // Without device information nothing can be stored: the overlay ends with a failure.
    const bool stored = storeOnPhone();
    if (auto shown = weak.lock()) {
      shown->hideBusyOverlay();
      shown->showRegistrationResult(stored);
    }
    return;
  }
  thermometersetup::log("Save device to cloud");
  CloudDataManager::performDeviceRequest(
      DeviceRequestType(DeviceRequestType::Case::saveDevice, details),
      [weak](const platform::Dictionary& response) {
        // The answer is moved to the main queue because what follows touches the screen and the
        // manager.
        platform::DispatchQueue::main()->async([weak, response] {
          const auto& success = response.get("success");
          // Success needs a boolean true; a missing "success" or one of another type counts as
          // failure.
          bool result = success.isBool() && success.boolValue();
          if (result) {
            thermometersetup::log("Save device to cloud Status : true");
            // A device the phone could not store is not set up on it: the next reading would
            // find no thermometer, so the result is the failure.
            if (ConnectedDeviceManager::shared().thermometerDeviceInfo() && !storeOnPhone()) {
              thermometersetup::log("Save device on the phone failed");
              result = false;
            }
          }
          // Looked up after the storing, which therefore does not depend on the screen still being
          // there.
          if (auto shown = weak.lock()) {
            shown->hideBusyOverlay();
            shown->showRegistrationResult(result);
          }
        });
      });
}

// --- Screen

EnablingYourThermometerDeviceViewController::EnablingYourThermometerDeviceViewController()
    : viewModel(std::make_shared<EnablingYourThermometerDeviceViewModel>()) {}

void EnablingYourThermometerDeviceViewController::loadView() {
  using platform::ui::Rect;
  // The size is a starting value; labels and button get their frames in viewWillLayoutSubviews().
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto label = [&](double size, FontStyle style) {
    auto made = std::make_shared<platform::ui::Label>();
    made->setNumberOfLines(0);
    made->setTextAlignment(platform::ui::TextAlignment::center);
    made->setFont(appFont(style, size));
    made->setTextColor(colorFromHexString("#0A1F44", 1));
    root->addSubview(made);
    return made;
  };
  descriptionLabel = label(17, FontStyle::regular);
  allowAccesslabel = label(17, FontStyle::bold);
  yesBtn = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*yesBtn);
  // The button belongs to the screen's own view, so a strong capture in its action would form a
  // cycle and keep the screen alive.
  std::weak_ptr<EnablingYourThermometerDeviceViewController> weak = sharedOf(*this);
  yesBtn->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](platform::ui::Control&) {
    if (auto screen = weak.lock())
      screen->yesButtonAction();
  });
  root->addSubview(yesBtn);
  // Both start at 0 and receive the side margin at layout time.
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 0),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 0)};
  setView(root);
}

void EnablingYourThermometerDeviceViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = localized("thermometer_audio_permission_toolbar_title");
}

// Texts and bar buttons are set here, on each appearance, because they depend on viewType, which
// is assigned after the screen is created. Adding a device offers skip, the other view types offer
// cancel, and both run skipButtonAction().
void EnablingYourThermometerDeviceViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // For the dashboard type this method sets no back button.
  if (viewType != PairingViewType::dashboard)
    setBackButton();
  yesBtn->setTitle(localized("def_yes"));
  descriptionLabel->setText(
      replacingAppNamePlaceholder(localized("thermometer_audio_permission_title")));
  allowAccesslabel->setText(
      replacingAppNamePlaceholder(localized("thermometer_audio_permission_allow_access_label")));
  std::weak_ptr<EnablingYourThermometerDeviceViewController> weak = sharedOf(*this);
  const bool adding = viewType == PairingViewType::add;
  auto right = barButtonItem(localized(adding ? "def_skip" : "def_cancel"),
                             WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
                               if (auto screen = weak.lock())
                                 screen->skipButtonAction();
                             });
  if (adding)
    right->tintColor = colorFromHexString("#0A1F44", 1);
  navigationItem().setRightBarButtonItem(right);
  if (auto* navigation = navigationController()) {
    navigation->setNavigationBarHidden(false, false);
    navigation->updateNavigationBar();
  }
}

void EnablingYourThermometerDeviceViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  // The margin comes on top of a fixed 24 points on each side. With a view 375 wide, a margin of 0
  // gives items 327 wide from 24 to 351, and a margin of 50 gives 227 wide from 74 to 301.
  const double margin = padHorizontalMargin(0.67, 0);
  if (spaceConstraints)
    for (const auto& constraint : *spaceConstraints)
      constraint->setConstant(margin);
  using platform::ui::Rect;
  const double width = view()->bounds().width() - 2 * margin - 48;
  descriptionLabel->setFrame(Rect(margin + 24, 60, width, 100));
  allowAccesslabel->setFrame(Rect(margin + 24, 200, width, 60));
  yesBtn->setFrame(Rect(margin + 24, 300, width, 48));
}

void EnablingYourThermometerDeviceViewController::skipButtonAction() {
  // Recorded before the view type is looked at, so cancel and skip are tracked as the same action.
  // Without a selected model the property list is empty.
  WQAnalytics::shared().trackAction(
      "DEVICE_PAIRING_SKIP_ACTION", "DEVICE_PAIRING",
      selectedDeviceModel ? WQAnalytics::deviceModelProperties(selectedDeviceModel.get())
                          : WQAnalytics::PropertyList());
  // Outside the add flow the screen is simply dismissed. In the add flow the dashboard becomes the
  // root, after the available tabs are refreshed.
  if (viewType != PairingViewType::add) {
    dismiss(true);
    return;
  }
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

void EnablingYourThermometerDeviceViewController::yesButtonAction() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be created counts as no network. A full offline user passes either
  // way, since that registration does not use the cloud.
  if (!(monitor && monitor->isReachable()) && !UserProfileManager::isFullOfflineUser()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    // When the error code table lacks this entry the alert still appears, with an empty text.
    showAlert(found == codes.end() ? std::string() : localized(found->second));
    return;
  }
  std::weak_ptr<EnablingYourThermometerDeviceViewController> weak = sharedOf(*this);
  // The three callbacks lead, in order, to the registration, to the failure result and to the
  // alert that offers the app settings. The failure goes to the result screen directly; no overlay
  // has been started at that point.
  checkMicrophone({[weak] {
                     if (auto screen = weak.lock())
                       screen->startRegistration();
                   },
                   [weak] {
                     if (auto screen = weak.lock())
                       screen->showRegistrationResult(false);
                   },
                   [weak] {
                     if (auto screen = weak.lock())
                       showMicrophonePermissionAlert(screen, localized("dashboard_go_to_settings"),
                                                     screen->shouldAutorotate());
                   }});
}

void EnablingYourThermometerDeviceViewController::startRegistration() {
  // The indicator comes first because the offline route hides it before registerThermometer()
  // returns; in the reverse order it would stay on screen.
  startLoadingIndicator();
  viewModel->registerThermometer(sharedOf(*this));
}

void EnablingYourThermometerDeviceViewController::hideBusyOverlay() {
  // Called before showRegistrationResult() on both registration routes, so the overlay is gone
  // when the result is pushed.
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void EnablingYourThermometerDeviceViewController::positiveButtonActionInView(CustomAlertView&) {
  openAppSettings();
}

void EnablingYourThermometerDeviceViewController::showRegistrationResult(bool success) {
  std::weak_ptr<EnablingYourThermometerDeviceViewController> weak = sharedOf(*this);
  // Queued even when the caller is already on the main queue, so the push happens in a later turn,
  // after the caller has finished. The screen may be released in between, hence the second lock.
  platform::DispatchQueue::main()->async([weak, success] {
    auto screen = weak.lock();
    if (!screen)
      return;
    auto storyboard = platform::ui::Storyboard::named("Pairing");
    auto result = storyboard ? storyboard->instantiate<PairingCompleteViewController>(
                                   "PairingCompleteViewController")
                             : nullptr;
    auto* navigation = screen->navigationController();
    // Without the result screen or a navigation controller nothing is pushed and the user stays on
    // this screen, where yes can be pressed again.
    if (!result || !navigation)
      return;
    // Model, view type and outcome are handed over before the push, so they are in place when the
    // result screen loads and appears.
    result->selectedDeviceModel = screen->selectedDeviceModel;
    result->viewType = screen->viewType;
    result->isSuccessfulPairing = success;
    navigation->pushViewController(result, true);
  });
}

}  // namespace vantaline
