#include "medication/MyDayMedicationCell.h"

#include "medication/MedicationPicture.h"
#include "platform/dispatch/Clock.h"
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
  // The card's nib is drawn left to right: in Arabic it reads from the right, Consumed on the
  // leading side.
  if (medicationBackgroundView)
    mirrorSubviewsForLayoutDirection(*medicationBackgroundView);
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
  // Every card keeps its time, so two doses of one medicine stay told apart once taken.
  if (medicineReminderTime)
    medicineReminderTime->setText(model.reminderTime.empty() ? ""
                                                             : localized("def_reminders_label") +
                                                                   ": " + model.reminderTime);
  const bool consumed = model.status == "consumed";
  const bool skipped = model.status == "skipped";
  // Red is the alarm of a dose whose time has passed; one still to come has the quiet border of
  // the medication cards.
  const char* border = consumed                                  ? "#009E6A"
                       : skipped                                 ? "#7B92AA"
                       : model.isOverdue(platform::Clock::now()) ? "#BF1919"
                                                                 : "#E6F0F7";
  if (medicationBackgroundView) {
    medicationBackgroundView->layer()->borderColor = colorFromHexString(border, 1);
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
