// BaseHasNullTransactionState: a vertex with exactly one unguarded transition without event, and
// JunctionPseudoStateWithoutGuard, the pass-through junction built on it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "statemachine/BaseState.h"

namespace velmo {

class BaseHasNullTransactionState : public BaseState {
 public:
  const std::shared_ptr<TransactionWithoutGuard>& transaction() const { return transaction_; }

  // Replaces the single transition. Throws "IllegalArgumentException" ("setNullTransaction's
  // argument is illegal") without a target, "IllegalStateException" once the machine is active.
  std::shared_ptr<TransactionWithoutGuard> setTransaction(const std::shared_ptr<BaseState>& to,
                                                          ActionBlock action,
                                                          std::optional<std::string> name);
  void setNullTransactionTo(const std::shared_ptr<BaseState>& to,
                            ActionBlock action,
                            std::optional<std::string> name);

 protected:
  using BaseState::BaseState;
  std::optional<TransactionList> getTransactionWithoutEvent() override;

 private:
  std::shared_ptr<TransactionWithoutGuard> transaction_;
};

class JunctionPseudoStateWithoutGuard : public BaseHasNullTransactionState {
 public:
  static std::shared_ptr<JunctionPseudoStateWithoutGuard> create(
      const std::shared_ptr<BaseRegion>& region,
      std::optional<std::string> name = std::nullopt);

 private:
  using BaseHasNullTransactionState::BaseHasNullTransactionState;
  bool chainsTransitions() const override { return true; }
};

}  // namespace velmo
