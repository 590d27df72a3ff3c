/*
 * Shows one vital of the daily snapshot as a card with a coloured heading and an inner table that
 * the cell itself feeds. The owner first sets the readings and view models, then calls configure,
 * which copies them into the text view model, colours the card, stores the section key and reloads
 * the table. From then on the table's methods choose rows, heights and cells by that key, and a
 * key they do not name is handled as medication. Row counts, heights and cells repeat the same
 * conditions, so a change to one has to be made in the others. Taps on the heading, a medicine
 * header or a row end in one shared action, which opens the vital's tile, the medication tab or
 * the vital settings.
 */
#include "dashboard/overview/SnapshotSectionTitleCell.h"

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "dashboard/overview/OverviewNumbers.h"
#include "dashboard/overview/SnapshotDetailCells.h"
#include "data/UserGoals.h"
#include "ecg/EKGDevice.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/CardiogramCells.h"
#include "medication/MyDayMedicationCellViewModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/TopViewController.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/DashboardActivityViewModel.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/oxygen/OxygenReadingCells.h"
#include "vitals/sleep/SleepDetailsViewModel.h"
#include "vitals/temperature/TemperatureReadingCells.h"

namespace vantaline {

namespace sectioncell {

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

constexpr const char* kScreen = "DAILY_OVERVIEW_SCREEN";
constexpr const char* kDisabledColor = "#BFC9D4";
constexpr const char* kTessaroDeviceType = "KVQDeviceTypeTessaroOne";

// How one vital's card looks switched on and off. The flag points to the cell's member that
// remembers the switch; it is null for a vital that has none.
struct Vital {
  const char* key;
  const char* title;
  const char* iconOff;
  const char* iconOn;
  const char* colorOn;
  bool SnapshotSectionTitleCell::*flag;
};

// Finds a vital's entry by its key, or nullptr for an unknown key. The table is static, so the
// returned pointer stays valid and may be kept.
const Vital* vitalOf(const std::string& key) {
  using C = SnapshotSectionTitleCell;
  // Medication has no flag and uses the same icon for both states, as its card is not switched on
  // and off here.
  static const Vital table[] = {
      {"bp", "def_blood_pressure", "BPUnselected", "BPDeselected", "#419FD4", &C::isBpEnable},
      {"activity", "def_activity", "ActivityRunningDisable", "ActivityWhiteRunning", "#80C029",
       &C::isActivityEnable},
      {"medication", "menu_medication_title", "MedicationWhite", "MedicationWhite", "#191970",
       nullptr},
      {"sleep", "def_sleep", "SleepUnSelected", "SleepDeselected", "#7B70B1", &C::isSleepEnable},
      {"weight", "def_weight", "WeightUnSelect", "WeightDeselected", "#70B1AC", &C::isWeightEnable},
      {"ekg", "def_ekg", "EKGDeselected", "EKGUnselected", "#FC81AA", &C::isEKGEnable},
      {"musclefat", "muscle_fat_title", "MuscleFatUnselected", "MuscleFatDeselected", "#E75300",
       &C::isMuscleFatEnable},
      {"temperature", "def_temperature", "TemperatureUnselected", "TemperatureDeselected",
       "#EAC040", &C::isTemperatureEnable},
      {"oxygen", "def_oxygen", "OxygenUnselect", "OxygenDeselected", "#14DBDB", &C::isOxygenEnable},
      {"cardiogram", "def_cardiogram", "CardiogramSelected", "CardiogramDeselected", "#11363D",
       &C::isCardiogramEnable},
  };
  for (const auto& vital : table)
    if (key == vital.key)
      return &vital;
  return nullptr;
}

// Dequeues a row as its concrete class. A missing cell or one of another class throws at once with
// the identifier in the message, so callers can use the result without a null check.
template <class T>
std::shared_ptr<T> dequeue(TableView& tableView, const char* identifier, IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<T>(tableView.dequeueReusableCell(identifier, indexPath));
  if (!cell)
    throw platform::Exception("NSInternalInconsistencyException",
                              std::string("SnapshotSectionTitleCell: no ") + identifier + " cell");
  return cell;
}

// The nib of the class, loaded without an owner, as a table cell.
std::shared_ptr<TableViewCell> cellFromNib(const std::string& name) {
  return std::dynamic_pointer_cast<TableViewCell>(
      platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
}

// Takes the wish to show rather than to hide, and ignores an outlet that is not connected.
void show(const std::shared_ptr<platform::ui::View>& view, bool shown) {
  if (view)
    view->setHidden(!shown);
}

}  // namespace sectioncell

// Gives the dashboard tile a vital opens and the name its tap is recorded under; none for keys
// without a tile, which include medication.
std::optional<SnapshotSectionAction> snapshotSectionAction(const std::string& key,
                                                           const EKGViewModel& ekgViewModel) {
  if (key == "ekg") {
    // ECG has two tiles, chosen by the device behind today's latest record: 102 for the Tessaro
    // type, 103 for other devices. Without a record, or for a record without a device, it is 103
    // as well.
    const auto& record = ekgViewModel.latestEKGReadingForCurrentDate;
    const auto device = record ? record->device() : std::nullopt;
    const bool tessaro = device && device->deviceType() == sectioncell::kTessaroDeviceType;
    return SnapshotSectionAction{tessaro ? 102 : 103, "DAILY_OVERVIEW_EKG_ACTION"};
  }
  // The partner's cardiograms have no action name of their own: none is recorded.
  static const std::pair<const char*, SnapshotSectionAction> table[] = {
      {"bp", {101, "DAILY_OVERVIEW_BP_ACTION"}},
      {"cardiogram", {104, ""}},
      {"activity", {105, "DAILY_OVERVIEW_ACTIVITY_ACTION"}},
      {"sleep", {106, "DAILY_OVERVIEW_SLEEP_ACTION"}},
      {"weight", {107, "DAILY_OVERVIEW_WEIGHT_ACTION"}},
      {"musclefat", {108, "DAILY_OVERVIEW_MUSCLE_FAT_ACTION"}},
      {"temperature", {109, "DAILY_OVERVIEW_TEMPERATURE_ACTION"}},
      {"oxygen", {110, "DAILY_OVERVIEW_OXYGEN_ACTION"}},
  };
  // The key is a std::string, so it is compared with the table's names by content, not by address.
  for (const auto& [name, action] : table)
    if (key == name)
      return action;
  return std::nullopt;
}

// Looks for readings between the start and the end that the morning and evening windows give for
// the present moment. The query runs on each call, so the answer can change between two layouts of
// the table.
bool hasBloodPressureReadingsToday() {
  auto [start, end] = morningEveningWindows(platform::Clock::now());
  return !BloodPressureDataManager::shared().fetchReadings(start, end, true, false).empty();
}

// Carries out a tap on a vital. Medication opens its own tab, a switched-on vital opens its
// dashboard tile, and the rest ask the delegate for the vital settings.
void performSnapshotSectionAction(const std::string& key,
                                  bool enabled,
                                  const EKGViewModel& ekgViewModel,
                                  SnapshotSectionDelegate* delegate) {
  auto& analytics = WQAnalytics::shared();
  // Medication is handled before the switch is looked at: it has no flag, so isEnabled answers
  // false for it and the tap would otherwise end in the settings.
  if (key == "medication") {
    analytics.trackAction("DAILY_OVERVIEW_MEDICATION_ACTION", sectioncell::kScreen, {});
    auto top = std::dynamic_pointer_cast<BaseViewController>(
        topViewController(keyWindowRootViewController()));
    // The tap is already recorded by now; without a suitable top screen nothing is stored or
    // opened.
    if (!top)
      return;
    auto defaults = platform::UserDefaults::standard();
    // Stored before the tab is opened, so that the setting is in place by the time the tab
    // appears.
    defaults->setBool(true, "showMedicationTodayTab");
    defaults->synchronize();
    top->openMedicationTab(true);
    return;
  }
  const auto action = snapshotSectionAction(key, ekgViewModel);
  // Recorded whether the vital is on or off, so a tap that leads to the settings counts as well.
  if (action && !action->analyticsAction.empty())
    analytics.trackAction(action->analyticsAction, sectioncell::kScreen, {});
  if (action && enabled) {
    // The tile's number travels as a 64-bit integer in the notification; for a switched-on "bp" it
    // is 101.
    platform::NotificationCenter::defaultCenter().post(notificationname::dashboardTileSelected(),
                                                       platform::Value(int64_t{*action->tileID}));
    return;
  }
  // Reached by a switched-off vital and by a key without an action. The delegate may be null, and
  // then the tap has no further effect.
  if (delegate)
    delegate->openVitalSettings();
}

SnapshotSectionTitleCell::SnapshotSectionTitleCell() {
  declareOutlet("cellMainView", cellMainView);
  declareOutlet("cellTableView", cellTableView);
  declareOutlet("imageBackView", imageBackView);
  declareOutlet("sectionImageView", sectionImageView);
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("titleBackView", titleBackView);
  // The heading's touch arrives through this named action, while the medicine headers use the
  // recogniser made in awakeFromNib.
  declareAction("tappedOnHeaderView:", [this](platform::Object*) { tappedOnHeaderView(); });
}

std::shared_ptr<SnapshotSectionTitleCell> SnapshotSectionTitleCell::fromNib() {
  // Null when the nib does not yield a cell of this class.
  return std::dynamic_pointer_cast<SnapshotSectionTitleCell>(
      sectioncell::cellFromNib(reuseIdentifier));
}

void SnapshotSectionTitleCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The cell is both data source and delegate of its inner table, so the table has to be connected
  // before anything below can run.
  auto& table = requiredOutlet(cellTableView, "SnapshotSectionTitleCell", "cellTableView");
  // shared_from_this needs the cell to be owned by a shared_ptr already, which is why this work
  // cannot move into the constructor.
  auto self = std::static_pointer_cast<SnapshotSectionTitleCell>(shared_from_this());
  table.setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  table.setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  // For these rows the nib's name is also the reuse identifier. It is copied into the closure,
  // which the table keeps for later.
  for (const char* name : {"BloodPressureDetailCell", "ActivityDetailCell", "MedicationDetailCell",
                           "SnapshotDisableCell", "EKGCell", "MuscleAndFatDetailCell"})
    table.registerCell(
        name, [identifier = std::string(name)] { return sectioncell::cellFromNib(identifier); });
  // The oxygen, temperature and cardiogram rows are built by their own features.
  table.registerCellClass("OverviewOxygenCollectionCell", "OverviewOxygenCollectionCell");
  table.registerCellClass("OverviewTemperatureCollectionCell", "OverviewTemperatureCollectionCell");
  table.registerCell(OverviewCardiogramCollectionCell::reuseIdentifier,
                     [] { return OverviewCardiogramCollectionCell::create(); });
  // The goals are read once; without a readable record the steps have no goal.
  snapshotViewModel.userGoals = currentUserGoals();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The nib is drawn left to right: in Arabic the heading starts with the vital's picture at the
  // card's right edge and its title next to it.
  if (cellMainView)
    mirrorSubviewsForLayoutDirection(*cellMainView);
  // One recogniser for every medicine header the cell ever shows.
  std::weak_ptr<SnapshotSectionTitleCell> weak = self;
  // The closure holds the cell weakly because the cell owns the recogniser; a strong pointer would
  // keep the two alive through each other.
  headerTap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto cell = weak.lock())
          cell->tappedOnHeaderView();
      });
}

