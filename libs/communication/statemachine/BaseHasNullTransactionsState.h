// BaseHasNullTransactionsState: a vertex with an ordered list of transitions without event (the
// completion transitions of a state, the branches of a junction). The first enabled one, in the
// order they were added, is taken, and only while the vertex is at its end.
// BeginState is the initial pseudo state every region creates for itself; JunctionPseudoState is a
// static conditional branch that a compound transition passes through.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "statemachine/BaseState.h"

namespace velmo {

class BaseHasNullTransactionsState : public BaseState {
 public:
  const std::vector<std::shared_ptr<Transaction>>& transactions() const { return transactions_; }

  // Appends a transition without event (guard and action may be missing; no target makes it
  // internal). Throws "IllegalStateException" once the machine is active.
  std::shared_ptr<Transaction> setTransaction(GuardBlock guard,
                                              const std::shared_ptr<BaseState>& to,
                                              ActionBlock action,
                                              std::optional<std::string> name);
  void addNullTransactionTo(const std::shared_ptr<BaseState>& to,
                            ActionBlock action,
                            GuardBlock guard,
                            std::optional<std::string> name);

 protected:
  using BaseState::BaseState;
  std::optional<TransactionList> getTransactionWithoutEvent() override;

 private:
  friend class BaseRegion;
  std::vector<std::shared_ptr<Transaction>> transactions_;
};

class BeginState : public BaseHasNullTransactionsState {
 private:
  friend class BaseRegion;
  using BaseHasNullTransactionsState::BaseHasNullTransactionsState;
  std::optional<PendingLists> transferWithoutEvent() override;
  bool chainsTransitions() const override { return true; }
};

class JunctionPseudoState : public BaseHasNullTransactionsState {
 public:
  static std::shared_ptr<JunctionPseudoState> create(
      const std::shared_ptr<BaseRegion>& region,
      std::optional<std::string> name = std::nullopt);

 private:
  using BaseHasNullTransactionsState::BaseHasNullTransactionsState;
  bool chainsTransitions() const override { return true; }
};

}  // namespace velmo
