#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Window.h"

namespace platform::ui {

Application& Application::shared() {
  static Application* app = [] {
    auto* a = new Application();
    platform::testing::registerReset("ui.Application", [a] { a->reset(); });
    return a;
  }();
  return *app;
}

void Application::reset() {
  delegate_.reset();
  windows_.clear();
  key_.reset();
  state_ = ApplicationState::inactive;
  opened_.clear();
  schemes_.clear();
  badge_ = 0;
  tasks_.clear();
  isIdleTimerDisabled = false;
}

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
  addWindow(w);
  key_ = w;
}

void Application::addWindow(const std::shared_ptr<Window>& w) {
  windows_.erase(
      std::remove_if(windows_.begin(), windows_.end(), [](auto& x) { return x.expired(); }),
      windows_.end());
  for (auto& x : windows_)
    if (x.lock() == w)
      return;
  windows_.push_back(w);
}

void Application::removeWindow(const Window* w) {
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [w](auto& x) { return x.expired() || x.lock().get() == w; }),
                 windows_.end());
}

void Application::post(const char* name) {
  NotificationCenter::defaultCenter().post(name);
}

void Application::launch(const Dictionary& options) {
  state_ = ApplicationState::inactive;
  if (delegate_)
    delegate_->didFinishLaunching(options);
  post(didFinishLaunchingNotification);
  becomeActive();
}

void Application::becomeActive() {
  if (state_ == ApplicationState::active)
    return;
  if (state_ == ApplicationState::background)
    enterForeground();
  state_ = ApplicationState::active;
  if (delegate_)
    delegate_->didBecomeActive();
  post(didBecomeActiveNotification);
}

void Application::resignActive() {
  if (state_ != ApplicationState::active)
    return;
  state_ = ApplicationState::inactive;
  if (delegate_)
    delegate_->willResignActive();
  post(willResignActiveNotification);
}

void Application::enterBackground() {
  if (state_ == ApplicationState::background)
    return;
  resignActive();
  state_ = ApplicationState::background;
  if (delegate_)
    delegate_->didEnterBackground();
  post(didEnterBackgroundNotification);
}

void Application::enterForeground() {
  if (state_ != ApplicationState::background)
    return;
  state_ = ApplicationState::inactive;
  if (delegate_)
    delegate_->willEnterForeground();
  post(willEnterForegroundNotification);
}

void Application::terminate() {
  if (delegate_)
    delegate_->willTerminate();
  post(willTerminateNotification);
}

void Application::openURL(const std::string& url,
                          const Dictionary&,
                          std::function<void(bool)> completion) {
  opened_.push_back(url);
  if (completion)
    completion(canOpenURL(url));
}

bool Application::canOpenURL(const std::string& url) const {
  auto colon = url.find(':');
  if (colon == std::string::npos)
    return false;
  std::string scheme = url.substr(0, colon);
  return std::find(schemes_.begin(), schemes_.end(), scheme) != schemes_.end();
}

Application::BackgroundTaskIdentifier Application::beginBackgroundTask(
    const std::string& name,
    std::function<void()> expiration) {
  BackgroundTaskIdentifier id = nextTask_++;
  tasks_.push_back({id, name, std::move(expiration)});
  return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier id) {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [id](auto& t) { return t.id == id; }),
               tasks_.end());
}

std::vector<std::string> Application::runningBackgroundTasks() const {
  std::vector<std::string> out;
  for (auto& t : tasks_)
    out.push_back(t.name);
  return out;
}

void Application::expireBackgroundTasks() {
  auto copy = tasks_;
  for (auto& t : copy)
    if (t.expiration)
      t.expiration();
}

}  // namespace platform::ui