// Reads the switch that configure stored for the vital. Unknown keys and medication, which has no
// flag, answer false.
bool SnapshotSectionTitleCell::isEnabled(const std::string& key) const {
  const auto* vital = sectioncell::vitalOf(key);
  return vital && vital->flag ? this->*(vital->flag) : false;
}

// Prepares the card for a vital. The reading fields and view models have to be set before the
// call, since their present values are copied here and later changes to the copied fields do not
// reach the texts until the next call. An unknown key gets the grey colour and leaves the old
// title and icon in place.
void SnapshotSectionTitleCell::configure(const std::string& forKey, bool isEnabled) {
  const auto* vital = sectioncell::vitalOf(forKey);
  platform::graphics::Color color = colorFromHexString(sectioncell::kDisabledColor, 1);
  if (vital) {
    requiredOutlet(titleLabel, "SnapshotSectionTitleCell", "titleLabel")
        .setText(localized(vital->title));
    auto& icon = requiredOutlet(sectionImageView, "SnapshotSectionTitleCell", "sectionImageView");
    const char* iconName = isEnabled ? vital->iconOn : vital->iconOff;
    icon.setImage(platform::ui::imageNamed(iconName));
    // The asset's name names the icon for assistive technologies and tests alike.
    icon.accessibilityIdentifier = iconName;
    // A vital without a flag keeps its own colour whatever isEnabled says, so medication is never
    // grey.
    const bool on = vital->flag ? isEnabled : true;
    color = colorFromHexString(on ? vital->colorOn : sectioncell::kDisabledColor, 1);
    // Remembered so that a later tap can tell whether to open the tile or the settings.
    if (vital->flag)
      this->*(vital->flag) = isEnabled;
  }
  auto& texts = cellViewModel;
  // Only the fields of the configured vital are copied; those of the others keep what an earlier
  // call left there, which does no harm as the table reads by section key.
  if (forKey == "bp") {
    texts.cellSysMorningAverage = cellSystolicMorningAverage;
    texts.cellDiaMorningAverage = cellDiastolicMorningAverage;
    texts.cellSysEveningAverage = cellSystolicEveningAverage;
    texts.cellDiaEveningAverage = cellDiastolicEveningAverage;
    texts.hasAfibInMorningReadings = hasAfibInMorningReadings;
    texts.hasAfibInEveningReadings = hasAfibInEveningReadings;
    texts.isBpEnable = isEnabled;
  } else if (forKey == "activity") {
    // The goal is judged at this moment, so the steps and the goals must be in the snapshot's view
    // model already.
    texts.isGoalCompleted = snapshotViewModel.isStepGoalReached();
    texts.stepsWalkedForTheDay = stepsWalked;
    texts.isActivitySectionEnable = isEnabled;
  } else if (forKey == "sleep") {
    texts.sleepDetailsViewModel = sleepDetailsViewModel;
    texts.isSleepEnable = isEnabled;
  } else if (forKey == "weight") {
    texts.cellWeightMorningReading = cellWeightMorningReading;
    texts.cellBMIMorningReading = cellBMIMorningReading;
    texts.cellWeightEveningReading = cellWeightEveningReading;
    texts.cellBMIEveningReading = cellBMIEveningReading;
    texts.isWeightEnable = isEnabled;
  } else if (forKey == "ekg") {
    texts.isEKGEnable = isEnabled;
  } else if (forKey == "musclefat") {
    texts.isMuscleFatEnable = isEnabled;
  } else if (forKey == "temperature") {
    texts.isTemperatureEnable = isEnabled;
  } else if (forKey == "oxygen") {
    texts.isOxygenEnable = isEnabled;
  } else if (forKey == "cardiogram") {
    texts.isCardiogramEnable = isEnabled;
  }
  requiredOutlet(imageBackView, "SnapshotSectionTitleCell", "imageBackView")
      .setBackgroundColor(color);
  // One colour ties the card together: full behind the picture and on the border, at 0.3 opacity
  // behind the title.
  setBorderColor(requiredOutlet(cellMainView, "SnapshotSectionTitleCell", "cellMainView"), color);
  requiredOutlet(titleBackView, "SnapshotSectionTitleCell", "titleBackView")
      .setBackgroundColor(color.withAlpha(0.3));
  // Set before the reload, because the table's methods decide by this key what to show.
  sectionKey = forKey;
  requiredOutlet(cellTableView, "SnapshotSectionTitleCell", "cellTableView").reloadData();
}

