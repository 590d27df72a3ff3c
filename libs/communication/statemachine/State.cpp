/*
 * Implements a state that can hold nested regions, timers and a background activity. entryAction()
 * starts the timers, the activity and the nested states, and exitAction() winds them down in a
 * fixed order. A timer that fires or an activity that finishes does not change the state from its
 * own thread: it issues an event whose object is the state itself, and getTransactionWithEvent()
 * recognises that event and checks that it is not stale. The exit count and each timer's arming
 * number are the marks by which stale events are told apart.
 */
#include "statemachine/State.h"

#include <chrono>
#include <exception>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Error.h"
#include "statemachine/BaseRegion.h"
#include "statemachine/StateMachine.h"
#include "statemachine/Status.h"
#include "util/StateMachineLog.h"

namespace velmo {

namespace {
constexpr int64_t kTypeTimer = 0;
constexpr int64_t kTypeDoCompleted = 1;

// Milliseconds as a Duration, saturating instead of overflowing.
platform::Duration millisState(int64_t msec) {
  // The cap is half of what a Duration can hold, counted in milliseconds, so converting the capped
  // value back cannot overflow. A negative input becomes 0.
  constexpr int64_t kMax =
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Duration::max()).count() / 2;
  if (msec > kMax)
    msec = kMax;
  return std::chrono::milliseconds(msec < 0 ? 0 : msec);
}

// An exception_ptr does not show what it holds, so it is thrown again here to sort it by type.
std::string exceptionText(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}
}  // namespace

std::string TimerEventObj::description() const {
  return "<TimerEventObj " +
         (transaction_ && transaction_->transactionName() ? *transaction_->transactionName()
                                                          : std::string("nil")) +
         ">";
}

// Without an interval block the answer is -1, which startTimerEvents() takes as a timer not to be
// started.
int64_t TimerEventObj::interval() const {
  return intervalMsec_ ? (*intervalMsec_)() : -1;
}

std::shared_ptr<State> State::create(const std::shared_ptr<BaseRegion>& region,
                                     std::optional<std::string> name) {
  BaseRegion& r = checkRegion(region);
  std::shared_ptr<State> state(new State(r, std::move(name)));
  state->asState_ = state.get();
  storeIn(r, state);
  return state;
}

std::shared_ptr<State> State::create(const std::shared_ptr<BaseRegion>& region,
                                     ActionBlock entry,
                                     DoBlock doo,
                                     ActionBlock exit,
                                     std::optional<std::string> name) {
  auto state = create(region, std::move(name));
  state->addEntry(std::move(entry));
  state->addDo(std::move(doo));
  state->addExit(std::move(exit));
  return state;
}

// The state shares ownership of the region, so the region lives on when the caller drops the
// returned pointer.
std::shared_ptr<Region> State::addRegion() {
  std::shared_ptr<Region> region(new Region(this));
  regions_.push_back(region);
  return region;
}

// An empty callback is ignored, which lets create() pass on whichever of entry, do and exit it was
// given. Returning the state allows calls to be chained.
std::shared_ptr<State> State::addEntry(ActionBlock entry) {
  if (entry)
    entryActionBlocks_.push_back(std::move(entry));
  return std::static_pointer_cast<State>(shared_from_this());
}

std::shared_ptr<State> State::addDo(DoBlock doo) {
  if (doo)
    doActionBlocks_.push_back(std::move(doo));
  return std::static_pointer_cast<State>(shared_from_this());
}

std::shared_ptr<State> State::addExit(ActionBlock exit) {
  if (exit)
    exitActionBlocks_.push_back(std::move(exit));
  return std::static_pointer_cast<State>(shared_from_this());
}

