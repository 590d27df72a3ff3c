#include "recording/ZQPulsorMobileDevice.h"

namespace ritmova {

ZQPulsorMobileDevice::ZQPulsorMobileDevice(bool voiceRecordingEnabled,
                                           std::weak_ptr<ZQAudioDeviceDelegate> delegate)
    : ZQDevice(voiceRecordingEnabled, std::move(delegate)) {
  setDevice(std::make_unique<zq::PulsorMobileDevice>(zq::currentRecordingDevice(), 44100));
  setRecorderHardware("pulsor_mobile");
}

ZQPulsorMobileDevice::~ZQPulsorMobileDevice() {
  ZQPulsorMobileDevice::stopCapturing();
}

void ZQPulsorMobileDevice::startCapturing() {
  auto self = std::static_pointer_cast<ZQPulsorMobileDevice>(shared_from_this());
  startMicrophone(44100.0f, self, false);
}

void ZQPulsorMobileDevice::stopCapturing() {
  stopMicrophone();
}

void ZQPulsorMobileDevice::audioInputReceivedAudioSamples(ZQAudioInput&,
                                                          const float* samples,
                                                          uint32_t frames) {
  queueAudioSamples(samples, frames);
}

ZQTessaroOneDevice::ZQTessaroOneDevice(bool voiceRecordingEnabled,
                                       std::weak_ptr<ZQAudioDeviceDelegate> delegate)
    : ZQPulsorMobileDevice(voiceRecordingEnabled, std::move(delegate)) {
  setDevice(std::make_unique<zq::TessaroOneDevice>(zq::currentRecordingDevice(), 44100));
  setRecorderHardware("tandry");
}

}  // namespace ritmova
