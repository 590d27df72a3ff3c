// ZQECGMonitorDelegate: what a recording screen hears from ZQECGMonitor, one call per event of the
// recording engine, on the main thread. Every method is optional.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace ritmova {

// The six limb leads of one preview frame.
struct ZQPreviewSamples {
  int64_t leadI = 0;
  int64_t leadII = 0;
  int64_t leadIII = 0;
  int64_t aVR = 0;
  int64_t aVL = 0;
  int64_t aVF = 0;
  friend bool operator==(const ZQPreviewSamples&, const ZQPreviewSamples&) = default;
};

class ZQECGMonitorDelegate {
 public:
  virtual ~ZQECGMonitorDelegate() = default;
  virtual void monitorRecordingStarted() {}
  // state: 0 saved, 1 leads off, 2 mains noise. A path is nullopt when there is no such file.
  virtual void monitorRecordingComplete(uint64_t /*state*/,
                                        bool /*inverted*/,
                                        const std::optional<std::string>& /*ecgPath*/,
                                        const std::optional<std::string>& /*filteredEcgPath*/,
                                        const std::optional<std::string>& /*audioPath*/) {}
  virtual void monitorRecordingFailed(const platform::Error&) {}
  virtual void monitorRecordingStopped() {}
  virtual void monitorRecordingResumed() {}
  virtual void monitorRecordingProgress(int64_t /*milliseconds*/) {}
  virtual void monitorLeadsStateUpdated(uint64_t /*lead1*/, uint64_t /*lead2*/) {}
  virtual void monitorMainsNoiseStarted() {}
  virtual void monitorMainsNoiseStopped() {}
  virtual void monitorStartPreview() {}
  virtual void monitorPreviewSamples(const ZQPreviewSamples&) {}
  virtual void monitorBeatDetected(int64_t /*heartRate*/, int64_t /*delay*/) {}
  virtual void monitorSignalStrengthUpdated(int64_t) {}
  virtual void monitorNoiseLevelUpdated(int64_t) {}
  virtual void monitorStopPreview() {}
};

}  // namespace ritmova
