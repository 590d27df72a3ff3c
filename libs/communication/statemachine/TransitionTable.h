// TransitionTable: the form a machine's transitions are written in, one line per transition, so
// that a machine's definition reads as its diagram. Inside the function that builds a machine:
//
//   using namespace transitions;
//   on(disconnected, "CMD_CONNECT", connecting, {setArgConnect, connect});
//   on(connected, "EVT_VALUE", stays, {storeValue}, isValueForUs);
//   done(reading, isComplete, parsing, {parse});
//   after(connecting, "TIMEOUT_CONNECT", timeoutConnect, disconnecting, {setErrTimeout});
//   every(idle, "TIMEOUT_KEEP_ALIVE", keepAliveInterval, stays, {keepAlive});
//   branch(retry, canRetry, {connecting, {countRetry}}, {disconnecting});
//
// Each line is one call of the engine's own builder for that kind of transition, made when the
// line runs, so the lines keep the engine's rules: a later event transition of a state replaces
// an earlier one for the same event; completion transitions and time-outs of a vertex are tried
// and armed in the order their lines stand. Actions run in the order listed; a missing guard,
// action or name is simply left out. A name (the last argument of on and done, the second of after
// and every, the third field of a Branch) is the transition's name in the machine's trace; a
// time-out is known by its name.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "statemachine/BaseHasNullTransactionState.h"
#include "statemachine/BaseHasNullTransactionsState.h"
#include "statemachine/ChoicePseudoState.h"
#include "statemachine/State.h"

namespace velmo::transitions {

// The actions of one transition, in the order they run.
using Actions = std::vector<ActionBlock>;

// The target of an internal transition: the source stays current, no exit or entry runs.
inline constexpr std::nullptr_t stays = nullptr;

// The transition of `src` taken on `event`.
std::shared_ptr<Transaction> on(const std::shared_ptr<State>& src,
                                const platform::Value& event,
                                const std::shared_ptr<BaseState>& to,
                                Actions actions = {},
                                GuardBlock guard = nullptr,
                                std::optional<std::string> name = std::nullopt);

// A completion transition of a state, or a branch of a junction: taken without an event once
// `src` is done and the guard (when given) holds.
std::shared_ptr<Transaction> done(const std::shared_ptr<BaseHasNullTransactionsState>& src,
                                  GuardBlock guard,
                                  const std::shared_ptr<BaseState>& to,
                                  Actions actions = {},
                                  std::optional<std::string> name = std::nullopt);
// The single way out of a pass-through junction; it takes no guard.
std::shared_ptr<TransactionWithoutGuard> done(
    const std::shared_ptr<BaseHasNullTransactionState>& src,
    std::nullptr_t noGuard,
    const std::shared_ptr<BaseState>& to,
    Actions actions = {},
    std::optional<std::string> name = std::nullopt);

// A time-out of `src`: armed at every entry of `src`, it fires once `interval` has passed while
// `src` stays current.
std::shared_ptr<TimerEventObj> after(const std::shared_ptr<State>& src,
                                     std::string name,
                                     IntervalBlock interval,
                                     const std::shared_ptr<BaseState>& to,
                                     Actions actions = {},
                                     GuardBlock guard = nullptr);
// The same, re-armed after each firing while `src` stays current.
std::shared_ptr<TimerEventObj> every(const std::shared_ptr<State>& src,
                                     std::string name,
                                     IntervalBlock interval,
                                     const std::shared_ptr<BaseState>& to,
                                     Actions actions = {},
                                     GuardBlock guard = nullptr);

// One way out of a choice: its target, actions and name.
struct Branch {
  Branch(std::shared_ptr<BaseState> target,
         Actions branchActions = {},
         std::optional<std::string> branchName = std::nullopt)
      : to(std::move(target)), actions(std::move(branchActions)), name(std::move(branchName)) {}

  std::shared_ptr<BaseState> to;
  Actions actions;
  std::optional<std::string> name;
};

// The two ways out of a choice: `yes` when the condition holds, else `no`.
std::vector<std::shared_ptr<TransactionWithoutGuard>> branch(
    const std::shared_ptr<ChoicePseudoState>& choice,
    GuardBlock condition,
    Branch yes,
    Branch no);

}  // namespace velmo::transitions
