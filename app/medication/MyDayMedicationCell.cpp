#include "medication/MyDayMedicationCell.h"

#include "medication/MedicationPicture.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/ThemedButtons.h"

namespace vantaline {

MyDayMedicationCell::MyDayMedicationCell() {
  declareOutlet("medicationPictureView", medicationPictureView);
  declareOutlet("medicineNameLabel", medicineNameLabel);
  declareOutlet("medicineDosageLabel", medicineDosageLabel);
  declareOutlet("reminderTimeLabel", reminderTimeLabel);
  declareOutlet("statusView", statusView);
  declareOutlet("medicationConsumedButton", medicationConsumedButton);
  declareOutlet("medicationSkippedButton", medicationSkippedButton);
  declareOutlet("medicationUnConsumedButton", medicationUnConsumedButton);
}

void MyDayMedicationCell::updateContent() {
  if (medicineNameLabel)
    medicineNameLabel->setText(medicineModel.medicineName);
  if (medicineDosageLabel)
    medicineDosageLabel->setText(medicineModel.medicineDosage);
  if (reminderTimeLabel)
    reminderTimeLabel->setText(medicineModel.reminderTime);
  showMedicationPicture(medicationPictureView, medicineModel.medicinePicture);
  if (statusView) {
    const char* colour = medicineModel.status == "consumed"  ? "#009E6A"
                         : medicineModel.status == "skipped" ? "#7B92AA"
                                                             : "#BF1919";
    statusView->setBackgroundColor(colorFromHexString(colour, 1));
  }
}

void registerMyDayMedicationCell() {
  platform::ui::ClassRegistry::shared().registerClass<MyDayMedicationCell>("MyDayMedicationCell");
}

}  // namespace vantaline
