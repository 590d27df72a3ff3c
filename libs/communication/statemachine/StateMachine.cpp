/*
 * Dispatches events through a machine of nested regions and states, and offers the builders that
 * attach transitions to them. The sync and async entry points both end in issueEvent on the
 * machine's serial queue; it publishes the event, its argument and its number in members, lets
 * transferWithEvent act on them, then resets them. Those members have no lock, so dispatches must
 * not overlap. Names become small numbers through caches placed in front of the maps. Queues are
 * made at first use, and a thread-local list of running do-activities lets a synchronous issue be
 * refused where it would wait for itself.
 */
#include "statemachine/StateMachine.h"

#include <algorithm>
#include <exception>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"
#include "util/QMVGCDHelper.h"
#include "util/StateMachineLog.h"

namespace velmo {

namespace {
// Made by the first caller and never freed, so it can still be used while statics are being
// destroyed. The reset hook is registered once, along with it, and sets the next machine id back
// to 0.
std::atomic<int64_t>& machineCounter() {
  static auto* counter = [] {
    auto* created = new std::atomic<int64_t>(0);
    platform::testing::registerReset("velmo.StateMachine.counter",
                                     [created] { created->store(0); });
    return created;
  }();
  return *counter;
}

// The machines whose do-activities the calling thread runs (innermost last).
thread_local std::vector<const StateMachine*> tlsDoActivities;

// A value as log text: strings as they are, "nil" for a missing value.
std::string describe(const platform::Value& v) {
  if (const std::string* text = v.asString())
    return *text;
  return v.isAbsent() ? "nil" : v.description();
}

// Two entries "a" and "b" give "[a, b]"; an empty trace gives "[]".
std::string joinTrace(const std::vector<std::string>& trace) {
  std::string text = "[";
  for (size_t i = 0; i < trace.size(); ++i) {
    if (i)
      text += ", ";
    text += trace[i];
  }
  return text + "]";
}

// Rethrows the exception being handled to find out its type, so it may be called only from inside
// a catch block: with no exception in flight, the bare throw ends the process.
std::string currentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// A slot of a small table of `slots` (a power of two) for an address. Blocks of one size lie a
// multiple of their size apart: every bit of the address takes part.
size_t slotForAddressStateMachine(const void* address, size_t slots) {
  // Unsigned arithmetic, so the product simply wraps at 64 bits. With 16 slots the mask is 15 and
  // the slot is bits 32 to 35 of the product, which lower address bits reach through the carries
  // of the multiplication.
  uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
  mixed *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(mixed >> 32) & (slots - 1);
}

// The source of a class-level builder must exist.
void requireSource(const std::shared_ptr<BaseState>& src) {
  if (!src)
    throw platform::Exception("illegalArgumentException", "illegalArgumentException");
}
}  // namespace

// ---- StateMachine

namespace {
// What event_ and eventArg_ point at between dispatches and during the completion pass, so that
// neither pointer is ever null and readers need no null test.
const platform::Value kAbsentStateMachine;
}  // namespace

// The machine is itself the outermost region, hence the null parent. fetch_add hands out the old
// value: the first machine gets id 0, and machines made on several threads at once still get
// different ids.
StateMachine::StateMachine(std::optional<std::string> label)
    : BaseRegion(nullptr),
      event_(&kAbsentStateMachine),
      eventArg_(&kAbsentStateMachine),
      stateMachineId_(machineCounter().fetch_add(1)),
      stateMachineName_(std::move(label)) {}

StateMachine::~StateMachine() = default;

// issueEventAsync relies on weak_from_this, which yields something usable only when a shared_ptr
// owns the machine; an instance held any other way would drop its asynchronous events.
std::shared_ptr<StateMachine> StateMachine::create(std::optional<std::string> label) {
  return std::shared_ptr<StateMachine>(new StateMachine(std::move(label)));
}

// Runs on the calling thread, not through the serial queue. The flag is set only after
// changeInitCompositeState has returned, so that call still sees the machine as not active, and an
// exception from it leaves the flag untouched.
void StateMachine::active() {
  changeInitCompositeState();
  activeFlag_.store(true);
  StateMachineLog::debug("StateMachine", getDebugString());
}

namespace {

// Declared ahead because regions and states describe each other recursively.
std::string describeRegionStateMachine(const BaseRegion& region,
                                       const std::vector<BaseState*>& states,
                                       size_t& at);

// Continues with the state's inner regions, in the order captureCurrentStates visited them; `at`
// is shared by the whole recursion, so each region picks up where the previous one stopped. A
// vertex that is not a State has no regions and consumes no further entries.
std::string describeStateStateMachine(const BaseState& vertex,
                                      const std::vector<BaseState*>& states,
                                      size_t& at) {
  const auto* state = dynamic_cast<const State*>(&vertex);
  if (!state)
    return vertex.getDebugName();
  std::string text = state->nameForDebug().value_or("No Name");
  for (const auto& inner : state->regions())
    text += describeRegionStateMachine(*inner, states, at);
  return text;
}

// Reads back the flat list written by captureCurrentStates. The list A, X, Y, where A has two
// regions, gives "[A[X][Y]]": the outer region takes entry 0, the inner ones entries 1 and 2.
std::string describeRegionStateMachine(const BaseRegion& region,
                                       const std::vector<BaseState*>& states,
                                       size_t& at) {
  // A region without states wrote no entry, so it must not advance `at`; otherwise all later
  // regions would read their neighbour's state.
  if (region.states().empty())
    return "";
  BaseState* current = at < states.size() ? states[at] : nullptr;
  ++at;
  // A region that had no current state did write an entry, a null one, and nothing for anything
  // below it. It is shown as "[-]", as is a region past the end of the list.
  if (!current)
    return "[-]";
  return "[" + describeStateStateMachine(*current, states, at) + "]";
}

}  // namespace

// Lists the current states depth first, a state before those of its inner regions. The order and
// the skipping of empty regions are a contract with describeRegionStateMachine; change both
// together. The pointers do not keep the states alive.
void StateMachine::captureCurrentStates(const BaseRegion& region, std::vector<BaseState*>& out) {
  if (region.states().empty())
    return;
  BaseState* current = region.focusedBaseState();
  out.push_back(current);
  if (const State* state = current ? current->asState() : nullptr)
    for (const auto& inner : state->regions())
      captureCurrentStates(*inner, out);
}

// Has to run before the first state is left or entered, as it reads the live configuration.
// Clearing the vector keeps its capacity, so later events normally need no new allocation.
void StateMachine::captureBeforeStates() {
  beforeStates_.clear();
  captureCurrentStates(*this, beforeStates_);
  beforeCaptured_ = true;
}

// The configuration before the latest event, built at the first request and then cached. If
// nothing was captured, the event has not changed the configuration, so the present one is also
// the earlier one. The returned reference holds until the next issueEvent resets the cache.
const std::string& StateMachine::beforeState() const {
  if (!beforeState_) {
    if (beforeCaptured_) {
      size_t at = 0;
      beforeState_ = describeRegionStateMachine(*this, beforeStates_, at);
    } else {
      beforeState_ = getDebugString();
    }
  }
  return *beforeState_;
}

// Must run on the serial queue. Exceptions from guards, actions and callbacks end here as the
// abnormal-state result, so callers get a number in each case. A transition taken in the first
// pass means success, none means ignored.
int64_t StateMachine::issueEvent(const platform::Value& event, const platform::Value& arg) {
  // Read once, so that a log level changed during the event cannot lead to an elapsed time
  // computed without a start time.
  const bool verbose = StateMachineLog::verboseEnabled();
  platform::MonotonicTime start{};
  if (verbose) {
    StateMachineLog::verbose("StateMachine", "in_state=" + getDebugString() + ", event=" +
                                                 describe(event) + ", eventArg=" + describe(arg));
    // Taken after the in_state line has been built and logged, which keeps that work out of the
    // measured time.
    start = platform::Clock::monotonicNow();
  }
  // Puts back the earlier value rather than false, so an inner dispatch that ends does not clear
  // the flag for the outer one still running.
  struct Dispatching {
    bool& flag;
    bool was;
    explicit Dispatching(bool& f) : flag(f), was(f) { flag = true; }
    ~Dispatching() { flag = was; }
  } dispatching{dispatching_};
  struct Tracing {
    bool& flag;
    bool was;
    Tracing(bool& f, bool on) : flag(f), was(f) { flag = on; }
    ~Tracing() { flag = was; }
  } tracing{tracing_, verbose};
  // Only the addresses are kept, so the caller's values have to outlive this call.
  event_ = &event;
  eventArg_ = &arg;
  eventId_ = eventIdForIssued(event);
  // Nothing is kept until the event changes the configuration (willChangeConfiguration), and then
  // pointers only: the configuration string is built when someone asks for it.
  beforeCaptured_ = false;
  beforeState_.reset();
  traceForDebug_.clear();

  int64_t result;
  try {
    // The result is settled here. A transition taken by the second pass does not turn "ignored"
    // into "success", though an exception there still replaces the result.
    result = transferWithEvent() ? ISSUE_RESULT_SUCCESS() : ISSUE_RESULT_IGNORE();
    // An event that is itself absent has already made its completion pass above, so it gets no
    // second one. The count spares the pass when no current state could take such a transition.
    if (event_->isPresent() && currentStatesWithCompletions_ != 0) {
      // Second pass: transitions without event whose guards the first pass made true (only
      // current states can take one, and only those that have any).
      event_ = &kAbsentStateMachine;
      eventArg_ = &kAbsentStateMachine;
      eventId_ = kNoEventId;
      transferWithEvent();
    }
  } catch (...) {
    // Logs the parameter, not event_, which already points at the absent value if the second pass
    // threw.
    StateMachineLog::error("StateMachine", "event=" + describe(event), currentExceptionText());
    result = ISSUE_RESULT_ABNORMAL_STATE();
  }

  if (verbose) {
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        platform::Clock::monotonicNow() - start);
    StateMachineLog::verbose("StateMachine", "time=" + std::to_string(elapsed.count()) + "[usec]");
    StateMachineLog::verbose("StateMachine", "trace=" + joinTrace(traceForDebug_));
    StateMachineLog::verbose(
        "StateMachine", "out_state=" + getDebugString() + ", result=" + std::to_string(result));
  }
  // Reached after an exception too, since the handler above swallows it. Without this reset the
  // members would go on pointing at values the caller may destroy.
  event_ = &kAbsentStateMachine;
  eventArg_ = &kAbsentStateMachine;
  eventId_ = kNoEventId;
  traceForDebug_.clear();
  return result;
}

