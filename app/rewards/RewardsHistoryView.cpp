#include "rewards/RewardsHistoryView.h"

#include "platform/ui/ClassRegistry.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

RewardsHistoryView::RewardsHistoryView() : RewardsHistoryView(platform::ui::Rect()) {}

RewardsHistoryView::RewardsHistoryView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("customSegmentSelectionView", customSegmentSelectionView);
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

void RewardsHistoryView::segmentValueChanged(CustomSegmentedControl&) {
  endDateEditing();
}

void RewardsHistoryView::refreshEarnings(bool) {}

void RewardsHistoryView::updateRedemptionDateLabel() {}

void RewardsHistoryView::endDateEditing() {}

void registerRewardsHistoryView() {
  platform::ui::ClassRegistry::shared().registerClass<RewardsHistoryView>("RewardsHistoryView");
}

}  // namespace vantaline
