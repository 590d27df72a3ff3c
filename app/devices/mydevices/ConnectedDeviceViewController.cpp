/*
 * Runs the my-devices screen: it lists the paired devices as cards and starts pairing, telehealth,
 * full sync, unpairing, settings and the watch video from them. Each appearance reloads deviceList
 * from the database, and cellForItemAt reads a device again as it builds its card. An action that
 * needs consent first stores its subject, selectedDevice_ for a sync or viewModel for an unpair,
 * then shows an alert with a tag; positiveButtonActionInView picks the next step by that tag.
 * Transfer notifications reach the card of selectedDevice_ through animateSelectedCard. Delayed
 * work holds the screen weakly, so it ends quietly if the screen is gone.
 */
#include "devices/mydevices/ConnectedDeviceViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "base/units/Util.h"
#include "data/Record.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/ConnectedDeviceCollectionViewCell.h"
#include "devices/mydevices/DeviceResync.h"
#include "devices/pairing/EnableDeviceCodeView.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "region/AppStoreReviewManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/YouTubeSettingsManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/AppHost.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DispatchOnMain.h"
#include "ui/Localization.h"
#include "ui/NumericSort.h"
#include "ui/SmallControls.h"
#include "ui/TextValidation.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace mydevices {

using platform::graphics::Color;

// The wait before follow-up work: between the tap on an alert's button and the sync, resync or
// unpair it starts, and between building a card and animating it.
constexpr double kActionDelay = 0.2;
// The stored value is an array of device local names. unmatchedDevices reads it and repairDevice
// takes a name out, so both depend on that shape.
constexpr const char* kUnmatchedDevicesKey = "pairingUnmatchedErrorDevices";

void track(const std::string& action, const WQAnalytics::PropertyList& properties = {}) {
  WQAnalytics::shared().trackAction(action, ConnectedDevicesViewModel::kScreenName, properties);
}

void log(const std::string& text) {
  LogManager::addLog("", text);
}

int64_t bluetoothState() {
  return velmo::MBRTManager::getBluetoothState();
}

// Asks about permission and not about readiness: a radio that is switched off still counts as
// allowed. Callers that need a working radio compare the state with ON as well.
bool isBluetoothAccessAllowed() {
  return bluetoothState() != velmo::MBRTBluetoothState::UNAUTHORIZED;
}

bool isWatchIncludedGroupID(int32_t included) {
  return included == 336 || included == 592 || included == 80;
}

bool isEMEA() {
  return UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
}

// The local names of the devices whose pairing is broken.
std::vector<std::string> unmatchedDevices() {
  std::vector<std::string> names;
  // The value stays in a local because the array pointer taken from it is used in the loop. A
  // missing key or a value of another type gives no array and so an empty list, and entries that
  // are not strings are passed over.
  auto stored = platform::UserDefaults::standard()->objectForKey(kUnmatchedDevicesKey);
  if (const platform::Array* list = stored.asArray())
    for (const platform::Value& name : *list)
      if (name.isString())
        names.push_back(*name.asString());
  return names;
}

// Gives each word a capital and puts its other letters in lower case, so "START transfer" becomes
// "Start Transfer". A new word begins after white space alone: a digit or sign clears the flag,
// which leaves "3-day" as it is.
std::string capitalized(std::string text) {
  bool start = true;
  for (char& c : text) {
    // The character tests are undefined for negative values, which a plain char can hold for bytes
    // outside ASCII, hence the unsigned copy.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
      start = false;
    } else {
      start = std::isspace(u) != 0;
    }
  }
  return text;
}

// Gives null when the storyboard is missing or does not know the identifier, instead of
// instantiating blindly. Callers test the result and drop the action when it is null.
template <class T>
std::shared_ptr<T> scene(const std::string& storyboard, const std::string& identifier) {
  auto board = platform::ui::Storyboard::named(storyboard);
  return board && board->contains(identifier) ? board->instantiate<T>(identifier) : nullptr;
}

}  // namespace mydevices

namespace md = mydevices;

// The view model exists from the start but has no device picked for unpairing yet.
// showUnpairConfirmation puts the chosen device's model in its place.
ConnectedDeviceViewController::ConnectedDeviceViewController()
    : viewModel(std::make_shared<ConnectedDevicesViewModel>()) {}

// --- Loading and appearing ---

void ConnectedDeviceViewController::viewDidLoad() {
  // Sets up what lasts for the life of the view: the list, the buttons and their actions. What
  // depends on the stored devices is left to reloadDeviceList, which runs on each appearance.
  BaseViewController::viewDidLoad();
  auto me = sharedOf(*this);
  std::weak_ptr<ConnectedDeviceViewController> weak = me;
  view()->setBackgroundColor(md::Color::whiteColor());
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  layout->minimumInteritemSpacing = minimumSpacingBetweenItem;
  layout->minimumLineSpacing = spacingBetweenItem;
  devicesCollectionView =
      std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout);
  devicesCollectionView->accessibilityIdentifier = "connectedDevicesCollection";
  // A card is no choice: its buttons and switch take the taps.
  devicesCollectionView->allowsSelection = false;
  // Registered under the identifier that cellForItemAt asks for. The factory makes blank cards;
  // their content comes later, from configure.
  devicesCollectionView->registerCell(ConnectedDeviceCollectionViewCell::reuseIdentifierName, [] {
    return std::make_shared<ConnectedDeviceCollectionViewCell>();
  });
  devicesCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(me));
  devicesCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(me));
  pairButton = std::make_shared<platform::ui::Button>();
  pairButton->setBackgroundColor(*md::Color::fromHex("#0168B5"));
  pairButton->setTitleColor(md::Color::whiteColor());
  applyMainButtonLook(*pairButton);
  addNewDeviceButton = std::make_shared<DayGreenNightBlueButton>();
  // With devices listed the add button keeps its own green but the pair button's rounded shape
  // and bold title: one screen, one kind of main button.
  applyMainButtonLook(*addNewDeviceButton);
  telehealthButton = std::make_shared<DayBlackNightWhiteTextColorButton>();
  teleHealthButtonWhenNoDeviceAvailable = std::make_shared<DayBlackNightWhiteTextColorButton>();
  connectedDevicesStackView = std::make_shared<platform::ui::StackView>();
  connectedDevicesStackView->axis = platform::ui::LayoutConstraintAxis::vertical;
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           connectedDevicesStackView, devicesCollectionView, addNewDeviceButton, telehealthButton,
           pairButton, teleHealthButtonWhenNoDeviceAvailable})
    view()->addSubview(child);
  connectPairingAction(*pairButton, me, &ConnectedDeviceViewController::pairButtonClicked,
                       "pairButtonClicked:");
  connectPairingAction(*addNewDeviceButton, me, &ConnectedDeviceViewController::addNewDeviceClicked,
                       "addNewDeviceClicked:");
  for (auto& button : {telehealthButton, teleHealthButtonWhenNoDeviceAvailable})
    connectPairingAction(*button, me, &ConnectedDeviceViewController::addTeleheathButtonClicked,
                         "addTeleheathButtonClicked:");

  setTitle(localized("connected_device_title"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->closeKeyboard();
      });
  // The touch still goes on to the view under it. Otherwise this recognizer, which covers the
  // whole screen to close the keyboard, would take the taps meant for the buttons and cards.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
  // Comes before the first appearance, because reloadDeviceList uses the availability stored here
  // to decide which telehealth button to show.
  updateTelehealthButtons();
  configureButtonTitles();
  dataTransferDelegate = std::static_pointer_cast<DataTransferDelegate>(me);
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(false, "pairingUnmatchedNotificationSent");
  defaults->setBool(false, "pairingUnmatchedBannerShown");
}

