// BaseTransaction: a transition of a state machine, from a source vertex to a target vertex (none
// for an internal transition), with ordered guards and actions. Transaction is the ordinary kind
// with an optional guard; TransactionWithoutGuard is built without one (the single transition of a
// pass-through junction, the two branches of a choice).
//
// A transition is owned by its source vertex; its references to source and target do not own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "statemachine/StateMachineCallbacks.h"

namespace velmo {

class BaseState;
class BaseRegion;
class StateMachine;
class BaseTransaction;

// A compound transition: the transitions to take one after another, as far as the region executing
// them can place their targets.
using TransactionList = std::vector<BaseTransaction*>;
// What a region hands upwards after executing transitions: lists that an enclosing region has to
// continue because their next target lies outside the region.
using PendingLists = std::vector<TransactionList>;

// Adds the lists of `from`, when there are any, to `to`.
inline void appendPending(PendingLists& to, std::optional<PendingLists> from) {
  if (!from)
    return;
  for (auto& list : *from)
    to.push_back(std::move(list));
}

class BaseTransaction : public std::enable_shared_from_this<BaseTransaction> {
 public:
  virtual ~BaseTransaction() = default;
  BaseTransaction(const BaseTransaction&) = delete;
  BaseTransaction& operator=(const BaseTransaction&) = delete;

  // The machine of the source vertex; none when there is no source.
  StateMachine* rootStateMachine() const { return rootStateMachine_; }
  const std::optional<std::string>& transactionName() const { return transactionName_; }
  BaseState* srcState() const { return srcState_; }
  // The target; none means an internal transition.
  BaseState* nextState() const { return nextState_; }
  const std::vector<ActionBlock>& actions() const { return actions_; }
  const std::vector<GuardBlock>& guards() const { return guards_; }

  // Append one more action or guard (a missing one is ignored); return the transition.
  std::shared_ptr<BaseTransaction> addAction(ActionBlock action);
  std::shared_ptr<BaseTransaction> addGuard(GuardBlock guard);

 protected:
  // Throws "illegalArgumentException" ("StateMachine is different ") when source and target
  // belong to different machines.
  BaseTransaction(BaseState* src,
                  BaseState* next,
                  ActionBlock action,
                  GuardBlock guard,
                  std::optional<std::string> name);

 private:
  friend class BaseRegion;
  friend class BaseState;
  friend class BaseHasNullTransactionsState;
  friend class BaseHasNullTransactionState;
  friend class ChoicePseudoState;
  friend class State;

  // The enabled transition list: none when a guard on the path is false; a transition into a
  // junction is enabled only together with the junction's own enabled transitions.
  std::optional<TransactionList> getTransactions();
  // Runs the actions in order with the machine's current event and argument; an exception of one
  // action is logged and the next runs.
  void action();

  StateMachine* rootStateMachine_ = nullptr;
  std::optional<std::string> transactionName_;
  BaseState* srcState_ = nullptr;
  BaseState* nextState_ = nullptr;
  std::vector<ActionBlock> actions_;
  std::vector<GuardBlock> guards_;
};

class Transaction : public BaseTransaction {
 public:
  static std::shared_ptr<Transaction> create(BaseState* src,
                                             BaseState* next,
                                             ActionBlock action,
                                             GuardBlock guard,
                                             std::optional<std::string> name);

 private:
  using BaseTransaction::BaseTransaction;
};

class TransactionWithoutGuard : public BaseTransaction {
 public:
  // Throws "IllegalArgumentException" when the target is missing ("Argument is nil") or is a
  // guarded junction.
  static std::shared_ptr<TransactionWithoutGuard> create(BaseState* src,
                                                         BaseState* next,
                                                         ActionBlock action,
                                                         std::optional<std::string> name);

 private:
  using BaseTransaction::BaseTransaction;
};

}  // namespace velmo
