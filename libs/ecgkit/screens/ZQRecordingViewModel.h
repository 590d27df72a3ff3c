// ZQRecordingViewModel: what the two recording view models (the microphone recorders' and the
// six-lead recorder's) share: the observables the screen watches, the plain values it reads, the
// storage check before a start, the ECG monitor's callbacks while recording, and the road from a
// finished recording file to a KVQEcgRecord evaluated by the analysis. Each failure sets `error`
// before the state 8 that announces it. Events of a monitor the model stopped are ignored.
//
// The preview phase ends when the recording begins: the screen hears 3, 2 and then 4, and the
// monitor's own end of preview after the recording (it ends its preview with the recording)
// publishes nothing more.
//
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

class ZQRecordingViewModel : public ZQMonitorViewModelProtocol,
                             public ZQECGMonitorDelegate,
                             public ZQAudioDeviceDelegate,
                             public std::enable_shared_from_this<ZQRecordingViewModel> {
 public:
  ZQRecordingViewModel(const ZQRecordingViewModel&) = delete;
  ZQRecordingViewModel& operator=(const ZQRecordingViewModel&) = delete;

  void resetMonitor() override { resetMonitorWithRecording(nullptr); }
  void deleteECGRecordsIfNeeded() override;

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

  const std::shared_ptr<KVQEcgRecordingConfig>& ecgRecordingConfig() const {
    return ecgRecordingConfig_;
  }
  const std::shared_ptr<ZQECGMonitor>& monitor() const { return monitor_; }
  // The files deleteECGRecordsIfNeeded removes; the model never sets them itself.
  std::optional<std::string> originalJkwPath, enhancedJkwPath, m4aAudioPath;

  // Whether the documents' file system holds maxDuration × 184000 bytes; when not, the free byte
  // count is kept in availableSpaceInBytes.
  bool isEnoughSpaceToRecordEKG();

  // From the ECG monitor.
  void monitorRecordingStarted() override;
  void monitorRecordingComplete(uint64_t reason,
                                bool inverted,
                                const std::optional<std::string>& ecgPath,
                                const std::optional<std::string>& filteredEcgPath,
                                const std::optional<std::string>& audioPath) override;
  void monitorRecordingFailed(const platform::Error& error) override;
  void monitorRecordingProgress(int64_t milliseconds) override;
  void monitorMainsNoiseStarted() override;
  void monitorMainsNoiseStopped() override {}
  void monitorStartPreview() override;
  void monitorPreviewSamples(const ZQPreviewSamples& samples) override;
  void monitorBeatDetected(int64_t heartRate, int64_t delay) override;
  void monitorSignalStrengthUpdated(int64_t percent) override;
  void monitorStopPreview() override;

 protected:
  explicit ZQRecordingViewModel(std::shared_ptr<KVQEcgRecordingConfig> config);

  void fail(int64_t code);
  void fail(platform::Error error);
  // Starts the current monitor and lets its events count; nothing without a monitor.
  void startCurrentMonitor();
  // Stops the current monitor; its later events are ignored.
  void stopCurrentMonitor();
  bool monitorRunning() const { return monitorRunning_; }
  // A new, unstarted monitor on the device with the configuration's values and this model as its
  // delegate; nullptr without a configuration.
  std::shared_ptr<ZQECGMonitor> monitorOnDevice(
      const std::shared_ptr<ZQDevice>& device,
      const std::shared_ptr<KVQEcgRecordingConfig>& recording,
      uint64_t filter);

  // The recorder described in a finished recording's record.
  virtual std::shared_ptr<KVQDevice> recordDevice() const = 0;
  // Mains noise began before the minimum duration: the recording is abandoned.
  virtual void abandonRecordingForMainsNoise() = 0;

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
  std::shared_ptr<KVQEcgRecordingConfig> ecgRecordingConfig_;

 private:
  // The finished recording's record, or nullptr when the file cannot be read.
  std::shared_ptr<KVQEcgRecord> recordForFile(const std::string& ecgPath);
  void setState(ZQRecordingState state);

  // Whether the monitor's events still count: from its start until the model stops it (a
  // stopped monitor may still see samples, and its late events must not overwrite what the model
  // published).
  bool monitorRunning_ = false;
  // Between the monitor's start of preview and the end of preview or the recording's start.
  bool previewRunning_ = false;
};

}  // namespace ritmova
