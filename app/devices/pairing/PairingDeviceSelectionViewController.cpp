/*
 * Builds the rows of the device-model list from the catalogue, keeps track of the chosen row, and
 * sends the user to the screen that fits that model. buildRows runs once in viewDidLoad and fills
 * deviceModels; selectedIndex is a position in that vector, and the table callbacks, selectedModel
 * and the routing all read the two together. didSelectRowAt sets the index, shows the start button
 * and picks its title. A tap on that button runs the checks of startPairingButtonClicked, which
 * ends in a push of its own, the code pop-up or goToNextStep. Skipping, closing the alert and the
 * dismiss notification leave by a way that depends on viewType.
 */
#include "devices/pairing/PairingDeviceSelectionViewController.h"

#include <algorithm>
#include <charconv>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
#include "devices/catalogue/CatalogueScreens.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/DeviceModelTableViewCell.h"
#include "devices/pairing/EnableDeviceCodeView.h"
#include "devices/pairing/PairingDeviceOrder.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/PersonalDetailsTarget.h"
#include "screen/RoutedScreens.h"
#include "sync/ViewManager.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace deviceselection {

using platform::graphics::Color;
using ModelList = std::vector<std::shared_ptr<PairDeviceModel>>;

constexpr const char* kScreen = "PAIRING_DEVICE_SELECTION_SCREEN";

bool isEMEA() {
  return UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
}

// Accepts text only if the whole of it is a number that fits: "1" and "01" give 1, while "", "1a",
// " 1" and an overflowing number give nullopt. Callers compare the result directly with a number,
// and nullopt equals none, so a malformed key simply fails to match.
std::optional<int64_t> integerOf(const std::string& text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Tells scales by model or group key, whereas scaleModelCount goes by category. Rows are collapsed
// and routed with this test; the count only says whether there is a choice to offer.
bool isWeightScale(const PairDeviceModel& model) {
  return model.isScale530Or531() || integerOf(model.deviceGroupIDKey) == 1;
}

// Counts over the whole catalogue, primary or not, so the result can be higher than the number of
// scale rows in the list. Null entries are passed over.
size_t scaleModelCount(const ModelList& catalogue) {
  return static_cast<size_t>(std::count_if(catalogue.begin(), catalogue.end(),
                                           [](const auto& m) { return m && m->category == 1; }));
}

// Takes only models that have no row of their own, and of those only the ones whose legacy flag
// matches. Entries are added at the end of the target and duplicates stay, so the order of two
// calls is the order of the filters.
void appendFilters(std::vector<std::map<int, std::string>>& into,
                   const ModelList& catalogue,
                   bool legacy) {
  for (const auto& model : catalogue)
    if (model && !model->isPrimary && model->isLegacy == legacy)
      into.insert(into.end(), model->filterIds.begin(), model->filterIds.end());
}

// Collects pointers into a new list, so sorting leaves the catalogue's order alone while the rows
// still share its model objects. Null entries are dropped here, which lets later code use rows
// without a null check.
ModelList sortedPrimaries(const ModelList& catalogue, int64_t category, bool emea) {
  ModelList models;
  for (const auto& model : catalogue)
    if (model && model->isPrimary && model->category == category)
      models.push_back(model);
  sortDeviceModels(models, emea);
  return models;
}

// Without region settings, or without a devices configuration in them, the answer comes from a
// configuration made of an empty dictionary, so its defaults decide.
bool isRegionWithoutECG() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->devicesConfiguration)
    return !settings->devicesConfiguration->isEKGFeatureAvailable();
  return !RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
}

