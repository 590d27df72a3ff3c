// The rewards balance as the app shows it: RewardsBalanceInfo (the points held, one milestone's
// points and worth, the currency, and what the app derives from them), the view model that reads
// the "/rewards-balance" answer into it, and RewardsInfo, the balance the rewards screen hands to
// the redeem screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "network/RequestPerformer.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct RewardsBalanceInfo {
  int64_t rewardsBalance = 0;
  // The worth of one milestone, in whole units of the currency.
  int64_t cashValue = 0;
  // The points of one milestone: also the price of one gift card.
  int64_t minimumPoints = 0;
  std::string currency;
  int64_t pendingPointsForMilestone = 0;
  // The worth of the full milestones reached.
  int64_t pointsWorthValue = 0;
  int64_t percentOfMilestoneReached = 0;
  friend bool operator==(const RewardsBalanceInfo&, const RewardsBalanceInfo&) = default;
};

// Shared by reference: the redeem screen lowers rewardsBalance as cards are chosen.
class RewardsInfo {
 public:
  int64_t rewardsBalance = 0;
  int64_t cashValue = 0;
  int64_t minimumPoints = 0;
  std::string currency;
};

class RewardsBalanceViewModel : public std::enable_shared_from_this<RewardsBalanceViewModel> {
 public:
  // The value or, refused, the whole answer.
  using Completion =
      std::function<void(std::optional<RewardsBalanceInfo>, std::optional<platform::Dictionary>)>;

  // The last balance read; the empty value before the first.
  RewardsBalanceInfo dataSource;
  // Sends the balance requests; WebService::create() when none is set.
  std::shared_ptr<RequestPerformer> performer;

  // Reads an answer: "success" the Bool true, a "data" object with whole numbers "balance" and,
  // in its "rewardsCalculation" object, "cashValue" and "points" (not 0), and a text "currency"
  // (the empty text when missing). The milestone values come from a division toward zero of the
  // balance by the points. Any other answer, and one whose worth would not fit in 64 bits, is
  // refused: the completion gets the whole answer and dataSource stays as it was.
  void parseBalance(const platform::Dictionary& response, const Completion& completion);
  // GET "/rewards-balance"; the answer goes to parseBalance, then to the completion (not called
  // when the view model has gone meanwhile). Held by a shared pointer.
  void loadBalance(Completion completion);
};

}  // namespace vantaline
