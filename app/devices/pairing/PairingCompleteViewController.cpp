/*
 * Shows the result of a pairing attempt for the selected device model and routes the user onward
 * according to the view type. viewDidLoad builds the views and setupUI fills them for success, for
 * failure or for a missing model, so the model, view type and result have to be set before the
 * view loads. The main button runs through proceedActionButtonPressed to continueAfterPairing
 * after a success, or back to an earlier screen otherwise; the right bar button takes the skip
 * path. For some watch owners a cloud opt-in offer replaces the content in place before the flow
 * goes on.
 */
#include "devices/pairing/PairingCompleteViewController.h"
#include "platform/location/LocationManager.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
#include "devices/catalogue/CatalogueScreens.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StackView.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "settings/YouTubeSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/ViewManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/UnderlinedTitle.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace pairingcomplete {

constexpr const char* kScreen = "PAIRING_COMPLETE_SCREEN";
// A counter kept in the user defaults, so it outlives this screen. setupSuccess sets it to 0,
// viewWillDisappear adds 1, and setupFailure and skipButtonAction read it; changing the key or one
// of these places affects the others.
constexpr const char* kErrorCount = "errorPairingDeviceCount";

platform::UserDefaults& defaults() {
  return *platform::UserDefaults::standard();
}

// Stores a one-way marker: nothing here sets such a flag back to false. The write is synchronized
// at once, and the callers set the flags before they switch screens.
void setFlag(const char* key) {
  defaults().setBool(true, key);
  defaults().synchronize();
}

// The success message with each AFib placeholder drawn as the named inline icon, at the icon's
// own size (the small fixed size of the inline clock would shrink the badge out of reading).
void showAfibTitle(platform::ui::Label& label, const std::string& text, const std::string& icon) {
  if (text.find("PLACEHOLDER_AFIB") == std::string::npos) {
    label.setText(text);
    return;
  }
  label.setAttributedText(
      imageAttributedString(text, {"PLACEHOLDER_AFIB"}, {icon}, true, 0, {}, true));
}

// The sound thermometer of the whole catalogue (the primary entry of category 19), whatever the
// region lists; none when the catalogue has none.
std::optional<PairDeviceModel> catalogueThermometer() {
  for (const auto& entry : ConnectedDeviceManager::shared().completeDeviceConfigList()) {
    const platform::Dictionary* model = entry.asDictionary();
    if (!model)
      continue;
    // Both fields are type-checked before they are converted, so an entry without a category or
    // with an isPrimary that is not a boolean is passed over instead of being misread. The first
    // entry that passes ends the search.
    const platform::Value category = model->get("category");
    const platform::Value primary = model->get("isPrimary");
    if (!category.isInteger() || category.longLongValue() != 19 || !primary.isBool() ||
        !primary.boolValue())
      continue;
    return PairDeviceModel(*model, PairDeviceModel::deviceName(*model, false));
  }
  return std::nullopt;
}

}  // namespace pairingcomplete

namespace pcs = pairingcomplete;
using platform::graphics::Color;

// False without a model, so callers may ask before they have checked selectedDeviceModel. Set-up,
// the main button and the continuation all branch on this answer.
bool PairingCompleteViewController::isThermometer() const {
  return selectedDeviceModel &&
         ConnectedDeviceManager::shared().isThermometerModel("", selectedDeviceModel->identifier);
}

// True for the group key 6 together with the included group "2". The group key is compared as a
// number and the included group as text. A key that std::stoll can't read or that overflows
// throws, and the catch turns this into "not an oximeter".
bool PairingCompleteViewController::isPulseOximeter() const {
  if (!selectedDeviceModel)
    return false;
  try {
    return std::stoll(selectedDeviceModel->deviceGroupIDKey) == 6 &&
           selectedDeviceModel->deviceGroupIncludedGroupIDKey == "2";
  } catch (const std::exception&) {
    return false;
  }
}

// False without a model. The answer depends on the model's category, not on the single model.
bool PairingCompleteViewController::isPairingVideoAvailable() const {
  return selectedDeviceModel &&
         YouTubeSettingsManager::shared().isPairingVideoAvailable(selectedDeviceModel->category);
}

