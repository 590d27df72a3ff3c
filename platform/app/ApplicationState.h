// ApplicationState: the application's run state (active, inactive, background), the notifications
// the platform posts on the default NotificationCenter when it changes, and background tasks.
// Changes are made by whoever drives the application's life cycle (the shell, or a test); each
// change posts its notification on the calling thread after the state is set. Background tasks
// are recorded; the system may expire them, which calls their expiration handlers.
// resetAll() returns it to inactive with no tasks.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class ApplicationState {
 public:
  enum class State { active = 0, inactive = 1, background = 2 };

  static constexpr const char* didBecomeActiveNotification =
      "UIApplicationDidBecomeActiveNotification";
  static constexpr const char* willResignActiveNotification =
      "UIApplicationWillResignActiveNotification";
  static constexpr const char* didEnterBackgroundNotification =
      "UIApplicationDidEnterBackgroundNotification";
  static constexpr const char* willEnterForegroundNotification =
      "UIApplicationWillEnterForegroundNotification";

  using BackgroundTaskIdentifier = uint64_t;
  static constexpr BackgroundTaskIdentifier invalidBackgroundTask = 0;

  static ApplicationState& shared();

  State applicationState() const;

  // active -> inactive (will resign active); inactive -> background (did enter background);
  // background -> inactive (will enter foreground); inactive -> active (did become active).
  // Each call sets the state and posts its notification, whatever the state was.
  void resignActive();
  void enterBackground();
  void enterForeground();
  void becomeActive();

  // A task that keeps the application running in the background until it is ended or expires.
  BackgroundTaskIdentifier beginBackgroundTask(const std::string& name,
                                               std::function<void()> expiration);
  void endBackgroundTask(BackgroundTaskIdentifier identifier);
  // Names of the tasks begun and not yet ended or expired.
  std::vector<std::string> runningBackgroundTasks() const;
  // The system's time ran out: every running task is dropped and its handler called.
  void expireBackgroundTasks();

  void reset();

 private:
  ApplicationState() = default;
  void change(State state, const char* notification);

  struct Task {
    BackgroundTaskIdentifier identifier;
    std::string name;
    std::function<void()> expiration;
  };

  mutable std::mutex mutex_;
  State state_ = State::inactive;
  std::vector<Task> tasks_;
  BackgroundTaskIdentifier nextTask_ = 1;
};

}  // namespace platform
