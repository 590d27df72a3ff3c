// The parts of the older app's data framework that the migration talks to. The framework itself is
// closed and not part of this system; these are the shapes of its callback and its device object,
// so that the migration's callback objects can be built and tested against them.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// One paired device of the older app.
class DeviceData : public platform::Object {
 public:
  explicit DeviceData(std::string deviceType) : deviceType(std::move(deviceType)) {}
  std::string deviceType;
  std::string description() const override { return "<DeviceData " + deviceType + ">"; }
};

// The framework's completed-callback of its data requests; every answer is optional.
class MBRTOnGetVitalDataCompletedDelegate {
 public:
  virtual ~MBRTOnGetVitalDataCompletedDelegate() = default;
  // The device request's answer: an array of DeviceData objects or nothing, and an error or
  // nothing (an error whose code is 0 counts as none).
  virtual void onGetDeviceDataCompleted(const platform::Value& deviceList,
                                        const std::optional<platform::Error>& error) {
    (void)deviceList;
    (void)error;
  }
};

}  // namespace vantaline
