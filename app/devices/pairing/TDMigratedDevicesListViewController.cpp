/*
 * Lists the devices to migrate and leads the user from the first of them to personal details, a
 * migration instruction or a transfer test. Each appearance sets the screen up again: the list is
 * loaded at once when the device configuration is available, otherwise behind an overlay until a
 * notification reports it. The first device in the sorted list then decides the title of the
 * button and the step it starts, so loading has to come before configuring the button. Both the
 * button and the skip action mark the migration as handled before moving on. Rows take their name
 * and picture from the same catalogue and telehealth lookups as the later screens.
 */
#include "devices/pairing/TDMigratedDevicesListViewController.h"

#include <stdexcept>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "base/units/Util.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/DataTransferInstructionViewController.h"
#include "devices/pairing/MigrationInstructionScreens.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "region/RegionSettingsManager.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/NumericSort.h"
#include "ui/TextValidation.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace migrateddeviceslist {

// An empty part is found in any text, so a model with an empty name is shown by its display name
// alone, without a trailing " - ".
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// An empty name answers none without a lookup.
std::optional<platform::graphics::Image> bundleImage(const std::string& name) {
  return name.empty() ? std::nullopt : platform::ui::imageNamed(name);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text
// ends: "a" replaced by "aa" in "a" gives "aa", and the next search starts at 2. An empty search
// text would match at each position and never finish, hence the early return.
std::string replacingAll(std::string text, const std::string& what, const std::string& with) {
  if (what.empty())
    return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The unsigned char cast keeps bytes above 127 from reaching std::tolower as negative values, for
// which it is undefined.
std::string lowerCased(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether the user has devices registered by this app, of any kind.
bool hasOwnDevices() {
  // A database that cannot be opened or read counts as having no devices, which sends the skip
  // action on to adding a device instead of to the dashboard.
  auto database = platform::db::Database::open();
  if (!database || !*database)
    return false;
  auto devices = ConnectedDevice::devices(-1, -1, -1, true, **database);
  return devices && !devices->empty();
}

}  // namespace migrateddeviceslist

namespace mdl = migrateddeviceslist;

// --- Row view model ---

TDMigratedDeviceCellViewModel::TDMigratedDeviceCellViewModel(const PairDeviceModel& model)
    : deviceName(mdl::contains(model.displayName, model.name)
                     ? model.displayName
                     : model.displayName + " - " + model.name),
      deviceImage(mdl::bundleImage(model.image)) {}

// One telehealth model can stand for two devices, and the group id of the local name tells which
// one the row shows. For the display name "Scale A", the name "A" and the secondary name "B", the
// secondary device becomes "Scale B" and the other stays "Scale A". With the display name "Scale"
// the results are "Scale - B" and "Scale - A".
TDMigratedDeviceCellViewModel::TDMigratedDeviceCellViewModel(const TeleHealthPairDeviceModel& model,
                                                             const std::string& localName)
    : deviceImage(mdl::bundleImage(model.image)) {
  const int64_t id = Util::getDeviceGroupIncludedId(mdl::lowerCased(localName));
  // Both conditions are needed: the same group id under another category keeps the primary name.
  const bool secondary = model.category == 0 && id == 282;
  if (mdl::contains(model.displayName, model.name))
    deviceName = secondary
                     ? mdl::replacingAll(model.displayName, model.name, model.secondaryDeviceName)
                     : model.displayName;
  else
    deviceName = model.displayName + " - " + (secondary ? model.secondaryDeviceName : model.name);
}

// --- Row ---

TDMigratedDeviceCell::TDMigratedDeviceCell() {
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  deviceNameLabel = std::make_shared<platform::ui::Label>();
  deviceNameLabel->setFont(appFont(FontStyle::regular, 15));
  deviceNameLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  deviceNameLabel->setNumberOfLines(2);
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  contentView()->addSubview(deviceImageView);
  contentView()->addSubview(deviceNameLabel);
}

// Cells are reused, so the previous device's view model is dropped first. When no model is found
// the label and the picture are cleared instead of showing what the row held before.
void TDMigratedDeviceCell::configure(const std::string& localName, bool isTeleHealth) {
  viewModel.reset();
  if (isTeleHealth) {
    if (auto model = SelectedTDMigratedDeviceViewModel::teleHealthModel(localName))
      viewModel.emplace(*model, localName);
  } else if (auto model = ConnectedDeviceManager::shared().pairDeviceModel(localName)) {
    viewModel.emplace(*model);
  }
  deviceNameLabel->setText(viewModel ? viewModel->deviceName.value_or("") : std::string());
  deviceImageView->setImage(viewModel ? viewModel->deviceImage : std::nullopt);
}

void TDMigratedDeviceCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  // The label starts at 96, which is 16 behind the picture's right edge at 80, and its width
  // leaves 16 at the right: a content view 375 wide gives 263. At a height of 80 the picture is 64
  // by 64.
  deviceImageView->setFrame({16, 8, 64, size.height - 16});
  deviceNameLabel->setFrame({96, 8, size.width - 112, size.height - 16});
}

// --- List ---

void TDMigratedDevicesListViewModel::loadDevices() {
  // Cleared before the query, so a failed or empty answer leaves an empty list and not the devices
  // of an earlier load.
  devicesList.clear();
  auto devices = ConnectedDeviceManager::shared().legacyDevicesToMigrate();
  if (!devices || devices->empty())
    return;
  auto& regions = RegionSettingsManager::shared();
  const bool emea = UserProfileManager::isEMEACountry(regions.selectedCountry());
  // The key is taken from the model name in EMEA countries and from the name elsewhere. Order
  // matters beyond display, because the first device is the one the button acts on; devices with
  // equal keys keep their order from the query.
  stableSortByNumericKey<ConnectedDevice>(*devices, [emea](const ConnectedDevice& device) {
    return digitsOnly(emea ? device.modelName() : device.name());
  });
  devicesList = std::move(*devices);
}

// --- Screen ---

TDMigratedDevicesListViewController::TDMigratedDevicesListViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

// Creates the views once; their frames are set in viewWillLayoutSubviews and the devices are
// loaded when the screen appears.
void TDMigratedDevicesListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto heading =
      makeDeviceListHeading(localized("td_devices_title"), localized("td_devices_description"));
  titleLabel = heading.title;
  subtitleLabel = heading.subtitle;
  descriptionLabel = heading.description;
  deviceListTableView = std::make_shared<platform::ui::TableView>();
  deviceListTableView->rowHeight = 80;
  // The cell type has to be registered under this identifier before the table asks for a row, as
  // cellForRowAt rejects any other cell.
  deviceListTableView->registerCell(TDMigratedDeviceCell::identifier,
                                    [] { return std::make_shared<TDMigratedDeviceCell>(); });
  // Needs a controller that is already owned by a shared_ptr, so this cannot move into the
  // constructor.
  auto me = std::static_pointer_cast<TDMigratedDevicesListViewController>(shared_from_this());
  deviceListTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  testingButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*testingButton);
  testingButton->setTitle(localized("td_device_next_test_label"));
  connectPairingAction(*testingButton, me, &TDMigratedDevicesListViewController::nextTap,
                       "nextTap:");
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleLabel, subtitleLabel, descriptionLabel,
                                                        deviceListTableView, testingButton})
    view()->addSubview(child);
  // The view type has to be set before the view loads; a later change has no effect on the
  // reminders.
  if (viewType == static_cast<int>(PairingFromView::SignIn))
    UserProfileManager::createDefaultReminders();
}

