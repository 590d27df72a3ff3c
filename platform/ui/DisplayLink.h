// DisplayLink: a timer in step with the screen's refresh. Once added to the main run loop it
// calls its action on the main queue every 1/60 s of the platform clock until invalidated. Like
// the platform's link it runs in the run loop's default mode: while the main run loop tracks a
// touch (setMainRunLoopTracking(true), as a scroll view does during a drag) its fires are
// skipped. After each step the screen refreshes: the render pass runs over every window's views
// (View::displaySubtreeIfNeeded). Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace platform {
class Timer;
}

namespace platform::ui {

class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
 public:
  using Action = std::function<void(DisplayLink&)>;
  static constexpr double refreshInterval = 1.0 / 60;

  // A link that does nothing until added to the run loop.
  static std::shared_ptr<DisplayLink> create(Action action);
  ~DisplayLink();
  DisplayLink(const DisplayLink&) = delete;
  DisplayLink& operator=(const DisplayLink&) = delete;

  // Starts the fires; a second call changes nothing. Ignored after invalidate().
  void addToMainRunLoop();
  // Stops the fires for good and lets go of the action.
  void invalidate();
  bool isValid() const { return valid_; }
  bool isRunning() const;
  bool isPaused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }
  double duration() const { return refreshInterval; }
  // The platform clock's monotonic time of the last fire, in seconds.
  double timestamp() const { return timestamp_; }
  uint64_t fireCount() const { return fires_; }

  static void setMainRunLoopTracking(bool tracking);
  static bool mainRunLoopTracking();

 private:
  explicit DisplayLink(Action action) : action_(std::move(action)) {}
  void fire();

  Action action_;
  std::shared_ptr<Timer> timer_;
  bool valid_ = true;
  bool paused_ = false;
  double timestamp_ = 0;
  uint64_t fires_ = 0;
};

}  // namespace platform::ui
