/*
 * Shows one table of personal fields and routine questions over the personalDetails model and
 * saves it under rules picked from the selected and registered devices. viewType makes the screen
 * a profile editor with a Save button, a first-use step or a pairing step; pairingViewType adds
 * the telehealth case. Save and the footer button both end in a saveWith method, which needs the
 * details cell on screen, shows its messages there and stores the profile. The footer then leads
 * on to the goals or, after an upload, to a pairing screen. Subclasses swap the cell and the
 * button's behaviour through virtual methods.
 */
#include "account/PersonalDetailsViewController.h"

#include "account/PersonalDetailsForBodyCompositionViewController.h"

#include <cfloat>

#include "analytics/WQAnalytics.h"
#include "devices/catalogue/OtherDevicesPairingInstructionViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthInstructionSteps.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/ErrorView.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace pdscreen {

constexpr const char* kScreen = "PERSONAL_DETAILS";
// The help pop-up's message key: a placeholder paragraph that the string table maps to the text.
constexpr const char* kHelpMessageKey =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
    "labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco "
    "laboris nisi ut aliquip ex ea commodo consequat. Duis aute irure dolor nulla.";

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreen, {});
}

// These three group ids mark a watch throughout the screen. The same ids are listed again in
// watchRegistered and in sendSettingsToRegisteredDevices, so a new watch group has to be added in
// all three places.
bool isWatchGroup(const std::string& group) {
  return group == "336" || group == "592" || group == "80";
}

// Null counts as "not a watch", so callers may pass the selected model without checking it first.
bool isWatchModel(const std::shared_ptr<PairDeviceModel>& model) {
  return model && isWatchGroup(model->deviceGroupIncludedGroupIDKey);
}

bool watchRegistered() {
  for (const char* group : {"336", "592", "80"})
    if (UserProfileManager::hasPairedDevice(group, false))
      return true;
  return false;
}

// Looks for a paired device in either scale group. saveDetails also asks the device manager about
// body-composition devices, which is a separate question with its own answer.
bool scaleRegisteredByGroup() {
  return UserProfileManager::hasPairedDevice("272", false) ||
         UserProfileManager::hasPairedDevice("520", false);
}

// True for a catalogue of exactly one model; an empty list gives false. This switches on first-use
// defaults, the required marks and the watch rules even before a device is registered.
bool singleModelCatalogue() {
  return ConnectedDeviceManager::shared().deviceConfigList().size() == 1;
}

bool watchRegion() {
  return RegionSettingsManager::shared().isKorvaneWatchSupported();
}

// The " *" suffix marks a required field, so "Height" becomes "Height *".
std::string required(const std::string& key) {
  return localized(key) + " *";
}

}  // namespace pdscreen

// The model exists from construction on, and the methods below dereference it without a null
// check. Code that replaces personalDetails must keep it non-null.
PersonalDetailsViewController::PersonalDetailsViewController()
    : personalDetails(std::make_shared<PersonalDetailsViewModel>()) {
  declareOutlet("tableView", tableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

// A selected model decides alone; registered watches count only when nothing is selected. With a
// paired watch and a selected scale of group "272" the result is therefore false.
bool PersonalDetailsViewController::isWatchFlow() const {
  if (selectedDeviceModel)
    return pdscreen::isWatchModel(selectedDeviceModel);
  return pdscreen::watchRegistered();
}

// --- Life cycle

void PersonalDetailsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The model is loaded once: a table reload or a picked age group keeps what the user typed.
  personalDetails->populate(UserProfile::fetch(UserProfileManager::currentUserEmail()));
  setTitle(localized(viewType == InfoViewType::initial
                         ? "personal_information_your_personal_details"
                         : "personal_information_title"));
  setupTableView();
  // The view owns the recogniser and the recogniser owns this closure. A strong pointer to the
  // screen would close a cycle and keep the screen alive after it is dismissed.
  std::weak_ptr<PersonalDetailsViewController> weak = sharedOf(*this);
  view()->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->closeKeyboard();
      }));
  // Outside a pairing, an item already in the bar starts disabled because nothing has been edited
  // yet. A pairing uses that place for Cancel, which has to stay usable.
  if (viewType != InfoViewType::pair)
    if (auto item = navigationItem().rightBarButtonItem())
      item->isEnabled = false;
  // The bar shows the items as the view loads; they are made again as the screen appears.
  setupNavigationBar();
  // This runs after populate, so the units chosen here replace the ones the model was loaded with.
  // It is limited to first use because later visits must keep the user's own units.
  if (pdscreen::singleModelCatalogue() && viewType == InfoViewType::initial)
    applyFirstUseDefaults();
  if (tableView)
    tableView->isAccessibilityElement = true;
}

// Picks the starting units for height, stride and weight. A unit stored with an existing height or
// weight wins over the region's default, and the two are decided separately: a stored height with
// no stored weight takes its unit from the profile and the weight unit from the region.
void PersonalDetailsViewController::applyFirstUseDefaults() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // Without region settings, the configuration is built from an empty dictionary, so the code
  // below can read units without checking for null.
  const RegionUnitsConfiguration units = settings && settings->unitsConfiguration
                                             ? *settings->unitsConfiguration
                                             : RegionUnitsConfiguration(platform::Dictionary());
  auto& model = *personalDetails;
  auto payload = UserProfileManager::buildProfileSyncPayload();
  // Only a non-empty string counts as a stored value. A missing key, an empty text or a value of
  // another type leads to the region's default.
  auto nonEmptyText = [&](const char* key) {
    const platform::Value value = payload ? (*payload)[key] : platform::Value();
    return value.isString() && !value.asString()->empty();
  };
  if (payload && nonEmptyText("height")) {
    // The stride has no unit of its own here and follows the height. With height "180" and unit
    // "cms" both flags become true; with the unit missing, the comparison runs on "" and both
    // become false.
    const bool cms = (*payload)["heightPrefUnit"].stringOr("") == "cms";
    model.isHeightCentimeter = cms;
    model.isStrideCentimeter = cms;
  } else {
    model.isHeightCentimeter = units.defaultHeightUnit == "cms";
    model.isStrideCentimeter = model.isHeightCentimeter;
  }
  if (payload && nonEmptyText("weight")) {
    const platform::Value unit = (*payload)["weightPrefUnit"];
    // A stored weight whose unit is not a string is taken as pounds, not as the region's default
    // unit.
    model.weightUnitValue = unit.isString() ? *unit.asString() : "lbs";
  } else {
    model.weightUnitValue = units.defaultWeightUnit;
  }
  // Comes last: the payload was built before this call, so the default records made here cannot
  // pass for stored values in the choice of units above.
  UserProfileManager::createDefaultUserRecords();
}

void PersonalDetailsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  // The list doubles as the "already registered" flag. If the screen appears twice without
  // disappearing in between, the observers are not added a second time and each keyboard notice is
  // handled once.
  if (keyboardObservers_.empty()) {
    std::weak_ptr<PersonalDetailsViewController> weak = sharedOf(*this);
    keyboardObservers_.push_back(center.addObserver(platform::ui::keyboardWillShowNotification,
                                                    [weak](const platform::Notification& n) {
                                                      if (auto screen = weak.lock())
                                                        screen->keyboardWillShow(n);
                                                    }));
    keyboardObservers_.push_back(center.addObserver(platform::ui::keyboardWillHideNotification,
                                                    [weak](const platform::Notification& n) {
                                                      if (auto screen = weak.lock())
                                                        screen->keyboardWillHide(n);
                                                    }));
  }
  setupNavigationBar();
}

void PersonalDetailsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  for (auto& token : keyboardObservers_)
    platform::NotificationCenter::defaultCenter().removeObserver(token);
  // Emptying the list is what lets the next viewWillAppear register again; with the old tokens
  // left in it, the screen would stop following the keyboard.
  keyboardObservers_.clear();
}

void PersonalDetailsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  updateSideMargins();
}

void PersonalDetailsViewController::updateSideMargins() {
  const auto& screen = platform::ui::Screen::main();
  const double width = screen.bounds().size.width;
  const bool pad = screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  // On a pad the content takes 67 percent of the screen width and the rest is split between both
  // sides: at a width of 1000 the margin is (1000 - 670) * 0.5 = 165. Other devices get no margin.
  // It is set again after each layout pass, so a changed width is picked up.
  for (auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant(pad ? (width - 0.67 * width) * 0.5 : 0);
}

void PersonalDetailsViewController::setupTableView() {
  if (!tableView)
    return;
  auto me = sharedOf(*this);
  tableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  tableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  tableView->separatorColor = platform::graphics::Color::clear();
  tableView->showsVerticalScrollIndicator = false;
  // detailsCellIdentifier is virtual, so a subclass has its own details cell registered here. The
  // closure keeps the name as a std::string of its own and makes a fresh cell from the nib of that
  // name. The nib's class must match the casts in cellForRowAt, which uses the cast results
  // directly.
  for (const char* nib : {PersonalRoutinesTableViewCell::reuseIdentifier, detailsCellIdentifier()})
    tableView->registerCell(nib, [name = std::string(nib)] {
      return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
          platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
    });
  tableView->registerHeaderFooter("CustomHeaderFooter",
                                  [] { return std::make_shared<CustomHeaderFooter>(); });
  tableView->rowHeight = routineRowHeight;
}

// --- Title bar

void PersonalDetailsViewController::setupNavigationBar() {
  auto navigation = navigationController();
  if (navigation)
    navigation->setNavigationBarHidden(false, false);
  // At first use there is no earlier step to return to, so the back button is hidden.
  navigationItem().hidesBackButton = viewType == InfoViewType::initial;
  std::weak_ptr<PersonalDetailsViewController> weak = sharedOf(*this);
  if (viewType == InfoViewType::profile) {
    // Save is made once and then kept. This method runs again whenever the screen appears, and a
    // new item would start disabled even though the model holds unsaved changes.
    if (!navigationItem().rightBarButtonItem()) {
      auto save = barButtonItem(localized("def_save"), fontNamed("Lato-Bold", 15),
                                colorFromHexString("#0168B5", 1), [weak] {
                                  if (auto screen = weak.lock())
                                    screen->saveButtonAction();
                                });
      save->isEnabled = false;
      navigationItem().setRightBarButtonItem(save);
    }
  } else {
    // With a one-model catalogue, the method ends here outside the profile editor: the right item
    // and the back button stay as they are and the bar is not refreshed.
    if (pdscreen::singleModelCatalogue())
      return;
    if (viewType == InfoViewType::initial) {
      navigationItem().setRightBarButtonItem(nullptr);
    } else {
      // What is left here is the pairing case. Cancel is made anew on each call, which loses
      // nothing because it is enabled from the start.
      auto cancel = barButtonItem(localized("def_cancel"), WQFonts::latoRegular15(),
                                  colorFromHexString("#0A1F44", 1), [weak] {
                                    if (auto screen = weak.lock())
                                      screen->skipButtonAction();
                                  });
      cancel->isEnabled = true;
      navigationItem().setRightBarButtonItem(cancel);
    }
  }
  setBackButton(colorFromHexString("#7D94AB", 1));
  showBarItems();
}

// Brings the Save button in line with the model's unsaved changes. A pairing returns at once,
// because its right item is Cancel and would otherwise be greyed out until something changed.
void PersonalDetailsViewController::enableSaveButtonForChanges() {
  if (viewType == InfoViewType::pair)
    return;
  auto item = navigationItem().rightBarButtonItem();
  if (!item)
    return;
  const bool enabled = personalDetails->hasChanges();
  // This is called after many small events, such as each layout refresh, so the bar is redrawn
  // only when the state really flips.
  if (item->isEnabled == enabled)
    return;
  item->isEnabled = enabled;
  showBarItems();
}

// The bar displays the items of the top controller. While another screen covers this one a refresh
// is skipped, and setupNavigationBar makes up for it when this screen appears again.
void PersonalDetailsViewController::showBarItems() {
  if (auto navigation = navigationController();
      navigation && navigation->topViewController() == sharedOf(*this))
    navigation->updateNavigationBar();
}

void PersonalDetailsViewController::updateSaveButtonState() {
  enableSaveButtonForChanges();
}

void PersonalDetailsViewController::closeKeyboard() {
  view()->endEditing(true);
}

void PersonalDetailsViewController::heightHelpIcon() {
  auto alert = CustomInfoAlertView::create();
  alert->configure(localized(pdscreen::kHelpMessageKey),
                   localized("personal_information_why_we_need_this_label"), std::nullopt);
  // The pop-up copies the screen's own rotation setting, so that it does not turn on a screen that
  // stays fixed.
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// --- Keyboard

void PersonalDetailsViewController::keyboardWillShow(const platform::Notification& notification) {
  auto frame = platform::ui::keyboardFrame(notification.userInfo,
                                           platform::ui::keyboardFrameBeginUserInfoKey);
  if (!frame || !tableView)
    return;
  // A bottom inset as tall as the keyboard lets the lowest rows scroll clear of it: a height of
  // 300 gives {0, 0, 300, 0}. keyboardWillHide sets the inset back to zero.
  tableView->contentInset = {0, 0, frame->size.height, 0};
}

void PersonalDetailsViewController::keyboardWillHide(const platform::Notification&) {
  if (tableView)
    tableView->contentInset = {};
  // Editing has just ended, so the model may now differ from what was loaded, and Save is checked
  // again.
  enableSaveButtonForChanges();
}

// --- Table

int PersonalDetailsViewController::numberOfSections(platform::ui::TableView&) {
  return 2;
}

int PersonalDetailsViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  // Section 0 holds the single details row; section 1 has one row per routine question, in the
  // order of routineItems. The row number is therefore also the index into that list.
  return section == 0 ? 1 : static_cast<int>(personalDetails->routineItems().size());
}

// Returns null without a table or while the details row has no cell, for example when it is
// scrolled out of sight. The save methods depend on this cell for showing errors and give up
// without it.
std::shared_ptr<PersonalSettingsFieldsTableViewCell> PersonalDetailsViewController::detailsCell()
    const {
  if (!tableView)
    return nullptr;
  return std::dynamic_pointer_cast<PersonalSettingsFieldsTableViewCell>(
      tableView->cellForRow({0, 0}));
}

std::shared_ptr<platform::ui::TableViewCell> PersonalDetailsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  if (indexPath.section == 0) {
    auto cell = std::dynamic_pointer_cast<PersonalSettingsFieldsTableViewCell>(
        table.dequeueReusableCell(detailsCellIdentifier(), indexPath));
    configureDetailsCell(*cell);
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    cell->setBackgroundColor(platform::graphics::Color::clear());
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<PersonalRoutinesTableViewCell>(
      table.dequeueReusableCell(PersonalRoutinesTableViewCell::reuseIdentifier, indexPath));
  cell->delegate = std::static_pointer_cast<PersonalRoutinesTableViewCellDelegate>(sharedOf(*this));
  if (cell->routineControlSegment) {
    // The tag carries the row number to routineSegmentChanged, which has nothing else to tell it
    // which question was answered. Cells are reused, so it must be set on every pass.
    cell->routineControlSegment->setTag(indexPath.row);
    cell->routineControlSegment->applySegmentStyle();
  }
  auto& items = personalDetails->routineItems();
  // A row beyond the end of the list gets a null item instead of an access out of range.
  cell->routineItem = static_cast<size_t>(indexPath.row) < items.size()
                          ? items[static_cast<size_t>(indexPath.row)]
                          : nullptr;
  cell->configure();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  return cell;
}

// Prepares the details cell for the current mode: which groups are visible, which titles carry the
// required mark, then the values. It serves both the cell on screen and the spare one that
// heightForRowAt measures, so it must not rely on the cell being in the table.
void PersonalDetailsViewController::configureDetailsCell(
    PersonalSettingsFieldsTableViewCell& cell) {
  cell.dataModel = personalDetails;
  cell.delegate =
      std::static_pointer_cast<PersonalSettingsFieldsTableViewCellDelegate>(sharedOf(*this));
  const bool single = pdscreen::singleModelCatalogue();
  // Date of birth and gender are offered only in the profile editor, and there only when the
  // catalogue does not consist of a single model.
  const bool withBirthDate = viewType == InfoViewType::profile && !single;
  if (cell.dateOfBirthStackView)
    cell.dateOfBirthStackView->setHidden(!withBirthDate);
  if (cell.genderStackView)
    cell.genderStackView->setHidden(!withBirthDate);
  // The age group is shown first and hidden again further down for one kind of watch. The reset
  // matters because a reused cell may still have it hidden.
  if (cell.ageGroupStackView)
    cell.ageGroupStackView->setHidden(false);

  std::string height = localized("personal_information_height");
  std::string weight = localized("def_weight");
  std::string stride = localized("personal_information_walking_stride");
  std::string birth = localized("personal_information_dob");
  std::string gender = localized("def_gender");
  // The required marks follow the devices. A watch flow or a one-model catalogue marks height,
  // weight and stride; otherwise a registered scale marks height, date of birth and gender. The
  // watch case is tested first, so with both registered and nothing selected the watch's marks are
  // shown.
  if (isWatchFlow() || single) {
    height = pdscreen::required("personal_information_height");
    weight = pdscreen::required("def_weight");
    stride = pdscreen::required("personal_information_walking_stride");
    if (selectedDeviceModel && selectedDeviceModel->isKorvaneWatch()) {
      if (cell.weightHelpButton)
        cell.weightHelpButton->setHidden(false);
      if (cell.ageGroupStackView)
        cell.ageGroupStackView->setHidden(true);
    }
  } else if (pdscreen::scaleRegisteredByGroup()) {
    height = pdscreen::required("personal_information_height");
    birth = pdscreen::required("personal_information_dob");
    gender = pdscreen::required("def_gender");
  }
  // Telehealth pairing overrides the choice above and marks all five titles.
  if (pairingViewType == PairingViewType::halvernAdd ||
      pairingViewType == PairingViewType::halvernEdit) {
    height = pdscreen::required("personal_information_height");
    weight = pdscreen::required("def_weight");
    stride = pdscreen::required("personal_information_walking_stride");
    birth = pdscreen::required("personal_information_dob");
    gender = pdscreen::required("def_gender");
  }
  const std::vector<std::pair<std::shared_ptr<platform::ui::Label>, std::string>> titles{
      {cell.heightTitleLabel, height},
      {cell.weightTitleLabel, weight},
      {cell.strideTitleLabel, stride},
      {cell.dateOfBirthTitleLabel, birth},
      {cell.genderTitleLabel, gender}};
  for (const auto& [label, text] : titles)
    if (label)
      label->setText(text);

  // Weight, stride and the automatic calculation are hidden where the region has no watch support.
  // The profile editor still shows them to a user with activity or sleep records, so that values
  // already in use stay within reach.
  bool showWatchRows = pdscreen::watchRegion();
  if (viewType == InfoViewType::profile && PersonalDetailsViewModel::hasActivityOrSleepRecords())
    showWatchRows = true;
  for (const auto& group : std::vector<std::shared_ptr<platform::ui::View>>{
           cell.weightStackView, cell.strideStackView, cell.autoCalculateView})
    if (group)
      group->setHidden(!showWatchRows);
  // Runs last, when the model, the delegate and the visible groups are in place for it to work
  // with.
  cell.setUpFields();
}

// Routine rows have a fixed height. The details row is measured, since its height changes with the
// hidden groups and with the error messages shown in it.
double PersonalDetailsViewController::heightForRowAt(platform::ui::TableView& table,
                                                     platform::ui::IndexPath indexPath) {
  if (indexPath.section != 0)
    return routineRowHeight;
  auto cell =
      std::dynamic_pointer_cast<PersonalSettingsFieldsTableViewCell>(table.cellForRow({0, 0}));
  if (!cell) {
    // Not in sight yet: a cell of its own measures the row.
    cell = std::dynamic_pointer_cast<PersonalSettingsFieldsTableViewCell>(
        platform::ui::Storyboard::nibNamed(detailsCellIdentifier())
            ->instantiateNib(detailsCellIdentifier(), nullptr));
    if (!cell)
      return routineRowHeight;
    // The spare cell has to be configured before it is measured: a fresh one would still have
    // groups visible that this mode hides and would come out too tall.
    configureDetailsCell(*cell);
  }
  return cell->fittingHeight(table.bounds().size.width);
}

double PersonalDetailsViewController::heightForHeaderInSection(platform::ui::TableView&,
                                                               int section) {
  if (section == 1)
    return routineHeaderHeight;
  // The heading says that the fields are mandatory, so it takes up room only when a watch flow, a
  // one-model catalogue or a matching registered device makes them so. Otherwise its height is 0.
  return isWatchFlow() || pdscreen::singleModelCatalogue() ||
                 ConnectedDeviceManager::shared().hasRegisteredDevice(1, -1)
             ? detailsHeaderHeight
             : 0;
}

double PersonalDetailsViewController::heightForFooterInSection(platform::ui::TableView&,
                                                               int section) {
  // DBL_MIN is the smallest normalised positive double. It leaves no visible footer below the
  // details without returning zero, which UIKit-style tables may read as "use the default height".
  return section == 1 ? lastFooterHeight : DBL_MIN;
}

std::shared_ptr<platform::ui::View> PersonalDetailsViewController::viewForHeaderInSection(
    platform::ui::TableView&,
    int section) {
  auto header = std::make_shared<platform::ui::View>();
  // The header floats over the fields as the list scrolls: on the page's white its text never
  // runs across a field's border.
  header->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto label = std::make_shared<platform::ui::Label>();
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  header->addSubview(label);
  if (section == 0) {
    setLocalizedTextAlignment(*label, platform::ui::TextAlignment::left);
    // Zero lines means no limit, so a long translation wraps instead of being cut off.
    label->setNumberOfLines(0);
    label->setLineBreakMode(platform::ui::LineBreakMode::byClipping);
    label->setFont(fontNamed("Lato-Regular", 13));
    label->setTextColor(colorFromHexString("#0A1F44", 1));
    label->setText(localized(viewType == InfoViewType::profile
                                 ? "personal_information_mandatory_health_information"
                                 : "personal_information_mandatory_device_pairing"));
    // The name "view" in the format strings refers to this map. The formats keep 16 points free on
    // the left and right and pin the label to the header's top and bottom.
    std::map<std::string, std::shared_ptr<platform::ui::View>> views{{"view", label}};
    for (const char* format : {"H:|-(16)-[view]-(16)-|", "V:|[view]|"})
      platform::ui::LayoutConstraint::activate(
          platform::ui::LayoutConstraint::constraintsWithVisualFormat(format, {}, views));
  } else {
    setLocalizedTextAlignment(*label, platform::ui::TextAlignment::left);
    label->setNumberOfLines(2);
    label->setFont(fontNamed("Lato-Bold", 15));
    label->setTextColor(colorFromHexString("#0A1F44", 1));
    label->setText(localized("personal_information_do_you"));
    using platform::ui::LayoutAttribute;
    // Each edge of the label is tied to the same edge of the header plus a constant. The trailing
    // constant is negative because a positive one would push the label out past the header's edge.
    for (auto [attribute, constant] :
         {std::pair{LayoutAttribute::top, 0.0}, std::pair{LayoutAttribute::bottom, 0.0},
          std::pair{LayoutAttribute::leading, textMargin},
          std::pair{LayoutAttribute::trailing, -textMargin}})
      platform::ui::LayoutConstraint::create(label, attribute, platform::ui::LayoutRelation::equal,
                                             header, attribute, 1, constant)
          ->setActive(true);
  }
  return header;
}

std::shared_ptr<platform::ui::View> PersonalDetailsViewController::viewForFooterInSection(
    platform::ui::TableView& table,
    int section) {
  // The button belongs under the last section, which is asked for rather than fixed: here that is
  // section 1, while a subclass with a single section gets the footer under section 0. The profile
  // editor has no footer, as it saves from the title bar.
  if (viewType == InfoViewType::profile || section != numberOfSections(table) - 1)
    return nullptr;
  auto footer = std::dynamic_pointer_cast<CustomHeaderFooter>(
      table.dequeueReusableHeaderFooterView("CustomHeaderFooter"));
  if (!footer)
    return nullptr;
  // A reused footer that still has its content is returned as it is; adding the content again
  // would stack a second button on the first. The footer refers to its content weakly, and the
  // content lives on as its subview.
  if (footer->content.lock())
    return footer;
  auto content = std::dynamic_pointer_cast<HeaderFooterContent>(loadFromNib("CustomHeaderFooter"));
  if (!content)
    return footer;
  footer->setFrame(platform::ui::Rect(0, 0, table.bounds().size.width, lastFooterHeight));
  footer->addSubview(content);
  // updateFooterButtonState finds the footer again through this tag, so the two must keep using
  // the same value.
  footer->setTag(footerTag);
  content->delegate = std::static_pointer_cast<CustomHeaderFooterDelegate>(sharedOf(*this));
  content->configureFooterButton(localized(footerButtonTitleKey()), nextButtonWidth);
  footer->content = content;
  if (content->footerButton)
    content->footerButton->setEnabled(true);
  // The true flag tells footerButtonEnabled that the footer is just being made. The later
  // refreshes pass false, and a subclass may answer differently for the two.
  updateFooterButtonState(content, true);
  return footer;
}

std::string PersonalDetailsViewController::footerButtonTitleKey() const {
  const bool telehealth = pairingViewType == PairingViewType::halvernAdd ||
                          pairingViewType == PairingViewType::halvernEdit;
  return telehealth ? "def_next_pairing" : "personal_information_next_goals";
}

// Refreshes the button of a footer already in the table. Before the footer has been made, the tag
// lookup finds nothing and the call has no effect.
void PersonalDetailsViewController::updateFooterButtonState() {
  if (!tableView)
    return;
  auto footer = std::dynamic_pointer_cast<CustomHeaderFooter>(tableView->viewWithTag(footerTag));
  if (footer)
    updateFooterButtonState(footer->content.lock(), false);
}

void PersonalDetailsViewController::updateFooterButtonState(
    const std::shared_ptr<HeaderFooterContent>& content,
    bool building) {
  if (content && content->footerButton)
    content->footerButton->setEnabled(footerButtonEnabled(building));
}

// Tells whether enough is filled in to go on; whether the values are valid is checked at the tap.
// Telehealth pairing needs height, weight, gender and date of birth, a selected watch needs
// height, weight and stride, and anything else leaves the button enabled. A watch with height and
// weight but no stride gives false. The building flag matters only to overrides.
bool PersonalDetailsViewController::footerButtonEnabled(bool) const {
  const auto& model = *personalDetails;
  bool enabled = true;
  if (pairingViewType == PairingViewType::halvernAdd ||
      pairingViewType == PairingViewType::halvernEdit)
    enabled = model.hasHeight && model.hasWeight && model.hasGender && model.hasDateOfBirth;
  else if (pdscreen::isWatchModel(selectedDeviceModel))
    enabled = model.hasHeight && model.hasWeight && model.hasStride;
  return enabled;
}

// Lets the table adapt to a changed row height, for instance after an error message appears. The
// begin and end pair makes the table ask for its heights again without reloading cells, so a field
// being edited keeps its text and focus. The scroll offset is put back because the update may move
// it.
void PersonalDetailsViewController::refreshLayout() {
  if (tableView) {
    const platform::ui::Point offset = tableView->contentOffset();
    tableView->beginUpdates();
    updateFooterButtonState();
    tableView->endUpdates();
    tableView->setContentOffset(offset);
  }
  enableSaveButtonForChanges();
}

// --- Routine answers

void PersonalDetailsViewController::routineSegmentChanged(CustomSegmentedControl& control) {
  auto& items = personalDetails->routineItems();
  const int row = control.tag();
  // The tag comes from the control, so it is checked against the list before it is used as an
  // index. An unknown row is ignored.
  if (row < 0 || static_cast<size_t>(row) >= items.size())
    return;
  auto& item = *items[static_cast<size_t>(row)];
  item.selectedIndex = static_cast<int>(control.selectedSegmentIndex);
  std::string title;
  // Turns the question's title into part of an action name: "Take naps" becomes "TAKE_NAPS". The
  // cast to unsigned char is needed because std::toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char c : item.title) {
    if (c == ' ')
      title += '_';
    else
      title += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Segment 2 is reported as "_NO" and any other index as "_YES". Answering "Take naps" with
  // segment 2 sends "PERSONAL_DETAILS_DO_YOU_TAKE_NAPS_NO".
  pdscreen::track("PERSONAL_DETAILS_DO_YOU_" + title +
                  (control.selectedSegmentIndex == 2 ? "_NO" : "_YES"));
  refreshLayout();
}

// --- Saving

bool PersonalDetailsViewController::isAdult(platform::Date dateOfBirth) const {
  // The limit is the present moment moved back 18 calendar years, so leap years are taken care of.
  // A birth date equal to the limit counts as adult, a later one does not. If the calendar gives
  // no limit, the answer is false.
  auto limit = platform::Calendar::current().dateByAdding(platform::Calendar::Component::year, -18,
                                                          platform::Clock::now());
  return limit && dateOfBirth <= *limit;
}

void PersonalDetailsViewController::saveButtonAction() {
  saveDetails();
}

// Saves from the profile editor: age check first, then the rule set for the registered devices,
// then upload and return to the previous screen.
void PersonalDetailsViewController::saveDetails() {
  auto& model = *personalDetails;
  // The age check needs month, day and year together and a date that can be built from them. An
  // incomplete date passes here and is left to the rule sets. A user under 18 sees the alert, and
  // nothing is tracked or saved.
  if (model.selectedMonth && model.selectedDate && model.selectedYear)
    if (auto birth = makeDate(*model.selectedMonth, *model.selectedDate, *model.selectedYear);
        birth && !isAdult(*birth)) {
      auto alert = platform::ui::AlertController::create(
          "", localized("age_validation_for_app_usage"), platform::ui::AlertControllerStyle::alert);
      alert->addAction(platform::ui::AlertAction::create(localized("def_ok"),
                                                         platform::ui::AlertActionStyle::default_));
      present(alert, true);
      return;
    }
  pdscreen::track("PERSONAL_DETAILS_SAVE_ACTION");
  const bool watch = pdscreen::watchRegistered();
  const bool single = pdscreen::singleModelCatalogue();
  bool saved = false;
  // With a watch (or a one-model catalogue) and a scale, both rule sets must pass. The order
  // matters: the watch rules do the saving when a watch is registered, and the && keeps the second
  // set from running after the first has failed.
  if ((watch || single) && pdscreen::scaleRegisteredByGroup()) {
    saved = saveWithWatchRules() && saveWithBodyCompositionRules();
  } else if (!watch && !single) {
    // With neither a watch nor a one-model catalogue, a paired body-composition device calls for
    // the strict checks. Without one, the general rules let fields stay empty.
    saved = ConnectedDeviceManager::shared().hasBCMDevicePaired() ? saveWithBodyCompositionRules()
                                                                  : saveWithGeneralRules();
  } else {
    saved = saveWithWatchRules();
  }
  // A failed check keeps the screen open with its messages showing. The profile is synced only
  // after it has been stored, and then the screen closes.
  if (saved) {
    SynchronizationManager::shared().syncProfile();
    if (auto navigation = navigationController())
      navigation->popViewController(true);
  }
  // Runs after a failed check as well; only the age alert returns before it.
  WQAnalytics::shared().updateUserProperties();
}

std::optional<PersonalDetailsViewController::RuleInput> PersonalDetailsViewController::prepareRules(
    bool includingAgeGroup) {
  // Comes before the profile is built, so that a field still being typed in can hand its text to
  // the model first. The other way round, the last entry could be left out of the profile.
  view()->endEditing(true);
  UserProfile profile = includingAgeGroup ? personalDetails->buildUserProfileIncludingAgeGroup()
                                          : personalDetails->buildUserProfile();
  auto cell = detailsCell();
  // Without the details cell there is nowhere to show a message. The callers then report failure
  // and save nothing.
  if (!cell)
    return std::nullopt;
  return RuleInput{profile, cell};
}

void PersonalDetailsViewController::showRuleError(const std::shared_ptr<ErrorView>& view,
                                                  const std::string& message) {
  if (auto cell = detailsCell())
    cell->showError(view, message);
  // The message makes the details row taller, so the table has to measure it again.
  refreshLayout();
}

// Height is checked in every region, weight and stride only where the region supports the watch.
// The checks do not stop at the first failure, so the user sees all messages at once, and the
// profile is saved only when none has appeared.
bool PersonalDetailsViewController::saveWithWatchRules() {
  auto input = prepareRules(true);
  if (!input)
    return false;
  auto& model = *personalDetails;
  const std::string unit = input->profile.heightUnit();
  bool failed = false;
  if (auto message = model.heightErrorMessage(model.heightValue, unit)) {
    showRuleError(input->cell->heightErrorView, *message);
    failed = true;
  }
  if (pdscreen::watchRegion()) {
    if (auto message = model.weightErrorMessage(model.weightValue, model.weightMeasure.second)) {
      showRuleError(input->cell->weightErrorView, *message);
      failed = true;
    }
    // The stride is checked in the height's unit, as the two share one unit on this screen.
    if (auto message = model.strideErrorMessage(model.strideValue, unit)) {
      showRuleError(input->cell->strideErrorView, *message);
      failed = true;
    }
  }
  if (failed)
    return false;
  save(input->profile);
  return true;
}

bool PersonalDetailsViewController::saveWithBodyCompositionRules() {
  auto input = prepareRules(false);
  if (!input)
    return false;
  auto& model = *personalDetails;
  auto& profile = input->profile;
  // The result is kept rather than returned at once, so that a wrong weight is reported together
  // with the other messages.
  const bool failed = !checkBodyCompositionDetails(*input);
  if (pdscreen::watchRegion()) {
    // Weight is optional for a scale. It is checked only when the value is at least 0 and the
    // profile has a text for it; otherwise it is cleared. A value of -1, for instance, ends up as
    // an empty weight and raises no error.
    if (model.weightValue >= 0 && !profile.weight().empty()) {
      if (auto message = model.weightErrorMessage(model.weightValue, model.weightMeasure.second)) {
        showRuleError(input->cell->weightErrorView, *message);
        return false;
      }
    } else {
      profile.setWeight("");
    }
  }
  if (failed)
    return false;
  // With a watch registered this set only checks: saveDetails has run the watch rules before it,
  // and those have already stored the profile. Saving here too would send the settings to the
  // devices twice.
  if (!pdscreen::watchRegistered())
    save(profile);
  return true;
}

// Height, date of birth and gender are checked independently, so up to three messages appear
// together. It saves nothing itself, which lets a subclass reuse it with its own way of saving.
bool PersonalDetailsViewController::checkBodyCompositionDetails(const RuleInput& input) {
  auto& model = *personalDetails;
  bool failed = false;
  if (auto message = model.heightErrorMessage(model.heightValue, input.profile.heightUnit())) {
    showRuleError(input.cell->heightErrorView, *message);
    failed = true;
  }
  if (auto message = model.dateOfBirthErrorMessage()) {
    showRuleError(input.cell->dateOfBirthErrorView, *message);
    failed = true;
  }
  if (!model.hasGender) {
    showRuleError(input.cell->genderErrorView, localized("personal_information_select_gender"));
    failed = true;
  }
  return !failed;
}

// The lenient set: each field may stay empty, but what has been entered must be valid. An absent
// value is written to the profile as an empty text instead of raising an error. Weight and stride
// are looked at only where the region supports the watch.
bool PersonalDetailsViewController::saveWithGeneralRules() {
  auto input = prepareRules(true);
  if (!input)
    return false;
  auto& model = *personalDetails;
  auto& profile = input->profile;
  bool failed = false;
  if (model.heightValue >= 0 && !profile.height().empty()) {
    if (auto message = model.heightErrorMessage(model.heightValue, profile.heightUnit())) {
      showRuleError(input->cell->heightErrorView, *message);
      failed = true;
    }
  } else {
    profile.setHeight("");
  }
  if (pdscreen::watchRegion()) {
    if (model.weightValue >= 0 && !profile.weight().empty()) {
      if (auto message = model.weightErrorMessage(model.weightValue, model.weightMeasure.second)) {
        showRuleError(input->cell->weightErrorView, *message);
        failed = true;
      }
    } else {
      profile.setWeight("");
    }
    if (model.strideValue >= 0 && !profile.stride().empty()) {
      if (auto message = model.strideErrorMessage(model.strideValue, profile.heightUnit())) {
        showRuleError(input->cell->strideErrorView, *message);
        // Returning here hides no message: stride is the last check, and earlier failures are
        // already on the screen.
        return false;
      }
    } else {
      profile.setStride("");
    }
  }
  if (failed)
    return false;
  save(profile);
  return true;
}

void PersonalDetailsViewController::save(const UserProfile& profile) {
  auto stored = UserProfileManager::saveUserProfile(profile);
  // Devices get the new settings only from the profile editor and only if the profile was really
  // stored. While a pairing is under way nothing is sent from here.
  if (stored && viewType == InfoViewType::profile)
    sendSettingsToRegisteredDevices();
}

// Collects at most one device for each of the two scale groups and three watch groups, then queues
// a transfer to each. Collecting comes first, so if the database fails to open midway the method
// returns before anything has been queued.
void PersonalDetailsViewController::sendSettingsToRegisteredDevices() {
  if (!pdscreen::watchRegistered() && !pdscreen::scaleRegisteredByGroup())
    return;
  std::vector<ConnectedDevice> devices;
  for (auto [included, group] :
       {std::pair{"272", "1"}, std::pair{"520", "1"}, std::pair{"336", "0"}, std::pair{"592", "0"},
        std::pair{"80", "0"}}) {
    auto database = platform::db::Database::open();
    if (!database || !*database) {
      platform::Log::write(platform::LogLevel::Error, "ConnectedDevice",
                           "The registered devices were not read: the database did not open");
      return;
    }
    // Only the first match of a group is used. It is kept as a detached copy because the database
    // object ends with this round of the loop, while the devices are needed after it.
    auto paired = ConnectedDevice::pairedDevices(included, group, 1, true, **database);
    if (paired && !paired->empty())
      devices.emplace_back(paired->front().detachedCopy());
  }
  // One transfer after another, in this order, on the shared transfer queue.
  auto& connectivity = ConnectivityManager::shared();
  for (const auto& device : devices)
    connectivity.queueTransfers({device}, false, true);
}

// --- Next

void PersonalDetailsViewController::footerButtonTapped() {
  // A registered watch calls for the watch rules even when another kind of device is selected,
  // unlike in isWatchFlow, where the selection decides alone. With a paired watch and a selected
  // scale, this screen therefore checks by the watch rules.
  const bool general = !pdscreen::isWatchModel(selectedDeviceModel) && !pdscreen::watchRegistered();
  const bool saved = general ? saveWithGeneralRules() : saveWithWatchRules();
  if (saved)
    goToNextStep();
}

// Telehealth pairing uploads the profile and goes straight to the pairing screen. The other flows
// set up the goals first and do not upload from here.
void PersonalDetailsViewController::goToNextStep() {
  if (pairingViewType == PairingViewType::halvernAdd ||
      pairingViewType == PairingViewType::halvernEdit) {
    uploadProfileBeforePairing();
    return;
  }
  showGoals();
}

// The goals screen takes over the mode, the device and the weight unit, so that the user goes on
// in the unit chosen here. Without the storyboard, the screen or a navigation controller nothing
// is opened, though the action has been tracked.
void PersonalDetailsViewController::showGoals() {
  pdscreen::track("PERSONAL_DETAILS_NEXT_GOAL_ACTION");
  auto storyboard = platform::ui::Storyboard::named("Profile");
  auto goals =
      storyboard ? storyboard->instantiate<GoalsViewController>("GoalsViewController") : nullptr;
  auto navigation = navigationController();
  if (!goals || !navigation)
    return;
  goals->viewType = viewType != InfoViewType::initial ? ViewType::pair : ViewType::add;
  goals->pairingViewType = pairingViewType;
  goals->selectedDeviceModel = selectedDeviceModel;
  // Through this delegate goalDidSaved is called once the goals are stored; without it the flow
  // would end at the goals screen.
  goals->delegate = std::static_pointer_cast<GoalsViewControllerDelegate>(sharedOf(*this));
  // The goals model takes its unit as a number: 3 for stones, 1 for pounds and 2 for everything
  // else.
  switch (personalDetails->weightMeasure.second) {
    case UnitType::stones:
      goals->goalViewModel.selectWeightUnit(3);
      break;
    case UnitType::pound:
      goals->goalViewModel.selectWeightUnit(1);
      break;
    default:
      goals->goalViewModel.selectWeightUnit(2);
  }
  navigation->pushViewController(goals, true);
}

void PersonalDetailsViewController::goalDidSaved() {
  // The opener is held weakly. If it has gone by the time the goals are saved, the report is
  // dropped.
  if (auto listener = delegate.lock())
    listener->personalDetailsFinished();
}

void PersonalDetailsViewController::uploadProfileBeforePairing() {
  uploadProfileThen([](PersonalDetailsViewController& screen) { screen.openPairingScreen(); });
}

// Covers the screen while the stored profile is uploaded and runs next only after a successful
// answer. The profile must have been saved before this is called.
void PersonalDetailsViewController::uploadProfileThen(
    std::function<void(PersonalDetailsViewController&)> next) {
  auto overlay = platform::ui::ActivityIndicatorOverlay::show(view());
  overlay->setBackgroundColor(colorFromHexString("#21223A", 0.7));
  std::weak_ptr<PersonalDetailsViewController> weak = sharedOf(*this);
  ProfileOperation::uploadProfile(
      nullptr, ProfileOperation::consentFlag(),
      [weak, next = std::move(next)](const platform::Dictionary& response) {
        if (auto screen = weak.lock())
          screen->handleProfileUploadResponse(response, next);
      });
}

void PersonalDetailsViewController::handleProfileUploadResponse(
    const platform::Dictionary& response,
    const std::function<void(PersonalDetailsViewController&)>& next) {
  // The overlay goes away first, whatever the answer, so that neither an error alert nor the next
  // screen is left behind it.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response["success"];
  // Success must be a boolean true. A missing entry, or the text "true", counts as a failure.
  if (success.isBool() && success.boolValue()) {
    if (next)
      next(*this);
    return;
  }
  // An alert appears only if a message can be made from the answer. The user stays on this screen
  // and can tap the button again.
  if (auto message = localizedErrorMessage(response))
    showAlert(*message);
}

// Picks the pairing screen by device. A telehealth model goes first, even if an ordinary model is
// set too; then a primary device gets the introduction and any other one its instructions. Without
// a navigation controller or any model nothing opens.
void PersonalDetailsViewController::openPairingScreen() {
  auto navigation = navigationController();
  if (!navigation)
    return;
  if (selectedTelehealthDeviceModel) {
    auto step = pairingScreen<TeleHealthInstructionsStep1ViewController>(
        "TeleHealthPairing", "TeleHealthInstructionsStep1ViewController");
    if (!step)
      return;
    step->viewType = pairingViewType;
    step->selectedTelehealthDeviceModel = selectedTelehealthDeviceModel;
    navigation->pushViewController(step, true);
    return;
  }
  if (!selectedDeviceModel)
    return;
  if (selectedDeviceModel->isPrimary) {
    auto intro = pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
    if (!intro)
      return;
    intro->viewType = pairingViewType;
    intro->selectedDeviceModel = selectedDeviceModel;
    navigation->pushViewController(intro, true);
    // The introduction needs the bar visible, so it is shown explicitly after the push, without
    // animation.
    navigation->setNavigationBarHidden(false, false);
    return;
  }
  // Legacy and current devices share one screen class and differ only in the storyboard
  // identifier, so the settings below serve both.
  auto instructions = pairingScreen<OtherDevicesPairingInstructionViewController>(
      "OtherDevicesPairing", selectedDeviceModel->isLegacy
                                 ? "LegacyDevicesPairingInstructionViewController"
                                 : "OtherDevicesPairingInstructionViewController");
  if (!instructions)
    return;
  instructions->viewType = pairingViewType;
  instructions->selectedDeviceModel = selectedDeviceModel;
  instructions->pairingWith = PairingWith::scan;
  instructions->pairingFromCompatibleList = true;
  navigation->pushViewController(instructions, true);
}

// --- Cancel

void PersonalDetailsViewController::skipButtonAction() {
  // At first use there is no opener to return to, so leaving means making the dashboard the root,
  // after the available tabs have been refreshed.
  if (viewType == InfoViewType::initial) {
    ViewManager::shared().refreshAvailableTabs(false);
    showDashboardAsRoot();
    return;
  }
  // Dismissing through the navigation controller closes the whole pairing flow, not just this
  // step. Without one, the screen dismisses itself.
  if (auto navigation = navigationController())
    navigation->dismiss(true);
  else
    dismiss(true);
}

// Ties the class names used in storyboards and nibs to their C++ types. It has to run before the
// first of these screens or cells is created by name, and each name must match the one in the
// storyboard or nib exactly.
void registerPersonalDetailsClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<PersonalDetailsViewController>("PersonalDetailsViewController");
  registry.registerClass<PersonalRoutinesTableViewCell>("PersonalRoutinesTableViewCell");
  registry.registerClass<PersonalSettingsFieldsTableViewCell>(
      "PersonalSettingsFieldsTableViewCell");
  registry.registerClass<PersonalDetailsForBodyCompositionViewController>(
      "PersonalDetailsForBodyCompositionViewController");
  registry.registerClass<PersonalSettingsBodyCompositionTableViewCell>(
      "PersonalSettingsBodyCompositionTableViewCell");
}

}  // namespace vantaline
