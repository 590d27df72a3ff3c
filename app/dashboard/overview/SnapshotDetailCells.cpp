#include "dashboard/overview/SnapshotDetailCells.h"

#include "ui/Localization.h"

namespace vantaline {

SnapshotDisableCell::SnapshotDisableCell() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("bottomSeperatorView", bottomSeperatorView);
}

void SnapshotDisableCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

BloodPressureDetailCell::BloodPressureDetailCell() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("readingLabel", readingLabel);
  declareOutlet("appleHealthDataView", appleHealthDataView);
  declareOutlet("morningEveningEditButton", morningEveningEditButton);
  declareOutlet("morningEveningEditButtonTralingConstraint",
                morningEveningEditButtonTralingConstraint);
}

ActivityDetailCell::ActivityDetailCell() {
  declareOutlet("stepsImageView", stepsImageView);
  declareOutlet("stepsWalkedLabel", stepsWalkedLabel);
  declareOutlet("stepsAwayLabel", stepsAwayLabel);
  declareOutlet("progressView", progressView);
  declareOutlet("appleHealthDataView", appleHealthDataView);
}

MedicationDetailCell::MedicationDetailCell() {
  declareOutlet("medicationTimeLabel", medicationTimeLabel);
  declareOutlet("medicationStatusLabel", medicationStatusLabel);
  declareOutlet("medicationSeperatorLineView", medicationSeperatorLineView);
}

MuscleAndFatDetailCell::MuscleAndFatDetailCell() {
  declareOutlet("muscleFatTitleLabel", muscleFatTitleLabel);
  declareOutlet("muscleFatPercentageLabel", muscleFatPercentageLabel);
  declareOutlet("muscleFatSeparatorLineView", muscleFatSeparatorLineView);
}

}  // namespace vantaline
