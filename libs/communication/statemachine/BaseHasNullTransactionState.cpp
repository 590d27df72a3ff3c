#include "statemachine/BaseHasNullTransactionState.h"

#include "platform/foundation/Error.h"
#include "statemachine/BaseRegion.h"
#include "statemachine/StateMachine.h"

namespace velmo {

std::shared_ptr<TransactionWithoutGuard> BaseHasNullTransactionState::setTransaction(
    const std::shared_ptr<BaseState>& to,
    ActionBlock action,
    std::optional<std::string> name) {
  checkNotActive();
  if (!to)
    throw platform::Exception("IllegalArgumentException",
                              "setNullTransaction's argument is illegal");
  transaction_ =
      TransactionWithoutGuard::create(this, to.get(), std::move(action), std::move(name));
  return transaction_;
}

void BaseHasNullTransactionState::setNullTransactionTo(const std::shared_ptr<BaseState>& to,
                                                       ActionBlock action,
                                                       std::optional<std::string> name) {
  setTransaction(to, std::move(action), std::move(name));
}

std::optional<TransactionList> BaseHasNullTransactionState::getTransactionWithoutEvent() {
  if (!transaction_)
    return std::nullopt;
  return transaction_->getTransactions();
}

std::shared_ptr<JunctionPseudoStateWithoutGuard> JunctionPseudoStateWithoutGuard::create(
    const std::shared_ptr<BaseRegion>& region,
    std::optional<std::string> name) {
  BaseRegion& r = checkRegion(region);
  std::shared_ptr<JunctionPseudoStateWithoutGuard> vertex(
      new JunctionPseudoStateWithoutGuard(r, std::move(name)));
  storeIn(r, vertex);
  return vertex;
}

}  // namespace velmo