// An event has at most one transition in a state. Setting "A" to X and then "A" to Y leaves only
// the transition to Y, because the entry with the equal event is replaced.
std::shared_ptr<Transaction> State::setTransaction(const platform::Value& event,
                                                   GuardBlock guard,
                                                   const std::shared_ptr<BaseState>& to,
                                                   ActionBlock action,
                                                   std::optional<std::string> name) {
  checkNotActive();
  if (event.isAbsent())
    throw platform::Exception("IllegalArgumentException", "event is nil.");
  auto transaction =
      Transaction::create(this, to.get(), std::move(action), std::move(guard), std::move(name));
  if (const std::string* key = event.asString()) {
    // String events are stored by the number the machine gives the name, so finding one while an
    // event is handled compares integers instead of text.
    const uint32_t id = rootStateMachine()->internEventName(*key);
    for (auto& entry : stringEvents_) {
      if (entry.first == id) {
        entry.second = transaction;
        return transaction;
      }
    }
    stringEvents_.emplace_back(id, transaction);
    return transaction;
  }
  for (auto& entry : otherEvents_) {
    if (entry.first == event) {
      entry.second = transaction;
      return transaction;
    }
  }
  otherEvents_.emplace_back(event, transaction);
  return transaction;
}

void State::addTransactionWithEvent(const platform::Value& event,
                                    const std::shared_ptr<BaseState>& to,
                                    ActionBlock action,
                                    GuardBlock guard,
                                    std::optional<std::string> name) {
  setTransaction(event, std::move(guard), to, std::move(action), std::move(name));
}

std::shared_ptr<TimerEventObj> State::setTransaction(GuardBlock guard,
                                                     const std::shared_ptr<BaseState>& to,
                                                     ActionBlock action,
                                                     IntervalBlock timeMsec,
                                                     bool repeat,
                                                     std::optional<std::string> name) {
  checkNotActive();
  auto transaction =
      Transaction::create(this, to.get(), std::move(action), std::move(guard), std::move(name));
  // Timer transitions have no event to be keyed by, so each call adds one more timer and replaces
  // none.
  auto timer = std::make_shared<TimerEventObj>(repeat, std::move(timeMsec), transaction);
  timerEventArray_.push_back(timer);
  return timer;
}

std::shared_ptr<TimerEventObj> State::addTransactionWithTimeoutMsec(
    IntervalBlock timeMsec,
    bool repeat,
    const std::shared_ptr<BaseState>& to,
    ActionBlock action,
    GuardBlock guard,
    std::optional<std::string> name) {
  return setTransaction(std::move(guard), to, std::move(action), std::move(timeMsec), repeat,
                        std::move(name));
}

bool State::isCurrentState() const {
  return parentRegion()->focusedBaseState() == this;
}

std::shared_ptr<Transaction> State::transactionForEvent(const platform::Value& event) const {
  Transaction* found = findTransactionForEvent(event);
  return found ? std::static_pointer_cast<Transaction>(found->shared_from_this()) : nullptr;
}

// String events and the others live in separate tables: a string is looked up by its number, and
// anything else is compared by value with each entry in turn.
Transaction* State::findTransactionForEvent(const platform::Value& event) const {
  if (const std::string* key = event.asString())
    return findTransactionForEventId(rootStateMachine()->eventIdFor(*key));
  for (const auto& entry : otherEvents_) {
    if (entry.first == event)
      return entry.second.get();
  }
  return nullptr;
}

Transaction* State::findTransactionForEventId(uint32_t id) const {
  for (const auto& entry : stringEvents_) {
    if (entry.first == id)
      return entry.second.get();
  }
  return nullptr;
}

std::string State::getDebugName() const {
  std::string text = nameForDebug().value_or("No Name");
  for (const auto& region : regions_)
    text += region->getDebugString();
  return text;
}

