#include "rewards/RewardsHistoryView.h"

#include "history/CustomReadingsDateSelectionView.h"
#include "platform/ui/ClassRegistry.h"
#include "rewards/EarningsTableViewCell.h"
#include "rewards/HistoryRewardsEarningsView.h"
#include "rewards/HistoryRewardsRedemptionView.h"
#include "rewards/RewardEarningPopupView.h"
#include "rewards/RewardsEarningView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

RewardsHistoryView::RewardsHistoryView() : RewardsHistoryView(platform::ui::Rect()) {}

RewardsHistoryView::RewardsHistoryView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("customSegmentSelectionView", customSegmentSelectionView);
  declareOutlet("earningsView", earningsView);
  declareOutlet("redemptionView", redemptionView);
  declareAction("segmentValueChanged:", [this](platform::Object* sender) {
    if (auto* control = dynamic_cast<CustomSegmentedControl*>(sender))
      segmentValueChanged(*control);
  });
  setUpView();
}

void RewardsHistoryView::setUpView() {
  auto content = loadViewFromNib(*this, "RewardsHistoryView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (customSegmentSelectionView) {
    customSegmentSelectionView->setOptions(localized("history_earnings") + "|" +
                                           localized("history_redemption"));
    customSegmentSelectionView->updateView();
  }
}

void RewardsHistoryView::endDateEditing() {
  if (earningsView && earningsView->dateSelectionView)
    earningsView->dateSelectionView->endEditing(true);
  if (redemptionView && redemptionView->dateSelectionView)
    redemptionView->dateSelectionView->endEditing(true);
}

void RewardsHistoryView::segmentValueChanged(CustomSegmentedControl& sender) {
  if (earningsView)
    earningsView->setHidden(true);
  if (redemptionView)
    redemptionView->setHidden(true);
  endDateEditing();
  if (sender.selectedSegmentIndex == 2 && redemptionView) {
    redemptionView->setHidden(false);
    redemptionView->showRedemptionHistory(true);
  } else if (sender.selectedSegmentIndex == 1 && earningsView) {
    earningsView->setHidden(false);
    earningsView->refreshEarnings(true);
  }
}

void registerRewardsHistoryView() {
  platform::ui::ClassRegistry::shared().registerClass<RewardsHistoryView>("RewardsHistoryView");
  registerRewardsEarningView();
  registerEarningsTableViewCell();
  registerRewardEarningPopupView();
  registerHistoryRewardsEarningsView();
  registerHistoryRewardsRedemptionView();
}

}  // namespace vantaline
