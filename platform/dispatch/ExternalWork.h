// ExternalWork: marks work that goes on outside the dispatch queues (a request waiting on a
// socket, a thread of a library) as running, so that the virtual clock does not take the system
// for idle and move time on while it is in flight. Begin it before handing the work to the outside
// thread; end it (or drop the handle) after the outside thread has handed its result to a queue.
// With the real clock it costs one lock and does nothing else.
#pragma once

#include <atomic>
#include <memory>

namespace platform {

class ExternalWork {
 public:
  static std::shared_ptr<ExternalWork> begin();
  ~ExternalWork();
  ExternalWork(const ExternalWork&) = delete;
  ExternalWork& operator=(const ExternalWork&) = delete;
  // Ends the work now; later calls and the destructor do nothing more.
  void end();

 private:
  struct Token {};

 public:
  explicit ExternalWork(Token);

 private:
  std::atomic<bool> ended_{false};
};

}  // namespace platform