// Makes a row that stands for several models and has no entry in the catalogue. The legacy row is
// marked primary as well as legacy, so code that wants to recognise it must test isLegacy and not
// rely on isPrimary. Identifier and name are not set on either row, and the legacy row has no
// group keys set either.
std::shared_ptr<PairDeviceModel> synthesisedRow(bool legacy,
                                                bool emea,
                                                const ModelList& catalogue) {
  auto row = std::make_shared<PairDeviceModel>();
  row->isPrimary = legacy;
  row->isLegacy = legacy;
  if (legacy) {
    row->displayName = localized("device_selection_legacy_device") + " \n" +
                       (emea ? "VBP-100, VBP-110, VBP-120" : "VBP-140, VBP-150, VBP-160");
    row->image = "VBP144Device";
    appendFilters(row->filterIds, catalogue, true);
    return row;
  }
  row->displayName = localized("device_selection_all_velmo_bp_devices");
  // The combined ECG monitor also has group key "0"; the second key tells them apart. As "600" and
  // "283" both differ from "337", the ECG filter at the end of buildRows leaves this row in place.
  row->deviceGroupIDKey = "0";
  row->deviceGroupIncludedGroupIDKey = emea ? "600" : "283";
  row->image = emea ? "VBP400Device" : "VBP200Device";
  // The row for all models takes the filters of both kinds, current models first and legacy ones
  // after them.
  appendFilters(row->filterIds, catalogue, false);
  appendFilters(row->filterIds, catalogue, true);
  return row;
}

Color selectedColor() {
  return *Color::fromHex("#CCE1F0");
}

}  // namespace deviceselection

namespace ds = deviceselection;

// --- Rows ---

std::vector<std::shared_ptr<PairDeviceModel>> PairingDeviceSelectionViewController::buildRows() {
  // The order of the steps below decides the order on screen, and two of them work by position or
  // on what is already in the list, so a step can't be moved without changing the result.
  const ds::ModelList catalogue = ConnectedDeviceManager::shared().deviceConfigList();
  const bool emea = ds::isEMEA();
  ds::ModelList rows;
  // A catalogue whose only current models without a row belong to groups "592" or "80" gets no row
  // for all models. The exclusion counts for this test alone: once another model brings the row
  // in, appendFilters takes the filters of these groups too.
  const bool hasOthers = std::any_of(catalogue.begin(), catalogue.end(), [](const auto& m) {
    return m && !m->isPrimary && !m->isLegacy && m->deviceGroupIncludedGroupIDKey != "592" &&
           m->deviceGroupIncludedGroupIDKey != "80";
  });
  if (hasOthers)
    rows.push_back(ds::synthesisedRow(false, emea, catalogue));
  for (const auto& model :
       ds::sortedPrimaries(catalogue, velmo::MBRTDeviceCategory::BLOOD_PRESSURE_MONITOR, emea))
    rows.push_back(model);
  // Works by position, so it must run while rows holds just the row for all models and the
  // monitors. With rows [all, A, B] it takes out A and leaves [all, B]; the list ends as all, B,
  // the other categories, legacy, A. Without the row for all models it is the second monitor that
  // moves.
  std::shared_ptr<PairDeviceModel> heldBack;
  if (emea && !UserProfileManager::isFullOfflineUser() && rows.size() >= 2) {
    heldBack = rows[1];
    rows.erase(rows.begin() + 1);
  }
  // The order of this list is the order of the groups on screen; sorting happens within a category
  // and never across them.
  for (int64_t category :
       {velmo::MBRTDeviceCategory::WEIGHT_SCALE_MONITOR, velmo::MBRTDeviceCategory::ACTIVE_TRACKER,
        velmo::MBRTDeviceCategory::THERMOMETER, velmo::MBRTDeviceCategory::PULSE_OXIMETER})
    for (const auto& model : ds::sortedPrimaries(catalogue, category, emea))
      rows.push_back(model);
  const bool hasLegacy = std::any_of(catalogue.begin(), catalogue.end(), [](const auto& m) {
    return m && !m->isPrimary && m->isLegacy;
  });
  // With more than one scale every scale row reads "Weight scale" with the same picture and
  // leads to the scale choice: the list offers that row once.
  if (ds::scaleModelCount(catalogue) > 1) {
    // Captured by reference because remove_if may copy its predicate, and a copy with a flag of
    // its own could keep a second scale. With three scale rows the first sets the flag and stays,
    // and the other two are removed.
    bool kept = false;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&kept](const auto& m) {
                                if (!m || !ds::isWeightScale(*m))
                                  return false;
                                const bool repeated = kept;
                                kept = true;
                                return repeated;
                              }),
               rows.end());
  }
  // Added after the sorted categories and before the held-back monitor, which therefore comes last
  // of all.
  if (hasLegacy)
    rows.push_back(ds::synthesisedRow(true, emea, catalogue));
  if (heldBack)
    rows.push_back(heldBack);
  // Runs last so that it also covers the held-back row, which may itself be the combined ECG
  // monitor. The predicate needs no null check, as nothing null is ever put into rows.
  if (ds::isRegionWithoutECG())
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const auto& m) {
                                return m->deviceGroupIDKey == "0" &&
                                       m->deviceGroupIncludedGroupIDKey == "337";
                              }),
               rows.end());
  return rows;
}