// Gives the position, counted from 0, of the device that directly follows this one in the remote
// monitoring list, provided that it is still unpaired. With the list A, B, C and this device B at
// position 1, the result is 2 if C is unpaired. It is empty if C is already paired, even when A is
// not, and also when this device is the last one or isn't in the list.
std::optional<int> PairingCompleteViewController::nextRemoteMonitoringDevice() const {
  if (!selectedDeviceModel)
    return std::nullopt;
  auto& devices = ConnectedDeviceManager::shared();
  const auto unpaired = devices.unpairedRPMDeviceIdentifiers();
  if (unpaired.empty())
    return std::nullopt;
  const auto all = devices.rpmDeviceIdentifiers();
  auto at = std::find(all.begin(), all.end(), selectedDeviceModel->identifier);
  if (at == all.end() || at + 1 == all.end())
    return std::nullopt;
  if (std::find(unpaired.begin(), unpaired.end(), *(at + 1)) == unpaired.end())
    return std::nullopt;
  return static_cast<int>(at - all.begin()) + 1;
}

// --- Set-up ---

void PairingCompleteViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(Color::whiteColor());
  // The views have to exist before setupUI runs at the end of this method, because setupUI and the
  // set-up methods it calls write to them without a null check.
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  tipLabel = std::make_shared<platform::ui::Label>();
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  // The model's picture keeps its proportions in the space below the texts.
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  nextButton = std::make_shared<platform::ui::Button>();
  nextButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  nextButton->setTitleColor(Color::whiteColor());
  bottomLinkButton = std::make_shared<CustomAddOrEditButton>();
  bottomLinkButton->setIsAdd(false);
  agreeCloudOptInButton = std::make_shared<DayGreenNightBlueButton>();
  disagreeCloudOptInButton = std::make_shared<DayBlackNightWhiteTextColorButton>();
  nonCloudUserButtonStackView = std::make_shared<platform::ui::StackView>();
  nonCloudUserButtonStackView->axis = platform::ui::LayoutConstraintAxis::vertical;
  nonCloudUserButtonStackView->distribution = platform::ui::StackViewDistribution::fillEqually;
  nonCloudUserButtonStackView->spacing = 12;
  nonCloudUserButtonStackView->addArrangedSubview(agreeCloudOptInButton);
  nonCloudUserButtonStackView->addArrangedSubview(disagreeCloudOptInButton);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleLabel, descriptionLabel, tipLabel,
                                                        deviceImageView, bottomLinkButton,
                                                        nextButton, nonCloudUserButtonStackView})
    view()->addSubview(child);
  // The screen holds its buttons and the buttons hold these handlers. A strong pointer in a
  // handler would close that circle and keep the screen alive for good; with the weak one, a tap
  // that comes after the screen is gone does nothing.
  std::weak_ptr<PairingCompleteViewController> weak = sharedOf(*this);
  nextButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control& sender) {
        if (auto screen = weak.lock())
          screen->proceedActionButtonPressed(static_cast<platform::ui::Button&>(sender));
      },
      "proceedActionButtonPressed:");
  bottomLinkButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->bottomLinkButtonAction();
      },
      "bottomLinkButtonAction:");
  agreeCloudOptInButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->agreeCloudOptInButtonClicked();
      },
      "agreeCloudOptInButtonClicked:");
  disagreeCloudOptInButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->disagreeCloudOptInButtonClicked();
      },
      "disagreeCloudOptInButtonClicked:");

  // Without a model both tests fail and the general pairing title is set here; setupUI then
  // replaces it with the unsuccessful thermometer title. The order matters for that reason:
  // setupUI has to come after this choice.
  if (isThermometer())
    setTitle(localized(isSuccessfulPairing ? "thermometer_successfully_connected_title"
                                           : "thermometer_unsuccessful_title"));
  else if (selectedDeviceModel && selectedDeviceModel->deviceSeries == "ppw")
    setTitle(Utilities::formatted(localized("about_your_device"),
                                  {nameInSentence(selectedDeviceModel->displayName)}));
  else
    setTitle(localized("device_selection_device_pairing"));
  navigationItem().hidesBackButton = true;
  setupUI();
  if (UserProfileManager::hasPairedKorvaneWatch(true))
    replanRemindersForWatch();
}

// The pending notifications are removed before the new plan is made; in the other order the
// removal would hit the freshly planned ones too.
void PairingCompleteViewController::replanRemindersForWatch() {
  ReminderManager::removeAllPendingReminderNotifications();
  ReminderDataManager::replanAllReminderNotifications();
  // The watch delivers the switched-on medication times: the phone keeps only the others.
  MedicationManager::shared().checkPendingReminders();
}