void SnapshotSectionTitleCell::tappedOnHeaderView() {
  // The locked delegate is a temporary that lives until the call returns, so the raw pointer stays
  // valid throughout it.
  performSnapshotSectionAction(sectionKey, isEnabled(sectionKey), ekgViewModel,
                               delegate.lock().get());
}

// --- The inner table

int SnapshotSectionTitleCell::numberOfSections(platform::ui::TableView&) {
  // Each medicine is a section of its own. An empty list still gives one section, which holds the
  // message row.
  if (sectionKey == "medication")
    return std::max<int>(1, static_cast<int>(medicineListData.size()));
  return 1;
}

// Gives the number of rows for the stored key. A vital that is off or has no reading gets 1, the
// message row, and the other counts are what the heights and cells go by.
int SnapshotSectionTitleCell::numberOfRowsInSection(platform::ui::TableView&, int section) {
  // Two rows stand for morning and evening; they appear together as soon as there is any reading,
  // even if one half of the day has none.
  if (sectionKey == "bp")
    return cellViewModel.isBpEnable && hasBloodPressureReadingsToday() ? 2 : 1;
  if (sectionKey == "activity" || sectionKey == "sleep" || sectionKey == "ekg" ||
      sectionKey == "temperature" || sectionKey == "cardiogram")
    return 1;
  if (sectionKey == "weight")
    return cellViewModel.weightRowCount();
  // The three rows are body fat, skeletal muscle and visceral fat.
  if (sectionKey == "musclefat")
    return cellViewModel.isMuscleFatEnable && muscleFatViewModel.readingAvailableForCurrentDate ? 3
                                                                                                : 1;
  // The second row is the pulse that belongs to the oxygen reading.
  if (sectionKey == "oxygen")
    return cellViewModel.isOxygenEnable && !cellViewModel.cellOxygenReading.empty() ? 2 : 1;
  if (medicineListData.empty())
    return 1;
  // The index is checked for a negative value before the cast, which would turn -1 into a huge
  // number.
  if (section < 0 || static_cast<size_t>(section) >= medicineListData.size())
    return 0;
  return static_cast<int>(medicineListData[static_cast<size_t>(section)].second.size());
}

