#include "medication/AddReminderViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "history/CalendarView.h"
#include "history/ManualEntryForm.h"
#include "medication/AddReminderCells.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationTableCells.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderSyncServices.h"
#include "medication/ReminderViewModel.h"
#include "medication/add/AddMedicineRows.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/UUID.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomCheckBox.h"
#include "ui/DateHelpers.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace addreminderscreen {

constexpr const char* kTimes = "ReminderTimes";

// The medication-name row: its field, placed in code 16 points in from both sides of the row
// (kept so as the row takes the table's width), with a line under it, as under a medicine's name
// on the add-medicine screen, so that the row reads as an entry and not as a caption.
std::shared_ptr<platform::ui::TableViewCell> makeMedicationNameCell() {
  auto cell = std::make_shared<MedicationNameTableViewCell>();
  const auto flexibleWidth = static_cast<unsigned>(platform::ui::AutoresizingMask::flexibleWidth);
  const double width = cell->contentView()->bounds().size.width - 32;
  cell->medicationName = std::make_shared<platform::ui::TextField>();
  cell->medicationName->setFont(fontNamed("Lato-Regular", 15));
  cell->medicationName->setFrame(platform::ui::Rect(16, 8, width, 40));
  cell->medicationName->setAutoresizingMask(flexibleWidth);
  cell->contentView()->addSubview(cell->medicationName);
  auto underline = std::make_shared<platform::ui::View>(platform::ui::Rect(16, 48, width, 1));
  underline->setBackgroundColor(colorFromHexString("#7D94AB", 1));
  underline->setAutoresizingMask(flexibleWidth);
  cell->contentView()->addSubview(underline);
  return cell;
}

// Today at the time's hour and minute (now when the calendar makes no such time).
platform::Date timeToday(const ReminderTime& time) {
  return platform::Date::fromMilliseconds(
      ReminderTime(static_cast<int>(time.hour()), static_cast<int>(time.minute())).date());
}

}  // namespace addreminderscreen

using addreminderscreen::kTimes;

AddReminderViewController::AddReminderViewController()
    : addReminderTableView(std::make_shared<platform::ui::TableView>()),
      timePickerView(CustomTimeSelectionView::create()) {}

std::weak_ptr<AddReminderViewController> AddReminderViewController::weakSelf() {
  return std::static_pointer_cast<AddReminderViewController>(shared_from_this());
}

// --- Loading

void AddReminderViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupNavigationBar();
  configureTableView();
  viewModel.buildDataSource();
  addReminderTableView->reloadData();
  if (viewModel.viewType == AddReminderViewType::editReminder)
    loadForEditing();
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak = weakSelf()](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->endEditingAndDismissKeyboard();
      });
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

void AddReminderViewController::setupNavigationBar() {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  if (viewModel.viewType == AddReminderViewType::editReminder) {
    const bool measurement = std::holds_alternative<Reminder>(viewModel.userReminder);
    navigationItem().title = localized("menu_reminders_title") + " - " +
                             localized(measurement ? "weight_understand_readings_measurements_label"
                                                   : "menu_medication_title");
  } else {
    navigationItem().title = localized("add_reminder_label");
  }
  setBackButton();
}

void AddReminderViewController::configureTableView() {
  auto& table = *addReminderTableView;
  table.accessibilityIdentifier = "addReminderTable";
  table.separatorColor = platform::graphics::Color::clear();
  table.showsVerticalScrollIndicator = false;
  table.setBackgroundColor(platform::graphics::Color::whiteColor());
  registerAddReminderCells(table);
  registerAddMedicineRows(table);
  table.registerCell(AddMedicationPropertiesTableViewCell::reuseIdentifier,
                     nibCellFactory(AddMedicationPropertiesTableViewCell::reuseIdentifier));
  table.registerCell(MedicationNameTableViewCell::reuseIdentifier,
                     addreminderscreen::makeMedicationNameCell);
  table.registerCell(AddMedicationEndDateAndSaveButtonTableViewCell::reuseIdentifier, [] {
    return std::make_shared<AddMedicationEndDateAndSaveButtonTableViewCell>();
  });
  auto self = weakSelf().lock();
  table.setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  table.setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  view()->addSubview(addReminderTableView);
}

void AddReminderViewController::loadForEditing() {
  viewModel.loadUserReminderForEditing();
  addReminderTableView->reloadData();
  editReminderViewModel.emplace();
  viewModel.copyFormState(*editReminderViewModel);
}

void AddReminderViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // On a tablet a centred column of 67 % of the width.
  const double margin = padHorizontalMargin(0.67, 0);
  const auto size = view()->bounds().size;
  addReminderTableView->setFrame(
      platform::ui::Rect(margin, 0, std::max(0.0, size.width - 2 * margin), size.height));
}

void AddReminderViewController::endEditingAndDismissKeyboard() {
  commitPhysicianName();
  view()->endEditing(true);
}

