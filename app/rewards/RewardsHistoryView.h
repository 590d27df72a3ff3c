// RewardsHistoryView: the history half of the rewards screen, its content the nib
// "RewardsHistoryView": a segmented control between the earnings and the redemptions. The lists
// themselves are not shown yet; the rewards screen's calls into them do nothing.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace vantaline {

class CustomSegmentedControl;

class RewardsHistoryView : public platform::ui::View {
 public:
  RewardsHistoryView();
  explicit RewardsHistoryView(platform::ui::Rect frame);

  std::shared_ptr<CustomSegmentedControl> customSegmentSelectionView;

  void segmentValueChanged(CustomSegmentedControl& sender);
  // Reloads the earnings list (forced).
  void refreshEarnings(bool force);
  // Shows the redemption list's period.
  void updateRedemptionDateLabel();
  // Closes any keyboard or picker of the two lists' period panels.
  void endDateEditing();

 private:
  void setUpView();
};

void registerRewardsHistoryView();

}  // namespace vantaline
