#include "medication/MyRemindersViewController.h"

#include "medication/MyMedicationsCells.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace myreminders {
constexpr const char* kOwner = "MyRemindersViewController";
}  // namespace myreminders

// --- The lists

bool MyRemindersViewModel::isCloudLayout() {
  return UserProfileManager::isCloudFeatureEnabled();
}

void MyRemindersViewModel::loadReminders() {
  medicationReminders = UserMedication::activeMedications(true);
  measurementReminders = Reminder::allReminders(true);
}

int64_t MyRemindersViewModel::numberOfRows(int64_t section) const {
  if (section != 0 || isCloudLayout())
    return static_cast<int64_t>(measurementReminders.size());
  return static_cast<int64_t>(medicationReminders.size());
}

EditedReminder MyRemindersViewModel::item(platform::ui::IndexPath indexPath) const {
  const size_t row = static_cast<size_t>(indexPath.row);
  if (indexPath.row < 0)
    return std::monostate();
  if (indexPath.section != 0 || isCloudLayout())
    return row < measurementReminders.size() ? EditedReminder(measurementReminders[row])
                                             : EditedReminder();
  return row < medicationReminders.size() ? EditedReminder(medicationReminders[row])
                                          : EditedReminder();
}

bool MyRemindersViewModel::hasRows(int64_t section) const {
  return numberOfRows(section) > 0;
}

bool MyRemindersViewModel::isEmpty() const {
  if (isCloudLayout())
    return measurementReminders.empty();
  return medicationReminders.empty() && measurementReminders.empty();
}

std::string MyRemindersViewModel::sectionTitle(int64_t section) const {
  return localized(section == 0 && !isCloudLayout()
                       ? "menu_medication_title"
                       : "weight_understand_readings_measurements_label");
}

// --- The screen

MyRemindersViewController::MyRemindersViewController() {
  declareOutlet("emptyReminderView", emptyReminderView);
  declareOutlet("emptyReminderLabel", emptyReminderLabel);
  declareOutlet("addFirstReminderLabel", addFirstReminderLabel);
  declareOutlet("addReminderLabel", addReminderLabel);
  declareOutlet("addReminderButton", addReminderButton);
  declareOutlet("remindersListView", remindersListView);
  declareOutlet("remindersTableView", remindersTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void MyRemindersViewController::viewDidLoad() {
  using myreminders::kOwner;
  BaseViewController::viewDidLoad();
  auto& table = requiredOutlet(remindersTableView, kOwner, "remindersTableView");
  table.rowHeight = MyMedicationsTableCell::kHeight;
  table.registerCell(MyMedicationsTableCell::reuseIdentifier,
                     [] { return std::make_shared<MyMedicationsTableCell>(); });
  auto self = std::static_pointer_cast<MyRemindersViewController>(shared_from_this());
  table.setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  table.setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  navigationItem().title = localized("menu_reminders_title");
  requiredOutlet(emptyReminderLabel, kOwner, "emptyReminderLabel")
      .setText(localized("reminders_no_reminder_scheduled_label"));
  requiredOutlet(addFirstReminderLabel, kOwner, "addFirstReminderLabel")
      .setText(localized("reminders_add_first_reminder_label"));
  requiredOutlet(addReminderLabel, kOwner, "addReminderLabel")
      .setText(localized("add_reminder_label"));
  onButtonTap(requiredOutlet(addReminderButton, kOwner, "addReminderButton"), weakOf(*this),
              &MyRemindersViewController::addReminderButtonClicked, "addReminderButtonClicked:");
}

void MyRemindersViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  reloadList();
}

void MyRemindersViewController::viewDidLayoutSubviews() {
  applyPadHorizontalMargin(spaceConstraints, 0.67, 0);
  BaseViewController::viewDidLayoutSubviews();
}

void MyRemindersViewController::reloadList() {
  viewModel.loadReminders();
  updateEmptyState();
  if (!viewModel.isEmpty())
    remindersTableView->reloadData();
  updateAddButton();
}

void MyRemindersViewController::updateEmptyState() {
  const bool empty = viewModel.isEmpty();
  emptyReminderView->setHidden(!empty);
  remindersListView->setHidden(empty);
}

void MyRemindersViewController::updateAddButton() {
  navigationItem().rightBarButtonItems.clear();
  if (!viewModel.isEmpty())
    setRightBarButton(localized("add_reminder_toolbar_label"), "AddMedicationBarButton",
                      RightBarButtonType::addReminderAction, true);
}

// --- The table

int MyRemindersViewController::numberOfSections(platform::ui::TableView&) {
  return MyRemindersViewModel::isCloudLayout() ? 1 : 2;
}

int MyRemindersViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  return static_cast<int>(viewModel.numberOfRows(section));
}

