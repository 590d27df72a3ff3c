// StateMachine: a run-to-completion hierarchical state machine that is also its own top region.
// Its owner builds it while inactive (states, regions, transitions, timers, do-activities), calls
// active() once, and then issues events (strings such as "CMD_CONNECT", with a list of arguments)
// synchronously or asynchronously. Every event is dispatched on the machine's own serial queue,
// one at a time and in the order the queue receives them; an event no active state takes is
// dropped, never deferred.
//
// A synchronous issue that would wait on a queue the calling thread already holds (the machine's
// own queue, directly or through a chain of synchronous dispatches) or that comes from one of the
// machine's do-activities (the queue may be waiting for that very activity) is refused with
// ISSUE_RESULT_DEADLCK_OCCUR instead of deadlocking.
//
// The model is not thread-safe: building happens on the owner's thread before active(); from then
// on it is touched only on the serial queue (dispatch and callbacks).
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Value.h"
#include "statemachine/BaseHasNullTransactionState.h"
#include "statemachine/BaseHasNullTransactionsState.h"
#include "statemachine/BaseRegion.h"
#include "statemachine/BaseState.h"
#include "statemachine/BaseTransaction.h"
#include "statemachine/ChoicePseudoState.h"
#include "statemachine/State.h"
#include "statemachine/StateMachineCallbacks.h"

namespace velmo {

// An expected entry of StateMachine::checkEventArgs: a kind of value, or a class (or interface) of
// objects carried in a Value.
class ArgType {
 public:
  static constexpr ArgType string() {
    return ArgType([](const platform::Value& v) { return v.isString(); });
  }
  // Bool, signed, unsigned or double.
  static constexpr ArgType number() {
    return ArgType([](const platform::Value& v) { return v.isNumber(); });
  }
  static constexpr ArgType data() {
    return ArgType([](const platform::Value& v) { return v.isData(); });
  }
  static constexpr ArgType date() {
    return ArgType([](const platform::Value& v) { return v.isDate(); });
  }
  static constexpr ArgType array() {
    return ArgType([](const platform::Value& v) { return v.isArray(); });
  }
  static constexpr ArgType dictionary() {
    return ArgType([](const platform::Value& v) { return v.isDictionary(); });
  }
  // An object of class T, of a subclass, or implementing the interface T.
  template <class T>
  static constexpr ArgType object() {
    // A look at the object held, without a shared owner of the cast. An object of class T
    // itself, or of the class last found to be a T (classes do not change what they derive
    // from), is told by its type alone, before a search of its bases.
    return ArgType([](const platform::Value& v) {
      static std::atomic<const std::type_info*> lastMatched{&typeid(T)};
      const auto object = v.asObject();
      if (!object)
        return false;
      const platform::Object& held = *object;
      const std::type_info& type = typeid(held);
      if (type == typeid(T) || type == *lastMatched.load(std::memory_order_relaxed))
        return true;
      if (dynamic_cast<const T*>(&held) == nullptr)
        return false;
      lastMatched.store(&type, std::memory_order_relaxed);
      return true;
    });
  }
  // The null object given as an expected entry: matches nothing.
  static constexpr ArgType nullObject() { return ArgType(nullptr); }

  bool isNullObject() const { return !test_; }
  bool matches(const platform::Value& v) const { return test_ && test_(v); }

 private:
  // A plain function: an entry is made and copied without a call wrapper to build or destroy,
  // so lists written in place at each check cost nothing to make.
  using Test = bool (*)(const platform::Value&);
  explicit constexpr ArgType(Test test) : test_(test) {}
  Test test_;
};

// The object of class T (or of a subclass) that an event argument carries, or nullptr: the same as
// v.objectAs<T>(), with an object of class T itself, or of the class last found to be a T, told
// by its type alone before a search of its bases (classes do not change what they derive from).
template <class T>
requires std::derived_from<T, platform::Object> std::shared_ptr<T> eventArgObject(
    const platform::Value& v) {
  static std::atomic<const std::type_info*> lastMatched{&typeid(T)};
  auto object = v.asObject();
  if (!object)
    return nullptr;
  const platform::Object& held = *object;
  const std::type_info& type = typeid(held);
  if (type == typeid(T) || type == *lastMatched.load(std::memory_order_relaxed))
    return std::static_pointer_cast<T>(std::move(object));
  auto found = std::dynamic_pointer_cast<T>(std::move(object));
  if (found)
    lastMatched.store(&type, std::memory_order_relaxed);
  return found;
}

class StateMachine : public BaseRegion, public std::enable_shared_from_this<StateMachine> {
 public:
  static constexpr int64_t ISSUE_RESULT_UNKNOWN() { return -1; }
  static constexpr int64_t ISSUE_RESULT_SUCCESS() { return 0; }
  static constexpr int64_t ISSUE_RESULT_IGNORE() { return 1; }
  static constexpr int64_t ISSUE_RESULT_ABNORMAL_STATE() { return 2; }
  static constexpr int64_t ISSUE_RESULT_DEADLCK_OCCUR() { return 3; }