double SnapshotSectionTitleCell::heightForHeaderInSection(platform::ui::TableView&, int) {
  // Only medicines have headers, and the message for an empty list goes without one.
  return sectionKey == "medication" && !medicineListData.empty() ? medicineHeaderHeight : 0;
}

// The heights have to follow the same conditions as cellForRowAt, or a reading would be squeezed
// into a message's height or the other way round.
double SnapshotSectionTitleCell::heightForRowAt(platform::ui::TableView& tableView,
                                                platform::ui::IndexPath indexPath) {
  // A message fills the whole inner table but is at least 42 high: a table of 120 gives 120, one
  // of 30 gives 42.
  const double message = std::max(42.0, tableView.bounds().height());
  const int rows = numberOfRowsInSection(tableView, indexPath.section);
  const auto& texts = cellViewModel;
  if (sectionKey == "bp" || sectionKey == "weight")
    return rows == 2 ? 68 : message;
  // The full row needs the section on, steps other than "--" and a goal not yet reached, the same
  // test as in activityCell. Steps that were not set at all do not count as "--" here.
  if (sectionKey == "activity")
    return texts.isActivitySectionEnable && !(stepsWalked && *stepsWalked == "--") &&
                   !snapshotViewModel.isStepGoalReached()
               ? 100
               : message;
  if (sectionKey == "ekg")
    return texts.isEKGEnable && ekgViewModel.latestEKGReadingForCurrentDate ? 180 : message;
  if (sectionKey == "musclefat")
    return rows == 3 ? 55 : message;
  if (sectionKey == "temperature")
    return texts.isTemperatureEnable && !texts.cellTemperatureReading.empty() ? 50 : message;
  if (sectionKey == "oxygen")
    return rows == 2 ? 53 : message;
  // Asks the data manager directly, as the cell keeps no cardiogram of its own; cellForRowAt asks
  // the same question.
  if (sectionKey == "cardiogram")
    return texts.isCardiogramEnable && CardiogramDataManager::shared().todaysCardiogram() ? 277
                                                                                          : message;
  if (sectionKey == "sleep" || medicineListData.empty())
    return message;
  // What remains is an intake of a medicine.
  return 42;
}