void AddReminderViewController::commitPhysicianName() {
  const size_t section = viewModel.section("PhysicianName");
  auto cell = std::dynamic_pointer_cast<AddReminderPhysicianCell>(
      addReminderTableView->cellForRow(platform::ui::IndexPath(static_cast<int>(section), 0)));
  if (!cell)
    return;
  viewModel.physicianName = cell->physicianNameTextfield->text();
  cell->physicianNameTextfield->resignFirstResponder();
}

// --- Table

int AddReminderViewController::numberOfSections(platform::ui::TableView&) {
  return static_cast<int>(viewModel.addReminderDataSource.size());
}

int AddReminderViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  return static_cast<int>(viewModel.numberOfRows(section));
}

double AddReminderViewController::heightForFooterInSection(platform::ui::TableView&, int section) {
  return static_cast<size_t>(section) == viewModel.section(kTimes) && viewModel.isShown(kTimes) ? 30
                                                                                                : 0;
}

std::shared_ptr<platform::ui::View> AddReminderViewController::viewForFooterInSection(
    platform::ui::TableView&,
    int) {
  auto footer = std::make_shared<platform::ui::View>();
  footer->setBackgroundColor(platform::graphics::Color::clear());
  return footer;
}

std::string AddReminderViewController::formText(const std::string& key) {
  if (key == "SelectRemiderTypeTitle")
    return "1. " + localized("what_type_reminder_you_setting");
  if (key == "MedicationNameTitle")
    return localized("medication_name");
  if (key == "ReminderTimesTitle")
    return "3. " + localized("each_day_reminder_time_text");
  return "4. " + localized("is_there_end_date");
}

double AddReminderViewController::heightForRowAt(platform::ui::TableView&,
                                                 platform::ui::IndexPath ip) {
  const auto& keys = AddReminderViewModel::sectionKeys();
  if (static_cast<size_t>(ip.section) >= keys.size())
    return 44;
  const std::string& key = keys[static_cast<size_t>(ip.section)];
  if (key == "PhysicianName")
    return 82;
  if (key == "SelectRemiderDays")
    return 100;
  if (key == "DoesMedicationHaveEndDate")
    return 70;
  if (key == "AddOrUpdateReminderButton")
    return viewModel.viewType == AddReminderViewType::editReminder ? 140 : 80;
  if (key == "SelectRemiderType" || key == kTimes || key == "MedicationName")
    return 56;
  return 44;
}

