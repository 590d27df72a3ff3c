/*
 * Results pass the stop flag three times: in onError before the record is written, in call before
 * the task is queued, and in deliver just before the listener runs. stateLock_ guards the flag and
 * the list of delivering threads; deliveryLock_ spans a whole listener call and is taken before
 * stateLock_.
 */
#include "platform/util/SCZKMDeviceNotifier.h"

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/tracking/SCTrackingData.h"

namespace sonolink {

SCZKMDeviceNotifier::SCZKMDeviceNotifier(std::shared_ptr<SCZKMDeviceListener> listener,
                                         std::shared_ptr<platform::DispatchQueue> handler,
                                         std::shared_ptr<SCTrackingData> trackingData,
                                         std::function<void()> finalizer)
    : listener_(std::move(listener)),
      handler_(std::move(handler)),
      trackingData_(std::move(trackingData)),
      finalizer_(std::move(finalizer)) {}

SCZKMDeviceNotifier::~SCZKMDeviceNotifier() = default;

// 0x0000000200000005 keeps its low 5 and moves the 2 above it, giving 0x00020005 (131077); bits
// 16-31 and 48-63 are lost.
int32_t SCZKMDeviceNotifier::foldErrorCode(int64_t code) {
  const auto bits = static_cast<uint64_t>(code);
  return static_cast<int32_t>(
      static_cast<uint32_t>((bits & 0xFFFF) | (((bits >> 32) & 0xFFFF) << 16)));
}

void SCZKMDeviceNotifier::call(std::function<void()> block) {
  // Held across the queuing, so no block is queued once stop has returned; an onError task queued
  // earlier is dropped in deliver.
  std::lock_guard guard(stateLock_);
  if (!stopNotify_ && handler_)
    handler_->async(std::move(block));
}

void SCZKMDeviceNotifier::stop() {
  std::lock_guard guard(stateLock_);
  stopNotify_ = true;
}

bool SCZKMDeviceNotifier::stopNotify() const {
  std::lock_guard guard(stateLock_);
  return stopNotify_;
}

void SCZKMDeviceNotifier::waitForDeliveries() {
  const auto me = std::this_thread::get_id();
  std::unique_lock guard(stateLock_);
  idle_.wait(guard, [&] {
    return std::all_of(delivering_.begin(), delivering_.end(),
                       [&](std::thread::id id) { return id == me; });
  });
}

bool SCZKMDeviceNotifier::deliver(const std::function<void()>& listenerCall) {
  // Recursive, so a listener call that delivers again on its own thread does not block itself. The
  // flag is read after this wait, so a stop during the running call drops the next one.
  std::lock_guard serial(deliveryLock_);
  const auto me = std::this_thread::get_id();
  {
    std::lock_guard guard(stateLock_);
    if (stopNotify_)
      return false;
    delivering_.push_back(me);
  }
  struct Done {
    SCZKMDeviceNotifier& notifier;
    std::thread::id me;
    // A destructor also runs when the listener call throws, so waiters are not left hanging. It
    // erases one entry only, since nested deliveries list the same thread more than once.
    ~Done() {
      {
        std::lock_guard guard(notifier.stateLock_);
        auto it = std::find(notifier.delivering_.begin(), notifier.delivering_.end(), me);
        if (it != notifier.delivering_.end())
          notifier.delivering_.erase(it);
      }
      notifier.idle_.notify_all();
    }
  } done{*this, me};
  listenerCall();
  return true;
}

void SCZKMDeviceNotifier::onError(int64_t code, const platform::Value& optional) {
  {
    std::lock_guard guard(stateLock_);
    if (stopNotify_)
      return;
  }
  if (trackingData_) {
    std::lock_guard record(trackingData_->lock());
    auto& result = *trackingData_->sonic->result;
    result.status = "error";
    result.errorCode = foldErrorCode(code);
    result.errorDetail = optional;
  }
  // Weak, so a queued task does not keep the notifier alive; without makeNotifier it is empty and
  // the task does nothing.
  std::weak_ptr<SCZKMDeviceNotifier> weak = weak_;
  call([weak, finalizer = finalizer_, code, optional] {
    auto self = weak.lock();
    if (!self)
      return;
    bool delivered = self->deliver([&] {
      if (self->listener_)
        self->listener_->onError(code, optional);
    });
    // After the listener call has ended, outside the notifier's locks.
    if (delivered && finalizer)
      finalizer();
  });
}

}  // namespace sonolink
