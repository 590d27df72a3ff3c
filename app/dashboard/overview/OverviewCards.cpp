/*
 * Ties each overview card to its nib and gives the cards their common frame. Each constructor
 * pairs outlet names with the members that hold them, and the base constructor does so for the
 * framed background, so a concrete card declares only its own outlets. Once the nib is loaded,
 * awakeFromNib checks that background, clears it and sets border width and corner radius. The
 * border colour comes later, from setBorderColor, each time the overview fills the card.
 */
#include "dashboard/overview/OverviewCards.h"

#include "platform/foundation/Error.h"
#include "platform/graphics/Color.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

// Runs before the constructor of any concrete card, so backView is declared for all of them and
// they need not repeat it.
OverviewCardCell::OverviewCardCell() {
  declareOutlet("backView", backView);
}

// Takes the outcome of the caller's null check, not the outlet itself, so it works for an outlet
// of any type. With cell "OverviewCardCell" the message reads "OverviewCardCell: the nib lacks an
// outlet".
void OverviewCardCell::require(bool connected, const char* cell) {
  if (!connected)
    throw platform::Exception("NSInternalInconsistencyException",
                              std::string(cell) + ": the nib lacks an outlet");
}

void OverviewCardCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  // Must come before the first use of backView below: a nib without it then ends in an exception
  // with a readable message instead of a null access. The message gives the base class's name,
  // whichever card is waking.
  require(backView != nullptr, "OverviewCardCell");
  backView->setBackgroundColor(platform::graphics::Color::clear());
  setBackgroundColor(platform::graphics::Color::clear());
  // Width and radius are the same whether the vital is on or off, so they are set here and the
  // fill functions change only the colour.
  backView->layer()->borderWidth = 2;
  backView->layer()->cornerRadius = 8;
  // The nibs are drawn left to right: in Arabic a card reads from the right, icons first.
  mirrorSubviewsForLayoutDirection(*backView);
}

// Reaches through backView, so call it only on a card whose nib has been loaded. The colour is
// written as in "#BFC9D4".
void OverviewCardCell::setBorderColor(const char* hex) {
  backView->layer()->borderColor = colorFromHexString(hex, 1);
}

// The strings are the outlet names used by the nib, so renaming one means changing the nib too.
// The systolic and diastolic outlets are SystolicDiastolicLabel objects, a class
// registerOverviewClasses also registers by name.
OverviewBpCollectionCell::OverviewBpCollectionCell() {
  declareOutlet("bpTitleLabel", bpTitleLabel);
  declareOutlet("systolicLabel", systolicLabel);
  declareOutlet("diastolicLabel", diastolicLabel);
  declareOutlet("imageHeart", imageHeart);
  declareOutlet("pulseLabel", pulseLabel);
  declareOutlet("imagePulse", imagePulse);
  declareOutlet("disableBpLabel", disableBpLabel);
}

OverviewWeightWithBodyCompositionCell::OverviewWeightWithBodyCompositionCell() {
  declareOutlet("VisceralFatLevelValueLabel", VisceralFatLevelValueLabel);
  declareOutlet("skeletalMusclePercentage", skeletalMusclePercentage);
  declareOutlet("bodyFatPercentageLabel", bodyFatPercentageLabel);
  declareOutlet("restingMetabolismValueLabel", restingMetabolismValueLabel);
  declareOutlet("bmiValueLabel", bmiValueLabel);
  declareOutlet("weightValue", weightValue);
  declareOutlet("restingMetabolismTitleLabel", restingMetabolismTitleLabel);
  declareOutlet("bmiTitleLabel", bmiTitleLabel);
  declareOutlet("imageWeight", imageWeight);
  declareOutlet("disableWeightLabel", disableWeightLabel);
  declareOutlet("bcmReadingStackView", bcmReadingStackView);
  // This outlet is a layout constraint, not a view: changing its constant resizes the weight
  // value.
  declareOutlet("weightValueHeightConstraints", weightValueHeightConstraints);
  declareOutlet("disableRestingMetabolismLabel", disableRestingMetabolismLabel);
  declareOutlet("disableBmiLabel", disableBmiLabel);
}

