// Overview::configuredCell: the card of a row, by the item's id (106 sleep, 107 weight, 105
// activity, 101 blood pressure, 108 muscle and fat), dequeued under its class name, tagged with
// the id and filled from the overview's fields. Every look sets each property it names, so a
// reused card takes the whole look; the disabled label's background is white last.
#include <cmath>

#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewCards.h"
#include "data/Weight.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NumberFormatter.h"
#include "region/AppIconsManager.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

namespace overviewcards {

// The two greys are shared by the switched-off looks. The value colour serves the pulse, and also
// the pressures when there is no valid reading.
constexpr const char* kDisabledBorder = "#BFC9D4";
constexpr const char* kDisabledFill = "#EEEFF2";
constexpr const char* kValueColor = "#0A1F44";

// The result is optional and goes to setImage as it is, so the callers make no check for a missing
// picture.
std::optional<platform::graphics::Image> icon(const char* name) {
  return AppIconsManager::shared().image(name, RegionImageFolder::dashboard);
}

// The user's saved country lies in region "AS".
bool isAsianRegion() {
  auto& regions = RegionSettingsManager::shared();
  auto code = regions.savedCountrySelection();
  auto list = regions.sortedCountryList();
  // Without a saved country or a country list the answer is false, and the activity card takes its
  // non-"AS" icons.
  if (!code || !list)
    return false;
  // The first entry with the saved code decides, and the search stops there.
  for (const auto& country : *list)
    if (country.countryCode == *code)
      return country.regionCode == "AS";
  // Reached when the saved code is not in the list.
  return false;
}

// The whole-number part of the steps with "," grouping, as in 12,345.
std::string stepsText(double steps) {
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  // The locale is fixed, so the grouping sign stays a comma whatever language the user has chosen.
  formatter.setLocale(platform::Locale("en-GB"));
  formatter.setMaximumFractionDigits(0);
  // Truncating first keeps the formatter from rounding up: 12345.9 gives 12,345, not 12,346. NaN
  // and infinity are shown as 0.
  return formatter.string(std::isfinite(steps) ? std::trunc(steps) : 0);
}

// Gets a card under its identifier and checks that it has the class the caller is about to fill.
// The identifier doubles as the class name in the error text, so the two must stay equal.
template <class Cell>
std::shared_ptr<Cell> dequeue(platform::ui::CollectionView& collectionView,
                              const char* identifier,
                              platform::ui::IndexPath indexPath) {
  auto cell =
      std::dynamic_pointer_cast<Cell>(collectionView.dequeueReusableCell(identifier, indexPath));
  // True both for no cell at all and for a cell of another class, for instance when a nib names
  // the wrong one.
  if (!cell)
    throw platform::Exception("NSInternalInconsistencyException",
                              std::string("Overview: the cell is no ") + identifier);
  return cell;
}

// The sleep text is set in both states; while the vital is off, the disabled label is shown over
// it.
void fillSleep(OverviewSleepCollectionCell& cell, bool disabled, const Overview& overview) {
  cell.setBorderColor(disabled ? kDisabledBorder : "#7872AD");
  cell.disableSleepLabel->setHidden(!disabled);
  cell.imageSleep->setImage(icon(disabled ? "SleepUnSelected" : "SleepSelected"));
  cell.sleepTimeHoursValueLabel->setAttributedText(
      overview.overViewModel.sleepText(overview.sleepDetailsViewModel));
}

void fillWeightWithoutMuscle(OverviewWeightWithoutMuscleBodyCompositionCell& cell,
                             bool disabled,
                             const Overview& overview) {
  // Switched off, the value takes the grey of its bar, every run of it, and stays inside the
  // bar; switched on, it is drawn as the model wrote it.
  platform::graphics::AttributedString weightText = overview.weightData;
  // Only the local copy is recoloured. The overview's weightData keeps the model's colours, ready
  // for the next fill with the tile switched on.
  if (disabled)
    weightText.modifyAttributes(0, weightText.length(), [](platform::graphics::TextAttributes& a) {
      a.foregroundColor = colorFromHexString(kDisabledFill, 1);
    });
  cell.weightValue->setAttributedText(weightText);
  // Needed because the bar is only half as high as the text's normal box; without clipping the
  // text could be drawn outside it.
  cell.weightValue->setClipsToBounds(disabled);
  cell.bmiValueLabel->setText(overview.bmiData);
  cell.restingMetabolismValueLabel->setText(overview.restingMetabolismData);
  cell.setBorderColor(disabled ? kDisabledBorder : "#7EAFAC");
  cell.disableWeightLabel->setHidden(!disabled);
  cell.imageWeight->setImage(icon(disabled ? "WeightUnSelect" : "WeightOverView"));
  const double height = OverviewWeightWithoutMuscleBodyCompositionCell::overviewWeightValueHeight;
  // The full height is 32, so a switched-off tile gets 16. Both cases are written because a reused
  // card may carry the other height.
  cell.weightValueHeightConstraints->setConstant(disabled ? height / 2 : height);
  // The grey bar and the BMI title take turns: exactly one of them is visible.
  cell.disableBmiView->setHidden(!disabled);
  cell.bmiTitleLabel->setHidden(disabled);
  if (disabled) {
    cell.weightValue->setTextColor(colorFromHexString(kDisabledFill, 1));
    cell.weightValue->setBackgroundColor(colorFromHexString(kDisabledFill, 1));
    cell.disableBmiView->setBackgroundColor(colorFromHexString(kDisabledFill, 1));
    // Has to follow the setText of bmiData above, which would otherwise put the number back on a
    // switched-off tile.
    cell.bmiValueLabel->setText("");
  } else {
    // Undoes the grey a reused card may still have from a switched-off fill. The BMI text needs no
    // such step, as it was set anew above.
    cell.disableBmiView->setBackgroundColor(platform::graphics::Color::clear());
    cell.weightValue->setBackgroundColor(platform::graphics::Color::clear());
  }
}

void fillWeight(OverviewWeightCollectionCell& cell, bool disabled, const Overview& overview) {
  cell.setBorderColor(disabled ? kDisabledBorder : "#7EAFAC");
  cell.disableWeightLabel->setHidden(!disabled);
  cell.imageWeight->setImage(icon(disabled ? "WeightUnSelect" : "WeightOverView"));
  // The weight goes in as the model wrote it, even when switched off: this card has no grey bar,
  // just the disabled label.
  cell.weightValueLabel->setAttributedText(overview.weightData);
}

void fillActivity(OverviewActivityCollectionCell& cell, bool disabled, const Overview& overview) {
  const bool asian = isAsianRegion();
  cell.setBorderColor(disabled ? kDisabledBorder : "#A2C864");
  cell.disableActivityLabel->setHidden(!disabled);
  // The walking icon depends on region and state together. In region "AS" the pair is
  // ActivitySteps and ActivityStepsUnselected, elsewhere ActivitySelected and Exercise. The
  // calories icon depends on the state alone.
  if (disabled)
    cell.imageWalk->setImage(icon(asian ? "ActivityStepsUnselected" : "Exercise"));
  else
    cell.imageWalk->setImage(icon(asian ? "ActivitySteps" : "ActivitySelected"));
  cell.imageCalories->setImage(icon(disabled ? "ActivityCaloriesUnselected" : "ActivityCalories"));
  cell.appleHealthDataView->setHidden(disabled || !overview.overViewModel.isFromAppleHealth);
  // A missing count and a count of zero look different: no value gives "--", while 0 gives "0".
  cell.stepsWalkedValueLabel->setText(overview.stepsCount ? stepsText(*overview.stepsCount) : "--");
  // "--" appears in two cases: there are no calories, or decimalFormatted returns no text for
  // them.
  cell.caloriesBurnedValueLabel->setText(
      overview.calories ? decimalFormatted(Weight::decimalText(*overview.calories)).value_or("--")
                        : "--");
}

// Fills the values whether the tile is on or off; the state changes only border, icons and the
// disabled label.
void fillBloodPressure(OverviewBpCollectionCell& cell, bool disabled, const Overview& overview) {
  cell.setBorderColor(disabled ? kDisabledBorder : "#599ECF");
  cell.imageHeart->setImage(icon(disabled ? "BPUnselected" : "BPSelectedOverview"));
  cell.imagePulse->setImage(icon(disabled ? "PulseUnselected" : "PulseSelected"));
  cell.disableBpLabel->setHidden(!disabled);
  const auto valueColor = colorFromHexString(kValueColor, 1);
  const std::string unit = localized("def_mm_hg");
  const std::string pulseUnit = localized("def_pulse_unit");
  const auto& reading = overview.latestReading;
  // An invalidated reading is treated like none at all, so its numbers never reach the card.
  if (reading && !reading->isInvalidated()) {
    const auto color = reading->classificationColor();
    // setValue returns the text to display, so its result is handed back to the same label. Both
    // pressures take the reading's classification colour.
    cell.systolicLabel->setAttributedText(
        cell.systolicLabel->setValue(reading->systolic(), color, unit));
    cell.diastolicLabel->setAttributedText(
        cell.diastolicLabel->setValue(reading->diastolic(), color, unit));
    // The pulse is not part of the classification colouring and keeps the fixed value colour.
    cell.pulseLabel->setAttributedText(
        valueAttributedText(reading->pulse(), valueColor, pulseUnit));
    return;
  }
  // With no valid reading, -1 is passed in place of each number. All three labels are written, so
  // a reused card cannot keep an earlier reading.
  cell.systolicLabel->setAttributedText(cell.systolicLabel->setValue(-1, valueColor, unit));
  cell.diastolicLabel->setAttributedText(cell.diastolicLabel->setValue(-1, valueColor, unit));
  cell.pulseLabel->setAttributedText(valueAttributedText(-1, valueColor, pulseUnit));
}

void fillMuscleFat(OverviewMuscleFatCollectionCell& cell, bool disabled, const Overview& overview) {
  cell.bodyFatPercentageValueLabel->setText(overview.bodyFatPercentageData);
  cell.skeletalMesclePercentageValueLabel->setText(overview.skeletalMusclePercentageData);
  cell.VisceralFatLevelValueLabel->setText(overview.visceralFatLevelData);
  cell.imageMuscleFat->setImage(icon(disabled ? "MuscleFatUnselected" : "MuscleAndFat"));
  cell.setBorderColor(disabled ? kDisabledBorder : "#e75301");
  cell.disableMuscleAndFatLabel->setHidden(!disabled);
  cell.bodyFatPercentageTitleLabel->setHidden(disabled);
  cell.VisceralFatTitleLabel->setHidden(disabled);
  // The grey bars are hidden exactly when the titles and values are shown, so the two sets never
  // appear together.
  cell.disableBodyFatPercentageLabel->setHidden(!disabled);
  cell.disableVisceralFatLabel->setHidden(!disabled);
  for (const auto& label :
       {cell.bodyFatPercentageValueLabel, cell.skeletalMesclePercentageValueLabel,
        cell.VisceralFatLevelValueLabel})
    label->setHidden(disabled);
  // The bars are coloured only when they are visible; the early return skips the clearing of the
  // title and value backgrounds.
  if (disabled) {
    cell.disableBodyFatPercentageLabel->setBackgroundColor(colorFromHexString(kDisabledFill, 1));
    cell.disableVisceralFatLabel->setBackgroundColor(colorFromHexString(kDisabledFill, 1));
    return;
  }
  for (const auto& label : {cell.bodyFatPercentageTitleLabel, cell.VisceralFatTitleLabel,
                            cell.bodyFatPercentageValueLabel, cell.VisceralFatLevelValueLabel})
    label->setBackgroundColor(platform::graphics::Color::clear());
}

}  // namespace overviewcards

