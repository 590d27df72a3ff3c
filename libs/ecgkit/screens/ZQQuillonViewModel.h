// ZQQuillonViewModel: the model behind the recording screen for the six-lead Bluetooth recorder.
// It finds and connects the recorder through the Bluetooth device controller, lets the screen ask
// the user to confirm it, enables capture, runs the ECG monitor, follows its progress and turns
// the finished recording file into a KVQEcgRecord evaluated by the analysis. It never touches
// views: the screen subscribes to its observables and reads its plain values. Each failure sets
// `error` before the state that announces it (recordingState 8 or bluetoothState 9); a new start
// never clears `error`, only the evaluation's answer replaces it. Events of a monitor the view
// model stopped are ignored. Everything runs on the main thread; the evaluation's completion holds
// the view model weakly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecord.h"
#include "../interface/KVQEcgRecordingConfig.h"
#include "../interface/ZQObservable.h"
#include "../recording/ZQBluetoothDeviceController.h"
#include "../recording/ZQECGMonitor.h"
#include "../recording/ZQECGMonitorDelegate.h"
#include "../recording/ZQQuillonDevice.h"
#include "ZQMonitorViewModelProtocol.h"
#include "ZQRecordingState.h"

namespace ritmova {

class ZQQuillonViewModel : public ZQMonitorViewModelProtocol,
                           public ZQBluetoothDeviceConnectionDelegate,
                           public ZQECGMonitorDelegate,
                           public ZQAudioDeviceDelegate,
                           public ZQQuillonDeviceDelegate,
                           public std::enable_shared_from_this<ZQQuillonViewModel> {
 public:
  // initWithConfig: a copy of the configuration; recordingState 0, the other observables empty.
  static std::shared_ptr<ZQQuillonViewModel> initWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config);
  ~ZQQuillonViewModel() override;
  ZQQuillonViewModel(const ZQQuillonViewModel&) = delete;
  ZQQuillonViewModel& operator=(const ZQQuillonViewModel&) = delete;

  void startMonitor() override;
  void stopMonitor() override;
  void resetMonitor() override { resetMonitorWithRecording(nullptr); }
  void resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) override;
  void deleteECGRecordsIfNeeded() override;
  void confirmDevice() override;
  void resetDevice() override;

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
  std::shared_ptr<ZQQuillonDevice> quillonDevice() const override { return quillonDevice_; }

  const std::shared_ptr<KVQEcgRecordingConfig>& ecgRecordingConfig() const {
    return ecgRecordingConfig_;
  }
  const std::shared_ptr<ZQECGMonitor>& monitor() const { return monitor_; }
  const std::shared_ptr<ZQBluetoothDeviceController>& bluetoothDeviceController() const {
    return bluetoothDeviceController_;
  }
  // The files deleteECGRecordsIfNeeded removes; the view model never sets them itself.
  std::optional<std::string> originalJkwPath, enhancedJkwPath, m4aAudioPath;

  // A new, unstarted monitor on the device with the configuration's values; nullptr when the
  // device has no core device yet.
  std::shared_ptr<ZQECGMonitor> ecgMonitorWithDevice(
      const std::shared_ptr<ZQDevice>& device,
      const std::shared_ptr<KVQEcgRecordingConfig>& recording,
      uint64_t filter);
  bool isEnoughSpaceToRecordEKG();
  bool isAudioPermissionNeeded() const;

  // From the Bluetooth device controller.
  void bluetoothControllerReadyToScan(ZQBluetoothDeviceController& controller) override;
  void bluetoothControllerDidStopScanning(ZQBluetoothDeviceController& controller,
                                          bool timeout) override;
  void bluetoothDeviceControllerDidDiscoverQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) override;
  void bluetoothDeviceControllerDidBeginConnecting(
      ZQBluetoothDeviceController& controller) override;
  void bluetoothDeviceControllerDidConnectQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) override;
  void bluetoothDeviceControllerDidDisconnectQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) override;
  void bluetoothDeviceControllerDidEncounterConnectionError(
      ZQBluetoothDeviceController& controller,
      int64_t code,
      const std::optional<platform::Error>& internalError) override;

  // From the six-lead device.
  void quillonBatteryLevelUpdated(uint64_t level) override;
  void bluetoothRSSIUpdated(float) override {}
  void quillonCaptureEnabled(const std::shared_ptr<ZQQuillonDevice>& device) override;
  void quillonPropertiesUpdated(const std::shared_ptr<ZQQuillonDevice>&) override {}
  void audioDeviceDidEncounterError(const platform::Error&) override {}

  // From the ECG monitor.
  void monitorRecordingStarted() override;
  void monitorRecordingComplete(uint64_t reason,
                                bool inverted,
                                const std::optional<std::string>& ecgPath,
                                const std::optional<std::string>& filteredEcgPath,
                                const std::optional<std::string>& audioPath) override;
  void monitorRecordingFailed(const platform::Error& error) override;
  void monitorRecordingProgress(int64_t milliseconds) override;
  void monitorLeadsStateUpdated(uint64_t lead1, uint64_t lead2) override;
  void monitorMainsNoiseStarted() override;
  void monitorMainsNoiseStopped() override {}
  void monitorStartPreview() override;
  void monitorPreviewSamples(const ZQPreviewSamples& samples) override;
  void monitorBeatDetected(int64_t heartRate, int64_t delay) override;
  void monitorSignalStrengthUpdated(int64_t percent) override;
  void monitorStopPreview() override;

 private:
  struct Token {};

 public:
  ZQQuillonViewModel(Token, std::shared_ptr<KVQEcgRecordingConfig> config);

 private:
  void fail(int64_t code);
  void setBluetoothState(ZQBluetoothState state);
  // Lets go of the controller. A callback of the controller may still be running: the last
  // reference goes on the main queue's next turn.
  void dropBluetoothDeviceController();
  // The finished recording's record, or nullptr (error 14) when the file cannot be read.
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
  // Whether the monitor's events still count: from its start until the view model stops it (a
  // stopped monitor still sees the recorder's samples until the link ends, and its late events
  // must not overwrite what the view model published).
  bool monitorRunning_ = false;
  std::shared_ptr<KVQEcgRecordingConfig> ecgRecordingConfig_;
  std::shared_ptr<ZQBluetoothDeviceController> bluetoothDeviceController_;
  std::shared_ptr<ZQQuillonDevice> quillonDevice_;
};

}  // namespace ritmova
