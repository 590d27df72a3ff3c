// ZQPulsorViewModel: the model behind the recording screen for the recorders heard through the
// microphone (every device type but the six-lead one). Each reset makes a new monitor on a new
// audio recorder; a start first checks free storage and the microphone permission; the audio
// input's errors become codes 19 and 20. What it shares with the six-lead model (observables,
// monitor callbacks, the finished recording's record and evaluation) is ZQRecordingViewModel's.
// Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecordingConfig.h"
#include "../recording/ZQDevice.h"
#include "../recording/ZQECGMonitor.h"
#include "ZQRecordingViewModel.h"

namespace ritmova {

class ZQPulsorViewModel : public ZQRecordingViewModel {
 public:
  // initWithConfig: a copy of the configuration; recordingState 0, the other observables empty,
  // no monitor until the first reset.
  static std::shared_ptr<ZQPulsorViewModel> initWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config);
  ~ZQPulsorViewModel() override;

  void startMonitor() override;
  void stopMonitor() override;
  void resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) override;
  void confirmDevice() override {}
  void resetDevice() override {}
  std::shared_ptr<ZQQuillonDevice> quillonDevice() const override { return nullptr; }

  // The audio recorder for the configuration's device type: nullptr for the six-lead and the
  // unknown type.
  std::shared_ptr<ZQDevice> deviceWithRecording(
      const std::shared_ptr<KVQEcgRecordingConfig>& recording);
  // A new, unstarted monitor for the configuration with this model as its delegate.
  std::shared_ptr<ZQECGMonitor> ecgMonitorWithRecording(
      const std::shared_ptr<KVQEcgRecordingConfig>& recording);
  bool isAudioPermissionNeeded() const;

  // The single-lead recorders show no electrode states.
  void monitorLeadsStateUpdated(uint64_t, uint64_t) override {}

  // From the audio recorder.
  void audioDeviceDidEncounterError(const platform::Error& error) override;

 private:
  struct Token {};

 public:
  ZQPulsorViewModel(Token, std::shared_ptr<KVQEcgRecordingConfig> config);

 private:
  std::shared_ptr<KVQDevice> recordDevice() const override;
  void abandonRecordingForMainsNoise() override { stopMonitor(); }
};

}  // namespace ritmova
