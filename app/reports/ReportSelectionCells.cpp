#include "reports/ReportSelectionCells.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/CustomCheckBox.h"
#include "ui/DateTextField.h"
#include "ui/ErrorView.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

SendReportDateSelectionCell::SendReportDateSelectionCell() {
  declareOutlet("toDateButton", toDateButton);
  declareOutlet("fromDateButton", fromDateButton);
  declareOutlet("fromLabel", fromLabel);
  declareOutlet("toLabel", toLabel);
  declareOutlet("fromDateField", fromDateField);
  declareOutlet("toDateField", toDateField);
  declareOutlet("dateErrorView", dateErrorView);
  declareAction("fromButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      fromButtonClicked(*button);
  });
  declareAction("toButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      toButtonClicked(*button);
  });
}

void SendReportDateSelectionCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  mirrorSubviewsForLayoutDirection(*this);
  // The captions read from the right over their fields, as every label of the appearance does.
  if (themedviews::appearanceIsRightToLeft())
    for (auto* caption : {fromLabel.get(), toLabel.get()})
      if (caption)
        caption->setTextAlignment(platform::ui::TextAlignment::right);
}

void SendReportDateSelectionCell::fromButtonClicked(platform::ui::Button& button) {
  if (fromButtonClickActionBlock)
    fromButtonClickActionBlock(*this, button);
}

void SendReportDateSelectionCell::toButtonClicked(platform::ui::Button& button) {
  if (toButtonClickActionBlock)
    toButtonClickActionBlock(*this, button);
}

VitalTypeSelectionCell::VitalTypeSelectionCell() {
  declareOutlet("checkBox", checkBox);
  declareOutlet("nameLabel", nameLabel);
}

void VitalTypeSelectionCell::setSelected(bool selected, bool animated) {
  platform::ui::TableViewCell::setSelected(selected, animated);
  if (!checkBox)
    return;
  // setStatus redraws the box and tells its didChecked.
  checkBox->setStatus(selected ? CustomCheckBox::CustomCheckBoxStatus::checked
                               : CustomCheckBox::CustomCheckBoxStatus::unchecked);
}

}  // namespace vantaline
