// SCThermometerNotifier: the reception's notifier (SCZKMDeviceNotifier) that also delivers
// readings: each reading marks the tracking record "success" (also after stop) and reaches the
// application's onReceive on its queue unless the notifier was stopped by then.
#pragma once

#include <memory>

#include "platform/util/SCZKMDeviceNotifier.h"
#include "sonolink/SCThermometerListener.h"

namespace sonolink {

class SCThermometerNotifier : public SCZKMDeviceNotifier, public SCThermometerListener {
 public:
  static std::shared_ptr<SCThermometerNotifier> initWithListener(
      std::shared_ptr<SCThermometerListener> listener,
      std::shared_ptr<platform::DispatchQueue> handler,
      std::shared_ptr<SCTrackingData> trackingData,
      std::function<void()> finalizer);

  SCThermometerNotifier(std::shared_ptr<SCThermometerListener> listener,
                        std::shared_ptr<platform::DispatchQueue> handler,
                        std::shared_ptr<SCTrackingData> trackingData,
                        std::function<void()> finalizer);

  void onReceive(const std::shared_ptr<SCThermometerData>& data) override;
  void onError(int64_t code, const platform::Value& optional) override {
    SCZKMDeviceNotifier::onError(code, optional);
  }

 private:
  const std::shared_ptr<SCThermometerListener> thermometerListener_;
};

}  // namespace sonolink
