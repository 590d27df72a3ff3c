// The daily overview's cards: one collection cell per vital, each loaded from the nib named after
// its class. Every card has a framed background (`backView`: border 2, corner radius 8, clear
// background once awoken) and a label shown over the values while the vital is switched off.
// The overview fills them (Overview::configuredCell); a card's class and nib must agree, and a
// missing outlet is a programming error. Main thread.
#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/dashboard/SystolicDiastolicLabel.h"

namespace vantaline {

class OverviewCardCell : public platform::ui::CollectionViewCell {
 public:
  OverviewCardCell();
  // Clear backgrounds, the back view's border of 2 and corner radius 8.
  void awakeFromNib() override;
  // The border of the framed background in that colour (alpha 1).
  void setBorderColor(const char* hex);
  // The label shown over the values of a switched-off vital.
  virtual std::shared_ptr<platform::ui::Label> disabledLabel() const = 0;

  std::shared_ptr<platform::ui::View> backView;

 protected:
  // Throws when an outlet the nib must connect is missing.
  static void require(bool connected, const char* cell);
};

class OverviewBpCollectionCell : public OverviewCardCell {
 public:
  OverviewBpCollectionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override { return disableBpLabel; }

  std::shared_ptr<DefaultLabel> bpTitleLabel;
  std::shared_ptr<SystolicDiastolicLabel> systolicLabel;
  std::shared_ptr<SystolicDiastolicLabel> diastolicLabel;
  std::shared_ptr<platform::ui::ImageView> imageHeart;
  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<platform::ui::ImageView> imagePulse;
  std::shared_ptr<DefaultLabel> disableBpLabel;
};

class OverviewWeightWithBodyCompositionCell : public OverviewCardCell {
 public:
  OverviewWeightWithBodyCompositionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override { return disableWeightLabel; }

  std::shared_ptr<DefaultLabel> VisceralFatLevelValueLabel;
  std::shared_ptr<DefaultLabel> skeletalMusclePercentage;
  std::shared_ptr<DefaultLabel> bodyFatPercentageLabel;
  std::shared_ptr<DefaultLabel> restingMetabolismValueLabel;
  std::shared_ptr<DefaultLabel> bmiValueLabel;
  std::shared_ptr<DefaultLabel> weightValue;
  std::shared_ptr<DefaultLabel> restingMetabolismTitleLabel;
  std::shared_ptr<DefaultLabel> bmiTitleLabel;
  std::shared_ptr<platform::ui::ImageView> imageWeight;
  std::shared_ptr<DefaultLabel> disableWeightLabel;
  std::shared_ptr<platform::ui::StackView> bcmReadingStackView;
  std::shared_ptr<platform::ui::LayoutConstraint> weightValueHeightConstraints;
  std::shared_ptr<platform::ui::Label> disableRestingMetabolismLabel;
  std::shared_ptr<platform::ui::Label> disableBmiLabel;
};

// The cards whose own screens belong to the sleep, activity and weight dashboards: the outlets
// the overview fills.
class OverviewSleepCollectionCell : public OverviewCardCell {
 public:
  OverviewSleepCollectionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override { return disableSleepLabel; }

  std::shared_ptr<DefaultLabel> disableSleepLabel;
  std::shared_ptr<platform::ui::ImageView> imageSleep;
  std::shared_ptr<platform::ui::Label> sleepTimeHoursValueLabel;
};

class OverviewActivityCollectionCell : public OverviewCardCell {
 public:
  OverviewActivityCollectionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override {
    return disableActivityLabel;
  }

  std::shared_ptr<DefaultLabel> activityTitleLabel;
  std::shared_ptr<DefaultLabel> disableActivityLabel;
  std::shared_ptr<platform::ui::ImageView> imageWalk;
  std::shared_ptr<platform::ui::ImageView> imageCalories;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<platform::ui::Label> stepsWalkedValueLabel;
  std::shared_ptr<platform::ui::Label> caloriesBurnedValueLabel;
};

class OverviewWeightCollectionCell : public OverviewCardCell {
 public:
  OverviewWeightCollectionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override { return disableWeightLabel; }

  std::shared_ptr<DefaultLabel> disableWeightLabel;
  std::shared_ptr<platform::ui::ImageView> imageWeight;
  std::shared_ptr<platform::ui::Label> weightValueLabel;
};

class OverviewWeightWithoutMuscleBodyCompositionCell : public OverviewCardCell {
 public:
  // The weight value's height while readings show; half of it while the tile is switched off.
  static constexpr double overviewWeightValueHeight = 32.0;

  OverviewWeightWithoutMuscleBodyCompositionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override { return disableWeightLabel; }

  std::shared_ptr<DefaultLabel> disableWeightLabel;
  std::shared_ptr<platform::ui::ImageView> imageWeight;
  std::shared_ptr<platform::ui::Label> weightValue;
  std::shared_ptr<platform::ui::Label> bmiValueLabel;
  std::shared_ptr<platform::ui::Label> bmiTitleLabel;
  std::shared_ptr<platform::ui::Label> restingMetabolismValueLabel;
  std::shared_ptr<platform::ui::View> disableBmiView;
  std::shared_ptr<platform::ui::LayoutConstraint> weightValueHeightConstraints;
};

class OverviewMuscleFatCollectionCell : public OverviewCardCell {
 public:
  OverviewMuscleFatCollectionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override {
    return disableMuscleAndFatLabel;
  }

  std::shared_ptr<platform::ui::ImageView> imageMuscleFat;
  std::shared_ptr<platform::ui::Label> bodyFatPercentageTitleLabel;
  std::shared_ptr<platform::ui::Label> VisceralFatTitleLabel;
  std::shared_ptr<platform::ui::Label> bodyFatPercentageValueLabel;
  std::shared_ptr<platform::ui::Label> skeletalMesclePercentageValueLabel;
  std::shared_ptr<platform::ui::Label> VisceralFatLevelValueLabel;
  std::shared_ptr<platform::ui::Label> disableBodyFatPercentageLabel;
  std::shared_ptr<platform::ui::Label> disableVisceralFatLabel;
  std::shared_ptr<DefaultLabel> disableMuscleAndFatLabel;
};

// Registered with the others; the overview shows no card of these kinds.
class OverviewWeightBMICollectionCell : public OverviewCardCell {
 public:
  OverviewWeightBMICollectionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override { return disableWeightLabel; }
  std::shared_ptr<DefaultLabel> disableWeightLabel;
};

class OverviewSleepWithBodyCompositionCell : public OverviewCardCell {
 public:
  OverviewSleepWithBodyCompositionCell();
  std::shared_ptr<platform::ui::Label> disabledLabel() const override { return disableSleepLabel; }
  std::shared_ptr<platform::ui::Label> sleepTimeHoursValueLabel;
  std::shared_ptr<platform::ui::Label> totalSleepTimeLabel;
  std::shared_ptr<DefaultLabel> disableSleepLabel;
  std::shared_ptr<platform::ui::ImageView> imageSleep;
};

// Registers the nine card classes and the overview's views with the class registry.
void registerOverviewClasses();

}  // namespace vantaline
