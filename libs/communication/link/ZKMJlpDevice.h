// ZKMJlpDevice: the operations of the proprietary command link that the device sessions use,
// reached through the device access object's getJlpApi. Requests answer an ErrorInfo for the
// request itself; results arrive later through the receivers below.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {

class ErrorInfo;
class ZKMJLCommand;
class ZKMSysCommand;

// Receivers of the link's results. They travel in event argument lists, hence the shared
// (virtual) object base: one session may implement several of them.
class ZKMOnReceiveJlCommandCallback : public virtual platform::Object {
 public:
  virtual void onReceiveResponseCommand(const std::shared_ptr<ZKMJLCommand>& /*command*/,
                                        const std::shared_ptr<ErrorInfo>& /*errorStatus*/) {}
};

class ZKMOnReceiveSysCommandCallback : public virtual platform::Object {
 public:
  virtual void onReceiveResponseSysCommand(const std::shared_ptr<ZKMSysCommand>& /*command*/,
                                           const std::shared_ptr<ErrorInfo>& /*errorInfo*/) {}
};

class ZKMOnStreamingCallback : public virtual platform::Object {
 public:
  virtual void onStreaming(const platform::Data& /*data*/,
                           const std::shared_ptr<ErrorInfo>& /*errorInfo*/) {}
};

class ZKMOnGetDeviceDetailsCallback : public virtual platform::Object {
 public:
  virtual void onGetDeviceDetails(const platform::Dictionary& /*details*/,
                                  const std::shared_ptr<ErrorInfo>& /*errorInfo*/) {}
};

class ZKMJlpDevice {
 public:
  virtual ~ZKMJlpDevice() = default;

  // The longest JL request frame that fits the link.
  virtual int64_t getMaxCommandSize() = 0;
  virtual std::shared_ptr<ErrorInfo> sendJlCommand(
      const std::shared_ptr<ZKMJLCommand>& command) = 0;
  // Held weakly.
  virtual void setOnReceiveJlCommandCallback(
      const std::shared_ptr<ZKMOnReceiveJlCommandCallback>& callback) = 0;
  // The sending state of the command in flight (ZKMJlCommandState), 0 when there is none.
  virtual int64_t getJlCommandState() = 0;
  virtual std::shared_ptr<ErrorInfo> sendSysCommand(
      const std::shared_ptr<ZKMSysCommand>& command) = 0;
  // Held weakly.
  virtual void setOnReceiveSysCommandCallback(
      const std::shared_ptr<ZKMOnReceiveSysCommandCallback>& callback) = 0;
  // Held weakly.
  virtual std::shared_ptr<ErrorInfo> setOnStreamingCallback(
      const std::shared_ptr<ZKMOnStreamingCallback>& callback) = 0;
  virtual std::shared_ptr<ErrorInfo> clearReqCommandList() = 0;
  virtual std::shared_ptr<ErrorInfo> getDeviceDetails(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback) = 0;
  // keys: ZKMDeviceDetailsKey texts; the result map uses the same keys.
  virtual std::shared_ptr<ErrorInfo> getDeviceDetailsWithKey(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback,
      const std::optional<std::vector<std::string>>& deviceDetailsKeys) = 0;
};

}  // namespace velmo
