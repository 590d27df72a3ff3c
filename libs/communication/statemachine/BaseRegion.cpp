#include "statemachine/BaseRegion.h"

#include "platform/foundation/Error.h"
#include "statemachine/StateMachine.h"

namespace velmo {

BaseRegion::~BaseRegion() = default;

bool BaseRegion::isActive() const {
  return getStateMachine()->isActive();
}

std::string BaseRegion::getDebugString() const {
  if (states_.empty())
    return "";
  BaseState* current = focusedBaseState_.load();
  if (!current)
    return "[-]";
  return "[" + current->getDebugName() + "]";
}

std::shared_ptr<platform::DispatchQueue> BaseRegion::getSerialQueue() const {
  return getStateMachine()->getSerialQueue();
}

std::shared_ptr<platform::DispatchQueue> BaseRegion::getGlobalQueue() const {
  return getStateMachine()->getGlobalQueue();
}

BaseState* BaseRegion::getDirectlyUnderState(const BaseState* vertex) const {
  const BaseState* current = vertex;
  while (current) {
    const BaseRegion* region = current->parentRegion();
    if (region == this)
      return const_cast<BaseState*>(current);
    current = region->parentState();
  }
  return nullptr;
}

void BaseRegion::storeState(const std::shared_ptr<BaseState>& vertex) {
  if (getStateMachine()->isActive())
    throw platform::Exception("IllegalStateException", "State Machine is active.");
  if (vertex->isSinkState())
    hasSinkState_ = true;
  if (!hasBeginState_) {
    std::shared_ptr<BeginState> begin(new BeginState(*this, std::nullopt));
    begin->setTransaction(nullptr, vertex, nullptr, std::nullopt);
    states_.push_back(begin);
    beginState_ = begin.get();
    hasBeginState_ = true;
  }
  states_.push_back(vertex);
}

std::optional<PendingLists> BaseRegion::transferWithEvent() {
  BaseState* current = focusedBaseState_;
  if (!current)
    return std::nullopt;
  if (State* state = current->asState(); state && !state->regions().empty()) {
    bool taken = false;
    PendingLists combined;
    for (const auto& region : state->regions()) {
      if (auto result = region->transferWithEvent()) {
        taken = true;
        appendPending(combined, std::move(result));
      }
    }
    if (taken)
      return postProcOfTransaction(std::move(combined));
  }
  auto list = current->getTransactionWithEvent();
  if (!list)
    return std::nullopt;
  return changeStateWithTransactions(std::move(*list));
}

std::optional<PendingLists> BaseRegion::changeStateWithTransactions(TransactionList list) {
  if (list.empty())
    return std::nullopt;
  PendingLists result;
  BaseTransaction* transaction = list.front();
  BaseState* target = transaction->nextState();
  if (!target) {
    // Internal transition: actions only, nothing left or entered.
    transaction->action();
    return result;
  }
  if (!transferStateWithTransaction(transaction)) {
    // The target lies outside this region: the enclosing region continues.
    result.push_back(std::move(list));
    return result;
  }
  BaseState* current = focusedBaseState_;
  if (current == target) {
    appendPending(result, target->changeStateWithTransactions(nullptr));
    list.popFront();
    if (!list.empty())
      result.push_back(std::move(list));
  } else {
    // The current vertex is a composite ancestor of the target.
    appendPending(result, current->changeStateWithTransactions(&list));
  }
  return postProcOfTransaction(std::move(result));
}

bool BaseRegion::transferStateWithTransaction(BaseTransaction* transaction) {
  BaseState* next = getDirectlyUnderState(transaction->nextState());
  if (!next)
    return false;
  if (focusedBaseState_) {
    exitCurrentVertex();
    if (const auto& name = transaction->transactionName())
      addTrace("TRANS:", *name);
    transaction->action();
  }
  StateMachine* machine = getStateMachine();
  machine->willChangeConfiguration();
  focusedBaseState_ = next;
  if (hasCompletions(next))
    ++machine->currentStatesWithCompletions_;
  if (const auto& name = next->nameForDebug())
    addTrace("ENTRY:", *name);
  next->entryAction();
  return true;
}

PendingLists BaseRegion::postProcOfTransaction(PendingLists result) {
  if (result.size() >= 2)
    throw platform::Exception("IllegalStateMachineException", "StateMachine is illegal.");
  if (result.size() == 1) {
    TransactionList pending = std::move(result.front());
    result.clear();
    appendPending(result, changeStateWithTransactions(std::move(pending)));
  }
  if (BaseState* current = focusedBaseState_.load())
    appendPending(result, current->transferWithoutEvent());
  return result;
}

std::optional<PendingLists> BaseRegion::changeInitCompositeState() {
  if (focusedBaseState_ || !beginState_)
    return std::nullopt;
  if (!initTransaction_)
    initTransaction_ = Transaction::create(nullptr, beginState_, nullptr, nullptr, std::nullopt);
  return changeStateWithTransactions(TransactionList(initTransaction_.get()));
}

void BaseRegion::exitCurrentVertex() {
  BaseState* current = focusedBaseState_;
  if (!current)
    return;
  current->exitAction();
  if (const auto& name = current->nameForDebug())
    addTrace("EXIT:", *name);
  StateMachine* machine = getStateMachine();
  machine->willChangeConfiguration();
  focusedBaseState_ = nullptr;
  if (hasCompletions(current))
    --machine->currentStatesWithCompletions_;
}

bool BaseRegion::hasCompletions(BaseState* vertex) {
  // Pseudo states take nothing in that pass (their transitions run as part of a compound one).
  State* state = vertex->asState();
  return state && !state->transactions().empty();
}

bool BaseRegion::isEndRegion() const {
  BaseState* current = focusedBaseState_.load();
  return !current || !hasSinkState_ || current->isSinkState();
}

void BaseRegion::addTrace(const char* step, const std::string& name) const {
  StateMachine* machine = getStateMachine();
  if (machine->tracing_)
    machine->traceForDebug_.push_back(step + name);
}

StateMachine* Region::getStateMachine() const {
  return parentState()->rootStateMachine();
}

}  // namespace velmo
