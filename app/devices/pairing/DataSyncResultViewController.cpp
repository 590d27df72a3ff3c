#include "devices/pairing/DataSyncResultViewController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analytics/WQAnalytics.h"
#include "data/BluetoothCentralManager.h"
#include "devices/catalogue/CatalogueScreens.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/DataTransferInstructionViewController.h"
#include "devices/pairing/MigrationInstructionScreens.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace datasyncresult {

constexpr const char* kScreen = "DATA_SYNC_RESULT_SCREEN";

}  // namespace datasyncresult

namespace dsr = datasyncresult;

const SelectedTDMigratedDeviceViewModel& DataSyncResultViewController::model() const {
  if (!selectedDeviceViewModel)
    throw std::logic_error("The data sync result needs the migrated device's view model");
  return *selectedDeviceViewModel;
}

void DataSyncResultViewController::track(const std::string& action) const {
  WQAnalytics::shared().trackAction(action, dsr::kScreen,
                                    WQAnalytics::deviceProperties(&model().selectedDevice));
}

bool DataSyncResultViewController::hasMoreDevicesToMigrate() const {
  auto legacy = ConnectedDeviceManager::shared().legacyDevicesToMigrate();
  return legacy && !legacy->empty();
}

void DataSyncResultViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  subTitleLabel = centredPairingLabel(FontStyle::bold, 19);
  descriptionLabel = centredPairingLabel(FontStyle::regular, 15);
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  testButton = std::make_shared<platform::ui::Button>();
  testButton->setTitleColor(colorFromHexString("#0168B5", 1));
  pairButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*pairButton);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{deviceImageView, subTitleLabel,
                                                        descriptionLabel, pairButton, testButton})
    view()->addSubview(child);
  auto me = std::static_pointer_cast<DataSyncResultViewController>(shared_from_this());
  connectPairingAction(*testButton, me, &DataSyncResultViewController::testPairingAction,
                       "testPairingAction:");
  connectPairingAction(*pairButton, me, &DataSyncResultViewController::beginPairingAction,
                       "beginPairingAction:");
}

void DataSyncResultViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  const auto& device = model();
  navigationItem().hidesBackButton = true;
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
  setTitle(device.dataSyncResultScreenTitle);
  if (isTestSuccessful) {
    navigationItem().setRightBarButtonItem(nullptr);
  } else {
    std::weak_ptr<DataSyncResultViewController> weak =
        std::static_pointer_cast<DataSyncResultViewController>(shared_from_this());
    navigationItem().setRightBarButtonItem(barButtonItem(
        localized("def_skip"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
          if (auto screen = weak.lock())
            screen->skipButtonAction();
        }));
  }
  deviceImageView->setImage(platform::ui::imageNamed(device.dataTransferScreenDeviceImage));
  std::string resultImage;
  if (isTestSuccessful) {
    subTitleLabel->setText(device.dataSyncResultScreenSuccessMessage);
    testButton->setHidden(true);
    pairButton->setTitle(hasMoreDevicesToMigrate() ? device.dataSyncResultScreenTestNextDevice
                                                   : device.dataSyncResultScreenGoToDashboard);
    resultImage = device.dataTransferScreenSuccessImage;
  } else {
    subTitleLabel->setText(device.dataSyncResultScreenFailureMessage);
    descriptionLabel->setText(device.dataSyncResultScreenFailureDetailedMessage);
    testButton->setHidden(false);
    testButton->setTitle(device.dataSyncResultScreenTestAgain);
    pairButton->setTitle(device.dataSyncResultScreenBeginPairing);
    resultImage = device.dataTransferScreenErrorImage;
  }
  if (device.selectedDevice.isTeleHealth())
    deviceImageView->setImage(platform::ui::imageNamed(resultImage));
}

void DataSyncResultViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(true);
}

void DataSyncResultViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  // On a tablet the content keeps two thirds of the width, centred, as the flow's other screens.
  const double side = padHorizontalMargin(0.67, 25);
  const double width = size.width - 2 * side;
  double y = view()->safeAreaInsets().top + 24;
  auto place = [&](const std::shared_ptr<platform::ui::View>& part, double height) {
    part->setFrame({side, y, width, height});
    y += height + 12;
  };
  // A text takes the lines it needs (German runs to four on a small phone), at least its room.
  auto fitted = [width](const platform::ui::Label& label, double least) {
    return std::max(least, std::ceil(label.sizeThatFits({width, 10000}).height));
  };
  place(deviceImageView, 180);
  place(subTitleLabel, fitted(*subTitleLabel, 52));
  place(descriptionLabel, fitted(*descriptionLabel, 66));
  place(pairButton, 44);
  place(testButton, 44);
}