std::shared_ptr<platform::ui::TableViewCell> AddReminderViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  const size_t section = static_cast<size_t>(ip.section);
  std::string key;
  if (section < viewModel.addReminderDataSource.size())
    for (const std::string& candidate : AddReminderViewModel::sectionKeys())
      if (viewModel.addReminderDataSource[section].contains(candidate) &&
          viewModel.isShown(candidate)) {
        key = candidate;
        break;
      }
  auto weak = weakSelf();
  auto finish = [](std::shared_ptr<platform::ui::TableViewCell> cell) {
    cell->setBackgroundColor(platform::graphics::Color::clear());
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    return cell;
  };
  if (key == "SelectRemiderTypeTitle" || key == "MedicationNameTitle" ||
      key == "ReminderTimesTitle" || key == "DoesMedicationHaveEndDateTitle") {
    auto cell = std::static_pointer_cast<AddReminderTitleTableViewCell>(
        table.dequeueReusableCell(AddReminderTitleTableViewCell::reuseIdentifier, ip));
    cell->headingLabel->setText(formText(key));
    cell->headingLabel->adjustsFontSizeToFitWidth = true;
    cell->headingLabel->minimumScaleFactor = 0.5;
    if (key == "SelectRemiderTypeTitle" || key == "ReminderTimesTitle")
      setLocalizedTextAlignment(*cell->headingLabel, platform::ui::TextAlignment::left);
    const bool endDate = key == "DoesMedicationHaveEndDateTitle";
    cell->switchView->setHidden(!endDate);
    cell->headingLabelTrailingConstraint =
        endDate ? AddReminderTitleTableViewCell::headingTrailingWithSwitch
                : AddReminderTitleTableViewCell::headingTrailing;
    if (endDate) {
      cell->endDateSwitch->setOn(!viewModel.checkEndDate, true);
      cell->endDateSwitchActionBlock = [weak](auto&, platform::ui::Switch& control) {
        if (auto screen = weak.lock())
          screen->endDateSwitchChanged(control.isOn());
      };
    }
    cell->setNeedsLayout();
    return finish(cell);
  }
  if (key == "PhysicianName") {
    auto cell = std::static_pointer_cast<AddReminderPhysicianCell>(
        table.dequeueReusableCell(AddReminderPhysicianCell::reuseIdentifier, ip));
    cell->physicianNameTextfield->setText(viewModel.physicianName.value_or(""));
    cell->physicianNameTextfield->setDelegate(
        std::weak_ptr<platform::ui::TextFieldDelegate>(weak.lock()));
    return finish(cell);
  }
  if (key == "SelectRemiderType") {
    auto cell = std::static_pointer_cast<AddMedicationPropertiesTableViewCell>(
        table.dequeueReusableCell(AddMedicationPropertiesTableViewCell::reuseIdentifier, ip));
    cell->removeRightButtons();
    cell->upperLineView->setHidden(true);
    cell->propertiesTitleLabel->setHidden(false);
    cell->propertiesValueLabel->setHidden(true);
    cell->addTimeButtonView->setHidden(true);
    cell->editReminderView->setHidden(true);
    const bool editing = viewModel.viewType == AddReminderViewType::editReminder;
    cell->dropDownButton->setHidden(editing);
    cell->dropDownImageButton->setHidden(editing);
    cell->propertyTitleLabelButton->setHidden(editing);
    cell->dropDownButton->setUserInteractionEnabled(!editing);
    cell->propertiesTitleLabel->setText(viewModel.selectedReminderTypeValue
                                            ? localized(viewModel.selectedReminderTypeValue->name)
                                            : localized("reminders_select_reminder_type_label"));
    cell->dropDownClickActionBlock = [weak](auto&, platform::ui::Button&) {
      if (auto screen = weak.lock())
        screen->showReminderTypePicker();
    };
    cell->titleLabelButtonClickCallBack = [weak] {
      if (auto screen = weak.lock())
        screen->showReminderTypePicker();
    };
    // The arrow beside the kind opens the same picker.
    cell->dropDownImageButton->removeTarget("showReminderTypePicker");
    if (!editing)
      onButtonTap(*cell->dropDownImageButton, weak,
                  &AddReminderViewController::showReminderTypePicker, "showReminderTypePicker");
    return finish(cell);
  }
  if (key == "MedicationName") {
    auto cell = std::static_pointer_cast<MedicationNameTableViewCell>(
        table.dequeueReusableCell(MedicationNameTableViewCell::reuseIdentifier, ip));
    auto& field = *cell->medicationName;
    field.setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(weak.lock()));
    field.setText(viewModel.medicationName.value_or(""));
    field.textAlignment = themedviews::leadingTextAlignment();
    field.setPlaceholder(localized("add_medication_name_hint"));
    return finish(cell);
  }
  if (key == "SelectRemiderDays") {
    auto cell = std::static_pointer_cast<AddMedicationWeekDaySectionTableViewCell>(
        table.dequeueReusableCell(AddMedicationWeekDaySectionTableViewCell::reuseIdentifier, ip));
    cell->weekDaysLabel->setText("2. " + localized("which_week_days_want_reminder"));
    cell->weekDaysLabel->adjustsFontSizeToFitWidth = true;
    cell->weekDaysLabel->minimumScaleFactor = 0.4;
    cell->weekDaysLabel->setTextColor(colorFromHexString("#0A1F44", 1));
    cell->weekDaysLabel->setFont(appFont(FontStyle::bold, 14));
    const auto& m = viewModel;
    cell->configure(m.monday.enable, m.tuesday.enable, m.wednesday.enable, m.thursday.enable,
                    m.friday.enable, m.saturday.enable, m.sunday.enable);
    cell->dayButtonClickActionBlock = [weak](auto&, platform::ui::Button& button) {
      if (auto screen = weak.lock())
        screen->weekdayTapped(button.tag());
    };
    return finish(cell);
  }
  if (key == kTimes) {
    auto cell = std::static_pointer_cast<AddMedicationPropertiesTableViewCell>(
        table.dequeueReusableCell(AddMedicationPropertiesTableViewCell::reuseIdentifier, ip));
    styleTimeRow(*cell, ip.row);
    return finish(cell);
  }
  if (key == "DoesMedicationHaveEndDate") {
    auto cell = std::static_pointer_cast<AddMedicationEndDateAndSaveButtonTableViewCell>(
        table.dequeueReusableCell(AddMedicationEndDateAndSaveButtonTableViewCell::reuseIdentifier));
    cell->endDateView->setHidden(false);
    cell->calendarBtn->setTag(calendarButtonTag);
    cell->calendarBtn->removeTarget("calenderButtonClicked");
    onButtonTap(*cell->calendarBtn, weak, &AddReminderViewController::calenderButtonClicked,
                "calenderButtonClicked");
    cell->selectedEndDateLabel->setTag(endDateLabelTag);
    cell->addToMyListButtonHeight = 0;
    cell->addToMyListButtonTop = -10;
    cell->addToMylistButton->setHidden(true);
    cell->selectedEndDateLabel->setHidden(viewModel.checkEndDate);
    cell->calendarBtn->setUserInteractionEnabled(!viewModel.checkEndDate);
    cell->selectedEndDateLabel->setText(
        viewModel.endDateToDisplay.empty()
            ? AddReminderViewModel::displayedEndDate(platform::Date::now())
            : viewModel.endDateToDisplay);
    cell->selectEndDateTitleLabel->setText(localized("def_select_end_date"));
    cell->setNeedsLayout();
    return finish(cell);
  }
  if (key == "AddOrUpdateReminderButton") {
    auto cell = std::static_pointer_cast<AddToMyListButtonTableViewCell>(
        table.dequeueReusableCell(AddToMyListButtonTableViewCell::reuseIdentifier, ip));
    auto& add = *cell->addToMylistButton;
    add.setTag(saveButtonTag);
    add.removeTarget("addToMyListAction");
    onButtonTap(add, weak, &AddReminderViewController::addToMyListAction, "addToMyListAction");
    const bool editing = viewModel.viewType == AddReminderViewType::editReminder;
    add.setTitle(localized(editing ? "reminders_update_label" : "add_reminder_toolbar_label"));
    cell->deleteReminderButton->setHidden(!editing);
    cell->deleteReminderButton->removeTarget("deleteReminderAction");
    if (editing)
      onButtonTap(*cell->deleteReminderButton, weak,
                  &AddReminderViewController::deleteReminderAction, "deleteReminderAction");
    const bool enabled = isSaveButtonEnabled();
    add.setEnabled(enabled);
    add.setAlpha(enabled ? 1 : 0.5);
    return finish(cell);
  }
  return finish(std::make_shared<platform::ui::TableViewCell>());
}

