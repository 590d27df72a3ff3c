// Rows of the add-medicine and add-reminder screens: MedicationNameTableViewCell (the medicine's
// name field; its host sets the field up) and AddMedicationPropertiesTableViewCell (a property,
// reminder-time or add-time row: its host shows the parts the row needs and sets the closures its
// buttons call; a button without a closure does nothing). nibCellFactory: a table's factory of the
// cell the nib of that name holds.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class MedicationNameTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "MedicationNameTableViewCell";
  MedicationNameTableViewCell();
  std::shared_ptr<platform::ui::TextField> medicationName;
  std::shared_ptr<platform::ui::LayoutConstraint> medicatioNameTopConstraint;
};

class AddMedicationPropertiesTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AddMedicationPropertiesTableViewCell";
  using ButtonAction =
      std::function<void(AddMedicationPropertiesTableViewCell&, platform::ui::Button&)>;
  AddMedicationPropertiesTableViewCell();

  std::shared_ptr<platform::ui::Label> propertiesTitleLabel;
  std::shared_ptr<platform::ui::Label> propertiesValueLabel;
  std::shared_ptr<platform::ui::Button> dropDownButton;
  std::shared_ptr<platform::ui::View> upperLineView;
  std::shared_ptr<platform::ui::Button> dropDownImageButton;
  std::shared_ptr<platform::ui::LayoutConstraint> addButtonLeadingConstraint;
  std::shared_ptr<platform::ui::Button> propertyTitleLabelButton;
  std::shared_ptr<platform::ui::View> editReminderView;
  std::shared_ptr<platform::ui::View> addTimeButtonView;
  std::shared_ptr<platform::ui::Button> addTimeButton;
  std::shared_ptr<platform::ui::Button> reminderDeleteButton;
  std::shared_ptr<platform::ui::Button> setTimeButton;
  std::shared_ptr<platform::ui::Label> reminderNameLabel;
  std::shared_ptr<platform::ui::Label> reminderTimeLabel;
  ButtonAction dropDownClickActionBlock;
  ButtonAction deleteReminderActionBlock;
  ButtonAction setTimeActionBlock;
  std::function<void()> titleLabelButtonClickCallBack;

  void awakeFromNib() override;
  void dropDownButtonClicked(platform::ui::Button& sender);
  void propertyTitleLabelButtonAction();
  void addTimeButtonAction(platform::ui::Button& sender);
  void setTimeButtonAction(platform::ui::Button& sender);
  void deleteReminderButtonAction(platform::ui::Button& sender);
};

void registerMedicationTableCells();

platform::ui::TableView::CellFactory nibCellFactory(const std::string& nibName);

}  // namespace vantaline
