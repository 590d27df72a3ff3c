/*
 * Runs one manual oximeter transfer for a screen. When the screen appears, the view model takes
 * ConnectivityManager's pairing and transfer delegate roles and starts the transfer; results come
 * back through those roles or as a sync-status notification, and both paths meet in the same
 * success and failure methods. The screen owns the view model, which holds the screen only weakly.
 * That link is set before the transfer starts and cleared when the screen goes away, so late
 * results can still be logged and uploaded but no longer touch the screen.
 */
#include "devices/oximeter/OxygenRecordingViewController.h"

#include <algorithm>
#include <cctype>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "base/VitalDataCategory.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "history/HistoryNotesServices.h"
#include "logging/LogManager.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "region/VitalsFeatureManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace oxygenrecording {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Gives up the two roles that startTransfer() took. It runs on success and on a transfer failure
// that has a text; a pairing failure leaves the roles in place.
void dropDelegateRoles() {
  auto& manager = ConnectivityManager::shared();
  manager.pairDelegateZKM.reset();
  manager.transferDelegate.reset();
}

// A null error becomes an empty text, which both failure callbacks take as nothing to report.
std::string errorText(const std::shared_ptr<velmo::ErrorInfo>& error) {
  return error ? error->toString() : std::string();
}

}  // namespace oxygenrecording

// --- View model

std::shared_ptr<OxygenRecordingViewModel> OxygenRecordingViewModel::create() {
  // The constructor is private, so make_shared cannot reach it. The observer is added here and not
  // in the constructor because it needs a weak pointer, which exists only once a shared_ptr owns
  // the model.
  auto model = std::shared_ptr<OxygenRecordingViewModel>(new OxygenRecordingViewModel());
  // A strong capture would let the registered observer keep the model alive, and the destructor
  // that removes the observer would never run.
  std::weak_ptr<OxygenRecordingViewModel> weak = model;
  model->syncObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::dataTransferSyncStatusNotifyAction(),
      [weak](const platform::Notification& notification) {
        if (auto self = weak.lock())
          self->onSyncStatus(notification);
      });
  return model;
}

OxygenRecordingViewModel::~OxygenRecordingViewModel() {
  platform::NotificationCenter::defaultCenter().removeObserver(syncObserver_);
}

// Called each time the screen appears. Without a paired oximeter it returns before touching the
// manager, and the screen keeps its connecting look.
void OxygenRecordingViewModel::startTransfer() {
  device = ConnectedDeviceManager::pairedPulseOximeter();
  if (!device)
    return;
  auto& manager = ConnectivityManager::shared();
  manager.pairDelegateZKM =
      std::static_pointer_cast<ZKMConnectivityManagerPairDelegate>(shared_from_this());
  manager.transferDelegate =
      std::static_pointer_cast<ConnectivityManagerTransferDelegate>(shared_from_this());
  // The mode is cleared before the device is checked, so an invalidated device leaves the manager
  // in unknown mode and not in the mode of an earlier task.
  manager.connectivityMode = ConnectionMode::unknown;
  if (device->isInvalidated())
    return;
  manager.connectivityMode = ConnectionMode::transfer;
  WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA", WQAnalytics::deviceProperties(&*device));
  manager.startManualTransfer(*device);
}

// The log line is written even when no screen is attached; only the changes to the screen need
// one.
void OxygenRecordingViewModel::onConnectionStateChange(int64_t state) {
  static const char* const words[] = {"Disconnected", "Connecting", "Connected", "Disconnecting"};
  // States count from 1 and the array from 0: state 3 reads words[2], "Connected", while 0 or 5
  // gives "Unknown".
  const char* word = state >= 1 && state <= 4 ? words[state - 1] : "Unknown";
  LogManager::addLog("Oxygen", std::string("Connection State ") + word);
  auto screen = delegate.lock();
  if (!screen)
    return;
  if (state == 2) {
    auto& shown = screen->recordingScreen();
    // From the connecting state on, the cancel button is gone. The labels need no change, as
    // viewDidLoad() already set the connecting look.
    shown.navigationItem().setRightBarButtonItem(nullptr);
    if (auto* navigation = shown.navigationController())
      navigation->updateNavigationBar();
  } else if (state == 3) {
    screen->showConnectedState();
  }
}

// True needs at least one name and no match with the oximeter's own, ignoring case. With the own
// name "abc", a report naming "ABC" and "xyz" gives false and one naming only "xyz" gives true. A
// report without names, or an unknown device, gives false, so the report is handled as this
// screen's.
bool OxygenRecordingViewModel::namesOnlyOtherDevices(const platform::Value& report) const {
  const auto* dictionary = report.asDictionary();
  if (!dictionary || !device)
    return false;
  const std::string own = oxygenrecording::lowercased(device->deviceLocalName());
  bool namesAny = false;
  // A device may be named under either section, so a match in one is enough to claim the report.
  for (const char* section : {"data", "error"}) {
    const auto* names = dictionary->get(section).asDictionary();
    if (!names)
      continue;
    for (const auto& key : names->keys()) {
      namesAny = true;
      if (oxygenrecording::lowercased(key) == own)
        return false;
    }
  }
  return namesAny;
}