// Chooses by the kind of the current event: no event asks for the transitions without event, a
// string goes by its number, this state itself as the event means a message from its own timer or
// activity, and anything else is looked up by value.
std::optional<TransactionList> State::getTransactionWithEvent() {
  StateMachine* machine = rootStateMachine();
  const platform::Value& event = machine->event();
  if (event.isAbsent())
    return getTransactionWithoutEvent();
  Transaction* transaction;
  if (event.isString()) {
    // Numbered once per event by the machine.
    transaction = findTransactionForEventId(machine->currentEventId());
  } else {
    // The comparison is by identity, so a message meant for another state falls through to the
    // ordinary lookup.
    if (event.isObject() && event.asObject().get() == static_cast<const platform::Object*>(this))
      return getTransactionWithLimitedEvent();
    transaction = findTransactionForEvent(event);
  }
  if (!transaction)
    return std::nullopt;
  return transaction->getTransactions();
}

// Handles the events that startDoAction() and startTimerEvent() issue. The argument is a
// dictionary with TYPE, ID and, for timers, TIMER; one that lacks a usable ID or has an unknown
// TYPE enables nothing.
std::optional<TransactionList> State::getTransactionWithLimitedEvent() {
  const platform::Value& arg = rootStateMachine()->eventArg();
  if (!arg.isDictionary())
    return std::nullopt;
  platform::Value id = arg["ID"];
  if (!id.isNumber())
    return std::nullopt;
  switch (arg["TYPE"].longLongValue()) {
    case kTypeDoCompleted:
      // The activation the do-activity was started for.
      if (id.unsignedLongLongValue() != exitCount())
        return std::nullopt;
      return getTransactionWithoutEvent();
    case kTypeTimer: {
      // The arming the timer fired for.
      auto timer = arg["TIMER"].objectAs<TimerEventObj>();
      if (!timer || !timer->transaction() ||
          !isCurrentTimerArming(*timer, id.unsignedLongLongValue()))
        return std::nullopt;
      return timer->transaction()->getTransactions();
    }
    default:
      return std::nullopt;
  }
}

// A state with neither activity nor regions is at its end at once. Otherwise the activity must
// have finished or been told to stop, and every region must be at its end.
bool State::isEndState() {
  if (doStatus_ && !doStatus_->isStop())
    return false;
  for (const auto& region : regions_) {
    if (!region->isEndRegion())
      return false;
  }
  return true;
}

// Passes the list to the region that contains the next target and lets the other regions set up
// their initial state. With regions A and B and a target in B, A gets changeInitCompositeState()
// and B gets the list. A null or empty list, or an internal first step, gives no target, so every
// region starts from its initial state.
PendingLists State::changeStateWithTransactions(TransactionList* list) {
  PendingLists result;
  BaseState* target = list && !list->empty() ? list->front()->nextState() : nullptr;
  for (const auto& region : regions_) {
    if (target && region->hasState(target))
      appendPending(result, region->changeStateWithTransactions(*list));
    else
      appendPending(result, region->changeInitCompositeState());
  }
  return result;
}

std::optional<PendingLists> State::transferWithoutEvent() {
  auto list = getTransactionWithoutEvent();
  if (!list)
    return std::nullopt;
  return parentRegion()->changeStateWithTransactions(std::move(*list));
}

void State::runCallbacks(const std::vector<ActionBlock>& callbacks) {
  if (callbacks.empty())
    return;
  StateMachine* machine = rootStateMachine();
  const platform::Value& event = machine->event();
  const platform::Value& arg = machine->eventArg();
  // By position, over the callbacks there are now: one a callback adds runs from the next
  // time on. Each is held by the list (which never drops one), so it outlives its call even
  // when an addition moves the list.
  for (size_t i = 0, count = callbacks.size(); i < count; ++i) {
    const Action& callback = *callbacks[i];
    // Caught per callback, so one that throws is logged and the ones after it still run.
    try {
      callback(event, arg);
    } catch (...) {
      StateMachineLog::error("State", description(), exceptionText(std::current_exception()));
    }
  }
}

// Works from the outside in: the state's own callbacks finish before its timers and activity
// start, and nested states are entered last. An interval block can therefore rely on what the
// entry callbacks have set.
void State::entryAction() {
  ++entryCount_;
  runCallbacks(entryActionBlocks_);
  startTimerEvents();
  startDoAction();
  for (const auto& region : regions_) {
    if (BaseState* current = region->focusedBaseState())
      current->entryAction();
  }
}