double MyRemindersViewController::heightForRowAt(platform::ui::TableView& table,
                                                 platform::ui::IndexPath ip) {
  const EditedReminder item = viewModel.item(ip);
  const double width = table.bounds().size.width;
  if (const auto* medication = std::get_if<UserMedication>(&item))
    return MyMedicationsTableCell::height(MyMedicationsTableCellViewModel(*medication), width);
  if (const auto* reminder = std::get_if<Reminder>(&item))
    return MyMedicationsTableCell::height(MyMedicationsTableCellViewModel(*reminder), width);
  return MyMedicationsTableCell::kHeight;
}

double MyRemindersViewController::heightForHeaderInSection(platform::ui::TableView&, int section) {
  return viewModel.hasRows(section) ? headerHeight : 0;
}

std::shared_ptr<platform::ui::View> MyRemindersViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (!viewModel.hasRows(section))
    return nullptr;
  const double width = table.bounds().size.width;
  auto header = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, width, headerHeight));
  header->setBackgroundColor(colorFromHexString("#FFFFFF", 1));
  auto label = std::make_shared<platform::ui::Label>();
  label->setFont(fontNamed("Lato-Bold", 15));
  label->setTextColor(colorFromHexString("#0A1F44", 1));
  label->setText(viewModel.sectionTitle(section));
  label->setFrame(platform::ui::Rect(themedviews::appearanceIsRightToLeft() ? -15 : 15, 0, width,
                                     headerHeight));
  header->addSubview(label);
  return header;
}

std::shared_ptr<platform::ui::TableViewCell> MyRemindersViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<MyMedicationsTableCell>(
      table.dequeueReusableCell(MyMedicationsTableCell::reuseIdentifier, ip));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const EditedReminder item = viewModel.item(ip);
  if (const auto* medication = std::get_if<UserMedication>(&item))
    cell->configure(MyMedicationsTableCellViewModel(*medication));
  else if (const auto* reminder = std::get_if<Reminder>(&item))
    cell->configure(MyMedicationsTableCellViewModel(*reminder));
  std::weak_ptr<MyRemindersViewController> weak = weakOf(*this);
  cell->editMedicationBlock = [weak, item] {
    if (auto screen = weak.lock())
      screen->openAddReminder(item);
  };
  cell->deleteMedicationBlock = [weak, item] {
    if (auto screen = weak.lock()) {
      screen->selectedReminder = item;
      screen->showDeleteConfirmation();
    }
  };
  return cell;
}

// --- Adding and editing

void MyRemindersViewController::addReminderAction() {
  openAddReminder(std::monostate());
}

void MyRemindersViewController::addReminderButtonClicked() {
  openAddReminder(std::monostate());
}

std::shared_ptr<AddReminderViewController> MyRemindersViewController::openAddReminder(
    const EditedReminder& editing) {
  auto storyboard = platform::ui::Storyboard::named("MyReminder");
  auto screen =
      storyboard ? storyboard->instantiate<AddReminderViewController>("AddReminderViewController")
                 : nullptr;
  if (!screen)
    return nullptr;
  if (!std::holds_alternative<std::monostate>(editing)) {
    screen->viewModel.viewType = AddReminderViewType::editReminder;
    screen->viewModel.userReminder = editing;
  }
  screen->hidesBottomBarWhenPushed = true;
  screen->delegate = std::static_pointer_cast<MyRemindersViewController>(shared_from_this());
  if (auto* navigation = navigationController())
    navigation->pushViewController(screen, true);
  return screen;
}

void MyRemindersViewController::reminderSaved() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("reminder_saved_message"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt, "");
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// --- Deleting

void MyRemindersViewController::showDeleteConfirmation() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("reminder_delete_measurement_message"), localized("def_confirm"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, std::nullopt, localized("reminder_delete_measurement_title"));
  alert->delegate = alertDelegateOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void MyRemindersViewController::positiveButtonActionInView(CustomAlertView&) {
  bool deleted = true;
  if (const auto* reminder = std::get_if<Reminder>(&selectedReminder))
    deleted = addReminderViewModel.deleteReminder(*reminder);
  else if (const auto* medication = std::get_if<UserMedication>(&selectedReminder))
    deleted = addReminderViewModel.deleteMedication(*medication);
  else
    return;
  if (!deleted)
    showAlert(localized("def_something_went_wrong"));
  reloadList();
}

}  // namespace vantaline
