#include "medication/history/DayMedicationHistoryTableViewCell.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

DayMedicationHistoryTableViewCell::DayMedicationHistoryTableViewCell() {
  declareOutlet("medicineNameLabel", medicineNameLabel);
  declareOutlet("consumedAtLabel", consumedAtLabel);
  declareOutlet("medicationPictureView", medicationPictureView);
  declareOutlet("medicationSkippedLabel", medicationSkippedLabel);
  declareOutlet("medicationConsumedButton", medicationConsumedButton);
  declareOutlet("medicationSkippedButton", medicationSkippedButton);
  declareOutlet("medicationUnConsumedButton", medicationUnConsumedButton);
}

void DayMedicationHistoryTableViewCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
  // The card's nib is drawn left to right: in Arabic it reads from the right, Consumed on the
  // leading side.
  if (medicineNameLabel && medicineNameLabel->superview())
    mirrorSubviewsForLayoutDirection(*medicineNameLabel->superview());
}

void DayMedicationHistoryTableViewCell::configure() {
  if (!viewModel)
    return;
  if (medicineNameLabel)
    medicineNameLabel->setText(viewModel->medicineName);
  if (consumedAtLabel)
    consumedAtLabel->setText("");
  if (medicationSkippedLabel)
    medicationSkippedLabel->setHidden(true);
  if (medicationPictureView)
    medicationPictureView->setHidden(false);
  if (viewModel->status == "consumed") {
    if (medicationPictureView)
      medicationPictureView->setImage(platform::ui::imageNamed("Consumed"));
    if (consumedAtLabel)
      consumedAtLabel->setText(localized("medication_consumed_at_label") + " " +
                               viewModel->consumedTimeText());
  } else if (viewModel->status == "skipped") {
    if (medicationPictureView)
      medicationPictureView->setHidden(true);
    if (medicationSkippedLabel) {
      medicationSkippedLabel->setHidden(false);
      medicationSkippedLabel->setText(localized("def_skip"));
      medicationSkippedLabel->setFont(fontNamed("Lato-Regular", 10));
      medicationSkippedLabel->setTextColor(colorFromHexString("#0A1F44", 1));
    }
  } else if (medicationPictureView) {
    medicationPictureView->setImage(platform::ui::imageNamed("UnconsumedRed"));
  }
}

void registerDayMedicationHistoryTableViewCell() {
  platform::ui::ClassRegistry::shared().registerClass<DayMedicationHistoryTableViewCell>(
      "DayMedicationHistoryTableViewCell");
}

}  // namespace vantaline
