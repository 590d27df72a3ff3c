#include "statemachine/BaseHasNullTransactionsState.h"

#include "statemachine/BaseRegion.h"
#include "statemachine/StateMachine.h"

namespace velmo {

std::shared_ptr<Transaction> BaseHasNullTransactionsState::setTransaction(
    GuardBlock guard,
    const std::shared_ptr<BaseState>& to,
    ActionBlock action,
    std::optional<std::string> name) {
  checkNotActive();
  auto transaction =
      Transaction::create(this, to.get(), std::move(action), std::move(guard), std::move(name));
  transactions_.push_back(transaction);
  return transaction;
}

void BaseHasNullTransactionsState::addNullTransactionTo(const std::shared_ptr<BaseState>& to,
                                                        ActionBlock action,
                                                        GuardBlock guard,
                                                        std::optional<std::string> name) {
  setTransaction(std::move(guard), to, std::move(action), std::move(name));
}

std::optional<TransactionList> BaseHasNullTransactionsState::getTransactionWithoutEvent() {
  for (const auto& transaction : transactions_) {
    if (!isEndState())
      return std::nullopt;
    if (auto list = transaction->getTransactions())
      return list;
  }
  return std::nullopt;
}

std::optional<PendingLists> BeginState::transferWithoutEvent() {
  auto list = getTransactionWithoutEvent();
  if (!list)
    return std::nullopt;
  return parentRegion()->changeStateWithTransactions(std::move(*list));
}

std::shared_ptr<JunctionPseudoState> JunctionPseudoState::create(
    const std::shared_ptr<BaseRegion>& region,
    std::optional<std::string> name) {
  BaseRegion& r = checkRegion(region);
  std::shared_ptr<JunctionPseudoState> vertex(new JunctionPseudoState(r, std::move(name)));
  storeIn(r, vertex);
  return vertex;
}

}  // namespace velmo