// Numbers are handed out densely in order of first use: the first name gets 0, the second 1, and a
// repeated name keeps its number. The size is read before the insertion, which makes it the next
// free number.
uint32_t StateMachine::internEventName(const std::string& name) {
  auto found = eventIds_.find(name);
  if (found == eventIds_.end())
    found = eventIds_.emplace(name, static_cast<uint32_t>(eventIds_.size())).first;
  return found->second;
}

// Looks up without adding: a name that was never interned yields kNoEventId.
uint32_t StateMachine::eventIdFor(const std::string& name) const {
  auto found = eventIds_.find(name);
  return found == eventIds_.end() ? kNoEventId : found->second;
}

// Finds the number of an issued event, trying the cheapest source first: the slot for the text's
// address, then the interned names, then the names known to have no number. An event that is not a
// string has none.
uint32_t StateMachine::eventIdForIssued(const platform::Value& event) {
  const std::string* text = event.asString();
  if (!text)
    return kNoEventId;
  IssuedName& slot = issuedNames_[slotForAddressStateMachine(text, kIssuedNames)];
  // The text is the event's own, alive while it is dispatched; a remembered address may since
  // hold another text, hence the comparison.
  if (slot.text == text && *slot.name == *text)
    return slot.id;
  auto found = eventIds_.find(*text);
  if (found == eventIds_.end()) {
    found = unknownEventNames_.find(*text);
    if (found == unknownEventNames_.end()) {
      // Once the table is full, further unknown names are answered but not remembered, so a
      // program that keeps issuing new texts cannot make it grow without limit. The answer is the
      // same either way.
      if (unknownEventNames_.size() >= kUnknownEventNames)
        return kNoEventId;
      found = unknownEventNames_.emplace(*text, kNoEventId).first;
    }
  }
  // The slot refers to the key inside the map instead of copying it, so that key must stay in
  // place for as long as the slot can be read. An address that shares the slot simply overwrites
  // it.
  slot = IssuedName{text, &found->first, found->second};
  return found->second;
}