void AddReminderViewController::styleTimeRow(AddMedicationPropertiesTableViewCell& cell, int row) {
  cell.removeRightButtons();
  // The add-time and time views carry the row's texts.
  cell.propertiesTitleLabel->setHidden(false);
  cell.propertiesTitleLabel->setText("");
  cell.propertiesValueLabel->setHidden(false);
  cell.propertiesValueLabel->setText("");
  cell.dropDownButton->setHidden(false);
  cell.dropDownImageButton->setHidden(true);
  cell.upperLineView->setHidden(true);
  auto weak = weakSelf();
  cell.setTimeActionBlock = [weak, row](auto&, platform::ui::Button&) {
    if (auto screen = weak.lock())
      screen->setTimeTapped(row);
  };
  // A tap on the row's value does what its time button does (a reused row drops its old action).
  cell.dropDownClickActionBlock = cell.setTimeActionBlock;
  cell.dropDownImageButton->removeTarget("showReminderTypePicker");
  cell.deleteReminderActionBlock = [weak, row](auto&, platform::ui::Button&) {
    if (auto screen = weak.lock())
      screen->deleteTimeTapped(row);
  };
  const bool addRow = row == 0;
  cell.addTimeButtonView->setHidden(!addRow);
  cell.editReminderView->setHidden(addRow);
  if (addRow) {
    cell.addTimeButton->setTitle(localized("def_add_time"));
    // The link starts at the form's edge, under the question above it.
    cell.addTimeButton->contentHorizontalAlignment =
        themedviews::appearanceIsRightToLeft() ? platform::ui::ContentHorizontalAlignment::right
                                               : platform::ui::ContentHorizontalAlignment::left;
    cell.addTimeButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
    cell.addTimeButton->titleLabel()->adjustsFontSizeToFitWidth = true;
    cell.addTimeButton->titleLabel()->minimumScaleFactor = 0.5;
    const bool full =
        viewModel.remindersPerDay.size() >= size_t(AddReminderViewModel::maximumFrequency);
    cell.addTimeButton->setEnabled(!full);
    cell.addTimeButton->setAlpha(full ? 0.5 : 1);
    return;
  }
  cell.reminderNameLabel->setText(localized("add_medication_set_reminder") + " " +
                                  std::to_string(row));
  setLocalizedTextAlignment(*cell.reminderNameLabel, platform::ui::TextAlignment::left);
  cell.reminderNameLabel->adjustsFontSizeToFitWidth = true;
  cell.reminderNameLabel->minimumScaleFactor = 0.5;
  const size_t index = static_cast<size_t>(row - 1);
  cell.reminderTimeLabel->setText(
      index < viewModel.remindersPerDay.size()
          ? AddReminderViewModel::displayedTime(
                platform::Date::fromMilliseconds(viewModel.remindersPerDay[index].date()))
          : "");
}

void AddReminderViewController::reloadLastSection() {
  const int last = static_cast<int>(viewModel.addReminderDataSource.size()) - 1;
  if (last < 0)
    return;
  addReminderTableView->reloadRows({platform::ui::IndexPath(last, 0)},
                                   platform::ui::TableViewRowAnimation::none);
}

void AddReminderViewController::reloadOnNextTurn() {
  platform::DispatchQueue::main()->async([weak = weakSelf()] {
    if (auto screen = weak.lock())
      screen->addReminderTableView->reloadData();
  });
}

bool AddReminderViewController::isSaveButtonEnabled() const {
  if (viewModel.viewType == AddReminderViewType::editReminder) {
    const auto& loaded = editReminderViewModel;
    return loaded && viewModel.hasChanges(loaded->selectedReminderTypeValue, loaded->medicationName,
                                          loaded->frequencyValue, loaded->remindersPerDay,
                                          viewModel.endDateChanged());
  }
  return viewModel.isFormValid();
}

