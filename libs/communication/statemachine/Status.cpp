/*
 * Pairs an atomic flag with a semaphore that starts at zero, so that a sleeping activity can be
 * woken before its deadline.
 */
#include "statemachine/Status.h"

#include <chrono>
#include <exception>

#include "platform/dispatch/DispatchSemaphore.h"
#include "util/StateMachineLog.h"

namespace velmo {

namespace {
// Milliseconds as a Duration, saturating instead of overflowing.
platform::Duration millisStatus(int64_t msec) {
  // Half the range leaves room for waitStop to add now() to the result.
  constexpr int64_t kMax =
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Duration::max()).count() / 2;
  if (msec > kMax)
    msec = kMax;
  if (msec < -kMax)
    msec = -kMax;
  return std::chrono::milliseconds(msec);
}
}  // namespace

Status::Status() : semaphore_(std::make_unique<platform::DispatchSemaphore>(0)) {}
Status::~Status() = default;

void Status::setStop() {
  // The flag is set before the signal, so a woken waiter already sees isStop() true. A signal
  // landing between waitStop's check and its wait stays counted, and that wait returns at once.
  stop_.store(true);
  semaphore_->signal();
}

void Status::waitStop(int64_t msec) {
  if (isStop())
    return;
  try {
    semaphore_->wait(platform::DispatchTime::now() + millisStatus(msec));
  } catch (...) {
    StateMachineLog::error("DefStateMachine", "waitStop has exception");
  }
}

}  // namespace velmo
