// ZQECGMonitor: the recording screen's one object for a recording. Built on a device object, it
// makes the recording logic, the recording store (files under basePath) and the monitor from the
// device's settings with the screen's choices, and reports every event to the delegate on the main
// thread. start() makes the monitor the device's receiver and starts capture; stop() stops
// capture. When the facade goes it deletes the monitor and clears the device's receiver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "recording/ZQDevice.h"
#include "recording/ZQECGMonitorDelegate.h"
#include "recording/core/Device.h"

namespace ritmova::zq {
class ECGMonitor;
}

namespace ritmova {

class ZQECGMonitor {
 public:
  // nullptr when the device has no core device yet. An unsupported mains frequency (other than
  // 50 and 60) is logged and the device's own is kept.
  static std::shared_ptr<ZQECGMonitor> create(std::shared_ptr<ZQDevice> device,
                                              const std::string& basePath,
                                              const std::string& phoneUUID,
                                              const std::string& phoneModel,
                                              const std::string& softwareVersion,
                                              int32_t mainsFrequency,
                                              uint64_t previewFilter,
                                              int32_t minDuration,
                                              int32_t maxDuration,
                                              std::weak_ptr<ZQECGMonitorDelegate> delegate);
  ~ZQECGMonitor();
  ZQECGMonitor(const ZQECGMonitor&) = delete;
  ZQECGMonitor& operator=(const ZQECGMonitor&) = delete;

  void start();
  void stop();
  void invertRecording();
  void setRecorderHardware(const std::string& text);
  void setDeviceData(const std::string& text);

  const std::shared_ptr<ZQDevice>& device() const { return device_; }
  zq::ECGMonitor* monitor() const { return monitor_.get(); }

  // Utilities: filter type 2 previews with filter 3, any other with 4.
  static uint64_t filterWithFilterType(int64_t filterType);
  // 1 single lead, 2 six leads; any other is reported and gives single lead.
  static zq::QuillonDevice::ECGMode bluetoothECGModeForQuillonLeadsConfig(int64_t leadsConfig);

 private:
  ZQECGMonitor() = default;
  std::unique_ptr<zq::ECGMonitor> monitor_;
  std::shared_ptr<ZQDevice> device_;
};

}  // namespace ritmova
