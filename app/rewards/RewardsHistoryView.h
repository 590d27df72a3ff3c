// RewardsHistoryView: the history half of the rewards screen, its content the nib
// "RewardsHistoryView": a segmented control (earnings 1, redemptions 2) over the earnings list and
// the redemption list; at most one list shows, the one the control chose, and choosing it loads it.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace vantaline {

class CustomSegmentedControl;
class HistoryRewardsEarningsView;
class HistoryRewardsRedemptionView;

class RewardsHistoryView : public platform::ui::View {
 public:
  RewardsHistoryView();
  explicit RewardsHistoryView(platform::ui::Rect frame);

  std::shared_ptr<CustomSegmentedControl> customSegmentSelectionView;
  std::shared_ptr<HistoryRewardsEarningsView> earningsView;
  std::shared_ptr<HistoryRewardsRedemptionView> redemptionView;

  void segmentValueChanged(CustomSegmentedControl& sender);
  // Ends editing in both lists' range panels (closing any keyboard or picker).
  void endDateEditing();

 private:
  void setUpView();
};

void registerRewardsHistoryView();

}  // namespace vantaline