std::shared_ptr<platform::ui::View> AddReminderViewController::tagged(int tag) {
  return addReminderTableView->viewWithTag(tag);
}

void AddReminderViewController::updateAddButtonState() {
  if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(tagged(saveButtonTag))) {
    const bool valid = viewModel.isFormValid();
    button->setEnabled(valid);
    button->setAlpha(valid ? 1 : 0.5);
  }
}

// --- Editing

void AddReminderViewController::weekdayTapped(int tag) {
  viewModel.toggleDay(tag);
  updateAddButtonState();
  viewModel.hasChangedWeekDay = true;
  refreshWeekDays();
}

void AddReminderViewController::refreshWeekDays() {
  const int section = static_cast<int>(viewModel.section("SelectRemiderDays"));
  if (auto cell = std::dynamic_pointer_cast<AddMedicationWeekDaySectionTableViewCell>(
          addReminderTableView->cellForRow(platform::ui::IndexPath(section, 0)))) {
    const auto& m = viewModel;
    cell->configure(m.monday.enable, m.tuesday.enable, m.wednesday.enable, m.thursday.enable,
                    m.friday.enable, m.saturday.enable, m.sunday.enable);
  }
  reloadLastSection();
}

void AddReminderViewController::setTimeTapped(int row) {
  commitPhysicianName();
  auto& times = viewModel.remindersPerDay;
  if (row >= 1 && static_cast<size_t>(row) <= times.size()) {
    viewModel.reminderIndex = row - 1;
    timePickerView->tag = changeTimeTag;
    showTimePicker(addreminderscreen::timeToday(times[static_cast<size_t>(row - 1)]));
    return;
  }
  timePickerView->tag = addTimeTag;
  platform::Date time = platform::Date::now();
  if (!times.empty()) {
    sortReminderTimesByDate(times);
    viewModel.reminderIndex = static_cast<int64_t>(times.size()) - 1;
    time = addreminderscreen::timeToday(times.back()).addingTimeInterval(60);
  }
  takeTime(time);
}

void AddReminderViewController::takeTime(platform::Date date) {
  if (viewModel.addReminderTime(date, timePickerView && timePickerView->tag == addTimeTag))
    reloadOnNextTurn();
}

void AddReminderViewController::showTimePicker(std::optional<platform::Date> date) {
  const int tag = timePickerView ? timePickerView->tag : addTimeTag;
  timePickerView = CustomTimeSelectionView::create();
  timePickerView->tag = tag;
  auto self = weakSelf().lock();
  timePickerView->delegate = std::weak_ptr<CustomTimeSelectionViewDelegate>(self);
  timePickerView->delegateToHideSelectionView =
      std::weak_ptr<CustomHideTimeSelectionViewDelegate>(self);
  timePickerView->setTime(date.value_or(platform::Date::now()));
  SwiftCustomMessage::show(timePickerView, timePickerHeight, nullptr);
}

void AddReminderViewController::timeSelected(platform::Date time) {
  takeTime(time);
  SwiftCustomMessage::dismissCurrent();
}

void AddReminderViewController::hideTimeSelection(bool isTimeSelected) {
  // Set without a turn of the wheel: the time it was preset to.
  if (!isTimeSelected)
    takeTime(timePickerView ? timePickerView->time() : platform::Date::now());
}

void AddReminderViewController::deleteTimeTapped(int row) {
  auto& times = viewModel.remindersPerDay;
  if (row < 1 || static_cast<size_t>(row) > times.size())
    return;
  times.erase(times.begin() + (row - 1));
  reloadOnNextTurn();
}

void AddReminderViewController::endDateSwitchChanged(bool isOn) {
  viewModel.checkEndDate = !isOn;
  reloadOnNextTurn();
}

void AddReminderViewController::endDateCheckUncheckAction() {
  viewModel.checkEndDate = !viewModel.checkEndDate;
  auto button = tagged(calendarButtonTag);
  auto label = std::dynamic_pointer_cast<platform::ui::Label>(tagged(endDateLabelTag));
  if (button && label) {
    button->setUserInteractionEnabled(!viewModel.checkEndDate);
    label->setHidden(viewModel.checkEndDate);
    if (!viewModel.checkEndDate && viewModel.endDateToDisplay.empty()) {
      viewModel.showEndDay(platform::Date::now());
      label->setText(viewModel.endDateToDisplay);
    }
  }
  if (auto box = std::dynamic_pointer_cast<CustomCheckBox>(tagged(checkBoxTag))) {
    // Redrawn, and its owner told of the new state.
    box->setChecked(!viewModel.checkEndDate);
  }
  reloadLastSection();
}