  // An inactive machine without states; it takes the next number of a process-wide counter that
  // starts at 0.
  static std::shared_ptr<StateMachine> create(std::optional<std::string> label = std::nullopt);
  ~StateMachine() override;

  StateMachine* getStateMachine() const override { return const_cast<StateMachine*>(this); }

  // Enters the initial configuration on the calling thread, then marks the machine active.
  void active();
  bool isActive() const { return activeFlag_.load(); }

  // Dispatches one event with its argument and returns a result code. Must run on the machine's
  // serial queue (the issue operations below do that).
  int64_t issueEvent(const platform::Value& event, const platform::Value& arg = platform::Value());
  // True while an event is dispatched (read on the machine's queue only): an event issued from
  // the machine's queue at such a time must be queued, never dispatched inside the running one.
  bool isDispatching() const { return dispatching_; }

  // Runs issueEvent on the serial queue and waits for its result; refused (3) when that would wait
  // on a queue the caller holds or comes from the machine's do-activity.
  int64_t issueEventSync(const platform::Value& event, const platform::Value& arg);
  int64_t issueEventSync(const platform::Value& event);
  // Queues the event on the serial queue without waiting; the callback, when given, is called on
  // the serial queue with the event and the result.
  void issueEventAsync(const platform::Value& event,
                       const platform::Value& arg,
                       IssueCallback callback = nullptr);
  void issueEventAsync(const platform::Value& event, IssueCallback callback);
  void issueEventAsync(const platform::Value& event, std::nullptr_t) {
    issueEventAsync(event, platform::Value(), IssueCallback());
  }

  // An event name as the value the machines are given: the same text gives a value that shares
  // one stored string (one for the process), so issuing a named event makes no copy of its
  // name. Any thread.
  static const platform::Value& eventName(std::string_view name);

  // The configuration string.
  std::string toString() const { return getDebugString(); }
  // The configuration string taken just before the last dispatched event.
  // Built when asked for, from the states that were current then (kept only once the event
  // changes the configuration: until then they are the current ones).
  const std::string& beforeState() const;
  // Trace entries ("ENTRY:", "EXIT:", "TRANS:") of the dispatch in progress.
  const std::vector<std::string>& traceForDebug() const { return traceForDebug_; }
  // The event being dispatched and its argument (absent between events).
  const platform::Value& event() const { return *event_; }
  const platform::Value& eventArg() const { return *eventArg_; }

  int64_t stateMachineId() const { return stateMachineId_; }
  const std::optional<std::string>& stateMachineName() const { return stateMachineName_; }
  // The label of the serial queue, "StateMachine:<label or nil>(<id>)"; empty before first use.
  std::string serialQueueName() const;
  // That label, whether or not the queue exists yet.
  std::string queueLabel() const;
  // The serial queue, made on first use; the global concurrent queue of default priority.
  std::shared_ptr<platform::DispatchQueue> getSerialQueue() const;
  std::shared_ptr<platform::DispatchQueue> getGlobalQueue() const;

  // Whether the argument list matches the expected entries position by position; the null object
  // passes for any expected entry.
  static bool checkEventArgs(const std::vector<ArgType>& expected,
                             const platform::Value& eventArgs);
  // The same for a list written in place (no list is built).
  static bool checkEventArgs(std::initializer_list<ArgType> expected,
                             const platform::Value& eventArgs);

  // Class-level transition builders. An event transition when the event is given, else one
  // without event; "illegalArgumentException" when the source is missing or cannot hold it.
  static void setTransactionFrom(const std::shared_ptr<BaseState>& src,
                                 const platform::Value& event,
                                 GuardBlock guard,
                                 ActionBlock action,
                                 const std::shared_ptr<BaseState>& to);
  static void setTransactionFrom(const std::shared_ptr<BaseState>& src,
                                 const platform::Value& event,
                                 GuardBlock guard,
                                 ActionBlock action,
                                 const std::shared_ptr<BaseState>& to,
                                 std::optional<std::string> transactionName);
  // A transition without event; the guard is dropped for a vertex with a single unguarded one.
  static void setTransactionFromGuard(const std::shared_ptr<BaseState>& src,
                                      GuardBlock guard,
                                      ActionBlock action,
                                      const std::shared_ptr<BaseState>& to);
  static void setTransactionFromGuard(const std::shared_ptr<BaseState>& src,
                                      GuardBlock guard,
                                      ActionBlock action,
                                      const std::shared_ptr<BaseState>& to,
                                      std::optional<std::string> transactionName);
  // Both branches of a choice (the guard is its condition).
  static void setTransactionFromGuard(const std::shared_ptr<BaseState>& src,
                                      GuardBlock guard,
                                      ActionBlock positiveAction,
                                      const std::shared_ptr<BaseState>& positiveTo,
                                      ActionBlock negativeAction,
                                      const std::shared_ptr<BaseState>& negativeTo);
  static void setTransactionFromGuard(const std::shared_ptr<BaseState>& src,
                                      GuardBlock guard,
                                      ActionBlock positiveAction,
                                      const std::shared_ptr<BaseState>& positiveTo,
                                      std::optional<std::string> positiveName,
                                      ActionBlock negativeAction,
                                      const std::shared_ptr<BaseState>& negativeTo,
                                      std::optional<std::string> negativeName);

