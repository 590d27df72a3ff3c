/*
 * Lets the user pick a number of gift cards, confirm the choice and send it as one order. The plus
 * and minus actions take the count from the label, let the view model move points between the
 * balance and the selection, and refresh the labels. The redeem button opens a confirmation alert,
 * whose positive button sends the order, and the answer ends in handleRedeemResult. orderState_
 * guards this path: it goes from choosing to sending, then to taken on success or back to choosing
 * on failure, and the count can change only while choosing.
 */
#include "rewards/RedeemRewardsViewController.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "network/ContentRequestTypes.h"
#include "network/ErrorCodeTable.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "rewards/RewardsFormatting.h"
#include "rewards/RewardsRequests.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace redeemrewards {

constexpr const char* kScreen = "REWARDS_REDEEM_SCREEN";
// Used twice: between the confirmation and the request, and between the success alert and leaving
// the screen.
constexpr double kPopUpDelay = 0.5;

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreen, {});
}

}  // namespace redeemrewards

// --- The view model

bool RedeemRewardsViewModel::addCard() {
  RewardsInfo& info = *rewardsInfo;
  int64_t count = 0;
  int64_t points = 0;
  // Every test comes before the first write, so a refused card leaves balance and count as they
  // were. With a balance of 1200 and 500 points per card, two cards fit and leave 200, and the
  // third is refused. The product is computed just for its overflow test, which keeps totalPoints
  // within range for the new count.
  if (info.minimumPoints <= 0 || info.rewardsBalance < info.minimumPoints ||
      __builtin_add_overflow(dollarFiveCardSelected, 1, &count) ||
      __builtin_mul_overflow(count, info.minimumPoints, &points))
    return false;
  info.rewardsBalance -= info.minimumPoints;
  dollarFiveCardSelected = count;
  return true;
}

// The reverse of addCard: a balance of 200 with 500 points per card becomes 700. The sum is tested
// for overflow before either value changes, so the two always move together.
bool RedeemRewardsViewModel::removeCard() {
  if (dollarFiveCardSelected <= 0)
    return false;
  int64_t balance = 0;
  if (__builtin_add_overflow(rewardsInfo->rewardsBalance, rewardsInfo->minimumPoints, &balance))
    return false;
  rewardsInfo->rewardsBalance = balance;
  --dollarFiveCardSelected;
  return true;
}

// An overflowing product gives 0, which updateTotals treats as nothing to redeem, so the redeem
// button stays off.
int64_t RedeemRewardsViewModel::totalPoints() const {
  int64_t total = 0;
  return __builtin_mul_overflow(dollarFiveCardSelected, rewardsInfo->minimumPoints, &total) ? 0
                                                                                            : total;
}

int64_t RedeemRewardsViewModel::totalCash() const {
  int64_t total = 0;
  return __builtin_mul_overflow(dollarFiveCardSelected, rewardsInfo->cashValue, &total) ? 0 : total;
}

platform::Dictionary RedeemRewardsViewModel::orderBody() const {
  platform::Array cards;
  // The body has no quantity field: three selected cards become three equal entries.
  for (int64_t card = 0; card < dollarFiveCardSelected; ++card)
    cards.push_back(platform::Dictionary{{"cash", rewardsInfo->cashValue},
                                         {"points", rewardsInfo->minimumPoints},
                                         {"currencyCode", rewardsInfo->currency}});
  // One instant serves both fields, so the offset is the one in force at the date sent, also
  // around a clock change. Rounding instead of cutting keeps the millisecond when the double lies
  // just below it.
  const platform::Date now = platform::Clock::now();
  return platform::Dictionary{
      {"cards", platform::Value(std::move(cards))},
      {"date", static_cast<int64_t>(std::llround(now.timeIntervalSince1970 * 1000.0))},
      {"timeZone", platform::TimeZone::current().secondsFromGMT(now)},
      {"app", "TDM"}};
}

// The body is built at this call, from the count held at that moment. The screen blocks changes to
// the count while it is sending, so this is the count that was confirmed.
void RedeemRewardsViewModel::redeem(ResponseCompletion completion) {
  sendRewardsRequest(RewardsRequestType(RewardsRequestType::Case::redeemRewards, orderBody()),
                     std::move(completion), performer);
}

// --- The screen

RedeemRewardsViewController::RedeemRewardsViewController() {
  declareOutlet("pointsCountLabel", pointsCountLabel);
  declareOutlet("redeemRewardsInstructionLabel", redeemRewardsInstructionLabel);
  declareOutlet("decrementFiveDollarButton", decrementFiveDollarButton);
  declareOutlet("incrementFiveDollarButton", incrementFiveDollarButton);
  declareOutlet("fiveDollarRewardCount", fiveDollarRewardCount);
  declareOutlet("redeemButton", redeemButton);
  declareOutlet("totalPointsToRedeemLabel", totalPointsToRedeemLabel);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("giftCardLabel", giftCardLabel);
  declareAction("decrementFiveDollarRewardCountAction:",
                [this](platform::Object*) { decrementFiveDollarRewardCountAction(); });
  declareAction("incrementFiveDollarRewardCountAction:",
                [this](platform::Object*) { incrementFiveDollarRewardCountAction(); });
  declareAction("redeemAction:", [this](platform::Object*) { redeemAction(); });
}

void RedeemRewardsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupView();
  view()->setBackgroundColor(colorFromHexString("#F8F2E0", 1));
}

void RedeemRewardsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  view()->setBackgroundColor(colorFromHexString("#F8F2E0", 1));
}

void RedeemRewardsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  view()->setBackgroundColor(colorFromHexString("#F8F2E0", 1));
}

void RedeemRewardsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  if (!redeemrewards::isPad())
    return;
  const double width = platform::ui::Screen::main().bounds().size.width;
  // The margin leaves 67 percent of the width: a width of 1000 gives (1000 - 670) / 2 = 165. Other
  // devices keep the constants they were loaded with.
  const double margin = (width - 0.67 * width) / 2;
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

void RedeemRewardsViewController::setupView() {
  navigationItem().title = localized("rewards_redeem_your_points");
  setBackButton();
  const RewardsInfo& info = *viewModel->rewardsInfo;
  pointsCountLabel->setText(rewardsPointsText(info.rewardsBalance));
  redeemRewardsInstructionLabel->setText(Utilities::formatted(
      localized("rewards_gift_point_message"),
      {rewardsPointsText(info.minimumPoints), rewardsMoneyText(info.currency, info.cashValue)}));
  // The label's own text is the starting count, so the minus button is turned off when it begins
  // at "0".
  if (fiveDollarRewardCount->text() == "0")
    enableMinus(false);
  updateTotals();
}

void RedeemRewardsViewController::enableMinus(bool enabled) {
  decrementFiveDollarButton->setEnabled(enabled);
  decrementFiveDollarButton->setAlpha(enabled ? 1 : 0.5);
}

// Brings the labels and the redeem button in line with the view model. Call it after each change
// of the selection or of orderState_. The balance shown is what remains after the selected cards
// are paid for.
void RedeemRewardsViewController::updateTotals() {
  const RewardsInfo& info = *viewModel->rewardsInfo;
  const int64_t total = viewModel->totalPoints();
  pointsCountLabel->setText(rewardsPointsText(info.rewardsBalance));
  if (total < 1) {
    totalPointsToRedeemLabel->setHidden(true);
    redeemButton->setEnabled(false);
    redeemButton->setAlpha(0.5);
  } else {
    totalPointsToRedeemLabel->setText(localized("rewards_total_points_to_redeem") +
                                      rewardsPointsText(total));
    totalPointsToRedeemLabel->setHidden(false);
    redeemButton->setEnabled(true);
    redeemButton->setAlpha(1);
  }
  // Has to come after the block above, which enables the button for a total of 1 or more without
  // looking at the order state.
  if (orderState_ != OrderState::choosing) {
    redeemButton->setEnabled(false);
    redeemButton->setAlpha(0.5);
  }
  giftCardLabel->setText(rewardsMoneyText(info.currency, info.cashValue));
}

void RedeemRewardsViewController::decrementFiveDollarRewardCountAction() {
  const std::string text = fiveDollarRewardCount->text();
  if (text.empty() || orderState_ != OrderState::choosing)
    return;
  redeemrewards::track("REWARDS_REDEEM_GIFT_MINUS_ACTION");
  const int64_t count = platform::Value(text).longLongValue();
  // The label holds the count, so it is copied into the view model before removeCard works on it.
  viewModel->dollarFiveCardSelected = count;
  if (count > 0 && viewModel->removeCard()) {
    fiveDollarRewardCount->setText(std::to_string(viewModel->dollarFiveCardSelected));
    updateTotals();
    // count is the value before the removal, so 1 means that no card is left.
    if (count == 1)
      enableMinus(false);
    return;
  }
  if (count <= 0)
    enableMinus(false);
}

void RedeemRewardsViewController::incrementFiveDollarRewardCountAction() {
  const std::string text = fiveDollarRewardCount->text();
  if (text.empty() || orderState_ != OrderState::choosing)
    return;
  const int64_t count = platform::Value(text).longLongValue();
  const RewardsInfo& info = *viewModel->rewardsInfo;
  // The same limits that addCard checks, tested here before the label's count is copied into the
  // view model.
  if (info.rewardsBalance < info.minimumPoints || info.minimumPoints <= 0)
    return;
  viewModel->dollarFiveCardSelected = count;
  if (!viewModel->addCard())
    return;
  // Tracked only once a card was really added, unlike the minus action, which is tracked before
  // the attempt.
  redeemrewards::track("REWARDS_REDEEM_GIFT_PLUS_ACTION");
  updateTotals();
  fiveDollarRewardCount->setText(std::to_string(viewModel->dollarFiveCardSelected));
  enableMinus(true);
}