// The notification's object is searched for names only when userInfo is not a dictionary. A report
// that passes the filter and has no filled "error" section counts as success.
void OxygenRecordingViewModel::onSyncStatus(const platform::Notification& notification) {
  // Another device's transfer (an automatic one, say) is not this screen's.
  if (namesOnlyOtherDevices(notification.userInfo) ||
      (!notification.userInfo.isDictionary() && namesOnlyOtherDevices(notification.object)))
    return;
  if (const auto* info = notification.userInfo.asDictionary()) {
    if (const auto* errors = info->get("error").asDictionary(); errors && !errors->empty()) {
      // Only the first entry is used, as one alert is enough to end the screen. The return below
      // keeps a report with errors from running on into the success path, even when the entry is
      // not an ErrorInfo.
      const auto first = errors->get(errors->keys().front());
      if (auto error = first.objectAs<velmo::ErrorInfo>())
        onTransferFailureForZKMWithError(error);
      return;
    }
  }
  onTransferSuccess();
}

// The steps before the screen check run even when the screen has gone, so the upload of the
// readings does not depend on it.
void OxygenRecordingViewModel::onTransferSuccess() {
  oxygenrecording::dropDelegateRoles();
  VitalsFeatureManager::shared().refreshAvailability(false);
  LogManager::addLog("Oxygen", "Oximeter transfer success");
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::bloodOxygen}, "POST");
  auto screen = delegate.lock();
  if (!screen)
    return;
  // The completion has its own weak pointer because viewWillDisappear() clears the delegate during
  // the dismissal. A watch transfer starts only if the screen still exists; the success
  // notification is posted either way.
  std::weak_ptr<OxygenRecordingViewModelDelegate> weakScreen = screen;
  screen->recordingScreen().dismiss(true, [weakScreen] {
    if (weakScreen.lock())
      BaseViewController::startWatchDataTransfer();
    platform::NotificationCenter::defaultCenter().post(notificationname::oxygenTransferSuccess());
  });
}

// Without a screen the failure is left in the log only, which both callers write first.
void OxygenRecordingViewModel::showFailure(const std::string& errorText) {
  if (auto screen = delegate.lock())
    screen->showErrorAlert(errorMessage(errorText));
}

// An error without text is dropped before anything changes: the roles stay, and there is no log
// line or alert.
void OxygenRecordingViewModel::onTransferFailureForZKMWithError(
    std::shared_ptr<velmo::ErrorInfo> error) {
  const std::string text = oxygenrecording::errorText(error);
  if (text.empty())
    return;
  oxygenrecording::dropDelegateRoles();
  LogManager::addLog("Oxygen", "Oximeter transfer failed with error:" + text);
  showFailure(text);
}

// Unlike a transfer failure, this keeps the delegate roles, so later callbacks of the manager can
// still arrive.
void OxygenRecordingViewModel::onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) {
  const std::string text = oxygenrecording::errorText(error);
  if (text.empty())
    return;
  LogManager::addLog("Oxygen", "Oximeter pairing failed with error:" + text);
  showFailure(text);
}

// Sorts the library's codes into three messages. "0x000000020000000E" is lowercased first and then
// matches the device-not-found pair; a text that matches no code gets the disconnected message.
std::string OxygenRecordingViewModel::errorMessage(const std::string& text) {
  // The library writes the code's hexadecimal digits in either case.
  const std::string errorText = oxygenrecording::lowercased(text);
  if (errorText == "0x0000000200000002")
    return localized("bluetooth_off_message");
  if (errorText == "0x0000000200000011" || errorText == "0x000000020000000e")
    return localized("pairing_device_not_found");
  return localized("oximeter_device_disconnected_error_message");
}

// --- Screen

OxygenRecordingViewController::OxygenRecordingViewController()
    : viewModel(OxygenRecordingViewModel::create()) {}

// The views are created without frames; viewWillLayoutSubviews() places them once the real bounds
// are known, so the 375 by 667 root is only a starting size.
void OxygenRecordingViewController::loadView() {
  using platform::ui::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  descriptionLabel->setTextAlignment(platform::ui::TextAlignment::center);
  descriptionLabel->setFont(appFont(FontStyle::regular, 17));
  descriptionLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  deviceRecordingInstructionImageView = std::make_shared<platform::ui::ImageView>();
  deviceRecordingInstructionImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  deviceStatusLabel = std::make_shared<platform::ui::Label>();
  deviceStatusLabel->setTextAlignment(platform::ui::TextAlignment::center);
  // The connection's state, in the text's ink: the app's blue would make it read as a link.
  deviceStatusLabel->setFont(appFont(FontStyle::bold, 17));
  deviceStatusLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           descriptionLabel, deviceRecordingInstructionImageView, deviceStatusLabel})
    root->addSubview(view);
  // Both start at 0 and are kept in the member so that each layout pass can give them the current
  // margin.
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 0),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 0)};
  setView(root);
}

void OxygenRecordingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpTitleView();
  showConnectingState();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  addCancelButton();
  // The manager's sync timer is stopped and dropped while the view loads, ahead of the manual
  // transfer that viewWillAppear() starts. Nothing in this class sets it again.
  auto& manager = ConnectivityManager::shared();
  if (manager.syncTimer && manager.syncTimer->isValid())
    manager.syncTimer->invalidate();
  if (manager.syncTimer)
    manager.syncTimer.reset();
}

void OxygenRecordingViewController::setUpTitleView() {
  auto title = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, 220, 44));
  title->setText(localized("oximeter_transfer_recording_toolbar_title"));
  // With the next line, a long translation may shrink to fit the 220-point label, down to half of
  // the 15-point font, which is 7.5.
  title->minimumScaleFactor = 0.5;
  title->adjustsFontSizeToFitWidth = true;
  title->setFont(appFont(FontStyle::regular, 15));
  title->setTextColor(colorFromHexString("#0A1F44", 1));
  title->setTextAlignment(platform::ui::TextAlignment::center);
  navigationItem().titleView = title;
}

// Set once when the view loads; it needs loadView() to have created the labels and the picture
// view.
void OxygenRecordingViewController::showConnectingState() {
  descriptionLabel->setText(localized("oximeter_reading_place_finger_message"));
  deviceRecordingInstructionImageView->setImage(
      platform::ui::imageNamed("OximeterDeviceRecordingConnecting"));
  deviceStatusLabel->setText(localized("def_connecting_label"));
}

void OxygenRecordingViewController::showConnectedState() {
  descriptionLabel->setText(localized("oximeter_device_connected_message"));
  deviceRecordingInstructionImageView->setImage(
      platform::ui::imageNamed("OximeterDeviceRecordingConnected"));
  deviceStatusLabel->setText(localized("def_connected_label"));
  // Removed here as well, so the connected look does not rely on a connecting report having come
  // first.
  navigationItem().setRightBarButtonItem(nullptr);
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
}

void OxygenRecordingViewController::addCancelButton() {
  // The screen owns its navigation item and so the button's closure; a strong capture would be a
  // cycle that keeps the screen alive.
  std::weak_ptr<OxygenRecordingViewController> weak =
      std::dynamic_pointer_cast<OxygenRecordingViewController>(shared_from_this());
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto screen = weak.lock())
          screen->cancelAction();
      }));
}

void OxygenRecordingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The delegate is set before the transfer starts, because state changes and failures reported
  // during it are shown through this link.
  viewModel->delegate =
      std::dynamic_pointer_cast<OxygenRecordingViewController>(shared_from_this());
  viewModel->startTransfer();
}

void OxygenRecordingViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Cleared before the mode is reset, so that callbacks set off by the change find no screen to
  // update.
  viewModel->delegate.reset();
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
}

void OxygenRecordingViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  if (spaceConstraints)
    for (const auto& constraint : *spaceConstraints)
      constraint->setConstant(margin);
  using platform::ui::Rect;
  const auto bounds = view()->bounds();
  // With bounds 375 wide and a margin of 0, the texts are 327 wide from x 24 and the picture 295
  // wide from x 40. From top to bottom they span 40 to 120, 140 to 440 and 460 to 490.
  const double width = bounds.width() - 2 * margin;
  descriptionLabel->setFrame(Rect(margin + 24, 40, width - 48, 80));
  deviceRecordingInstructionImageView->setFrame(Rect(margin + 40, 140, width - 80, 300));
  deviceStatusLabel->setFrame(Rect(margin + 24, 460, width - 48, 30));
}

void OxygenRecordingViewController::showErrorAlert(const std::string& message) {
  auto alert = CustomAlertView::create();
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  // Both alert callbacks come back to this screen and close it in the same way, so a failed
  // transfer has no retry from here.
  alert->delegate = std::dynamic_pointer_cast<OxygenRecordingViewController>(shared_from_this());
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// The watch transfer waits until the dismissal has finished and is skipped if the screen no longer
// exists. Unlike the success path, no oxygenTransferSuccess is posted.
void OxygenRecordingViewController::closeAfterAlert() {
  std::weak_ptr<OxygenRecordingViewController> weak =
      std::dynamic_pointer_cast<OxygenRecordingViewController>(shared_from_this());
  dismiss(true, [weak] {
    if (weak.lock())
      startWatchDataTransfer();
  });
}

void OxygenRecordingViewController::positiveButtonActionInView(CustomAlertView&) {
  closeAfterAlert();
}

void OxygenRecordingViewController::closeButtonActionInView(CustomAlertView&) {
  closeAfterAlert();
}

// While the manager is syncing, the screen stays open and asks the user to wait. Otherwise it
// closes without starting a watch transfer, which the other ways of closing do.
void OxygenRecordingViewController::cancelAction() {
  if (ConnectivityManager::shared().isSyncingStatus()) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  dismiss(true);
}

}  // namespace vantaline