void ConnectedDeviceViewController::traitCollectionDidChange() {
  std::weak_ptr<ConnectedDeviceViewController> weak = sharedOf(*this);
  // The reload is queued on the main thread instead of running inside the trait change. It sends
  // the visible cards through cellForItemAt again.
  dispatchOnMain([weak] {
    if (auto screen = weak.lock())
      screen->devicesCollectionView->reloadData();
  });
}

// Works out whether the region offers telehealth. Without region settings or a device section, the
// answer is whatever a configuration built from an empty dictionary says, so the default is kept
// in one place.
void ConnectedDeviceViewController::updateTelehealthButtons() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const bool available =
      settings && settings->devicesConfiguration
          ? settings->devicesConfiguration->isTelehealthAvailable
          : RegionDevicesConfiguration(platform::Dictionary()).isTelehealthAvailable;
  // Kept in a field as well as on the buttons, since reloadDeviceList hides and shows these
  // buttons by whether devices are listed and needs the region's answer again.
  telehealthAvailable_ = available;
  telehealthButton->setHidden(!available);
  teleHealthButtonWhenNoDeviceAvailable->setHidden(!available);
}

// Sets the plain titles once. reloadDeviceList may replace the titles of the pair and add buttons
// when the catalogue holds a single model and that is the watch.
void ConnectedDeviceViewController::configureButtonTitles() {
  const platform::graphics::TextAttributes attributes{fontNamed("Lato-Bold", 13),
                                                      *md::Color::fromHex("#0168B5")};
  for (auto& button : {telehealthButton, teleHealthButtonWhenNoDeviceAvailable})
    button->setAttributedTitle(platform::graphics::AttributedString(
        localized("connected_device_telehealth_user_message"), attributes));
  addNewDeviceButton->setTitle(localized("connected_device_add_new_device"));
  pairButton->setTitle(localized("connected_device_add_new_device"));
}

void ConnectedDeviceViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  addNewDeviceButton->setUserInteractionEnabled(true);
  // Runs on each appearance and not just on load, because a pairing flow started from here may
  // have added a device since.
  reloadDeviceList();
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<ConnectedDeviceViewController> weak = sharedOf(*this);
  // Guards against a second registration if the screen appears twice without disappearing in
  // between, which would run each handler twice per notification.
  if (!observing_) {
    observing_ = true;
    center.addObserver(this, notificationname::devicePaired(), platform::Value(), nullptr,
                       [weak](const platform::Notification& notification) {
                         if (auto screen = weak.lock())
                           screen->loadFirstTimeVideo(notification);
                       });
    center.addObserver(this, notificationname::startTransferAnimation(), platform::Value(), nullptr,
                       [weak](const platform::Notification&) {
                         if (auto screen = weak.lock())
                           screen->startTransferAnimation();
                       });
    center.addObserver(this, notificationname::stopTransferAnimation(), platform::Value(), nullptr,
                       [weak](const platform::Notification&) {
                         if (auto screen = weak.lock())
                           screen->stopTransferAnimation();
                       });
  }
  addDataTransferObservers();
}

void ConnectedDeviceViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  // Takes away the observers that viewWillAppear added, so a hidden screen does not answer a
  // pairing or animate a card. Clearing the flag below lets the next appearance add them again.
  for (const std::string& name :
       {notificationname::devicePaired(), notificationname::startTransferAnimation(),
        notificationname::stopTransferAnimation()})
    center.removeObserver(this, name);
  observing_ = false;
  removeDataTransferObservers();
}

void ConnectedDeviceViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const platform::ui::Rect bounds = view()->bounds();
  const double w = bounds.size.width;
  const double h = bounds.size.height;
  const double margin = 16;
  const double buttonHeight = 44;
  // The two buttons under the list are stacked upwards from here. At a height of 700, bottom is
  // 684, telehealth starts at 640 and the add button at 684 - 88 - 8 = 588, which leaves 8 between
  // them.
  const double bottom = h - margin;
  // A tablet keeps its buttons in the centred column of two thirds of the width that its other
  // pages use; a phone gives them the width less a margin on each side.
  const double buttonX = std::round(padHorizontalMargin(0.67, margin));
  const double buttonWidth = w - 2 * buttonX;
  telehealthButton->setFrame({buttonX, bottom - buttonHeight, buttonWidth, buttonHeight});
  addNewDeviceButton->setFrame({buttonX, bottom - 2 * buttonHeight - 8, buttonWidth, buttonHeight});
  // With no device listed there is nothing above the buttons: the pair button, and under it the
  // telehealth button where the region offers one, stand as one group in the middle of the screen
  // instead of under a blank page.
  const bool telehealthUnderPair = !teleHealthButtonWhenNoDeviceAvailable->isHidden();
  // At a height of 700 with both buttons, the group is 44 + 8 + 44 = 96 high and starts at 302,
  // with telehealth at 354. With the pair button alone it is 44 high and starts at 328.
  const double group = buttonHeight + (telehealthUnderPair ? 8 + buttonHeight : 0);
  const double groupTop = std::round((h - group) / 2);
  pairButton->setFrame({buttonX, groupTop, buttonWidth, buttonHeight});
  teleHealthButtonWhenNoDeviceAvailable->setFrame(
      {buttonX, groupTop + buttonHeight + 8, buttonWidth, buttonHeight});
  connectedDevicesStackView->setFrame({0, 0, w, addNewDeviceButton->frame().origin.y - 8});
  // On a phone two cards and the space between them take the width less a margin on each side
  // (their width is (screen - 3 spaces) / 2); an iPad centres its cards with the section insets.
  const double side =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad
          ? 0
          : spacingBetweenItem;
  devicesCollectionView->setFrame({side, spacingBetweenItem, w - 2 * side,
                                   addNewDeviceButton->frame().origin.y - 8 - spacingBetweenItem});
  // The stack view's flag is the master copy, set by reloadDeviceList; repeating it here keeps the
  // two from drifting apart.
  devicesCollectionView->setHidden(connectedDevicesStackView->isHidden());
  // Done after the frame is set, because insetForSection works from the list's width on a tablet.
  // A layout of another class makes the cast null and is left alone.
  if (auto* flow = dynamic_cast<platform::ui::CollectionViewFlowLayout*>(
          devicesCollectionView->collectionViewLayout().get()))
    flow->sectionInset = insetForSection();
}

