/*
 * Shows the ECG settings as a table built from option dictionaries and collects the user's edits
 * in viewModel until Save stores them. The number under "id" in a row's dictionary decides its
 * cell, its height and what a tap does. A tap on a drop-down row remembers the row in
 * selectedIndexPath and opens a popup, whose callback uses that path to update the setting and the
 * cell. The edit handlers finish by calling updateSaveButton, which enables Save according to
 * viewModel.hasChanges. viewWillAppear loads viewModel afresh, so that has to happen before edits
 * are made.
 */
#include "ecg/settings/EKGSettingViewController.h"

#include <algorithm>
#include <limits>

#include "analytics/WQAnalytics.h"
#include "data/UserEKGSettings.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace ekgsettingscreen {

// Each name serves both as the reuse identifier and as the nib's name, and it is also the class
// name registered at the end of the file. A change has to be made in all these places.
constexpr const char* kOptionCell = "EKGSettingsOptionTableViewCell";
constexpr const char* kHeaderCell = "EKGSettingsOptionsHeaderViewCell";
constexpr const char* kWeekDayCell = "EKGReminderWeekDayCell";

// An absent key and a value that is not a number are treated alike. Callers choose the fallback to
// suit: -1 matches no row id, so a broken entry is drawn as an ordinary option row.
int64_t integer(const platform::Dictionary& entry, const char* key, int64_t fallback) {
  const auto* value = entry.find(key);
  return value && value->isNumber() ? value->longLongValue() : fallback;
}

std::string text(const platform::Dictionary& entry, const char* key) {
  const auto* value = entry.find(key);
  return value && value->isString() ? value->stringValue() : std::string();
}

// All or nothing: one entry that is not a dictionary discards the whole list. That is why
// pickerView can dereference asDictionary() on the entries without a test.
std::optional<platform::Array> subOptions(const platform::Dictionary& option) {
  const auto* list = option.find("subOptions");
  if (!list || !list->asArray())
    return std::nullopt;
  for (const auto& entry : *list->asArray())
    if (!entry.asDictionary())
      return std::nullopt;
  return *list->asArray();
}

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, EKGSettingViewController::kScreenName, {});
}

// Does not return null: if the nib is missing or holds another class, a plain cell built in code
// takes its place. Such a cell may lack its labels, hence the null tests where they are used.
template <typename Cell>
std::shared_ptr<platform::ui::TableViewCell> fromNib(const char* name) {
  auto nib = platform::ui::Storyboard::nibNamed(name);
  auto cell = nib ? std::dynamic_pointer_cast<Cell>(nib->instantiateNib(name, nullptr)) : nullptr;
  return cell ? cell : std::make_shared<Cell>();
}

}  // namespace ekgsettingscreen

// The time picker is created once and shown again on each use, while the drop-down picker is made
// anew for every popup.
EKGSettingViewController::EKGSettingViewController()
    : timePickerView(CustomTimeSelectionView::create()) {
  declareOutlet("ekgSettingTableView", ekgSettingTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void EKGSettingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  using namespace ekgsettingscreen;
  navigationItem().title = localized("ekg_settings_title");
  if (ekgSettingTableView) {
    auto me = sharedOf(*this);
    ekgSettingTableView->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
    ekgSettingTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
    ekgSettingTableView->registerCell(
        kOptionCell, [] { return fromNib<EKGSettingsOptionTableViewCell>(kOptionCell); });
    ekgSettingTableView->registerCell(
        kHeaderCell, [] { return fromNib<EKGSettingsOptionsHeaderViewCell>(kHeaderCell); });
    ekgSettingTableView->registerCell(kWeekDayCell,
                                      [] { return fromNib<EKGReminderWeekDayCell>(kWeekDayCell); });
    ekgSettingTableView->rowHeight = tableViewRowEstimateHeight;
    ekgSettingTableView->sectionHeaderHeight = 35;
  }
  // A copy for the section count and the section titles. The rows come from viewModel, which
  // viewWillAppear replaces later, so both must describe the same sections.
  ekgSettingOptions = viewModel.ekgSettingsOptions;
  // A pushed screen gets a back button and is finished here; only a presented one needs Cancel.
  if (!isViewPresented) {
    setBackButton(colorFromHexString("#7D94AB", 1));
    return;
  }
  // The button belongs to this screen's own navigation item, so a strong capture would keep the
  // screen alive for good.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  auto cancel = std::make_shared<platform::ui::BarButtonItem>(
      localized("def_cancel"), [weak](platform::ui::BarButtonItem&) {
        if (auto screen = std::dynamic_pointer_cast<EKGSettingViewController>(weak.lock()))
          screen->cancelAction();
      });
  cancel->style = platform::ui::BarButtonItemStyle::plain;
  const bool padLandscape =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad &&
      Utilities::isLandscape();
  const auto font = fontNamed("Lato-Regular", padLandscape ? 16 : 15);
  // Both states get the font, so the title does not change its look while pressed.
  for (auto state : {platform::ui::ControlState::normal, platform::ui::ControlState::highlighted})
    cancel->titleTextAttributes[state] = platform::graphics::TextAttributes(font);
  cancel->tintColor = colorFromHexString("#0A1F44", 1);
  navigationItem().setLeftBarButtonItem(cancel);
}

void EKGSettingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The button survives a disappearance, so it is added only the first time.
  if (!navigationItem().rightBarButtonItem())
    addSaveButton();
  // Edits that were not saved are dropped here whenever the screen appears again.
  viewModel = EKGSettingsOptionViewModel::load();
  // A stored reminder takes precedence over the one that load() put into the view model.
  if (auto stored = UserEKGSettings::current())
    if (auto reminder = stored->reminders())
      viewModel.ekgUserReminder = *reminder;
  // The reminder keeps only an hour and a minute, while the picker needs a full date, so today's
  // date is combined with them.
  currentReminderTime = platform::Calendar::current().dateBySettingHour(
      static_cast<int>(viewModel.ekgUserReminder.hour()),
      static_cast<int>(viewModel.ekgUserReminder.minute()), 0, platform::Date::now());
}

void EKGSettingViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  // Constants that already fit are left alone, so a layout pass does not itself cause the next
  // one.
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
  if (ekgSettingTableView)
    ekgSettingTableView->layoutIfNeeded();
}

void EKGSettingViewController::addSaveButton() {
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  auto save = barButtonItem(
      localized("def_save"), fontNamed("Lato-Bold", 15), colorFromHexString("#0168B5", 1), [weak] {
        if (auto screen = std::dynamic_pointer_cast<EKGSettingViewController>(weak.lock()))
          screen->saveButtonAction();
      });
  // Starts disabled, as nothing has been edited yet. The accessibility label changes along with
  // the state, so that a screen reader tells the two apart.
  save->isEnabled = false;
  save->accessibilityLabel = localized("def_save_disabled");
  navigationItem().setRightBarButtonItem(save);
  refreshNavigationBar();
}

// Does nothing unless this screen is on top, so it does not redraw the bar while another screen's
// items are in it. It has to follow every change to the Save item, or the change would not be
// seen.
void EKGSettingViewController::refreshNavigationBar() {
  // The bar copies the items when it shows them.
  if (auto* navigation = navigationController();
      navigation && navigation->topViewController().get() == this)
    navigation->updateNavigationBar();
}

// Called after each edit. It works in both directions, so Save is disabled again once the view
// model reports no changes.
void EKGSettingViewController::updateSaveButton() {
  auto save = navigationItem().rightBarButtonItem();
  if (!save)
    return;
  const bool changes = viewModel.hasChanges();
  save->isEnabled = changes;
  save->accessibilityLabel = localized(changes ? "def_save" : "def_save_disabled");
  refreshNavigationBar();
}

void EKGSettingViewController::cancelAction() {
  ekgsettingscreen::track("EKG_SETTINGS_CANCEL_ACTION");
  dismiss(true);
}

void EKGSettingViewController::saveButtonAction() {
  ekgsettingscreen::track("EKG_SETTINGS_SAVE_ACTION");
  const auto days = viewModel.reminderDays();
  const bool anyDay =
      std::any_of(days.begin(), days.end(), [](const ReminderDay& day) { return day.enable(); });
  // A reminder that is switched on but has no day is refused with an alert, and the screen stays
  // open with the edits kept. With the reminder off, an empty choice of days is accepted.
  if (!anyDay && viewModel.isEKGReminder) {
    showAlert(localized("add_measurement_empty_day_message"));
    return;
  }
  viewModel.saveReminder();
  // Leaves the way the screen came: dismissed if presented, popped if pushed.
  if (isViewPresented) {
    dismiss(true);
  } else if (auto* navigation = navigationController()) {
    navigation->popViewController(true);
  }
}

