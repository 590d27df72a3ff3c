// Timer: calls a block once after an interval, or repeatedly every interval until invalidated,
// on the main run loop or on a given queue. Fire times are scheduled on the installed clock: a
// repeating timer fires at start + n * interval, skipping fires it missed while the queue was
// busy (a fire that has not run yet is never doubled). The scheduler keeps a valid timer alive;
// invalidate() (from any thread, the timer's own block included) stops it, and a fire already
// handed to the queue then does nothing. Repeating intervals below 0.1 ms are raised to 0.1 ms.
// rearm() schedules a timer again in place, as a new arming: from then on only fires of that
// arming run, even when one of an earlier arming was already handed to the queue.
#pragma once

#include <functional>
#include <memory>

#include "platform/dispatch/DispatchTime.h"
#include "platform/foundation/Date.h"

namespace platform {

class DispatchQueue;

namespace dispatch::detail {
struct TimerState;
}

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Block = std::function<void(Timer&)>;

  // A timer on the main run loop.
  static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block);
  static std::shared_ptr<Timer> scheduledTimer(Duration interval, bool repeats, Block block);
  // A timer whose block runs on `queue` (nullptr: the main run loop).
  static std::shared_ptr<Timer> scheduledTimer(double interval,
                                               bool repeats,
                                               const std::shared_ptr<DispatchQueue>& queue,
                                               Block block);
  static std::shared_ptr<Timer> scheduledTimer(Duration interval,
                                               bool repeats,
                                               const std::shared_ptr<DispatchQueue>& queue,
                                               Block block);

  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void invalidate();
  // Arms the timer again, valid or not, as if it were made now with `interval` (a repeating one
  // goes on every interval from there), on the same queue with the same block. A fire of an
  // earlier arming that has not run yet never runs. Returns the new arming's number.
  uint64_t rearm(Duration interval);
  // The number of an arming: 1 for the first, one more at each rearm(). Inside the timer's
  // block, run by a fire, that fire's arming (a later rearm does not change it); elsewhere the
  // current one.
  uint64_t arming() const;
  bool isValid() const;
  bool repeats() const;
  Duration timeInterval() const;
  // The next fire, on the monotonic time line and as a wall date.
  DispatchTime fireTime() const;
  Date fireDate() const;
  // Calls the block now on the calling thread; a one-shot timer is then invalidated, a repeating
  // one keeps its schedule.
  void fire();

 private:
  struct Token {};

 public:
  Timer(Token, Duration interval, bool repeats, std::shared_ptr<DispatchQueue> queue, Block block);

 private:
  friend struct dispatch::detail::TimerState;
  std::shared_ptr<dispatch::detail::TimerState> state_;
};

}  // namespace platform