void PairingCompleteViewController::setupUI() {
  nonCloudUserButtonStackView->setHidden(true);
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  descriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  setCornerRadius(*nextButton, 4);
  disagreeCloudOptInButton->titleLabel()->adjustsFontSizeToFitWidth = true;
  // This comes before the branches on model and result, so the EKG flow gets its Cancel button in
  // each of them. setupFailure therefore has no case for this view type, and the branch without a
  // model leaves it out as well.
  if (viewType == PairingViewType::ekgAdd)
    addRightBarButton("def_cancel");
  if (!selectedDeviceModel) {
    // Only the thermometer's set-up comes here without a model (a region whose device list has
    // no thermometer): nothing was set up. The screen says so, without a picture, and its button
    // goes back to try again.
    // The thermometer of the whole catalogue gives the reason and the picture; Connect again goes
    // back one screen and Cancel leaves the flow.
    setTitle(localized("thermometer_unsuccessful_title"));
    titleLabel->setText(localized("def_pairing_unsuccessful"));
    nextButton->setTitle(localized("def_connect_again"));
    bottomLinkButton->setHidden(true);
    if (auto thermometer = pcs::catalogueThermometer()) {
      descriptionLabel->setText(thermometer->pairingErrorMessage);
      deviceImageView->setImage(thermometer->resultImage(false));
    } else {
      deviceImageView->setHidden(true);
    }
    if (viewType != PairingViewType::ekgAdd)
      addRightBarButton("def_cancel");
    return;
  }
  // From here on the model is present. setupSuccess and setupFailure rely on this and dereference
  // it without a check of their own.
  if (isSuccessfulPairing)
    setupSuccess();
  else
    setupFailure();
}

// The key sets only the title. Skip and Cancel both run skipButtonAction, which decides by view
// type what leaving means.
void PairingCompleteViewController::addRightBarButton(const std::string& key) {
  std::weak_ptr<PairingCompleteViewController> weak = sharedOf(*this);
  auto item = barButtonItem(localized(key), fontNamed("Lato-Regular", 15),
                            colorFromHexString("#0A1F44", 1), [weak] {
                              if (auto screen = weak.lock())
                                screen->skipButtonAction();
                            });
  navigationItem().setRightBarButtonItem(item);
}

void PairingCompleteViewController::setupSuccess() {
  const PairDeviceModel& model = *selectedDeviceModel;
  // A beacon device transfers in the background only with location access: ask unless it is
  // granted already or the user has refused it.
  if (connectedDevice && !connectedDevice->proximityUUID().empty()) {
    using platform::location::AuthorizationStatus;
    const AuthorizationStatus status = locationAuthorizationStatus();
    if (status != AuthorizationStatus::authorizedAlways &&
        status != AuthorizationStatus::authorizedWhenInUse && status != AuthorizationStatus::denied)
      showLocationPermission(static_cast<int>(viewType));
  }
  // A thermometer shows its success message in the description and leaves the title empty, while
  // the other devices show the message as title and a tip below it. setupFailure empties the title
  // for a thermometer in the same way.
  if (isThermometer()) {
    titleLabel->setText("");
    descriptionLabel->setText(localized(model.pairingSuccessMessage));
  } else {
    pcs::showAfibTitle(*titleLabel, localized(model.pairingSuccessMessage), "AfibTextIcon");
    descriptionLabel->setText(localized(model.pairingSuccessTipMessage));
  }
  descriptionLabel->setHidden(false);
  deviceImageView->setImage(model.resultImage(true));
  // The title announces where continueAfterPairing will go, so the two switches have to be changed
  // together. For example, an added scale of the 530 or 531 kind is titled for the weight
  // filtering set-up, which is the screen that the add case there opens. A view type without a
  // case leaves this empty and the button title untouched.
  std::optional<std::string> next;
  const bool hasNextRemote = nextRemoteMonitoringDevice().has_value();
  switch (viewType) {
    case PairingViewType::add:
    case PairingViewType::edit:
      next = model.isScale530Or531() ? "weight_filtering_setup_button_text" : "def_got_it_label";
      break;
    case PairingViewType::migrateTDUser: {
      // A missing list and an empty one both mean that no device is left to migrate.
      // continueAfterPairing and continueTDUserMigration ask again when the user goes on, since
      // the answer can have changed by then.
      auto legacy = ConnectedDeviceManager::shared().legacyDevicesToMigrate();
      next = legacy && !legacy->empty() ? "td_device_test_next" : "def_goto_dashboard";
      break;
    }
    case PairingViewType::halvernAdd:
      next = hasNextRemote ? "halvern_continue_pairing" : "def_goto_dashboard";
      break;
    case PairingViewType::halvernEdit:
      next = hasNextRemote ? "halvern_continue_pairing" : "def_got_it_label";
      break;
    case PairingViewType::ekgAdd:
      next = "record_new_ekg";
      break;
    case PairingViewType::dashboard:
      next = isPulseOximeter() ? "oximeter_start_recording_label"
                               : "thermometer_record_your_temperature_label";
      break;
    default:
      break;
  }
  if (next)
    nextButton->setTitle(localized(*next));
  // Thermometers and these scales are left out here; when the paired device is itself a watch,
  // startKorvaneWatchTransfers returns without starting a transfer.
  if (!isThermometer() && !model.isScale530Or531())
    startKorvaneWatchTransfers();
  // After a success the link is about atrial fibrillation and shows for the "ppw" series alone,
  // the same series that bottomLinkButtonAction tests before it opens the education screen.
  bottomLinkButton->setEditTitle("learn_more_atrial_fibrillation");
  bottomLinkButton->setShowUnderline(false);
  bottomLinkButton->setHidden(model.deviceSeries != "ppw");
  pcs::defaults().setInteger(0, pcs::kErrorCount);
}

