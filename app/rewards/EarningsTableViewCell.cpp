/*
 * Shows one EarningsInfo in a reusable table row and keeps three heights in step: the category
 * list's, the panel's around it and the whole row's. Waking from the nib sets the border and the
 * panel's delegate; configure() then writes the texts, tags and list height, from which
 * updateRewardsViewHeight() derives the panel's height. Cells are reused, so whatever depends on
 * the row is set again for each row, in both directions. Taps come in from the panel and go out
 * through the weak delegate, which finds the row by the button's tag.
 */
#include "rewards/EarningsTableViewCell.h"

#include <algorithm>
#include <cstdlib>

#include "base/AppLanguage.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "rewards/RewardsFormatting.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/WQFonts.h"

namespace vantaline {

EarningsTableViewCell::EarningsTableViewCell() {
  declareOutlet("rewardsView", rewardsView);
  declareOutlet("rewardsViewHeightConstraint", rewardsViewHeightConstraint);
}

void EarningsTableViewCell::registerIn(platform::ui::TableView& table) {
  table.registerCell(reuseIdentifier, [] {
    return std::dynamic_pointer_cast<EarningsTableViewCell>(
        platform::ui::Storyboard::nibNamed(reuseIdentifier)
            ->instantiateNib(reuseIdentifier, nullptr));
  });
}

// Needs no cell, so it repeats the sum the constraints make and must stay equal to it: a closed
// row is 0 + 155 + 20 = 175, and an open one adds one list row height per category.
double EarningsTableViewCell::rowHeight(size_t categories, bool open) {
  const double list = open ? RewardsEarningView::rowHeight() * static_cast<double>(categories) : 0;
  return list + panelHeightAboveList + rowMargins;
}

void EarningsTableViewCell::becomePanelsDelegate() {
  // shared_from_this() throws while no shared pointer owns the cell, hence the expired() test.
  // configure() calls this again, so a cell not yet owned when it woke still gets its taps.
  if (rewardsView && !weak_from_this().expired())
    rewardsView->delegate = std::static_pointer_cast<EarningsTableViewCell>(shared_from_this());
}

void EarningsTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  becomePanelsDelegate();
  if (!rewardsView)
    return;
  updateRewardsViewHeight();
  rewardsView->layer()->borderWidth = 1;
  rewardsView->layer()->borderColor = colorFromHexString("#B0BECC", 1);
}

void EarningsTableViewCell::configure(const EarningsInfo& row,
                                      platform::ui::IndexPath indexPath,
                                      const std::vector<int>& expandedRows) {
  if (!rewardsView)
    return;
  becomePanelsDelegate();
  auto& panel = *rewardsView;
  const std::string language = appLocalizedLanguage();
  if (panel.dateLabel)
    panel.dateLabel->setText(reformatDateString(
        formatDate(row.measuredTime, static_cast<int>(row.timeZone), language, false), language,
        false, false, false, false));
  if (panel.monthlyBonusView)
    panel.monthlyBonusView->setHidden(row.earningType == HistoryType::daily);
  if (panel.totalPointsValueLabel) {
    std::string total = row.totalPoints;
    // "120" of "200" reads "120/200". The placeholder row leaves maxPoints empty, but its total is
    // "--", so no lone slash is added.
    if (row.totalPoints != defaultStringValue && row.maxPoints != defaultStringValue)
      total += "/" + row.maxPoints;
    panel.totalPointsValueLabel->setText(total);
  }
  if (panel.weeklyEarningsButton)
    panel.weeklyEarningsButton->setTag(indexPath.row);
  if (panel.monthlyBonusLabel) {
    const std::string bonus =
        rewardsPointsOverMaximumText(row.monthlyBonusEarnedPoints, row.monthlyBonusMaxPoints);
    panel.monthlyBonusLabel->setText(bonus == "0" ? defaultStringValue : bonus);
  }
  // No bonus, or no week to list (a month without data): no button that opens an empty list.
  if (panel.weeklyEarningsButton)
    panel.weeklyEarningsButton->setHidden(row.monthlyBonusEarnedPoints == "0" ||
                                          row.weeklyRewardData.points.empty());
  if (panel.circularProgressView) {
    panel.circularProgressView->setValue(rewardsLeadingNumber(row.percentage));
    panel.circularProgressView->font = fontNamed("Lato-Bold", 28);
    panel.circularProgressView->setNeedsDisplay();
  }
  panel.viewModel.dataSource = row.rewards;
  if (panel.dropDownButton)
    panel.dropDownButton->setTag(indexPath.row);
  // Open rows are recorded by row index, so a reused cell takes the state of the row it now shows.
  const bool open =
      std::find(expandedRows.begin(), expandedRows.end(), indexPath.row) != expandedRows.end();
  if (panel.dropDownButton)
    panel.dropDownButton->setImage(platform::ui::imageNamed(open ? "UpArrow" : "DownArrow"));
  if (panel.rewardsTableViewHeightConstraint)
    panel.rewardsTableViewHeightConstraint->setConstant(
        open ? RewardsEarningView::rowHeight() * static_cast<double>(row.rewards.size()) : 0);
  // Reads the list constraint set just above, so it has to come after it.
  updateRewardsViewHeight();
  panel.reloadList();
}

void EarningsTableViewCell::updateRewardsViewHeight() {
  // With any of the three unset the height stays as it is; a closed list (0) gives 155.
  if (rewardsView && rewardsView->rewardsTableViewHeightConstraint && rewardsViewHeightConstraint)
    rewardsViewHeightConstraint->setConstant(
        rewardsView->rewardsTableViewHeightConstraint->constant() + panelHeightAboveList);
}

void EarningsTableViewCell::didTapDropDownButton(platform::ui::Button& button) {
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  // Queued before the list is told but, for a tap on the main thread, run only after this handler
  // returns, so it reads the list height left by expandCollapseRow(). The weak pointer lets a cell
  // gone by then be skipped.
  platform::DispatchQueue::main()->async([weak] {
    if (auto self = std::static_pointer_cast<EarningsTableViewCell>(weak.lock()))
      self->updateRewardsViewHeight();
  });
  if (auto list = delegate.lock())
    list->expandCollapseRow(button);
}

void EarningsTableViewCell::didTapWeeklyEarningsButton(platform::ui::Button& button) {
  // The delegate is held weakly: once the list is gone a tap does nothing.
  if (auto list = delegate.lock())
    list->showWeeklyBonus(button);
}

AppOpenedEarningsView::AppOpenedEarningsView() {
  declareOutlet("pointsTitleLabel", pointsTitleLabel);
  declareOutlet("pointsLabel", pointsLabel);
  declareOutlet("heightConstraint", heightConstraint);
}

void registerEarningsTableViewCell() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<EarningsTableViewCell>(EarningsTableViewCell::reuseIdentifier);
  registry.registerClass<AppOpenedEarningsView>("AppOpenedEarningsView");
}

}  // namespace vantaline
