#include "platform/app/ApplicationState.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"

namespace platform {

ApplicationState& ApplicationState::shared() {
  static ApplicationState* instance = [] {
    auto* s = new ApplicationState();
    testing::registerReset("platform::ApplicationState", [s] { s->reset(); });
    return s;
  }();
  return *instance;
}

ApplicationState::State ApplicationState::applicationState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void ApplicationState::change(State state, Transition transition, const char* notification) {
  TransitionObserver observer;
  {
    std::lock_guard lock(mutex_);
    state_ = state;
    observer = observer_;
  }
  if (observer)
    observer(transition);
  NotificationCenter::defaultCenter().post(notification);
}

void ApplicationState::resignActive() {
  change(State::inactive, Transition::willResignActive, willResignActiveNotification);
}
void ApplicationState::enterBackground() {
  change(State::background, Transition::didEnterBackground, didEnterBackgroundNotification);
}
void ApplicationState::enterForeground() {
  change(State::inactive, Transition::willEnterForeground, willEnterForegroundNotification);
}
void ApplicationState::becomeActive() {
  change(State::active, Transition::didBecomeActive, didBecomeActiveNotification);
  NotificationCenter::defaultCenter().post(extensionHostDidBecomeActiveNotification);
}

void ApplicationState::setTransitionObserver(TransitionObserver observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

ApplicationState::BackgroundTaskIdentifier ApplicationState::beginBackgroundTask(
    const std::string& name,
    std::function<void()> expiration) {
  std::lock_guard lock(mutex_);
  BackgroundTaskIdentifier id = nextTask_++;
  tasks_.push_back(Task{id, name, std::move(expiration)});
  return id;
}

void ApplicationState::endBackgroundTask(BackgroundTaskIdentifier identifier) {
  std::lock_guard lock(mutex_);
  std::erase_if(tasks_, [&](const Task& t) { return t.identifier == identifier; });
}

std::vector<std::string> ApplicationState::runningBackgroundTasks() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& t : tasks_)
    names.push_back(t.name);
  return names;
}

void ApplicationState::expireBackgroundTasks() {
  std::vector<Task> expired;
  {
    std::lock_guard lock(mutex_);
    expired.swap(tasks_);
  }
  for (const auto& t : expired)
    if (t.expiration)
      t.expiration();
}

void ApplicationState::reset() {
  std::lock_guard lock(mutex_);
  state_ = State::inactive;
  tasks_.clear();
  nextTask_ = 1;
  badge_ = 0;
  protectedDataAvailable_ = true;
  accessibilityLanguage_.clear();
}

bool ApplicationState::isProtectedDataAvailable() const {
  std::lock_guard lock(mutex_);
  return protectedDataAvailable_;
}

void ApplicationState::setProtectedDataAvailable(bool available) {
  std::lock_guard lock(mutex_);
  protectedDataAvailable_ = available;
}

std::string ApplicationState::accessibilityLanguage() const {
  std::lock_guard lock(mutex_);
  return accessibilityLanguage_;
}

void ApplicationState::setAccessibilityLanguage(std::string language) {
  std::lock_guard lock(mutex_);
  accessibilityLanguage_ = std::move(language);
}

int64_t ApplicationState::applicationIconBadgeNumber() const {
  std::lock_guard lock(mutex_);
  return badge_;
}

void ApplicationState::setApplicationIconBadgeNumber(int64_t number) {
  std::lock_guard lock(mutex_);
  badge_ = number;
}

}  // namespace platform
