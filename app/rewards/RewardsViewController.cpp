#include "rewards/RewardsViewController.h"

#include "analytics/WQAnalytics.h"
#include "network/ErrorCodeTable.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "rewards/HistoryRewardsEarningsView.h"
#include "rewards/HistoryRewardsRedemptionView.h"
#include "rewards/RedeemRewardsViewController.h"
#include "rewards/RewardsBenefitsPages.h"
#include "rewards/RewardsHistoryView.h"
#include "rewards/RewardsTableViewCell.h"
#include "screen/BaseNavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace rewardsscreen {

constexpr const char* kSegmentNotification = "goToRewardsWithSegmentIndex";

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

}  // namespace rewardsscreen

RewardsViewController::RewardsViewController() {
  declareOutlet("currentBalanceView", currentBalanceView);
  declareOutlet("historyView", historyView);
  declareOutlet("rewardHistorySegment", rewardHistorySegment);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("rewadsHistorySegmentHeightConstraint", rewadsHistorySegmentHeightConstraint);
  declareAction("segmentValueChanged:", [this](platform::Object* sender) {
    if (auto* control = dynamic_cast<CustomSegmentedControl*>(sender))
      segmentValueChanged(*control);
  });
}

RewardsViewController::~RewardsViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this,
                                                               rewardsscreen::kSegmentNotification);
}

void RewardsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  currentBalanceView->setHidden(false);
  historyView->setHidden(true);
  currentBalanceView->delegate = std::shared_ptr<RewardsBalanceViewDelegate>(
      shared_from_this(), static_cast<RewardsBalanceViewDelegate*>(this));
  view()->setBackgroundColor(colorFromHexString("#F8F2E0", 1));
  navigationItem().hidesBackButton = true;
  setRightBarButton(localized("def_how_to_earn_more"), "",
                    RightBarButtonType::rewardsNeedHelpAction, true);
  rewardHistorySegment->setOptions(localized("menu_rewards_title") + "|" +
                                   localized("menu_history_title"));
  rewardHistorySegment->updateView();
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, rewardsscreen::kSegmentNotification, platform::Value(), nullptr,
      [weak](const platform::Notification& notification) {
        if (auto self = std::static_pointer_cast<RewardsViewController>(weak.lock()))
          self->updateRewardsSegmentIndexes(notification);
      });
  if (!selectedIndexes.empty()) {
    rewardHistorySegment->setSelectedIndex(selectedIndexes.front());
    rewardHistorySegment->updateView();
  }
  rewardHistorySegment->setHidden(false);
  rewadsHistorySegmentHeightConstraint->setConstant(35);
}

void RewardsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  currentBalanceView->refresh();
  WQAnalytics::shared().trackScreen("REWARDS_HISTORY_SCREEN");
  refreshHistory();
  if (auto* navigation = navigationController())
    navigation->navigationBar()->isTranslucent = true;
  auto title = std::make_shared<platform::ui::Label>();
  title->setText(localized("menu_rewards_title"));
  title->setTextColor(colorFromHexString("#0A1F44", 1));
  title->setFont(fontNamed("Lato-Regular", 15));
  title->minimumScaleFactor = 0.4;
  title->adjustsFontSizeToFitWidth = true;
  navigationItem().titleView = title;
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
  applySelectedIndexes();
  showAllowCloudUploadsIfNeeded();
}

void RewardsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  if (!rewardsscreen::isPad())
    return;
  const double width = platform::ui::Screen::main().bounds().size.width;
  const double margin = (width - 0.67 * width) / 2;
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
  if (historyView && historyView->customSegmentSelectionView)
    historyView->customSegmentSelectionView->applySegmentStyle();
}

void RewardsViewController::applySelectedIndexes() {
  if (selectedIndexes.empty())
    return;
  rewardHistorySegment->setSelectedIndex(selectedIndexes.front());
  rewardHistorySegment->updateView();
  rewardHistorySegment->sendActions(platform::ui::ControlEvent::valueChanged);
  if (auto inner = historyView ? historyView->customSegmentSelectionView : nullptr) {
    inner->setSelectedIndex(selectedIndexes.back());
    inner->updateView();
    inner->sendActions(platform::ui::ControlEvent::valueChanged);
  }
}

void RewardsViewController::updateRewardsSegmentIndexes(
    const platform::Notification& notification) {
  const platform::Array* list = notification.object.asArray();
  if (!list)
    return;
  std::vector<int64_t> indexes;
  for (const platform::Value& value : *list) {
    if (!value.isInteger())
      return;
    indexes.push_back(value.longLongValue());
  }
  selectedIndexes = std::move(indexes);
  applySelectedIndexes();
}

void RewardsViewController::segmentValueChanged(CustomSegmentedControl& sender) {
  currentBalanceView->setHidden(true);
  historyView->setHidden(true);
  historyView->endDateEditing();
  if (sender.selectedSegmentIndex == 2) {
    historyView->setHidden(false);
    WQAnalytics::shared().trackScreen("REWARDS_HISTORY_SCREEN");
    refreshHistory();
  } else if (sender.selectedSegmentIndex == 1) {
    currentBalanceView->setHidden(false);
    currentBalanceView->refresh();
  }
}

void RewardsViewController::refreshHistory() {
  if (historyView->earningsView)
    historyView->earningsView->refreshEarnings(true);
  if (historyView->redemptionView)
    historyView->redemptionView->updateDateLabel();
}

void RewardsViewController::needHelpAction() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    const auto codes = loadErrorCodeTable();
    auto key = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    const std::string text = localized(key == codes.end() ? std::string() : key->second);
    if (std::dynamic_pointer_cast<RewardsViewController>(
            topViewController(keyWindowRootViewController())))
      showAlert(text);
    return;
  }
  auto help = platform::ui::Storyboard::named("RewardsBenefits")
                  ->instantiate<RewardsBenefitsViewController>("RewardsBenefitsViewController");
  if (!help)
    return;
  WQAnalytics::shared().trackAction("REWARDS_NEED_HELP_ACTION", "REWARDS_SCREEN", {});
  help->viewType = IntroductionViewType::rewardsBalance;
  help->viewModel->shouldShowHowToEarnMorePage = true;
  auto navigation = BaseNavigationController::make(help);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  if (auto* own = navigationController())
    own->present(navigation, true);
}

void RewardsViewController::didTapRedeemPoints() {
  auto redeem =
      platform::ui::Storyboard::named("Rewards")->instantiate<RedeemRewardsViewController>(
          "RedeemRewardsViewController");
  if (!redeem)
    return;
  const RewardsBalanceInfo& balance = currentBalanceView->viewModel->dataSource;
  auto info = std::make_shared<RewardsInfo>();
  info->rewardsBalance = balance.rewardsBalance;
  info->cashValue = balance.cashValue;
  info->minimumPoints = balance.minimumPoints;
  info->currency = balance.currency;
  redeem->viewModel->rewardsInfo = info;
  if (auto* navigation = navigationController())
    navigation->pushViewController(redeem, true);
}

void registerRewardsClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<RewardsViewController>("RewardsViewController");
  registry.registerClass<RedeemRewardsViewController>("RedeemRewardsViewController");
  registry.registerClass<RewardsBenefitsViewController>("RewardsBenefitsViewController");
  registerRewardsBenefitsPages();
  registerRewardsBalanceView();
  registerRewardsHistoryView();
  registerRewardsTableViewCell();
}

}  // namespace vantaline
