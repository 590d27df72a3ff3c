// RunLoop: the main run loop, which serves the main queue (DispatchQueue::main()) and the timers
// scheduled on it. The vantaline executable runs it for the life of the process with run(); a
// test drives it with runUntilIdle(), runFor() or runUntil(), or runs it on a thread of its own.
//
// With the virtual clock installed, runUntilIdle(), runFor() and runUntil() are the virtual
// clock's: they run the main queue on the calling thread *and* wait for the other queues, and
// advance virtual time to the next deadline whenever nothing is runnable. (VirtualClock's own
// runUntilIdle() and friends also serve the main queue on the calling thread, unless another
// thread is inside run(); the two ways are the same.) With the real clock they serve only the
// main queue: runUntilIdle() runs what is ready until the main queue is empty, runFor() and
// runUntil() wait in real time for main-queue work.
#pragma once

#include <functional>

#include "platform/dispatch/Clock.h"

namespace platform {

class RunLoop {
 public:
  static RunLoop& main();

  // True on the thread that serves the main run loop now (or runs main-queue work); while no
  // thread does, true on the process's first thread.
  static bool isMainThread();

  // Serves the main queue until stop().
  void run();
  // Makes run() return once the item it runs (if any) has finished; from any thread.
  void stop();
  bool isRunning() const;

  // See the header comment. runUntilIdle() returns false only when the virtual clock stopped at
  // its idle advance limit (a repeating timer keeps it busy forever).
  bool runUntilIdle();
  void runFor(Duration d);
  void runFor(double seconds) { runFor(secondsToDuration(seconds)); }
  // Runs until `predicate` holds (checked on the calling thread whenever the main queue is empty
  // and, on the virtual clock, whenever nothing is runnable) or `limit` has passed; returns the
  // predicate's last answer.
  bool runUntil(const std::function<bool()>& predicate, Duration limit);

  // Adds work to the main queue.
  void perform(std::function<void()> work);

 private:
  RunLoop() = default;
};

}  // namespace platform
