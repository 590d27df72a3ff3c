// SCZKMDeviceNotifier: carries a reception's results to the application's listener on the
// application's queue, and cuts every delivery off once stopped. An error is written into the
// tracking record (status "error", the folded code, the detail) and delivered once its task runs,
// if the notifier has not been stopped by then; right after the listener's onError returns the
// finalizer (the receiver's stop) runs.
//
// Locking: a short state lock guards the stop flag and the queuing, so whoever reports a result
// (the audio system, the time-out, the reading processor) never waits for a listener call.
// Listener calls run one at a time. stop() only sets the flag; waitForDeliveries() returns once
// no listener call runs on another thread (a call on the calling thread does not count), so a
// stop may wait for a running call without holding the receiver's lock, and a listener may call
// stop from inside its own call. The finalizer runs after the listener call has ended.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Value.h"
#include "sonolink/SCThermometerListener.h"

namespace platform {
class DispatchQueue;
}

namespace sonolink {

class SCTrackingData;

class SCZKMDeviceNotifier : public virtual SCZKMDeviceListener {
 public:
  SCZKMDeviceNotifier(std::shared_ptr<SCZKMDeviceListener> listener,
                      std::shared_ptr<platform::DispatchQueue> handler,
                      std::shared_ptr<SCTrackingData> trackingData,
                      std::function<void()> finalizer);
  ~SCZKMDeviceNotifier() override;

  // Queues the block on the application's queue unless stopped.
  void call(std::function<void()> block);
  void stop();
  bool stopNotify() const;
  // Returns once no listener call runs on another thread.
  void waitForDeliveries();

  void onError(int64_t code, const platform::Value& optional) override;

  // Bits 0-15 kept, bits 32-47 moved to bits 16-31, read as a signed 32-bit number.
  static int32_t foldErrorCode(int64_t code);

  const std::shared_ptr<SCTrackingData>& trackingData() const { return trackingData_; }

 protected:
  // Runs the listener call unless stopped; false when it was dropped.
  bool deliver(const std::function<void()>& listenerCall);
  std::weak_ptr<SCZKMDeviceNotifier> weakSelf() { return weak_; }

  const std::shared_ptr<SCZKMDeviceListener> listener_;
  const std::shared_ptr<platform::DispatchQueue> handler_;
  const std::shared_ptr<SCTrackingData> trackingData_;
  const std::function<void()> finalizer_;

 private:
  template <typename N>
  friend std::shared_ptr<N> makeNotifier(std::shared_ptr<N> notifier);

  mutable std::mutex stateLock_;
  std::condition_variable idle_;
  bool stopNotify_ = false;
  std::vector<std::thread::id> delivering_;
  std::recursive_mutex deliveryLock_;
  std::weak_ptr<SCZKMDeviceNotifier> weak_;
};

// Finishes a notifier made with make_shared: it learns its own weak reference.
template <typename N>
std::shared_ptr<N> makeNotifier(std::shared_ptr<N> notifier) {
  notifier->weak_ = notifier;
  return notifier;
}

}  // namespace sonolink