std::shared_ptr<CustomAlertViewActionDelegate> RedeemRewardsViewController::asAlertDelegate() {
  // The aliasing constructor shares the controller's reference count while pointing at its
  // delegate base, so no second owner is created. The controller must already be held by a shared
  // pointer.
  return std::shared_ptr<CustomAlertViewActionDelegate>(
      shared_from_this(), static_cast<CustomAlertViewActionDelegate*>(this));
}

void RedeemRewardsViewController::showPopUp(int tag,
                                            const std::string& message,
                                            const std::string& positiveTitle,
                                            const std::string& negativeTitle) {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  // The tag is how the button callbacks tell the confirmation from the success alert, since both
  // report to this controller.
  alert->setTag(tag);
  alert->delegate = asAlertDelegate();
  alert->configure(message, positiveTitle, negativeTitle,
                   negativeTitle.empty() ? CustomAlertButtons::positiveOnly
                                         : CustomAlertButtons::positiveAndDestructive);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void RedeemRewardsViewController::redeemAction() {
  redeemrewards::track("REWARDS_REDEEM_ACTION");
  if (orderState_ != OrderState::choosing)
    return;
  // The message names the account's email address, so without a stored profile no confirmation
  // opens and nothing can be sent.
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return;
  const RewardsInfo& info = *viewModel->rewardsInfo;
  showPopUp(confirmationTag,
            Utilities::formatted(
                localized("reward_redeem_success_message"),
                {rewardsMoneyText(info.currency, viewModel->totalCash()), profile->emailAddress()}),
            localized("def_confirm"), localized("def_cancel"));
  WQAnalytics::shared().trackScreen("REWARDS_GIFT_CARD_POP_UP_SCREEN");
}

void RedeemRewardsViewController::popAfterDelay() {
  // Held weakly: if the screen is gone before the delay ends, nothing is popped.
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  platform::DispatchQueue::main()->asyncAfter(redeemrewards::kPopUpDelay, [weak] {
    auto self = weak.lock();
    if (auto* navigation = self ? self->navigationController() : nullptr)
      navigation->popViewController(true);
  });
}

void RedeemRewardsViewController::positiveButtonActionInView(CustomAlertView& alert) {
  // Any tag other than the confirmation's is handled as the success alert, so a new kind of alert
  // needs its own branch before this one.
  if (alert.tag() != confirmationTag) {
    redeemrewards::track("CUSTOM_ALERT_REDEEM_SUCCESS_OK_ACTION");
    popAfterDelay();
    return;
  }
  if (orderState_ != OrderState::choosing)
    return;
  // Set before the delay starts, so a second confirmation during the wait or the request returns
  // above and one order is sent. updateTotals then turns the redeem button off.
  orderState_ = OrderState::sending;
  updateTotals();
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  platform::DispatchQueue::main()->asyncAfter(redeemrewards::kPopUpDelay, [weak] {
    auto self = std::static_pointer_cast<RedeemRewardsViewController>(weak.lock());
    if (!self)
      return;
    self->startLoadingIndicator();
    // The completion holds the screen weakly too, so a late answer to a closed screen is dropped.
    self->viewModel->redeem([weak](const platform::Dictionary& answer) {
      if (auto screen = std::static_pointer_cast<RedeemRewardsViewController>(weak.lock()))
        screen->handleRedeemResult(answer);
    });
  });
}

// Cancelling the confirmation changes nothing: the order state is still choosing and the selected
// cards remain.
void RedeemRewardsViewController::closeButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() == successTag)
    popAfterDelay();
}

void RedeemRewardsViewController::handleRedeemResult(const platform::Dictionary& answer) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = answer["success"];
  // Only a real boolean true counts as success; an empty answer, a missing key or a value of
  // another type takes the failure path.
  if (!answer.empty() && success.isBool() && success.boolValue()) {
    // Nothing leads back from taken to choosing, so the cards and the redeem button stay locked
    // until the screen is popped.
    orderState_ = OrderState::taken;
    showPopUp(successTag, localized("rewards_redeemed_successfully"), localized("def_ok"), "");
    return;
  }
  // The state must change before updateTotals, which would otherwise leave the redeem button off.
  // Count and balance are kept, so the same order can be tried again.
  orderState_ = OrderState::choosing;
  updateTotals();
  // Without a message for this answer no alert is shown; the re-enabled button is then the only
  // sign.
  if (auto message = localizedServiceErrorMessage(answer))
    showAlert(*message);
}

}  // namespace vantaline