// --- Screen ---

PairingDeviceSelectionViewController::PairingDeviceSelectionViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

// The token is null if viewDidLoad never ran. The observer holds the screen weakly, so the
// registration does not keep the screen alive and this destructor can be reached.
PairingDeviceSelectionViewController::~PairingDeviceSelectionViewController() {
  if (dismissObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(dismissObserver_);
}

// Needs the screen to be owned by a shared_ptr already, since it calls shared_from_this. The
// handlers below capture only the weak pointer: the screen owns the button, and a strong capture
// in the button's handler would form a cycle that is never freed.
void PairingDeviceSelectionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(ds::Color::whiteColor());
  auto me = std::static_pointer_cast<PairingDeviceSelectionViewController>(shared_from_this());
  std::weak_ptr<PairingDeviceSelectionViewController> weak = me;
  titleLabel = std::make_shared<LocalizedLabel>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  titleLabel->setTextColor(*ds::Color::fromHex("#0A1F44"));
  deviceListTableView = std::make_shared<platform::ui::TableView>();
  // Registered under the same name that cellForRowAt uses to dequeue; the two must stay equal.
  deviceListTableView->registerCell(DeviceModelTableViewCell::reuseIdentifierName,
                                    [] { return std::make_shared<DeviceModelTableViewCell>(); });
  deviceListTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  deviceListTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  startPairingButton = std::make_shared<platform::ui::Button>();
  startPairingButton->setBackgroundColor(*ds::Color::fromHex("#0168B5"));
  startPairingButton->setTitleColor(ds::Color::whiteColor());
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

  setTitle(localized("device_selection_device_pairing"));
  const bool profile = viewType == PairingFromView::Profile;
  auto bar = barButtonItem(localized(profile ? "def_cancel" : "def_skip"), WQFonts::latoRegular15(),
                           *ds::Color::fromHex("#0A1F44"), [weak] {
                             if (auto self = weak.lock())
                               self->skipButtonAction();
                           });
  navigationItem().setRightBarButtonItem(bar);
  // After sign-in and from the migration the user's default reminders are made here, whether
  // the user pairs a device or skips.
  if (!profile)
    UserProfileManager::createDefaultReminders();
  // The back button is hidden for every way in, then restored for the migration alone, where the
  // user may return to the previous screen.
  navigationItem().hidesBackButton = true;
  if (viewType == PairingFromView::Migration) {
    navigationItem().hidesBackButton = false;
    setBackButton();
  }
  // selectedIndex refers to positions in this vector. Code that rebuilds the rows later has to
  // reset the index too, or the selection would point to another model.
  deviceModels = buildRows();
  // Stays hidden until didSelectRowAt shows it, so the first layout gives the list the full
  // height.
  startPairingButton->setHidden(true);
  std::string title = localized("device_selection_title");
  // The longer placeholder goes first; the other way round, its "{AppName}" part would be replaced
  // and the word before it left standing. The search resumes 6 characters on, the length of the
  // inserted name, so inserted text is not scanned again.
  for (const std::string& placeholder : {std::string("VELMO {AppName}"), std::string("{AppName}")})
    for (size_t at = title.find(placeholder); at != std::string::npos;
         at = title.find(placeholder, at + 6))
      title.replace(at, placeholder.size(), "Tandry");
  titleLabel->setText(title);
  // The notification does the same as a tap on the skip button, so after sign-in it brings up the
  // question and does not close the screen at once.
  dismissObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::dismissPairingDeviceSelectionViewController(),
      [weak](const platform::Notification&) {
        if (auto self = weak.lock())
          self->skipButtonAction();
      });
}

void PairingDeviceSelectionViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
}

// With a safe area from 50 to 800 the title takes 62 to 122 and the list starts at 130. The list
// ends at 800 while the button is hidden and at 724 once it shows, with the button at 736 to 784.
void PairingDeviceSelectionViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 16);
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  const double width = size.width - 2 * margin;
  titleLabel->setFrame({margin, top + 12, width, 60});
  // The list takes the room of the pairing button while no model is chosen.
  const double buttonRoom = startPairingButton->isHidden() ? 0 : 76;
  deviceListTableView->setFrame({margin, top + 80, width, bottom - top - 80 - buttonRoom});
  startPairingButton->setFrame({margin, bottom - 64, width, 48});
}

int PairingDeviceSelectionViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(deviceModels.size());
}

// Uses the same two tests as the collapse of scale rows in buildRows, so the single scale row left
// there is the one that gets the generic look. Change both together.
bool PairingDeviceSelectionViewController::showsGenericScale(const PairDeviceModel& model) {
  return ds::isWeightScale(model) &&
         ds::scaleModelCount(ConnectedDeviceManager::shared().deviceConfigList()) > 1;
}

std::shared_ptr<platform::ui::TableViewCell> PairingDeviceSelectionViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  // The cast gives null both for no cell and for a cell of another type; either way a new one is
  // made.
  auto cell = std::dynamic_pointer_cast<DeviceModelTableViewCell>(
      table.dequeueReusableCell(DeviceModelTableViewCell::reuseIdentifierName));
  if (!cell)
    cell = std::make_shared<DeviceModelTableViewCell>();
  // The sign is tested first, as a negative row cast to size_t would become a huge number. A row
  // out of range gets an unfilled cell.
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= deviceModels.size())
    return cell;
  const auto& model = deviceModels[ip.row];
  cell->setDeviceModel(model);
  // Comes after setDeviceModel so that the generic title and picture have the last word over the
  // model's own.
  if (showsGenericScale(*model)) {
    cell->deviceName->setText(localized("device_connected_weight_scale_title"));
    cell->deviceImageView->setImage(platform::ui::imageNamed("KX-515W-Weightscale"));
  }
  // Sets the colour in both cases because cells are reused: a cell that showed the chosen row
  // would otherwise carry its highlight to another one.
  cell->backView->setBackgroundColor(ip.row == selectedIndex ? ds::selectedColor()
                                                             : ds::Color::clear());
  return cell;
}

