// The rows of the add-medicine screen, which the add-reminder and ECG settings screens reuse:
// AddMedicationImageAndTitleTableViewCell (picture, name, change-picture and hidden link button),
// AddMedicationDosageTableViewCell (the dosage field), AddMedicationWeekDaySectionTableViewCell
// (the seven day buttons, tags 101 Sunday to 107 Saturday) and
// AddMedicationEndDateAndSaveButtonTableViewCell (end date, no-end-date box, the save button).
// A row lays out and styles its controls and hands taps to its closures; a button without a
// closure does nothing. Hosts fill in values and keep the state. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "ui/CustomCheckBox.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class AddMedicationImageAndTitleTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AddMedicationImageAndTitleTableViewCell";
  using ButtonAction =
      std::function<void(AddMedicationImageAndTitleTableViewCell&, platform::ui::Button&)>;
  AddMedicationImageAndTitleTableViewCell();
  std::shared_ptr<platform::ui::Button> linkMedicineButton;
  std::shared_ptr<platform::ui::Label> medicineNameLabel;
  std::shared_ptr<platform::ui::ImageView> medicineImageView;
  std::shared_ptr<platform::ui::Button> changeImageButton;
  std::shared_ptr<platform::ui::TextView> medicineNameTextView;
  std::shared_ptr<platform::ui::Label> medicineNamePlaceholderLabel;
  std::shared_ptr<platform::ui::View> medicineNameUnderlineView;
  double medicineNameTextViewHeight = 40;
  ButtonAction changeImageButtonClickActionBlock;
  ButtonAction linkMedicineButtonClickActionBlock;
  void changeImageButtonClicked(platform::ui::Button& sender);
  void linkMedicineButtonClick(platform::ui::Button& sender);
  void layoutSubviews() override;

 private:
  bool wired_ = false;
};

class AddMedicationDosageTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AddMedicationDosageTableViewCell";
  AddMedicationDosageTableViewCell();
  std::shared_ptr<platform::ui::TextField> dosageTextfield;
  // The line under the field, as under the medicine's name, so the row reads as an entry.
  std::shared_ptr<platform::ui::View> dosageUnderlineView;
  void layoutSubviews() override;
};

class AddMedicationWeekDaySectionTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AddMedicationWeekDaySectionTableViewCell";
  using ButtonAction =
      std::function<void(AddMedicationWeekDaySectionTableViewCell&, platform::ui::Button&)>;
  AddMedicationWeekDaySectionTableViewCell();
  std::shared_ptr<platform::ui::Button> sundayButton, mondayButton, tuesdayButton, wednesdayButton,
      thursdayButton, fridayButton, saturdayButton;
  std::shared_ptr<platform::ui::Label> weekDaysLabel;
  ButtonAction dayButtonClickActionBlock;
  void dayButtonClicked(platform::ui::Button& sender);
  // Selected: a "#0168B5" circle with a white title; otherwise clear with a black title.
  void configure(bool monday,
                 bool tuesday,
                 bool wednesday,
                 bool thursday,
                 bool friday,
                 bool saturday,
                 bool sunday);
  void layoutSubviews() override;

 private:
  // Monday to Saturday, then Sunday.
  std::vector<std::shared_ptr<platform::ui::Button>> buttonsFromMonday() const;
  bool wired_ = false;
};

class AddMedicationEndDateAndSaveButtonTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AddMedicationEndDateAndSaveButtonTableViewCell";
  AddMedicationEndDateAndSaveButtonTableViewCell();
  std::shared_ptr<platform::ui::View> endDateView;
  std::shared_ptr<platform::ui::Label> selectEndDateTitleLabel;
  std::shared_ptr<platform::ui::Label> selectedEndDateLabel;
  std::shared_ptr<platform::ui::Button> calendarBtn;
  std::shared_ptr<CustomCheckBox> optInCheckBox;
  std::shared_ptr<platform::ui::Label> optInLabel;
  std::shared_ptr<platform::ui::Button> calendarButton;
  std::shared_ptr<platform::ui::Label> endDateValue;
  std::shared_ptr<platform::ui::Button> addToMylistButton;
  std::shared_ptr<platform::ui::View> selectionCheckView;
  double addToMyListButtonHeight = 48;
  double addToMyListButtonTop = 24;
  void layoutSubviews() override;
};

void registerAddMedicineRows(platform::ui::TableView& table);

}  // namespace vantaline
