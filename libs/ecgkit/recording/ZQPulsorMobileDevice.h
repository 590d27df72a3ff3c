// ZQPulsorMobileDevice: the single-lead recorder heard through the microphone as an FM tone,
// captured at 44100 Hz; ZQTessaroOneDevice is its variant with a core device of its own and the
// hardware text "tandry". Capture starts in startCapturing and ends in stopCapturing (and when
// the object goes).
#pragma once

#include "recording/ZQDevice.h"

namespace ritmova {

class ZQPulsorMobileDevice : public ZQDevice, public ZQAudioInputDelegate {
 public:
  ZQPulsorMobileDevice(bool voiceRecordingEnabled,
                       std::weak_ptr<ZQAudioDeviceDelegate> audioDeviceDelegate);
  ~ZQPulsorMobileDevice() override;

  zq::PulsorMobileDevice* pulsor_mobile_device() const {
    return static_cast<zq::PulsorMobileDevice*>(device());
  }
  void startCapturing() override;
  void stopCapturing() override;
  void audioInputReceivedAudioSamples(ZQAudioInput&,
                                      const float* samples,
                                      uint32_t frames) override;
};

class ZQTessaroOneDevice : public ZQPulsorMobileDevice {
 public:
  ZQTessaroOneDevice(bool voiceRecordingEnabled,
                     std::weak_ptr<ZQAudioDeviceDelegate> audioDeviceDelegate);
};

}  // namespace ritmova
