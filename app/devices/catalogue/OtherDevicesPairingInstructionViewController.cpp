#include "devices/catalogue/OtherDevicesPairingInstructionViewController.h"

#include <algorithm>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "devices/catalogue/CompatibleDevicesViewController.h"
#include "devices/catalogue/PairingFlowExit.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingScanViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "region/RegionSettingsManager.h"
#include "settings/YouTubeSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/ViewManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/DispatchOnMain.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

namespace vantaline {
namespace instructionscreen {

using platform::graphics::Color;

Color ink() {
  return *Color::fromHex("#0A1F44");
}

std::vector<std::string> localizedAll(const std::vector<std::string>& keys) {
  std::vector<std::string> texts;
  for (const auto& key : keys)
    texts.push_back(localized(key));
  return texts;
}

platform::graphics::AttributedString linkTitle(const std::string& key) {
  return platform::graphics::AttributedString(
      localized(key), {fontNamed("Lato-Bold", 15), *Color::fromHex("#0168B5")});
}

}  // namespace instructionscreen

namespace is = instructionscreen;

void setReadyToPairTitleView(BaseViewController& screen) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setText(localized("get_ready_to_pair_title"));
  label->setFont(fontNamed("Lato-Regular", 15));
  label->setTextColor(is::ink());
  label->minimumScaleFactor = 0.5;
  label->adjustsFontSizeToFitWidth = true;
  label->setFrame({0, 0, 220, 44});
  screen.navigationItem().titleView = label;
}

OtherDevicesPairingInstructionViewController::OtherDevicesPairingInstructionViewController()
    : OtherDevicesPairingInstructionViewController(
          {"device_pairing_instruction_zero", "device_pairing_instruction_one",
           "device_pairing_instruction_two", "device_pairing_instruction_three"}) {}

OtherDevicesPairingInstructionViewController::OtherDevicesPairingInstructionViewController(
    std::vector<std::string> instructionKeys)
    : personalDetails(PairingPersonalDetails::make()),
      instruction(is::localizedAll(instructionKeys)) {}

std::string OtherDevicesPairingInstructionViewController::screenName() const {
  return "OTHER_DEVICES_PAIRING_INSTRUCTION_SCREEN";
}

std::string OtherDevicesPairingInstructionViewController::skipScreenName() const {
  return screenName();
}

std::string OtherDevicesPairingInstructionViewController::findDeviceAction() const {
  return "NEED_HELP_FINDING_BUTTON_ACTION";
}

void OtherDevicesPairingInstructionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(is::Color::whiteColor());
  auto me =
      std::static_pointer_cast<OtherDevicesPairingInstructionViewController>(shared_from_this());
  std::weak_ptr<OtherDevicesPairingInstructionViewController> weak = me;
  findYourDeviceButton = std::make_shared<DayBlackNightWhiteTextColorButton>();
  pairTipLabel = std::make_shared<platform::ui::Label>();
  pairImageView = std::make_shared<platform::ui::ImageView>();
  pairImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  pairImageView->setImage(platform::ui::imageNamed("DevicePairingModeOn"));
  deviceView = std::make_shared<platform::ui::StackView>();
  deviceView->spacing = 16;
  deviceFrontImageView = std::make_shared<platform::ui::ImageView>();
  deviceBackImageView = std::make_shared<platform::ui::ImageView>();
  for (const auto& image : {deviceFrontImageView, deviceBackImageView}) {
    image->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    deviceView->addArrangedSubview(image);
  }
  nextButton = std::make_shared<platform::ui::Button>();
  nextButton->setBackgroundColor(*is::Color::fromHex("#0168B5"));
  nextButton->setTitleColor(is::Color::whiteColor());
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  nextButton->layer()->cornerRadius = 4;
  devicePairingVideosButton = std::make_shared<DayBlackNightWhiteTextColorButton>();
  onYourVELMODeviceLabel = std::make_shared<platform::ui::Label>();
  bluetoothOnWarningLabel = std::make_shared<platform::ui::Label>();
  bluetoothOnWarningLabel->setNumberOfLines(0);
  instructionWatchVideoFindDeviceStackView = std::make_shared<platform::ui::StackView>();
  instructionWatchVideoFindDeviceStackView->addArrangedSubview(devicePairingVideosButton);
  instructionsTableView = std::make_shared<platform::ui::TableView>();
  instructionsTableView->allowsSelection = false;
  instructionsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  instructionsTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           pairImageView, deviceView, findYourDeviceButton, pairTipLabel, onYourVELMODeviceLabel,
           instructionsTableView, instructionWatchVideoFindDeviceStackView, bluetoothOnWarningLabel,
           nextButton})
    view()->addSubview(child);
  nextButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->beginPairButtonPressed(self->nextButton);
      },
      "beginPairButtonPressed:");
  findYourDeviceButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->findYourDeviceButtonAction();
      },
      "findYourDeviceButtonAction:");
  devicePairingVideosButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->devicePairingVideosButtonAction();
      },
      "devicePairingVideosButtonAction:");

  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setReadyToPairTitleView(*this);
  nextButton->setTitle(localized("def_next_begin_pairing"));
  layOutDeviceArea();
  onYourVELMODeviceLabel->setFont(fontNamed("Lato-Bold", 17));
  onYourVELMODeviceLabel->setText(localized("device_pairing_steps_title"));
  bluetoothOnWarningLabel->setFont(fontNamed("Lato-Regular", 15));
  bluetoothOnWarningLabel->setAttributedText(
      boldAttributedString(localized("bluetooth_turned_on_message"), "[ ", " ]", 15));
  setBackButton(*is::Color::fromHex("#7D94AB"));
  findYourDeviceButton->setAttributedTitle(
      is::linkTitle("legacy_other_need_help_finding_pairing_button"));
  findYourDeviceButton->titleLabel()->setTextAlignment(platform::graphics::TextAlignment::center);
  findYourDeviceButton->titleLabel()->setNumberOfLines(0);
  devicePairingVideosButton->setAttributedTitle(is::linkTitle("watch_device_pairing_videos"));
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  const bool skips = viewType == PairingViewType::add ||
                     viewType == PairingViewType::migrateTDUser ||
                     viewType == PairingViewType::halvernAdd;
  navigationItem().setRightBarButtonItem(barButtonItem(localized(skips ? "def_skip" : "def_cancel"),
                                                       fontNamed("Lato-Regular", 15), is::ink(),
                                                       [weak] {
                                                         if (auto self = weak.lock())
                                                           self->skipButtonAction();
                                                       }));
  instructionsTableView->registerCell(
      DuskletUsageInstructionsTableViewCell::reuseIdentifierName,
      [] { return std::make_shared<DuskletUsageInstructionsTableViewCell>(); });
}

