/*
 * A repeating timer drives fire(), which stamps the time, runs the action and then has the
 * application's windows draw. One tracking flag, shared by all links, holds back their steps while
 * it is set.
 */
#include "platform/ui/DisplayLink.h"

#include <atomic>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Timer.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

std::atomic<bool>& trackingFlag() {
  static std::atomic<bool> flag{false};
  // The static initialiser registers the reset once, however often the flag is read.
  static const bool registered = [] {
    testing::registerReset("DisplayLink tracking", [] { flag = false; });
    return true;
  }();
  (void)registered;
  return flag;
}

}  // namespace

std::shared_ptr<DisplayLink> DisplayLink::create(Action action) {
  return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(action)));
}

DisplayLink::~DisplayLink() {
  if (timer_)
    timer_->invalidate();
}

void DisplayLink::addToMainRunLoop() {
  if (!valid_ || timer_)
    return;
  // The timer holds the link weakly; a strong hold would make a cycle through timer_, and the
  // destructor could not run to stop it.
  std::weak_ptr<DisplayLink> weak = weak_from_this();
  timer_ = Timer::scheduledTimer(refreshInterval, true, [weak](Timer&) {
    if (auto self = weak.lock())
      self->fire();
  });
}

void DisplayLink::invalidate() {
  // This is final: addToMainRunLoop starts no timer once valid_ is false.
  valid_ = false;
  if (timer_)
    timer_->invalidate();
  timer_.reset();
  action_ = nullptr;
}

bool DisplayLink::isRunning() const {
  return valid_ && timer_ != nullptr;
}

void DisplayLink::fire() {
  // A skipped tick changes neither timestamp_ nor fires_ and draws nothing; the timer runs on, so
  // steps resume after the pause or tracking ends.
  if (!valid_ || paused_ || mainRunLoopTracking())
    return;
  timestamp_ = durationToSeconds(Clock::monotonicNow());
  ++fires_;
  // The action may invalidate the link (and so drop itself): keep it alive for the call.
  Action action = action_;
  if (action)
    action(*this);
  // The screen refreshes after the link's step: what the step marked is drawn now.
  for (auto& window : Application::shared().windows())
    window->displaySubtreeIfNeeded();
}

void DisplayLink::setMainRunLoopTracking(bool tracking) {
  trackingFlag() = tracking;
}

bool DisplayLink::mainRunLoopTracking() {
  return trackingFlag();
}

}  // namespace platform::ui
