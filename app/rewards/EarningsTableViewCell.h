// EarningsTableViewCell: one row of the earnings history, a RewardsEarningView panel filled from
// one EarningsInfo; its nib "EarningsTableViewCell". The row keeps no state of its own: every
// configure() applies the open or closed state from the list's record of open rows. The panel's
// two buttons go on to the list through EarningViewDelegate, the tapped button's tag the row.
// AppOpenedEarningsView: two labels and a height, no behaviour of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "rewards/HistoryRewardsEarnings.h"
#include "rewards/RewardsEarningView.h"

namespace vantaline {

class EarningViewDelegate {
 public:
  virtual ~EarningViewDelegate() = default;
  virtual void expandCollapseRow(platform::ui::Button& button) = 0;
  virtual void showWeeklyBonus(platform::ui::Button& button) = 0;
};

class EarningsTableViewCell : public platform::ui::TableViewCell, public RewardsViewDelegate {
 public:
  static constexpr const char* reuseIdentifier = "EarningsTableViewCell";
  // The panel's fixed part above its category list.
  static constexpr double panelHeightAboveList = 155;
  // The room around the panel in the row.
  static constexpr double rowMargins = 20;

  EarningsTableViewCell();

  std::shared_ptr<RewardsEarningView> rewardsView;
  std::shared_ptr<platform::ui::LayoutConstraint> rewardsViewHeightConstraint;
  std::weak_ptr<EarningViewDelegate> delegate;
  std::string defaultStringValue = "--";

  static void registerIn(platform::ui::TableView& table);
  // The row's height for a row of that many categories, open or closed.
  static double rowHeight(size_t categories, bool open);

  void awakeFromNib() override;
  void configure(const EarningsInfo& row,
                 platform::ui::IndexPath indexPath,
                 const std::vector<int>& expandedRows);
  void updateRewardsViewHeight();

  void didTapDropDownButton(platform::ui::Button& button) override;
  void didTapWeeklyEarningsButton(platform::ui::Button& button) override;

 private:
  void becomePanelsDelegate();
};

class AppOpenedEarningsView : public platform::ui::View {
 public:
  AppOpenedEarningsView();
  std::shared_ptr<platform::ui::Label> pointsTitleLabel;
  std::shared_ptr<platform::ui::Label> pointsLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
};

void registerEarningsTableViewCell();

}  // namespace vantaline