std::shared_ptr<platform::ui::View> SnapshotSectionTitleCell::viewForHeaderInSection(
    platform::ui::TableView& tableView,
    int section) {
  // An empty view, not a null one, answers for sections without a header.
  if (sectionKey != "medication" || medicineListData.empty() || section < 0 ||
      static_cast<size_t>(section) >= medicineListData.size())
    return std::make_shared<platform::ui::View>();
  // The header is a message row used as a plain view, hence the dequeue without an index path.
  auto header = std::dynamic_pointer_cast<SnapshotDisableCell>(
      tableView.dequeueReusableCell("SnapshotDisableCell"));
  if (!header)
    return std::make_shared<platform::ui::View>();
  auto& label = requiredOutlet(header->titleLabel, "SnapshotDisableCell", "titleLabel");
  // The tab indents the medicine's name from the header's edge.
  label.setText("\t" + medicineListData[static_cast<size_t>(section)].first);
  label.setTextAlignment(platform::graphics::TextAlignment::left);
  label.setNumberOfLines(1);
  label.setFont(fontNamed("Lato-Bold", 16));
  sectioncell::show(header->bottomSeperatorView, true);
  // The recogniser is made once with the cell; adding it again changes nothing.
  const auto& recognizers = gestureRecognizers();
  // Looks for this very recogniser by pointer. It is attached to the section cell, not to the
  // header, so a reused header needs none of its own.
  if (std::find(recognizers.begin(), recognizers.end(), headerTap_) == recognizers.end())
    addGestureRecognizer(headerTap_);
  // The header is sized by hand to the table's present width, with the same height that
  // heightForHeaderInSection reports.
  header->setFrame(platform::ui::Rect(0, 0, tableView.bounds().width(), medicineHeaderHeight));
  return header;
}

// The single row shown in place of readings; it shares its class with the medicine headers and the
// sleep line.
std::shared_ptr<platform::ui::TableViewCell> SnapshotSectionTitleCell::messageCell(
    platform::ui::TableView& tableView,
    platform::ui::IndexPath indexPath,
    const std::string& text) {
  auto cell =
      sectioncell::dequeue<SnapshotDisableCell>(tableView, "SnapshotDisableCell", indexPath);
  requiredOutlet(cell->titleLabel, "SnapshotDisableCell", "titleLabel").setText(text);
  return cell;
}

