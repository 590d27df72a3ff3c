// RewardsBalanceView: the balance half of the rewards screen, its content the nib
// "RewardsBalanceView". Each refresh loads the balance (for a user who keeps data in the cloud)
// under the loading overlay of the screen on top, and shows it as a ring filled to the progress
// through the current milestone, the points still missing and what the milestone is worth; below
// the price of one gift card an explanation of what the first redemption needs, from it on the
// worth of the full milestones, a bar up to one milestone's worth and the redeem button, which
// the delegate (the rewards screen) answers. A failed load keeps what the panel shows; a user
// without a balance yet is told nothing.
#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "rewards/RewardsBalance.h"
#include "ui/PlatformUiForward.h"

namespace platform::ui {
class ProgressRingView;
class ProgressView;
class LayoutConstraint;
class ImageView;
}  // namespace platform::ui

namespace vantaline {

class BaseViewController;

class RewardsBalanceViewDelegate {
 public:
  virtual ~RewardsBalanceViewDelegate() = default;
  virtual void didTapRedeemPoints() = 0;
};

class RewardsBalanceView : public platform::ui::View {
 public:
  RewardsBalanceView();
  explicit RewardsBalanceView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> redeemRewardsView;
  std::shared_ptr<platform::ui::ProgressRingView> rewardsProgressGraph;
  std::shared_ptr<platform::ui::Label> pointsLabel;
  std::shared_ptr<platform::ui::Label> pendingPointsForNextMilestoneLabel;
  std::shared_ptr<platform::ui::Label> pointsWorthLabel;
  std::shared_ptr<platform::ui::Label> nextRewardsLabel;
  std::shared_ptr<platform::ui::Label> nextMilestoneLabel;
  std::shared_ptr<platform::ui::ProgressView> rewardsProgressBar;
  std::shared_ptr<platform::ui::LayoutConstraint> constGraphContainerWidth;
  std::shared_ptr<platform::ui::View> rewardsInstructionsView;
  std::shared_ptr<platform::ui::Label> pointsBalanceLabel;
  std::shared_ptr<platform::ui::Label> rewardsInstructionsLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> leadingImageViewConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> redeemViewCenterYConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> redeemViewTopConstraint;
  std::shared_ptr<platform::ui::Label> leftLabelForProgressBar;
  std::shared_ptr<platform::ui::Label> rightLabelForProgressBar;
  std::shared_ptr<platform::ui::Label> rewardBalanceTitle;
  std::shared_ptr<platform::ui::Button> redeemPointButton;
  std::shared_ptr<platform::ui::Label> redeemPointsLabel;
  std::shared_ptr<platform::ui::Label> rewardBalanceLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> rewardsStarHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> rewardsInstructionsViewBottomConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> redeemRewardsViewBottomConstraint;
  double deviceScreenWidth = 0;
  std::weak_ptr<RewardsBalanceViewDelegate> delegate;
  std::shared_ptr<platform::ui::View> progressViewBg;
  std::shared_ptr<RewardsBalanceViewModel> viewModel = std::make_shared<RewardsBalanceViewModel>();

  // Records the balance screen view and, for a cloud user, loads the balance.
  void refresh();
  void loadBalance();
  // Stops the overlay on the screen; shows the balance, or tells the user of a refusal.
  void handleBalanceResult(const std::optional<platform::Dictionary>& refused,
                           const std::shared_ptr<BaseViewController>& screen);
  void updateBalanceUI();
  void redeemRewardButtonAction();

 private:
  void setUp();
  void setupView();
};

void registerRewardsBalanceView();

}  // namespace vantaline
