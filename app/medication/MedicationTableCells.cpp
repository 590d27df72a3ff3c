#include "medication/MedicationTableCells.h"

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace vantaline {

namespace medicationtablecells {

platform::ui::Button* buttonOf(platform::Object* sender) {
  return dynamic_cast<platform::ui::Button*>(sender);
}

}  // namespace medicationtablecells

MedicationNameTableViewCell::MedicationNameTableViewCell() {
  declareOutlet("medicationName", medicationName);
  declareOutlet("medicatioNameTopConstraint", medicatioNameTopConstraint);
}

AddMedicationPropertiesTableViewCell::AddMedicationPropertiesTableViewCell() {
  declareOutlet("propertiesTitleLabel", propertiesTitleLabel);
  declareOutlet("propertiesValueLabel", propertiesValueLabel);
  declareOutlet("dropDownButton", dropDownButton);
  declareOutlet("upperLineView", upperLineView);
  declareOutlet("dropDownImageButton", dropDownImageButton);
  declareOutlet("addButtonLeadingConstraint", addButtonLeadingConstraint);
  declareOutlet("propertyTitleLabelButton", propertyTitleLabelButton);
  declareOutlet("editReminderView", editReminderView);
  declareOutlet("addTimeButtonView", addTimeButtonView);
  declareOutlet("addTimeButton", addTimeButton);
  declareOutlet("reminderDeleteButton", reminderDeleteButton);
  declareOutlet("setTimeButton", setTimeButton);
  declareOutlet("reminderNameLabel", reminderNameLabel);
  declareOutlet("reminderTimeLabel", reminderTimeLabel);
  using medicationtablecells::buttonOf;
  declareAction("dropDownButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = buttonOf(sender))
      dropDownButtonClicked(*button);
  });
  declareAction("propertyTitleLabelButtonAction:",
                [this](platform::Object*) { propertyTitleLabelButtonAction(); });
  declareAction("addTimeButtonAction:", [this](platform::Object* sender) {
    if (auto* button = buttonOf(sender))
      addTimeButtonAction(*button);
  });
  declareAction("setTimeButtonAction:", [this](platform::Object* sender) {
    if (auto* button = buttonOf(sender))
      setTimeButtonAction(*button);
  });
  declareAction("deleteReminderButtonAction:", [this](platform::Object* sender) {
    if (auto* button = buttonOf(sender))
      deleteReminderButtonAction(*button);
  });
}

void AddMedicationPropertiesTableViewCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
  if (dropDownImageButton)
    dropDownImageButton->setImage(platform::ui::imageNamed("Dashboard_sleep_collapsable_arrow"));
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           propertyTitleLabelButton, addTimeButtonView, editReminderView})
    if (part)
      part->setHidden(true);
}

void AddMedicationPropertiesTableViewCell::dropDownButtonClicked(platform::ui::Button& sender) {
  if (dropDownClickActionBlock)
    dropDownClickActionBlock(*this, sender);
}

void AddMedicationPropertiesTableViewCell::propertyTitleLabelButtonAction() {
  if (titleLabelButtonClickCallBack)
    titleLabelButtonClickCallBack();
}

// The add-time and set-time buttons share one closure; the host tells them apart by the button.
void AddMedicationPropertiesTableViewCell::addTimeButtonAction(platform::ui::Button& sender) {
  if (setTimeActionBlock)
    setTimeActionBlock(*this, sender);
}

void AddMedicationPropertiesTableViewCell::setTimeButtonAction(platform::ui::Button& sender) {
  if (setTimeActionBlock)
    setTimeActionBlock(*this, sender);
}

void AddMedicationPropertiesTableViewCell::deleteReminderButtonAction(
    platform::ui::Button& sender) {
  if (deleteReminderActionBlock)
    deleteReminderActionBlock(*this, sender);
}

platform::ui::TableView::CellFactory nibCellFactory(const std::string& nibName) {
  return [nibName]() -> std::shared_ptr<platform::ui::TableViewCell> {
    auto nib = platform::ui::Storyboard::nibNamed(nibName);
    return nib ? std::dynamic_pointer_cast<platform::ui::TableViewCell>(
                     nib->instantiateNib(nibName, nullptr))
               : nullptr;
  };
}

void registerMedicationTableCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<MedicationNameTableViewCell>("MedicationNameTableViewCell");
  registry.registerClass<AddMedicationPropertiesTableViewCell>(
      "AddMedicationPropertiesTableViewCell");
}

}  // namespace vantaline
