// MBRTScanCallbackWrapper: a scan callback made of two blocks, for callers that prefer blocks to
// an object. A missing block is skipped.
#pragma once

#include <functional>
#include <memory>

#include "api/MBRTScanCallback.h"

namespace velmo {

class MBRTScanCallbackWrapper : public MBRTScanCallback {
 public:
  using ScanListener = std::function<void(std::shared_ptr<MBRTDevice> device,
                                          int64_t categoryID,
                                          int64_t modelID,
                                          const platform::Dictionary& option)>;
  using StopScanListener = std::function<void(std::shared_ptr<ErrorInfo> errorInfo)>;

  MBRTScanCallbackWrapper(ScanListener scanListener, StopScanListener stopScanListener)
      : mMBRTOnScanListener(std::move(scanListener)),
        mMBRTOnStopScanListener(std::move(stopScanListener)) {}

  void onScan(std::shared_ptr<MBRTDevice> device,
              int64_t categoryID,
              int64_t modelID,
              const platform::Dictionary& option) override {
    if (mMBRTOnScanListener)
      mMBRTOnScanListener(std::move(device), categoryID, modelID, option);
  }
  void onStopScan(std::shared_ptr<ErrorInfo> errorInfo) override {
    if (mMBRTOnStopScanListener)
      mMBRTOnStopScanListener(std::move(errorInfo));
  }

 private:
  ScanListener mMBRTOnScanListener;
  StopScanListener mMBRTOnStopScanListener;
};

}  // namespace velmo