void PairingCompleteViewController::setupFailure() {
  const PairDeviceModel& model = *selectedDeviceModel;
  if (isThermometer()) {
    titleLabel->setText("");
    // "Connect again" stands for one step back: proceedActionButtonPressed pops a single screen
    // for a thermometer. The other devices get "Restart pairing", which goes back to the start of
    // their instructions.
    nextButton->setTitle(localized("def_connect_again"));
  } else {
    titleLabel->setText(localized("def_pairing_unsuccessful"));
    nextButton->setTitle(localized("pairing_restart_pairing"));
    bottomLinkButton->setEditTitle("watch_video_trouble_title");
    if (isPairingVideoAvailable())
      bottomLinkButton->setHidden(false);
    else
      bottomLinkButton->setHidden(pcs::defaults().integerForKey(pcs::kErrorCount) > 0);
  }
  // The failure's picture, not the success's tick under "Pairing unsuccessful".
  deviceImageView->setImage(model.resultImage(false));
  descriptionLabel->setText(localized(model.pairingErrorMessage));
  // The view types that go on to something else offer Skip, while an edit offers Cancel. The EKG
  // flow already has its button from setupUI, and the dashboard flow gets none.
  switch (viewType) {
    case PairingViewType::add:
    case PairingViewType::migrateTDUser:
    case PairingViewType::halvernAdd:
    case PairingViewType::halvernEdit:
      addRightBarButton("def_skip");
      break;
    case PairingViewType::edit:
      addRightBarButton("def_cancel");
      break;
    default:
      break;
  }
}

void PairingCompleteViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  spaceConstraint = padHorizontalMargin(0.67, 0);
  const auto size = view()->bounds().size;
  const double side = spaceConstraint + 16;
  const double width = size.width - 2 * side;
  double y = view()->safeAreaInsets().top + 24;
  titleLabel->setFrame({side, y, width, 80});
  y += 88;
  descriptionLabel->setFrame({side, y, width, 88});
  y += 96;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  // Both button groups end 24 points above the safe area: the single button is 48 high and starts
  // at 72, the stack is 108 high and starts at 132. The 108 are two buttons of 48 and the stack's
  // spacing of 12, so a change of one number needs the others adjusted.
  nextButton->setFrame({side, bottom - 72, width, 48});
  nonCloudUserButtonStackView->setFrame({side, bottom - 132, width, 108});
  // The picture takes the room the buttons and the link below it leave (less on a small phone),
  // so that the link stays above the buttons where a finger reaches it.
  const double controlsTop = nonCloudUserButtonStackView->isHidden() ? bottom - 72 : bottom - 132;
  // The 48 reserved for a visible link are its height of 32 and the gap of 16 above it.
  const double link = bottomLinkButton->isHidden() ? 0 : 48;
  // Example: height 480, top inset 20, no bottom inset, link shown, single button. The texts end
  // so that y is 228, the controls start at 408, and the picture gets 408 - 16 - 48 - 228 = 116.
  // The link then lies from 360 to 392, 16 above the button. At height 667 the same sum gives 303
  // and is cut to 220. The lower bound of 0 keeps the height from going negative on a very short
  // view.
  const double picture = std::clamp(controlsTop - 16 - link - y, 0.0, 220.0);
  deviceImageView->setFrame({side, y, width, picture});
  y += picture + 16;
  bottomLinkButton->setFrame({side, y, width, 32});
}

void PairingCompleteViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Pair mode lasts as long as the screen is showing: viewWillDisappear sets the mode to unknown,
  // also when another screen is merely pushed on top, and coming back sets pair mode again.
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::pair, true);
}

void PairingCompleteViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
  pcs::defaults().setInteger(pcs::defaults().integerForKey(pcs::kErrorCount) + 1, pcs::kErrorCount);
}