void ConnectedDeviceViewController::closeKeyboard() {
  // Taking the focus from a name field counts as the end of editing, so a tap outside it also
  // saves the name being typed.
  view()->endEditing(true);
}

// --- The list ---

void ConnectedDeviceViewController::reloadDeviceList() {
  // Which buttons show decides where they stand.
  view()->setNeedsLayout();
  // First puts the screen in its state without devices. The early returns below can then leave at
  // once, and the code after them switches to the list once there is something to show.
  connectedDevicesStackView->setHidden(true);
  devicesCollectionView->setHidden(true);
  pairButton->setHidden(false);
  addNewDeviceButton->setHidden(true);
  // The telehealth button of the list shows with the cards, the other one without them.
  telehealthButton->setHidden(true);
  teleHealthButtonWhenNoDeviceAvailable->setHidden(!telehealthAvailable_);
  auto& registry = ConnectedDeviceManager::shared();
  const auto catalogue = registry.deviceConfigList();
  // True when the catalogue has exactly one entry and it is the watch. The size is tested first,
  // as front is undefined on an empty list.
  const bool oneWatchModel =
      catalogue.size() == 1 && catalogue.front() && catalogue.front()->isKorvaneWatch();
  if (oneWatchModel)
    pairButton->setTitle(localized("connected_device_pair_your_korvane"));
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "My devices: the database could not be opened");
    devicesCollectionView->reloadData();
    return;
  }
  auto devices = ConnectedDevice::devices(-1, 1, -1, true, **database);
  if (!devices || devices->empty()) {
    devicesCollectionView->reloadData();
    return;
  }
  // The list keeps detached copies because the database opened here is a local that ends with this
  // method, while the cards use the devices long after.
  std::vector<ConnectedDevice> sorted;
  for (const auto& device : *devices)
    sorted.emplace_back(device.detachedCopy());
  const bool emea = md::isEMEA();
  // The key is made of the digits in the model name for EMEA countries and in the device name
  // elsewhere. Devices with equal keys keep the order in which the database returned them.
  stableSortByNumericKey<ConnectedDevice>(sorted, [emea](const ConnectedDevice& device) {
    return digitsOnly(emea ? device.modelName() : device.name());
  });
  deviceList = std::move(sorted);
  connectedDevicesStackView->setHidden(false);
  devicesCollectionView->setHidden(false);
  pairButton->setHidden(true);
  addNewDeviceButton->setHidden(false);
  teleHealthButtonWhenNoDeviceAvailable->setHidden(true);
  telehealthButton->setHidden(!telehealthAvailable_);
  // A region of one watch model offers that watch until one is paired; a region of one other
  // model keeps the plain add button.
  if (oneWatchModel) {
    bool watchPaired = false;
    // Looks for a paired watch under any of the three group numbers. The "or" stops the queries
    // after the first hit, so later numbers cost nothing.
    for (const char* included : {"336", "592", "80"})
      watchPaired = watchPaired ||
                    ConnectedDevice::pairedDevices(included, "0", 1, true, **database).has_value();
    addNewDeviceButton->setHidden(watchPaired);
    if (!watchPaired)
      addNewDeviceButton->setTitle(localized("connected_device_pair_your_korvane"));
  }
  // A tablet's insets depend on how many devices are listed, so they are worked out after
  // deviceList is replaced and before the cards are laid out again.
  if (auto* flow = dynamic_cast<platform::ui::CollectionViewFlowLayout*>(
          devicesCollectionView->collectionViewLayout().get()))
    flow->sectionInset = insetForSection();
  devicesCollectionView->reloadData();
}

// The list is empty in the sense of "not read yet" until the first successful reload, and that
// counts as no cards.
int ConnectedDeviceViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return deviceList ? static_cast<int>(deviceList->size()) : 0;
}

// Builds a card in a fixed order: refresh the device from its record, give the card a new view
// model, call configure, then apply what the list alone knows, such as a broken pairing or the
// row. Those last steps overwrite texts and flags that configure has just set, so they cannot come
// first.
std::shared_ptr<platform::ui::CollectionViewCell> ConnectedDeviceViewController::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath ip) {
  auto card = std::dynamic_pointer_cast<ConnectedDeviceCollectionViewCell>(
      collectionView.dequeueReusableCell(ConnectedDeviceCollectionViewCell::reuseIdentifierName,
                                         ip));
  // A row outside the list gets an unfilled card, or a plain cell if the dequeue gave another
  // type, so the collection still receives a cell and the list is not read past its end.
  if (!card || !deviceList || ip.row < 0 || ip.row >= static_cast<int>(deviceList->size()))
    return card ? std::static_pointer_cast<platform::ui::CollectionViewCell>(card)
                : std::make_shared<platform::ui::CollectionViewCell>();
  // The card shows its device as stored: a rename or a switch made on a card since the list was
  // read is on the record, and a card built again (scrolled back into view) starts from it.
  ConnectedDevice& listed = (*deviceList)[size_t(ip.row)];
  // If the database cannot be opened, the device is not found or it is no longer active, the entry
  // read earlier stays in use.
  if (auto database = platform::db::Database::open(); database && *database)
    if (auto current = ConnectedDevice::device(listed.deviceLocalName(), true, **database);
        current && current->isActive() == 1)
      listed = ConnectedDevice(current->detachedCopy());
  // A copy of the card's own, which the closures below capture by value. They do not hold an index
  // or a reference into deviceList, which a reload replaces.
  const ConnectedDevice device(listed.detachedCopy());
  const auto unmatched = md::unmatchedDevices();
  const bool broken =
      std::find(unmatched.begin(), unmatched.end(), device.deviceLocalName()) != unmatched.end();
  std::weak_ptr<ConnectedDeviceViewController> weak = sharedOf(*this);
  // A new model for each build, so a reused card cannot save a rename or a switch to the device it
  // showed before.
  card->viewModel = std::make_shared<ConnectedDevicesViewModel>(device);
  card->configure();
  // The same button repairs a broken pairing at once, or asks for confirmation and unpairs a
  // working one. Both branches set title and closure, as a reused card may come from the other
  // state.
  if (broken) {
    card->unPairButton->setTitle(localized("connected_device_repair_label"));
    card->unPairActionBlock = [weak, device] {
      if (auto screen = weak.lock())
        screen->repairDevice(device);
    };
  } else {
    card->unPairButton->setTitle(localized("connected_device_unpair_label"));
    // The device of this card when it is tapped: a reload in between cannot change it.
    card->unPairActionBlock = [weak, device] {
      if (auto screen = weak.lock())
        screen->showUnpairConfirmation(std::make_shared<ConnectedDevicesViewModel>(device));
    };
  }
  // Set for both states and not just for the broken one, because cards are reused and a dimmed
  // button would stay dimmed for the next device.
  for (auto& button : {card->settingsButton, card->editButton, card->syncAllDataButton}) {
    button->setEnabled(!broken);
    button->setAlpha(broken ? 0.5 : 1.0);
  }
  for (auto& button : {card->editImageButton, card->settingsImageButton})
    button->setAlpha(broken ? 0.5 : 1.0);
  card->settingsActionBlock = [weak, device] {
    if (auto screen = weak.lock())
      screen->openDeviceSettings(device);
  };
  // The stored value 1 selects segment 1 and other values segment 2. The card's value-changed
  // handler turns segment 2 back into 0, so stored and shown state match both ways.
  card->autoSyncSegmentControl->setSelectedIndex(device.autoSync() == 1 ? 1 : 2);
  card->autoSyncSegmentControl->updateView();
  // The card sends this tag back as the row when its sync button is tapped, and
  // syncAllDataRequested looks the device up with it.
  card->syncAllDataButton->setTag(ip.row);

  auto& registry = ConnectedDeviceManager::shared();
  const std::string localName = device.deviceLocalName();
  const bool noAutoRow =
      registry.isThermometerModel(localName, "") || registry.isGroupSixSubgroupTwoDevice(localName);
  // The first matching case decides. Devices without automatic transfer lose all the rows under
  // the picture, which also makes the card centre its picture. The watch is tested before the
  // broken state and so shows the standard message that configure wrote.
  if (noAutoRow) {
    card->autoSyncStackView->setHidden(true);
    card->autoSyncSegmentControl->setHidden(true);
    card->autoSyncLabelWhenEnabledByDefault->setHidden(true);
    card->syncAllView->setHidden(true);
  } else if (registry.isKorvaneWatchDevice(device)) {
    card->autoSyncStackView->setHidden(true);
    card->autoSyncSegmentControl->setHidden(true);
    card->autoSyncLabelWhenEnabledByDefault->setHidden(false);
  } else if (broken) {
    card->autoSyncStackView->setHidden(true);
    card->autoSyncSegmentControl->setHidden(true);
    card->autoSyncLabelWhenEnabledByDefault->setHidden(false);
    card->autoSyncLabelWhenEnabledByDefault->setText(localized("connected_device_corrupt_message"));
    card->autoSyncLabelWhenEnabledByDefault->setTextColor(colorFromHexString("#CF1B1B", 1));
  } else {
    // The shown rows are set back as carefully as the hidden ones, since the card may last have
    // shown a watch or a thermometer.
    card->autoSyncStackView->setHidden(false);
    card->autoSyncSegmentControl->setHidden(false);
    card->autoSyncLabelWhenEnabledByDefault->setHidden(true);
  }
  // Undoes the red of a broken card when the label is reused for a device that works.
  if (!broken)
    card->autoSyncLabelWhenEnabledByDefault->setTextColor(colorFromHexString("#0A1F44", 1));
  // Lets a card built during a running transfer, for example when scrolled back into view, join
  // it. The animation is started later because the card is not among the visible ones until this
  // method has returned it, and visibleCard would not find it.
  if (card->viewModel->isReadAllDataTransferRunning()) {
    selectedDevice_ = ConnectedDevice(device.detachedCopy());
    selectedIndexPath = platform::ui::IndexPath{0, ip.row};
    dispatchOnMain(md::kActionDelay, [weak] {
      if (auto screen = weak.lock())
        screen->updateSyncDataTransfer();
    });
  }
  // The view model holds its delegate weakly, so the chain from screen to card to model and back
  // does not keep the screen alive.
  card->viewModel->delegate =
      std::static_pointer_cast<ConnectedDevicesViewModelDelegate>(sharedOf(*this));
  return card;
}

