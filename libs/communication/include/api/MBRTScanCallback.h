// MBRTScanCallback: the receiver of a scan's results: one call per device found, with its
// session object, its category and model ids (-1 when the local name has none) and its option
// dictionary, and one call when the scan ends.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"

namespace velmo {

class ErrorInfo;
class MBRTDevice;

class MBRTScanCallback {
 public:
  virtual ~MBRTScanCallback() = default;
  virtual void onScan(std::shared_ptr<MBRTDevice> device,
                      int64_t categoryID,
                      int64_t modelID,
                      const platform::Dictionary& option) = 0;
  virtual void onStopScan(std::shared_ptr<ErrorInfo> errorInfo) = 0;
};

}  // namespace velmo
