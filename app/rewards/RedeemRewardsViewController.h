// The redeem screen (storyboard "Rewards"): the user turns points into gift cards, each one
// milestone of points worth one milestone's money. Minus and plus choose how many (plus only while
// the balance left holds another milestone), the points left and the total follow, and the order
// goes to the web service once the user confirms the amount and the e-mail address it is sent to.
// A refused order shows its error and keeps the choice; a placed one ends with a message, after
// which the screen closes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "network/RequestPerformer.h"
#include "rewards/RewardsBalance.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace vantaline {

class RedeemRewardsViewModel {
 public:
  // The gift cards chosen.
  int64_t dollarFiveCardSelected = 0;
  // The balance handed over; rewardsBalance is what is left after the chosen cards.
  std::shared_ptr<RewardsInfo> rewardsInfo = std::make_shared<RewardsInfo>();
  // Sends the order; WebService::create() when none is set.
  std::shared_ptr<RequestPerformer> performer;

  // One more card: false (nothing changed) when the balance left holds no further milestone, the
  // milestone has no points, or the count or its points would not fit in 64 bits.
  bool addCard();
  // One card fewer: false at none.
  bool removeCard();
  // The points of the chosen cards; 0 when they would not fit in 64 bits.
  int64_t totalPoints() const;
  // The worth of the chosen cards; 0 when it would not fit in 64 bits.
  int64_t totalCash() const;
  // The order's body: one card per chosen card ("cash", "points", "currencyCode"), the time in
  // milliseconds, the device zone's offset in seconds and "app" "TDM".
  platform::Dictionary orderBody() const;
  // POST "/rewards-gc-generate"; the answer goes to the completion as it is.
  void redeem(ResponseCompletion completion);
};

class RedeemRewardsViewController : public BaseViewController,
                                    public CustomAlertViewActionDelegate {
 public:
  static constexpr int confirmationTag = 101;
  static constexpr int successTag = 102;

  RedeemRewardsViewController();

  std::shared_ptr<platform::ui::Label> pointsCountLabel;
  std::shared_ptr<platform::ui::Label> redeemRewardsInstructionLabel;
  std::shared_ptr<platform::ui::Button> decrementFiveDollarButton;
  std::shared_ptr<platform::ui::Button> incrementFiveDollarButton;
  std::shared_ptr<platform::ui::Label> fiveDollarRewardCount;
  std::shared_ptr<platform::ui::Button> redeemButton;
  std::shared_ptr<platform::ui::Label> totalPointsToRedeemLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::Label> giftCardLabel;
  std::shared_ptr<RedeemRewardsViewModel> viewModel = std::make_shared<RedeemRewardsViewModel>();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void decrementFiveDollarRewardCountAction();
  void incrementFiveDollarRewardCountAction();
  void redeemAction();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  void handleRedeemResult(const platform::Dictionary& answer);

 private:
  void setupView();
  void updateTotals();
  void enableMinus(bool enabled);
  std::shared_ptr<CustomAlertViewActionDelegate> asAlertDelegate();
  void showPopUp(int tag,
                 const std::string& message,
                 const std::string& positiveTitle,
                 const std::string& negativeTitle);
  void popAfterDelay();

  // A confirmed order is on its way or was taken: the choice is spent and cannot be ordered or
  // changed again from this screen; a refused order gives it back.
  enum class OrderState { choosing, sending, taken };
  OrderState orderState_ = OrderState::choosing;
};

}  // namespace vantaline
