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

void ApplicationState::change(State state, const char* notification) {
  {
    std::lock_guard lock(mutex_);
    state_ = state;
  }
  NotificationCenter::defaultCenter().post(notification);
}

void ApplicationState::resignActive() {
  change(State::inactive, willResignActiveNotification);
}
void ApplicationState::enterBackground() {
  change(State::background, didEnterBackgroundNotification);
}
void ApplicationState::enterForeground() {
  change(State::inactive, willEnterForegroundNotification);
}
void ApplicationState::becomeActive() {
  change(State::active, didBecomeActiveNotification);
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
}

}  // namespace platform
