/*
 * Checks that a built state machine has the structure its owner expects: callbacks, timers,
 * transitions and choice branches are compared with names given by the caller. Callback names are
 * resolved through the owner and state names through a search of the nested regions; both sides
 * are then compared by address, never by content. The comparisons end in one shared routine that
 * takes optional parts, where a part absent on both sides counts as equal. A failed check logs its
 * reason and returns false. The model is read without a lock, so a check belongs on the owner's
 * thread before activation or on the machine's serial queue afterwards.
 */
#include "statemachine/StateMachineUtility.h"

#include <algorithm>

#include "statemachine/StateMachine.h"
#include "util/StateMachineLog.h"

namespace velmo {

namespace {
constexpr const char* kStateMachineUtilityTag = "StateMachineUtility";

// Lets a check log its reason and leave in a single return statement.
bool fail(const char* message) {
  StateMachineLog::verbose(kStateMachineUtilityTag, message);
  return false;
}

// Reduces callbacks to the addresses of the functions they hold. The ids own nothing, so they mean
// something only while the machine keeps those callbacks. Two callbacks made from the same lambda
// text are still different ids.
template <class Block>
StateMachineUtility::CallbackIds idsOf(const std::vector<Block>& blocks) {
  StateMachineUtility::CallbackIds ids;
  ids.reserve(blocks.size());
  for (const auto& block : blocks)
    ids.push_back(block.get());
  return ids;
}

// Resolves names in order and gives up at the first one the owner does not know. An empty name
// list gives an empty list, not an absent one, and listsMatch tells these two apart. The ids
// outlive the local callback pointer, so they rely on the owner keeping its callbacks.
std::optional<StateMachineUtility::CallbackIds> lookUp(const NamedCallbacks& owner,
                                                       const std::vector<std::string>& names,
                                                       const char* notFound) {
  StateMachineUtility::CallbackIds ids;
  for (const auto& name : names) {
    auto callback = owner.callbackNamed(name);
    if (!callback) {
      StateMachineLog::verbose(kStateMachineUtilityTag, notFound);
      return std::nullopt;
    }
    ids.push_back(callback.get());
  }
  return ids;
}

// Both absent, or both present and the same state.
bool statesMatch(const BaseState* first,
                 const BaseState* second,
                 const char* mismatch,
                 const char* oneMissing) {
  if (first && second)
    return first == second || fail(mismatch);
  if (first || second)
    return fail(oneMissing);
  return true;
}

// Same length, and every entry of `second` is in `first`.
bool listsMatch(const std::optional<StateMachineUtility::CallbackIds>& first,
                const std::optional<StateMachineUtility::CallbackIds>& second,
                const char* countMismatch,
                const char* entryMismatch,
                const char* oneMissing) {
  if (first && second) {
    // The order of the entries does not matter: with a first list {a, b} and a second {b, a}, the
    // sizes are equal and both lookups succeed. A second list {a} already fails here on its size.
    if (first->size() != second->size())
      return fail(countMismatch);
    for (const void* id : *second) {
      if (std::find(first->begin(), first->end(), id) == first->end())
        return fail(entryMismatch);
    }
    return true;
  }
  if (first || second)
    return fail(oneMissing);
  return true;
}

// Both guard lists are given here, so a transition without guards compares as an empty list and
// matches an empty list of guard names. A null target matches only a transition whose nextState()
// is null.
bool compareTransaction(const BaseTransaction& transaction,
                        const BaseState* source,
                        const BaseState* target,
                        const std::optional<StateMachineUtility::CallbackIds>& actions,
                        const std::optional<StateMachineUtility::CallbackIds>& guards) {
  return StateMachineUtility::isMacheTransactionContent(
      transaction.srcState(), source, transaction.nextState(), target, idsOf(transaction.actions()),
      actions, idsOf(transaction.guards()), guards);
}

// A branch of a choice has no guards: only source, target and actions are compared.
bool compareBranch(const BaseTransaction& transaction,
                   const BaseState* source,
                   const BaseState* target,
                   const std::optional<StateMachineUtility::CallbackIds>& actions) {
  // The guards are left absent on both sides. An empty list on one side only would fail in
  // listsMatch as one missing.
  return StateMachineUtility::isMacheTransactionContent(
      transaction.srcState(), source, transaction.nextState(), target, idsOf(transaction.actions()),
      actions, std::nullopt, std::nullopt);
}

// Selects which callback list of a State is read, so that the entry, exit and do checks share one
// body.
enum class Part { entry, exit, doo };

bool checkStateCallbacks(Part part,
                         const NamedCallbacks& owner,
                         const BaseRegion& stateMachine,
                         const std::string& stateName,
                         const std::vector<std::string>& actionNames) {
  // The names are resolved before the state is searched, so an unknown callback name is the reason
  // logged even when the state is missing too.
  auto expected = StateMachineUtility::getActions(owner, actionNames);
  if (!expected)
    return false;
  BaseState* vertex = StateMachineUtility::searchStateFromRegion(stateMachine, stateName);
  if (!vertex)
    return fail("state is not found.");
  // A pseudo state has no such callbacks at all.
  std::optional<StateMachineUtility::CallbackIds> actual;
  if (auto* state = dynamic_cast<State*>(vertex)) {
    switch (part) {
      case Part::entry:
        actual = idsOf(state->entryActionBlocks());
        break;
      case Part::exit:
        actual = idsOf(state->exitActionBlocks());
        break;
      case Part::doo:
        actual = idsOf(state->doActionBlocks());
        break;
    }
  }
  // The source, target and guard pairs are absent on both sides and pass, which leaves the
  // callback lists to decide. For a pseudo state the actual list is absent while the expected one
  // is present, so the check fails even for an empty list of names.
  return StateMachineUtility::isMacheTransactionContent(nullptr, nullptr, nullptr, nullptr, actual,
                                                        expected, std::nullopt, std::nullopt);
}

// Finds the named target when a name is given; false when it is named but missing.
bool findTarget(const BaseRegion& stateMachine,
                const std::optional<std::string>& name,
                const char* notFound,
                BaseState*& target) {
  // Cleared first, so that an unnamed target reaches the comparison as null, meaning that no
  // target is expected, while a name that finds nothing ends the check.
  target = nullptr;
  if (!name)
    return true;
  target = StateMachineUtility::searchStateFromRegion(stateMachine, *name);
  if (!target)
    return fail(notFound);
  return true;
}
}  // namespace

// The state must hold as many entry callbacks as there are names, and each named one must be among
// them. An empty list of names passes only for a State without entry callbacks.
bool StateMachineUtility::checkEntry(const NamedCallbacks& owner,
                                     const BaseRegion& stateMachine,
                                     const std::string& stateName,
                                     const std::vector<std::string>& actionNames) {
  return checkStateCallbacks(Part::entry, owner, stateMachine, stateName, actionNames);
}

bool StateMachineUtility::checkExit(const NamedCallbacks& owner,
                                    const BaseRegion& stateMachine,
                                    const std::string& stateName,
                                    const std::vector<std::string>& actionNames) {
  return checkStateCallbacks(Part::exit, owner, stateMachine, stateName, actionNames);
}

bool StateMachineUtility::checkDo(const NamedCallbacks& owner,
                                  const BaseRegion& stateMachine,
                                  const std::string& stateName,
                                  const std::vector<std::string>& actionNames) {
  return checkStateCallbacks(Part::doo, owner, stateMachine, stateName, actionNames);
}

// A timer is found by the name of its transition, not by an event, and the first one with that
// name decides the result. A source that is no State has no timers and ends as not found.
bool StateMachineUtility::checkTimerEvent(const NamedCallbacks& owner,
                                          const BaseRegion& stateMachine,
                                          const std::string& srcStateName,
                                          const std::string& timerEventName,
                                          const std::vector<std::string>& guardNames,
                                          const std::vector<std::string>& actionNames,
                                          const std::optional<std::string>& dstStateName) {
  auto actions = getActions(owner, actionNames);
  if (!actions)
    return false;
  auto guards = getGuards(owner, guardNames);
  if (!guards)
    return false;
  BaseState* source = searchStateFromRegion(stateMachine, srcStateName);
  if (!source)
    return fail("srsState is not found.");
  BaseState* target;
  if (!findTarget(stateMachine, dstStateName, "dstState is not found.", target))
    return false;
  if (auto* state = dynamic_cast<State*>(source)) {
    for (const auto& timer : state->timerEventArray()) {
      const auto& transaction = timer->transaction();
      // The name is optional, so its presence is tested before it is read; unnamed timer
      // transitions are passed over.
      if (transaction->transactionName() && *transaction->transactionName() == timerEventName)
        return compareTransaction(*transaction, source, target, actions, guards);
    }
  }
  return fail("transaction is not found.");
}

// Works in two ways: a present event looks up the one transition the source stores for it, while
// an absent event turns to the transitions the source takes without any event.
bool StateMachineUtility::checkTransaction(const NamedCallbacks& owner,
                                           const BaseRegion& stateMachine,
                                           const std::string& srcStateName,
                                           const platform::Value& event,
                                           const std::vector<std::string>& guardNames,
                                           const std::vector<std::string>& actionNames,
                                           const std::optional<std::string>& dstStateName) {
  auto actions = getActions(owner, actionNames);
  if (!actions)
    return false;
  auto guards = getGuards(owner, guardNames);
  if (!guards)
    return false;
  BaseState* source = searchStateFromRegion(stateMachine, srcStateName);
  if (!source)
    return fail("srcState is not found.");
  BaseState* target;
  if (!findTarget(stateMachine, dstStateName, "dstState is not found.", target))
    return false;

  // Only a State can store transitions by event. For another kind of vertex the cast gives null,
  // which is reported like an event the state has no transition for.
  if (event.isPresent()) {
    auto* state = dynamic_cast<State*>(source);
    auto transaction = state ? state->transactionForEvent(event) : nullptr;
    if (!transaction)
      return fail("transaction is not found.");
    return compareTransaction(*transaction, source, target, actions, guards);
  }

  // Vertices keep such transitions either as a list or as a single one that may be unset, so both
  // forms are gathered into one list. The pointers are borrowed from the source vertex.
  std::vector<const BaseTransaction*> withoutEvent;
  if (auto* many = dynamic_cast<BaseHasNullTransactionsState*>(source)) {
    for (const auto& transaction : many->transactions())
      withoutEvent.push_back(transaction.get());
  } else if (auto* one = dynamic_cast<BaseHasNullTransactionState*>(source)) {
    if (one->transaction())
      withoutEvent.push_back(one->transaction().get());
  }
  for (const BaseTransaction* transaction : withoutEvent) {
    if (!compareTransaction(*transaction, source, target, actions, guards))
      return fail("transaction is not match.");
  }
  // The shared comparison has already logged YES for each transition, so two matching transitions
  // give three such entries.
  StateMachineLog::verbose(kStateMachineUtilityTag, "YES");
  return true;
}

// Everything named is resolved first, then compared with the choice: its condition, its positive
// branch and its negative branch. The first difference ends the check, so its reason hides later
// ones.
bool StateMachineUtility::checkBranchTransaction(const NamedCallbacks& owner,
                                                 const BaseRegion& stateMachine,
                                                 const std::string& srcStateName,
                                                 const std::optional<std::string>& guardName,
                                                 const std::vector<std::string>& pActionNames,
                                                 const std::optional<std::string>& pDstStateName,
                                                 const std::vector<std::string>& nActionNames,
                                                 const std::optional<std::string>& nDstStateName) {
  auto pActions = getActions(owner, pActionNames);
  if (!pActions)
    return false;
  auto nActions = getActions(owner, nActionNames);
  if (!nActions)
    return false;
  // Without a guard name this stays null and matches only a choice that has no condition set.
  const void* condition = nullptr;
  if (guardName) {
    auto callback = owner.callbackNamed(*guardName);
    if (!callback)
      return fail("guard is not found.");
    condition = callback.get();
  }
  BaseState* source = searchStateFromRegion(stateMachine, srcStateName);
  // A dynamic_cast of null gives null, so a missing state and a vertex that is not a choice are
  // both caught by the one test below.
  auto* choice = dynamic_cast<ChoicePseudoState*>(source);
  if (!choice)
    return fail("srcState is not found.");
  BaseState* pTarget;
  if (!findTarget(stateMachine, pDstStateName, "pDstState is not found.", pTarget))
    return false;
  BaseState* nTarget;
  if (!findTarget(stateMachine, nDstStateName, "nDstState is not found.", nTarget))
    return false;
  if (choice->conditionalBranch().get() != condition)
    return fail("guard is not match.");
  // The branch is tested for null before it is dereferenced, so a choice with this branch unset
  // fails the check. The choice itself must be the branch's source.
  if (!choice->positive() || !compareBranch(*choice->positive(), choice, pTarget, pActions))
    return fail("pTransaction is not match.");
  if (!choice->negative() || !compareBranch(*choice->negative(), choice, nTarget, nActions))
    return fail("nTransaction is not match.");
  StateMachineLog::verbose(kStateMachineUtilityTag, "YES");
  return true;
}

// Searches depth first and returns the first match: if a region holds A and then B, and A contains
// another B, the nested one is found. An unnamed vertex is skipped together with its nested
// regions. The result is borrowed from the region, and null means no match.
BaseState* StateMachineUtility::searchStateFromRegion(const BaseRegion& region,
                                                      const std::string& searchStateName) {
  for (const auto& vertex : region.states()) {
    const auto& name = vertex->nameForDebug();
    if (!name)
      continue;
    if (*name == searchStateName)
      return vertex.get();
    if (auto* state = dynamic_cast<State*>(vertex.get())) {
      if (BaseState* found = searchStateFromState(*state, searchStateName))
        return found;
    }
  }
  return nullptr;
}

// Calls back into searchStateFromRegion for each nested region in order; the recursion ends at
// states without regions.
BaseState* StateMachineUtility::searchStateFromState(const State& state,
                                                     const std::string& searchStateName) {
  for (const auto& region : state.regions()) {
    if (BaseState* found = searchStateFromRegion(*region, searchStateName))
      return found;
  }
  return nullptr;
}

// An absent result means that a name is unknown and the reason is already logged, so callers just
// return false.
std::optional<StateMachineUtility::CallbackIds> StateMachineUtility::getActions(
    const NamedCallbacks& owner,
    const std::vector<std::string>& actionNames) {
  return lookUp(owner, actionNames, "action is not found.");
}

std::optional<StateMachineUtility::CallbackIds> StateMachineUtility::getGuards(
    const NamedCallbacks& owner,
    const std::vector<std::string>& guardNames) {
  return lookUp(owner, guardNames, "guard is not found.");
}

// Compares source, target, actions and guards in that order and stops at the first difference.
// Callers leave a pair absent on both sides to exclude it; a part given on one side only is a
// mismatch.
bool StateMachineUtility::isMacheTransactionContent(
    const BaseState* expectState,
    const BaseState* actualState,
    const BaseState* expectDstState,
    const BaseState* actualDstState,
    const std::optional<CallbackIds>& expectActions,
    const std::optional<CallbackIds>& actualActions,
    const std::optional<CallbackIds>& expectGuards,
    const std::optional<CallbackIds>& actualGuards) {
  if (!statesMatch(expectState, actualState, "srcState is not match.",
                   "srcStates can never be a case where either state is nil."))
    return false;
  if (!statesMatch(expectDstState, actualDstState, "dstState is not match.",
                   "dstStates can never be a case where either state is nil."))
    return false;
  if (!listsMatch(expectActions, actualActions, "actions count is not match.",
                  "action is not match.", "actions can never be a case where either state is nil."))
    return false;
  if (!listsMatch(expectGuards, actualGuards, "guards count is not match.", "guard is not match.",
                  "guards can never be a case where either state is nil."))
    return false;
  StateMachineLog::verbose(kStateMachineUtilityTag, "YES");
  return true;
}

}  // namespace velmo