void PairingCompleteViewController::startKorvaneWatchTransfers() {
  // Nothing to do when the device just handled is a watch itself, or when there is no model to
  // tell.
  if (!selectedDeviceModel ||
      isWatchIncludedGroup(selectedDeviceModel->deviceGroupIncludedGroupIDKey))
    return;
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    LogManager::addLog("", "Watch transfers: the database could not be opened");
    return;
  }
  // For each of the three groups at most one transfer is started, for the first watch in the list.
  // A failed query and an empty list are both passed over, so one group without a watch doesn't
  // keep the next from being tried.
  for (const char* group : {"336", "592", "80"}) {
    auto watches = ConnectedDevice::pairedDevices(group, "0", 1, true, **database);
    if (watches && !watches->empty())
      ConnectivityManager::shared().startDataTransfer(false, watches->front(), false, false);
  }
}

// --- Skip, help video, restart ---

void PairingCompleteViewController::skipButtonAction() {
  // Runs for Skip and Cancel alike. The transfers are started before any branch leaves the screen,
  // and the Halvern and migration flows are handled before the video question, so that their users
  // go straight on to the next device.
  WQAnalytics::shared().trackAction("PAIRING_COMPLETE_SKIP_ACTION", pcs::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  startKorvaneWatchTransfers();
  if (viewType == PairingViewType::halvernAdd || viewType == PairingViewType::halvernEdit) {
    continueHalvernPairing();
    return;
  }
  if (viewType == PairingViewType::migrateTDUser) {
    continueTDUserMigration();
    return;
  }
  if (isPairingVideoAvailable() && pcs::defaults().integerForKey(pcs::kErrorCount) > 0)
    showWatchVideoPopup();
  else
    finishSkip();
}

// The actual leaving, reached directly or from the pop-up's skip button. Adding a device ends on a
// new dashboard root, since there may be no earlier screen worth returning to; the other view
// types close the presented flow.
void PairingCompleteViewController::finishSkip() {
  if (!pcs::defaults().boolForKey("devicePairingNotificationSent") && isPairingVideoAvailable() &&
      selectedDeviceModel)
    WQNotifications::shared().scheduleDevicePairingNotification(selectedDeviceModel->name);
  if (viewType == PairingViewType::add) {
    ViewManager::shared().refreshAvailableTabs(false);
    showDashboardAsRoot();
    return;
  }
  dismiss(true);
}

void PairingCompleteViewController::continueHalvernPairing() {
  // The list is opened at the next unpaired device. Only when there is none does the view type
  // matter: an edit closes the flow, an add goes to the dashboard.
  if (auto next = nextRemoteMonitoringDevice()) {
    showHalvernDevicesList(PairingFromView::SignIn, viewType, *next);
    return;
  }
  if (viewType == PairingViewType::halvernEdit) {
    dismiss(true);
    return;
  }
  pcs::setFlag("isPairFlowToDashboard");
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

void PairingCompleteViewController::continueTDUserMigration() {
  auto& devices = ConnectedDeviceManager::shared();
  // The skipped device is recorded before the list of devices left to migrate is read. Read first,
  // the list would be drawn up without knowledge of this skip, and the decision below would rest
  // on it.
  if (migratedTDDevice)
    devices.skippedMigratedDevices.push_back(migratedTDDevice->deviceLocalName());
  auto legacy = devices.legacyDevicesToMigrate();
  if (legacy && !legacy->empty()) {
    showMigratedDevicesList();
    return;
  }
  pcs::setFlag("isPairFlowToDashboard");
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

void PairingCompleteViewController::showWatchVideoPopup() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("watch_video_pop_up_message"), localized("watch_video_button_title"),
                   localized("def_skip"), CustomAlertButtons::positiveAndDestructive, std::nullopt,
                   std::nullopt, localized("def_pairing_unsuccessful"), false);
  alert->popupConfig.shouldAutorotate = true;
  // The pop-up's answers come back through positiveButtonActionInView and
  // destructiveButtonActionInView, so the choice isn't known yet when this method returns.
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Opening the video doesn't leave the screen. The user finds the failed result again afterwards
// and can restart or skip.
void PairingCompleteViewController::positiveButtonActionInView(CustomAlertView&) {
  WQAnalytics::shared().trackAction("WATCH_PAIRING_VIDEO_ACTION", pcs::kScreen, {});
  YouTubeSettingsManager::shared().openDevicePairingVideo();
}

void PairingCompleteViewController::destructiveButtonActionInView(CustomAlertView&) {
  // Calls finishSkip and not skipButtonAction: the counter is still above 0 at this point, so the
  // latter would put up the same pop-up again.
  finishSkip();
}

void PairingCompleteViewController::bottomLinkButtonAction() {
  if (selectedDeviceModel && selectedDeviceModel->deviceSeries == "ppw") {
    auto screen =
        pairingScreen<BaseViewController>("HeartEducation", "AfibLearnMoreViewController");
    if (auto* navigation = navigationController(); navigation && screen)
      navigation->pushViewController(screen, true);
    return;
  }
  WQAnalytics::shared().trackAction("WATCH_PAIRING_VIDEO_ACTION", pcs::kScreen, {});
  YouTubeSettingsManager::shared().openDevicePairingVideo();
}

void PairingCompleteViewController::proceedActionButtonPressed(platform::ui::Button& sender) {
  // Without a model there is nothing to restart or continue, and the code below dereferences the
  // model. The button goes back one screen to the set-up that led here.
  if (!selectedDeviceModel) {
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
    return;
  }
  if (isSuccessfulPairing) {
    // A full-offline user goes straight on and never reaches the cloud offer.
    if (UserProfileManager::isFullOfflineUser()) {
      continueAfterPairing(false);
      return;
    }
    // The feature may be absent; a null result counts as not being a cloud user. The offer also
    // needs the add or edit flow and a Korvane watch. With an added watch and the feature disabled
    // the offer shows, while in the migration flow the same watch goes straight on.
    auto cloud = FeatureManager::shared().feature<CloudUser>();
    const bool cloudUser = cloud && cloud->isEnabled();
    const bool offer = !cloudUser &&
                       (viewType == PairingViewType::add || viewType == PairingViewType::edit) &&
                       selectedDeviceModel && selectedDeviceModel->isKorvaneWatch();
    if (offer)
      showCloudOptInOffer();
    else
      continueAfterPairing(false);
    if (selectedDeviceModel)
      deviceRepairViewModel.resetFailureCount(selectedDeviceModel);
    return;
  }
  WQAnalytics::shared().trackAction("PAIRING_RESTART_ACTION", pcs::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  if (isThermometer()) {
    LogManager::addLog("Connect again for - " + selectedDeviceModel->displayName, "");
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
    return;
  }
  sender.setUserInteractionEnabled(false);
  restartPairing(ConnectivityManager::shared().isSyncingStatus(), sender);
}

void PairingCompleteViewController::restartPairing(bool isTransferRunning,
                                                   platform::ui::Button& sender) {
  sender.setUserInteractionEnabled(true);
  // While readings are being transferred the restart is refused with a message and the screen
  // stays as it is; the user has to press again once the transfer is done.
  if (isTransferRunning) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  LogManager::addLog(
      "Restart pairing for - " + (selectedDeviceModel ? selectedDeviceModel->displayName : ""), "");
  popToPairingStart();
}

void PairingCompleteViewController::popToPairingStart() {
  // Worked out before the pop and captured as a plain value, so the test doesn't need this screen,
  // which the pop removes. An oximeter goes back to its own instruction screen, other devices to
  // whichever of the three start screens is on the stack.
  const bool oximeter = isPulseOximeter();
  popToTopmost(navigationController(), [oximeter](platform::ui::ViewController& screen) {
    if (oximeter)
      return dynamic_cast<PulseOximeterPairingInstructionViewController*>(&screen) != nullptr;
    return dynamic_cast<PairingIntroViewController*>(&screen) ||
           dynamic_cast<OtherDevicesPairingInstructionViewController*>(&screen) ||
           dynamic_cast<TeleHealthInstructionsStep1ViewController*>(&screen);
  });
}

// --- Continuation ---

void PairingCompleteViewController::continueAfterPairing(bool afterCloudOptIn) {
  // The flag is true only when handleCloudOptInResponse calls after a successful upload; it sends
  // the add and edit flows to the profile tab instead of the dashboard or the plain dismissal.
  WQAnalytics::shared().trackAction("DEVICE_PAIRING_SUCCESS_GO_TO_ACTION", pcs::kScreen, {});
  pcs::defaults().removeObjectForKey("overViewDataOrderList");
  pcs::defaults().synchronize();
  if (!selectedDeviceModel)
    return;
  const PairDeviceModel& model = *selectedDeviceModel;
  // This group pair gets its usage instructions before the view type is looked at. This screen is
  // their delegate, and doneButtonClicked carries the flow on from there.
  if (model.deviceGroupIDKey == "0" && model.deviceGroupIncludedGroupIDKey == "632") {
    auto instructions = std::make_shared<DuskletUsageInstructionsViewController>();
    instructions->delegate = sharedOf(*this);
    if (auto* navigation = navigationController())
      navigation->pushViewController(instructions, true);
    return;
  }
  switch (viewType) {
    case PairingViewType::add:
      if (isThermometer())
        pcs::setFlag("showTemperatureTileAfterPairingSuccess");
      if (model.isScale530Or531()) {
        showWeightFilteringSetup();
      } else if (!afterCloudOptIn) {
        switchToDashboard(true);
      } else {
        ViewManager::shared().refreshAvailableTabs(false);
        showProfileTab();
      }
      return;
    case PairingViewType::edit:
      if (model.isScale530Or531()) {
        showWeightFilteringSetup();
      } else if (!afterCloudOptIn) {
        // Held weakly: if the screen has gone by the end of the dismissal, no notifications are
        // posted. The dashboard case below holds the screen strongly, because there the next step
        // has to follow.
        std::weak_ptr<PairingCompleteViewController> weak = sharedOf(*this);
        dismissThen(true, [weak] {
          if (auto screen = weak.lock())
            screen->postPairedNotifications();
        });
      } else {
        ViewManager::shared().refreshAvailableTabs(false);
        showProfileTab();
      }
      return;
    case PairingViewType::migrateTDUser: {
      auto legacy = ConnectedDeviceManager::shared().legacyDevicesToMigrate();
      if (legacy && !legacy->empty())
        showMigratedDevicesList();
      else
        switchToDashboard(false);
      return;
    }
    case PairingViewType::halvernAdd:
    // Both Halvern flows move to the next unpaired device first. With none left, an edit closes
    // and an add ends on the dashboard without notifications, the same split as in
    // continueHalvernPairing.
    case PairingViewType::halvernEdit:
      if (auto next = nextRemoteMonitoringDevice())
        showHalvernDevicesList(PairingFromView::SignIn, viewType, *next);
      else if (viewType == PairingViewType::halvernEdit)
        dismiss(true);
      else
        switchToDashboard(false);
      return;
    case PairingViewType::ekgAdd:
      showCombinedMonitorRecording();
      return;
    case PairingViewType::dashboard: {
      // The strong pointer keeps the screen alive after it has been dismissed, until the recording
      // step has been opened. That step is queued on the main queue, so it starts after the
      // dismissal's completion has returned and not from inside it.
      auto screen = sharedOf(*this);
      dismissThen(false, [screen] {
        platform::DispatchQueue::main()->async([screen] { screen->showNextRecordingStep(); });
      });
      return;
    }
    default:
      return;
  }
}

void PairingCompleteViewController::showCombinedMonitorRecording() {
  const auto models = EKGDeviceManager::shared().availableEKGDevices();
  // Either identifier is enough for a match, and the first match is taken. With no such model, no
  // navigation controller or no intro screen, the method returns and this screen stays.
  auto combined = std::find_if(models.begin(), models.end(), [](const EKGDeviceModel& model) {
    return model.identifier == "RQ-4410T-Z" || model.secondaryIdentifier == "RQ-4410T_E3";
  });
  auto* navigation = navigationController();
  if (combined == models.end() || !navigation)
    return;
  auto intro = pairingScreen<EKGVelmoDuetraIntroViewController>(
      "EKGRecording", "EKGVelmoDuetraIntroViewController");
  if (!intro)
    return;
  intro->selectDeviceElement = *combined;
  navigation->pushViewController(intro, true);
}

void PairingCompleteViewController::dismissThen(bool animated, std::function<void()> then) {
  dismiss(animated, std::move(then));
}

void PairingCompleteViewController::showWeightFilteringSetup() {
  auto screen =
      pairingScreen<WeightFilteringViewController>("Weight", "WeightFilteringViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  // The values are handed over before the push, because the push is what makes the new screen load
  // its view and read them. Without a connected device its view model keeps the one it has.
  screen->filteringFlow = FilteringFlow::onboardingFlow;
  screen->viewType = viewType;
  if (connectedDevice)
    screen->viewModel->connectedDevice = *connectedDevice;
  navigation->pushViewController(screen, true);
}

void PairingCompleteViewController::showNextRecordingStep() {
  // Any device that isn't an oximeter is taken for a thermometer, the same two-way choice that
  // setupSuccess makes for the button title in the dashboard flow.
  if (isPulseOximeter())
    showOxygenRecording();
  else
    showTemperatureReadingInstructions();
}

void PairingCompleteViewController::switchToDashboard(bool notify) {
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
  WQAnalytics::shared().updateUserProperties();
  pcs::setFlag("isPairFlowToDashboard");
  if (firstTimePair)
    pcs::setFlag("isNewDevicePairFlowToDashboard");
  // The flags are already stored at this point, but without a window there is no root to replace,
  // so the tabs are not refreshed and nothing is posted.
  if (!platform::ui::Application::shared().keyWindow())
    return;
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
  if (!notify)
    return;
  // The posts follow the flip, which this screen outlives only through this hold.
  auto screen = sharedOf(*this);
  // The delay is the flip time converted from seconds to whole milliseconds: 0.5 s would give 500,
  // and a fraction of a millisecond is dropped.
  platform::DispatchQueue::main()->asyncAfter(
      platform::DispatchTime::now() +
          std::chrono::milliseconds(static_cast<int>(kDashboardFlipSeconds * 1000)),
      [screen] { screen->postPairedNotifications(); });
}

void PairingCompleteViewController::postPairedNotifications() {
  if (UserProfileManager::isFullOfflineUser())
    return;
  auto& center = platform::NotificationCenter::defaultCenter();
  // The paired notification carries the model and goes out for a first pairing only, ahead of the
  // second one, which is posted for every user who is not full-offline.
  if (firstTimePair)
    center.post(notificationname::devicePaired(),
                platform::Value(std::static_pointer_cast<platform::Object>(
                    std::make_shared<PairedDeviceModelObject>(selectedDeviceModel))));
  center.post(notificationname::scanDeviceForDataTransferFailed());
}

void PairingCompleteViewController::doneButtonClicked() {
  // Takes the same routes as the add and edit cases of continueAfterPairing without a cloud
  // opt-in: dashboard with notifications, or dismissal followed by the notifications.
  if (viewType == PairingViewType::add) {
    switchToDashboard(true);
  } else if (viewType == PairingViewType::edit) {
    std::weak_ptr<PairingCompleteViewController> weak = sharedOf(*this);
    dismissThen(true, [weak] {
      if (auto screen = weak.lock())
        screen->postPairedNotifications();
    });
  }
}

// --- Cloud opt-in offer ---

void PairingCompleteViewController::showCloudOptInOffer() {
  // Turns the result screen itself into the offer instead of pushing another one. The caller has
  // made sure that there is a model, which is dereferenced here.
  descriptionLabel->setText(localized("kv_pairing_cloud_benefits_screen_description"));
  deviceImageView->setImage(selectedDeviceModel->resultImage(true));
  pcs::showAfibTitle(*titleLabel, localized(selectedDeviceModel->pairingSuccessMessage),
                     "AfibDetection");
  agreeCloudOptInButton->setTitle(localized("kv_pairing_cloud_benefits_screen_yes_button_text"));
  // The "no" reads as a link: its words underlined in the button's own font and colour.
  setUnderlinedTitle(*disagreeCloudOptInButton,
                     localized("kv_pairing_cloud_benefits_screen_no_button_text"));
  // The link and the main button give way to the two answers, so the flow can't go on until one of
  // them is chosen.
  bottomLinkButton->setHidden(true);
  nonCloudUserButtonStackView->setHidden(false);
  nextButton->setHidden(true);
  // The picture's room depends on which controls are visible. With the stack shown, the controls
  // start at 132 above the bottom instead of 72, so the frames have to be worked out again.
  view()->setNeedsLayout();
}

void PairingCompleteViewController::agreeCloudOptInButtonClicked() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that can't be created counts as no connection. The method returns before the loading
  // overlay goes up, and the offer stays on screen for another try.
  if (!monitor || !monitor->isReachable()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    showAlert(localized(found == codes.end() ? std::string() : found->second));
    return;
  }
  startLoadingIndicator();
  std::weak_ptr<PairingCompleteViewController> weak = sharedOf(*this);
  UserProfileManager::uploadProfile([weak](const platform::Dictionary& response) {
    // The response is captured by value and handled on the main queue, because the handler touches
    // views. Both steps hold the screen weakly, so an answer that arrives after the user has left
    // is dropped.
    platform::DispatchQueue::main()->async([weak, response] {
      if (auto screen = weak.lock())
        screen->handleCloudOptInResponse(response);
    });
  });
}

void PairingCompleteViewController::disagreeCloudOptInButtonClicked() {
  // Declining continues exactly as if the offer had not been made.
  continueAfterPairing(false);
}

void PairingCompleteViewController::handleCloudOptInResponse(const platform::Dictionary& response) {
  // Hidden first, whatever the answer is, because several paths below return early and would
  // otherwise leave the overlay covering the screen.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value* success = response.find("success");
  // Success needs a boolean true. A missing field or one of another type counts as a failure and
  // leads to the error message below.
  if (success && success->isBool() && success->boolValue()) {
    if (viewType == PairingViewType::edit) {
      ViewManager::shared().refreshAvailableTabs(false);
      showProfileTab();
      continueAfterPairing(true);
    } else if (viewType == PairingViewType::add) {
      ViewManager::shared().refreshAvailableTabs(false);
      continueAfterPairing(true);
    }
    return;
  }
  // After a failure the offer stays, so the user can agree again or decline. A response that
  // yields no text shows no alert at all.
  const std::string message = localizedErrorMessage(response).value_or("");
  if (message.empty())
    return;
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace vantaline
