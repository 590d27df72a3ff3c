#include "medication/MedicationDetailCell.h"

namespace vantaline {

MedicationDetailCell::MedicationDetailCell() {
  declareOutlet("medicationSeperatorLineView", medicationSeperatorLineView);
  declareOutlet("medicationStatusLabel", medicationStatusLabel);
  declareOutlet("medicationTimeLabel", medicationTimeLabel);
}

void MedicationDetailCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

}  // namespace vantaline