void AddReminderViewController::calenderButtonClicked() {
  auto calendar = CalendarView::create();
  calendar->isFutureDate = true;
  calendar->didSelectDate = [weak = weakSelf()](platform::Date date) {
    if (auto screen = weak.lock())
      screen->endDateSelected(date);
  };
  SwiftCustomMessage::show(calendar, calendarHeight, nullptr);
  calendar->calendarCollectionView->scrollToDate(platform::Date::now(), false, false);
  calendar->calendarCollectionView->reloadData();
}

void AddReminderViewController::endDateSelected(platform::Date date) {
  viewModel.showEndDay(date);
  if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(tagged(endDateLabelTag)))
    label->setText(viewModel.endDateToDisplay);
  SwiftCustomMessage::dismissCurrent();
  if (viewModel.viewType != AddReminderViewType::editReminder)
    return;
  if (viewModel.medicationId)
    if (auto database = platform::db::Database::open())
      if (auto stored = UserMedication::medication(*viewModel.medicationId, **database)) {
        viewModel.checkEndDateEditStatus = viewModel.endOfShownDay() != stored->endDate();
      }
  reloadLastSection();
}

void AddReminderViewController::showReminderTypePicker() {
  auto picker = ReminderTypeView::create();
  picker->delegate = std::shared_ptr<ReminderTypeViewDelegate>(
      shared_from_this(), static_cast<ReminderTypeViewDelegate*>(this));
  picker->reminderTypes = ReminderTypeOptions::shared().options();
  picker->selectedReminderType = viewModel.selectedReminderTypeValue;
  picker->selectCurrentReminderType();
  // Shown in the current-message slot, which its Set and Cancel close.
  SwiftCustomMessage::show(picker);
}

void AddReminderViewController::reminderTypeSelected(const ReminderTypeOption& option) {
  if (viewModel.selectedReminderTypeValue && viewModel.selectedReminderTypeValue->id == option.id)
    return;
  if (hasUnsavedChanges()) {
    viewModel.userSelectedReminderType = option;
    platform::DispatchQueue::main()->async([weak = weakSelf()] {
      auto screen = weak.lock();
      if (!screen)
        return;
      auto alert = CustomAlertView::create();
      alert->configure(localized("reminder_unsaved_changes_title"), localized("def_continue"),
                       localized("def_cancel"), CustomAlertButtons::positiveAndDestructive);
      alert->delegate = alertDelegateOf(*screen);
      alert->setTag(unsavedChangesAlertTag);
      platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    });
    return;
  }
  applyReminderType(option);
  if (viewModel.loadExistingReminder(option))
    loadForEditing();
}

bool AddReminderViewController::hasUnsavedChanges() {
  if (!viewModel.selectedReminderTypeValue)
    return false;
  if (!viewModel.isOnlyMondaySelected() || !viewModel.remindersPerDay.empty())
    return true;
  if (viewModel.selectedReminderTypeValue->reminderType() != ReminderType::medication)
    return false;
  const int section = static_cast<int>(viewModel.section("MedicationName"));
  auto cell = std::dynamic_pointer_cast<MedicationNameTableViewCell>(
      addReminderTableView->cellForRow(platform::ui::IndexPath(section, 0)));
  return cell && !manualentry::trimmed(cell->medicationName->text()).empty();
}

void AddReminderViewController::applyReminderType(const ReminderTypeOption& option) {
  if (viewModel.selectedReminderTypeValue) {
    viewModel.resetReminderDetails();
    addReminderTableView->reloadData();
  }
  viewModel.selectedReminderTypeValue = option;
  viewModel.setShown("PhysicianName", false);
  if (option.id == 108) {
    viewModel.setShown("PhysicianName", true);
    viewModel.showMedicationRows(false);
  } else {
    viewModel.showMedicationRows(option.id == 102);
  }
  reloadOnNextTurn();
}

bool AddReminderViewController::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                                  platform::ui::TextRange range,
                                                                  const std::string& replacement) {
  std::string text = field.text();
  if (range.location > text.size() || range.length > text.size() - range.location)
    return false;
  text.replace(range.location, range.length, replacement);
  const int nameSection = static_cast<int>(viewModel.section("MedicationName"));
  auto nameCell = std::dynamic_pointer_cast<MedicationNameTableViewCell>(
      addReminderTableView->cellForRow(platform::ui::IndexPath(nameSection, 0)));
  if (nameCell && nameCell->medicationName.get() == &field) {
    viewModel.medicationName = text;
  } else {
    viewModel.isPhysicianNameChange =
        !text.empty() && (!viewModel.physicianName || text != *viewModel.physicianName);
  }
  reloadLastSection();
  return true;
}

bool AddReminderViewController::textFieldShouldReturn(platform::ui::TextField& field) {
  const int nameSection = static_cast<int>(viewModel.section("MedicationName"));
  auto nameCell = std::dynamic_pointer_cast<MedicationNameTableViewCell>(
      addReminderTableView->cellForRow(platform::ui::IndexPath(nameSection, 0)));
  if (nameCell && nameCell->medicationName.get() == &field)
    viewModel.medicationName = field.text();
  else
    viewModel.physicianName = field.text();
  view()->endEditing(true);
  reloadLastSection();
  return true;
}