// The order matters. The activity is told to stop first, so it can wind down while the nested
// vertices exit, and it is waited for before the exit callbacks run, which may then release what
// it was using.
void State::exitAction() {
  stopTimerEvents();
  stopDoAction();
  for (const auto& region : regions_)
    region->exitCurrentVertex();
  waitDoAction();
  runCallbacks(exitActionBlocks_);
  // Raised last, after the wait for the activity, so a completion event issued by that activity
  // still carries the count of its own activation.
  exitCount_.fetch_add(1);
}

void State::startDoAction() {
  doRunning_ = false;
  if (doActionBlocks_.empty())
    return;
  StateMachine* machine = rootStateMachine();
  // Each activation gets a Status of its own, so a stop meant for an earlier run does not reach a
  // later one.
  auto status = std::make_shared<Status>();
  doStatus_ = status;
  // The activity runs as an item of the state's own queue (which runs on the global concurrent
  // queue), so that the exit's wait for it is a wait on a queue the dispatch layer can see.
  if (!doQueue_) {
    doQueue_ = platform::DispatchQueue::create(
        machine->queueLabel() + "/" + nameForDebug().value_or("nil"),
        platform::DispatchQueue::Kind::serial, machine->getGlobalQueue());
  }
  doRunning_ = true;

  // Weak references keep the queued block from prolonging the life of the machine or the state; if
  // either is gone when the block starts, it does nothing. The callbacks, event and argument are
  // captured as copies, because the machine may have moved on to another event by then.
  std::weak_ptr<StateMachine> weakMachine = machine->weak_from_this();
  std::weak_ptr<BaseState> weakSelf = weak_from_this();
  doQueue_->async([weakMachine, weakSelf, status, blocks = doActionBlocks_,
                   event = machine->event(), arg = machine->eventArg()] {
    auto machine = weakMachine.lock();
    auto self = std::static_pointer_cast<State>(weakSelf.lock());
    if (!machine || !self)
      return;
    {
      StateMachine::DoActivityScope scope(machine.get());
      for (const auto& block : blocks) {
        try {
          (*block)(event, arg, status);
        } catch (...) {
          StateMachineLog::error("State", self->description(),
                                 exceptionText(std::current_exception()));
        }
        // A stop is noticed here only between two blocks; a long block has to look at the status
        // it is given.
        if (status->isStop())
          break;
      }
    }
    // Already stopped means the state is being left or a block ended the activity itself, and then
    // no completion event is sent. Otherwise the status is set first, so that isEndState() no
    // longer counts the activity as running when the event is handled.
    if (!status->isStop()) {
      status->setStop();
      if (!self->transactions().empty()) {
        platform::Dictionary arg;
        arg.set("TYPE", kTypeDoCompleted);
        arg.set("ID", self->exitCount());
        machine->issueEventAsync(platform::Value(std::static_pointer_cast<platform::Object>(self)),
                                 platform::Value(std::move(arg)), nullptr);
      }
    }
  });
}

void State::stopDoAction() {
  if (doStatus_ && !doStatus_->isStop())
    doStatus_->setStop();
}

// doRunning_ is true only between a start and its wait, so a state without an activity, or one
// already waited for, returns at once and does not touch doQueue_, which may be null.
void State::waitDoAction() {
  if (!doRunning_)
    return;
  doRunning_ = false;
  // Waits until the activity's item has run. The wait is refused only when the activity is itself
  // waiting, through other machines, for this machine's queue: leaving without it then is the
  // only way on, and the activity, already told to stop, ends on its own.
  if (doQueue_->sync([] {}) == platform::DispatchSyncResult::refused)
    StateMachineLog::error("State", description(), "do-activity left running");
}