// Runs on each appearance, so coming back from a later screen reloads the list and puts the
// connectivity manager in pairing mode again.
void TDMigratedDevicesListViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpScreen();
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::pair, true);
}

// Positions are computed from the safe area. With a height of 812 and insets of 44 and 34, top is
// 60 and bottom 778: the table runs from 198 to 686 and the button from 702 to 746, which leaves
// 16 between them. The table takes the full width; the other views keep the side margin.
void TDMigratedDevicesListViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  for (double& constant : spaceConstraints)
    constant = padHorizontalMargin(0.67, 16);
  const auto size = view()->bounds().size;
  const double side = spaceConstraints.front();
  const double width = size.width - 2 * side;
  const double top = view()->safeAreaInsets().top + 16;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  titleLabel->setFrame({side, top, width, 28});
  subtitleLabel->setFrame({side, top + 36, width, 22});
  descriptionLabel->setFrame({side, top + 64, width, 66});
  deviceListTableView->setFrame({0, top + 138, size.width, bottom - 92 - (top + 138)});
  testingButton->setFrame({side, bottom - 76, width, 44});
}

void TDMigratedDevicesListViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Undoes the lock made in setUpScreen. The gesture belongs to the navigation controller, so
  // without this the screens that follow would lose the swipe back as well.
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(true);
}

