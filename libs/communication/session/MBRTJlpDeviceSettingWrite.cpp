// MBRTJlpDevice: writing device settings, the clock and the pairing user back to the device.
#include "session/MBRTJlpDevice.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

void MBRTJlpDevice::actSetArgSetDeviceSetting(const platform::Value& arg) {
  {
    std::lock_guard lock(mutex_);
    mSetDeviceSettingCallback = unboxCallback<MBRTOnSetDeviceSettingCallback>(arg[size_t{3}]);
  }
  raiseNotSupported("setArgSetDeviceSetting");
}

void MBRTJlpDevice::actUpdateDeviceSetting() {}

void MBRTJlpDevice::actWriteWriteIndex(const std::shared_ptr<Status>&) {}

void MBRTJlpDevice::actGetDeviceDetails() {}

void MBRTJlpDevice::actParseWriteIndex() {}

void MBRTJlpDevice::actOnSetDeviceSetting() {
  // The setting write is answered when it is refused; nothing was written to report here.
}

}  // namespace velmo