// Fills the morning row (row 0) or the evening row (row 1). Blood pressure and weight share the
// class, so both branches set the edit button and the Apple Health mark; otherwise a reused row
// would keep those of the other vital.
std::shared_ptr<platform::ui::TableViewCell> SnapshotSectionTitleCell::bloodPressureOrWeightCell(
    platform::ui::TableView& tableView,
    platform::ui::IndexPath indexPath,
    bool bloodPressure) {
  auto cell = sectioncell::dequeue<BloodPressureDetailCell>(tableView, "BloodPressureDetailCell",
                                                            indexPath);
  const int row = indexPath.row;
  requiredOutlet(cell->titleLabel, "BloodPressureDetailCell", "titleLabel")
      .setText(cellViewModel.averageTitle(row, bloodPressure));
  auto& reading = requiredOutlet(cell->readingLabel, "BloodPressureDetailCell", "readingLabel");
  auto& edit = requiredOutlet(cell->morningEveningEditButton, "BloodPressureDetailCell",
                              "morningEveningEditButton");
  if (bloodPressure) {
    sectioncell::show(cell->appleHealthDataView, false);
    reading.setAttributedText(cellViewModel.bloodPressureText(row));
    // The button opens the windows for morning and evening alike, so one on the first row is
    // enough.
    edit.setHidden(row != 0);
    if (row == 0 && cell->morningEveningEditButtonTralingConstraint)
      cell->morningEveningEditButtonTralingConstraint->setConstant(20);
  } else {
    reading.setAttributedText(cellViewModel.weightText(row));
    edit.setHidden(true);
    // Morning and evening weights can come from different sources, so each row has its own mark.
    sectioncell::show(cell->appleHealthDataView, row == 0 ? cellViewModel.isMorningWeightAHReading
                                                          : cellViewModel.isEveningWeightAHReading);
  }
  return cell;
}

// Shows the steps with their progress, or a message when the section is off, the steps are "--" or
// the goal is reached.
std::shared_ptr<platform::ui::TableViewCell> SnapshotSectionTitleCell::activityCell(
    platform::ui::TableView& tableView,
    platform::ui::IndexPath indexPath) {
  if (!cellViewModel.isActivitySectionEnable || (stepsWalked && *stepsWalked == "--") ||
      snapshotViewModel.isStepGoalReached())
    return messageCell(tableView, indexPath, cellViewModel.activityMessageText());
  auto cell = sectioncell::dequeue<ActivityDetailCell>(tableView, "ActivityDetailCell", indexPath);
  if (cell->stepsImageView)
    cell->stepsImageView->setImage(platform::ui::imageNamed("ActivityGreenSteps"));
  // Steps that were not set pass the test above and are written as dashes here.
  requiredOutlet(cell->stepsWalkedLabel, "ActivityDetailCell", "stepsWalkedLabel")
      .setText(stepsWalked.value_or("--") + " " +
               platform::lowercased(localized("overview_steps_walked")));
  std::weak_ptr<ActivityDetailCell> weakCell = cell;
  std::weak_ptr<SnapshotSectionTitleCell> weakSelf =
      std::static_pointer_cast<SnapshotSectionTitleCell>(shared_from_this());
  // The bar is filled a moment after the row is returned, so that the animation runs on a row
  // already handed to the table. Both cells are held weakly, as either may be gone by then.
  platform::DispatchQueue::main()->asyncAfter(0.01, [weakCell, weakSelf] {
    auto cell = weakCell.lock();
    auto self = weakSelf.lock();
    if (!cell || !self || !cell->progressView)
      return;
    DashboardActivityViewModel activity;
    // The number is read from a new activity view model because stepsWalked is a text; missing
    // steps count as 0.
    const double steps = activity.stepsCount.value_or(0);
    const auto& goals = self->snapshotViewModel.userGoals;
    const double goal = goals ? static_cast<double>(goals->steps()) : 0;
    // 6000 steps of a goal of 8000 fill the bar to 0.75. A missing or zero goal leaves it empty
    // and avoids the division by zero.
    cell->progressView->setProgress(goal > 0 ? steps / goal : 0, true);
  });
  // Steps away from a goal only where there is one; without, the invitation to set one.
  const auto& goals = snapshotViewModel.userGoals;
  requiredOutlet(cell->stepsAwayLabel, "ActivityDetailCell", "stepsAwayLabel")
      .setText(goals && goals->steps() > 0 ? countText(snapshotViewModel.stepsRemaining()) + " " +
                                                 localized("activity_snapshot_steps_away")
                                           : localized("dashboard_goal_label"));
  sectioncell::show(cell->appleHealthDataView, DashboardActivityViewModel().isFromAppleHealth);
  return cell;
}