OverviewSleepCollectionCell::OverviewSleepCollectionCell() {
  declareOutlet("disableSleepLabel", disableSleepLabel);
  declareOutlet("imageSleep", imageSleep);
  declareOutlet("sleepTimeHoursValueLabel", sleepTimeHoursValueLabel);
}

OverviewActivityCollectionCell::OverviewActivityCollectionCell() {
  declareOutlet("activityTitleLabel", activityTitleLabel);
  declareOutlet("disableActivityLabel", disableActivityLabel);
  declareOutlet("imageWalk", imageWalk);
  declareOutlet("imageCalories", imageCalories);
  // Shown only while the activity tile is on and the overview model reports Apple Health as the
  // source.
  declareOutlet("appleHealthDataView", appleHealthDataView);
  declareOutlet("stepsWalkedValueLabel", stepsWalkedValueLabel);
  declareOutlet("caloriesBurnedValueLabel", caloriesBurnedValueLabel);
}

OverviewWeightCollectionCell::OverviewWeightCollectionCell() {
  declareOutlet("disableWeightLabel", disableWeightLabel);
  declareOutlet("imageWeight", imageWeight);
  // Here the value outlet is weightValueLabel, while the weight card with BMI and metabolism calls
  // its own weightValue; the two nibs are not interchangeable.
  declareOutlet("weightValueLabel", weightValueLabel);
}

OverviewWeightWithoutMuscleBodyCompositionCell::OverviewWeightWithoutMuscleBodyCompositionCell() {
  declareOutlet("disableWeightLabel", disableWeightLabel);
  declareOutlet("imageWeight", imageWeight);
  declareOutlet("weightValue", weightValue);
  declareOutlet("bmiValueLabel", bmiValueLabel);
  declareOutlet("bmiTitleLabel", bmiTitleLabel);
  declareOutlet("restingMetabolismValueLabel", restingMetabolismValueLabel);
  // A plain view, not a label: it takes the place of the BMI title as a grey bar while the tile is
  // off.
  declareOutlet("disableBmiView", disableBmiView);
  declareOutlet("weightValueHeightConstraints", weightValueHeightConstraints);
}

OverviewMuscleFatCollectionCell::OverviewMuscleFatCollectionCell() {
  declareOutlet("imageMuscleFat", imageMuscleFat);
  declareOutlet("bodyFatPercentageTitleLabel", bodyFatPercentageTitleLabel);
  declareOutlet("VisceralFatTitleLabel", VisceralFatTitleLabel);
  declareOutlet("bodyFatPercentageValueLabel", bodyFatPercentageValueLabel);
  // The spelling is part of the agreement with the nib; changing it on one side alone would leave
  // the outlet unconnected.
  declareOutlet("skeletalMesclePercentageValueLabel", skeletalMesclePercentageValueLabel);
  declareOutlet("VisceralFatLevelValueLabel", VisceralFatLevelValueLabel);
  declareOutlet("disableBodyFatPercentageLabel", disableBodyFatPercentageLabel);
  declareOutlet("disableVisceralFatLabel", disableVisceralFatLabel);
  declareOutlet("disableMuscleAndFatLabel", disableMuscleAndFatLabel);
}

OverviewWeightBMICollectionCell::OverviewWeightBMICollectionCell() {
  declareOutlet("disableWeightLabel", disableWeightLabel);
}

OverviewSleepWithBodyCompositionCell::OverviewSleepWithBodyCompositionCell() {
  declareOutlet("sleepTimeHoursValueLabel", sleepTimeHoursValueLabel);
  declareOutlet("totalSleepTimeLabel", totalSleepTimeLabel);
  declareOutlet("disableSleepLabel", disableSleepLabel);
  declareOutlet("imageSleep", imageSleep);
}

}  // namespace vantaline
