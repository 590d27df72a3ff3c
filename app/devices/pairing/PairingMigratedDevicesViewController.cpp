/*
 * Shows the devices linked by the older app as tiles and sends the user on to the screen that fits
 * the one picked. The list is read once, when the view model is constructed, and every row index
 * is checked against it. A tap stores the index, shows the begin button and gives it a title;
 * pressing that button looks the device up again by its advertised name and chooses the route.
 * Device models go to personal details, the pairing intro or the written instructions, while
 * telehealth models must first pass the checks in startTelehealthPairing. The button's title is
 * shared state: the press handler reads it back to choose between details and intro.
 */
#include "devices/pairing/PairingMigratedDevicesViewController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

#include "analytics/WQAnalytics.h"
#include "base/units/Util.h"
#include "devices/catalogue/CatalogueScreens.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/CompatibleDevicesTableViewCellViewModel.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screen/PersonalDetailsTarget.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace migrateddevices {

constexpr const char* kScreen = "PAIRING_MIGRATE_DEVICE_SCREEN";
// startTelehealthPairing logs its refusals under this name, although the user is still on the
// migrated devices screen; the other actions here use kScreen.
constexpr const char* kTelehealthScreen = "TELEHEALTH_DEVICE_SELECTION_SCREEN";

// The device group and included group of an advertised name; none when the name has no groups.
std::optional<std::pair<int64_t, int64_t>> groupsOf(const std::string& localName) {
  // Both numbers are needed to identify a model, and zero is a valid group. A name is therefore
  // rejected when either number is negative, not when one is zero.
  const platform::Dictionary ids = Util::getDeviceGroupIds(localName);
  const int64_t group = ids.get(Util::deviceGroupIDKey).longLongValue();
  const int64_t included = ids.get(Util::deviceGroupIncludedGroupIDKey).longLongValue();
  if (group < 0 || included < 0)
    return std::nullopt;
  return std::make_pair(group, included);
}

// Models that ask for personal details before pairing.
bool needsPersonalDetails(const std::pair<int64_t, int64_t>& groups) {
  // Each pair is {group, included group}, in the order groupsOf returns them. The pair {1, 520} is
  // also tested as text in showPersonalDetails, where it selects a different details scene, so a
  // change to it has to be made in both places.
  constexpr std::array<std::pair<int64_t, int64_t>, 3> kModels{{{0, 336}, {1, 272}, {1, 520}}};
  return std::find(kModels.begin(), kModels.end(), groups) != kModels.end();
}

bool hasPairedModel(const std::pair<int64_t, int64_t>& groups) {
  // The order is turned round here: the pair holds the group first, but hasPairedDevice takes the
  // included group first. For {0, 336} the call passes "336" and then "0".
  return UserProfileManager::hasPairedDevice(std::to_string(groups.second),
                                             std::to_string(groups.first), false);
}

// A telehealth model describes itself as a device model does: by its identifier.
WQAnalytics::PropertyList teleHealthProperties(const TeleHealthPairDeviceModel& model) {
  return WQAnalytics::ecgDeviceProperties(&model);
}

bool isPhone() {
  // Every idiom other than pad counts as a phone and so gets the two-column tile width.
  return platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad;
}

}  // namespace migrateddevices

namespace md = migrateddevices;

// Building the view model opens the database and loads the migrated devices, so the list is
// complete before the view loads. Nothing in this class reads it again later.
PairingMigratedDevicesViewController::PairingMigratedDevicesViewController()
    : viewModel(ConnectivityManager::sharedInstance()),
      personalDetails(PairingPersonalDetails::make()) {}

void PairingMigratedDevicesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  scanHeadingLabel = std::make_shared<platform::ui::Label>();
  scanHeadingLabel->setNumberOfLines(0);
  scanDescriptionLabel = std::make_shared<platform::ui::Label>();
  scanDescriptionLabel->setNumberOfLines(0);
  deviceListView = std::make_shared<platform::ui::View>();
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  scannedDevicesCollectionView =
      std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout);
  scannedDevicesCollectionView->registerCell(IDENTIFIER_PAIR_SCAN_DEVICE_COLLECTION_CELL, [] {
    return std::make_shared<PairingScanDeviceCollectionViewCell>();
  });
  // shared_from_this needs the screen to be owned by a shared_ptr already, which is why this
  // wiring is done on load and not in the constructor.
  auto me = std::static_pointer_cast<PairingMigratedDevicesViewController>(shared_from_this());
  scannedDevicesCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(me));
  scannedDevicesCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(me));
  beginPairingButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*beginPairingButton);
  pairNewDeviceButton = std::make_shared<DayBlackNightWhiteTextColorButton>();
  pairNewDeviceButton->setTitle(localized("pairing_pair_new_device_title"));
  deviceListView->addSubview(scanHeadingLabel);
  deviceListView->addSubview(scanDescriptionLabel);
  deviceListView->addSubview(scannedDevicesCollectionView);
  view()->addSubview(deviceListView);
  view()->addSubview(beginPairingButton);
  view()->addSubview(pairNewDeviceButton);
  // The button handlers hold the screen weakly. The screen owns the buttons and the buttons own
  // their handlers, so a strong pointer here would form a cycle and the screen would never be
  // freed.
  std::weak_ptr<PairingMigratedDevicesViewController> weak = me;
  beginPairingButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->beginPairButtonPressed();
      },
      "beginPairButtonPressed:");
  pairNewDeviceButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->pairNewDeviceSelected();
      },
      "pairNewDeviceSelected:");

  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("device_selection_device_pairing"));
  navigationItem().hidesBackButton = true;
  // The button title depends on these details through hasRequiredDetails, so they are filled in
  // before the user can tap a tile.
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  // In the migration this list stands where the device selection would make the user's default
  // reminders.
  if (viewType == PairingFromView::Migration)
    UserProfileManager::createDefaultReminders();
}

// Each appearance starts without a chosen model and with the begin button hidden; a tap on a tile
// shows it again. The reload passes the visible tiles through cellForItemAt, which takes away
// their selection marks.
void PairingMigratedDevicesViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  selectedDeviceModel.reset();
  configureView();
  beginPairingButton->setHidden(true);
  // The swipe-back recogniser belongs to the navigation controller and so is shared by all screens
  // on its stack. It is switched off here and must be switched on again in viewWillDisappear, or
  // the screens pushed next would lose the gesture too.
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
  scannedDevicesCollectionView->reloadData();
}

void PairingMigratedDevicesViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(true);
}

void PairingMigratedDevicesViewController::configureView() {
  scanHeadingLabel->setFont(appFont(FontStyle::bold, 19));
  scanDescriptionLabel->setFont(appFont(FontStyle::regular, 15));
  deviceListView->setHidden(false);
  // The single-device heading also covers an empty list, since the test is for fewer than two.
  scanHeadingLabel->setText(localized(viewModel.migratedDevices.size() < 2
                                          ? "pairing_single_device_linked"
                                          : "pairing_multiple_device_linked"));
  scanDescriptionLabel->setText(localized("device_selection_description"));
  std::weak_ptr<PairingMigratedDevicesViewController> weak =
      std::static_pointer_cast<PairingMigratedDevicesViewController>(shared_from_this());
  // The title has to agree with skipButtonAction: from the profile the screen is dismissed, hence
  // cancel; from elsewhere the user moves on to the dashboard, hence skip.
  navigationItem().setRightBarButtonItem(
      barButtonItem(localized(viewType == PairingFromView::Profile ? "def_cancel" : "def_skip"),
                    WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
                      if (auto screen = weak.lock())
                        screen->skipButtonAction();
                    }));
}

void PairingMigratedDevicesViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  const double side = 16;
  // The frames are stacked upwards from the safe area's lower edge. The new-device button covers
  // bottom - 60 to bottom - 16, the begin button bottom - 112 to bottom - 68, and the list ends at
  // bottom - 120, which leaves 8 points between neighbours. The list keeps its height while the
  // begin button is hidden.
  pairNewDeviceButton->setFrame({side, bottom - 60, size.width - 2 * side, 44});
  beginPairingButton->setFrame({side, bottom - 112, size.width - 2 * side, 44});
  deviceListView->setFrame({0, top, size.width, bottom - 120 - top});
  scanHeadingLabel->setFrame({side, 16, size.width - 2 * side, 52});
  scanDescriptionLabel->setFrame({side, 72, size.width - 2 * side, 22});
  scannedDevicesCollectionView->setFrame({0, 100, size.width, bottom - 120 - top - 100});
  auto flow = std::dynamic_pointer_cast<platform::ui::CollectionViewFlowLayout>(
      scannedDevicesCollectionView->collectionViewLayout());
  if (flow) {
    flow->minimumInteritemSpacing = minimumSpacingBetweenItem;
    flow->minimumLineSpacing = minimumSpacingBetweenItem;
    flow->sectionInset = minimumInsetForSection;
    // This has to come after the collection view's frame is set, because sizeForItemAt derives the
    // phone width from its bounds. The index path passed is a dummy: all tiles have one size.
    flow->itemSize = sizeForItemAt(*scannedDevicesCollectionView, platform::ui::IndexPath{0, 0});
  }
}