// Moves the highlight by hand on the cells in view, without reloading the table. A row out of view
// has no cell to colour and gets the right colour from cellForRowAt when it appears.
void PairingDeviceSelectionViewController::didSelectRowAt(platform::ui::TableView& table,
                                                          platform::ui::IndexPath ip) {
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= deviceModels.size())
    return;
  if (auto cell = std::dynamic_pointer_cast<DeviceModelTableViewCell>(table.cellForRow(ip)))
    cell->backView->setBackgroundColor(ds::selectedColor());
  // Kept before the index is overwritten, so the old row's highlight can be cleared further down.
  // It is -1 at the first selection, and equals the new index when the same row is tapped again;
  // nothing is cleared in either case.
  const int previous = selectedIndex;
  selectedIndex = ip.row;
  // Filled again at each selection, before hasRequiredDetails reads it for the title below.
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  const auto& model = deviceModels[ip.row];
  startPairingButton->setHidden(false);
  // The list gives the button its room back; the chosen row stays in sight above it.
  view()->setNeedsLayout();
  // Forces the layout now, so the scroll below works with the shortened list. The button must be
  // shown before this, because viewWillLayoutSubviews reads its hidden state to size the list.
  view()->layoutIfNeeded();
  table.scrollToRow(ip, platform::ui::TableViewScrollPosition::none, false);
  const auto& labels = pairingFlowLabels();
  std::string title = labels.nextPairingButtonTitle;
  // This title is more than text: goToNextStep compares it to decide whether the personal-details
  // screen comes next. The generic scale, legacy rows and the row for all models keep the pairing
  // title even if details are missing.
  if (!showsGenericScale(*model) && model->isPrimary && !model->isLegacy &&
      !personalDetails->hasRequiredDetails(*model))
    title = labels.yourDetailsButtonTitle;
  startPairingButton->setTitle(title);
  WQAnalytics::shared().trackAction("DEVICE_SELECTION_NAME_" + model->displayName, ds::kScreen,
                                    pairingModelProperties(model));
  if (previous != selectedIndex && previous >= 0 &&
      static_cast<size_t>(previous) < deviceModels.size())
    if (auto old =
            std::dynamic_pointer_cast<DeviceModelTableViewCell>(table.cellForRow({0, previous})))
      old->backView->setBackgroundColor(ds::Color::clear());
  table.scrollToRow(ip, platform::ui::TableViewScrollPosition::none, true);
}

// Null means that nothing is chosen yet or that the index no longer fits the rows; callers stop on
// it.
std::shared_ptr<PairDeviceModel> PairingDeviceSelectionViewController::selectedModel() const {
  if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= deviceModels.size())
    return nullptr;
  return deviceModels[selectedIndex];
}

