/*
 * Connects the snapshot rows to their nibs and gives them the look that does not depend on the
 * data. Constructors declare the outlets by name, and awakeFromNib then styles the views once
 * those are connected; the texts and figures are set from outside on dequeue. The blood-pressure
 * row also carries an action of its own, which opens the morning and evening pop-up.
 */
#include "dashboard/overview/SnapshotDetailCells.h"

#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

SnapshotDisableCell::SnapshotDisableCell() {
  // The string is the key under which the outlet is connected, so its spelling has to stay the
  // same as the nib's.
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("bottomSeperatorView", bottomSeperatorView);
}

void SnapshotDisableCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // Without a selection style the row does not light up, though the table can still report the
  // touch.
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

BloodPressureDetailCell::BloodPressureDetailCell() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("readingLabel", readingLabel);
  declareOutlet("appleHealthDataView", appleHealthDataView);
  declareOutlet("morningEveningEditButton", morningEveningEditButton);
  declareOutlet("morningEveningEditButtonTralingConstraint",
                morningEveningEditButtonTralingConstraint);
  declareAction("morningEveningEditButtonAction:",
                [this](platform::Object*) { morningEveningEditButtonAction(); });
}

void BloodPressureDetailCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The button keeps its width beside the title: a longer word for Edit shrinks to fit it.
  if (morningEveningEditButton) {
    // With a minimum scale of 0.6, a title set at 15 points shrinks to 9 at the least.
    morningEveningEditButton->titleLabel()->adjustsFontSizeToFitWidth = true;
    morningEveningEditButton->titleLabel()->minimumScaleFactor = 0.6;
  }
}

void BloodPressureDetailCell::morningEveningEditButtonAction() {
  showMorningEveningPopUp();
}

void BloodPressureDetailCell::showMorningEveningPopUp() {
  // The cell has no screen of its own to present from, so it goes through the window it is shown
  // in at the time of the tap.
  auto shownIn = window();
  auto root = shownIn ? shownIn->rootViewController() : nullptr;
  if (!root)
    return;
  auto popUp = platform::ui::Storyboard::named("MorningEveningPopUpViewController")
                   ->instantiateViewController("MorningEveningPopUpViewController");
  // With overFullScreen the screen underneath stays in place, so it shows through wherever the
  // pop-up is transparent.
  popUp->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
  root->present(popUp, true);
}

ActivityDetailCell::ActivityDetailCell() {
  declareOutlet("stepsImageView", stepsImageView);
  declareOutlet("stepsWalkedLabel", stepsWalkedLabel);
  declareOutlet("stepsAwayLabel", stepsAwayLabel);
  declareOutlet("progressView", progressView);
  declareOutlet("appleHealthDataView", appleHealthDataView);
}

void ActivityDetailCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The bar's colours are set here once, as they do not change with the steps; the progress itself
  // is set when the row is filled.
  if (progressView) {
    progressView->progressTintColor = colorFromHexString("#80C029", 1);
    progressView->trackTintColor = colorFromHexString("#EFF5FA", 0.5);
  }
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The nib is drawn left to right: in Arabic the steps picture stands at the right, before the
  // steps walked.
  if (stepsImageView && stepsImageView->superview())
    mirrorSubviewsForLayoutDirection(*stepsImageView->superview());
}

MuscleAndFatDetailCell::MuscleAndFatDetailCell() {
  declareOutlet("muscleFatTitleLabel", muscleFatTitleLabel);
  declareOutlet("muscleFatPercentageLabel", muscleFatPercentageLabel);
  declareOutlet("muscleFatSeparatorLineView", muscleFatSeparatorLineView);
}

void MuscleAndFatDetailCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The row's container has no outlet, so it is reached through the title label; mirroring it
  // moves the title and the figure together.
  if (muscleFatTitleLabel && muscleFatTitleLabel->superview())
    mirrorSubviewsForLayoutDirection(*muscleFatTitleLabel->superview());
}

}  // namespace vantaline