// Picks the card class from the item's id, lets the matching fill function read this overview's
// fields, then finishes what the cards have in common. Returns null when the row has no item or
// the id has no card here, so callers must allow for that.
std::shared_ptr<platform::ui::CollectionViewCell> Overview::configuredCell(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  namespace oc = overviewcards;
  const platform::Dictionary* item = itemAtRow(indexPath.item());
  if (!item)
    return nullptr;
  const platform::Value enabled = item->get("isEnabled");
  // Only an explicit false switches a tile off. An item without "isEnabled", or with a value that
  // is not a boolean, counts as on.
  const bool disabled = enabled.isBool() && !enabled.boolValue();
  const auto id = VitalsFeatureManager::itemID(*item);
  // Held as the base type so that the tag and the label background can be set in one place, after
  // any of the branches.
  std::shared_ptr<OverviewCardCell> card;
  if (id == VitalsFeatureManager::sleepTile) {
    auto cell = oc::dequeue<OverviewSleepCollectionCell>(collectionView,
                                                         "OverviewSleepCollectionCell", indexPath);
    oc::fillSleep(*cell, disabled, *this);
    card = cell;
  } else if (id == VitalsFeatureManager::weightTile && muscleFatSectionRequired) {
    // This test must stay ahead of the plain weight one, because both match id 107. With
    // muscleFatSectionRequired true, 107 gives this card with BMI and metabolism; with false it
    // falls through to the simple weight card.
    auto cell = oc::dequeue<OverviewWeightWithoutMuscleBodyCompositionCell>(
        collectionView, "OverviewWeightWithoutMuscleBodyCompositionCell", indexPath);
    oc::fillWeightWithoutMuscle(*cell, disabled, *this);
    card = cell;
  } else if (id == VitalsFeatureManager::weightTile) {
    auto cell = oc::dequeue<OverviewWeightCollectionCell>(
        collectionView, "OverviewWeightCollectionCell", indexPath);
    oc::fillWeight(*cell, disabled, *this);
    card = cell;
  } else if (id == VitalsFeatureManager::activityTile) {
    auto cell = oc::dequeue<OverviewActivityCollectionCell>(
        collectionView, "OverviewActivityCollectionCell", indexPath);
    oc::fillActivity(*cell, disabled, *this);
    card = cell;
  } else if (id == VitalsFeatureManager::bloodPressureTile) {
    auto cell = oc::dequeue<OverviewBpCollectionCell>(collectionView, "OverviewBpCollectionCell",
                                                      indexPath);
    oc::fillBloodPressure(*cell, disabled, *this);
    card = cell;
  } else if (id == VitalsFeatureManager::muscleFatTile) {
    auto cell = oc::dequeue<OverviewMuscleFatCollectionCell>(
        collectionView, "OverviewMuscleFatCollectionCell", indexPath);
    oc::fillMuscleFat(*cell, disabled, *this);
    card = cell;
  } else {
    // Also the way out for an item without an id, since an empty id equals none of the tile
    // constants.
    return nullptr;
  }
  // Every branch that reaches this point has matched the id against a constant, so it holds a
  // value. A blood pressure card, for example, gets tag 101.
  card->setTag(static_cast<int>(*id));
  // disabledLabel() is virtual, so this reaches the right label for each card class. It is done in
  // both states, as the label's visibility was already settled by the fill.
  card->disabledLabel()->setBackgroundColor(colorFromHexString("#ffffff", 1));
  return card;
}

}  // namespace vantaline
