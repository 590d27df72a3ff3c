// HealthAppAsynchronousOperation: the base of the health-store export jobs. Its state (ready,
// executing, finished) is what the operation queue sees: the job stays executing, holding its
// place on its queue, until it sets finished. A job cancelled before it starts finishes without
// running. The state may be set from any thread; the operation finishes exactly once.
#pragma once

#include <atomic>
#include <string>

#include "platform/dispatch/AsyncOperation.h"

namespace vantaline {

class HealthAppAsynchronousOperation : public platform::AsyncOperation {
 public:
  enum class State { ready, executing, finished };
  // "Ready", "Executing", "Finished".
  static std::string rawValue(State state);
  // "is" + the raw value ("isExecuting").
  static std::string keyPath(State state) { return "is" + rawValue(state); }

  State state() const { return state_.load(); }
  // Stores the state; finished also ends the operation on its queue (once).
  void setState(State state);

  void start() override;

 private:
  std::atomic<State> state_{State::ready};
};

}  // namespace vantaline
