// ZQQuillonDevice: the device object of one six-lead recorder found by the Bluetooth controller.
// Once the screen enables capture it owns a core six-lead device for the chosen mode, asks the
// controller to switch the recorder into that mode, and from then on passes each ECG
// notification's sample words to the core device, and the battery, signal-strength, properties
// and capture-enabled news to its delegate. With voice recording on, start() and stop() of the
// monitor capture the microphone too. Everything runs on the main queue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/bluetooth/Peripheral.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/UUID.h"
#include "recording/ZQBluetoothDeviceProperties.h"
#include "recording/ZQDevice.h"

namespace ritmova {

class ZQQuillonDevice;

// The recording screen's side; all required.
class ZQQuillonDeviceDelegate {
 public:
  virtual ~ZQQuillonDeviceDelegate() = default;
  virtual void quillonBatteryLevelUpdated(uint64_t level) = 0;
  virtual void bluetoothRSSIUpdated(float rssi) = 0;
  virtual void quillonCaptureEnabled(const std::shared_ptr<ZQQuillonDevice>& device) = 0;
  virtual void quillonPropertiesUpdated(const std::shared_ptr<ZQQuillonDevice>& device) = 0;
};

// The controller's side: switch the recorder into a stream mode.
class ZQQuillonDeviceInternalDelegate {
 public:
  virtual ~ZQQuillonDeviceInternalDelegate() = default;
  virtual void quillonDeviceEnableCaptureWithMode(const std::shared_ptr<ZQQuillonDevice>& device,
                                                  int64_t mode) = 0;
};

// What the controller tells the device whose capture it enabled.
class ZQBluetoothDeviceAttributeInternalDelegate {
 public:
  virtual ~ZQBluetoothDeviceAttributeInternalDelegate() = default;
  virtual void bluetoothCaptureEnabled(const std::shared_ptr<ZQQuillonDevice>& device) = 0;
  virtual void bluetoothECGDataReceived(const platform::Data& data) = 0;
  virtual void bluetoothBatteryLevelUpdated(uint64_t level) = 0;
  virtual void bluetoothDeviceControllerDeviceDisconnected(const platform::UUID& identifier) = 0;
  virtual void bluetoothDeviceControllerDevicePropertiesUpdated(
      const std::shared_ptr<ZQBluetoothDeviceProperties>&) {}
  virtual void bluetoothRSSIUpdated(float) {}
};

class ZQQuillonDevice : public ZQDevice,
                        public ZQBluetoothDeviceAttributeInternalDelegate,
                        public ZQAudioInputDelegate {
 public:
  ZQQuillonDevice(std::shared_ptr<platform::bluetooth::Peripheral> peripheral,
                  std::weak_ptr<ZQQuillonDeviceInternalDelegate> internalDelegate);
  ~ZQQuillonDevice() override;

  const platform::UUID& uuid() const { return uuid_; }
  // The advertised name; nullopt when the recorder gave none.
  const std::optional<std::string>& name() const { return name_; }
  const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral() const { return peripheral_; }
  const std::shared_ptr<ZQBluetoothDeviceProperties>& deviceProperties() const {
    return deviceProperties_;
  }
  std::shared_ptr<ZQQuillonDeviceDelegate> delegate() const { return delegate_.lock(); }
  zq::QuillonDevice* quillon_device() const { return static_cast<zq::QuillonDevice*>(device()); }

  // Makes the core device for the mode (zq::QuillonDevice::ECGMode) and asks the controller to
  // switch the recorder into it.
  void enableCaptureWithMode(int64_t mode,
                             bool voiceRecordingEnabled,
                             std::weak_ptr<ZQQuillonDeviceDelegate> deviceDelegate,
                             std::weak_ptr<ZQAudioDeviceDelegate> audioDelegate);
  // Voice capture only (the ECG arrives over Bluetooth regardless).
  void startCapturing() override;
  void stopCapturing() override;
  void receiveData(const int16_t* values, size_t count);
  void updateRSSI(float rssi);

  void bluetoothCaptureEnabled(const std::shared_ptr<ZQQuillonDevice>& device) override;
  // The bytes as signed 16-bit values in the handset's order; an odd last byte is ignored.
  void bluetoothECGDataReceived(const platform::Data& data) override;
  void bluetoothBatteryLevelUpdated(uint64_t level) override;
  void bluetoothDeviceControllerDeviceDisconnected(const platform::UUID& identifier) override;
  void bluetoothRSSIUpdated(float rssi) override;
  void bluetoothDeviceControllerDevicePropertiesUpdated(
      const std::shared_ptr<ZQBluetoothDeviceProperties>& properties) override;

  void audioInputReceivedAudioSamples(ZQAudioInput&,
                                      const float* samples,
                                      uint32_t frames) override;

 private:
  platform::UUID uuid_;
  std::optional<std::string> name_;
  std::shared_ptr<platform::bluetooth::Peripheral> peripheral_;
  std::shared_ptr<ZQBluetoothDeviceProperties> deviceProperties_;
  std::weak_ptr<ZQQuillonDeviceInternalDelegate> internalDelegate_;
  std::weak_ptr<ZQQuillonDeviceDelegate> delegate_;
};

}  // namespace ritmova
