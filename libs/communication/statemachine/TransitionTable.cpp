/*
 * Turns each line of a transition table into one setTransaction call on the source vertex. That
 * call takes a single action, so the functions pass the first one along and then append the others
 * to the transition it returns. The two time-out forms share one helper and differ only in the
 * repeat flag. Guards, intervals and names are moved into the call, but the action lists must stay
 * intact because they are read again afterwards.
 */
#include "statemachine/TransitionTable.h"

#include <utility>

namespace velmo::transitions {

namespace {

// The engine's builders take one action; the first goes there, the others are appended in order.
ActionBlock firstOfActions(const Actions& actions) {
  // An empty list gives an empty ActionBlock; otherwise the first action is copied and the list is
  // left as it was.
  return actions.empty() ? ActionBlock() : actions.front();
}

template <class T>
std::shared_ptr<T> appendRestOfActions(std::shared_ptr<T> transition, const Actions& actions) {
  // Starts at 1 because the builder already holds actions[0]: {a, b, c} appends b, then c, while a
  // list of zero or one entries appends nothing.
  for (size_t i = 1; i < actions.size(); ++i)
    transition->addAction(actions[i]);
  return transition;
}

std::shared_ptr<TimerEventObj> armTimeout(const std::shared_ptr<State>& src,
                                          std::string name,
                                          IntervalBlock interval,
                                          bool repeat,
                                          const std::shared_ptr<BaseState>& to,
                                          const Actions& actions,
                                          GuardBlock guard) {
  auto timer = src->setTransaction(std::move(guard), to, firstOfActions(actions),
                                   std::move(interval), repeat, std::move(name));
  // Further actions belong to the transition inside the timer object; the caller still gets the
  // timer itself.
  appendRestOfActions(timer->transaction(), actions);
  return timer;
}

}  // namespace

std::shared_ptr<Transaction> on(const std::shared_ptr<State>& src,
                                const platform::Value& event,
                                const std::shared_ptr<BaseState>& to,
                                Actions actions,
                                GuardBlock guard,
                                std::optional<std::string> name) {
  return appendRestOfActions(
      src->setTransaction(event, std::move(guard), to, firstOfActions(actions), std::move(name)),
      actions);
}

std::shared_ptr<Transaction> done(const std::shared_ptr<BaseHasNullTransactionsState>& src,
                                  GuardBlock guard,
                                  const std::shared_ptr<BaseState>& to,
                                  Actions actions,
                                  std::optional<std::string> name) {
  return appendRestOfActions(
      src->setTransaction(std::move(guard), to, firstOfActions(actions), std::move(name)), actions);
}

// The unnamed nullptr_t parameter keeps the argument positions of the guarded overload; nothing is
// handed on for it, as this source's builder takes no guard.
std::shared_ptr<TransactionWithoutGuard> done(
    const std::shared_ptr<BaseHasNullTransactionState>& src,
    std::nullptr_t,
    const std::shared_ptr<BaseState>& to,
    Actions actions,
    std::optional<std::string> name) {
  return appendRestOfActions(src->setTransaction(to, firstOfActions(actions), std::move(name)),
                             actions);
}

std::shared_ptr<TimerEventObj> after(const std::shared_ptr<State>& src,
                                     std::string name,
                                     IntervalBlock interval,
                                     const std::shared_ptr<BaseState>& to,
                                     Actions actions,
                                     GuardBlock guard) {
  return armTimeout(src, std::move(name), std::move(interval), false, to, actions,
                    std::move(guard));
}

std::shared_ptr<TimerEventObj> every(const std::shared_ptr<State>& src,
                                     std::string name,
                                     IntervalBlock interval,
                                     const std::shared_ptr<BaseState>& to,
                                     Actions actions,
                                     GuardBlock guard) {
  return armTimeout(src, std::move(name), std::move(interval), true, to, actions, std::move(guard));
}

std::vector<std::shared_ptr<TransactionWithoutGuard>> branch(
    const std::shared_ptr<ChoicePseudoState>& choice,
    GuardBlock condition,
    Branch yes,
    Branch no) {
  // Both ways out are created by a single call, so each branch's first action goes in here, next
  // to its own target and name.
  auto both = choice->setTransaction(std::move(condition), yes.to, firstOfActions(yes.actions),
                                     std::move(yes.name), no.to, firstOfActions(no.actions),
                                     std::move(no.name));
  // Index 0 is treated as the yes transition and index 1 as the no transition; swapping them would
  // run the remaining actions on the wrong branch.
  appendRestOfActions(both[0], yes.actions);
  appendRestOfActions(both[1], no.actions);
  return both;
}

}  // namespace velmo::transitions