// --- Saving

void AddReminderViewController::addToMyListAction() {
  saveReminder();
}

void AddReminderViewController::deleteReminderAction() {
  showDeleteConfirmation();
}

bool AddReminderViewController::validateForm() {
  const auto& type = viewModel.selectedReminderTypeValue;
  if (!type) {
    showAlert(localized("reminders_select_reminder_type_label"));
    return false;
  }
  const bool medication = type->reminderType() == ReminderType::medication;
  if (!viewModel.isAnyDaySelected()) {
    showAlert(localized(medication ? "add_medication_empty_day_message"
                                   : "add_measurement_empty_day_message"));
    return false;
  }
  if (medication) {
    const int section = static_cast<int>(viewModel.section("MedicationName"));
    if (auto cell = std::dynamic_pointer_cast<MedicationNameTableViewCell>(
            addReminderTableView->cellForRow(platform::ui::IndexPath(section, 0)))) {
      if (manualentry::trimmed(cell->medicationName->text()).empty()) {
        showAlert(localized("enter_medication_name_label"));
        return false;
      }
      return true;
    }
  }
  if (type->reminderType() == ReminderType::medicalAppointment) {
    const int section = static_cast<int>(viewModel.section("PhysicianName"));
    if (auto cell = std::dynamic_pointer_cast<AddReminderPhysicianCell>(
            addReminderTableView->cellForRow(platform::ui::IndexPath(section, 0)));
        cell && cell->physicianNameTextfield->text().empty()) {
      showAlert(localized("enter_physician_name_label"));
      return false;
    }
  }
  return true;
}

void AddReminderViewController::saveReminder() {
  WQAnalytics::shared().trackAction("BP_CONGRATULATIONS_ADD_REMINDER", "BP_CONGRATULATIONS_SCREEN",
                                    {});
  if (!validateForm())
    return;
  view()->endEditing(true);
  commitPhysicianName();
  viewModel.weekDays = viewModel.makeReminderDays();
  viewModel.reminderTime = viewModel.remindersPerDay;
  if (viewModel.selectedReminderTypeValue->reminderType() == ReminderType::medication)
    saveMedication();
  else
    saveMeasurement();
}

void AddReminderViewController::saveMedication() {
  viewModel.weekDaysDict.clear();
  for (const std::string& name : AddMedicineViewModel::weekDayNames())
    viewModel.weekDaysDict.emplace_back(name, viewModel.day(name).enable ? 1 : 0);
  viewModel.endDate = viewModel.checkEndDate ? 0 : viewModel.endOfShownDay();
  if (!viewModel.remindersPerDay.empty())
    viewModel.frequencyValue = static_cast<int64_t>(viewModel.remindersPerDay.size());
  std::optional<UserMedication> sameName;
  if (auto database = platform::db::Database::open())
    sameName =
        UserMedication::activeMedicationNamed(viewModel.medicationName.value_or(""), **database);
  if (viewModel.viewType == AddReminderViewType::editReminder) {
    const auto& loaded = editReminderViewModel;
    if (sameName && !viewModel.hasChangedWeekDay &&
        !(loaded && viewModel.hasChanges(loaded->selectedReminderTypeValue, loaded->medicationName,
                                         loaded->frequencyValue, loaded->remindersPerDay,
                                         viewModel.endDateChanged()))) {
      showAlert(localized("medication_exists_error_message"));
      return;
    }
  } else {
    viewModel.medicineID = platform::UUID().uuidString();
    if (sameName) {
      showAlert(localized("medication_exists_error_message"));
      return;
    }
  }
  UserMedication medication = viewModel.makeUserMedication(viewModel.medicationId);
  if (UserProfileManager::isCloudFeatureEnabled()) {
    startLoadingIndicator();
    MedicationCloudServices::shared()->sendMedicationDetails(
        platform::Array{platform::Value(medication.toDictionary())},
        [weak = weakSelf()](const platform::Dictionary& answer) {
          auto screen = weak.lock();
          if (!screen)
            return;
          screen->viewModel.handleMedicationSaveResponse(
              answer, [weak](bool success, std::optional<std::string> message) {
                platform::DispatchQueue::main()->async([weak, success, message] {
                  if (auto shown = weak.lock())
                    shown->medicationUploadFinished(success, message);
                });
              });
        });
    return;
  }
  if (!AddReminderViewModel::saveMedication(medication)) {
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  viewModel.updateMedicationNotifications();
  finishSave();
}

void AddReminderViewController::medicationUploadFinished(
    bool success,
    const std::optional<std::string>& message) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (!success) {
    if (message)
      showAlert(*message);
    return;
  }
  viewModel.updateMedicationNotifications();
  finishSave();
}

void AddReminderViewController::finishSave() {
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
  if (auto owner = delegate.lock())
    owner->reminderSaved();
}

