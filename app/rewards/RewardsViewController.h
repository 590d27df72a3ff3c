// RewardsViewController: the rewards programme's screen (storyboard "Rewards"): a segmented
// control between the points balance (RewardsBalanceView) and the history (RewardsHistoryView),
// a help button for the programme's pages and, from the balance panel's redeem button, the redeem
// screen with the balance last loaded. Each appearance re-selects the segments last asked for
// (balance and earnings unless "goToRewardsWithSegmentIndex" asked for others), so the balance
// loads again; on a tablet the content spans the middle 67 % of the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "rewards/RewardsBalanceView.h"
#include "rewards/RewardsBenefitsViewController.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace vantaline {

class CustomSegmentedControl;
class RewardsHistoryView;

class RewardsViewController : public BaseViewController, public RewardsBalanceViewDelegate {
 public:
  RewardsViewController();
  ~RewardsViewController() override;

  std::shared_ptr<RewardsBalanceView> currentBalanceView;
  std::shared_ptr<RewardsHistoryView> historyView;
  std::shared_ptr<CustomSegmentedControl> rewardHistorySegment;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> rewadsHistorySegmentHeightConstraint;
  RewardsBenefitsPageViewModel viewModel;
  // The top control's segment (1 balance, 2 history), then the history's own.
  std::vector<int64_t> selectedIndexes{1, 1};

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void segmentValueChanged(CustomSegmentedControl& sender);
  void updateRewardsSegmentIndexes(const platform::Notification& notification);
  void needHelpAction() override;
  void didTapRedeemPoints() override;

 private:
  void applySelectedIndexes();
  // The earnings reload (forced) and the redemptions show their range.
  void refreshHistory();
};

void registerRewardsClasses();

}  // namespace vantaline