// --- The table

std::optional<platform::ui::IndexPath> EKGSettingViewController::indexPathOf(
    const platform::ui::TableViewCell& cell) const {
  return ekgSettingTableView ? ekgSettingTableView->indexPathForCell(cell) : std::nullopt;
}

// Reads the first seven entries of viewModel.days without a bounds test, so that list must hold at
// least seven.
std::array<bool, 7> EKGSettingViewController::dayFlags() const {
  std::array<bool, 7> enabled{};
  for (size_t i = 0; i < enabled.size(); ++i)
    enabled[i] = viewModel.days[i].enable;
  return enabled;
}

std::optional<platform::Dictionary> EKGSettingViewController::option(
    platform::ui::IndexPath ip) const {
  // A row outside the section gives no value. Callers turn that into an empty dictionary, whose
  // lookups then yield their fallbacks.
  const auto options = viewModel.options(ip.section);
  if (ip.row < 0 || ip.row >= static_cast<int>(options.size()))
    return std::nullopt;
  return options[static_cast<size_t>(ip.row)];
}

std::shared_ptr<EKGSettingsOptionTableViewCell> EKGSettingViewController::optionCell(
    platform::ui::IndexPath ip) {
  // Null also when the row holds another kind of cell, such as the week-day row, because the cast
  // then fails.
  return ekgSettingTableView ? std::dynamic_pointer_cast<EKGSettingsOptionTableViewCell>(
                                   ekgSettingTableView->cellForRow(ip))
                             : nullptr;
}

int EKGSettingViewController::numberOfSections(platform::ui::TableView&) {
  return static_cast<int>(ekgSettingOptions.size());
}

int EKGSettingViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  const int rows = static_cast<int>(viewModel.options(section).size());
  // With the reminder off, only the section's first row stays, so a section of three rows shows
  // one and an empty one stays empty. Because the count depends on isEKGReminder, a change of that
  // flag needs a reload of the table.
  return section == kReminderSection && !viewModel.isEKGReminder ? std::min(rows, 1) : rows;
}

std::shared_ptr<platform::ui::TableViewCell> EKGSettingViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  using namespace ekgsettingscreen;
  const auto entry = option(ip).value_or(platform::Dictionary());
  // Id 3 is the week-day row, which has a cell class of its own; heightForRowAt tests for the same
  // id and the two must agree.
  if (integer(entry, "id", -1) == 3) {
    auto cell = std::dynamic_pointer_cast<EKGReminderWeekDayCell>(
        table.dequeueReusableCell(kWeekDayCell, ip));
    if (!cell)
      return std::make_shared<platform::ui::TableViewCell>();
    if (cell->weekDaysLabel)
      cell->weekDaysLabel->setText(localized(text(entry, "title")));
    // The flags are refilled from the reminder's days before the cell is configured, so a reused
    // cell does not show the days of its earlier use.
    viewModel.applyDays(viewModel.ekgUserReminder.days());
    cell->configure(dayFlags());
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    // Its day buttons take the taps: the row itself is no choice.
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    // The block is set each time the row is built, so the captured path fits the row the cell now
    // stands for.
    cell->dayButtonClickActionBlock = [weak, ip](platform::ui::Button& button) {
      if (auto screen = std::dynamic_pointer_cast<EKGSettingViewController>(weak.lock()))
        screen->dayButtonTapped(button.tag(), ip);
    };
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<EKGSettingsOptionTableViewCell>(
      table.dequeueReusableCell(kOptionCell, ip));
  if (!cell)
    cell = std::make_shared<EKGSettingsOptionTableViewCell>();
  cell->configure(entry, viewModel);
  cell->delegate = std::static_pointer_cast<EKGSettingsOptionCellDelegate>(sharedOf(*this));
  return cell;
}

void EKGSettingViewController::didSelectRowAt(platform::ui::TableView& table,
                                              platform::ui::IndexPath ip) {
  table.deselectRow(ip, true);
  // A tap anywhere on a row with a visible drop-down button acts like a tap on that button. Rows
  // that hide it, or have another cell class, only lose their highlight.
  auto cell = optionCell(ip);
  if (cell && cell->btnDropDown && !cell->btnDropDown->isHidden())
    optionCellDidTapDropDown(*cell);
}