void OtherDevicesPairingInstructionViewController::layOutDeviceArea() {
  const PairDeviceModel* model = selectedDeviceModel.get();
  const bool specific = model && !model->name.empty();
  findYourDeviceButton->setHidden(specific);
  pairImageView->setHidden(specific);
  pairTipLabel->setHidden(true);
  deviceView->setHidden(!specific);
  const bool noVideo =
      specific && !YouTubeSettingsManager::shared().isPairingVideoAvailable(model->category);
  instructionWatchVideoFindDeviceStackView->setHidden(noVideo);
  devicePairingVideosButton->setHidden(noVideo);
  if (!specific)
    return;
  deviceFrontImageView->setHidden(false);
  const bool backImage = !model->bluetoothButtonImage.empty();
  const std::string& button = model->dataTransferButton;
  if ((button == "transfer" || button == "bluetooth" || button == "clock") && !backImage) {
    deviceBackImageView->setHidden(true);
    deviceFrontImageView->setImage(platform::ui::imageNamed(
        button == "clock" ? model->deviceHighlightClockImage : model->deviceHighlightPairingImage));
  } else if (button == "bluetooth") {
    deviceBackImageView->setHidden(false);
    deviceBackImageView->setImage(platform::ui::imageNamed(model->bluetoothButtonImage));
    deviceFrontImageView->setImage(platform::ui::imageNamed(model->deviceHighlightPairingImage));
  }
}

void OtherDevicesPairingInstructionViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (nextButton)
    nextButton->setUserInteractionEnabled(true);
}

void OtherDevicesPairingInstructionViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const double screenWidth = platform::ui::Screen::main().bounds().size.width;
  const bool pad =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  const double margin = (pad ? (screenWidth - 0.67 * screenWidth) / 2 : 0) + 16;
  const auto size = view()->bounds().size;
  const double width = size.width - 2 * margin;
  double y = view()->safeAreaInsets().top + 8;
  pairImageView->setFrame({margin, y, width, 130});
  deviceView->setFrame({margin, y, width, 130});
  y += 138;
  if (!findYourDeviceButton->isHidden()) {
    // The link wraps over as many lines as its words take at this width; the heading stands
    // under its last line.
    findYourDeviceButton->setFrame({margin, y, width, 40});
    const double link = std::max(40.0, findYourDeviceButton->intrinsicContentSize().height);
    findYourDeviceButton->setFrame({margin, y, width, link});
    y += link + 4;
  }
  onYourVELMODeviceLabel->setFrame({margin, y, width, 24});
  y += 28;
  const double steps = stepsHeight(width);
  instructionsTableView->setFrame({margin, y, width, steps});
  y += steps + 4;
  if (!instructionWatchVideoFindDeviceStackView->isHidden()) {
    instructionWatchVideoFindDeviceStackView->setFrame({margin, y, width, 32});
    y += 36;
  }
  bluetoothOnWarningLabel->setFrame({margin, y, width, 44});
  nextButton->setFrame({margin, size.height - view()->safeAreaInsets().bottom - 64, width, 48});
}

int OtherDevicesPairingInstructionViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                                        int) {
  return static_cast<int>(instruction.size());
}

double OtherDevicesPairingInstructionViewController::heightForRowAt(platform::ui::TableView& table,
                                                                    platform::ui::IndexPath ip) {
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= instruction.size())
    return -1;
  return DuskletUsageInstructionsTableViewCell::rowHeightFitting(
      stepText(instruction[ip.row]), table.bounds().size.width, table.rowHeight);
}

double OtherDevicesPairingInstructionViewController::stepsHeight(double width) const {
  double height = 0;
  for (const auto& step : instruction)
    height += DuskletUsageInstructionsTableViewCell::rowHeightFitting(
        stepText(step), width, instructionsTableView->rowHeight);
  return height;
}

platform::graphics::AttributedString OtherDevicesPairingInstructionViewController::stepText(
    const std::string& text) const {
  return imageAttributedString(text, {"PLACEHOLDER_TRANSFER", "PLACEHOLDER_BLUETOOTH"},
                               {"TransferIcon", "BluetoothIcon"}, true, 0, {30, 30}, true);
}

std::shared_ptr<platform::ui::TableViewCell>
OtherDevicesPairingInstructionViewController::cellForRowAt(platform::ui::TableView& table,
                                                           platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<DuskletUsageInstructionsTableViewCell>(
      table.dequeueReusableCell(DuskletUsageInstructionsTableViewCell::reuseIdentifierName, ip));
  if (!cell || ip.row < 0 || static_cast<size_t>(ip.row) >= instruction.size())
    return std::make_shared<platform::ui::TableViewCell>();
  cell->instructionNumberLabel->setText(std::to_string(ip.row + 1));
  cell->instructionTitleLabel->setAttributedText(stepText(instruction[ip.row]));
  cell->instructionTitleLabel->setFont(fontNamed("Lato-Regular", 15));
  return cell;
}

void OtherDevicesPairingInstructionViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("DEVICE_PAIRING_SKIP_ACTION", skipScreenName(),
                                    pairingModelProperties(selectedDeviceModel));
  auto& devices = ConnectedDeviceManager::shared();
  switch (viewType) {
    case PairingViewType::edit:
    case PairingViewType::halvernEdit:
      dismiss(true);
      return;
    case PairingViewType::migrateTDUser: {
      if (migratedTDDevice)
        devices.skippedMigratedDevices.push_back(migratedTDDevice->deviceLocalName());
      auto left = devices.legacyDevicesToMigrate();
      if (left && !left->empty()) {
        showMigratedDevicesList();
        return;
      }
      leavePairingFlowForDashboard();
      return;
    }
    case PairingViewType::halvernAdd: {
      auto next = selectedDeviceModel ? devices.nextRPMDeviceIndex(selectedDeviceModel->identifier)
                                      : std::nullopt;
      if (!next) {
        leavePairingFlowForDashboard();
        return;
      }
      showHalvernDevicesList(PairingFromView::SignIn, viewType, static_cast<int>(*next));
      return;
    }
    default:
      ViewManager::shared().refreshAvailableTabs(false);
      showDashboardAsRoot();
      return;
  }
}

void OtherDevicesPairingInstructionViewController::findYourDeviceButtonAction() {
  WQAnalytics::shared().trackAction(
      findDeviceAction(), screenName(),
      isLegacyScreen() ? WQAnalytics::PropertyList{} : pairingModelProperties(selectedDeviceModel));
  auto catalogue = pairingScreen<CompatibleDevicesViewController>(
      "OtherDevicesPairing", "CompatibleDevicesViewController");
  auto* navigation = navigationController();
  if (!catalogue || !navigation)
    return;
  catalogue->viewType = viewType;
  navigation->pushViewController(catalogue, true);
}

void OtherDevicesPairingInstructionViewController::devicePairingVideosButtonAction() {
  WQAnalytics::shared().trackAction("WATCH_PAIRING_VIDEO_ACTION", screenName(), {});
  if (UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry()))
    YouTubeSettingsManager::shared().openNewUserPairingVideo();
  else
    YouTubeSettingsManager::shared().openDevicePairingVideo();
}

