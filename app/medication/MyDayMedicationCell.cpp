#include "medication/MyDayMedicationCell.h"

#include <algorithm>

#include "medication/MedicationPicture.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace mydaymedicationcell {

// The nib's card: a row of 138 points holds a card 6 points in, a one-line name of 22 points at
// 12, and under it the dosage, the reminder time and the buttons.
constexpr double kRowHeight = 138;
constexpr double kNameLine = 22;
constexpr double kNameTop = 12;
constexpr double kDosageTop = 36;
constexpr double kTimeTop = 56;
constexpr double kButtonsTop = 84;

platform::graphics::Font nameFont() {
  return fontNamed("Lato-Bold", 16);
}

// How far the name's lines beyond the first push what lies under it.
double nameGrowth(const std::string& name, double nameWidth) {
  return heightBeyondLine(name, nameWidth, nameFont(), kNameLine);
}

}  // namespace mydaymedicationcell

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
  // A typed name is drawn whole: it wraps, and the row grows with it.
  if (medicineName) {
    medicineName->setNumberOfLines(0);
    medicineName->setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
    medicineName->adjustsFontSizeToFitWidth = false;
    medicineName->setFont(mydaymedicationcell::nameFont());
  }
}

double MyDayMedicationCell::heightFor(const std::string& name, double rowWidth) {
  using namespace mydaymedicationcell;
  setFrame({0, 0, rowWidth, kRowHeight});
  layoutIfNeeded();
  const double width = medicineName ? medicineName->frame().size.width : 0;
  return kRowHeight + nameGrowth(name, width);
}

void MyDayMedicationCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  using namespace mydaymedicationcell;
  if (!medicineName || !medicationBackgroundView)
    return;
  // The card fills the row (a tablet's column too) 16 points in at each side; its parts follow its
  // width as the nib's masks say.
  medicationBackgroundView->setFrame(
      {16, 6, std::max(0.0, bounds().size.width - 32), std::max(0.0, bounds().size.height - 12)});
  const double growth = nameGrowth(medicineName->text(), medicineName->frame().size.width);
  auto moveTo = [](const std::shared_ptr<platform::ui::View>& view, double top) {
    if (!view)
      return;
    auto frame = view->frame();
    frame.origin.y = top;
    view->setFrame(frame);
  };
  auto name = medicineName->frame();
  name.origin.y = kNameTop;
  name.size.height = kNameLine + growth;
  medicineName->setFrame(name);
  moveTo(medicineDosage, kDosageTop + growth);
  moveTo(medicineReminderTime, kTimeTop + growth);
  moveTo(medicationConsumedButton, kButtonsTop + growth);
  moveTo(medicationSkippedButton, kButtonsTop + growth);
  for (const auto& constraint : medicationBackgroundView->constraints())
    if (constraint->firstItem() == medicationUnConsumedButton &&
        constraint->firstAttribute() == platform::ui::LayoutAttribute::top)
      constraint->setConstant(kButtonsTop + growth);
  moveTo(medicationUnConsumedButton, kButtonsTop + growth);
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
