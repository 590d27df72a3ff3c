// ChoicePseudoState: a dynamic two-way branch. When a transition enters it, its condition is called
// with the current event argument and the positive (true) or negative (false or no condition)
// branch is taken at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "statemachine/BaseState.h"

namespace velmo {

class ChoicePseudoState : public BaseState {
 public:
  static std::shared_ptr<ChoicePseudoState> create(const std::shared_ptr<BaseRegion>& region,
                                                   std::optional<std::string> name = std::nullopt);

  const std::shared_ptr<TransactionWithoutGuard>& positive() const { return positive_; }
  const std::shared_ptr<TransactionWithoutGuard>& negative() const { return negative_; }
  const GuardBlock& conditionalBranch() const { return conditionalBranch_; }

  // Sets the condition and both branches; returns [positive, negative]. Throws
  // "illegalArgumentException" when a target is missing, "IllegalStateException" once the machine
  // is active.
  std::vector<std::shared_ptr<TransactionWithoutGuard>> setTransaction(
      GuardBlock condition,
      const std::shared_ptr<BaseState>& positiveTo,
      ActionBlock positiveAction,
      std::optional<std::string> positiveName,
      const std::shared_ptr<BaseState>& negativeTo,
      ActionBlock negativeAction,
      std::optional<std::string> negativeName);
  void setTransactionWithConditionalBranch(GuardBlock condition,
                                           const std::shared_ptr<BaseState>& positiveTo,
                                           ActionBlock positiveAction,
                                           std::optional<std::string> positiveName,
                                           const std::shared_ptr<BaseState>& negativeTo,
                                           ActionBlock negativeAction,
                                           std::optional<std::string> negativeName);
  void setTransactionWithConditionalBranch(GuardBlock condition,
                                           const std::shared_ptr<BaseState>& positiveTo,
                                           ActionBlock positiveAction,
                                           const std::shared_ptr<BaseState>& negativeTo,
                                           ActionBlock negativeAction);

 private:
  using BaseState::BaseState;
  std::optional<TransactionList> getTransactionWithoutEvent() override;
  std::optional<PendingLists> transferWithoutEvent() override;

  std::shared_ptr<TransactionWithoutGuard> positive_;
  std::shared_ptr<TransactionWithoutGuard> negative_;
  GuardBlock conditionalBranch_;
};

}  // namespace velmo