int PairingMigratedDevicesViewController::numberOfItemsInSection(platform::ui::CollectionView&,
                                                                 int) {
  return static_cast<int>(viewModel.migratedDevices.size());
}

std::shared_ptr<platform::ui::CollectionViewCell>
PairingMigratedDevicesViewController::cellForItemAt(platform::ui::CollectionView& collection,
                                                    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<PairingScanDeviceCollectionViewCell>(
      collection.dequeueReusableCell(IDENTIFIER_PAIR_SCAN_DEVICE_COLLECTION_CELL, indexPath));
  if (!cell)
    throw std::logic_error(
        "Migrated devices are shown only by PairingScanDeviceCollectionViewCell");
  // A dequeued cell may have served a selected tile before, so its mark is cleared before it is
  // filled.
  cell->deviceSelectionView->setHidden(true);
  const auto row = static_cast<size_t>(indexPath.item());
  if (row < viewModel.migratedDevices.size()) {
    const ConnectedDevice& device = viewModel.migratedDevices[row];
    // The tile's view model is built from scan data, and a migrated device has not been scanned. A
    // ScanData carrying just the advertised name stands in for it, and the telehealth flag is
    // passed beside it.
    ScanData scan;
    scan.localName = device.deviceLocalName();
    cell->viewModel.emplace(scan, device.isTeleHealth());
  }
  cell->configure();
  return cell;
}

platform::ui::Size PairingMigratedDevicesViewController::sizeForItemAt(
    platform::ui::CollectionView& collection,
    platform::ui::IndexPath) {
  if (!md::isPhone())
    return itemSizeiPad;
  // Two tiles share the width left after one gap of 10 and side insets of 20 each. A collection
  // 375 wide gives (375 - 50) / 2 = 162.5. The height stays fixed at 180.
  const double width =
      (collection.bounds().size.width -
       (minimumSpacingBetweenItem + minimumInsetForSection.left + minimumInsetForSection.right)) /
      2;
  return {width, itemSizeiPhone.height};
}

void PairingMigratedDevicesViewController::didSelectItemAt(platform::ui::CollectionView& collection,
                                                           platform::ui::IndexPath indexPath) {
  const int row = indexPath.item();
  if (row < 0 || row >= static_cast<int>(viewModel.migratedDevices.size()))
    return;
  if (auto cell = std::dynamic_pointer_cast<PairingScanDeviceCollectionViewCell>(
          collection.cellForItem(indexPath)))
    cell->deviceSelectionView->setHidden(false);
  // The earlier tile may have no cell at the moment, in which case the cast gives null and nothing
  // is done; cellForItemAt clears the mark when that row is next shown. Tapping the same tile
  // twice leaves its mark on.
  if (selectedIndex >= 0 && selectedIndex != row)
    if (auto previous = std::dynamic_pointer_cast<PairingScanDeviceCollectionViewCell>(
            collection.cellForItem(platform::ui::IndexPath{0, selectedIndex})))
      previous->deviceSelectionView->setHidden(true);
  selectedIndex = row;
  beginPairingButton->setHidden(false);
  const ConnectedDevice& device = viewModel.migratedDevices[static_cast<size_t>(row)];
  WQAnalytics::shared().trackAction(
      "DEVICE_SELECTED_FOR_MIGRATION_ACTION", md::kScreen,
      pairingModelProperties(
          ConnectedDeviceManager::shared().pairDeviceModel(device.deviceLocalName())));
  updateBeginPairingButtonTitle(device);
}

// Sets the title that beginPairButtonPressed later compares, so it decides the route as well as
// the wording. A name with groups {0, 336} and incomplete details gets the "your details" title;
// with complete details, or with groups outside the list in needsPersonalDetails, it gets the
// pairing title. If the model or groups are unknown, the title stays as it was.
void PairingMigratedDevicesViewController::updateBeginPairingButtonTitle(
    const ConnectedDevice& device) {
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(device.deviceLocalName());
  auto groups = md::groupsOf(device.deviceLocalName());
  if (!model || !groups)
    return;
  const bool askDetails =
      md::needsPersonalDetails(*groups) && !personalDetails->hasRequiredDetails(*model);
  beginPairingButton->setTitle(
      localized(askDetails ? "device_selection_next_your_details" : "def_next_pairing"));
}

