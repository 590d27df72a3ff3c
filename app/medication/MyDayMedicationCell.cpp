#include "medication/MyDayMedicationCell.h"

#include "medication/MedicationPicture.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

MyDayMedicationCell::MyDayMedicationCell() {
  declareOutlet("medicineName", medicineName);
  declareOutlet("medicineDosage", medicineDosage);
  declareOutlet("medicineReminderTime", medicineReminderTime);
  declareOutlet("medicineImageView", medicineImageView);
  declareOutlet("medicationTakenView", medicationTakenView);
  declareOutlet("medicationBackgroundView", medicationBackgroundView);
  declareOutlet("medicationSkippedLabel", medicationSkippedLabel);
  declareOutlet("medicationTickImageView", medicationTickImageView);
  declareOutlet("medicationConsumedButton", medicationConsumedButton);
  declareOutlet("medicationSkippedButton", medicationSkippedButton);
  declareOutlet("medicationUnConsumedButton", medicationUnConsumedButton);
}

void MyDayMedicationCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
  setupViews();
}

void MyDayMedicationCell::setupViews() {
  if (medicationBackgroundView) {
    setBorderWidth(*medicationBackgroundView, 2);
    medicationBackgroundView->layer()->cornerRadius = 3;
  }
  if (medicationSkippedLabel)
    medicationSkippedLabel->setText(localized("medication_skipped_label"));
}

void MyDayMedicationCell::configure() {
  if (!medicineModel)
    return;
  const MyDayMedicationCellViewModel& model = *medicineModel;
  if (medicineName)
    medicineName->setText(model.medicineName);
  // A web address through the downloader, a single file name from Documents, else the
  // placeholder.
  showMedicationPicture(medicineImageView, model.medicinePicture);
  if (medicineDosage)
    medicineDosage->setText(model.medicineDosage);
  if (medicineImageView)
    medicineImageView->setBackgroundColor(colorFromHexString("#EFF5FA", 1));
  if (medicineReminderTime)
    medicineReminderTime->setText("");
  const bool consumed = model.status == "consumed";
  const bool skipped = model.status == "skipped";
  if (medicationBackgroundView) {
    medicationBackgroundView->layer()->borderColor = colorFromHexString(consumed  ? "#009E6A"
                                                                        : skipped ? "#7B92AA"
                                                                                  : "#BF1919",
                                                                        1);
    medicationBackgroundView->setBackgroundColor(consumed ? colorFromHexString("#009E6A", 1)
                                                          : platform::graphics::Color::clear());
  }
  if (medicationTakenView)
    medicationTakenView->setHidden(!consumed && !skipped);
  if (consumed || skipped) {
    if (medicationTickImageView)
      medicationTickImageView->setHidden(!consumed);
    if (medicationSkippedLabel)
      medicationSkippedLabel->setHidden(!skipped);
  } else if (medicineReminderTime && !model.reminderTime.empty()) {
    medicineReminderTime->setText(localized("def_reminders_label") + ": " + model.reminderTime);
  }
  applyTextColours();
}

void MyDayMedicationCell::applyTextColours() {
  const auto colour = medicineModel && medicineModel->status == "consumed"
                          ? platform::graphics::Color::whiteColor()
                          : platform::graphics::Color::black();
  for (const auto& label : {medicineName, medicineDosage, medicineReminderTime})
    if (label)
      label->setTextColor(colour);
}

void registerMyDayMedicationCell() {
  platform::ui::ClassRegistry::shared().registerClass<MyDayMedicationCell>("MyDayMedicationCell");
}

}  // namespace vantaline
