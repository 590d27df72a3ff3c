// ZQPulsorViewModel: the model behind the recording screen for the recorders heard through the
// microphone (every device type but the six-lead one). Each reset makes a new monitor on a new
// audio recorder; a start first checks free storage and the microphone permission; the monitor's
// callbacks and the audio input's errors become values of the observables the screen watches; a
// finished recording becomes a KVQEcgRecord evaluated by the analysis. Each failure sets `error`
// before the state 8 that announces it. Events of a monitor the model stopped are ignored.
// Everything runs on the main thread; the evaluation's completion holds the model weakly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecord.h"
#include "../interface/KVQEcgRecordingConfig.h"
#include "../interface/ZQObservable.h"
#include "../recording/ZQDevice.h"
#include "../recording/ZQECGMonitor.h"
#include "../recording/ZQECGMonitorDelegate.h"
#include "ZQMonitorViewModelProtocol.h"
#include "ZQRecordingState.h"

namespace ritmova {

class ZQPulsorViewModel : public ZQMonitorViewModelProtocol,
                          public ZQECGMonitorDelegate,
                          public ZQAudioDeviceDelegate,
                          public std::enable_shared_from_this<ZQPulsorViewModel> {
 public:
  // initWithConfig: a copy of the configuration; recordingState 0, the other observables empty,
  // no monitor until the first reset.
  static std::shared_ptr<ZQPulsorViewModel> initWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config);
  ~ZQPulsorViewModel() override;
  ZQPulsorViewModel(const ZQPulsorViewModel&) = delete;
  ZQPulsorViewModel& operator=(const ZQPulsorViewModel&) = delete;

  void startMonitor() override;
  void stopMonitor() override;
  void resetMonitor() override { resetMonitorWithRecording(nullptr); }
  void resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) override;
  void deleteECGRecordsIfNeeded() override;
  void confirmDevice() override {}
  void resetDevice() override {}

  const std::shared_ptr<ZQObservable>& recordingState() const override { return recordingState_; }
  const std::shared_ptr<ZQObservable>& elapsedTime() const override { return elapsedTime_; }
  const std::shared_ptr<ZQObservable>& heartRate() const override { return heartRate_; }
  const std::shared_ptr<ZQObservable>& signalPercent() const override { return signalPercent_; }
  const std::shared_ptr<ZQObservable>& batteryLevel() const override { return batteryLevel_; }
  const std::shared_ptr<ZQObservable>& leadState() const override { return leadState_; }
  const std::shared_ptr<ZQObservable>& previewValues() const override { return previewValues_; }
  const std::shared_ptr<ZQObservable>& bluetoothState() const override { return bluetoothState_; }
  int64_t delaySamples() const override { return delaySamples_; }
  const std::optional<platform::Error>& error() const override { return error_; }
  std::shared_ptr<KVQEcgRecord> ecgRecord() const override { return ecgRecord_; }
  int64_t availableSpaceInBytes() const override { return availableSpaceInBytes_; }
  std::shared_ptr<ZQQuillonDevice> quillonDevice() const override { return nullptr; }

  const std::shared_ptr<KVQEcgRecordingConfig>& ecgRecordingConfig() const {
    return ecgRecordingConfig_;
  }
  const std::shared_ptr<ZQECGMonitor>& monitor() const { return monitor_; }
  // The files deleteECGRecordsIfNeeded removes; the model never sets them itself.
  std::optional<std::string> originalJkwPath, enhancedJkwPath, m4aAudioPath;

  // The audio recorder for the configuration's device type: nullptr for the six-lead and the
  // unknown type.
  std::shared_ptr<ZQDevice> deviceWithRecording(
      const std::shared_ptr<KVQEcgRecordingConfig>& recording);
  // A new, unstarted monitor for the configuration with this model as its delegate.
  std::shared_ptr<ZQECGMonitor> ecgMonitorWithRecording(
      const std::shared_ptr<KVQEcgRecordingConfig>& recording);
  bool isEnoughSpaceToRecordEKG();
  bool isAudioPermissionNeeded() const;

  // From the ECG monitor.
  void monitorRecordingStarted() override;
  void monitorRecordingComplete(uint64_t reason,
                                bool inverted,
                                const std::optional<std::string>& ecgPath,
                                const std::optional<std::string>& filteredEcgPath,
                                const std::optional<std::string>& audioPath) override;
  void monitorRecordingFailed(const platform::Error& error) override;
  void monitorRecordingProgress(int64_t milliseconds) override;
  void monitorLeadsStateUpdated(uint64_t, uint64_t) override {}
  void monitorMainsNoiseStarted() override;
  void monitorMainsNoiseStopped() override {}
  void monitorStartPreview() override;
  void monitorPreviewSamples(const ZQPreviewSamples& samples) override;
  void monitorBeatDetected(int64_t heartRate, int64_t delay) override;
  void monitorSignalStrengthUpdated(int64_t percent) override;
  void monitorStopPreview() override;

  // From the audio recorder.
  void audioDeviceDidEncounterError(const platform::Error& error) override;

 private:
  struct Token {};

 public:
  ZQPulsorViewModel(Token, std::shared_ptr<KVQEcgRecordingConfig> config);

 private:
  void fail(int64_t code);
  void fail(platform::Error error);
  // The finished recording's record, or nullptr when the file cannot be read.
  std::shared_ptr<KVQEcgRecord> recordForFile(const std::string& ecgPath);

  std::shared_ptr<ZQObservable> recordingState_;
  std::shared_ptr<ZQObservable> elapsedTime_;
  std::shared_ptr<ZQObservable> heartRate_;
  std::shared_ptr<ZQObservable> signalPercent_;
  std::shared_ptr<ZQObservable> batteryLevel_;
  std::shared_ptr<ZQObservable> leadState_;
  std::shared_ptr<ZQObservable> previewValues_;
  std::shared_ptr<ZQObservable> bluetoothState_;
  int64_t delaySamples_ = 0;
  std::optional<platform::Error> error_;
  std::shared_ptr<KVQEcgRecord> ecgRecord_;
  int64_t availableSpaceInBytes_ = 0;
  std::shared_ptr<ZQECGMonitor> monitor_;
  // Whether the monitor's events still count: from its start until the model stops it.
  bool monitorRunning_ = false;
  std::shared_ptr<KVQEcgRecordingConfig> ecgRecordingConfig_;
};

}  // namespace ritmova
