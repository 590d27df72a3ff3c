// ZQDevice: the device object a recording screen holds for one recorder. It owns the core
// recording device that turns the recorder's input into frames, says whether the user's voice is
// recorded too, and carries the texts written into the recording file. The audio devices
// capture the microphone through the helpers here: the session is activated at the device's
// rate, each slice is copied on the audio thread and handed to the core device on the main
// queue, and a slice that arrives after capture stopped is dropped. A device releases only the
// session hold its own activation took.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Error.h"
#include "recording/ZQAudioInput.h"
#include "recording/core/Device.h"

namespace ritmova {

// Told when the audio session cannot be started.
class ZQAudioDeviceDelegate {
 public:
  virtual ~ZQAudioDeviceDelegate() = default;
  virtual void audioDeviceDidEncounterError(const platform::Error& error) = 0;
};

class ZQDevice : public std::enable_shared_from_this<ZQDevice> {
 public:
  ZQDevice(bool voiceRecordingEnabled, std::weak_ptr<ZQAudioDeviceDelegate> audioDeviceDelegate);
  virtual ~ZQDevice();
  ZQDevice(const ZQDevice&) = delete;
  ZQDevice& operator=(const ZQDevice&) = delete;

  // The owned core device; null until a subclass makes one. Setting one deletes the previous.
  zq::Device* device() const { return device_.get(); }
  void setDevice(std::unique_ptr<zq::Device> device) { device_ = std::move(device); }

  bool isVoiceRecordingEnabled() const { return voiceRecordingEnabled_; }
  void setVoiceRecordingEnabled(bool enabled) { voiceRecordingEnabled_ = enabled; }
  const std::string& recorderHardware() const { return recorderHardware_; }
  void setRecorderHardware(std::string text) { recorderHardware_ = std::move(text); }
  const std::string& deviceData() const { return deviceData_; }
  void setDeviceData(std::string text) { deviceData_ = std::move(text); }
  std::shared_ptr<ZQAudioDeviceDelegate> audioDeviceDelegate() const {
    return audioDeviceDelegate_.lock();
  }
  void setAudioDeviceDelegate(std::weak_ptr<ZQAudioDeviceDelegate> delegate) {
    audioDeviceDelegate_ = std::move(delegate);
  }

  // The microphone input while the device captures sound, else null.
  const std::shared_ptr<ZQAudioInput>& audioInput() const { return audioInput_; }

  // Nothing in the base class.
  virtual void startCapturing() {}
  virtual void stopCapturing() {}

 protected:
  // Activates the session at the rate (the delegate hears of an error, and nothing else
  // happens then), creates the microphone input with inputDelegate (unless one exists) and
  // starts it. With inputFirst the input is created before the session is activated.
  void startMicrophone(float sampleRate,
                       const std::shared_ptr<ZQAudioInputDelegate>& inputDelegate,
                       bool inputFirst);
  // Stops and drops the input, then releases the session hold this device took (if any).
  void stopMicrophone();
  // From the audio thread: copies the samples and hands them to the core device on the main
  // queue, unless capture stopped in between.
  void queueAudioSamples(const float* samples, uint32_t frames);

 private:
  std::unique_ptr<zq::Device> device_;
  bool voiceRecordingEnabled_;
  std::string recorderHardware_;
  std::string deviceData_;
  std::weak_ptr<ZQAudioDeviceDelegate> audioDeviceDelegate_;
  std::shared_ptr<ZQAudioInput> audioInput_;
  int sessionHolds_ = 0;
};

}  // namespace ritmova