// Blocks until the event has been dispatched. Both refusals, from a do-activity of this machine
// and from the queue, return the deadlock result without running any transition.
int64_t StateMachine::issueEventSync(const platform::Value& event, const platform::Value& arg) {
  // A do-activity may be what the serial queue is waiting for (the exit of its state).
  if (inOwnDoActivity())
    return ISSUE_RESULT_DEADLCK_OCCUR();
  auto queue = getSerialQueue();
  // The block holds one pointer, so that the function wrapping it needs no storage of its own.
  struct SyncIssue {
    StateMachine* machine;
    const platform::Value* event;
    const platform::Value* arg;
    int64_t result;
  } issue{this, &event, &arg, ISSUE_RESULT_DEADLCK_OCCUR()};
  // The queue refuses a dispatch from a thread that holds it, directly or through a chain of
  // synchronous dispatches; the event is then not dispatched at all.
  if (queue->sync([call = &issue] {
        // The pointers lead to the waiting caller's stack; that holds because sync does not return
        // before the block has run.
        call->result = call->machine->issueEvent(*call->event, *call->arg);
      }) == platform::DispatchSyncResult::refused)
    return ISSUE_RESULT_DEADLCK_OCCUR();
  return issue.result;
}

int64_t StateMachine::issueEventSync(const platform::Value& event) {
  return issueEventSync(event, platform::Value());
}