// Looks up the model afresh from the stored index. A known model that is not telehealth is handled
// in the first block, which returns on every path; telehealth devices and names without a model
// fall through to the search below it.
void PairingMigratedDevicesViewController::beginPairButtonPressed() {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(viewModel.migratedDevices.size()))
    return;
  const ConnectedDevice& device = viewModel.migratedDevices[static_cast<size_t>(selectedIndex)];
  const std::string localName = device.deviceLocalName();
  auto& analytics = WQAnalytics::shared();
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(localName);
  if (model && !device.isTeleHealth()) {
    auto groups = md::groupsOf(localName);
    // The paired check comes before any navigation, so the user is told at once and does not first
    // fill in details or read an introduction.
    if (groups && md::hasPairedModel(*groups)) {
      showAlert(model->repairMessage);
      return;
    }
    LogManager::addLog("", "Navigate to device pairing for - " + model->displayName);
    if (!groups)
      return;
    if (md::needsPersonalDetails(*groups)) {
      // The choice made at selection time is read back from the title. Both places must use the
      // same localisation key; if one changed alone, the comparison would fail and the user would
      // go to the intro without being asked for details.
      if (beginPairingButton->currentTitle() == localized("device_selection_next_your_details")) {
        analytics.trackAction("NEXT_PERSONAL_DETAILS_BUTTON_ACTION", md::kScreen,
                              pairingModelProperties(model));
        showPersonalDetails(model);
      } else {
        analytics.trackAction("NEXT_BEGIN_PAIR_BUTTON_ACTION", md::kScreen,
                              pairingModelProperties(model));
        showPairingIntro(model);
      }
      return;
    }
    analytics.trackAction("NEXT_RETRIVE_AND_UPDATE_CONFIGURATION", md::kScreen,
                          pairingModelProperties(model));
    // The model is stored before the call because showPairingInstructions takes it from this
    // member and receives just the legacy flag.
    selectedDeviceModel = model;
    showPairingInstructions(model->isLegacy);
    return;
  }
  std::string lowered = localName;
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const int64_t included = Util::getDeviceGroupIncludedId(lowered);
  std::shared_ptr<TeleHealthPairDeviceModel> teleHealth;
  for (const auto& entry : ConnectedDeviceManager::shared().teleHealthDeviceConfigList()) {
    if (!entry)
      continue;
    // std::stoll throws when the text does not start with a number or the number does not fit.
    // Turning that into -1 keeps one bad configuration entry from ending the search.
    auto number = [](const std::string& text) -> int64_t {
      try {
        return text.empty() ? -1 : std::stoll(text);
      } catch (const std::exception&) {
        return -1;
      }
    };
    // An entry may carry two included group numbers, and either one is enough. The first entry
    // that matches wins, so the order of the configuration list matters.
    if (number(entry->deviceGroupIncludedGroupIDKey) == included ||
        number(entry->secondaryDeviceGroupIncludedGroupIDKey) == included) {
      teleHealth = entry;
      break;
    }
  }
  if (!teleHealth)
    return;
  analytics.trackAction("NEXT_TELEHEALTH_PAIRING", md::kScreen,
                        md::teleHealthProperties(*teleHealth));
  startTelehealthPairing(ConnectivityManager::shared().isSyncingStatus(), teleHealth, localName);
}

