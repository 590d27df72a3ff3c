#include "rewards/RewardsBalanceView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "data/CurrentUser.h"
#include "network/ErrorCodeTable.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "rewards/RewardsFormatting.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/CroatiaCurrencyChangeNotice.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace rewardsbalanceview {

constexpr const char* kScreen = "REWARDS_BALANCE_SCREEN";

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

}  // namespace rewardsbalanceview

RewardsBalanceView::RewardsBalanceView() : RewardsBalanceView(platform::ui::Rect()) {}

RewardsBalanceView::RewardsBalanceView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("redeemRewardsView", redeemRewardsView);
  declareOutlet("rewardsProgressGraph", rewardsProgressGraph);
  declareOutlet("pointsLabel", pointsLabel);
  declareOutlet("pendingPointsForNextMilestoneLabel", pendingPointsForNextMilestoneLabel);
  declareOutlet("pointsWorthLabel", pointsWorthLabel);
  declareOutlet("nextRewardsLabel", nextRewardsLabel);
  declareOutlet("nextMilestoneLabel", nextMilestoneLabel);
  declareOutlet("rewardsProgressBar", rewardsProgressBar);
  declareOutlet("constGraphContainerWidth", constGraphContainerWidth);
  declareOutlet("rewardsInstructionsView", rewardsInstructionsView);
  declareOutlet("pointsBalanceLabel", pointsBalanceLabel);
  declareOutlet("rewardsInstructionsLabel", rewardsInstructionsLabel);
  declareOutlet("leadingImageViewConstraint", leadingImageViewConstraint);
  declareOutlet("redeemViewCenterYConstraint", redeemViewCenterYConstraint);
  declareOutlet("redeemViewTopConstraint", redeemViewTopConstraint);
  declareOutlet("leftLabelForProgressBar", leftLabelForProgressBar);
  declareOutlet("rightLabelForProgressBar", rightLabelForProgressBar);
  declareOutlet("rewardBalanceTitle", rewardBalanceTitle);
  declareOutlet("redeemPointButton", redeemPointButton);
  declareOutlet("redeemPointsLabel", redeemPointsLabel);
  declareOutlet("rewardBalanceLabel", rewardBalanceLabel);
  declareOutlet("rewardsStarHeightConstraint", rewardsStarHeightConstraint);
  declareOutlet("rewardsInstructionsViewBottomConstraint", rewardsInstructionsViewBottomConstraint);
  declareOutlet("redeemRewardsViewBottomConstraint", redeemRewardsViewBottomConstraint);
  declareOutlet("progressViewBg", progressViewBg);
  declareAction("redeemRewardButtonAction:",
                [this](platform::Object*) { redeemRewardButtonAction(); });
  deviceScreenWidth = platform::ui::Screen::main().bounds().size.width;
  setUp();
}

void RewardsBalanceView::setUp() {
  auto content = loadViewFromNib(*this, "RewardsBalanceView");
  if (!content || !rewardsProgressGraph || !redeemRewardsView || !rewardsInstructionsView ||
      !constGraphContainerWidth || !redeemViewTopConstraint || !redeemViewCenterYConstraint ||
      !rewardsStarHeightConstraint || !leadingImageViewConstraint)
    throw platform::Exception("NSInternalInconsistencyException",
                              "RewardsBalanceView: the nib lacks an outlet");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  setupView();
  if (currentuser::isUserCountry("HR"))
    showCroatiaCurrencyChangeNotice();
}

void RewardsBalanceView::setupView() {
  redeemPointButton->setHidden(false);
  redeemPointButton->setTitle(localized("rewards_balance_redeem_points"));
  rewardsStarHeightConstraint->setConstant(50);
  constGraphContainerWidth->setConstant(rewardsbalanceview::isPad()
                                            ? 0.3 * platform::ui::Screen::main().bounds().size.width
                                            : 0.6 * deviceScreenWidth);
  redeemViewTopConstraint->setActive(true);
  redeemViewCenterYConstraint->setActive(false);
  for (const auto& shown : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           progressViewBg, nextRewardsLabel, pointsWorthLabel, leftLabelForProgressBar,
           rightLabelForProgressBar})
    if (shown)
      shown->setHidden(false);
  rewardBalanceTitle->setText(localized("rewards_balance_title"));
  rewardBalanceLabel->setText(localized("rewards_balance_title"));
  redeemPointsLabel->setText(localized("rewards_balance_redeem_points"));

  auto& ring = *rewardsProgressGraph;
  ring.minValue = 0;
  ring.maxValue = 100;
  ring.showsValueText = false;
  ring.innerRingColor = colorFromHexString("#E6CE07", 1);
  ring.outerRingColor = colorFromHexString("#ffffff", 1);
  if (rewardsbalanceview::isPad()) {
    ring.font = fontNamed("Lato-Regular", 55);
    ring.innerRingWidth = 20;
    ring.outerRingWidth = 15;
  } else {
    ring.font = fontNamed("Lato-Regular", 40);
    ring.innerRingWidth = 13.5;
    ring.outerRingWidth = 8.5;
  }
  ring.setNeedsDisplay();
  layoutIfNeeded();
}

