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

EKGCell::EKGCell() {
  declareOutlet("dateLabel", dateLabel);
  declareOutlet("resultLabel", resultLabel);
  declareOutlet("fullGraphButton", fullGraphButton);
  declareAction("showFullGraph:", [this](platform::Object*) {
    if (showFullEKGGraphView)
      showFullEKGGraphView();
  });
}

void EKGCell::showTodayLatestReadingCompact() {
  viewModel.loadLatestEKGReadingForCurrentDate();
  const auto& record = viewModel.latestEKGReadingForCurrentDate;
  if (dateLabel)
    dateLabel->setText(record ? EKGViewModel::ekgDateTimeText(record) : "--");
  if (resultLabel)
    resultLabel->setText(localized("def_ekg"));
}

MuscleAndFatDetailCell::MuscleAndFatDetailCell() {
  declareOutlet("muscleFatTitleLabel", muscleFatTitleLabel);
  declareOutlet("muscleFatPercentageLabel", muscleFatPercentageLabel);
  declareOutlet("muscleFatSeparatorLineView", muscleFatSeparatorLineView);
}

}  // namespace vantaline