// Can run several times in the life of the screen, so each step has to bear repetition. While the
// configuration is missing, the list may still be empty when configureNextButton is called; it
// then changes nothing and is called again from the notification.
void TDMigratedDevicesListViewController::setUpScreen() {
  if (ConnectivityManager::shared().configAvailable) {
    showDevices();
  } else {
    overlay_ = platform::ui::ActivityIndicatorOverlay::show(view());
    overlay_->setBackgroundColor(colorFromHexString("#21223A", 0.7));
    // Observed once, however often the screen appears before the configuration is ready.
    if (!configObserver_) {
      // A weak pointer, because the notification center holds the closure: a strong one would keep
      // the screen alive for as long as it is registered.
      std::weak_ptr<TDMigratedDevicesListViewController> weak =
          std::static_pointer_cast<TDMigratedDevicesListViewController>(shared_from_this());
      configObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
          notificationname::configFileStatus(), [weak](const platform::Notification& note) {
            if (auto self = weak.lock())
              self->configAvailabilityNotification(note);
          });
    }
  }
  setTitle(localized("connected_device_title"));
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  configureNextButton();
  auto* navigation = navigationController();
  if (navigation)
    navigation->setNavigationBarHidden(false, false);
  // The bar button belongs to this screen's navigation item, so a strong pointer in its action
  // would form an ownership cycle.
  std::weak_ptr<TDMigratedDevicesListViewController> weak =
      std::static_pointer_cast<TDMigratedDevicesListViewController>(shared_from_this());
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_skip"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = weak.lock())
          self->skipButtonAction();
      }));
  // With the back button hidden and the swipe disabled below, the user leaves through the skip
  // item or the main button, and both record that the migration was handled.
  navigationItem().hidesBackButton = true;
  if (navigation)
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
}

void TDMigratedDevicesListViewController::configAvailabilityNotification(
    const platform::Notification&) {
  // The observer is removed at the first notification, so later ones do not reload the list.
  // Clearing the field also allows setUpScreen to register again.
  if (configObserver_) {
    platform::NotificationCenter::defaultCenter().removeObserver(configObserver_);
    configObserver_.reset();
  }
  // The button is configured from the first device, so the list has to be loaded before it.
  showDevices();
  configureNextButton();
}

// Reached both directly from setUpScreen and from the notification, so it also takes down the
// overlay. The devices are loaded before reloadData because the table reads its rows from the view
// model, and the subtitle shows the new count.
void TDMigratedDevicesListViewController::showDevices() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  overlay_.reset();
  viewModel.loadDevices();
  deviceListTableView->reloadData();
  subtitleLabel->setText(Utilities::formatted(localized("td_devices_info_label"),
                                              {std::to_string(viewModel.devicesList.size())}));
}

int TDMigratedDevicesListViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.devicesList.size());
}

std::shared_ptr<platform::ui::TableViewCell> TDMigratedDevicesListViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<TDMigratedDeviceCell>(
      table.dequeueReusableCell(TDMigratedDeviceCell::identifier, indexPath));
  if (!cell)
    throw std::logic_error("Migrated devices are shown only by TDMigratedDeviceCell");
  // A row beyond the list, possible if the list shrank since the table last counted, returns the
  // cell without configuring it.
  const auto row = static_cast<size_t>(indexPath.row);
  if (row < viewModel.devicesList.size()) {
    const ConnectedDevice& device = viewModel.devicesList[row];
    cell->configure(device.deviceLocalName(), device.isTeleHealth());
  }
  return cell;
}

// Builds a temporary view model to find the first device's catalogue model. With no devices, or a
// first device without such a model, the title and the next step stay as they were.
void TDMigratedDevicesListViewController::configureNextButton() {
  if (viewModel.devicesList.empty())
    return;
  const SelectedTDMigratedDeviceViewModel first(viewModel.devicesList.front());
  const auto& model = first.selectedPairDeviceModel;
  if (!model)
    return;
  // A watch asks for personal details first whatever its other flags. Other models do so when
  // primary, not legacy and of category 1: the same model marked as legacy goes straight to the
  // test.
  const bool detailsFirst =
      model->isKorvaneWatch() || (model->isPrimary && !model->isLegacy && model->category == 1);
  testingButton->setTitle(
      localized(detailsFirst ? "device_selection_next_your_details" : "td_device_next_test_label"));
  nextViewType = detailsFirst ? NextViewType::personalDetails : NextViewType::pairing;
}

// Called by both ways out of the screen before the next one opens, so the migration counts as
// handled even if the test is then abandoned or fails.
void TDMigratedDevicesListViewController::markMigrationHandled() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "migrationForTDUser");
  if (UserProfileManager::isExternalAppRootUser())
    defaults->setBool(true, "bannerForTDMigratedUser");
  defaults->synchronize();
}

// Takes the connectivity manager out of the pairing mode set on appearance. A user who already has
// devices goes to the dashboard; others go on to add one.
void TDMigratedDevicesListViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("TD_MIGRATED_DEVICE_LIST_SKIP_ACTION", kScreenName, {});
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
  markMigrationHandled();
  if (mdl::hasOwnDevices()) {
    auto defaults = platform::UserDefaults::standard();
    // Written before the tabs are refreshed and the dashboard replaces the root, so the flag is in
    // place when they are built.
    defaults->setBool(true, "isPairFlowToDashboard");
    defaults->synchronize();
    ViewManager::shared().refreshAvailableTabs(false);
    showDashboardAsRoot();
    return;
  }
  LogManager::addLog("", "Add Device from Sign In");
  // With a single model in the catalogue there is nothing to choose, so the selection screen is
  // left out.
  if (ConnectedDeviceManager::shared().deviceConfigList().size() == 1)
    showPersonalDetails();
  else
    showPairingDeviceSelection();
}

// Follows the step chosen by configureNextButton. The pairing step tracks its action inside
// startDeviceTest, the details step tracks its own here.
void TDMigratedDevicesListViewController::nextTap() {
  markMigrationHandled();
  if (nextViewType == NextViewType::pairing) {
    if (!viewModel.devicesList.empty())
      startDeviceTest(viewModel.devicesList.front());
    return;
  }
  if (!viewModel.devicesList.empty())
    WQAnalytics::shared().trackAction(
        "NEXT_PERSONAL_DETAILS_BUTTON_ACTION", kScreenName,
        WQAnalytics::deviceProperties(&viewModel.devicesList.front()));
  showPersonalDetails();
}

