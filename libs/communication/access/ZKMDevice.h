// ZKMDevice: what every device access object offers the device sessions: connecting with a
// protocol (1 or 3 the proprietary link, anything else the standard profile), cancelling, the
// per-device parameters, the two drivers, and its coarse connection state (0 unknown,
// 1 disconnected, 2 connecting, 3 connected, 4 disconnecting) reported to one receiver.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {

class ErrorInfo;
class ZKMJlpDevice;
class ZKMStpDevice;
class ZKMOnDeviceStateChangeCallback;

class ZKMDevice : public platform::Object {
 public:
  ~ZKMDevice() override = default;

  // 0x100000000 when taken; 0x10000000c when the current state does not take parameters.
  virtual std::shared_ptr<ErrorInfo> setDeviceParameter(
      const std::optional<platform::Dictionary>& parameter) = 0;
  // The session's values for the keys plus this object's own; nullopt adds none.
  virtual platform::Dictionary getDeviceParameter(
      const std::optional<std::vector<std::string>>& keys) = 0;
  // connectionMode 1 is a registration, any other value an authentication; timeout in seconds.
  // 0x100000000 when taken; 0x10000000c while not DISCONNECTED.
  virtual std::shared_ptr<ErrorInfo> connect(int64_t connectionMode,
                                             int64_t protocol,
                                             int64_t timeout) = 0;
  virtual std::shared_ptr<ErrorInfo> connect(int64_t connectionMode,
                                             const std::optional<platform::Data>& userHashId,
                                             int64_t protocol,
                                             int64_t timeout) = 0;
  // nullptr cancels with success as the reason. 0x10000000c while DISCONNECTED or DISCONNECTING.
  virtual std::shared_ptr<ErrorInfo> connectCancel(const std::shared_ptr<ErrorInfo>& reason) = 0;
  virtual std::shared_ptr<ZKMJlpDevice> getJlpApi() = 0;
  virtual std::shared_ptr<ZKMStpDevice> getStpApi() = 0;
  // Held weakly.
  virtual void setOnDeviceStateChangeCallback(
      const std::shared_ptr<ZKMOnDeviceStateChangeCallback>& callback) = 0;
  virtual int64_t getDeviceState() const = 0;
  virtual std::string getDeviceAddress() const = 0;
  // The queue the receivers' reports arrive on; nullptr (and the default) keeps the object's own
  // handler queue. A receiver that works on a serial queue of its own gives that queue, so that
  // each report reaches it without a further hand-over; the reports keep their order.
  virtual void setReportQueue(std::shared_ptr<platform::DispatchQueue> queue) { (void)queue; }
};

}  // namespace velmo
