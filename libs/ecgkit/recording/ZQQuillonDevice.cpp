#include "recording/ZQQuillonDevice.h"

#include <cstring>
#include <vector>

namespace ritmova {

ZQQuillonDevice::ZQQuillonDevice(std::shared_ptr<platform::bluetooth::Peripheral> peripheral,
                                 std::weak_ptr<ZQQuillonDeviceInternalDelegate> internalDelegate)
    : ZQDevice(false, {}),
      uuid_(peripheral->identifier()),
      name_(peripheral->name()),
      peripheral_(std::move(peripheral)),
      deviceProperties_(std::make_shared<ZQBluetoothDeviceProperties>()),
      internalDelegate_(std::move(internalDelegate)) {
  setRecorderHardware("quillon");
  setDeviceData("");
}

ZQQuillonDevice::~ZQQuillonDevice() {
  ZQQuillonDevice::stopCapturing();
}

void ZQQuillonDevice::enableCaptureWithMode(int64_t mode,
                                            bool voiceRecordingEnabled,
                                            std::weak_ptr<ZQQuillonDeviceDelegate> deviceDelegate,
                                            std::weak_ptr<ZQAudioDeviceDelegate> audioDelegate) {
  setVoiceRecordingEnabled(voiceRecordingEnabled);
  delegate_ = std::move(deviceDelegate);
  setAudioDeviceDelegate(std::move(audioDelegate));
  setDevice(std::make_unique<zq::QuillonDevice>(
      static_cast<zq::QuillonDevice::ECGMode>(static_cast<int32_t>(mode)), 44100));
  if (auto internal = internalDelegate_.lock())
    internal->quillonDeviceEnableCaptureWithMode(
        std::static_pointer_cast<ZQQuillonDevice>(shared_from_this()), mode);
}

void ZQQuillonDevice::startCapturing() {
  if (!isVoiceRecordingEnabled())
    return;
  auto self = std::static_pointer_cast<ZQQuillonDevice>(shared_from_this());
  startMicrophone(44100.0f, self, true);
}

void ZQQuillonDevice::stopCapturing() {
  if (!isVoiceRecordingEnabled())
    return;
  stopMicrophone();
}

void ZQQuillonDevice::receiveData(const int16_t* values, size_t count) {
  auto* core = quillon_device();
  if (!core)
    return;
  std::vector<uint16_t> words(count);
  for (size_t i = 0; i < count; ++i)
    words[i] = static_cast<uint16_t>(values[i]);
  core->ReceiveData(words);
}

void ZQQuillonDevice::updateRSSI(float rssi) {
  if (auto* core = quillon_device())
    core->UpdateRSSI(rssi);
}

void ZQQuillonDevice::bluetoothCaptureEnabled(const std::shared_ptr<ZQQuillonDevice>& device) {
  if (auto d = delegate())
    d->quillonCaptureEnabled(device);
}

void ZQQuillonDevice::bluetoothECGDataReceived(const platform::Data& data) {
  const size_t count = data.size() / 2;
  std::vector<int16_t> values(count);
  if (count > 0)
    std::memcpy(values.data(), data.bytes(), count * 2);
  receiveData(values.data(), count);
}

void ZQQuillonDevice::bluetoothBatteryLevelUpdated(uint64_t level) {
  if (auto d = delegate())
    d->quillonBatteryLevelUpdated(level);
}

void ZQQuillonDevice::bluetoothDeviceControllerDeviceDisconnected(
    const platform::UUID& identifier) {
  if (identifier == uuid_ && quillon_device())
    quillon_device()->DeviceDisconnected();
}

void ZQQuillonDevice::bluetoothRSSIUpdated(float rssi) {
  updateRSSI(rssi);
  if (auto d = delegate())
    d->bluetoothRSSIUpdated(rssi);
}

void ZQQuillonDevice::bluetoothDeviceControllerDevicePropertiesUpdated(
    const std::shared_ptr<ZQBluetoothDeviceProperties>& properties) {
  if (properties)
    deviceProperties_ = properties;
  setRecorderHardware(deviceProperties_->recorderHardware());
  setDeviceData(deviceProperties_->deviceData());
  if (auto d = delegate())
    d->quillonPropertiesUpdated(std::static_pointer_cast<ZQQuillonDevice>(shared_from_this()));
}

void ZQQuillonDevice::audioInputReceivedAudioSamples(ZQAudioInput&,
                                                     const float* samples,
                                                     uint32_t frames) {
  queueAudioSamples(samples, frames);
}

}  // namespace ritmova