void DataSyncResultViewController::skipButtonAction() {
  auto& devices = ConnectedDeviceManager::shared();
  devices.skippedMigratedDevices.push_back(model().selectedDevice.deviceLocalName());
  if (hasMoreDevicesToMigrate()) {
    track("DATA_SYNC_RESULT_SKIP_ACTION");
    showMigratedDevicesList();
    return;
  }
  track("DATA_SYNC_RESULT_SKIP_TO_NEXT_ACTION");
  finishToDashboard();
}

void DataSyncResultViewController::finishToDashboard() {
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
  platform::UserDefaults::standard()->setBool(true, "isPairFlowToDashboard");
  platform::UserDefaults::standard()->synchronize();
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

void DataSyncResultViewController::testPairingAction() {
  track("TEST_PAIRING_ACTION");
  const bool teleHealth = model().selectedDevice.isTeleHealth();
  popToTopmost(navigationController(), [teleHealth](platform::ui::ViewController& screen) {
    return teleHealth
               ? dynamic_cast<TelehealthMigrationInstructionViewController*>(&screen) != nullptr
               : dynamic_cast<DataTransferInstructionViewController*>(&screen) != nullptr;
  });
}

void DataSyncResultViewController::beginPairingAction() {
  track("NEXT_BEGIN_PAIR_BUTTON_ACTION");
  const auto& device = model();
  if (isTestSuccessful) {
    if (hasMoreDevicesToMigrate())
      showMigratedDevicesList();
    else
      finishToDashboard();
    return;
  }
  const bool known = BluetoothCentralManager::shared().isPeripheralKnown(device.selectedDevice);
  if (const auto& pairModel = device.selectedPairDeviceModel) {
    if (pairModel->isKorvaneWatch()) {
      if (known)
        showUnlinkInstructions();
      else
        beginPairing();
    } else if (pairModel->isLegacy) {
      pushInstructions(true);
    } else if (pairModel->isPrimary) {
      auto intro =
          pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
      auto* navigation = navigationController();
      if (!intro || !navigation)
        return;
      intro->selectedDeviceModel = pairModel;
      intro->viewType = PairingViewType::migrateTDUser;
      intro->migratedTDDevice = device.selectedDevice;
      navigation->pushViewController(intro, true);
      navigation->setNavigationBarHidden(false, false);
    } else {
      pushInstructions(false);
    }
    return;
  }
  if (device.selectedTelehealthPairDeviceModel) {
    if (known)
      showUnlinkInstructions();
    else
      beginPairing();
  }
}

void DataSyncResultViewController::pushInstructions(bool legacy) {
  const std::string name = legacy ? "LegacyDevicesPairingInstructionViewController"
                                  : "OtherDevicesPairingInstructionViewController";
  auto screen =
      pairingScreen<OtherDevicesPairingInstructionViewController>("OtherDevicesPairing", name);
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  const auto& device = model();
  screen->selectedDeviceModel = device.selectedPairDeviceModel;
  screen->viewType = PairingViewType::migrateTDUser;
  screen->pairingWith = PairingWith::selectedDevice;
  screen->pairingFromCompatibleList = true;
  screen->migratedTDDevice = device.selectedDevice;
  navigation->pushViewController(screen, true);
}

void DataSyncResultViewController::showUnlinkInstructions() {
  auto screen = pairingScreen<PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  const auto& device = model();
  screen->selectedDeviceModel = device.selectedPairDeviceModel;
  screen->selectedTelehealthDeviceModel = device.selectedTelehealthPairDeviceModel;
  screen->migratedTDDevice = device.selectedDevice;
  screen->selectedDeviceViewModel = selectedDeviceViewModel;
  screen->viewType = PairingViewType::migrateTDUser;
  screen->testingFlowType = TestingViewType::pairingAfterTesting;
  navigation->pushViewController(screen, true);
}

void DataSyncResultViewController::beginPairing() {
  const auto& device = model();
  if (auto* navigation = navigationController())
    showMigratedDevicePairing(*navigation, device.selectedPairDeviceModel,
                              device.selectedTelehealthPairDeviceModel, selectedDeviceViewModel,
                              TestingViewType::pairingAfterTesting, device.selectedDevice);
}

}  // namespace vantaline
