// AddMedicineViewController: the screen on which the user sets up a medication schedule
// (storyboard "Medication", its class name the identifier): name and picture, dosage, weekdays,
// times a day, the reminder times and an optional end date; for a new schedule
// (addMedication), a stored one's edit (editMedication) or a new schedule from a stored one
// (continueMedication). Its rows are a table: picture and name, dosage, weekdays, frequency,
// the add-a-time row and one row per reminder time, with the end date and the save button below.
// The save sends the schedule (and any other medication the linked cap leaves) to the cloud; an
// accepted answer closes the screen, tells the delegate, replaces the medication's reminders and
// stores the cap's state. A stored picture is loaded only from a web address. A cap announced
// while the screen is open ("capwellDevicePaired") links to the medication; in edit at once.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ReminderTime.h"
#include "medication/add/AddMedicineRows.h"
#include "medication/add/AddMedicineViewModel.h"
#include "medication/add/FrequencyView.h"
#include "medication/capwell/CapwellAvailabilityController.h"
#include "medication/capwell/CapwellPairingIntroViewController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/dashboard/CustomTimeSelectionView.h"

namespace platform::ui {
class LayoutConstraint;
class NavigationController;
}  // namespace platform::ui

namespace vantaline {

enum class AddMedicationViewType { addMedication = 0, editMedication = 1, continueMedication = 2 };

class AddMedicineViewControllerDelegate {
 public:
  virtual ~AddMedicineViewControllerDelegate() = default;
  virtual void didSaveMedication(AddMedicationViewType viewType) = 0;
};

class AddMedicineViewController : public BaseViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public platform::ui::TextFieldDelegate,
                                  public platform::ui::TextViewDelegate,
                                  public FrequencyViewDelegate,
                                  public CustomTimeSelectionViewDelegate,
                                  public CustomHideTimeSelectionViewDelegate,
                                  public CustomAlertViewActionDelegate,
                                  public platform::ui::ImagePickerControllerDelegate,
                                  public platform::ui::PhotoPickerDelegate,
                                  public CapwellPairingIntroViewControllerDelegate,
                                  public CapwellAvailabilityControllerDelegate {
 public:
  static constexpr const char* kScreen = "ADD_MEDICATION_DETAILS_SCREEN";
  static constexpr int kFirstTimeRow = 5;
  static constexpr size_t kNameLimit = 300;
  static constexpr size_t dosageMaxCharacterLimit = 25;

  std::weak_ptr<AddMedicineViewControllerDelegate> delegate;
  std::shared_ptr<platform::ui::TableView> addMedicationTableView;
  // The table's side spaces (leading, trailing): on a tablet they leave 67 % of the width.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::string medicineID;
  std::optional<platform::Dictionary> connectedSmartCap;
  AddMedicineViewModel viewModel;
  // No end date (the box ticked).
  bool checkEndDate = true;
  // The day shown differs from the stored end date (no stored end date counts as differing).
  bool checkEndDateEditStatus = true;
  // The name is typed (true) or the medicine list's (false).
  bool medicineNameShouldEnable = true;
  bool hasChangedWeekDay = false;
  std::optional<std::string> medicationID;
  std::string endDate;
  // The day `endDate` shows, kept as a date: the text is written in the app language and is never
  // read back. None while no day is shown.
  std::optional<platform::Date> endDay;
  std::vector<std::pair<std::string, int64_t>> weekDaysDict;
  // Sorted by date.
  std::vector<ReminderTime> remindersPerDay;
  std::optional<platform::graphics::Image> medicineImage;
  std::string medicineImageURLString;
  size_t reminderIndex = 0;
  AddMedicationViewType viewType = AddMedicationViewType::addMedication;
  std::shared_ptr<platform::ui::ImagePickerController> imagePicker;
  std::shared_ptr<CustomTimeSelectionView> timePickerView;
  std::shared_ptr<FrequencyView> frequencyView;
  bool isForceConnectRequired = true;
  // The end-date and save row, the table's footer.
  std::shared_ptr<AddMedicationEndDateAndSaveButtonTableViewCell> footerView;

  AddMedicineViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void backAction() override;

  void configureForViewType();
  // Copies the dosage and a typed name (trimmed) into the model.
  void takeFieldsIntoModel();
  void refreshSaveButtonForEdit();
  void refreshSaveButtonForAdd();
  void leaveScreen();
  // Ends editing in the name and dosage fields.
  void dismissKeyboard();

  // --- Rows' actions ---
  void dayButtonTapped(int tag);
  void frequencyTapped();
  void didSetFrequency(int count) override;
  // Row 4 (a new time) or a time row.
  void reminderTimeTapped(int row);
  void timeSelected(platform::Date time) override;
  void hideTimeSelection(bool isTimeSelected) override;
  void cancelTimeSelection() override;
  void reminderTimePicked(platform::Date time);
  // The swipe button of a time row; a time no longer listed removes nothing.
  void deleteReminderTime(const ReminderTime& time);
  void calenderButtonClicked();
  void endDatePicked(platform::Date date);
  // The footer's end date becomes that day.
  void showEndDay(platform::Date day);
  void endDateCheckUncheckAction();
  // The end date shown (none, or a day) differs from the stored one.
  bool endDateChanged() const;

  // --- Saving ---
  void addToMyListAction();
  void handleSaveResponse(const platform::Dictionary& response);
  void scheduleNewNotifications();

  // --- The picture ---
  void changeImageTapped();
  void openCamera();
  void openPhotoLibrary();
  void applyPickedImage(const platform::graphics::Image& image);
  void deletePhoto();
  void loadStoredPicture(const std::string& address);
  // The camera's original picture is taken; the edited one is not used.
  void didFinishPickingImage(platform::ui::ImagePickerController& picker,
                             const platform::graphics::Image& original,
                             const std::optional<platform::graphics::Image>& edited) override;
  void didCancel(platform::ui::ImagePickerController& picker) override;
  // The first picture chosen in the library, if any.
  void didFinishPicking(platform::ui::PhotoPickerViewController& picker,
                        const std::vector<platform::graphics::Image>& images) override;

  // --- The smart cap ---
  void capwellDevicePaired(const platform::Notification& notification);
  void linkCapToSavedMedication(const std::string& uuid);
  void unlinkCap();
  void openCapPairing(const std::shared_ptr<platform::ui::NavigationController>& from, bool push);
  void capwellPairingIntroDidSkip() override;
  void didConfirmCapwellAvailability(
      const std::shared_ptr<BaseNavigationController>& navigationController) override;

  // --- The unsaved-changes alert ---
  void showUnsavedChangesAlert();
  void positiveButtonActionInView(CustomAlertView& alert) override;
  void destructiveButtonActionInView(CustomAlertView& alert) override;

  // --- Table and fields ---
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
  double heightForFooterInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override;
  bool shouldChangeTextIn(platform::ui::TextView& view,
                          platform::ui::TextRange range,
                          const std::string& text) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& text) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  // The keyboard leaves room above the rows while it shows.
  void keyboardWillShowWithNotification(const platform::Notification& notification);
  void keyboardWillHideWithNotification(const platform::Notification& notification);

  // The time of day as the user reads it (12- or 24-hour).
  static std::string shownTime(platform::Date time);
  // The date as the end-date label shows it.
  static std::string shownDate(platform::Date date);

 private:
  std::shared_ptr<AddMedicationImageAndTitleTableViewCell> titleRow() const;
  std::shared_ptr<AddMedicationWeekDaySectionTableViewCell> weekDayRow() const;
  void setSaveButtonEnabled(bool enabled);
  void configureFooter();
  void configureLinkButton(AddMedicationImageAndTitleTableViewCell& row);
  void reloadTimeRows();
  std::weak_ptr<AddMedicineViewController> weakSelf();
  std::shared_ptr<platform::ui::TextField> dosageField_;
  std::shared_ptr<platform::ui::TextView> nameView_;
  std::weak_ptr<platform::ui::NavigationController> swipeBackNavigation_;
  // The tab controller whose bar the editor hid while it is shown.
  std::weak_ptr<platform::ui::TabBarController> hiddenTabBar_;
  bool staysInSelectedTab(const platform::ui::TabBarController& tabs) const;
};

void registerAddMedicineViewController();

}  // namespace vantaline
