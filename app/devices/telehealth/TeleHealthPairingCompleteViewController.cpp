#include "devices/telehealth/TeleHealthPairingCompleteViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sync/ViewManager.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace telehealthcomplete {

using platform::graphics::Color;

Color navy() {
  return *Color::fromHex("#0A1F44");
}

bool isRemoteMonitoring(PairingViewType type) {
  return type == PairingViewType::halvernAdd || type == PairingViewType::halvernEdit;
}

bool hasLegacyDevicesToMigrate() {
  auto devices = ConnectedDeviceManager::shared().legacyDevicesToMigrate();
  return devices && !devices->empty();
}

}  // namespace telehealthcomplete

namespace thc = telehealthcomplete;

TeleHealthPairingCompleteViewController::TeleHealthPairingCompleteViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

std::optional<size_t> TeleHealthPairingCompleteViewController::nextRemoteMonitoringDevice() const {
  auto& registry = ConnectedDeviceManager::shared();
  const std::vector<std::string> ids = registry.rpmDeviceIdentifiers();
  const std::vector<std::string> unpaired = registry.unpairedRPMDeviceIdentifiers();
  if (unpaired.empty() || !selectedDeviceModel)
    return std::nullopt;
  const auto at = std::find(ids.begin(), ids.end(), selectedDeviceModel->identifier);
  if (at == ids.end())
    return std::nullopt;
  const size_t next = static_cast<size_t>(at - ids.begin()) + 1;
  if (next >= ids.size() ||
      std::find(unpaired.begin(), unpaired.end(), ids[next]) == unpaired.end())
    return std::nullopt;
  return next;
}

void TeleHealthPairingCompleteViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(thc::Color::whiteColor());
  setTitle(localized("device_selection_device_pairing"));
  navigationItem().hidesBackButton = true;
  std::weak_ptr<TeleHealthPairingCompleteViewController> weak =
      std::static_pointer_cast<TeleHealthPairingCompleteViewController>(shared_from_this());
  titleLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel = std::make_shared<platform::ui::Label>();
  tipLabel = std::make_shared<platform::ui::Label>();
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  nextButton = std::make_shared<platform::ui::Button>();
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  for (const auto& label : {titleLabel, descriptionLabel}) {
    label->setNumberOfLines(0);
    label->setTextAlignment(platform::ui::TextAlignment::center);
    label->setTextColor(thc::navy());
  }
  tipLabel->setHidden(true);
  nextButton->setBackgroundColor(*thc::Color::fromHex("#0168B5"));
  nextButton->setTitleColor(thc::Color::whiteColor());
  // The title the flows without one of their own keep.
  nextButton->setTitle(localized("def_continue"));
  nextButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->proceedActionButtonPressed();
      },
      "proceedActionButtonPressed:");
  for (const auto& subview : std::vector<std::shared_ptr<platform::ui::View>>{
           deviceImageView, titleLabel, descriptionLabel, tipLabel, nextButton})
    view()->addSubview(subview);
  configureView();
}

void TeleHealthPairingCompleteViewController::configureView() {
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  descriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  nextButton->layer()->cornerRadius = 4;
  const auto& model = selectedDeviceModel;
  if (isSuccessfulPairing) {
    if (model) {
      deviceImageView->setImage(platform::ui::imageNamed(model->successImage));
      titleLabel->setText(isDataTransferred ? model->pairingSuccessMessageWithData
                                            : model->pairingSuccessMessage);
    }
    descriptionLabel->setHidden(false);
    descriptionLabel->setText(localized("def_device_model_pairing_success_tip_message"));
    const std::string title = successTitle();
    if (!title.empty())
      nextButton->setTitle(title);
    startWatchDataTransfer();
    return;
  }
  titleLabel->setText(localized("def_pairing_unsuccessful"));
  nextButton->setTitle(localized("pairing_restart_pairing"));
  if (model) {
    deviceImageView->setImage(platform::ui::imageNamed(model->errorImage));
    descriptionLabel->setText(model->pairingErrorMessage);
  }
  std::string barTitle;
  switch (viewType) {
    case PairingViewType::add:
    case PairingViewType::migrateTDUser:
    case PairingViewType::halvernAdd:
    case PairingViewType::halvernEdit:
      barTitle = localized("def_skip");
      break;
    case PairingViewType::edit:
      barTitle = localized("def_cancel");
      break;
    default:
      break;
  }
  if (barTitle.empty())
    return;
  std::weak_ptr<TeleHealthPairingCompleteViewController> weak =
      std::static_pointer_cast<TeleHealthPairingCompleteViewController>(shared_from_this());
  navigationItem().setRightBarButtonItem(
      barButtonItem(barTitle, WQFonts::latoRegular15(), thc::navy(), [weak] {
        if (auto self = weak.lock())
          self->skipButtonAction();
      }));
}

