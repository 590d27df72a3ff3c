#include "recording/core/AudioRecordingDevice.h"

#include <string>

#include "platform/app/Device.h"

namespace ritmova::zq {

DemodulatorLevels demodulatorLevelsForDevice(AudioRecordingDevice device) {
  switch (static_cast<int32_t>(device)) {
    case 1:
      return {-70.0, -75.0, -50.0};
    case 2:
      return {-60.0, -65.0, -40.0};
    case 3:
      return {-90.0, -95.0, -50.0};
    case 4:
      return {-60.0, -63.0, -40.0};
    default:
      return {-53.0, -58.0, -33.0};
  }
}

std::pair<float, float> mainsNoiseThresholdsForDevice(AudioRecordingDevice device) {
  if (device == AudioRecordingDevice::Quiet)
    return {1800.0f, 1200.0f};
  return {2200.0f, 1800.0f};
}

AudioRecordingDevice currentRecordingDevice() {
  const std::string machine = platform::Device::machineIdentifier();
  if (machine == "iPhone9,2" || machine == "iPhone9,4")
    return AudioRecordingDevice::PhoneGroup1;
  if (machine == "iPhone7,1")
    return AudioRecordingDevice::PhoneGroup2;
  if (machine.rfind("Watch", 0) == 0)
    return AudioRecordingDevice::Watch;
  return AudioRecordingDevice::Default;
}

}  // namespace ritmova::zq
