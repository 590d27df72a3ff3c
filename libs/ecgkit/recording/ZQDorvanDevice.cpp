/*
 * Captures the microphone at 48000 for a core device built with the same rate; samples come back
 * through audioInputReceivedAudioSamples and go on to queueAudioSamples.
 */
#include "recording/ZQDorvanDevice.h"

namespace ritmova {

ZQDorvanDevice::ZQDorvanDevice(bool voiceRecordingEnabled,
                               std::weak_ptr<ZQAudioDeviceDelegate> delegate)
    : ZQDevice(voiceRecordingEnabled, std::move(delegate)) {
  setRecorderHardware("dorvan");
  setDevice(std::make_unique<zq::DorvanDevice>(zq::currentRecordingDevice(), 48000));
}

ZQDorvanDevice::~ZQDorvanDevice() {
  // During destruction the call can't reach a subclass override; it gives back a session hold
  // still taken.
  ZQDorvanDevice::stopCapturing();
}

void ZQDorvanDevice::startCapturing() {
  // shared_from_this throws unless a shared_ptr already owns the device.
  auto self = std::static_pointer_cast<ZQDorvanDevice>(shared_from_this());
  startMicrophone(48000.0f, self, false);
}

void ZQDorvanDevice::stopCapturing() {
  stopMicrophone();
}

void ZQDorvanDevice::audioInputReceivedAudioSamples(ZQAudioInput&,
                                                    const float* samples,
                                                    uint32_t frames) {
  queueAudioSamples(samples, frames);
}

}  // namespace ritmova