double EKGSettingViewController::heightForRowAt(platform::ui::TableView& table,
                                                platform::ui::IndexPath ip) {
  using namespace ekgsettingscreen;
  const auto entry = option(ip).value_or(platform::Dictionary());
  if (integer(entry, "id", -1) == 3)
    return 88;
  // The name row, then the description as it wraps.
  platform::ui::Label measure;
  measure.setFont(fontNamed("Lato-Regular", 13));
  measure.setNumberOfLines(0);
  measure.setText(localized(text(entry, "description")));
  // The text is measured with 32 taken off the table's width. The clamp covers a table that has no
  // width yet, which would otherwise ask for a negative one.
  const double width = std::max(0.0, table.bounds().size.width - 32);
  const double description =
      measure.sizeThatFits({width, std::numeric_limits<double>::infinity()}).height;
  // A description 32 high gives 44 + 32 + 10 = 86. A row does not fall below the estimated height,
  // even with an empty description.
  return std::max(tableViewRowEstimateHeight, 44 + description + 10);
}

double EKGSettingViewController::heightForHeaderInSection(platform::ui::TableView&, int) {
  return 35;
}

std::shared_ptr<platform::ui::View> EKGSettingViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  using namespace ekgsettingscreen;
  auto header = std::dynamic_pointer_cast<EKGSettingsOptionsHeaderViewCell>(
      table.dequeueReusableCell(kHeaderCell));
  if (!header)
    header = std::make_shared<EKGSettingsOptionsHeaderViewCell>();
  // A section outside the copied list gets an empty title instead of reading past the end.
  const auto title = section >= 0 && section < static_cast<int>(ekgSettingOptions.size())
                         ? text(ekgSettingOptions[static_cast<size_t>(section)], "title")
                         : std::string();
  if (header->lblTitle) {
    header->lblTitle->setText(localized(title));
    header->lblTitle->setTextColor(colorFromHexString("#0A1F44", 1));
  }
  // The nib places the title on the cell itself.
  return header;
}

// --- Actions

void EKGSettingViewController::dayButtonTapped(int tag, platform::ui::IndexPath indexPath) {
  // The buttons' tags run on from kFirstDayTag, so the tag kFirstDayTag + 2 means index 2. A tag
  // outside the list is ignored.
  const int day = tag - EKGReminderWeekDayCell::kFirstDayTag;
  if (day < 0 || day >= static_cast<int>(viewModel.days.size()))
    return;
  auto& flags = viewModel.days[static_cast<size_t>(day)];
  flags.enable = !flags.enable;
  // The visible cell is updated directly, without a reload of the table.
  if (ekgSettingTableView)
    if (auto cell = std::dynamic_pointer_cast<EKGReminderWeekDayCell>(
            ekgSettingTableView->cellForRow(indexPath)))
      cell->configure(dayFlags());
  // cellForRowAt refills the day flags from the reminder, so the new flags have to be carried over
  // to it before the row is built again.
  viewModel.updateReminderDays();
  updateSaveButton();
}

void EKGSettingViewController::optionCellDidTapDropDown(EKGSettingsOptionTableViewCell& cell) {
  using namespace ekgsettingscreen;
  const auto ip = indexPathOf(cell);
  if (!ip)
    return;
  const auto entry = option(*ip).value_or(platform::Dictionary());
  // Rows without a usable list of sub-options still get here; the time row is one that needs none,
  // as it leaves for its own picker below.
  auto texts = EKGSettingsOptionViewModel::displayTexts(subOptions(entry));
  const int64_t id = integer(entry, "id", 0);
  if (id == 4) {
    showTimePicker(*ip);
    return;
  }
  // The row's id travels through the picker as its type, and pickerView uses it to tell which
  // setting the answer belongs to.
  int pickerType = static_cast<int>(id);
  // The duration list is shown with its first entry moved to the end, so A, B, C becomes B, C, A.
  // The test for an empty list is needed because begin() + 1 would lie past its end.
  if (id == 0 && !texts.empty())
    std::rotate(texts.begin(), texts.begin() + 1, texts.end());
  // The preselected entry is found by the text the cell shows, after the rotation, so the index
  // fits the order in the picker. If no text matches, nothing is preselected.
  const std::string shown = cell.lblOptionSelectedValue ? cell.lblOptionSelectedValue->text() : "";
  std::optional<int> selected;
  const auto found = std::find(texts.begin(), texts.end(), shown);
  if (found != texts.end())
    selected = static_cast<int>(found - texts.begin());
  showDropDownPicker(texts, pickerType, selected, *ip);

  static const std::map<int64_t, std::pair<const char*, const char*>> kAnalytics = {
      {0, {"EKG_SETTINGS_RECORDING_DURATION_ACTION", "EKG_SETTINGS_RECORDING_DURATION_POPUP"}},
      {5, {"EKG_SETTINGS_MAINS_FILTER_ACTION", "EKG_SETTINGS_MAINS_FILTER_POPUP"}},
      {6, {"EKG_SETTINGS_PAPER_SIZE_ACTION", "EKG_SETTINGS_PAPERSIZE_POPUP"}},
      {7, {"EKG_SETTINGS_FILTER_TYPE_ACTION", "EKG_SETTINGS_FILTER_TYPE_POPUP"}}};
  // Only these four ids are tracked; another row opens its picker without an event.
  if (auto names = kAnalytics.find(id); names != kAnalytics.end()) {
    track(names->second.first);
    WQAnalytics::shared().trackScreen(names->second.second);
  }
}

