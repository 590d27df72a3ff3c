#include "rewards/RewardsEarningView.h"

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/StackView.h"
#include "rewards/RewardsTableViewCell.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

RewardsEarningView::RewardsEarningView() : RewardsEarningView(platform::ui::Rect(0, 0, 343, 155)) {}

RewardsEarningView::RewardsEarningView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("rewardsTableView", rewardsTableView);
  declareOutlet("rewardsTableViewHeightConstraint", rewardsTableViewHeightConstraint);
  declareOutlet("dropDownButton", dropDownButton);
  declareOutlet("dateLabel", dateLabel);
  declareOutlet("totalPointsValueLabel", totalPointsValueLabel);
  declareOutlet("monthlyBonusView", monthlyBonusView);
  declareOutlet("circularProgressView", circularProgressView);
  declareOutlet("monthlyBonusLabel", monthlyBonusLabel);
  declareOutlet("weeklyEarningsButton", weeklyEarningsButton);
  declareOutlet("bonusPointsLabel", bonusPointsLabel);
  declareOutlet("totalPointLabel", totalPointLabel);
  declareAction("dropDownButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      dropDownButtonClicked(*button);
  });
  declareAction("weeklyEarningButtonAction:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      weeklyEarningButtonAction(*button);
  });
  setupView();
}

void RewardsEarningView::setupView() {
  auto content = loadViewFromNib(*this, "RewardsEarningView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (dateLabel)
    dateLabel->setText(yesterdayDateString(appLocalizedLanguage()));
  if (rewardsTableViewHeightConstraint)
    rewardsTableViewHeightConstraint->setConstant(0);
  if (rewardsTableView) {
    rewardsTableView->registerCell(RewardsTableViewCell::reuseIdentifier,
                                   [] { return RewardsTableViewCell::fromNib(); });
    rewardsTableView->tableFooterView = std::make_shared<platform::ui::View>();
    rewardsTableView->allowsSelection = false;
  }
  if (bonusPointsLabel)
    bonusPointsLabel->setText(localized("rewards_bonus_points_label"));
  if (totalPointLabel)
    totalPointLabel->setText(localized("total_points_label"));
  if (weeklyEarningsButton)
    weeklyEarningsButton->setTitle(localized("rewards_weekly_bonus_earnings_label"));
}

void RewardsEarningView::reloadList() {
  if (!rewardsTableView)
    return;
  // The list's data source is the panel, which is owned only once it is made.
  if (!tableReady_ && !weak_from_this().expired()) {
    tableReady_ = true;
    auto self = std::static_pointer_cast<RewardsEarningView>(shared_from_this());
    rewardsTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
    rewardsTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  }
  rewardsTableView->reloadData();
}

bool RewardsEarningView::isOpen() const {
  return rewardsTableViewHeightConstraint && rewardsTableViewHeightConstraint->constant() != 0;
}

double RewardsEarningView::rowHeight() {
  return mainScreenIsPhone() ? phoneRowHeight : padRowHeight;
}

double RewardsEarningView::expandedTableHeight() const {
  return rowHeight() * static_cast<double>(viewModel.dataSource.size());
}

void RewardsEarningView::dropDownButtonClicked(platform::ui::Button& button) {
  WQAnalytics::shared().trackAction("REWARDS_EXPAND_AND_COLLAPSE_ACTION", "REWARDS_HISTORY_SCREEN",
                                    {});
  if (rewardsTableViewHeightConstraint) {
    if (button.isSelected()) {
      rewardsTableViewHeightConstraint->setConstant(0);
    } else {
      rewardsTableViewHeightConstraint->setConstant(expandedTableHeight());
      reloadList();
    }
  }
  if (auto host = delegate.lock())
    host->didTapDropDownButton(button);
  button.setSelected(!button.isSelected());
}

void RewardsEarningView::weeklyEarningButtonAction(platform::ui::Button& button) {
  if (auto host = delegate.lock())
    host->didTapWeeklyEarningsButton(button);
}

int RewardsEarningView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return isOpen() ? static_cast<int>(viewModel.dataSource.size()) : 0;
}

std::shared_ptr<platform::ui::TableViewCell> RewardsEarningView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<RewardsTableViewCell>(
      table.dequeueReusableCell(RewardsTableViewCell::reuseIdentifier, indexPath));
  const auto row = static_cast<size_t>(indexPath.row);
  if (!cell || row >= viewModel.dataSource.size())
    return std::make_shared<platform::ui::TableViewCell>();
  cell->configure(viewModel.dataSource[row]);
  return cell;
}

double RewardsEarningView::heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) {
  return rowHeight();
}

double RewardsEarningView::heightForFooterInSection(platform::ui::TableView&, int) {
  return sectionFooterHeight;
}

std::shared_ptr<platform::ui::View> RewardsEarningView::viewForFooterInSection(
    platform::ui::TableView&,
    int) {
  auto footer = std::make_shared<platform::ui::View>();
  footer->setBackgroundColor(platform::graphics::Color::whiteColor());
  return footer;
}

void registerRewardsEarningView() {
  platform::ui::ClassRegistry::shared().registerClass<RewardsEarningView>("RewardsEarningView");
}

}  // namespace vantaline
