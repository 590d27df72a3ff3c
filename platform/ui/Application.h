// Application: the process's application object. It knows the windows, the key window and the
// delegate; it records the URLs it was asked to open and answers can-open from a table of schemes.
// Its state, icon badge and background tasks are those of platform::ApplicationState, the one
// holder: a change made here steps through the platform's order (entering the background from
// active resigns first; becoming active from the background enters the foreground first) and
// skips a step that would not change the state; each step is one change of the holder, which
// tells the delegate and posts the notification once. A change made on the holder directly tells
// the delegate as well.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/ApplicationState.h"
#include "platform/app/UserActivity.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Window;

// The holder's states: active, inactive, background.
using ApplicationState = ::platform::ApplicationState::State;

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
  // A universal link or another activity handed over by the system; whether it was taken.
  virtual bool continueUserActivity(const UserActivity& /*activity*/) { return false; }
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

  using BackgroundTaskIdentifier = ::platform::ApplicationState::BackgroundTaskIdentifier;
  static constexpr BackgroundTaskIdentifier invalidBackgroundTask =
      ::platform::ApplicationState::invalidBackgroundTask;

  static Application& shared();

  void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }

  // Windows that have been shown, in order of showing; the key window.
  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const;
  void setKeyWindow(const std::shared_ptr<Window>& w);
  void addWindow(const std::shared_ptr<Window>& w);
  void removeWindow(const Window* w);

  ApplicationState applicationState() const;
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
  // Schemes the system can open but whose opening then fails (the completion gets false).
  void setFailingOpenSchemes(std::vector<std::string> schemes) {
    failingSchemes_ = std::move(schemes);
  }

  int64_t applicationIconBadgeNumber() const;
  void setApplicationIconBadgeNumber(int64_t n);

  BackgroundTaskIdentifier beginBackgroundTask(const std::string& name,
                                               std::function<void()> expiration = nullptr);
  void endBackgroundTask(BackgroundTaskIdentifier id);
  // Names of the tasks begun and not yet ended or expired.
  std::vector<std::string> runningBackgroundTasks() const;
  // The system's time ran out: every running task is dropped and its handler called.
  void expireBackgroundTasks();

  bool isIdleTimerDisabled = false;
  // The status bar's style as the application last set it.
  StatusBarStyle statusBarStyle = StatusBarStyle::default_;
  // The status bar is hidden, as the governing screen last asked
  // (setNeedsStatusBarAppearanceUpdate).
  bool isStatusBarHidden = false;
  // The orientation the status bar follows: the main screen's.
  InterfaceOrientation statusBarOrientation() const;

  void reset();

 private:
  Application() = default;
  void post(const char* name);
  // Tells the delegate of a change of the state holder.
  void transitioned(::platform::ApplicationState::Transition transition);

  std::shared_ptr<ApplicationDelegate> delegate_;
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> key_;
  std::vector<std::string> opened_;
  std::vector<std::string> schemes_;
  std::vector<std::string> failingSchemes_;
};

}  // namespace platform::ui
