#include "devices/telehealth/TeleHealthPairingDeviceSelectionViewController.h"

#include <cctype>

#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/TeleHealthInstructionSteps.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace telehealthselection {

using platform::graphics::Color;

Color selectedColor() {
  return *Color::fromHex("#CCE1F0");
}

Color navy() {
  return *Color::fromHex("#0A1F44");
}

std::string withAppName(std::string text) {
  for (const char* placeholder : {"VELMO {AppName}", "{AppName}"})
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + 6))
      text.replace(at, std::char_traits<char>::length(placeholder), "Tandry");
  return text;
}

// An active device of the user's in one of the model's included groups.
bool hasRegisteredDevice(const std::string& group, const std::string& orGroup) {
  return (!group.empty() && UserProfileManager::hasPairedDevice(group, false)) ||
         (!orGroup.empty() && UserProfileManager::hasPairedDevice(orGroup, false));
}

}  // namespace telehealthselection

namespace tsel = telehealthselection;

// --- Cell ---

TeleHealthDeviceModelTableViewCell::TeleHealthDeviceModelTableViewCell()
    : deviceImageView(std::make_shared<platform::ui::ImageView>()),
      deviceName(std::make_shared<platform::ui::Label>()),
      backView(std::make_shared<platform::ui::View>()) {
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  deviceName->setFont(appFont(FontStyle::bold, 15));
  deviceName->setTextColor(tsel::navy());
  deviceName->setNumberOfLines(2);
  backView->layer()->cornerRadius = 4;
  contentView()->addSubview(backView);
  contentView()->addSubview(deviceImageView);
  contentView()->addSubview(deviceName);
}

void TeleHealthDeviceModelTableViewCell::configure(
    std::shared_ptr<TeleHealthPairDeviceModel> model) {
  deviceModel = std::move(model);
  if (!deviceModel)
    return;
  deviceName->setText(deviceModel->displayName);
  deviceImageView->setImage(platform::ui::imageNamed(deviceModel->image));
}

void TeleHealthDeviceModelTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  backView->setFrame({8, 4, size.width - 16, size.height - 8});
  // The picture leads (at the right under right-to-left) and the name follows it.
  deviceImageView->setFrame(
      mirroredForLayoutDirection({20, 10, size.height - 20, size.height - 20}, size.width));
  deviceName->setFrame(mirroredForLayoutDirection(
      {size.height + 12, 0, size.width - size.height - 28, size.height}, size.width));
}

// --- Screen ---

TeleHealthPairingDeviceSelectionViewController::TeleHealthPairingDeviceSelectionViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

std::string TeleHealthPairingDeviceSelectionViewController::selectionActionName(
    const std::string& displayName) {
  std::string name;
  for (char c : displayName)
    name += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "SELECTED_TELEHEALTH_" + name;
}

void TeleHealthPairingDeviceSelectionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(tsel::Color::whiteColor());
  auto me =
      std::static_pointer_cast<TeleHealthPairingDeviceSelectionViewController>(shared_from_this());
  std::weak_ptr<TeleHealthPairingDeviceSelectionViewController> weak = me;
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  titleLabel->setTextColor(tsel::navy());
  deviceListTableView = std::make_shared<platform::ui::TableView>();
  deviceListTableView->registerCell(TeleHealthDeviceModelTableViewCell::reuseIdentifierName, [] {
    return std::make_shared<TeleHealthDeviceModelTableViewCell>();
  });
  deviceListTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  deviceListTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  startPairingButton = std::make_shared<platform::ui::Button>();
  startPairingButton->setBackgroundColor(*tsel::Color::fromHex("#0168B5"));
  startPairingButton->setTitleColor(tsel::Color::whiteColor());
  startPairingButton->layer()->cornerRadius = 4;
  startPairingButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->startPairingButtonClicked();
      },
      "startPairingButtonClicked:");
  view()->addSubview(titleLabel);
  view()->addSubview(deviceListTableView);
  view()->addSubview(startPairingButton);

  deviceModels = ConnectedDeviceManager::shared().teleHealthDeviceConfigList();
  startPairingButton->setHidden(true);
  titleLabel->setText(tsel::withAppName(localized("device_selection_title")));
  // The navigation bar: its title, cancel on the right, no back button.
  setTitle(localized("device_selection_device_pairing"));
  navigationItem().setRightBarButtonItem(
      barButtonItem(localized("def_cancel"), WQFonts::latoRegular15(), tsel::navy(), [weak] {
        if (auto self = weak.lock())
          self->skipButtonAction();
      }));
  navigationItem().hidesBackButton = true;
}

void TeleHealthPairingDeviceSelectionViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto* navigation = navigationController();
  if (navigation)
    navigation->setNavigationBarHidden(false, false);
}

void TeleHealthPairingDeviceSelectionViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 16);
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  const double width = size.width - 2 * margin;
  titleLabel->setFrame({margin, top + 12, width, 60});
  deviceListTableView->setFrame({margin, top + 80, width, bottom - top - 80 - 76});
  startPairingButton->setFrame({margin, bottom - 64, width, 48});
}

int TeleHealthPairingDeviceSelectionViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                                          int) {
  return static_cast<int>(deviceModels.size());
}

std::shared_ptr<platform::ui::TableViewCell>
TeleHealthPairingDeviceSelectionViewController::cellForRowAt(platform::ui::TableView& table,
                                                             platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<TeleHealthDeviceModelTableViewCell>(
      table.dequeueReusableCell(TeleHealthDeviceModelTableViewCell::reuseIdentifierName));
  if (!cell)
    cell = std::make_shared<TeleHealthDeviceModelTableViewCell>();
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= deviceModels.size())
    return cell;
  cell->configure(deviceModels[ip.row]);
  return cell;
}

void TeleHealthPairingDeviceSelectionViewController::didSelectRowAt(platform::ui::TableView& table,
                                                                    platform::ui::IndexPath ip) {
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= deviceModels.size())
    return;
  if (auto old = std::dynamic_pointer_cast<TeleHealthDeviceModelTableViewCell>(
          table.cellForRow({ip.section, selectedIndex})))
    old->backView->setBackgroundColor(tsel::Color::clear());
  if (auto cell =
          std::dynamic_pointer_cast<TeleHealthDeviceModelTableViewCell>(table.cellForRow(ip)))
    cell->backView->setBackgroundColor(tsel::selectedColor());
  selectedIndex = ip.row;
  const auto& model = deviceModels[ip.row];
  WQAnalytics::shared().trackAction(selectionActionName(model->displayName), kScreen,
                                    WQAnalytics::teleHealthDeviceProperties(model.get()));
  startPairingButton->setHidden(false);
  startPairingButton->setTitle(localized("def_next_instructions"));
}

void TeleHealthPairingDeviceSelectionViewController::startPairingButtonClicked() {
  if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= deviceModels.size())
    return;
  const auto model = deviceModels[selectedIndex];
  auto& analytics = WQAnalytics::shared();
  const auto properties = WQAnalytics::teleHealthDeviceProperties(model.get());
  analytics.trackAction("TELEHEALTH_DEVICE_NEXT_ACTION", kScreen, properties);
  if (ConnectivityManager::shared().isSyncingStatus()) {
    analytics.trackAction("TELEHEALTH_DEVICE_USER_ERROR_READING_TRANSFER_WAIT", kScreen,
                          properties);
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  if (tsel::hasRegisteredDevice(model->deviceGroupIncludedGroupIDKey,
                                model->secondaryDeviceGroupIncludedGroupIDKey)) {
    analytics.trackAction("TELEHEALTH_DEVICE_USER_ERROR_ALREADY_DEVICE", kScreen, properties);
    showAlert(model->repairMessage);
    return;
  }
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    // Without the user's devices the check cannot be made: nothing is paired.
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  if (ConnectedDevice::devices(-1, 1, 0, true, **database)) {
    analytics.trackAction("TELEHEALTH_DEVICE_USER_ERROR_ALREADY_DEVICE", kScreen, properties);
    showAlert(localized("telehealth_pairing_failure_message"));
    return;
  }
  openInstructions(model);
}

void TeleHealthPairingDeviceSelectionViewController::openInstructions(
    const std::shared_ptr<TeleHealthPairDeviceModel>& model) {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // A model without the first two steps starts at the third.
  std::shared_ptr<TeleHealthInstructionsStepViewController> screen;
  if (model->instructionForStep1.empty() && model->instructionForStep2.empty()) {
    WQAnalytics::shared().trackAction("TELEHEALTH_DEVICE_NEXT_ACTION",
                                      "TELEHEALTH_DEVICE_INSERT_THE_BATTERIES_BACK_IN_SCREEN",
                                      WQAnalytics::teleHealthDeviceProperties(model.get()));
    screen = pairingScreen<TeleHealthInstructionsStep3ViewController>(
        "TeleHealthPairing", "TeleHealthInstructionsStep3ViewController");
  } else {
    screen = pairingScreen<TeleHealthInstructionsStep1ViewController>(
        "TeleHealthPairing", "TeleHealthInstructionsStep1ViewController");
  }
  if (!screen)
    return;
  screen->viewType = PairingViewType::edit;
  screen->selectedTelehealthDeviceModel = model;
  navigation->pushViewController(screen, true);
}

void TeleHealthPairingDeviceSelectionViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("CANCEL_ACTION", kScreen, {});
  dismiss(true);
}

}  // namespace vantaline
