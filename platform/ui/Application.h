// Application: the process's application object. It knows the windows and the key window, its
// state (active, inactive, background) and posts the state notifications in the platform's order
// after telling its delegate; it records the URLs it was asked to open and answers can-open from a
// table of schemes; it keeps the icon badge and the background tasks begun and ended.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Window;

enum class ApplicationState { active = 0, inactive = 1, background = 2 };

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunching(const Dictionary& /*options*/) { return true; }
  virtual void didBecomeActive() {}
  virtual void willResignActive() {}
  virtual void didEnterBackground() {}
  virtual void willEnterForeground() {}
  virtual void willTerminate() {}
  virtual bool openURL(const std::string& /*url*/, const Dictionary& /*options*/) { return false; }
  // The orientations the app's screens may take in the window.
  virtual InterfaceOrientationMask supportedInterfaceOrientations(Window* /*window*/) {
    return InterfaceOrientationMask::allButUpsideDown;
  }
};

class Application {
 public:
  static constexpr const char* didFinishLaunchingNotification =
      "UIApplicationDidFinishLaunchingNotification";
  static constexpr const char* didBecomeActiveNotification =
      "UIApplicationDidBecomeActiveNotification";
  static constexpr const char* willResignActiveNotification =
      "UIApplicationWillResignActiveNotification";
  static constexpr const char* didEnterBackgroundNotification =
      "UIApplicationDidEnterBackgroundNotification";
  static constexpr const char* willEnterForegroundNotification =
      "UIApplicationWillEnterForegroundNotification";
  static constexpr const char* willTerminateNotification = "UIApplicationWillTerminateNotification";

  using BackgroundTaskIdentifier = uint64_t;
  static constexpr BackgroundTaskIdentifier invalidBackgroundTask = 0;

  static Application& shared();

  void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }

  // Windows that have been shown, in order of showing; the key window.
  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const;
  void setKeyWindow(const std::shared_ptr<Window>& w);
  void addWindow(const std::shared_ptr<Window>& w);
  void removeWindow(const Window* w);

  ApplicationState applicationState() const { return state_; }
  // Launch: the delegate's didFinishLaunching, the launch notification, then active.
  void launch(const Dictionary& options = {});
  // active -> inactive -> background, with the delegate calls and notifications of each step.
  void resignActive();
  void enterBackground();
  void enterForeground();
  void becomeActive();
  void terminate();

  // Records the URL; answers through completion with whether a handler exists for its scheme.
  void openURL(const std::string& url,
               const Dictionary& options = {},
               std::function<void(bool)> completion = nullptr);
  const std::vector<std::string>& openedURLs() const { return opened_; }
  bool canOpenURL(const std::string& url) const;
  void setOpenableSchemes(std::vector<std::string> schemes) { schemes_ = std::move(schemes); }

  int64_t applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int64_t n) { badge_ = n; }

  BackgroundTaskIdentifier beginBackgroundTask(const std::string& name,
                                               std::function<void()> expiration = nullptr);
  void endBackgroundTask(BackgroundTaskIdentifier id);
  // Names of the tasks begun and not yet ended.
  std::vector<std::string> runningBackgroundTasks() const;
  // Calls the expiration handler of every running task (the system's time ran out).
  void expireBackgroundTasks();

  bool isIdleTimerDisabled = false;

  void reset();

 private:
  Application() = default;
  void post(const char* name);

  struct Task {
    BackgroundTaskIdentifier id;
    std::string name;
    std::function<void()> expiration;
  };
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> key_;
  ApplicationState state_ = ApplicationState::inactive;
  std::vector<std::string> opened_;
  std::vector<std::string> schemes_;
  int64_t badge_ = 0;
  std::vector<Task> tasks_;
  BackgroundTaskIdentifier nextTask_ = 1;
};

}  // namespace platform::ui
