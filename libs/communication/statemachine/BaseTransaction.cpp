/*
 * Builds transitions, works out which of them can be taken together, and runs their actions.
 * Selection and execution are separate steps: getTransactions() calls the guards and follows
 * chaining targets to collect a complete path, and action() later runs the actions of one step of
 * that path. Both read the event data from the machine of the source vertex, so a transition with
 * guards or actions needs a source. The create() functions are the way in to the two concrete
 * kinds, whose constructors are private.
 */
#include "statemachine/BaseTransaction.h"

#include <exception>

#include "platform/foundation/Error.h"
#include "statemachine/BaseHasNullTransactionsState.h"
#include "statemachine/StateMachine.h"
#include "util/StateMachineLog.h"

namespace velmo {

// The machine comes from the source alone: a target without a source leaves it null, and the check
// for different machines is then skipped.
BaseTransaction::BaseTransaction(BaseState* src,
                                 BaseState* next,
                                 ActionBlock action,
                                 GuardBlock guard,
                                 std::optional<std::string> name)
    : rootStateMachine_(src ? src->rootStateMachine() : nullptr),
      transactionName_(std::move(name)),
      srcState_(src),
      nextState_(next) {
  if (src && next && src->rootStateMachine() != next->rootStateMachine())
    throw platform::Exception("illegalArgumentException", "StateMachine is different ");
  if (action)
    actions_.push_back(std::move(action));
  if (guard)
    guards_.push_back(std::move(guard));
}

std::shared_ptr<BaseTransaction> BaseTransaction::addAction(ActionBlock action) {
  if (action)
    actions_.push_back(std::move(action));
  return shared_from_this();
}

std::shared_ptr<BaseTransaction> BaseTransaction::addGuard(GuardBlock guard) {
  if (guard)
    guards_.push_back(std::move(guard));
  return shared_from_this();
}

// A chain is all or nothing. If this transition T1 leads to a junction whose enabled transition T2
// leads to a state, the result is [T1, T2]; if the junction finds none, T1 is not enabled either.
std::optional<TransactionList> BaseTransaction::getTransactions() {
  if (!guards_.empty()) {
    const platform::Value& arg = rootStateMachine_->eventArg();
    for (const auto& guard : guards_) {
      if (!(*guard)(arg))
        return std::nullopt;
    }
  }
  if (!nextState_ || !nextState_->chainsTransitions())
    return TransactionList(this);
  auto rest = nextState_->getTransactionWithoutEvent();
  if (!rest)
    return std::nullopt;
  TransactionList result(this);
  result.append(*rest);
  return result;
}

void BaseTransaction::action() {
  if (actions_.empty())
    return;
  StateMachine* machine = rootStateMachine_;
  const platform::Value& event = machine->event();
  const platform::Value& arg = machine->eventArg();
  // By position over the actions there are now (see State::runCallbacks).
  for (size_t i = 0, count = actions_.size(); i < count; ++i) {
    // The reference is to the action itself, not to its slot in the vector, so it stays good when
    // the action calls addAction() and the vector moves.
    const Action& action = *actions_[i];
    try {
      action(event, arg);
    } catch (...) {
      std::string exception;
      try {
        throw;
      } catch (const std::exception& e) {
        exception = e.what();
      } catch (...) {
        exception = "unknown exception";
      }
      StateMachineLog::error("BaseTransaction",
                             (srcState_ ? srcState_->description() : std::string("nil")) + " -> " +
                                 (nextState_ ? nextState_->description() : "nil"),
                             exception);
    }
  }
}

std::shared_ptr<Transaction> Transaction::create(BaseState* src,
                                                 BaseState* next,
                                                 ActionBlock action,
                                                 GuardBlock guard,
                                                 std::optional<std::string> name) {
  return std::shared_ptr<Transaction>(
      new Transaction(src, next, std::move(action), std::move(guard), std::move(name)));
}

std::shared_ptr<TransactionWithoutGuard> TransactionWithoutGuard::create(
    BaseState* src,
    BaseState* next,
    ActionBlock action,
    std::optional<std::string> name) {
  if (!next)
    throw platform::Exception("IllegalArgumentException", "Argument is nil");
  if (dynamic_cast<JunctionPseudoState*>(next))
    throw platform::Exception("IllegalArgumentException",
                              "TransactionWitoutGuard can not have next state of "
                              "JunctionPseudoState. Change JunctionPseudoStateWithoutGuard.");
  return std::shared_ptr<TransactionWithoutGuard>(
      new TransactionWithoutGuard(src, next, std::move(action), nullptr, std::move(name)));
}

}  // namespace velmo
