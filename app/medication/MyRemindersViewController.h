// MyRemindersViewController: the reminders tab ("menu_reminders_title"): the active medication
// schedules under "menu_medication_title" and the measurement reminders under
// "weight_understand_readings_measurements_label" (for a user who keeps data in the cloud the
// measurement reminders only), one card each with edit and delete; the empty state with its add
// button when there is nothing to list. Add and edit open the add-reminder screen; delete asks
// first. MyRemindersViewModel holds the two lists, read afresh on every appearance. Main thread
// only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "medication/AddReminderViewController.h"
#include "medication/AddReminderViewModel.h"
#include "medication/Reminder.h"
#include "medication/UserMedication.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class MyRemindersViewModel {
 public:
  std::vector<Reminder> measurementReminders;
  std::vector<UserMedication> medicationReminders;

  void loadReminders();
  int64_t numberOfRows(int64_t section) const;
  // The row's medication or reminder; none for a row the section does not hold.
  EditedReminder item(platform::ui::IndexPath indexPath) const;
  bool hasRows(int64_t section) const;
  bool isEmpty() const;
  std::string sectionTitle(int64_t section) const;
  // The user keeps data in the cloud: one section of measurement reminders.
  static bool isCloudLayout();
};

class MyRemindersViewController : public BaseViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public AddReminderViewControllerDelegate,
                                  public CustomAlertViewActionDelegate {
 public:
  static constexpr double headerHeight = 45;
  MyRemindersViewController();

  std::shared_ptr<platform::ui::View> emptyReminderView;
  std::shared_ptr<platform::ui::Label> emptyReminderLabel;
  std::shared_ptr<platform::ui::Label> addFirstReminderLabel;
  std::shared_ptr<platform::ui::Label> addReminderLabel;
  std::shared_ptr<platform::ui::Button> addReminderButton;
  std::shared_ptr<platform::ui::View> remindersListView;
  std::shared_ptr<platform::ui::TableView> remindersTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  EditedReminder selectedReminder;
  MyRemindersViewModel viewModel;
  AddReminderViewModel addReminderViewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;

  void addReminderAction() override;
  void addReminderButtonClicked();
  // The add-reminder screen, editing the item when one is given.
  std::shared_ptr<AddReminderViewController> openAddReminder(const EditedReminder& editing);
  void showDeleteConfirmation();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void reminderSaved() override;
  void reloadList();
  void updateEmptyState();
  void updateAddButton();
};

}  // namespace vantaline