void OtherDevicesPairingInstructionViewController::beginPairButtonPressed(
    const std::shared_ptr<platform::ui::Button>& sender) {
  const auto properties = pairingModelProperties(selectedDeviceModel);
  auto& analytics = WQAnalytics::shared();
  const std::string screen = screenName();
  analytics.trackAction("DEVICE_PAIRING_NEXT_ACTION", screen, properties);
  const int64_t state = velmo::MBRTManager::getBluetoothState();
  analytics.trackAction(state == velmo::MBRTBluetoothState::ON ? "BLUETOOTH_ON"
                        : state == velmo::MBRTBluetoothState::UNAUTHORIZED
                            ? "BLUETOOTH_UNAUTHORIZED"
                            : "BLUETOOTH_OFF",
                        screen, properties);
  auto delegate =
      std::static_pointer_cast<OtherDevicesPairingInstructionViewController>(shared_from_this());
  if (state == velmo::MBRTBluetoothState::UNAUTHORIZED) {
    showBluetoothUnauthorizedAlert(delegate, *this);
    return;
  }
  if (state != velmo::MBRTBluetoothState::ON) {
    auto alert = CustomAlertView::create();
    alert->popupConfig.shouldAutorotate = shouldAutorotate();
    alert->configure(bluetoothStatusMessage(false), localized("def_try_again"),
                     localized("def_cancel"), CustomAlertButtons::positiveAndDestructive);
    alert->delegate = delegate;
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    return;
  }
  // The current screen holds its own Next button; the legacy one the button that was pressed.
  const auto& button = isLegacyScreen() ? sender : nextButton;
  if (button)
    button->setUserInteractionEnabled(false);
  const bool syncing = ConnectivityManager::shared().isSyncingStatus();
  if (button)
    button->setUserInteractionEnabled(true);
  if (syncing) {
    if (!isLegacyScreen())
      analytics.trackAction("UNSYNC_READING_TRANSFER_ACTION", screen, properties);
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  auto monitor = platform::net::NetworkReachabilityManager::create();
  const bool reachable = monitor && monitor->isReachable();
  if (!reachable && (isLegacyScreen() || !UserProfileManager::isFullOfflineUser())) {
    const auto codes = CloudDataManager::loadErrorCodes();
    auto key = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    analytics.trackAction("NETWORK_ERROR_POP_UP", screen, properties);
    showAlert(localized(key == codes.end() ? std::string() : key->second));
    return;
  }
  auto* navigation = navigationController();
  if (pairingWith == PairingWith::scan) {
    auto scan = pairingScreen<PairingScanViewController>("OtherDevicesPairing",
                                                         "PairingScanViewController");
    if (!scan || !navigation)
      return;
    scan->selectedDeviceModel = selectedDeviceModel;
    scan->viewType = viewType;
    scan->isLegacyScan = isLegacyScreen();
    navigation->pushViewController(scan, true);
    return;
  }
  showSelectedDevicePairing();
}

void OtherDevicesPairingInstructionViewController::showSelectedDevicePairing() {
  auto pairing = pairingScreen<PairingViewController>("Pairing", "PairingViewController");
  auto* navigation = navigationController();
  if (!pairing || !navigation || !selectedDeviceModel)
    return;
  const PairDeviceModel& model = *selectedDeviceModel;
  pairing->viewType = viewType;
  pairing->selectedDeviceModel = selectedDeviceModel;
  if (!isLegacyScreen())
    pairing->migratedTDDevice = migratedTDDevice;
  const bool watchPaired = UserProfileManager::hasPairedKorvaneWatch(true);
  const bool samePaired = UserProfileManager::hasPairedDevice(model.deviceGroupIncludedGroupIDKey,
                                                              model.deviceGroupIDKey, false);
  const bool blocked = (model.category > 1 && samePaired) ||
                       (isWatchIncludedGroup(model.deviceGroupIncludedGroupIDKey) && watchPaired);
  if (!blocked) {
    navigation->pushViewController(pairing, true);
    return;
  }
  WQAnalytics::shared().trackAction("SAME_DEVICE_CONNECTED", screenName(),
                                    pairingModelProperties(selectedDeviceModel));
  showAlert(model.category > 1 ? model.repairMessage : localized("device_already_paired_message"));
}

void OtherDevicesPairingInstructionViewController::positiveButtonActionInView(
    CustomAlertView& alert) {
  if (alert.tag() == kBluetoothUnauthorizedTag) {
    if (viewType == PairingViewType::migrateTDUser)
      platform::UserDefaults::standard()->setBool(false, "migrationForTDUser");
    openAppSettings();
    return;
  }
  std::weak_ptr<OtherDevicesPairingInstructionViewController> weak =
      std::static_pointer_cast<OtherDevicesPairingInstructionViewController>(shared_from_this());
  dispatchOnMain([weak] {
    if (auto self = weak.lock())
      self->beginPairButtonPressed(std::make_shared<platform::ui::Button>());
  });
}

}  // namespace vantaline