// Tablets use a fixed card. On a phone two cards share the width with three spaces: with a screen
// of 390 and a spacing of 16, each is (390 - 48) * 0.5 = 171 wide.
platform::ui::Size ConnectedDeviceViewController::sizeForItemAt(platform::ui::CollectionView&,
                                                                platform::ui::IndexPath) {
  auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad)
    return {190, 350};
  return {(screen.bounds().size.width - 3 * spacingBetweenItem) * 0.5, 330};
}

// Centres the cards on a tablet; phones and an unread list get no inset. With a spacing of 16,
// several cards on a list 1000 wide in landscape get 810 * 0.25 + 32 = 234.5 per side, and in
// portrait at 800 wide 610 / 5 + 32 = 154. A single card at 800 gets about 267.
platform::ui::EdgeInsets ConnectedDeviceViewController::insetForSection() const {
  auto& screen = platform::ui::Screen::main();
  double side = 0;
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad && deviceList) {
    const double w = devicesCollectionView ? devicesCollectionView->bounds().size.width : 0;
    if (deviceList->size() > 1)
      side = screen.isLandscape() ? (w - 190) * 0.25 + 2 * spacingBetweenItem
                                  : (w - 190) / 5 + 2 * spacingBetweenItem;
    else
      side = (w - 190) / 3 + 4 * spacingBetweenItem;
  }
  return {0, side, 0, side};
}

// --- Pairing and telehealth ---

bool ConnectedDeviceViewController::isTransferRunning() const {
  return ConnectivityManager::shared().isSyncingStatus();
}

bool ConnectedDeviceViewController::isOlderAppMigrating() const {
  // Both must hold: the other app's address scheme can be opened and the migration reports a
  // transfer in progress. If the scheme cannot be opened, the status is not asked for.
  return platform::ui::Application::shared().canOpenURL("tandry://") &&
         TDGlobalMigrationManager::shared().currentStatus() ==
             TDGlobalMigrationStatus::dataTransferInProgress;
}

void ConnectedDeviceViewController::pairButtonClicked() {
  startPairing();
}

void ConnectedDeviceViewController::addNewDeviceClicked() {
  startPairing();
}

void ConnectedDeviceViewController::addTeleheathButtonClicked() {
  addTelehealthDevice();
}

void ConnectedDeviceViewController::unPairButtonClicked() {
  reloadDeviceList();
}

// Shared by both add buttons. The migration check comes before the tracking, so a refused tap is
// not counted as a pairing.
void ConnectedDeviceViewController::startPairing() {
  if (isOlderAppMigrating()) {
    showAlert(localized("def_td_readings_transfer_wait"));
    return;
  }
  md::track("CONNECTED_DEVICE_PAIR_ACTION");
  // Blocks a second tap while pairing is being started. continuePairing lifts the block in its
  // first line, so none of its early returns can leave the button dead.
  addNewDeviceButton->setUserInteractionEnabled(false);
  continuePairing(isTransferRunning());
}

void ConnectedDeviceViewController::continuePairing(bool isSyncing) {
  addNewDeviceButton->setUserInteractionEnabled(true);
  if (isSyncing) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  md::log("Add Device from Connected Devices");
  auto& registry = ConnectedDeviceManager::shared();
  // With exactly one model there is nothing to choose, and pairing goes straight to its
  // introduction unless a device is registered already. Another count, zero included, goes to the
  // selection screen.
  if (registry.deviceConfigList().size() != 1) {
    openDeviceSelection();
    return;
  }
  if (registry.hasRegisteredDevice(0, 1)) {
    showAlert(localized("bp_device_pairing_failure_message"));
    return;
  }
  openPairingIntro();
}

