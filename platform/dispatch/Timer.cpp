#include "platform/dispatch/Timer.h"

#include <chrono>

#include "platform/dispatch/DispatchEngine.h"
#include "platform/dispatch/DispatchQueue.h"

namespace platform {

using dispatch::detail::Engine;

namespace dispatch::detail {
struct TimerState {
  Duration interval{};
  bool repeats = false;
  std::shared_ptr<DispatchQueue> queue;
  Timer::Block block;
  // Under the engine's lock.
  bool valid = true;
  uint64_t deadlineId = 0;
  MonotonicTime next{};
  // A fire of the current arming is handed to the queue and has not run yet.
  bool firePending = false;
  uint64_t arming = 1;

  // The work the scheduler keeps holds the timer alone (small enough to need no allocation of
  // its own) and reaches its state through it.
  static const std::shared_ptr<TimerState>& of(const Timer& timer) { return timer.state_; }
};
}  // namespace dispatch::detail

namespace {

using dispatch::detail::TimerState;

void scheduleLocked(const std::shared_ptr<Timer>& timer, const std::shared_ptr<TimerState>& st);

// The fires whose blocks the calling thread runs (innermost first), for Timer::arming().
struct FiringTimer {
  const TimerState* state;
  uint64_t arming;
  const FiringTimer* outer;
};
thread_local const FiringTimer* tlsFiringTimer = nullptr;

void fireFromQueue(const std::shared_ptr<Timer>& timer,
                   const std::shared_ptr<TimerState>& st,
                   uint64_t arming) {
  {
    Engine& engine = Engine::get();
    Engine::Lock lock(engine.mutex);
    // A fire of an earlier arming: the timer was armed again since it was handed over.
    if (arming != st->arming)
      return;
    st->firePending = false;
    if (!st->valid)
      return;
    if (!st->repeats)
      st->valid = false;
  }
  if (st->block) {
    FiringTimer firing{st.get(), arming, tlsFiringTimer};
    tlsFiringTimer = &firing;
    struct Restore {
      const FiringTimer* outer;
      ~Restore() { tlsFiringTimer = outer; }
    } restore{firing.outer};
    st->block(*timer);
  }
}

void onDeadlineLocked(const std::shared_ptr<Timer>& timer, const std::shared_ptr<TimerState>& st) {
  Engine& engine = Engine::get();
  st->deadlineId = 0;
  if (!st->valid)
    return;
  if (!st->firePending) {
    st->firePending = true;
    dispatch::detail::Entry e;
    e.work = [timer, arming = st->arming] { fireFromQueue(timer, TimerState::of(*timer), arming); };
    engine.enqueueLocked(st->queue ? *st->queue : *engine.mainQueue(), std::move(e));
  }
  if (!st->repeats)
    return;
  MonotonicTime now = Clock::monotonicNow();
  MonotonicTime next = st->next + st->interval;
  if (next <= now) {
    // Fires missed while the clock jumped or the queue was busy are skipped.
    auto missed = (now - st->next) / st->interval;
    next = st->next + st->interval * (missed + 1);
  }
  st->next = next;
  scheduleLocked(timer, st);
}

void scheduleLocked(const std::shared_ptr<Timer>& timer, const std::shared_ptr<TimerState>& st) {
  st->deadlineId = Engine::get().addDeadlineLocked(
      st->next, dispatch::detail::DeadlineKind::timer,
      [timer] { onDeadlineLocked(timer, TimerState::of(*timer)); },
      // The action beside it holds the timer, and with it the state, for as long as the
      // deadline exists: a plain pointer (which needs no storage of its own) is enough.
      [state = st.get()] {
        state->valid = false;
        state->deadlineId = 0;
      });
}

}  // namespace

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block) {
  return scheduledTimer(secondsToDuration(interval), repeats, nullptr, std::move(block));
}

std::shared_ptr<Timer> Timer::scheduledTimer(Duration interval, bool repeats, Block block) {
  return scheduledTimer(interval, repeats, nullptr, std::move(block));
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval,
                                             bool repeats,
                                             const std::shared_ptr<DispatchQueue>& queue,
                                             Block block) {
  return scheduledTimer(secondsToDuration(interval), repeats, queue, std::move(block));
}

std::shared_ptr<Timer> Timer::scheduledTimer(Duration interval,
                                             bool repeats,
                                             const std::shared_ptr<DispatchQueue>& queue,
                                             Block block) {
  auto timer = std::make_shared<Timer>(Token{}, interval, repeats, queue, std::move(block));
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  timer->state_->next = Clock::monotonicNow() + timer->state_->interval;
  scheduleLocked(timer, timer->state_);
  return timer;
}

namespace {
Duration boundedIntervalTimer(Duration interval, bool repeats) {
  constexpr Duration kMinimumRepeat = std::chrono::microseconds(100);
  if (interval < Duration::zero())
    interval = Duration::zero();
  if (repeats && interval < kMinimumRepeat)
    interval = kMinimumRepeat;
  return interval;
}
}  // namespace

Timer::Timer(Token,
             Duration interval,
             bool repeats,
             std::shared_ptr<DispatchQueue> queue,
             Block block)
    : state_(std::make_shared<TimerState>()) {
  state_->interval = boundedIntervalTimer(interval, repeats);
  state_->repeats = repeats;
  state_->queue = std::move(queue);
  state_->block = std::move(block);
}

Timer::~Timer() = default;

void Timer::invalidate() {
  std::function<void()> spent;
  Engine& engine = Engine::get();
  {
    Engine::Lock lock(engine.mutex);
    state_->valid = false;
    if (state_->deadlineId) {
      spent = engine.removeDeadlineLocked(state_->deadlineId);
      state_->deadlineId = 0;
    }
  }
  // `spent` holds a reference to this timer; it goes here, outside the lock.
}

uint64_t Timer::rearm(Duration interval) {
  std::function<void()> spent;
  uint64_t arming;
  Engine& engine = Engine::get();
  {
    Engine::Lock lock(engine.mutex);
    if (state_->deadlineId)
      spent = engine.removeDeadlineLocked(state_->deadlineId);
    arming = ++state_->arming;
    state_->valid = true;
    // A fire handed over for the earlier arming does nothing when it runs.
    state_->firePending = false;
    state_->interval = boundedIntervalTimer(interval, state_->repeats);
    state_->next = Clock::monotonicNow() + state_->interval;
    scheduleLocked(shared_from_this(), state_);
  }
  // `spent` holds a reference to this timer; it goes here, outside the lock.
  return arming;
}

uint64_t Timer::arming() const {
  for (const FiringTimer* firing = tlsFiringTimer; firing; firing = firing->outer) {
    if (firing->state == state_.get())
      return firing->arming;
  }
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  return state_->arming;
}

bool Timer::isValid() const {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  return state_->valid;
}

bool Timer::repeats() const {
  return state_->repeats;
}

Duration Timer::timeInterval() const {
  return state_->interval;
}

DispatchTime Timer::fireTime() const {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  return DispatchTime(state_->next);
}

Date Timer::fireDate() const {
  DispatchTime t = fireTime();
  return Clock::now().addingTimeInterval(durationToSeconds(t.value - Clock::monotonicNow()));
}

void Timer::fire() {
  bool wasValid;
  {
    Engine& engine = Engine::get();
    Engine::Lock lock(engine.mutex);
    wasValid = state_->valid;
  }
  if (!wasValid)
    return;
  if (state_->block)
    state_->block(*this);
  if (!state_->repeats)
    invalidate();
}

}  // namespace platform
