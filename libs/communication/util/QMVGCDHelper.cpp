/*
 * Creates serial dispatch queues and hands blocks to the main thread. The shorter queue methods
 * fill in a unique label or the default priority and end in the two-argument serialQueueWithLabel.
 * They call it while already holding the class lock, so that lock has to be recursive.
 */
#include "util/QMVGCDHelper.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "util/DateExtention.h"
#include "util/StateMachineLog.h"

namespace velmo {

namespace {
constexpr const char* kQMVGCDHelperTag = "[QMVGCDHelper]";

std::recursive_mutex& classLockQMVGCDHelper() {
  // Allocated once and never freed, so the lock stays valid for calls made while static objects
  // are destroyed at exit.
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

bool isKnownPriority(int64_t priority) {
  return priority == QMVGCDHelper::kPriorityHigh || priority == QMVGCDHelper::kPriorityDefault ||
         priority == QMVGCDHelper::kPriorityLow || priority == QMVGCDHelper::kPriorityBackground;
}
}  // namespace

std::shared_ptr<platform::DispatchQueue> QMVGCDHelper::serialQueueWithLabel(
    const std::optional<std::string>& label,
    int64_t priority) {
  std::lock_guard lock(classLockQMVGCDHelper());
  if (!label || label->empty()) {
    StateMachineLog::error(kQMVGCDHelperTag, "label error.return default queue");
    return platform::DispatchQueue::create(makeUniqueString(),
                                           platform::DispatchQueue::Kind::serial);
  }
  // An unknown priority is replaced, not refused, so the caller still gets a queue with its label.
  if (!isKnownPriority(priority)) {
    StateMachineLog::error(kQMVGCDHelperTag, "priority error.setting default priority");
    priority = kPriorityDefault;
  }
  StateMachineLog::verbose(kQMVGCDHelperTag,
                           "label:" + *label + ", priority:" + std::to_string(priority));
  // The platform has one global concurrent queue; every priority targets it.
  return platform::DispatchQueue::create(*label, platform::DispatchQueue::Kind::serial,
                                         platform::DispatchQueue::global());
}

std::shared_ptr<platform::DispatchQueue> QMVGCDHelper::serialQueueWithLabel(
    const std::optional<std::string>& label) {
  std::lock_guard lock(classLockQMVGCDHelper());
  return serialQueueWithLabel(label, kPriorityDefault);
}

std::shared_ptr<platform::DispatchQueue> QMVGCDHelper::serialQueue() {
  std::lock_guard lock(classLockQMVGCDHelper());
  return serialQueueWithLabel(makeUniqueString(), kPriorityDefault);
}

std::shared_ptr<platform::DispatchQueue> QMVGCDHelper::serialQueueWithPriority(int64_t priority) {
  std::lock_guard lock(classLockQMVGCDHelper());
  return serialQueueWithLabel(makeUniqueString(), priority);
}

std::string QMVGCDHelper::makeUniqueString() {
  const DateComponents local = DateExtention::getDataComponents(platform::Clock::now());
  char text[80];
  // Two digits per field keep the length fixed: month 3 is written as "03".
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d", static_cast<int>(local.year % 100),
                static_cast<int>(local.month), static_cast<int>(local.day),
                static_cast<int>(local.hour), static_cast<int>(local.minute),
                static_cast<int>(local.second));
  // One generator per thread, so this needs no lock. Labels made within the same second differ
  // only in this number.
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> number(0, 999);
  return std::string(text) + "." + std::to_string(number(generator));
}

// On the main thread the block has finished when this returns; from another thread it is only
// queued, so callers must not rely on its effects yet.
void QMVGCDHelper::mainThreadBlock(std::function<void()> block) {
  bool onMainThread;
  {
    std::lock_guard lock(classLockQMVGCDHelper());
    // Calling an empty std::function would throw, so it is logged and dropped here.
    if (!block) {
      StateMachineLog::error(kQMVGCDHelperTag, "block is none");
      return;
    }
    onMainThread = platform::RunLoop::isMainThread();
  }
  // The block runs outside the class lock, so that it may wait on other queues freely.
  if (onMainThread)
    block();
  else
    platform::DispatchQueue::main()->async(std::move(block));
}

}  // namespace velmo
