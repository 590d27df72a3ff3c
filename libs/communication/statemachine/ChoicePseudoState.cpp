/*
 * Holds a condition with two outgoing transitions and picks one of them when the vertex is
 * entered. setTransaction() fills the three fields, and both setTransactionWithConditionalBranch()
 * forms pass on to it. At run time transferWithoutEvent() lets getTransactionWithoutEvent() choose
 * the branch and hands the resulting list to the parent region to carry out.
 */
#include "statemachine/ChoicePseudoState.h"

#include "platform/foundation/Error.h"
#include "statemachine/BaseRegion.h"
#include "statemachine/StateMachine.h"

namespace velmo {

std::shared_ptr<ChoicePseudoState> ChoicePseudoState::create(
    const std::shared_ptr<BaseRegion>& region,
    std::optional<std::string> name) {
  BaseRegion& r = checkRegion(region);
  std::shared_ptr<ChoicePseudoState> vertex(new ChoicePseudoState(r, std::move(name)));
  storeIn(r, vertex);
  return vertex;
}

std::vector<std::shared_ptr<TransactionWithoutGuard>> ChoicePseudoState::setTransaction(
    GuardBlock condition,
    const std::shared_ptr<BaseState>& positiveTo,
    ActionBlock positiveAction,
    std::optional<std::string> positiveName,
    const std::shared_ptr<BaseState>& negativeTo,
    ActionBlock negativeAction,
    std::optional<std::string> negativeName) {
  checkNotActive();
  if (!positiveTo || !negativeTo)
    throw platform::Exception("illegalArgumentException", "illegalArgumentException");
  // Both transitions are built before a field is changed, because create() can throw, for example
  // for a target that is a guarded junction. After a throw the earlier condition and branches are
  // still in place.
  auto positive = TransactionWithoutGuard::create(this, positiveTo.get(), std::move(positiveAction),
                                                  std::move(positiveName));
  auto negative = TransactionWithoutGuard::create(this, negativeTo.get(), std::move(negativeAction),
                                                  std::move(negativeName));
  conditionalBranch_ = std::move(condition);
  positive_ = positive;
  negative_ = negative;
  return {positive, negative};
}

void ChoicePseudoState::setTransactionWithConditionalBranch(
    GuardBlock condition,
    const std::shared_ptr<BaseState>& positiveTo,
    ActionBlock positiveAction,
    std::optional<std::string> positiveName,
    const std::shared_ptr<BaseState>& negativeTo,
    ActionBlock negativeAction,
    std::optional<std::string> negativeName) {
  setTransaction(std::move(condition), positiveTo, std::move(positiveAction),
                 std::move(positiveName), negativeTo, std::move(negativeAction),
                 std::move(negativeName));
}

void ChoicePseudoState::setTransactionWithConditionalBranch(
    GuardBlock condition,
    const std::shared_ptr<BaseState>& positiveTo,
    ActionBlock positiveAction,
    const std::shared_ptr<BaseState>& negativeTo,
    ActionBlock negativeAction) {
  setTransaction(std::move(condition), positiveTo, std::move(positiveAction), std::nullopt,
                 negativeTo, std::move(negativeAction), std::nullopt);
}

std::optional<TransactionList> ChoicePseudoState::getTransactionWithoutEvent() {
  // The condition is called afresh on each query, so its answer follows the argument of the event
  // being handled.
  bool positive = conditionalBranch_ && (*conditionalBranch_)(rootStateMachine()->eventArg());
  const auto& branch = positive ? positive_ : negative_;
  if (!branch)
    return std::nullopt;
  // The choice is final: when the chosen branch leads into a junction with nothing enabled, or has
  // a false guard added later by addGuard(), the result is none and the other branch is not tried.
  return branch->getTransactions();
}

std::optional<PendingLists> ChoicePseudoState::transferWithoutEvent() {
  auto list = getTransactionWithoutEvent();
  if (!list)
    return std::nullopt;
  return parentRegion()->changeStateWithTransactions(std::move(*list));
}

}  // namespace velmo