// Runs the checks in a fixed order, and the first that fails shows its alert and returns: active
// thermometer, sync in progress, device of the same kind, telehealth device. Only then is a screen
// chosen, so none is pushed after an alert.
void PairingDeviceSelectionViewController::startPairingButtonClicked() {
  auto model = selectedModel();
  if (!model)
    return;
  auto& devices = ConnectedDeviceManager::shared();
  auto& analytics = WQAnalytics::shared();
  const auto properties = pairingModelProperties(model);
  auto database = platform::db::Database::open();
  // Both levels must hold something before the double dereference below. Without an open database
  // the thermometer and telehealth checks are skipped and the pairing goes on.
  const bool databaseOpen = database && *database;
  if (devices.isThermometerModel("", model->identifier) && databaseOpen &&
      ConnectedDevice::activeDevice("MODEL_TQ_415D_K", true, **database)) {
    analytics.trackAction("SAME_DEVICE_CONNECTED", ds::kScreen, properties);
    showAlert(model->repairMessage);
    return;
  }
  startPairingButton->setUserInteractionEnabled(false);
  const bool syncing = ConnectivityManager::shared().isSyncingStatus();
  startPairingButton->setUserInteractionEnabled(true);
  if (syncing) {
    analytics.trackAction("UNSYNC_READING_TRANSFER_ACTION", ds::kScreen, {});
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  if (model->isPrimary) {
    const bool sameKind = (model->category >= 2 &&
                           UserProfileManager::hasPairedDevice(model->deviceGroupIncludedGroupIDKey,
                                                               model->deviceGroupIDKey, false)) ||
                          (isWatchIncludedGroup(model->deviceGroupIncludedGroupIDKey) &&
                           UserProfileManager::hasPairedKorvaneWatch(true));
    if (sameKind && !model->isScale530Or531() && ds::integerOf(model->deviceGroupIDKey) != 1 &&
        ds::scaleModelCount(devices.deviceConfigList()) > 1) {
      analytics.trackAction("SAME_DEVICE_CONNECTED", ds::kScreen, properties);
      showAlert(model->repairMessage);
      return;
    }
  }
  if (databaseOpen) {
    auto telehealth = ConnectedDevice::devices(-1, 1, 1, true, **database);
    if (telehealth && !telehealth->empty()) {
      analytics.trackAction("SAME_DEVICE_CONNECTED", ds::kScreen, properties);
      showAlert(localized("def_remove_paired_telehealth_pairing_message"));
      return;
    }
  }
  const PairingViewType next =
      viewType == PairingFromView::Profile ? PairingViewType::edit : PairingViewType::add;
  auto* navigation = navigationController();
  // Both rows made by synthesisedRow end here. The legacy row is flagged primary, so isLegacy has
  // to be tested as well; the row for all models is caught by not being primary.
  if (model->isLegacy || !model->isPrimary) {
    analytics.trackAction(model->isLegacy ? "LEGACY_DEVICE" : "OTHER_LEGACY_DEVICE", ds::kScreen,
                          {});
    const std::string identifier = model->isLegacy ? "LegacyDevicesPairingInstructionViewController"
                                                   : "OtherDevicesPairingInstructionViewController";
    auto screen = pairingScreen<OtherDevicesPairingInstructionViewController>("OtherDevicesPairing",
                                                                              identifier);
    if (!screen || !navigation)
      return;
    screen->selectedDeviceModel = model;
    screen->pairingWith = PairingWith::scan;
    screen->viewType = next;
    navigation->pushViewController(screen, true);
    return;
  }
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  // Asks for a code only if group, setting, profile and empty code all agree; with no stored
  // profile the flow goes straight on. Once the pop-up reports success, positiveButtonAction calls
  // goToNextStep directly, so the checks above are not run a second time.
  if (model->deviceGroupIncludedGroupIDKey == "286" &&
      platform::UserDefaults::standard()->boolForKey("briselCodeValidationEnabled") && profile &&
      profile->briselCode().empty()) {
    analytics.trackAction("CODE_VALIDATION_ERROR_WHILE_CONNECTED_DEVICE_ERROR", ds::kScreen,
                          properties);
    showDeviceCodeView();
    return;
  }
  goToNextStep();
}

// Reached from the start button and from the code pop-up. It reads the selection again, since the
// pop-up passes no model back, and stops if there is none.
void PairingDeviceSelectionViewController::goToNextStep() {
  auto model = selectedModel();
  WQAnalytics::shared().trackAction(
      "NEXT_BEGIN_PAIR_BUTTON_ACTION", ds::kScreen,
      model ? pairingModelProperties(model) : WQAnalytics::PropertyList{});
  auto* navigation = navigationController();
  if (!model || !navigation)
    return;
  const bool profileFlow = viewType == PairingFromView::Profile;
  const PairingViewType next = profileFlow ? PairingViewType::edit : PairingViewType::add;
  // Compares with the title set by didSelectRowAt, so the details screen comes before any pairing
  // screen. Both sides must come from pairingFlowLabels for the match to work.
  if (startPairingButton->currentTitle() == pairingFlowLabels().yourDetailsButtonTitle) {
    auto screen = pairingScreen<BaseViewController>(
        "Profile", model->category == 1 ? "PersonalDetailsForBodyCompositionViewController"
                                        : "PersonalDetailsViewController");
    auto target = std::dynamic_pointer_cast<PersonalDetailsTarget>(screen);
    if (!target)
      return;
    target->setPairingTarget(model, profileFlow ? 2 : 0);
    navigation->pushViewController(screen, true);
    return;
  }
  // Captures by reference, which holds because it is called only within this method. A screen that
  // could not be made is ignored and the user stays on the list.
  auto push = [&](std::shared_ptr<PairingSceneBase> screen) {
    if (!screen)
      return;
    screen->selectedDeviceModel = model;
    screen->viewType = next;
    navigation->pushViewController(screen, true);
  };
  if (ConnectedDeviceManager::shared().isThermometerModel("", model->identifier)) {
    push(pairingScreen<PairingSceneBase>("ThermometerEnableDevice",
                                         "EnablingYourThermometerDeviceViewController"));
    return;
  }
  if (ds::integerOf(model->deviceGroupIDKey) == 6 && model->deviceGroupIncludedGroupIDKey == "2") {
    push(pairingScreen<PulseOximeterPairingInstructionViewController>(
        "Pairing", "PulseOximeterPairingInstructionViewController"));
    return;
  }
  const size_t scales = ds::scaleModelCount(ConnectedDeviceManager::shared().deviceConfigList());
  // Anything but a scale goes to the intro, and so does a scale that is the only one in the
  // catalogue. A model with group key "1" and two scales listed falls through to the scale choice
  // below.
  if ((!model->isScale530Or531() && ds::integerOf(model->deviceGroupIDKey) != 1) || scales < 2) {
    auto intro = pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
    if (!intro)
      return;
    intro->selectedDeviceModel = model;
    intro->viewType = next;
    navigation->pushViewController(intro, true);
    return;
  }
  push(pairingScreen<WeightScalePairingSelectionViewController>(
      "Pairing", "WeightScalePairingSelectionViewController"));
}

// Only the sign-in case waits for an answer; the alert's two callbacks then finish through
// finishOnDashboard. The migration goes to the dashboard at once, and from the profile the screen
// is just dismissed.
void PairingDeviceSelectionViewController::skipButtonAction() {
  switch (viewType) {
    case PairingFromView::SignIn: {
      auto alert = CustomAlertView::create();
      alert->popupConfig.shouldAutorotate = shouldAutorotate();
      alert->configure(localized("skip_device_pairing_dialog_message"), localized("def_ok"), "",
                       CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt,
                       localized("skip_device_pairing_dialog_title"));
      alert->closeButton->setHidden(false);
      alert->delegate =
          std::static_pointer_cast<PairingDeviceSelectionViewController>(shared_from_this());
      platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
      return;
    }
    case PairingFromView::Migration:
      WQAnalytics::shared().trackAction("DEVICE_PAIRING_SKIP_ACTION", ds::kScreen, {});
      ViewManager::shared().refreshAvailableTabs(false);
      showDashboardAsRoot();
      return;
    case PairingFromView::Profile:
      WQAnalytics::shared().trackAction("CANCEL_ACTION", ds::kScreen, {});
      dismiss(true);
      return;
  }
}

// Both answers to the skip alert lead to the dashboard and record the same event; only the
// positive one stores the skip status. The alert is hidden before the root screen changes.
void PairingDeviceSelectionViewController::finishOnDashboard(bool skipped) {
  if (skipped)
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  WQAnalytics::shared().trackAction("DEVICE_PAIRING_SKIP_ACTION", ds::kScreen, {});
  platform::ui::MessagePresenter::shared().hideAll();
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

void PairingDeviceSelectionViewController::positiveButtonActionInView(CustomAlertView&) {
  finishOnDashboard(true);
}

void PairingDeviceSelectionViewController::closeButtonActionInView(CustomAlertView&) {
  finishOnDashboard(false);
}

void PairingDeviceSelectionViewController::showDeviceLoadingError() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  showAlert(localized("library_config_extraction_error_message"));
}

// The pop-up reports back through the three methods below: the first starts the loading indicator,
// and an error or a success hides the overlay. Only success moves on to the next screen.
void PairingDeviceSelectionViewController::showDeviceCodeView() {
  auto code = CustomAlertView::create<EnableDeviceCodeView>();
  code->deviceTypeForValidation = "BRISEL";
  code->codeDelegate =
      std::static_pointer_cast<PairingDeviceSelectionViewController>(shared_from_this());
  code->popupConfig.shouldAutorotate = shouldAutorotate();
  code->configureCode(localized("device_enter_code"), localized("device_code_message"),
                      localized("def_submit"), localized("def_cancel"));
  platform::ui::MessagePresenter::shared().show(code, code->popupConfig);
}

void PairingDeviceSelectionViewController::constructiveButtonAction() {
  startLoadingIndicator();
}

void PairingDeviceSelectionViewController::errorMessageShown() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void PairingDeviceSelectionViewController::positiveButtonAction() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  goToNextStep();
}

}  // namespace vantaline