void TDMigratedDevicesListViewController::showPersonalDetails() {
  if (viewModel.devicesList.empty())
    return;
  const SelectedTDMigratedDeviceViewModel first(viewModel.devicesList.front());
  const auto& model = first.selectedPairDeviceModel;
  // Category 1 models use the body composition variant; other categories, and a device without a
  // catalogue model, use the general screen.
  auto screen = pairingScreen<BaseViewController>(
      "Profile", model && model->category == 1 ? "PersonalDetailsForBodyCompositionViewController"
                                               : "PersonalDetailsViewController");
  // A screen that is missing or does not take a pairing target is not shown at all. The cast
  // pointer and the screen are the same object, so what is set on the target is in place when the
  // screen is pushed.
  auto target = std::dynamic_pointer_cast<PersonalDetailsTarget>(screen);
  if (!target)
    return;
  target->setPairingTarget(model, 0);
  target->setPairingFlow(
      PairingViewType::migrateTDUser,
      std::static_pointer_cast<TDMigratedDevicesListViewController>(shared_from_this()));
  push(screen);
}

void TDMigratedDevicesListViewController::continueAfterPersonalDetails() {
  if (viewModel.devicesList.empty())
    return;
  // A copy, so the device stays valid if the list is reloaded while the next screen is prepared.
  const ConnectedDevice device = viewModel.devicesList.front();
  // startDeviceTest makes the same check, but it first tracks the list's next action; going
  // directly to the instructions leaves that event out.
  if (device.app() == "XQ")
    showKVMigrationInstructions(device);
  else
    startDeviceTest(device);
}

// The order of the checks matters: an "XQ" device gets its own instructions even when it is a
// telehealth device. Telehealth devices come next, and the rest go to the general transfer
// instructions. A screen that cannot be created ends the step without navigating.
void TDMigratedDevicesListViewController::startDeviceTest(const ConnectedDevice& device) {
  WQAnalytics::shared().trackAction("TD_MIGRATED_DEVICE_LIST_NEXT_ACTION", kScreenName,
                                    WQAnalytics::deviceProperties(&device));
  if (device.app() == "XQ") {
    showKVMigrationInstructions(device);
    return;
  }
  auto selected = std::make_shared<SelectedTDMigratedDeviceViewModel>(device);
  if (device.isTeleHealth()) {
    // Null when no telehealth group matches or when the local name has a catalogue model; no
    // screen is opened then.
    const auto& teleHealth = selected->selectedTelehealthPairDeviceModel;
    if (!teleHealth)
      return;
    auto screen = pairingScreen<TelehealthMigrationInstructionViewController>(
        "TeleHealthPairing", "TelehealthMigrationInstructionViewController");
    if (!screen)
      return;
    screen->selectedDeviceModel = teleHealth;
    screen->selectedDeviceViewModel = std::make_shared<SelectedTDMigratedDeviceViewModel>(device);
    screen->viewType = PairingViewType::migrateTDUser;
    screen->testingFlowType = TestingViewType::testing;
    push(screen);
    return;
  }
  auto screen = pairingScreen<DataTransferInstructionViewController>(
      "Pairing", "DataTransferInstructionViewController");
  if (!screen)
    return;
  // The screen's texts and pictures come from this view model, so it is set before the push.
  screen->selectedDeviceViewModel = selected;
  push(screen);
}

void TDMigratedDevicesListViewController::showKVMigrationInstructions(
    const ConnectedDevice& device) {
  auto screen = pairingScreen<KVMigrationInstructionsViewController>(
      "Pairing", "KVMigrationInstructionsViewController");
  if (!screen)
    return;
  screen->selectedDeviceViewModel = std::make_shared<SelectedTDMigratedDeviceViewModel>(device);
  push(screen);
}

// Does nothing when the screen is null or this controller is not inside a navigation controller.
void TDMigratedDevicesListViewController::push(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (auto* navigation = navigationController(); navigation && screen)
    navigation->pushViewController(screen, true);
}

}  // namespace vantaline
