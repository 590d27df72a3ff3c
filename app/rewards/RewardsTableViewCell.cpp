#include "rewards/RewardsTableViewCell.h"

#include <cstdlib>

#include "platform/foundation/Value.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Storyboard.h"
#include "rewards/RewardsFormatting.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {

RewardsTableViewCell::RewardsTableViewCell() {
  declareOutlet("categoryDiscView", categoryDiscView);
  declareOutlet("categoryImageView", categoryImageView);
  declareOutlet("categoryName", categoryName);
  declareOutlet("percentageValueLabel", percentageValueLabel);
  declareOutlet("progressView", progressView);
  declareOutlet("timesMeasuredLabel", timesMeasuredLabel);
  declareOutlet("pointsEarnedLabel", pointsEarnedLabel);
}

std::shared_ptr<RewardsTableViewCell> RewardsTableViewCell::fromNib() {
  return std::dynamic_pointer_cast<RewardsTableViewCell>(
      platform::ui::Storyboard::nibNamed(reuseIdentifier)
          ->instantiateNib(reuseIdentifier, nullptr));
}

void RewardsTableViewCell::configure(const RewardInfo& row) {
  if (row.category.empty())
    return;
  const auto& item = row.rewardHistoryItem;
  if (timesMeasuredLabel)
    timesMeasuredLabel->setText(
        item ? Utilities::formatted(localized(item->progressTrackedName), {row.timesMeasured})
             : row.timesMeasured);
  const std::string points = row.points == defaultStringValue
                                 ? defaultStringValue
                                 : rewardsPointsText(platform::Value(row.points).longLongValue());
  if (pointsEarnedLabel)
    pointsEarnedLabel->setText(
        Utilities::formatted(localized("rewards_value_points_earned"), {points}));
  if (percentageValueLabel)
    percentageValueLabel->setText(row.percentage);
  if (progressView)
    progressView->setProgress(rewardsLeadingNumber(row.percentage) / 100, false);
  if (!item) {
    if (categoryName)
      categoryName->setText(row.category);
    return;
  }
  if (progressView) {
    progressView->progressTintColor = colorFromHexString(item->color, 1);
    progressView->trackTintColor = colorFromHexString(item->color, 0.3);
    progressView->setNeedsLayout();
  }
  if (categoryName)
    categoryName->setText(item->categoryName.empty() ? item->id : localized(item->categoryName));
  // The category's white picture stands on a disc of the category's colour.
  if (categoryImageView)
    categoryImageView->setImage(platform::ui::imageNamed(item->image));
  if (categoryDiscView)
    categoryDiscView->setBackgroundColor(colorFromHexString(item->color, 1));
}

void registerRewardsTableViewCell() {
  platform::ui::ClassRegistry::shared().registerClass<RewardsTableViewCell>(
      RewardsTableViewCell::reuseIdentifier);
}

}  // namespace vantaline
