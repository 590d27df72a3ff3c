/*
 * Keeps the single application object: its delegate, its windows, the key window and the URLs it
 * was asked to open. Whether the application is active or in the background is held by
 * ::platform::ApplicationState. The methods here ask that object for a change, it calls back
 * through the observer installed in shared(), and transitioned passes the step to the delegate.
 * The testing reset clears this object's own fields.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {

Application& Application::shared() {
  static Application* app = [] {
    auto* a = new Application();
    // Runs once, with the object. It is never deleted, so the raw pointer held by both callbacks
    // stays valid.
    platform::testing::registerReset("ui.Application", [a] { a->reset(); });
    ::platform::ApplicationState::shared().setTransitionObserver(
        [a](::platform::ApplicationState::Transition t) { a->transitioned(t); });
    return a;
  }();
  return *app;
}

// The windows are only forgotten, not destroyed, since the list does not own them. The transition
// observer stays installed, as shared() sets it only on first use.
void Application::reset() {
  delegate_.reset();
  windows_.clear();
  key_.reset();
  opened_.clear();
  schemes_.clear();
  failingSchemes_.clear();
  isIdleTimerDisabled = false;
  statusBarStyle = StatusBarStyle::default_;
  isStatusBarHidden = false;
}

InterfaceOrientation Application::statusBarOrientation() const {
  return Screen::main().orientation();
}

ApplicationState Application::applicationState() const {
  // The prefix matters: here the bare name is the type of the state value, while ::platform::
  // names the object that holds it.
  return ::platform::ApplicationState::shared().applicationState();
}

void Application::transitioned(::platform::ApplicationState::Transition transition) {
  // The copy keeps the delegate alive through the call even if the callback replaces or clears it.
  auto delegate = delegate_;
  if (!delegate)
    return;
  using T = ::platform::ApplicationState::Transition;
  switch (transition) {
    case T::willResignActive:
      delegate->willResignActive();
      break;
    case T::didEnterBackground:
      delegate->didEnterBackground();
      break;
    case T::willEnterForeground:
      delegate->willEnterForeground();
      break;
    case T::didBecomeActive:
      delegate->didBecomeActive();
      break;
  }
}

// Windows still alive, in the order they were added. The returned pointers keep them alive while
// the caller holds the list.
std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> out;
  for (auto& w : windows_)
    if (auto s = w.lock())
      out.push_back(s);
  return out;
}

std::shared_ptr<Window> Application::keyWindow() const {
  return key_.lock();
}

void Application::setKeyWindow(const std::shared_ptr<Window>& w) {
  // Added first, so the key window is also in windows().
  addWindow(w);
  key_ = w;
}

void Application::addWindow(const std::shared_ptr<Window>& w) {
  windows_.erase(
      std::remove_if(windows_.begin(), windows_.end(), [](auto& x) { return x.expired(); }),
      windows_.end());
  // A window already listed keeps its place, so making it key again does not reorder the list.
  for (auto& x : windows_)
    if (x.lock() == w)
      return;
  windows_.push_back(w);
}

void Application::removeWindow(const Window* w) {
  // Expired entries go too. A window already being destroyed can no longer be locked, so its entry
  // is recognised by having expired and not by its address.
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [w](auto& x) { return x.expired() || x.lock().get() == w; }),
                 windows_.end());
}

void Application::post(const char* name) {
  NotificationCenter::defaultCenter().post(name);
}

void Application::launch(const Dictionary& options) {
  // The delegate finishes before the notification goes out, so observers find what it has set up.
  if (delegate_)
    delegate_->didFinishLaunching(options);
  post(didFinishLaunchingNotification);
  becomeActive();
}

void Application::becomeActive() {
  if (applicationState() == ApplicationState::active)
    return;
  // Coming from the background, the application enters the foreground first, so the delegate is
  // told of that before it is told that the application is active.
  if (applicationState() == ApplicationState::background)
    enterForeground();
  ::platform::ApplicationState::shared().becomeActive();
}

void Application::resignActive() {
  if (applicationState() != ApplicationState::active)
    return;
  ::platform::ApplicationState::shared().resignActive();
}

void Application::enterBackground() {
  if (applicationState() == ApplicationState::background)
    return;
  // Leaves the active state first; if the application is already inactive this does nothing.
  resignActive();
  ::platform::ApplicationState::shared().enterBackground();
}

void Application::enterForeground() {
  if (applicationState() != ApplicationState::background)
    return;
  ::platform::ApplicationState::shared().enterForeground();
}

// Only announces the end: the state does not change and the process keeps running.
void Application::terminate() {
  if (delegate_)
    delegate_->willTerminate();
  post(willTerminateNotification);
}

void Application::openURL(const std::string& url,
                          const Dictionary&,
                          std::function<void(bool)> completion) {
  // Recorded before any check, so URLs that fail to open are listed too.
  opened_.push_back(url);
  if (!completion)
    return;
  const auto colon = url.find(':');
  const bool failing =
      colon != std::string::npos && std::find(failingSchemes_.begin(), failingSchemes_.end(),
                                              url.substr(0, colon)) != failingSchemes_.end();
  // Called before openURL returns. For "tel:123" the scheme is "tel", and the answer is true only
  // if it is among the known schemes and not among the failing ones.
  completion(canOpenURL(url) && !failing);
}

bool Application::canOpenURL(const std::string& url) const {
  auto colon = url.find(':');
  if (colon == std::string::npos)
    return false;
  std::string scheme = url.substr(0, colon);
  return std::find(schemes_.begin(), schemes_.end(), scheme) != schemes_.end();
}

int64_t Application::applicationIconBadgeNumber() const {
  return ::platform::ApplicationState::shared().applicationIconBadgeNumber();
}

void Application::setApplicationIconBadgeNumber(int64_t n) {
  ::platform::ApplicationState::shared().setApplicationIconBadgeNumber(n);
}

Application::BackgroundTaskIdentifier Application::beginBackgroundTask(
    const std::string& name,
    std::function<void()> expiration) {
  // Tasks live in the shared state object, so reset() in this class does not end them.
  return ::platform::ApplicationState::shared().beginBackgroundTask(name, std::move(expiration));
}

void Application::endBackgroundTask(BackgroundTaskIdentifier id) {
  ::platform::ApplicationState::shared().endBackgroundTask(id);
}

std::vector<std::string> Application::runningBackgroundTasks() const {
  return ::platform::ApplicationState::shared().runningBackgroundTasks();
}

void Application::expireBackgroundTasks() {
  ::platform::ApplicationState::shared().expireBackgroundTasks();
}

}  // namespace platform::ui
