// ApplicationState: the process's one holder of the application's run state (active, inactive,
// background), the icon badge and the background tasks; the notifications the platform posts on
// the default NotificationCenter when the state changes. platform::ui::Application keeps the
// windows, the delegate and the URLs and reads and changes its state, badge and tasks here.
// Changes are made by whoever drives the application's life cycle (the shell, or a test); each
// change sets the state, tells the transition observer (the UI application, which tells its
// delegate) and then posts its notification once, on the calling thread. Background tasks are
// recorded; the system may expire them, which calls their expiration handlers.
// resetAll() returns it to inactive with no tasks, badge 0, protected data available and no
// accessibility language (the observer stays).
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
  // Posted by the system right after didBecomeActiveNotification, each time the app comes to the
  // foreground and takes touches again; screens that refresh on return listen for it.
  static constexpr const char* extensionHostDidBecomeActiveNotification =
      "NSExtensionHostDidBecomeActiveNotification";
  static constexpr const char* willResignActiveNotification =
      "UIApplicationWillResignActiveNotification";
  static constexpr const char* didEnterBackgroundNotification =
      "UIApplicationDidEnterBackgroundNotification";
  static constexpr const char* willEnterForegroundNotification =
      "UIApplicationWillEnterForegroundNotification";

  enum class Transition {
    willResignActive,
    didEnterBackground,
    willEnterForeground,
    didBecomeActive
  };
  // Told of each change after the state is set and before the notification is posted.
  using TransitionObserver = std::function<void(Transition)>;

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

  // One observer at a time; the UI application installs itself when it is first made.
  void setTransitionObserver(TransitionObserver observer);

  // A task that keeps the application running in the background until it is ended or expires.
  BackgroundTaskIdentifier beginBackgroundTask(const std::string& name,
                                               std::function<void()> expiration);
  void endBackgroundTask(BackgroundTaskIdentifier identifier);
  // Names of the tasks begun and not yet ended or expired.
  std::vector<std::string> runningBackgroundTasks() const;
  // The system's time ran out: every running task is dropped and its handler called.
  void expireBackgroundTasks();

  // The number on the application's icon.
  int64_t applicationIconBadgeNumber() const;
  void setApplicationIconBadgeNumber(int64_t number);

  // Whether the device's protected files (the health store's among them) can be read now: false
  // while the device is locked with data protection on. True unless set otherwise.
  bool isProtectedDataAvailable() const;
  void setProtectedDataAvailable(bool available);

  // The language the screen reader speaks the application's texts in (a language code such as
  // "de-DE"); empty until the application sets one.
  std::string accessibilityLanguage() const;
  void setAccessibilityLanguage(std::string language);

  void reset();

 private:
  ApplicationState() = default;
  void change(State state, Transition transition, const char* notification);

  struct Task {
    BackgroundTaskIdentifier identifier;
    std::string name;
    std::function<void()> expiration;
  };

  mutable std::mutex mutex_;
  State state_ = State::inactive;
  std::vector<Task> tasks_;
  BackgroundTaskIdentifier nextTask_ = 1;
  int64_t badge_ = 0;
  bool protectedDataAvailable_ = true;
  std::string accessibilityLanguage_;
  TransitionObserver observer_;
};

}  // namespace platform