 private:
  friend class BaseRegion;
  friend class BaseState;
  friend class BaseTransaction;
  friend class State;

  explicit StateMachine(std::optional<std::string> label);

  // Marks the calling thread as running a do-activity of `machine` while it lives.
  class DoActivityScope {
   public:
    explicit DoActivityScope(const StateMachine* machine);
    ~DoActivityScope();
    DoActivityScope(const DoActivityScope&) = delete;
    DoActivityScope& operator=(const DoActivityScope&) = delete;
  };
  // The current states as BaseRegion::getDebugString and State::getDebugName name them: one entry
  // per region that has states (nullptr where none is current), depth first.
  static void captureCurrentStates(const BaseRegion& region, std::vector<BaseState*>& out);
  // Called by a region just before its current vertex changes: the first change of an event
  // keeps the states that were current before it.
  void willChangeConfiguration() {
    if (dispatching_ && !beforeCaptured_)
      captureBeforeStates();
  }
  void captureBeforeStates();
  // Whether the calling thread runs one of this machine's do-activities.
  bool inOwnDoActivity() const;

  // Event names as small numbers: every name an event transition of this machine is stored
  // under gets one while the machine is built, so that a state finds its transition for the
  // event being dispatched by number instead of by comparing names.
  static constexpr uint32_t kNoEventId = UINT32_MAX;
  uint32_t internEventName(const std::string& name);
  // The number of a name, or kNoEventId when no transition of the machine is stored under it.
  uint32_t eventIdFor(const std::string& name) const;
  // The number of the event being dispatched (kNoEventId for an event that is not a name).
  uint32_t currentEventId() const { return eventId_; }
  // eventIdFor for the value given to issueEvent. Events are mostly issued with the shared name
  // values of eventName(), so the last few name texts seen are remembered by address (and their
  // content compared) before the names are looked up.
  uint32_t eventIdForIssued(const platform::Value& event);

  std::atomic<bool> activeFlag_{false};
  bool dispatching_ = false;
  // The event and argument given to issueEvent, which outlive its dispatch (no copy is made), or
  // the absent value between events.
  const platform::Value* event_;
  const platform::Value* eventArg_;
  uint32_t eventId_ = kNoEventId;
  struct EventNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::unordered_map<std::string, uint32_t, EventNameHash, std::equal_to<>> eventIds_;
  // Names issued that no transition is stored under (a bounded few), so that they too can be
  // remembered by address. Touched on the machine's queue only.
  std::unordered_map<std::string, uint32_t, EventNameHash, std::equal_to<>> unknownEventNames_;
  static constexpr size_t kUnknownEventNames = 64;
  // Name texts recently issued, by address: the text seen, the interned name it equalled, and
  // its number. Touched on the machine's queue only.
  struct IssuedName {
    const std::string* text = nullptr;
    const std::string* name = nullptr;
    uint32_t id = kNoEventId;
  };
  static constexpr size_t kIssuedNames = 16;
  IssuedName issuedNames_[kIssuedNames];
  // The current state of each region with states, in the order the configuration string names
  // them, just before the last dispatched event; its text is made on the first beforeState().
  std::vector<BaseState*> beforeStates_;
  // Whether beforeStates_ holds the states before the last event; if not, the event has changed
  // nothing (yet) and they are the current ones.
  bool beforeCaptured_ = false;
  // How many regions have as their current vertex a state with transitions without event: while
  // none has, the pass over transitions without event after an event can take nothing.
  size_t currentStatesWithCompletions_ = 0;
  mutable std::optional<std::string> beforeState_{std::string()};  // "" before any event
  std::vector<std::string> traceForDebug_;
  bool tracing_ = false;  // an event with a verbose log is dispatched: its steps are traced
  int64_t stateMachineId_;
  std::optional<std::string> stateMachineName_;

  mutable std::mutex queueMutex_;
  mutable std::shared_ptr<platform::DispatchQueue> serialQueue_;
  mutable std::string serialQueueName_;
  mutable std::shared_ptr<platform::DispatchQueue> globalQueue_;
  // Set once the queue above them is made (neither changes after that).
  mutable std::atomic<bool> serialQueueMade_{false};
  mutable std::atomic<bool> globalQueueMade_{false};
};

}  // namespace velmo