// Runs three checks in turn, each ending in an alert: a transfer in progress, this model already
// paired, and the extra rule for category 0. The instructions open when all three pass. The model
// must not be null, since it is dereferenced at once.
void PairingMigratedDevicesViewController::startTelehealthPairing(
    bool isTransferInProgress,
    const std::shared_ptr<TeleHealthPairDeviceModel>& model,
    const std::string& localName) {
  const auto properties = md::teleHealthProperties(*model);
  if (isTransferInProgress) {
    WQAnalytics::shared().trackAction("TELEHEALTH_DEVICE_USER_ERROR_READING_TRANSFER_WAIT",
                                      md::kTelehealthScreen, properties);
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  // A name without groups cannot be looked up among the paired devices, so this check is passed
  // over and the category rule still applies.
  auto groups = md::groupsOf(localName);
  if (groups && md::hasPairedModel(*groups)) {
    showAlert(model->repairMessage.empty() ? localized("device_already_paired_message")
                                           : model->repairMessage);
    return;
  }
  auto& devices = ConnectedDeviceManager::shared();
  // Just category 0 models are held back here, when a device is registered under (0, 0) or (2, 0).
  // Models of other categories go straight on to the instructions.
  if (model->category == 0 &&
      (devices.hasRegisteredDevice(0, 0) || devices.hasRegisteredDevice(2, 0))) {
    WQAnalytics::shared().trackAction("TELEHEALTH_DEVICE_USER_ERROR_ALREADY_DEVICE",
                                      md::kTelehealthScreen, properties);
    showAlert(localized("telehealth_pairing_failure_message"));
    return;
  }
  showTelehealthInstructions(model);
}

void PairingMigratedDevicesViewController::showTelehealthInstructions(
    const std::shared_ptr<TeleHealthPairDeviceModel>& model) {
  auto step = pairingScreen<TeleHealthInstructionsStep1ViewController>(
      "TeleHealthPairing", "TeleHealthInstructionsStep1ViewController");
  auto* navigation = navigationController();
  if (!step || !navigation)
    return;
  step->viewType = pairingViewType;
  step->selectedTelehealthDeviceModel = model;
  navigation->pushViewController(step, true);
}

void PairingMigratedDevicesViewController::showPersonalDetails(
    const std::shared_ptr<PairDeviceModel>& model) {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // A multi-user body-composition scale asks its own details first.
  const bool bodyComposition =
      model->deviceGroupIDKey == "1" && model->deviceGroupIncludedGroupIDKey == "520";
  // The two details scenes are different classes, so the screen is loaded as their common base and
  // then asked for the PersonalDetailsTarget interface. If the scene is absent or lacks that
  // interface, the cast gives null and nothing is pushed.
  auto screen = pairingScreen<BaseViewController>(
      "Profile", bodyComposition ? "PersonalDetailsForBodyCompositionViewController"
                                 : "PersonalDetailsViewController");
  auto target = std::dynamic_pointer_cast<PersonalDetailsTarget>(screen);
  if (!target)
    return;
  target->setPairingTarget(model, 0);
  navigation->pushViewController(screen, true);
}

void PairingMigratedDevicesViewController::showPairingIntro(
    const std::shared_ptr<PairDeviceModel>& model) {
  auto intro = pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
  auto* navigation = navigationController();
  if (!intro || !navigation)
    return;
  intro->selectedDeviceModel = model;
  // The intro is opened in add mode whatever pairingViewType holds; the telehealth and instruction
  // routes pass that member on instead.
  intro->viewType = PairingViewType::add;
  navigation->pushViewController(intro, true);
}

void PairingMigratedDevicesViewController::showPairingInstructions(bool legacy) {
  const std::string name = legacy ? "LegacyDevicesPairingInstructionViewController"
                                  : "OtherDevicesPairingInstructionViewController";
  // Both scenes are loaded through the one type, so the legacy scene's class must derive from
  // OtherDevicesPairingInstructionViewController. A null result throws here, whereas the other
  // routes return quietly.
  auto screen =
      pairingScreen<OtherDevicesPairingInstructionViewController>("OtherDevicesPairing", name);
  if (!screen)
    throw std::logic_error("The storyboard's " + name + " scene is of another class");
  auto* navigation = navigationController();
  if (!navigation)
    return;
  screen->selectedDeviceModel = selectedDeviceModel;
  screen->viewType = pairingViewType;
  screen->pairingWith = PairingWith::selectedDevice;
  navigation->pushViewController(screen, true);
}

void PairingMigratedDevicesViewController::pairNewDeviceSelected() {
  WQAnalytics::shared().trackAction("PAIR_NEW_DEVICE_ACTION", md::kScreen, {});
  LogManager::addLog("", "Pair new device selected");
  showPairingDeviceSelection();
}

void PairingMigratedDevicesViewController::showPairingDeviceSelection() {
  auto screen = pairingScreen<PairingDeviceSelectionViewController>(
      "Pairing", "PairingDeviceSelectionViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  // The origin is handed on so that the selection screen knows which flow it belongs to.
  screen->viewType = viewType;
  navigation->pushViewController(screen, true);
}

void PairingMigratedDevicesViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("PAIRING_MIGRATE_SKIP_ACTION", md::kScreen, {});
  if (viewType == PairingFromView::Profile) {
    dismiss(true);
    return;
  }
  // The tabs are refreshed before the dashboard becomes the root screen. From the profile neither
  // step runs, because dismissing returns the user to the screen beneath.
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

}  // namespace vantaline