// The next button's title after a success; empty keeps the storyboard's.
std::string TeleHealthPairingCompleteViewController::successTitle() {
  switch (viewType) {
    case PairingViewType::add:
      return localized("def_goto_dashboard");
    case PairingViewType::edit:
      return localized("def_got_it_label");
    case PairingViewType::migrateTDUser:
      return localized(thc::hasLegacyDevicesToMigrate() ? "td_device_test_next"
                                                        : "def_goto_dashboard");
    case PairingViewType::halvernAdd:
    case PairingViewType::halvernEdit: {
      auto next = nextRemoteMonitoringDevice();
      if (!next)
        return localized(viewType == PairingViewType::halvernAdd ? "def_goto_dashboard"
                                                                 : "def_got_it_label");
      auto& registry = ConnectedDeviceManager::shared();
      const std::string identifier = registry.rpmDeviceIdentifiers()[*next];
      const auto& labels = pairingFlowLabels();
      for (const auto& telehealth : registry.teleHealthDeviceConfigList())
        if (telehealth && telehealth->identifier == identifier)
          return labels.nextPairingButtonTitle;
      for (const auto& ordinary : registry.deviceConfigList())
        if (ordinary && ordinary->identifier == identifier)
          return personalDetails->hasRequiredDetails(*ordinary) ? labels.nextPairingButtonTitle
                                                                : labels.yourDetailsButtonTitle;
      return "";
    }
    default:
      return "";
  }
}

void TeleHealthPairingCompleteViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 16);
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  const double width = size.width - 2 * margin;
  double y = top + 32;
  deviceImageView->setFrame({margin, y, width, 180});
  y += 180 + 24;
  const double titleHeight = titleLabel->sizeThatFits({width, 10000}).height;
  titleLabel->setFrame({margin, y, width, titleHeight});
  y += titleHeight + 16;
  descriptionLabel->setFrame(
      {margin, y, width, descriptionLabel->sizeThatFits({width, 10000}).height});
  nextButton->setFrame({margin, bottom - 64, width, 48});
}

void TeleHealthPairingCompleteViewController::goToDashboard() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isPairFlowToDashboard");
  defaults->synchronize();
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

void TeleHealthPairingCompleteViewController::continueRemoteMonitoring() {
  if (auto next = nextRemoteMonitoringDevice()) {
    // The programme's list opened from its menu.
    showHalvernDevicesList(PairingFromView::SignIn, viewType, static_cast<int>(*next));
    return;
  }
  if (viewType == PairingViewType::halvernEdit)
    dismiss(true);
  else
    goToDashboard();
}

void TeleHealthPairingCompleteViewController::continueMigration() {
  if (thc::hasLegacyDevicesToMigrate())
    showMigratedDevicesList();
  else
    goToDashboard();
}

void TeleHealthPairingCompleteViewController::proceedActionButtonPressed() {
  const auto properties = WQAnalytics::teleHealthDeviceProperties(selectedDeviceModel.get());
  const std::string name = selectedDeviceModel ? selectedDeviceModel->displayName : std::string();
  if (!isSuccessfulPairing) {
    WQAnalytics::shared().trackAction("TELEHEALTH_DEVICE_RESTART_PAIRING_ACTION", kScreen,
                                      properties);
    LogManager::addLog("", "Telehealth Restart pairing for - " + name);
    auto* navigation = navigationController();
    if (!navigation)
      return;
    const auto& stack = navigation->viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (*it && (*it)->className() == "TeleHealthPairingIntroViewController") {
        navigation->popToViewController(it->get(), true);
        return;
      }
    return;
  }
  WQAnalytics::shared().trackAction("TELEHEALTH_DEVICE_GO_TO_DASHBOARD_ACTION", kScreen,
                                    properties);
  switch (viewType) {
    case PairingViewType::add:
      goToDashboard();
      break;
    case PairingViewType::edit:
      dismiss(true);
      break;
    case PairingViewType::migrateTDUser:
      continueMigration();
      break;
    case PairingViewType::halvernAdd:
    case PairingViewType::halvernEdit:
      continueRemoteMonitoring();
      break;
    default:
      break;
  }
}

void TeleHealthPairingCompleteViewController::skipButtonAction() {
  const std::string name = selectedDeviceModel ? selectedDeviceModel->displayName : std::string();
  WQAnalytics::shared().trackAction(
      "TELEHEALTH_DEVICE_SKIP_PAIRING_ACTION", kScreen,
      WQAnalytics::teleHealthDeviceProperties(selectedDeviceModel.get()));
  LogManager::addLog("", "Telehealth Skip Selected - " + name);
  startWatchDataTransfer();
  switch (viewType) {
    case PairingViewType::halvernAdd:
    case PairingViewType::halvernEdit:
      continueRemoteMonitoring();
      break;
    case PairingViewType::add:
      goToDashboard();
      break;
    case PairingViewType::migrateTDUser:
      if (selectedDeviceViewModel)
        ConnectedDeviceManager::shared().skippedMigratedDevices.push_back(
            selectedDeviceViewModel->selectedDevice.deviceLocalName());
      continueMigration();
      break;
    default:
      dismiss(true);
      break;
  }
}

}  // namespace vantaline