// The block owns copies of event and argument because the caller may be gone when it runs. It
// holds the machine weakly: a pending event does not keep it alive, and if the machine has died,
// both event and callback are dropped. The callback runs on the serial queue, where a synchronous
// issue to the same machine is refused.
void StateMachine::issueEventAsync(const platform::Value& event,
                                   const platform::Value& arg,
                                   IssueCallback callback) {
  std::weak_ptr<StateMachine> weakSelf = weak_from_this();
  getSerialQueue()->async([weakSelf, event, arg, callback = std::move(callback)] {
    auto self = weakSelf.lock();
    if (!self)
      return;
    int64_t result = self->issueEvent(event, arg);
    if (!callback)
      return;
    // The event is already complete here, so a throwing callback is logged and kept away from the
    // queue, and the result stays as it was.
    try {
      callback(event, result);
    } catch (...) {
      StateMachineLog::error("StateMachine", "callback of event=" + describe(event),
                             currentExceptionText());
    }
  });
}

void StateMachine::issueEventAsync(const platform::Value& event, IssueCallback callback) {
  issueEventAsync(event, platform::Value(), std::move(callback));
}

namespace {
// Together with std::equal_to<>, the transparent tag lets the map be searched with a string_view,
// so a lookup of an existing name builds no std::string.
struct EventNameHashStateMachine {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
}  // namespace

// The returned reference stays good for the life of the process: entries are never erased, and an
// unordered_map does not move its elements when it rehashes. The slots and the per-thread map
// below depend on the same rule.
const platform::Value& StateMachine::eventName(std::string_view name) {
  // One value per text for the whole process (every machine then sees the same text for the
  // same name, whichever thread issued it); never destroyed, and the names a program issues
  // are few.
  static std::mutex namesMutex;
  static auto* names = new std::unordered_map<std::string, platform::Value,
                                              EventNameHashStateMachine, std::equal_to<>>();
  // Names are mostly given as the same literal every time: the last few a thread gave are
  // remembered by the address of their text (and compared, as that address may since hold
  // another text) before the names are looked up. Plain data, so the per-thread slots need no
  // set-up of their own.
  struct Slot {
    const char* text;
    size_t size;
    const std::pair<const std::string, platform::Value>* entry;
  };
  constexpr size_t kSlots = 16;
  thread_local Slot slots[kSlots];
  Slot& slot = slots[slotForAddressStateMachine(name.data(), kSlots)];
  // A fresh slot is all zero, so the entry test must come first. The text is compared with the
  // stored key, never through slot.text, whose memory may be gone.
  if (slot.entry && slot.text == name.data() && slot.size == name.size() &&
      std::string_view(slot.entry->first) == name)
    return slot.entry->second;
  // Then the names this thread has asked for (no lock; keyed by the texts kept in `names`), then
  // all of them.
  using Entry = std::pair<const std::string, platform::Value>;
  thread_local std::unordered_map<std::string_view, const Entry*> known;
  auto seen = known.find(name);
  if (seen == known.end()) {
    const Entry* entry;
    {
      // Held for the search and insertion only. An entry is not changed once inserted, so it can
      // be read later without the lock.
      std::lock_guard lock(namesMutex);
      auto found = names->find(name);
      if (found == names->end())
        found = names->emplace(std::string(name), platform::Value(std::string(name))).first;
      entry = &*found;
    }
    // Keyed by the entry's own text, not by `name`: the caller's characters may vanish after the
    // call and would leave the key dangling.
    seen = known.emplace(std::string_view(entry->first), entry).first;
  }
  slot = Slot{name.data(), name.size(), seen->second};
  return seen->second->second;
}

// Reports the name stored by getSerialQueue and does not itself cause the queue to be made. The
// lock is needed because that method writes the string under it.
std::string StateMachine::serialQueueName() const {
  std::lock_guard lock(queueMutex_);
  return serialQueueName_;
}

// A machine named "call" with id 3 gives "StateMachine:call(3)"; without a name it is
// "StateMachine:nil(3)".
std::string StateMachine::queueLabel() const {
  return "StateMachine:" + stateMachineName_.value_or("nil") + "(" +
         std::to_string(stateMachineId_) + ")";
}

std::shared_ptr<platform::DispatchQueue> StateMachine::getSerialQueue() const {
  // Made once and never changed: taken without the lock from then on.
  if (serialQueueMade_.load(std::memory_order_acquire))
    return serialQueue_;
  std::lock_guard lock(queueMutex_);
  // Tested again under the lock, as another thread may have made the queue since the flag was
  // read. Two queues would let events of one machine overlap.
  if (!serialQueue_) {
    serialQueueName_ = queueLabel();
    serialQueue_ = QMVGCDHelper::serialQueueWithLabel(serialQueueName_);
    // Must stay the last step; set earlier, it would let other threads read serialQueue_ while it
    // is being assigned.
    serialQueueMade_.store(true, std::memory_order_release);
  }
  return serialQueue_;
}

// Follows the pattern of getSerialQueue with a flag of its own, so either queue can be made
// without the other.
std::shared_ptr<platform::DispatchQueue> StateMachine::getGlobalQueue() const {
  if (globalQueueMade_.load(std::memory_order_acquire))
    return globalQueue_;
  std::lock_guard lock(queueMutex_);
  if (!globalQueue_) {
    globalQueue_ = platform::DispatchQueue::global();
    globalQueueMade_.store(true, std::memory_order_release);
  }
  return globalQueue_;
}

// Marks the calling thread as running a do-activity of the machine for the lifetime of the scope.
// The destructor removes the last entry, so scopes must end on the thread that opened them, in
// reverse order.
StateMachine::DoActivityScope::DoActivityScope(const StateMachine* machine) {
  tlsDoActivities.push_back(machine);
}

StateMachine::DoActivityScope::~DoActivityScope() {
  tlsDoActivities.pop_back();
}

// Searches the whole list, not just the innermost entry: an outer do-activity is still unfinished
// while an inner one runs on its thread, and its state's exit would still wait for it.
bool StateMachine::inOwnDoActivity() const {
  return std::find(tlsDoActivities.begin(), tlsDoActivities.end(), this) != tlsDoActivities.end();
}

namespace {

// Compares by position. For two expected types, an array holding a match and a null passes, while
// an array of one fails on length. A value that is not an array fails even when no arguments are
// expected.
bool checkEventArgsStateMachine(const ArgType* expected,
                                size_t count,
                                const platform::Value& eventArgs) {
  const platform::Array* actual = eventArgs.asArray();
  if (!actual) {
    StateMachineLog::debug("StateMachine", "eventArgs is null.");
    return false;
  }
  if (count != actual->size()) {
    StateMachineLog::error("StateMachine", "eventArgs length is not match.");
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    // Tested before the value is looked at, so such an expected type fails the check even where
    // the argument is missing.
    if (expected[i].isNullObject())
      return false;
    const platform::Value& value = (*actual)[i];
    // The null object stands for a missing argument and passes for any type.
    if (value.isNull() || value.isAbsent())
      continue;
    if (!expected[i].matches(value))
      return false;
  }
  return true;
}

}  // namespace

bool StateMachine::checkEventArgs(std::initializer_list<ArgType> expected,
                                  const platform::Value& eventArgs) {
  return checkEventArgsStateMachine(expected.begin(), expected.size(), eventArgs);
}

bool StateMachine::checkEventArgs(const std::vector<ArgType>& expected,
                                  const platform::Value& eventArgs) {
  return checkEventArgsStateMachine(expected.data(), expected.size(), eventArgs);
}

void StateMachine::setTransactionFrom(const std::shared_ptr<BaseState>& src,
                                      const platform::Value& event,
                                      GuardBlock guard,
                                      ActionBlock action,
                                      const std::shared_ptr<BaseState>& to) {
  setTransactionFrom(src, event, std::move(guard), std::move(action), to, std::nullopt);
}

// An absent event means a completion transition and goes to setTransactionFromGuard, which accepts
// more kinds of source. With an event, the source must be a State, otherwise this throws. Mind the
// order: State::setTransaction takes the target before the action.
void StateMachine::setTransactionFrom(const std::shared_ptr<BaseState>& src,
                                      const platform::Value& event,
                                      GuardBlock guard,
                                      ActionBlock action,
                                      const std::shared_ptr<BaseState>& to,
                                      std::optional<std::string> transactionName) {
  requireSource(src);
  if (event.isAbsent()) {
    setTransactionFromGuard(src, std::move(guard), std::move(action), to,
                            std::move(transactionName));
    return;
  }
  State* state = src->asState();
  if (!state)
    throw platform::Exception("illegalArgumentException", "illegalArgumentException");
  state->setTransaction(event, std::move(guard), to, std::move(action), std::move(transactionName));
}

void StateMachine::setTransactionFromGuard(const std::shared_ptr<BaseState>& src,
                                           GuardBlock guard,
                                           ActionBlock action,
                                           const std::shared_ptr<BaseState>& to) {
  setTransactionFromGuard(src, std::move(guard), std::move(action), to, std::nullopt);
}

// The kind of source decides. One that can hold several completion transitions receives the guard
// as well; one that holds a single transition is given only target, action and name. Any other
// source throws.
void StateMachine::setTransactionFromGuard(const std::shared_ptr<BaseState>& src,
                                           GuardBlock guard,
                                           ActionBlock action,
                                           const std::shared_ptr<BaseState>& to,
                                           std::optional<std::string> transactionName) {
  requireSource(src);
  if (auto* many = dynamic_cast<BaseHasNullTransactionsState*>(src.get())) {
    many->setTransaction(std::move(guard), to, std::move(action), std::move(transactionName));
    return;
  }
  if (auto* one = dynamic_cast<BaseHasNullTransactionState*>(src.get())) {
    one->setTransaction(to, std::move(action), std::move(transactionName));
    return;
  }
  throw platform::Exception("illegalArgumentException", "illegalArgumentException");
}

void StateMachine::setTransactionFromGuard(const std::shared_ptr<BaseState>& src,
                                           GuardBlock guard,
                                           ActionBlock positiveAction,
                                           const std::shared_ptr<BaseState>& positiveTo,
                                           ActionBlock negativeAction,
                                           const std::shared_ptr<BaseState>& negativeTo) {
  setTransactionFromGuard(src, std::move(guard), std::move(positiveAction), positiveTo,
                          std::nullopt, std::move(negativeAction), negativeTo, std::nullopt);
}

// Sets both branches of a choice in one call under a single guard; a source that is not a
// ChoicePseudoState throws. Each branch is passed on as target, action, name, not in the order of
// the parameters here.
void StateMachine::setTransactionFromGuard(const std::shared_ptr<BaseState>& src,
                                           GuardBlock guard,
                                           ActionBlock positiveAction,
                                           const std::shared_ptr<BaseState>& positiveTo,
                                           std::optional<std::string> positiveName,
                                           ActionBlock negativeAction,
                                           const std::shared_ptr<BaseState>& negativeTo,
                                           std::optional<std::string> negativeName) {
  requireSource(src);
  auto* choice = dynamic_cast<ChoicePseudoState*>(src.get());
  if (!choice)
    throw platform::Exception("illegalArgumentException", "illegalArgumentException");
  choice->setTransaction(std::move(guard), positiveTo, std::move(positiveAction),
                         std::move(positiveName), negativeTo, std::move(negativeAction),
                         std::move(negativeName));
}

}  // namespace velmo
