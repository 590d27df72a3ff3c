// AddReminderViewController: the form on which the user adds a reminder or edits one (storyboard
// "MyReminder"), pushed from My reminders: a grouped table of the form's questions (kind,
// physician or medication name, weekdays, times, end date) and the add or update button with,
// while editing, the delete button. AddReminderViewModel holds the form; this screen renders it,
// forwards every action and keeps the table in step. Saving checks the form, stores the reminder
// (or the medication schedule), plans its notifications, asks for the upload and goes back,
// telling its delegate; a failed write keeps the screen with "def_something_went_wrong". Main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "medication/AddReminderViewModel.h"
#include "medication/ReminderTypeView.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/dashboard/CustomTimeSelectionView.h"

namespace vantaline {

class AddMedicationPropertiesTableViewCell;

class AddReminderViewControllerDelegate {
 public:
  virtual ~AddReminderViewControllerDelegate() = default;
  virtual void reminderSaved() = 0;
};

class AddReminderViewController : public BaseViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public platform::ui::TextFieldDelegate,
                                  public CustomAlertViewActionDelegate,
                                  public ReminderTypeViewDelegate,
                                  public CustomTimeSelectionViewDelegate,
                                  public CustomHideTimeSelectionViewDelegate {
 public:
  static constexpr int addTimeTag = 4000, changeTimeTag = 4200, saveButtonTag = 4400;
  static constexpr int calendarButtonTag = 1000, endDateLabelTag = 2000, checkBoxTag = 3000;
  static constexpr int deleteAlertTag = 1001, unsavedChangesAlertTag = 1002;
  static constexpr double timePickerHeight = 300, calendarHeight = 380;

  AddReminderViewController();

  std::shared_ptr<platform::ui::TableView> addReminderTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  AddReminderViewModel viewModel;
  std::optional<AddReminderViewModel> editReminderViewModel;
  std::shared_ptr<CustomTimeSelectionView> timePickerView;
  std::weak_ptr<AddReminderViewControllerDelegate> delegate;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // --- Table
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath ip) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 0; }
  double heightForFooterInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override;

  // --- Editing
  void endEditingAndDismissKeyboard();
  void weekdayTapped(int tag);
  void setTimeTapped(int row);
  void deleteTimeTapped(int row);
  void endDateSwitchChanged(bool isOn);
  void endDateCheckUncheckAction();
  void calenderButtonClicked();
  void endDateSelected(platform::Date date);
  void showReminderTypePicker();
  void reminderTypeSelected(const ReminderTypeOption& option) override;
  bool hasUnsavedChanges();
  void applyReminderType(const ReminderTypeOption& option);
  void timeSelected(platform::Date time) override;
  void hideTimeSelection(bool isTimeSelected) override;
  void cancelTimeSelection() override {}
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;

  // --- Saving and deleting
  void addToMyListAction();
  void deleteReminderAction();
  bool validateForm();
  void saveReminder();
  void showDeleteConfirmation();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void medicationUploadFinished(bool success, const std::optional<std::string>& message);
  void medicationDeleteFinished(bool success, const std::optional<std::string>& message);
  // The add or update button is enabled (alpha 1) or not (alpha 0.5) by the form.
  bool isSaveButtonEnabled() const;

 private:
  void setupNavigationBar();
  void configureTableView();
  void reloadLastSection();
  void reloadOnNextTurn();
  void updateAddButtonState();
  void refreshWeekDays();
  void commitPhysicianName();
  void showTimePicker(std::optional<platform::Date> date);
  void takeTime(platform::Date date);
  void loadForEditing();
  void saveMedication();
  void saveMeasurement();
  bool saveNewReminder(Reminder& reminder);
  bool updateExistingReminder(const Reminder& reminder);
  void finishSave();
  void deleteEdited();
  std::string formText(const std::string& key);
  void styleTimeRow(AddMedicationPropertiesTableViewCell& cell, int row);
  std::shared_ptr<platform::ui::View> tagged(int tag);
  std::weak_ptr<AddReminderViewController> weakSelf();
  // The pending start of the cloud deletion's indicator; cancelled by a quick answer.
  std::shared_ptr<platform::DispatchWorkItem> pendingIndicator_;
};

}  // namespace vantaline
