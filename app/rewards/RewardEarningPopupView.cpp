#include "rewards/RewardEarningPopupView.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "rewards/RewardsFormatting.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace earningpopup {

template <class Cell>
void registerNibCell(platform::ui::TableView& table) {
  table.registerCell(Cell::reuseIdentifier, [] {
    return std::dynamic_pointer_cast<Cell>(platform::ui::Storyboard::nibNamed(Cell::reuseIdentifier)
                                               ->instantiateNib(Cell::reuseIdentifier, nullptr));
  });
}

}  // namespace earningpopup

RewardEarningPopupCell::RewardEarningPopupCell() {
  declareOutlet("weeklyPointLabel", weeklyPointLabel);
  declareOutlet("weeklyHeaderlabel", weeklyHeaderlabel);
}

void RewardEarningPopupCell::configure(const RewardsPointsData& row) {
  if (weeklyPointLabel)
    weeklyPointLabel->setText(rewardsPointsText(row.points) + " " + localized("rewards_points"));
  if (weeklyHeaderlabel)
    weeklyHeaderlabel->setText(localized("historical_insights_week_of_label") + " " + row.title);
}

RewardEarningOneTimeTableViewCell::RewardEarningOneTimeTableViewCell() {
  declareOutlet("activityLabel", activityLabel);
  declareOutlet("pointsEarnedValueLabel", pointsEarnedValueLabel);
}

void RewardEarningOneTimeTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  layoutIfNeeded();
}

void RewardEarningOneTimeTableViewCell::configure(const RewardsPointsData& row) {
  if (activityLabel)
    activityLabel->setText(localized(row.title));
  if (pointsEarnedValueLabel)
    pointsEarnedValueLabel->setText(rewardsPointsText(row.points) + "/" +
                                    rewardsPointsText(row.maxPoints));
}

std::shared_ptr<RewardEarningPopupView> RewardEarningPopupView::create() {
  auto view = std::make_shared<RewardEarningPopupView>();
  if (view->earningsTableView) {
    view->earningsTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(view));
    view->earningsTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(view));
  }
  return view;
}

RewardEarningPopupView::RewardEarningPopupView() : MessageView(platform::ui::Rect(0, 0, 335, 300)) {
  declareOutlet("pointsHeaderLabel", pointsHeaderLabel);
  declareOutlet("tableViewHeightConstarint", tableViewHeightConstarint);
  declareOutlet("earningsTableView", earningsTableView);
  declareOutlet("headerLabel", headerLabel);
  declareOutlet("tableViewBottomConstraint", tableViewBottomConstraint);
  declareAction("closeButtonAction:", [this](platform::Object*) { closeButtonAction(); });
  setupView();
}

double RewardEarningPopupView::minimumRowHeight() {
  return mainScreenIsPhone() ? minTableRowHeightiPhone : minTableRowHeightiPad;
}

void RewardEarningPopupView::setupView() {
  auto content = loadViewFromNib(*this, "RewardEarningPopupView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  registerCells();
  popupConfig.position = platform::ui::MessagePosition::center;
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.dimColor = colorFromHexString("#21223A", 1);
  popupConfig.dimAlpha = 0.7;
  popupConfig.dimTapHides = false;
  popupConfig.tapToHide = false;
  popupConfig.swipeToHide = false;
  if (earningsTableView)
    earningsTableView->rowHeight = minimumRowHeight();
  if (pointsHeaderLabel)
    pointsHeaderLabel->setText(localized("rewards_points_earned"));
}

void RewardEarningPopupView::registerCells() {
  if (!earningsTableView)
    return;
  earningpopup::registerNibCell<RewardEarningPopupCell>(*earningsTableView);
  earningpopup::registerNibCell<RewardEarningOneTimeTableViewCell>(*earningsTableView);
}

void RewardEarningPopupView::configureView() {
  const auto& group = viewModel.model;
  const bool weekly = group.type == OneTimeAndWeeklyRewardsInfoType::Weekly;
  if (headerLabel)
    headerLabel->setText(group.title);
  if (earningsTableView)
    earningsTableView->separatorColor =
        weekly ? std::optional(colorFromHexString(dashColor, 1)) : std::nullopt;
  if (tableViewHeightConstarint)
    tableViewHeightConstarint->setConstant(
        std::min(platform::ui::Screen::main().bounds().size.height - minViewHeight,
                 minimumRowHeight() * static_cast<double>(group.points.size())));
  if (earningsTableView)
    earningsTableView->reloadData();
  if (pointsHeaderLabel)
    pointsHeaderLabel->setHidden(weekly || group.points.empty());
  if (group.points.empty() && tableViewBottomConstraint)
    tableViewBottomConstraint->setConstant(0);
  // The pop-up is as high as its content: the title area, the list and the space below it.
  if (earningsTableView && tableViewHeightConstarint && tableViewBottomConstraint) {
    auto f = frame();
    f.size.height = earningsTableView->frame().origin.y + tableViewHeightConstarint->constant() +
                    tableViewBottomConstraint->constant();
    setFrame(f);
  }
  setNeedsLayout();
}

void RewardEarningPopupView::closeButtonAction() {
  platform::ui::MessagePresenter::shared().hide();
}

int RewardEarningPopupView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.model.points.size());
}

std::shared_ptr<platform::ui::TableViewCell> RewardEarningPopupView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  const auto row = static_cast<size_t>(indexPath.row);
  if (row >= viewModel.model.points.size())
    return std::make_shared<platform::ui::TableViewCell>();
  const RewardsPointsData& data = viewModel.model.points[row];
  if (viewModel.model.type == OneTimeAndWeeklyRewardsInfoType::Weekly) {
    if (auto cell = std::dynamic_pointer_cast<RewardEarningPopupCell>(
            table.dequeueReusableCell(RewardEarningPopupCell::reuseIdentifier, indexPath))) {
      cell->configure(data);
      return cell;
    }
  } else if (auto cell = std::dynamic_pointer_cast<RewardEarningOneTimeTableViewCell>(
                 table.dequeueReusableCell(RewardEarningOneTimeTableViewCell::reuseIdentifier,
                                           indexPath))) {
    cell->configure(data);
    return cell;
  }
  return std::make_shared<platform::ui::TableViewCell>();
}

double RewardEarningPopupView::heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) {
  return minimumRowHeight();
}

std::shared_ptr<platform::ui::View> RewardEarningPopupView::viewForFooterInSection(
    platform::ui::TableView&,
    int) {
  return std::make_shared<platform::ui::View>();
}

void registerRewardEarningPopupView() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<RewardEarningPopupCell>(RewardEarningPopupCell::reuseIdentifier);
  registry.registerClass<RewardEarningOneTimeTableViewCell>(
      RewardEarningOneTimeTableViewCell::reuseIdentifier);
}

}  // namespace vantaline