void ConnectedDeviceViewController::openDeviceSelection() {
  auto selection = md::scene<PairingDeviceSelectionViewController>(
      "Pairing", "PairingDeviceSelectionViewController");
  auto* navigation = navigationController();
  // Without a scene or a navigation controller the tap has no effect; the same holds for the other
  // methods here that open a screen.
  if (!selection || !navigation)
    return;
  selection->viewType = PairingFromView::Profile;
  auto flow = BaseNavigationController::make(selection);
  flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(flow, true);
}

void ConnectedDeviceViewController::openPairingIntro() {
  auto intro = md::scene<PairingIntroViewController>("Pairing", "PairingIntroViewController");
  auto catalogue = ConnectedDeviceManager::shared().deviceConfigList();
  auto* navigation = navigationController();
  // The catalogue is tested again although the caller has just found one entry, because front
  // below is undefined on an empty list.
  if (!intro || !navigation || catalogue.empty())
    return;
  intro->viewType = PairingViewType::edit;
  intro->selectedDeviceModel = catalogue.front();
  auto flow = BaseNavigationController::make(intro);
  flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(flow, true);
}

// The refusals come in a fixed order: first a running migration, then a running transfer, then a
// missing code. The tap is tracked after the first check, so it counts even when a transfer stops
// it.
void ConnectedDeviceViewController::addTelehealthDevice() {
  if (isOlderAppMigrating()) {
    showAlert(localized("def_td_readings_transfer_wait"));
    return;
  }
  md::track("TELEHEALTH_DEVICE_USER_ACTION");
  if (isTransferRunning()) {
    md::track("TELEHEALTH_DEVICE_USER_ERROR_READING_TRANSFER_WAIT",
              {platform::Dictionary{{"DeviceType", platform::Value("TELEHEALTH")}}});
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  const bool codeNeeded =
      platform::UserDefaults::standard()->boolForKey("telehealthCodeValidationEnabled");
  if (codeNeeded) {
    auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
    // The prompt needs a profile that is present and has no code. If no profile can be fetched,
    // the user goes on to the selection without being asked.
    if (profile && profile->telehealthCode().empty()) {
      md::log("Add Telehealth Device from Connected Devices - Show prompt to capture code");
      showTelehealthCodePrompt();
      return;
    }
  }
  openTelehealthDeviceSelection();
}

// The prompt reports back through codeDelegate. constructiveButtonAction puts up the loading
// indicator, errorMessageShown takes it down and leaves the user here, and positiveButtonAction
// takes it down and opens the device selection.
void ConnectedDeviceViewController::showTelehealthCodePrompt() {
  auto code = CustomAlertView::create<EnableDeviceCodeView>();
  code->deviceTypeForValidation = "TELEHEALTH";
  code->codeDelegate = std::static_pointer_cast<EnableDeviceCodeViewDelegate>(sharedOf(*this));
  code->popupConfig.shouldAutorotate = shouldAutorotate();
  code->popupConfig.dimColor = md::Color::black();
  code->popupConfig.dimAlpha = 0.7;
  code->configureCode(localized("device_tele_health_code"), localized("device_code_message"),
                      localized("def_submit"), localized("def_cancel"));
  platform::ui::MessagePresenter::shared().show(code, code->popupConfig);
}

void ConnectedDeviceViewController::openTelehealthDeviceSelection() {
  md::log("Navigate to telehealth device selection");
  auto selection = md::scene<TeleHealthPairingDeviceSelectionViewController>(
      "TeleHealthPairing", "TeleHealthPairingDeviceSelectionViewController");
  auto* navigation = navigationController();
  if (!selection || !navigation)
    return;
  auto flow = BaseNavigationController::make(selection);
  flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(flow, true);
}

void ConnectedDeviceViewController::constructiveButtonAction() {
  startLoadingIndicator();
}

void ConnectedDeviceViewController::errorMessageShown() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void ConnectedDeviceViewController::positiveButtonAction() {
  md::log("Positive Action Selected : Submit the device-code and hide the popup");
  platform::ui::ActivityIndicatorOverlay::hide(view());
  openTelehealthDeviceSelection();
}

// --- Sync all data and resync ---

void ConnectedDeviceViewController::syncAllDataRequested(platform::ui::IndexPath at) {
  // Read once, so both tests below judge the same state. The missing permission is tested first
  // because it is also "not on", and would otherwise get the general message instead of its own
  // alert.
  const int64_t state = md::bluetoothState();
  if (state == velmo::MBRTBluetoothState::UNAUTHORIZED) {
    showBluetoothUnauthorizedAlert(sharedOf(*this), *this);
    return;
  }
  if (state != velmo::MBRTBluetoothState::ON) {
    showAlert(localized("no_bluetooth_connection_message"));
    return;
  }
  if (isTransferRunning()) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  // The row comes from a button's tag and the list may have become shorter since, so it is checked
  // before use.
  if (!deviceList || at.row < 0 || at.row >= static_cast<int>(deviceList->size()))
    return;
  // The device of the tapped card, whatever the list holds when the transfer starts.
  selectedDevice_ = ConnectedDevice((*deviceList)[size_t(at.row)].detachedCopy());
  // Stored together with the device, as animateSelectedCard does nothing without it. The row
  // itself may grow old; selectedCard finds the current one by the device's name.
  selectedIndexPath = platform::ui::IndexPath{0, at.row};
  showSyncAllConfirmation();
}

void ConnectedDeviceViewController::showSyncAllConfirmation() {
  md::track("CONNECTED_DEVICE_SYNC_ACTION");
  if (!selectedDevice_)
    return;
  // Without a selected device or a known model there is no text or picture to show, and the
  // request ends without an alert.
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(selectedDevice_->deviceLocalName());
  if (!model)
    return;
  // The display name is used for the watch everywhere, and in EMEA countries for models outside
  // category 1. Other cases show the plain name.
  const bool showsDisplayName = (md::isEMEA() && model->category != 1) || model->isKorvaneWatch();
  const std::string shownName = showsDisplayName ? model->displayName : model->name;
  const std::string message =
      Utilities::formatted(model->syncAllDataMessage, {md::capitalized(model->dataTransferButton)});
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  // Stays empty when the model names no picture of the kind wanted: the clock picture for legacy
  // models, the transfer picture for the others. The alert is then shown without one.
  std::optional<platform::graphics::Image> picture;
  if (model->isLegacy) {
    if (!model->deviceHighlightClockImage.empty())
      picture = platform::ui::imageNamed(model->deviceHighlightClockImage);
  } else if (!model->deviceHighlightTransferImage.empty()) {
    picture = platform::ui::imageNamed(model->deviceHighlightTransferImage);
  }
  // Words and icons are paired by position, so "Transfer" goes with "TransferIcon". Adding to one
  // list means adding at the same place in the other.
  alert->configure(imageAttributedString(message, {"Bluetooth", "Transfer", "Clock"},
                                         {"BluetoothIcon", "TransferIcon", "ClockIcon"}, false, 0,
                                         {14, 14}, false),
                   localized("def_accept_label"), localized("def_cancel"),
                   CustomAlertButtons::positiveAndDestructive,
                   shownName + " - " + localized("connected_sync_all_data_label"), picture);
  alert->messageLabel->setTextAlignment(themedviews::leadingTextAlignment());
  // The visible text has icons worked into it, so the label is given the plain sentence to be read
  // aloud.
  alert->messageLabel->accessibilityLabel = message;
  if (!model->isLegacy && !model->name.empty() && !model->bluetoothButtonImage.empty()) {
    alert->frontAndBackSetupView->setHidden(false);
    alert->frontAndBackViewHeight = 185;
    alert->frontDeviceImageView->setImage(
        platform::ui::imageNamed(model->deviceHighlightTransferImage));
    alert->backDeviceImageView->setImage(platform::ui::imageNamed(model->bluetoothButtonImage));
  }
  // The tag brings the answer back: positiveButtonActionInView starts the sync for it, and
  // destructiveButtonActionInView tracks the refusal.
  alert->setTag(kSyncAllAlertTag);
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void ConnectedDeviceViewController::syncAllData() {
  // The permission is checked again because this runs after the user has answered the alert, and
  // it may have been withdrawn since the tap on the card.
  if (!md::isBluetoothAccessAllowed()) {
    showBluetoothUnauthorizedAlert(sharedOf(*this), *this);
    return;
  }
  if (md::bluetoothState() != velmo::MBRTBluetoothState::ON)
    showAlert(localized("no_bluetooth_connection_message"));
  if (!selectedDevice_)
    return;
  ConnectedDeviceManager::shared().stopAutoDataTransfer(selectedDevice_->serialId(),
                                                        *selectedDevice_, true, true);
}

void ConnectedDeviceViewController::initiateResync(const std::string& localName) {
  resyncDevice(localName, *this, sharedOf(*this));
}

// --- The transfer animation ---

std::optional<platform::ui::IndexPath> ConnectedDeviceViewController::selectedCard() const {
  // Finds the row of the selected device by its local name and does not return the stored row,
  // since a reload can sort the list anew or drop devices. If the device had row 2 and another was
  // removed above it, the result is row 1. It is empty when the device is no longer listed.
  if (!selectedIndexPath || !selectedDevice_ || !deviceList)
    return std::nullopt;
  for (size_t row = 0; row < deviceList->size(); ++row)
    if ((*deviceList)[row].deviceLocalName() == selectedDevice_->deviceLocalName())
      return platform::ui::IndexPath{0, static_cast<int>(row)};
  return std::nullopt;
}

std::shared_ptr<ConnectedDeviceCollectionViewCell> ConnectedDeviceViewController::visibleCard(
    platform::ui::IndexPath ip) {
  // Answers for cards on screen and gives null for the rest. A card scrolled out of view needs no
  // update, as cellForItemAt takes up a running transfer when it is built again.
  for (const auto& visible : devicesCollectionView->indexPathsForVisibleItems())
    if (visible == ip)
      return std::dynamic_pointer_cast<ConnectedDeviceCollectionViewCell>(
          devicesCollectionView->cellForItem(ip));
  return nullptr;
}

// Starts or stops the turning icon on the selected device's card. The card is looked up inside the
// queued block and not before, so a reload that happens in between is taken into account.
void ConnectedDeviceViewController::animateSelectedCard(bool spinning) {
  if (!selectedIndexPath)
    return;
  std::weak_ptr<ConnectedDeviceViewController> weak = sharedOf(*this);
  dispatchOnMain([weak, spinning] {
    auto screen = weak.lock();
    if (!screen)
      return;
    auto at = screen->selectedCard();
    auto card = at ? screen->visibleCard(*at) : nullptr;
    if (!card)
      return;
    // While its icon turns, the button is disabled, so a second full sync cannot be asked for from
    // the same card.
    card->syncAllDataButton->setEnabled(!spinning);
    auto& image = *card->syncAllDataButton->imageView();
    // The layer is asked by key whether the animation is there. Repeated start calls, for instance
    // one from a notification and one from a rebuilt card, therefore do not restart the turning,
    // and a stop without a start changes nothing.
    const bool running = image.layer()->animationForKey(kTransferAnimationKey) != nullptr;
    if (spinning && !running)
      startRotationAnimation(image, kTransferAnimationKey, 1.0);
    else if (!spinning && running)
      image.layer()->removeAnimation(kTransferAnimationKey);
  });
}

void ConnectedDeviceViewController::startTransferAnimation() {
  animateSelectedCard(true);
}

void ConnectedDeviceViewController::stopTransferAnimation() {
  animateSelectedCard(false);
}

void ConnectedDeviceViewController::stopDataTransferNotificationListener(
    const platform::Notification& notification) {
  // The shared handling of the base class runs first; this screen adds just the end of its own
  // animation.
  BaseViewController::stopDataTransferNotificationListener(notification);
  md::log("Stop Data Transfer Notification");
  stopTransferAnimation();
}

void ConnectedDeviceViewController::stopSyncDataTransferWithTransferOperationDetails(
    const std::optional<platform::Dictionary>&) {
  stopTransferAnimation();
}

void ConnectedDeviceViewController::updateSyncDataTransfer() {
  // Brings the card in line with the actual state. It runs after a delay, and the transfer may
  // have ended by then, so it can stop as well as start.
  if (isTransferRunning())
    startTransferAnimation();
  else
    stopTransferAnimation();
}

// --- Unpairing and re-pairing ---

std::string ConnectedDeviceViewController::unpairMessage(
    const ConnectedDevicesViewModel& unpairing) const {
  // The template takes the name twice. This text serves when there is no device or its model
  // cannot be found in the registry.
  const std::string fallback = Utilities::formatted(localized("device_model_unpair_message"),
                                                    {unpairing.deviceName, unpairing.deviceName});
  if (!unpairing.device)
    return fallback;
  auto& registry = ConnectedDeviceManager::shared();
  const ConnectedDevice& device = *unpairing.device;
  if (device.isTeleHealth()) {
    // The group number is derived from the local name here and compared with both keys of each
    // telehealth model, so a model covering two groups is found under either.
    const int32_t included = Util::getDeviceGroupIncludedId(
        ConnectedDevice::lowercasedLocalName(device.deviceLocalName()));
    for (const auto& model : registry.teleHealthDeviceConfigList())
      if (model &&
          (Record::integerFromText(model->deviceGroupIncludedGroupIDKey) == included ||
           Record::integerFromText(model->secondaryDeviceGroupIncludedGroupIDKey) == included)) {
        // A model that covers two included groups names the second one by its own name.
        const std::string& name =
            model->secondaryDeviceGroupIncludedGroupIDKey == std::to_string(included)
                ? model->secondaryDeviceName
                : model->name;
        return Utilities::formatted(localized("device_model_unpair_message"), {name, name});
      }
    return fallback;
  }
  const std::string localName = device.deviceLocalName();
  // The thermometer is not looked up by its local name but has its own entry. If the registry has
  // no model, the fallback text is used.
  auto model = registry.isThermometerModel(localName, "") ? registry.thermometerDeviceModel()
                                                          : registry.pairDeviceModel(localName);
  return model ? model->unPairMessage : fallback;
}

void ConnectedDeviceViewController::showUnpairConfirmation(
    const std::shared_ptr<ConnectedDevicesViewModel>& unpairing) {
  // Replaced before the alert is shown, because the later steps take no argument: deleteDevice
  // unpairs whatever viewModel holds, and didReceiveUnpairResponse cleans up after the same
  // device.
  viewModel = unpairing;
  // Without the delegate the result of the unpairing would not come back to this screen, and the
  // list and the loading indicator would stay as they are.
  viewModel->delegate =
      std::static_pointer_cast<ConnectedDevicesViewModelDelegate>(sharedOf(*this));
  md::log("Unpair selected from Connected Devices - " + viewModel->deviceName);
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(unpairMessage(*viewModel), localized("def_yes"), localized("def_no"),
                   CustomAlertButtons::positiveAndDestructive);
  alert->setTag(kUnpairConfirmationTag);
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void ConnectedDeviceViewController::deleteDevice() {
  std::weak_ptr<ConnectedDeviceViewController> weak = sharedOf(*this);
  dispatchOnMain([weak] {
    auto screen = weak.lock();
    if (!screen || !screen->viewModel)
      return;
    screen->startLoadingIndicator();
    // A second strong pointer keeps this model alive across both calls, even if the screen's field
    // is given another one meanwhile.
    auto unpairing = screen->viewModel;
    unpairing->unpairSelectedDevice();
    unpairing->resetWeightFilteringSettings();
  });
}

// Ends an unpairing: it reads the list anew, reports an error if there was one, takes down the
// loading indicator that deleteDevice put up, and stops traffic with the device.
void ConnectedDeviceViewController::didReceiveUnpairResponse(const platform::Dictionary& response) {
  reloadDeviceList();
  const platform::Value* success = response.find("success");
  // A missing entry, a value that is not a boolean and false are treated alike as failure. The
  // message comes from the response if it has one, otherwise the general text is shown.
  if (!success || !success->isBool() || !success->boolValue())
    showAlert(localizedErrorMessage(response).value_or(localized("def_something_went_wrong")));
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // The conditional yields a temporary copy, and binding it to this const reference keeps it alive
  // to the end of the method. An absent view model thus looks the same as one without a device.
  const std::optional<ConnectedDevice>& device = viewModel ? viewModel->device : std::nullopt;
  md::log("Update device " +
          (device ? "Optional(\"" + device->deviceLocalName() + "\")" : std::string("nil")) +
          " status with SerialID: " +
          (device ? "Optional(\"" + device->serialId() + "\")" : std::string("nil")));
  if (!device)
    return;
  const std::string serialID = device->serialId();
  auto& connectivity = ConnectivityManager::shared();
  // The empty check matters: a device without a serial number would otherwise match a current
  // connection that has none either, and an unrelated connection would be cut.
  if (!serialID.empty() && connectivity.currentConnectedDevice.serialId() == serialID) {
    connectivity.connectivityProgressState = ConnectivityProgressState::running;
    // The connection is cancelled in the callback, once the scan has been stopped, and the
    // notification is posted on the main thread afterwards. The callback captures nothing of this
    // screen, so it does not depend on its life.
    connectivity.stopScan([](std::shared_ptr<velmo::ErrorInfo>) {
      ConnectivityManager::shared().cancelConnection();
      dispatchOnMain([] {
        platform::NotificationCenter::defaultCenter().post(
            notificationname::dataTransferStopAction());
      });
    });
  }
  ConnectedDeviceManager::shared().stopAutoDataTransfer(serialID, [] {
    platform::NotificationCenter::defaultCenter().post(
        notificationname::scanDeviceForDataTransferFailed());
  });
}

void ConnectedDeviceViewController::repairDevice(const ConnectedDevice& device) {
  auto recovery = md::scene<PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController");
  // Checked before anything is changed: if the recovery screen cannot be created, the device stays
  // paired and keeps its place among the broken ones.
  if (!recovery)
    return;
  // Has its own field, so a repair leaves viewModel alone, which belongs to the unpairing that
  // goes through the confirmation.
  connectedDeviceViewModel = std::make_shared<ConnectedDevicesViewModel>(device);
  connectedDeviceViewModel->unpairSelectedDevice();
  connectedDeviceViewModel->resetWeightFilteringSettings();
  auto defaults = platform::UserDefaults::standard();
  auto stored = defaults->objectForKey(md::kUnmatchedDevicesKey);
  if (const platform::Array* list = stored.asArray()) {
    // The stored array is copied, changed and written back, as the pointer gives read access
    // alone. Nothing is written when the name is not in it.
    platform::Array names = *list;
    auto found = std::find(names.begin(), names.end(), platform::Value(device.deviceLocalName()));
    if (found != names.end()) {
      names.erase(found);
      defaults->setObject(platform::Value(std::move(names)), md::kUnmatchedDevicesKey);
    }
  }
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(device.deviceLocalName());
  auto* navigation = navigationController();
  if (!model || !navigation)
    return;
  recovery->selectedDeviceModel = model;
  // Both types are set before presenting, so the recovery screen knows from its first appearance
  // that it was opened for a broken pairing.
  recovery->testingFlowType = TestingViewType::pairingUnmatched;
  recovery->viewType = PairingViewType::pairingUnmatched;
  auto flow = BaseNavigationController::make(recovery);
  flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(flow, true);
}

// --- Device settings ---

void ConnectedDeviceViewController::openDeviceSettings(const ConnectedDevice& device) {
  // The scale is tested before the watch. A device that is neither does nothing here, and its card
  // hides the settings control by the same tests.
  auto& registry = ConnectedDeviceManager::shared();
  if (registry.isScale530Or531(ConnectedDevice::lowercasedLocalName(device.deviceLocalName())))
    openWeightFilterSettings(device);
  else if (registry.isKorvaneWatchDevice(device))
    openWatchSettings();
}

void ConnectedDeviceViewController::openWeightFilterSettings(const ConnectedDevice& device) {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // A profile with a weight range other than -1 goes to the filter selection, pushed on this
  // screen's stack. With -1 or without a profile, the filtering setup is presented over the screen
  // in a stack of its own.
  if (profile && profile->weightRange() != -1) {
    auto filter =
        md::scene<FilterSelectionViewController>("Weight", "FilterSelectionViewController");
    if (!filter)
      return;
    // The scene receives a detached copy of the device, so it does not share the one the card's
    // closure holds.
    filter->viewModel->connectedDevice = device.detachedCopy();
    navigation->pushViewController(filter, true);
    return;
  }
  auto filtering =
      md::scene<WeightFilteringViewController>("Weight", "WeightFilteringViewController");
  if (!filtering)
    return;
  filtering->filteringFlow = FilteringFlow::onboardingRetryFlow;
  filtering->viewType = PairingViewType::edit;
  filtering->viewModel->connectedDevice = device.detachedCopy();
  auto flow = std::make_shared<platform::ui::NavigationController>();
  flow->setViewControllers({filtering}, false);
  flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(flow, true);
}

void ConnectedDeviceViewController::openWatchSettings() {
  auto settings = md::scene<WatchSettingsViewController>("Profile", "WatchSettingsViewController");
  if (auto* navigation = navigationController(); settings && navigation)
    navigation->pushViewController(settings, true);
}

// --- The watch video ---

void ConnectedDeviceViewController::loadFirstTimeVideo(const platform::Notification& notification) {
  // Stops listening after the first pairing heard. observing_ stays true, so the observer comes
  // back with the next appearance and not before.
  platform::NotificationCenter::defaultCenter().removeObserver(this,
                                                               notificationname::devicePaired());
  // The tests below run from left to right and the claim stands last, so an offer is claimed for a
  // watch and not used up by another device. If it was claimed elsewhere already, nothing happens
  // here.
  auto paired = notification.object.objectAs<PairedDeviceModelObject>();
  // This screen is in front while it listens: it claims the offer before the dashboard under it.
  if (!paired || !paired->model || !paired->model->isKorvaneWatch() || !paired->claimVideoOffer())
    return;
  if (RegionAppDisplaySettingsConfiguration::selected()->watchPairingVideoOptIn)
    askToPlayProductVideo();
  else
    playProductVideo();
}

void ConnectedDeviceViewController::askToPlayProductVideo() {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("request_message_show_video"), localized("def_yes"),
                   localized("cancel_button_title"), CustomAlertButtons::positiveAndDestructive);
  // With the close button gone, the alert is answered through one of its two buttons.
  alert->closeButton->setHidden(true);
  alert->setTag(kWatchVideoAlertTag);
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void ConnectedDeviceViewController::playProductVideo() {
  auto video =
      md::scene<ProductIntroVideoViewController>("ProductIntro", "ProductIntroVideoViewController");
  auto* navigation = navigationController();
  if (!video || !navigation)
    return;
  // The delegate has to be set before presenting, as videoDidFinish is what closes the player and
  // puts the tab bar and orientation back.
  video->delegate =
      std::static_pointer_cast<ProductIntroVideoViewControllerProtocol>(sharedOf(*this));
  video->selectedVideoId = YouTubeSettingsManager::shared().korvaneVideoId();
  auto flow = BaseNavigationController::make(video);
  flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(flow, true);
}

void ConnectedDeviceViewController::videoDidFinish() {
  // Restores the surroundings before dismissing: tab bar shown, orientation locked to portrait.
  // Each part is looked up separately, so a missing tab bar or host does not keep the player open.
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = false;
  if (auto host = AppHost::current())
    host->setOrientationLock(platform::ui::InterfaceOrientationMask::portrait);
  if (auto* navigation = navigationController())
    navigation->dismiss(true);
}

// --- Transfer callbacks ---

void ConnectedDeviceViewController::onTransferSuccess() {
  md::log("Transfer Success");
}

// Sets the count of successful transfers back to zero, but just for transfer type 0, for errors
// other than the two codes named, and for accounts older than 29 days. A failure on day 30 clears
// the count; the same failure on day 29 leaves it.
void ConnectedDeviceViewController::onTransferFailureWith(int64_t transferDataType,
                                                          const platform::Error& error) {
  if (transferDataType == 0 && error.code() != 6030 && error.code() != 6029 &&
      AppStoreReviewManager::daysSinceAccountCreation() > 29)
    platform::UserDefaults::standard()->setInteger(0, "successfullDataTransferCount");
}

void ConnectedDeviceViewController::onTransferFailureWithError(const platform::Error& error) {
  md::log("Transfer Failure Error - Optional(" + std::to_string(error.code()) + ")");
}

void ConnectedDeviceViewController::onTransferFailureForZKMWithError(
    std::shared_ptr<velmo::ErrorInfo> error) {
  // A null error is written as "nil", so the entry is made in either case.
  md::log("Transfer Failure Error - " +
          (error ? "Optional(\"" + error->toString() + "\")" : std::string("nil")));
}

// --- Alert buttons ---

void ConnectedDeviceViewController::positiveButtonActionInView(CustomAlertView& alert) {
  std::weak_ptr<ConnectedDeviceViewController> weak = sharedOf(*this);
  // The tag set when the alert was shown is the sole link between the button and its action, so a
  // new alert with this delegate needs a tag of its own here.
  switch (alert.tag()) {
    case kBluetoothUnauthorizedTag:
      openAppSettings();
      return;
    case kWatchVideoAlertTag: {
      // The video is marked as played as soon as the user agrees, before the player opens, and not
      // when it has run to its end.
      auto defaults = platform::UserDefaults::standard();
      defaults->setBool(true, "isKorvaneVideoAlreadyPlayed");
      defaults->synchronize();
      playProductVideo();
      return;
    }
    case kSyncAllAlertTag:
      md::track("CONNECTED_DEVICE_SYNC_POPUP_YES_ACTION");
      // The weak pointer is captured for the delayed call, so leaving the screen within the delay
      // cancels the sync. The flag after it is stored at once and does not wait.
      dispatchOnMain(md::kActionDelay, [weak] {
        if (auto screen = weak.lock())
          screen->syncAllData();
      });
      platform::UserDefaults::standard()->setBool(true, DeviceRepairViewModel::kFlagKey);
      return;
    case kRetryAlertTag: {
      md::log("Resync Selected after Error - " + std::to_string(alert.tag()));
      // Copied out of the alert, which may be gone by the time the delayed resync runs.
      const std::string localName = alert.retryDeviceLocalName;
      dispatchOnMain(md::kActionDelay, [weak, localName] {
        if (auto screen = weak.lock())
          screen->initiateResync(localName);
      });
      return;
    }
    case 6021:
    case 6022: {
      auto* navigation = navigationController();
      auto top = navigation ? navigation->topViewController() : nullptr;
      // If this screen is already on top there is nowhere to go. A missing navigation controller
      // gives a null pointer, which fails the cast too, so the app then moves by way of the
      // profile screen.
      if (!std::dynamic_pointer_cast<ConnectedDeviceViewController>(top))
        navigateToProfileScreen("canMoveToConnectedDevices");
      return;
    }
    case kUnpairConfirmationTag:
      md::log("Unpair confirmed from confirmation popup - " +
              (viewModel ? viewModel->deviceName : std::string()));
      // deleteDevice reads viewModel when it runs and not now, so the model stored by
      // showUnpairConfirmation must stay in place until then.
      dispatchOnMain(md::kActionDelay, [weak] {
        if (auto screen = weak.lock())
          screen->deleteDevice();
      });
      return;
    default:
      // The re-pair suggestion (tag 54) and every other alert only close here.
      return;
  }
}

void ConnectedDeviceViewController::destructiveButtonActionInView(CustomAlertView& alert) {
  // A refusal needs no undoing, since nothing starts before the positive button is pressed. The
  // sync alert is merely tracked, and the other tags pass without effect.
  if (alert.tag() == kSyncAllAlertTag)
    md::track("CONNECTED_DEVICE_SYNC_POPUP_NO_ACTION");
}

}  // namespace vantaline
