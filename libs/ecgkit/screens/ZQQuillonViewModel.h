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
#include "ZQRecordingViewModel.h"

namespace ritmova {

class ZQQuillonViewModel : public ZQRecordingViewModel,
                           public ZQBluetoothDeviceConnectionDelegate,
                           public ZQQuillonDeviceDelegate {
 public:
  // initWithConfig: a copy of the configuration; recordingState 0, the other observables empty.
  static std::shared_ptr<ZQQuillonViewModel> initWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config);
  ~ZQQuillonViewModel() override;

  void startMonitor() override;
  void stopMonitor() override;
  void resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) override;
  void confirmDevice() override;
  void resetDevice() override;

  std::shared_ptr<ZQQuillonDevice> quillonDevice() const override { return quillonDevice_; }

  const std::shared_ptr<ZQBluetoothDeviceController>& bluetoothDeviceController() const {
    return bluetoothDeviceController_;
  }

  // A new, unstarted monitor on the device with the configuration's values; nullptr when the
  // device has no core device yet.
  std::shared_ptr<ZQECGMonitor> ecgMonitorWithDevice(
      const std::shared_ptr<ZQDevice>& device,
      const std::shared_ptr<KVQEcgRecordingConfig>& recording,
      uint64_t filter);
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

  // From the ECG monitor: the electrode states.
  void monitorLeadsStateUpdated(uint64_t lead1, uint64_t lead2) override;

 private:
  struct Token {};

 public:
  ZQQuillonViewModel(Token, std::shared_ptr<KVQEcgRecordingConfig> config);

 private:
  std::shared_ptr<ZQQuillonViewModel> self();
  void setBluetoothState(ZQBluetoothState state);
  // Lets go of the controller. A callback of the controller may still be running: the last
  // reference goes on the main queue's next turn.
  void dropBluetoothDeviceController();
  // The recorder with its revisions, serial number, battery level and identifier.
  std::shared_ptr<KVQDevice> recordDevice() const override;
  // Stops the monitor and disconnects the recorder.
  void abandonRecordingForMainsNoise() override;

  std::shared_ptr<ZQBluetoothDeviceController> bluetoothDeviceController_;
  std::shared_ptr<ZQQuillonDevice> quillonDevice_;
};

}  // namespace ritmova
