// RewardsBenefitsViewController: the rewards programme's introduction and help pages (storyboard
// "RewardsBenefits"), as far as the rewards screen opens it: in the balance mode, straight on the
// page of how to earn more. The pages themselves are not built yet: the scene is a plain one whose
// back button closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/BaseViewController.h"

namespace vantaline {

enum class IntroductionViewType { initial, rewardsBalance };

// What the introduction's pages share.
class RewardsBenefitsPageViewModel {
 public:
  std::string rewardsBenefitUnderstandingInfoMessage;
  std::string rewardsBenefitUnderstandingPoint;
  std::string rewardsBenefitUnderstandingCashSymbol;
  std::string rewardsBenefitUnderstandingCashValue;
  // The expanded row of the category table; -1 for none.
  int64_t expandedCellIndex = -1;
  // Once loaded, the pages open on the one of how to earn more.
  bool shouldShowHowToEarnMorePage = false;
};

class RewardsBenefitsViewController : public BaseViewController {
 public:
  IntroductionViewType viewType = IntroductionViewType::initial;
  std::shared_ptr<RewardsBenefitsPageViewModel> viewModel =
      std::make_shared<RewardsBenefitsPageViewModel>();
  // The segments the rewards screen opens on afterwards.
  std::vector<int64_t> selectedIndexes{1, 1};

  void viewDidLoad() override;
  // Back in its own stack, else closes the presented pages.
  void backAction() override;
};

}  // namespace vantaline
