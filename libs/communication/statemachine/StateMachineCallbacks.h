// StateMachineCallbacks: the callback kinds a machine's owner hands to its states and transitions.
// Every callback is held through a shared pointer so that its identity can be compared: an owner
// keeps its callbacks as named members and the structure checker finds them in the machine by
// identity. The make* helpers wrap a lambda into such a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Value.h"

namespace velmo {

class Status;

// Entry, exit and transition action: (current event, current event argument).
using Action = std::function<void(const platform::Value& event, const platform::Value& arg)>;
using ActionBlock = std::shared_ptr<const Action>;

// Guard and choice condition: (current event argument) -> enabled.
using Guard = std::function<bool(const platform::Value& arg)>;
using GuardBlock = std::shared_ptr<const Guard>;

// Do-activity: (event and argument current when the state was entered, the activity's stop token).
// Runs on the global concurrent queue; it must return promptly once the token is stopped.
using DoActivity = std::function<
    void(const platform::Value& event, const platform::Value& arg, const std::shared_ptr<Status>&)>;
using DoBlock = std::shared_ptr<const DoActivity>;

// Timer interval in milliseconds; a negative value leaves the timer unarmed.
using IntervalMsec = std::function<int64_t()>;
using IntervalBlock = std::shared_ptr<const IntervalMsec>;

// Called on the machine's serial queue after an asynchronously issued event was dispatched.
using IssueCallback = std::function<void(const platform::Value& event, int64_t result)>;

inline ActionBlock makeAction(Action f) {
  return std::make_shared<const Action>(std::move(f));
}
inline GuardBlock makeGuard(Guard f) {
  return std::make_shared<const Guard>(std::move(f));
}
inline DoBlock makeDo(DoActivity f) {
  return std::make_shared<const DoActivity>(std::move(f));
}
inline IntervalBlock makeInterval(IntervalMsec f) {
  return std::make_shared<const IntervalMsec>(std::move(f));
}
// A fixed interval.
inline IntervalBlock makeInterval(int64_t msec) {
  return std::make_shared<const IntervalMsec>([msec] { return msec; });
}

}  // namespace velmo