void EKGSettingViewController::showDropDownPicker(const std::vector<std::string>& options,
                                                  int pickerType,
                                                  std::optional<int> selectedIndex,
                                                  platform::ui::IndexPath indexPath) {
  // The picker reports just a text and a type, so the row has to be remembered here for pickerView
  // to find its cell and options.
  selectedIndexPath = indexPath;
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = options;
  picker->delegate = std::static_pointer_cast<CustomDropDownPickerViewDelegate>(sharedOf(*this));
  picker->pickerType = pickerType;
  picker->selectedIndex = selectedIndex;
  if (picker->closeButton) {
    picker->closeButton->setHidden(false);
    picker->closeButton->isAccessibilityElement = true;
    picker->closeButton->accessibilityLabel =
        localized("def_close_button") + localized("def_button");
  }
  // Comes after the list and the index are set, since it depends on both.
  picker->scrollToSelectedRow();
  SwiftCustomMessage::show(picker, 280.0, nullptr);
}

void EKGSettingViewController::showTimePicker(platform::ui::IndexPath indexPath) {
  selectedIndexPath = indexPath;
  timePickerView->delegate =
      std::static_pointer_cast<CustomTimeSelectionViewDelegate>(sharedOf(*this));
  // Opens at the time last chosen or stored, and at the present time if neither is known.
  timePickerView->setTime(currentReminderTime.value_or(platform::Date::now()));
  SwiftCustomMessage::show(timePickerView, 280.0, nullptr);
}

void EKGSettingViewController::reminderTimeSelected(platform::Date date) {
  const auto calendar = platform::Calendar::current();
  const std::string shown =
      ekgReminderTimeText(calendar.component(platform::Calendar::Component::hour, date),
                          calendar.component(platform::Calendar::Component::minute, date));
  currentReminderTime = date;
  // The view model is changed only when the row's cell is found, so the shown time and the stored
  // one move together. The popup is closed in either case.
  if (selectedIndexPath)
    if (auto cell = optionCell(*selectedIndexPath)) {
      cell->showValue(shown);
      platform::ui::Accessibility::postLayoutChanged(cell);
      // The new reminder is made from the current one and the date, which passes on the rest of
      // the reminder along with the new time.
      viewModel.ekgUserReminder =
          EKGSettingsOptionViewModel::reminder(viewModel.ekgUserReminder, date);
      updateSaveButton();
    }
  SwiftCustomMessage::dismissCurrent();
}

// Finds the sub-option behind a picked text by building its display text again. The result must
// agree letter for letter with what displayTexts produced, or no option will match.
bool EKGSettingViewController::optionMatches(const platform::Dictionary& entry,
                                             int pickerType,
                                             const std::string& displayText) {
  using namespace ekgsettingscreen;
  const std::string format = localized(text(entry, "key"));
  if (pickerType != 0)
    return format == displayText;
  // Values above 30 are divided by 60 before they go into the text: 30 stays 30, 60 becomes 1 and
  // 300 becomes 5. The division drops any remainder. A missing value counts as 30.
  int64_t value = integer(entry, "value", 30);
  if (value > 30)
    value /= 60;
  return Utilities::formatted(format, {std::to_string(value)}) == displayText;
}