// Row 0 shows the oxygen reading, the other row the pulse. Both use the same class, so the mark
// and the line are set either way and nothing is left over from reuse.
std::shared_ptr<platform::ui::TableViewCell> SnapshotSectionTitleCell::oxygenCell(
    platform::ui::TableView& tableView,
    platform::ui::IndexPath indexPath) {
  auto cell = sectioncell::dequeue<OverviewOxygenCollectionCell>(
      tableView, "OverviewOxygenCollectionCell", indexPath);
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  auto& title =
      requiredOutlet(cell->oxygenTitleLabel, "OverviewOxygenCollectionCell", "oxygenTitleLabel");
  auto& value =
      requiredOutlet(cell->oxygeVvalueLabel, "OverviewOxygenCollectionCell", "oxygeVvalueLabel");
  if (indexPath.row == 0) {
    title.setAttributedText(cellViewModel.oxygenTitleText());
    value.setAttributedText(cellViewModel.oxygenReadingText());
    sectioncell::show(cell->appleHealthDataView, cellViewModel.isOxygenAHReading);
    sectioncell::show(cell->oxygenSeperatorLineView, true);
  } else {
    title.setAttributedText(SnapshotSectionTitleCellViewModel::pulseTitleText());
    value.setAttributedText(cellViewModel.pulseReadingText());
    sectioncell::show(cell->appleHealthDataView, false);
    sectioncell::show(cell->oxygenSeperatorLineView, false);
  }
  return cell;
}

// Fills one intake: the section is the medicine, the row its place in that medicine's list.
std::shared_ptr<platform::ui::TableViewCell> SnapshotSectionTitleCell::medicationCell(
    platform::ui::TableView& tableView,
    platform::ui::IndexPath indexPath) {
  const auto section = static_cast<size_t>(indexPath.section);
  const auto row = static_cast<size_t>(indexPath.row);
  // The row counts come from the same list, so a wrong index means the list changed without a
  // reload; it throws before the list is read out of range.
  if (section >= medicineListData.size() || row >= medicineListData[section].second.size())
    throw platform::Exception("NSRangeException", "SnapshotSectionTitleCell: no such intake");
  const auto& intake = medicineListData[section].second[row];
  auto cell =
      sectioncell::dequeue<MedicationDetailCell>(tableView, "MedicationDetailCell", indexPath);
  // The dashes stay when the intake has no reminder time or holds a value of another kind.
  std::string time = "--";
  if (const platform::Value* reminder = intake.find("reminderTime"))
    if (auto at = reminder->objectAs<ReminderTime>())
      time = snapshotViewModel.reminderTimeText(*at);
  requiredOutlet(cell->medicationTimeLabel, "MedicationDetailCell", "medicationTimeLabel")
      .setText(time);
  const std::string* status = intake.get("status").asString();
  // A status that is missing or not a string is passed on as "--", so that title and colour are
  // picked from the same text.
  const std::string statusText = status ? *status : "--";
  auto& statusLabel =
      requiredOutlet(cell->medicationStatusLabel, "MedicationDetailCell", "medicationStatusLabel");
  statusLabel.setText(SnapshotSectionTitleCellViewModel::medicationStatusTitle(statusText));
  statusLabel.setTextColor(SnapshotSectionTitleCellViewModel::medicationStatusColor(statusText));
  // Only the very last row of the table goes without a line. With two medicines of two intakes and
  // one, that is section 1, row 0.
  const bool last =
      section + 1 == medicineListData.size() && row + 1 == medicineListData[section].second.size();
  sectioncell::show(cell->medicationSeperatorLineView, !last);
  return cell;
}

