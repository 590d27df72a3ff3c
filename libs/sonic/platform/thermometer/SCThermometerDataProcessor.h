// SCThermometerDataProcessor: takes each converted reading (one at a time, on the bridge's queue),
// logs it, notes it in the tracking record (model, "success") and hands it to the notifier.
#pragma once

#include <cstdint>
#include <memory>

#include "sonolink/SCThermometerData.h"
#include "sonolink/SCThermometerListener.h"

namespace sonolink {

class SCTrackingData;

class SCThermometerDataProcessor {
 public:
  SCThermometerDataProcessor(std::shared_ptr<SCThermometerListener> listener,
                             std::shared_ptr<SCTrackingData> trackingData);

  // Always 0; a missing reading is logged and dropped.
  int32_t process(const std::shared_ptr<SCThermometerData>& data);

  const std::shared_ptr<SCThermometerListener>& listener() const { return listener_; }

 private:
  const std::shared_ptr<SCThermometerListener> listener_;
  const std::shared_ptr<SCTrackingData> mTrackingData_;
};

}  // namespace sonolink
