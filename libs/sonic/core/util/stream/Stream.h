// Stream: the untyped base of every stage of the signal-processing graph. A stage receives blocks
// of its input type, transforms them and hands blocks of its output type to the stages chained
// behind it (AbstractStream). Stages are made with makeStream, which builds the stage whole and
// only then starts what runs on its own (the worker of an AsyncStream), so that thread sees the
// finished stage. A stage made by makeStream and released without shutdown() shuts down first.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace sonolink {

// The typed side of a stage that takes blocks of type In. chain() looks it up on the next stage,
// so a stage hands its output only to stages that take that type.
template <typename In>
class StreamInput {
 public:
  virtual int put(In& in) = 0;

 protected:
  ~StreamInput() = default;
};

class Stream {
 public:
  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  virtual ~Stream();

  // Puts next behind this stage and returns next, so chains read a->chain(b)->chain(c).
  virtual std::shared_ptr<Stream> chain(std::shared_ptr<Stream> next) = 0;
  // Stops this stage and every stage behind it, depth-first in chaining order.
  virtual void shutdown() = 0;
  // The stage's log tag: its class name.
  virtual const char* TAG() const { return "Stream"; }

 protected:
  // Starts what the stage runs on its own, once it is whole; called by makeStream only.
  virtual void start() {}
  // Called by makeStream's owner when the last reference goes, while the stage is still whole:
  // a stage still running shuts down here.
  virtual void finish() {}

  // The text of a thread's identifier, for log lines.
  static std::string threadText(std::thread::id id);

  template <typename S, typename... Args>
  friend std::shared_ptr<S> makeStream(Args&&... args);
};

// Builds a stage of type S from the arguments, then starts it. Every stage is made this way.
template <typename S, typename... Args>
std::shared_ptr<S> makeStream(Args&&... args) {
  std::shared_ptr<S> stage(new S(std::forward<Args>(args)...), [](S* made) {
    static_cast<Stream*>(made)->finish();
    delete made;
  });
  static_cast<Stream&>(*stage).start();
  return stage;
}

}  // namespace sonolink
