// State: an ordinary state of a machine, simple or composite (one or more orthogonal regions). It
// holds its event transitions (one per event), its transitions without event (completion
// transitions), its timer transitions, and its entry, exit and do-activity callbacks.
//
// Entering a state runs its entry callbacks, arms its timers and starts its do-activity on the
// global concurrent queue; leaving it cancels the timers, stops the do-activity, leaves its
// regions, waits for the do-activity to return and runs the exit callbacks. Timers and
// do-activities reach the machine only by issuing internal events on its serial queue; each such
// event carries the activation it belongs to (the state's exit count), so an event of an earlier
// activation is ignored.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "statemachine/BaseHasNullTransactionsState.h"

namespace platform {
class DispatchQueue;
class Timer;
}  // namespace platform

namespace velmo {

class Region;
class Status;

// A timer transition of a state: armed at every entry, fires at most once per arming, re-armed
// after each firing while it repeats and its state has not been left.
class TimerEventObj : public platform::Object {
 public:
  TimerEventObj(bool repeat, IntervalBlock interval, std::shared_ptr<Transaction> transaction)
      : repeatFlag_(repeat),
        intervalMsec_(std::move(interval)),
        transaction_(std::move(transaction)) {}

  bool repeatFlag() const { return repeatFlag_; }
  const IntervalBlock& intervalMsec() const { return intervalMsec_; }
  const std::shared_ptr<Transaction>& transaction() const { return transaction_; }
  std::string description() const override;

 private:
  friend class State;
  // The interval in milliseconds; a missing callback counts as "not armed".
  int64_t interval() const;

  bool repeatFlag_;
  IntervalBlock intervalMsec_;
  std::shared_ptr<Transaction> transaction_;
  // The one-shot timer, made at the first arming and armed again in place at every later one;
  // touched on the serial queue only. Stopping it takes its fire off the clock, so a disarmed
  // time-out leaves nothing due.
  std::shared_ptr<platform::Timer> block_;
  // The timer's current arming, and the state's exit count when it was made: a fire counts only
  // for the current arming while the state has not been left since.
  uint64_t arming_ = 0;
  uint64_t armedExitCount_ = 0;
  // Armed and neither fired nor stopped since: leaving the state has to stop it.
  bool armed_ = false;
};

class State : public BaseHasNullTransactionsState {
 public:
  static std::shared_ptr<State> create(const std::shared_ptr<BaseRegion>& region,
                                       std::optional<std::string> name = std::nullopt);
  // With at most one entry, one do-activity and one exit callback, each of which may be missing.
  static std::shared_ptr<State> create(const std::shared_ptr<BaseRegion>& region,
                                       ActionBlock entry,
                                       DoBlock doo,
                                       ActionBlock exit,
                                       std::optional<std::string> name);

  // Creates an orthogonal region owned by this state.
  std::shared_ptr<Region> addRegion();
  // Append one more callback (a missing one is ignored); return the state.
  std::shared_ptr<State> addEntry(ActionBlock entry);
  std::shared_ptr<State> addDo(DoBlock doo);
  std::shared_ptr<State> addExit(ActionBlock exit);

  // Transition without event (from the base).
  using BaseHasNullTransactionsState::setTransaction;
  // Event transition, stored under the event and replacing an earlier one for the same event.
  // Throws "IllegalArgumentException" ("event is nil.") without an event, "IllegalStateException"
  // once the machine is active.
  std::shared_ptr<Transaction> setTransaction(const platform::Value& event,
                                              GuardBlock guard,
                                              const std::shared_ptr<BaseState>& to,
                                              ActionBlock action,
                                              std::optional<std::string> name);
  void addTransactionWithEvent(const platform::Value& event,
                               const std::shared_ptr<BaseState>& to,
                               ActionBlock action,
                               GuardBlock guard,
                               std::optional<std::string> name);
  // Timer transition whose source is this state. Throws "IllegalStateException" once the machine
  // is active.
  std::shared_ptr<TimerEventObj> setTransaction(GuardBlock guard,
                                                const std::shared_ptr<BaseState>& to,
                                                ActionBlock action,
                                                IntervalBlock timeMsec,
                                                bool repeat,
                                                std::optional<std::string> name);
  std::shared_ptr<TimerEventObj> addTransactionWithTimeoutMsec(IntervalBlock timeMsec,
                                                               bool repeat,
                                                               const std::shared_ptr<BaseState>& to,
                                                               ActionBlock action,
                                                               GuardBlock guard,
                                                               std::optional<std::string> name);

