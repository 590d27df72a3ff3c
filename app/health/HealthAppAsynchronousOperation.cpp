/*
 * Ties the operation's own state to the platform operation: reaching finished also calls finish().
 */
#include "health/HealthAppAsynchronousOperation.h"

namespace vantaline {

std::string HealthAppAsynchronousOperation::rawValue(State state) {
  switch (state) {
    case State::ready:
      return "Ready";
    case State::executing:
      return "Executing";
    case State::finished:
      return "Finished";
  }
  return "Ready";
}

void HealthAppAsynchronousOperation::setState(State state) {
  state_.store(state);
  if (state == State::finished)
    finish();
}

// An operation cancelled before it began is stored as finished directly, without setState(), so
// finish() is not called ahead of the base start().
void HealthAppAsynchronousOperation::start() {
  if (isCancelled() && !isExecuting() && !isFinished())
    state_.store(State::finished);
  platform::AsyncOperation::start();
}

}  // namespace vantaline