void EKGSettingViewController::pickerView(CustomDropDownPickerView&,
                                          const std::string& chosen,
                                          int pickerType) {
  using namespace ekgsettingscreen;
  // Without a remembered row or its cell the choice is dropped and no setting changes.
  if (!selectedIndexPath)
    return;
  auto cell = optionCell(*selectedIndexPath);
  if (!cell)
    return;
  const auto entry = option(*selectedIndexPath).value_or(platform::Dictionary());
  static const std::map<int, const char*> kSelectActions = {
      {0, "EKG_SETTINGS_ACTION_RECORDING_DURATION_SELECT"},
      {5, "EKG_SETTINGS_ACTION_MAINS_FILTER_SELECT_"},
      {6, "EKG_SETTINGS_ACTION_PAPER_SIZE_SELECT_"},
      {7, "EKG_SETTINGS_ACTIONS_FILTER_TYPE_SELECT"}};
  const auto action = kSelectActions.find(pickerType);
  // The table of actions also limits the types: only 0, 5, 6 and 7 enter the loop, which is why
  // the default case below can stand for 7.
  if (auto list = subOptions(entry); list && action != kSelectActions.end()) {
    for (const auto& item : *list) {
      const auto& sub = *item.asDictionary();
      if (!optionMatches(sub, pickerType, chosen))
        continue;
      switch (pickerType) {
        case 0:
          viewModel.maximumRecordingDuration = integer(sub, "value", 0);
          break;
        case 5:
          viewModel.mainsFilter = integer(sub, "value", 0);
          break;
        case 6:
          // The paper size is kept as text, while the other three settings are numbers.
          viewModel.paperSize = text(sub, "value");
          break;
        default:
          viewModel.filterType = integer(sub, "value", 0);
          break;
      }
      std::string name = chosen;
      // Spaces become underscores for the event name: type 0 with "30 seconds" is tracked as
      // EKG_SETTINGS_ACTION_RECORDING_DURATION_SELECT_30_seconds.
      std::replace(name.begin(), name.end(), ' ', '_');
      track(std::string(action->second) + "_" + name);
      // The first match wins, so two sub-options with the same display text cannot both be
      // applied.
      break;
    }
  }
  // An empty choice leaves the cell's text as it was.
  if (!chosen.empty()) {
    cell->showValue(chosen);
    platform::ui::Accessibility::postLayoutChanged(cell);
  }
  updateSaveButton();
}

void EKGSettingViewController::optionCell(EKGSettingsOptionTableViewCell& cell,
                                          CustomSegmentedControl& control) {
  const auto ip = indexPathOf(cell);
  if (!ip)
    return;
  const auto entry = option(*ip).value_or(platform::Dictionary());
  const int64_t id = ekgsettingscreen::integer(entry, "id", -1);
  // Segment index 2 means off, and any other index counts as on.
  const bool on = control.selectedSegmentIndex != 2;
  if (id == 2) {
    // The flag has to be set before the reload, because the number of rows in the reminder section
    // is worked out from it.
    viewModel.isEKGReminder = on;
    ekgsettingscreen::track(on ? "EKG_SETTINGS_REMINDER_ON_ACTION"
                               : "EKG_SETTINGS_REMINDER_OFF_ACTION");
    // The table is known to exist here: without it indexPathOf would have given no path and the
    // method would have returned.
    ekgSettingTableView->reloadData();
  } else if (id == 1) {
    // Voice notes change no rows, so no reload is needed.
    viewModel.isVoiceRecordingNotes = on;
  }
  updateSaveButton();
}

}  // namespace vantaline

#include "platform/ui/ClassRegistry.h"

namespace vantaline {

// Makes the screen and its three cell classes available by name. The strings must stay equal to
// the class names used in the scene and the nibs.
void registerEKGSettingsClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<EKGSettingViewController>("EKGSettingViewController");
  registry.registerClass<EKGSettingsOptionTableViewCell>("EKGSettingsOptionTableViewCell");
  registry.registerClass<EKGSettingsOptionsHeaderViewCell>("EKGSettingsOptionsHeaderViewCell");
  registry.registerClass<EKGReminderWeekDayCell>("EKGReminderWeekDayCell");
}

}  // namespace vantaline
