/*
 * Serves the main queue on the calling thread. run() registers that thread as the engine's server
 * and drains until stop(), while the runUntil family goes to the virtual clock if one is installed
 * and otherwise serves the queue in real time. The shared engine flags are read and changed under
 * the engine's mutex, which is released around drain() and the predicate.
 */
#include "platform/dispatch/RunLoop.h"

#include <chrono>

#include "platform/dispatch/DispatchEngine.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/VirtualClock.h"

namespace platform {

using dispatch::detail::Engine;

RunLoop& RunLoop::main() {
  static auto* loop = new RunLoop();
  return *loop;
}

// The first rule that applies decides: a thread holding the main queue is main, a helping one is
// not; then the thread inside run() counts, then the engine's driver, and with neither the first
// thread.
bool RunLoop::isMainThread() {
  auto& me = dispatch::detail::currentThread();
  Engine& engine = Engine::get();
  if (me.holds(engine.mainQueue().get()))
    return true;
  if (me.helping)
    return false;  // the driver runs a pool task
  Engine::Lock lock(engine.mutex);
  if (engine.runServer)
    return engine.runServer == &me;
  if (engine.driving)
    return engine.driver == &me;
  return std::this_thread::get_id() == engine.firstThread;
}

void RunLoop::run() {
  Engine& engine = Engine::get();
  auto& me = dispatch::detail::currentThread();
  Engine::Lock lock(engine.mutex);
  if (engine.runServer)
    return;  // already served
  engine.runServer = &me;
  engine.stopRequested = false;
  // Work that was pending before run() took over gets a busy count if it has none yet.
  if (engine.mainDrainPending && !engine.mainToken) {
    engine.mainToken = true;
    engine.addBusyLocked();
  }
  for (;;) {
    if (engine.stopRequested)
      break;
    if (engine.mainDrainPending) {
      // Flag and token are cleared before unlocking, so main work that arrives during drain() can
      // set them anew and is found on the next pass.
      engine.mainDrainPending = false;
      bool token = engine.mainToken;
      engine.mainToken = false;
      me.counted = token;
      lock.unlock();
      engine.drain(*engine.mainQueue());
      lock.lock();
      if (me.counted)
        engine.releaseBusyLocked();
      me.counted = false;
      continue;
    }
    engine.serverCv.wait(lock);
  }
  engine.runServer = nullptr;
  engine.stopRequested = false;
  // stop() is tested before pending work, so a token may be left over; keeping it would leave the
  // engine busy for good.
  if (engine.mainToken) {
    engine.mainToken = false;
    engine.releaseBusyLocked();
  }
  engine.driverCv.notify_all();
}

void RunLoop::stop() {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  if (!engine.runServer)
    return;
  engine.stopRequested = true;
  engine.serverCv.notify_all();
}

bool RunLoop::isRunning() const {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  return engine.runServer != nullptr;
}

bool RunLoop::runUntilIdle() {
  if (VirtualClock* vc = Clock::virtualClock())
    return vc->runUntilIdle();
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  while (engine.serveMainOnceLocked(lock)) {
  }
  return true;
}

void RunLoop::runFor(Duration d) {
  if (VirtualClock* vc = Clock::virtualClock()) {
    vc->runFor(d);
    return;
  }
  runUntil([] { return false; }, d);
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, Duration limit) {
  if (VirtualClock* vc = Clock::virtualClock())
    return vc->runUntil(predicate, limit);
  // Real time: serve the main queue until the predicate holds or the limit has passed.
  Engine& engine = Engine::get();
  // The cap of 24 * 365 * 100 = 876000 hours keeps a huge limit such as Duration::max() from
  // overflowing the sum.
  auto end = std::chrono::steady_clock::now() +
             std::min<Duration>(limit, std::chrono::hours(24 * 365 * 100));
  Engine::Lock lock(engine.mutex);
  for (;;) {
    if (engine.serveMainOnceLocked(lock))
      continue;
    lock.unlock();
    bool holds = predicate();
    lock.lock();
    if (holds)
      return true;
    // Work may have arrived while the predicate ran unlocked; its notification would be missed by
    // the wait below.
    if (engine.mainDrainPending && !engine.runServer)
      continue;
    // Tested after the predicate, so even a zero limit checks it once.
    if (std::chrono::steady_clock::now() >= end)
      return false;
    engine.serverCv.wait_until(lock, end);
  }
}

void RunLoop::perform(std::function<void()> work) {
  DispatchQueue::main()->async(std::move(work));
}

}  // namespace platform