void AddReminderViewController::saveMeasurement() {
  bool saved = false;
  if (viewModel.viewType == AddReminderViewType::editReminder) {
    const auto* edited = std::get_if<Reminder>(&viewModel.userReminder);
    saved = edited && updateExistingReminder(*edited);
  } else {
    Reminder reminder = viewModel.makeReminder(std::nullopt);
    saved = saveNewReminder(reminder);
  }
  // A write that did not happen keeps the form: nothing was planned or sent.
  if (!saved) {
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  finishSave();
}

bool AddReminderViewController::saveNewReminder(Reminder& reminder) {
  if (!AddReminderViewModel::saveNewReminder(reminder))
    return false;
  const ReminderViewModel planning;
  ReminderDataManager::scheduleNotifications(reminder, planning);
  ReminderSyncServices::shared()->postReminders();
  ReminderSyncServices::shared()->startWatchTransferIfPaired();
  ReminderDataManager::replanAllReminderNotifications();
  ReminderViewModel::postReminderSyncActionCancel(std::nullopt, false);
  return true;
}

bool AddReminderViewController::updateExistingReminder(const Reminder& edited) {
  auto updated = viewModel.updateReminder(edited);
  if (!updated)
    return false;
  // The old requests go before the new ones are planned.
  AddReminderViewModel::removeNotifications(
      AddReminderViewModel::reminderNotificationPrefix(*updated),
      [reminder = updated->detachedWithTimes()] {
        platform::DispatchQueue::main()->async([reminder] {
          const ReminderViewModel planning;
          ReminderDataManager::scheduleNotifications(reminder, planning);
        });
      });
  ReminderSyncServices::shared()->postReminders();
  ReminderSyncServices::shared()->startWatchTransferIfPaired();
  const std::string type = updated->type();
  if (auto database = platform::db::Database::open())
    for (Reminder stored : (*database)->objects<Reminder>().toVector())
      if (stored.type() == type && !stored.isDeleted()) {
        auto written = (*database)->writeSilently([&] {
          for (ReminderData entry : stored.reminderList())
            for (ReminderDay day : entry.days())
              day.setSkipState(ReminderSkipState::none);
        });
        (void)written;
      }
  ReminderViewModel::postReminderSyncActionCancel(std::nullopt, false);
  return true;
}

// --- Deleting

void AddReminderViewController::showDeleteConfirmation() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("reminder_delete_measurement_message"), localized("def_confirm"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, std::nullopt, localized("reminder_delete_measurement_title"));
  alert->delegate = alertDelegateOf(*this);
  alert->setTag(deleteAlertTag);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void AddReminderViewController::positiveButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() == unsavedChangesAlertTag) {
    if (auto option = viewModel.userSelectedReminderType) {
      applyReminderType(*option);
      if (viewModel.loadExistingReminder(*option))
        loadForEditing();
    }
    return;
  }
  if (alert.tag() == deleteAlertTag)
    deleteEdited();
}

void AddReminderViewController::deleteEdited() {
  const auto& type = viewModel.selectedReminderTypeValue;
  const auto* medication = std::get_if<UserMedication>(&viewModel.userReminder);
  if (type && type->reminderType() == ReminderType::medication && medication) {
    if (!UserProfileManager::isCloudFeatureEnabled()) {
      if (!viewModel.deleteMedication(*medication)) {
        showAlert(localized("def_something_went_wrong"));
        return;
      }
      if (auto* navigation = navigationController())
        navigation->popViewController(true);
      return;
    }
    auto monitor = platform::net::NetworkReachabilityManager::create();
    if (!monitor || !monitor->isReachable()) {
      platform::DispatchQueue::main()->asyncAfter(0.2, [weak = weakSelf()] {
        if (auto screen = weak.lock())
          screen->showAlert(localized(MedicationCloudServices::shared()->errorMessageKey(
              "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
      });
      return;
    }
    // The indicator starts a moment later; an answer before then cancels its start.
    pendingIndicator_ = platform::DispatchWorkItem::create([weak = weakSelf()] {
      if (auto screen = weak.lock())
        screen->startLoadingIndicator();
    });
    platform::DispatchQueue::main()->asyncAfter(0.2, pendingIndicator_);
    viewModel.deleteMedicationInCloud(
        *medication, [weak = weakSelf()](bool success, std::optional<std::string> message) {
          if (auto screen = weak.lock())
            screen->medicationDeleteFinished(success, message);
        });
    return;
  }
  if (const auto* reminder = std::get_if<Reminder>(&viewModel.userReminder))
    if (!viewModel.deleteReminder(*reminder)) {
      showAlert(localized("def_something_went_wrong"));
      return;
    }
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void AddReminderViewController::medicationDeleteFinished(
    bool success,
    const std::optional<std::string>& message) {
  if (pendingIndicator_)
    pendingIndicator_->cancel();
  pendingIndicator_.reset();
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (success) {
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
    return;
  }
  if (message)
    showAlert(*message);
}

}  // namespace vantaline