void State::startTimerEvents() {
  for (const auto& timer : timerEventArray_) {
    // Asked once and passed on, so the value tested here is the one the timer is started with. A
    // negative interval leaves the timer off for this activation; 0 fires without delay.
    int64_t interval = timer->interval();
    if (interval < 0)
      continue;
    startTimerEvent(timer, interval);
  }
}

// Used for repeating timers. The interval block is called again for each round, so the delay can
// differ from one round to the next.
void State::startTimerEvent(const std::shared_ptr<TimerEventObj>& timer) {
  startTimerEvent(timer, timer->interval());
}

void State::startTimerEvent(const std::shared_ptr<TimerEventObj>& timer, int64_t interval) {
  // Ties the arming to the present activation; once exitAction() raises the count, an event from
  // this arming no longer matches.
  timer->armedExitCount_ = exitCount();
  timer->armed_ = true;
  if (timer->block_) {
    // Armed again in place: a fire of its earlier arming never runs.
    timer->arming_ = timer->block_->rearm(millisState(interval));
    return;
  }
  StateMachine* machine = rootStateMachine();
  // The timer object owns its platform timer, which owns the closure below. A strong reference
  // back to the timer object would form a cycle that keeps all of them alive.
  std::weak_ptr<StateMachine> weakMachine = machine->weak_from_this();
  std::weak_ptr<BaseState> weakSelf = weak_from_this();
  std::weak_ptr<TimerEventObj> weakTimer = timer;
  // Runs on the global queue; the machine is reached by an internal event that carries the
  // arming fired for, which the serial queue checks against the timer's current arming.
  auto fire = [weakMachine, weakSelf, weakTimer](platform::Timer& fired) {
    auto machine = weakMachine.lock();
    auto self = weakSelf.lock();
    auto timer = weakTimer.lock();
    if (!machine || !self || !timer)
      return;
    const uint64_t arming = fired.arming();
    platform::Dictionary arg;
    arg.set("TYPE", kTypeTimer);
    arg.set("ID", arming);
    arg.set("TIMER", platform::Value(std::static_pointer_cast<platform::Object>(timer)));
    machine->issueEventAsync(platform::Value(std::static_pointer_cast<platform::Object>(self)),
                             platform::Value(std::move(arg)),
                             [weakSelf, weakTimer, arming](const platform::Value&, int64_t) {
                               auto self = std::static_pointer_cast<State>(weakSelf.lock());
                               auto timer = weakTimer.lock();
                               // Checked again before going on: if the state has been left in the
                               // meantime, a repeating timer is not started from here, and the
                               // flag of a newer arming is not cleared.
                               if (!self || !timer || !self->isCurrentTimerArming(*timer, arming))
                                 return;
                               if (timer->repeatFlag())
                                 self->startTimerEvent(timer);
                               else
                                 timer->armed_ = false;  // spent
                             });
  };
  // A new timer's arming is the first.
  timer->arming_ = 1;
  // Repetition comes from arming again after each event, not from the platform timer, so a new
  // round starts only once the event of the last one has reached the machine.
  timer->block_ = platform::Timer::scheduledTimer(millisState(interval), false,
                                                  machine->getGlobalQueue(), std::move(fire));
}

// All three marks must agree. For a timer armed as number 2 while the exit count is 5, an event
// carrying 1 is refused, and so is one carrying 2 after the count has become 6 or the timer was
// stopped.
bool State::isCurrentTimerArming(const TimerEventObj& timer, uint64_t arming) const {
  return timer.armed_ && timer.arming_ == arming && timer.armedExitCount_ == exitCount();
}

void State::stopTimerEvents() {
  for (const auto& timer : timerEventArray_) {
    if (timer->armed_) {
      timer->armed_ = false;
      // An armed timer has its block_ set, so it can be used without a test. It is kept after
      // invalidate(), and the next entry arms the same one again; an event it has already issued
      // is refused because armed_ is false.
      timer->block_->invalidate();
    }
  }
}

}  // namespace velmo
