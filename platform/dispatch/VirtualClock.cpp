/*
 * Keeps monotonic time as an atomic nanosecond count that only advanceTo() moves, and derives wall
 * time by adding an offset. The drivers take the engine's lock, check the calling thread, describe
 * the run in DriveParams and pass the held lock to Engine::drive(). Their limits count from the
 * monotonic time read under that lock, so each call starts a fresh allowance.
 */
#include "platform/dispatch/VirtualClock.h"

#include "platform/dispatch/DispatchEngine.h"
#include "platform/foundation/Error.h"

namespace platform {

using dispatch::detail::Engine;

namespace {
MonotonicTime limitAfter(MonotonicTime now, Duration d) {
  if (d < Duration::zero())
    d = Duration::zero();
  // Subtracts because now + d could overflow: with now at 5 ns and d at Duration::max(), the
  // result is MonotonicTime::max().
  if (now > MonotonicTime::max() - d)
    return MonotonicTime::max();
  return now + d;
}

// Checks that the calling thread may drive `clock` now (lock held).
void checkDriver(Engine& engine, VirtualClock* clock) {
  if (engine.virtualClock != clock)
    throw Exception("IllegalStateException", "The virtual clock is not installed.");
  auto& me = dispatch::detail::currentThread();
  if (me.poolWorker || me.counted)
    throw Exception("IllegalStateException", "The virtual clock cannot be driven from a queue.");
  // A thread that already drives passes; only a different one is refused.
  if (engine.driving && engine.driver != &me)
    throw Exception("IllegalStateException", "Another thread drives the virtual clock.");
}
}  // namespace

VirtualClock::VirtualClock(Date wallStart) : wallAtZero_(wallStart.timeIntervalSince1970) {}

Date VirtualClock::now() {
  return Date(wallAtZero_.load() + durationToSeconds(monotonicNow()));
}

MonotonicTime VirtualClock::monotonicNow() {
  return MonotonicTime(monotonicNanos_.load());
}

void VirtualClock::sleepFor(Duration d) {
  if (d <= Duration::zero())
    return;
  Engine::get().sleep(d);
}

void VirtualClock::setWallTime(Date date) {
  // Solves for the offset, so now() gives `date` at once: at 10 s monotonic, a date of 1000 stores
  // 990.
  wallAtZero_ = date.timeIntervalSince1970 - durationToSeconds(monotonicNow());
}

void VirtualClock::advanceTo(MonotonicTime t) {
  // Time never goes back. Check and store are separate steps, so the engine's lock must cover
  // both.
  if (t.count() > monotonicNanos_.load())
    monotonicNanos_ = t.count();
}

bool VirtualClock::runUntilIdle() {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  checkDriver(engine, this);
  Engine::DriveParams p;
  p.untilIdle = true;
  p.limit = limitAfter(monotonicNow(), idleAdvanceLimit_);
  return engine.drive(lock, p);
}

void VirtualClock::runFor(Duration d) {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  checkDriver(engine, this);
  Engine::DriveParams p;
  p.limit = limitAfter(monotonicNow(), d);
  p.advanceToLimit = true;
  engine.drive(lock, p);
}

bool VirtualClock::runUntil(const std::function<bool()>& predicate, Duration limit) {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  checkDriver(engine, this);
  Engine::DriveParams p;
  p.limit = limitAfter(monotonicNow(), limit);
  p.advanceToLimit = true;
  p.predicate = &predicate;
  return engine.drive(lock, p);
}

}  // namespace platform
