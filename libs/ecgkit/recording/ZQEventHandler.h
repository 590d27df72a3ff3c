// ZQEventHandler: passes each event of the recording engine to the monitor's delegate, directly
// on the calling (main) thread, while the delegate lives. Recording statuses map to the delegate's
// states (2 → 1, 3 → 2, others 0) and errors ("TrelvaneErrorDomain"; 2 → 1, 3 → 2, 4 → 3,
// 5 → 4, others 0, described by the status's message).
#pragma once

#include <cstdint>
#include <memory>

#include "recording/ZQECGMonitorDelegate.h"
#include "recording/core/RecordingInterfaces.h"

namespace ritmova {

class ZQEventHandler : public zq::EventHandler {
 public:
  explicit ZQEventHandler(std::weak_ptr<ZQECGMonitorDelegate> delegate)
      : delegate_(std::move(delegate)) {}

  static uint64_t completionStateForStatus(int32_t code);
  static int64_t errorCodeForStatus(int32_t code);

  void RecordingStarted() override;
  void RecordingComplete(zq::RecordingStatus status,
                         bool inverted,
                         const char* ecgPath,
                         const char* filteredEcgPath,
                         const char* audioPath) override;
  void RecordingFailed(zq::RecordingStatus status) override;
  void RecordingStopped() override;
  void RecordingResumed() override;
  void RecordingProgress(int milliseconds) override;
  void LeadsStateUpdated(zq::LeadState leadI, zq::LeadState leadII) override;
  void MainsNoiseStarted() override;
  void MainsNoiseStopped() override;
  void StartPreview() override;
  void ReceiveFrameForPreview(const zq::ECGFrame& frame) override;
  void BeatDetected(int heartRate, int delay) override;
  void SignalStrengthUpdated(int strength) override;
  void NoiseLevelUpdated(int level) override;
  void StopPreview() override;

 private:
  std::weak_ptr<ZQECGMonitorDelegate> delegate_;
};

}  // namespace ritmova
