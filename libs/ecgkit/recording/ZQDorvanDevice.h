// ZQDorvanDevice: the dual-lead audio recorder (two FM carriers), captured at 48000 Hz, hardware
// text "dorvan". Capture as for the single-lead recorder.
#pragma once

#include "recording/ZQDevice.h"

namespace ritmova {

class ZQDorvanDevice : public ZQDevice, public ZQAudioInputDelegate {
 public:
  ZQDorvanDevice(bool voiceRecordingEnabled,
                 std::weak_ptr<ZQAudioDeviceDelegate> audioDeviceDelegate);
  ~ZQDorvanDevice() override;

  zq::DorvanDevice* dorvan_device() const { return static_cast<zq::DorvanDevice*>(device()); }
  void startCapturing() override;
  void stopCapturing() override;
  void audioInputReceivedAudioSamples(ZQAudioInput&,
                                      const float* samples,
                                      uint32_t frames) override;
};

}  // namespace ritmova
