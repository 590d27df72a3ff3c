// StateMachineUtility: compares a built machine with an expected description of it. The expected
// callbacks are given by the names under which the machine's owner keeps them; the checker looks
// each name up on the owner and compares the callbacks by identity with those stored in the
// machine. Each check answers true when the machine matches; the first difference found is logged
// (verbose, class "StateMachineUtility") and gives false.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace velmo {

class BaseRegion;
class BaseState;
class State;

// What a machine's owner offers the checker: the callback it keeps under a name (an ActionBlock,
// GuardBlock or DoBlock), or none.
class NamedCallbacks {
 public:
  virtual ~NamedCallbacks() = default;
  virtual std::shared_ptr<const void> callbackNamed(const std::string& name) const = 0;
};

class StateMachineUtility {
 public:
  // Callback identities, in order.
  using CallbackIds = std::vector<const void*>;

  static bool checkEntry(const NamedCallbacks& owner,
                         const BaseRegion& stateMachine,
                         const std::string& stateName,
                         const std::vector<std::string>& actionNames);
  static bool checkExit(const NamedCallbacks& owner,
                        const BaseRegion& stateMachine,
                        const std::string& stateName,
                        const std::vector<std::string>& actionNames);
  static bool checkDo(const NamedCallbacks& owner,
                      const BaseRegion& stateMachine,
                      const std::string& stateName,
                      const std::vector<std::string>& actionNames);
  // The first timer transition of the source named `timerEventName`.
  static bool checkTimerEvent(const NamedCallbacks& owner,
                              const BaseRegion& stateMachine,
                              const std::string& srcStateName,
                              const std::string& timerEventName,
                              const std::vector<std::string>& guardNames,
                              const std::vector<std::string>& actionNames,
                              const std::optional<std::string>& dstStateName);
  // With an event, the source's transition for it; without one, every transition without event of
  // the source must match.
  static bool checkTransaction(const NamedCallbacks& owner,
                               const BaseRegion& stateMachine,
                               const std::string& srcStateName,
                               const platform::Value& event,
                               const std::vector<std::string>& guardNames,
                               const std::vector<std::string>& actionNames,
                               const std::optional<std::string>& dstStateName);
  // The condition and both branches of a choice.
  static bool checkBranchTransaction(const NamedCallbacks& owner,
                                     const BaseRegion& stateMachine,
                                     const std::string& srcStateName,
                                     const std::optional<std::string>& guardName,
                                     const std::vector<std::string>& pActionNames,
                                     const std::optional<std::string>& pDstStateName,
                                     const std::vector<std::string>& nActionNames,
                                     const std::optional<std::string>& nDstStateName);

  // Depth-first in creation order; unnamed vertices are skipped and not searched into.
  static BaseState* searchStateFromRegion(const BaseRegion& region,
                                          const std::string& searchStateName);
  static BaseState* searchStateFromState(const State& state, const std::string& searchStateName);

  // The owner's callbacks under the names, in order; none when one is missing.
  static std::optional<CallbackIds> getActions(const NamedCallbacks& owner,
                                               const std::vector<std::string>& actionNames);
  static std::optional<CallbackIds> getGuards(const NamedCallbacks& owner,
                                              const std::vector<std::string>& guardNames);

  // Sources, targets, actions and guards of a transition against the expected ones; each may be
  // missing. Lists match when they have the same length and every entry of the second is in the
  // first.
  static bool isMacheTransactionContent(const BaseState* expectState,
                                        const BaseState* actualState,
                                        const BaseState* expectDstState,
                                        const BaseState* actualDstState,
                                        const std::optional<CallbackIds>& expectActions,
                                        const std::optional<CallbackIds>& actualActions,
                                        const std::optional<CallbackIds>& expectGuards,
                                        const std::optional<CallbackIds>& actualGuards);
};

}  // namespace velmo
