// BLEOnScanListener: the listener of one scan request. It is called once per matching
// advertisement (device, RSSI, advertisement summary, result 0x200000000) and once more when the
// request ends (no device, RSSI 0, no summary, the end code). Listeners are compared by identity:
// the same object stops or replaces its own request.
#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {

class BLEDevice;
class ErrorInfo;

class BLEOnScanListener : public platform::Object {
 public:
  using Block = std::function<void(const std::shared_ptr<BLEDevice>& device,
                                   const platform::Value& rssi,
                                   const platform::Value& advertisement,
                                   const std::shared_ptr<ErrorInfo>& errorInfo)>;

  static std::shared_ptr<BLEOnScanListener> create(Block block) {
    return std::make_shared<BLEOnScanListener>(std::move(block));
  }
  explicit BLEOnScanListener(Block block) : block_(std::move(block)) {}

  void operator()(const std::shared_ptr<BLEDevice>& device,
                  const platform::Value& rssi,
                  const platform::Value& advertisement,
                  const std::shared_ptr<ErrorInfo>& errorInfo) const {
    if (block_)
      block_(device, rssi, advertisement, errorInfo);
  }

  std::string description() const override { return "<BLEOnScanListener>"; }

 private:
  Block block_;
};

}  // namespace velmo
