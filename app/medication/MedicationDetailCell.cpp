#include "medication/MedicationDetailCell.h"

#include "ui/ViewExtensions.h"

namespace vantaline {

MedicationDetailCell::MedicationDetailCell() {
  declareOutlet("medicationSeperatorLineView", medicationSeperatorLineView);
  declareOutlet("medicationStatusLabel", medicationStatusLabel);
  declareOutlet("medicationTimeLabel", medicationTimeLabel);
}

void MedicationDetailCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The nib is drawn left to right: in Arabic the time reads first, at the right.
  if (medicationTimeLabel && medicationTimeLabel->superview())
    mirrorSubviewsForLayoutDirection(*medicationTimeLabel->superview());
}

}  // namespace vantaline