// Picks the cell by the section key. Every vital falls back to a message when it is off or has
// nothing to show, and the checks match those of the row counts and heights.
std::shared_ptr<platform::ui::TableViewCell> SnapshotSectionTitleCell::cellForRowAt(
    platform::ui::TableView& tableView,
    platform::ui::IndexPath indexPath) {
  auto& texts = cellViewModel;
  const std::string& key = sectionKey;
  // Goes by the row count instead of repeating its condition; one row means the message.
  if (key == "bp")
    return numberOfRowsInSection(tableView, indexPath.section) == 2
               ? bloodPressureOrWeightCell(tableView, indexPath, true)
               : messageCell(tableView, indexPath, texts.noReadingsMessage("bp"));
  if (key == "activity")
    return activityCell(tableView, indexPath);
  if (key == "sleep") {
    auto cell =
        sectioncell::dequeue<SnapshotDisableCell>(tableView, "SnapshotDisableCell", indexPath);
    // The view model may be there and still hold no sleep, as when it was made from an empty
    // night, so its own flag is checked too.
    const bool hasSleep = texts.isSleepEnable && texts.sleepDetailsViewModel &&
                          !texts.sleepDetailsViewModel->sleepDataIsEmpty;
    requiredOutlet(cell->titleLabel, "SnapshotDisableCell", "titleLabel")
        .setAttributedText(hasSleep ? texts.totalSleepTimeText() : texts.sleepMessageText());
    return cell;
  }
  // A weight of 0 stands for no reading. One of the two is enough to show the readings.
  if (key == "weight")
    return texts.isWeightEnable &&
                   (texts.cellWeightMorningReading != 0 || texts.cellWeightEveningReading != 0)
               ? bloodPressureOrWeightCell(tableView, indexPath, false)
               : messageCell(tableView, indexPath, texts.noReadingsMessage("weight"));
  if (key == "ekg") {
    if (!texts.isEKGEnable || !ekgViewModel.latestEKGReadingForCurrentDate)
      return messageCell(tableView, indexPath, texts.noReadingsMessage("ekg"));
    auto cell = sectioncell::dequeue<EKGCell>(tableView, "EKGCell", indexPath);
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    cell->configureWithTodaysReading();
    // The row keeps the closure and the inner table keeps the row, so a strong pointer to the
    // section cell would close a circle of owners.
    std::weak_ptr<SnapshotSectionTitleCell> weak =
        std::static_pointer_cast<SnapshotSectionTitleCell>(shared_from_this());
    cell->showFullEKGGraphView = [weak] {
      if (auto self = weak.lock())
        self->tappedOnHeaderView();
    };
    return cell;
  }
  if (key == "musclefat") {
    // A count other than three means the vital is off or has no reading for the day.
    if (numberOfRowsInSection(tableView, indexPath.section) != 3)
      return messageCell(tableView, indexPath, texts.noReadingsMessage("musclefat"));
    auto cell = sectioncell::dequeue<MuscleAndFatDetailCell>(tableView, "MuscleAndFatDetailCell",
                                                             indexPath);
    auto [title, value] = SnapshotSectionTitleCellViewModel::muscleFatRow(
        indexPath.row,
        MuscleFatTexts{muscleFatViewModel.bodyFatText(), muscleFatViewModel.skeletalMuscleText(),
                       muscleFatViewModel.visceralFatText()});
    requiredOutlet(cell->muscleFatTitleLabel, "MuscleAndFatDetailCell", "muscleFatTitleLabel")
        .setText(title);
    requiredOutlet(cell->muscleFatPercentageLabel, "MuscleAndFatDetailCell",
                   "muscleFatPercentageLabel")
        .setText(value);
    // The third row closes the list and has no line under it.
    sectioncell::show(cell->muscleFatSeparatorLineView, indexPath.row != 2);
    return cell;
  }
  if (key == "temperature") {
    if (!texts.isTemperatureEnable || texts.cellTemperatureReading.empty())
      return messageCell(tableView, indexPath, texts.noReadingsMessage("temperature"));
    auto cell = sectioncell::dequeue<OverviewTemperatureCollectionCell>(
        tableView, "OverviewTemperatureCollectionCell", indexPath);
    // The temperature arrives as a finished text, so it is only placed after the label; an empty
    // one was answered with the message above.
    requiredOutlet(cell->titleLabel, "OverviewTemperatureCollectionCell", "titleLabel")
        .setText(localized("def_last_reading") + ": " + texts.cellTemperatureReading);
    sectioncell::show(cell->appleHealthDataView, texts.isTemperatureAHReading);
    return cell;
  }
  if (key == "oxygen")
    return texts.isOxygenEnable && !texts.cellOxygenReading.empty()
               ? oxygenCell(tableView, indexPath)
               : messageCell(tableView, indexPath, texts.noReadingsMessage("oxygen"));
  if (key == "cardiogram") {
    // Checked again at this point because the row's own class, too, looks up the cardiogram
    // instead of being given one.
    if (!texts.isCardiogramEnable || !CardiogramDataManager::shared().todaysCardiogram())
      return messageCell(tableView, indexPath, texts.noReadingsMessage("cardiogram"));
    auto cell = sectioncell::dequeue<OverviewCardiogramCollectionCell>(
        tableView, OverviewCardiogramCollectionCell::reuseIdentifier, indexPath);
    // A reused row shows today's newest cardiogram, not the one of the day it was made.
    cell->reloadTodaysCardiogram();
    return cell;
  }
  // Medication is not named: it is what remains once the other keys have returned.
  if (!medicineListData.empty())
    return medicationCell(tableView, indexPath);
  return messageCell(tableView, indexPath, localized("medication_snapshot_no_data"));
}

// A row acts like the heading whichever one was touched, message rows included, so touching the
// message of a switched-off vital leads to the settings.
void SnapshotSectionTitleCell::didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath) {
  tappedOnHeaderView();
}

}  // namespace vantaline