  // Whether this state is the current state of its region.
  bool isCurrentState() const;

  // The event transition stored under an event, or none.
  std::shared_ptr<Transaction> transactionForEvent(const platform::Value& event) const;
  const std::vector<std::shared_ptr<Region>>& regions() const { return regions_; }
  uint64_t entryCount() const { return entryCount_; }
  uint64_t exitCount() const { return exitCount_.load(); }
  const std::vector<ActionBlock>& entryActionBlocks() const { return entryActionBlocks_; }
  const std::vector<ActionBlock>& exitActionBlocks() const { return exitActionBlocks_; }
  const std::vector<DoBlock>& doActionBlocks() const { return doActionBlocks_; }
  const std::vector<std::shared_ptr<TimerEventObj>>& timerEventArray() const {
    return timerEventArray_;
  }
  // The stop token of the current or last do-activity; none before the first one.
  const std::shared_ptr<Status>& doStatus() const { return doStatus_; }

  // Its name (or "No Name") followed by the configuration strings of its regions.
  std::string getDebugName() const override;

 private:
  using BaseHasNullTransactionsState::BaseHasNullTransactionsState;

  std::optional<TransactionList> getTransactionWithEvent() override;
  bool isEndState() override;
  PendingLists changeStateWithTransactions(TransactionList* list) override;
  std::optional<PendingLists> transferWithoutEvent() override;
  void entryAction() override;
  void exitAction() override;

  // The event transition stored under an event, or none, without taking a reference to it.
  Transaction* findTransactionForEvent(const platform::Value& event) const;
  Transaction* findTransactionForEventId(uint32_t id) const;
  // An internal event (the state itself) for the activation it was posted for.
  std::optional<TransactionList> getTransactionWithLimitedEvent();
  void runCallbacks(const std::vector<ActionBlock>& callbacks);

  void startDoAction();
  void stopDoAction();
  void waitDoAction();
  void startTimerEvents();
  void startTimerEvent(const std::shared_ptr<TimerEventObj>& timer);
  // Arms the timer for the interval just read from it.
  void startTimerEvent(const std::shared_ptr<TimerEventObj>& timer, int64_t interval);
  // Whether a fire of `arming` is one of the current arming of the timer, made while the state
  // is current.
  bool isCurrentTimerArming(const TimerEventObj& timer, uint64_t arming) const;
  void stopTimerEvents();

  // Event transitions stored under a name, by the machine's number of the name (few per state).
  std::vector<std::pair<uint32_t, std::shared_ptr<Transaction>>> stringEvents_;
  std::vector<std::pair<platform::Value, std::shared_ptr<Transaction>>> otherEvents_;
  std::vector<std::shared_ptr<Region>> regions_;
  uint64_t entryCount_ = 0;
  std::atomic<uint64_t> exitCount_{0};
  std::vector<ActionBlock> entryActionBlocks_;
  std::vector<ActionBlock> exitActionBlocks_;
  std::vector<DoBlock> doActionBlocks_;
  // The queue the do-activity runs on (made with the first one), and whether the current
  // activation started one that its exit has to wait for.
  std::shared_ptr<platform::DispatchQueue> doQueue_;
  bool doRunning_ = false;
  std::vector<std::shared_ptr<TimerEventObj>> timerEventArray_;
  std::shared_ptr<Status> doStatus_;
};

}  // namespace velmo
