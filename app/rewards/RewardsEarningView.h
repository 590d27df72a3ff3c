// RewardsEarningView: the panel of one row of the earnings history: the row's date and total, the
// monthly bonus line, a ring with the share of the obtainable points earned, the weekly bonus
// button and a drop-down that opens the row's category list (RewardsTableViewCell rows). Its
// content is the nib "RewardsEarningView". The host (EarningsTableViewCell) fills the texts, the
// ring, the buttons' tags and the open state; the panel sets its captions and lists the
// categories while its list height is not 0.
#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "rewards/RewardInfo.h"
#include "ui/PlatformUiForward.h"

namespace platform::ui {
class ProgressRingView;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class RewardsViewDelegate {
 public:
  virtual ~RewardsViewDelegate() = default;
  // After the panel changed its list height, before the button's selected state flips.
  virtual void didTapDropDownButton(platform::ui::Button& button) = 0;
  virtual void didTapWeeklyEarningsButton(platform::ui::Button& button) = 0;
};

class RewardsEarningView : public platform::ui::View,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate {
 public:
  static constexpr double phoneRowHeight = 91;
  static constexpr double padRowHeight = 120;
  static constexpr double sectionFooterHeight = 10;

  RewardsEarningView();
  explicit RewardsEarningView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::TableView> rewardsTableView;
  std::shared_ptr<platform::ui::LayoutConstraint> rewardsTableViewHeightConstraint;
  std::shared_ptr<platform::ui::Button> dropDownButton;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Label> totalPointsValueLabel;
  std::shared_ptr<platform::ui::StackView> monthlyBonusView;
  std::shared_ptr<platform::ui::ProgressRingView> circularProgressView;
  std::shared_ptr<platform::ui::Label> monthlyBonusLabel;
  std::shared_ptr<platform::ui::Button> weeklyEarningsButton;
  std::weak_ptr<RewardsViewDelegate> delegate;
  std::shared_ptr<platform::ui::Label> bonusPointsLabel;
  std::shared_ptr<platform::ui::Label> totalPointLabel;
  EarningRewardsViewModel viewModel;

  // Lists the category rows again (the panel is the list's data source from its first reload).
  void reloadList();
  // Open while the list's height is not 0.
  bool isOpen() const;
  // 91 points a row on a phone, 120 on other devices.
  static double rowHeight();
  // The open list's height: a row height for each category row.
  double expandedTableHeight() const;

  void dropDownButtonClicked(platform::ui::Button& button);
  void weeklyEarningButtonAction(platform::ui::Button& button);

  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 0; }
  double heightForFooterInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override;

 private:
  void setupView();
  bool tableReady_ = false;
};

void registerRewardsEarningView();

}  // namespace vantaline
