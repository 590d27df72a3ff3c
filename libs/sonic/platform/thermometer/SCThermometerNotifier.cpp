/*
 * Marks the tracking record at once on the caller's thread, then passes the reading to the
 * application's listener through the base class's call and deliver. The listener goes to the base
 * and is also kept here with its full type, which onReceive needs.
 */
#include "platform/thermometer/SCThermometerNotifier.h"

#include "platform/tracking/SCTrackingData.h"

namespace sonolink {

// The base is built before the member, so it gets a copy of listener; moving it there would leave
// thermometerListener_ null.
SCThermometerNotifier::SCThermometerNotifier(std::shared_ptr<SCThermometerListener> listener,
                                             std::shared_ptr<platform::DispatchQueue> handler,
                                             std::shared_ptr<SCTrackingData> trackingData,
                                             std::function<void()> finalizer)
    : SCZKMDeviceNotifier(listener,
                          std::move(handler),
                          std::move(trackingData),
                          std::move(finalizer)),
      thermometerListener_(std::move(listener)) {}

std::shared_ptr<SCThermometerNotifier> SCThermometerNotifier::initWithListener(
    std::shared_ptr<SCThermometerListener> listener,
    std::shared_ptr<platform::DispatchQueue> handler,
    std::shared_ptr<SCTrackingData> trackingData,
    std::function<void()> finalizer) {
  return makeNotifier(std::make_shared<SCThermometerNotifier>(
      std::move(listener), std::move(handler), std::move(trackingData), std::move(finalizer)));
}

void SCThermometerNotifier::onReceive(const std::shared_ptr<SCThermometerData>& data) {
  if (trackingData_) {
    std::lock_guard record(trackingData_->lock());
    auto& result = *trackingData_->sonic->result;
    // Code and detail are reset with the status, so an earlier error leaves nothing beside
    // "success".
    result.status = "success";
    result.errorCode = 0;
    result.errorDetail = platform::Value();
  }
  // The queued call holds the notifier weakly, so it does not keep it alive, but holds data
  // strongly until it has run.
  std::weak_ptr<SCZKMDeviceNotifier> weak = weakSelf();
  call([weak, data] {
    auto self = std::static_pointer_cast<SCThermometerNotifier>(weak.lock());
    if (!self)
      return;
    self->deliver([&] {
      if (self->thermometerListener_)
        self->thermometerListener_->onReceive(data);
    });
  });
}

}  // namespace sonolink