void RewardsBalanceView::refresh() {
  WQAnalytics::shared().trackScreen(rewardsbalanceview::kScreen);
  if (UserProfileManager::isCloudFeatureEnabled())
    loadBalance();
}

void RewardsBalanceView::loadBalance() {
  auto screen = std::dynamic_pointer_cast<BaseViewController>(
      topViewController(keyWindowRootViewController()));
  if (!screen)
    return;
  screen->startLoadingIndicator();
  std::weak_ptr<platform::ui::View> weak = shared_from_this();
  viewModel->loadBalance([weak, screen](std::optional<RewardsBalanceInfo>,
                                        std::optional<platform::Dictionary> refused) {
    if (auto self = std::static_pointer_cast<RewardsBalanceView>(weak.lock()))
      self->handleBalanceResult(refused, screen);
    else
      platform::ui::ActivityIndicatorOverlay::hide(screen->view());
  });
}

void RewardsBalanceView::handleBalanceResult(const std::optional<platform::Dictionary>& refused,
                                             const std::shared_ptr<BaseViewController>& screen) {
  if (screen)
    platform::ui::ActivityIndicatorOverlay::hide(screen->view());
  if (!refused) {
    updateBalanceUI();
    return;
  }
  const platform::Value* code = refused->find("errorCode");
  if (refused->empty() || !code)
    return;
  if (!code->isString() || *code->asString() == "USER_BALANCE_RECORD_NOT_FOUND")
    return;
  if (screen)
    screen->showAlert(
        localizedServiceErrorMessage(*refused).value_or(localized("def_something_went_wrong")));
}

void RewardsBalanceView::updateBalanceUI() {
  const RewardsBalanceInfo& info = viewModel->dataSource;
  rewardsProgressGraph->startProgress(
      static_cast<double>(std::max<int64_t>(info.percentOfMilestoneReached, 0)), 1.0);
  pendingPointsForNextMilestoneLabel->setText(rewardsPointsText(info.pendingPointsForMilestone));
  nextMilestoneLabel->setText(Utilities::formatted(
      localized("rewards_balance_milestone"), {rewardsMoneyText(info.currency, info.cashValue)}));
  if (info.rewardsBalance < info.minimumPoints) {
    rewardsInstructionsView->setHidden(false);
    redeemRewardsView->setHidden(true);
    pointsBalanceLabel->setText(rewardsPointsText(info.rewardsBalance));
    rewardsInstructionsLabel->setText(Utilities::formatted(
        localized("rewards_balance_landing"), {rewardsPointsText(info.minimumPoints)}));
    return;
  }
  rewardsInstructionsView->setHidden(true);
  redeemRewardsView->setHidden(false);
  pointsLabel->setText(rewardsPointsText(info.rewardsBalance));
  pointsWorthLabel->setText(Utilities::formatted(
      localized("rewards_worth_label"),
      {rewardsCurrencySymbol(info.currency) + rewardsPointsText(info.pointsWorthValue)}));
  nextRewardsLabel->setText(Utilities::formatted(
      localized("rewards_milestone_message"), {rewardsPointsText(info.pendingPointsForMilestone),
                                               rewardsMoneyText(info.currency, info.cashValue)}));
  const float share = static_cast<float>(info.percentOfMilestoneReached) / 100.0f;
  rewardsProgressBar->setProgress(share, false);
  layoutIfNeeded();
  leadingImageViewConstraint->setConstant(rewardsProgressBar->frame().size.width *
                                          static_cast<double>(info.percentOfMilestoneReached) /
                                          100);
  // The bar runs from what the full gift cards are worth now to the worth one more card adds,
  // so its ends read on from "Worth ..." above it.
  const std::string symbol = rewardsCurrencySymbol(info.currency);
  leftLabelForProgressBar->setText(symbol + rewardsPointsText(info.pointsWorthValue));
  rightLabelForProgressBar->setText(symbol +
                                    rewardsPointsText(info.pointsWorthValue + info.cashValue));
  setNeedsLayout();
}

void RewardsBalanceView::redeemRewardButtonAction() {
  WQAnalytics::shared().trackAction("REWARDS_REDEEM_POINT_ACTION", rewardsbalanceview::kScreen, {});
  if (auto listener = delegate.lock())
    listener->didTapRedeemPoints();
}

void registerRewardsBalanceView() {
  platform::ui::ClassRegistry::shared().registerClass<RewardsBalanceView>("RewardsBalanceView");
}

}  // namespace vantaline
