// HistoryRewardsRedemptionView: the redemption tab of the rewards history: one row per redemption
// of the range shown (RedemptionTableViewCell: the day, the points redeemed, the cash value; one
// row of dashes without any), the range as a label, and a calendar button that opens the range
// panel (CustomReadingsDateSelectionView) in place of the list. Its content is the nib
// "HistoryRewardsRedemptionView"; the data comes from its HistoryRewardsRedemptionViewModel,
// fetched only while the rewards screen is the screen on top. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "rewards/HistoryRewardsRedemption.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomReadingsDateSelectionView;

class RedemptionTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "RedemptionTableViewCell";
  RedemptionTableViewCell();
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Label> pointsRedeemedLabel;
  std::shared_ptr<platform::ui::Label> pointsRedeemedValueLabel;
  std::shared_ptr<platform::ui::Label> cashLabel;
  std::shared_ptr<platform::ui::Label> cashValueLabel;
  std::shared_ptr<platform::ui::View> containerView;

  void awakeFromNib() override;
  // The date, the points grouped as in "en-GB" when above 0 (else as they stand), the currency
  // symbol and the cash value.
  void configure(const RedemptionInfo& row);
};

class HistoryRewardsRedemptionView : public platform::ui::View,
                                     public platform::ui::TableViewDataSource {
 public:
  HistoryRewardsRedemptionView();
  explicit HistoryRewardsRedemptionView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Button> calenderButton;
  std::shared_ptr<platform::ui::TableView> rewardsHistoryRedemptionTableView;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<CustomReadingsDateSelectionView> dateSelectionView;
  const std::shared_ptr<HistoryRewardsRedemptionViewModel> viewModel =
      std::make_shared<HistoryRewardsRedemptionViewModel>();

  // Back to the list; fetches when forced or when the range changed since the last fetch.
  void showRedemptionHistory(bool forceReload);
  void updateDateLabel();
  void calenderButtonClicked(platform::ui::Button& button);

  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;

  void layoutSubviews() override;

 private:
  void setUpView();
  void wire();
  void fetch();
  void setAction(platform::Date start, platform::Date end);
  void cancelAction();
  void showList(bool show);
  bool wired_ = false;
};

void registerHistoryRewardsRedemptionView();

}  // namespace vantaline
