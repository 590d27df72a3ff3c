// ZKMSessionInfo: the device manager's record of one session: the closures that pass the session's
// data, connection states and single completion to the application (the manager's wrappers, not
// the application's own), the pending connection time-out, the options and the device session once
// it is made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devices/sdk/ZKMTypes.h"
#include "platform/foundation/Value.h"

namespace vantaline::sdk {

class ZKMDevice;

class ZKMSessionInfo {
 public:
  using DataObserverBlock = std::function<void(ZKMDataType, const platform::Value&)>;
  using ConnectionObserverBlock = std::function<void(ZKMConnectionState)>;
  using CompletionBlock = std::function<void(ZKMCompletionReason)>;
  using ConnectionTimeoutHandler = std::function<void(uint64_t token)>;

  static std::shared_ptr<ZKMSessionInfo> sessionInfoWithDataObserver(
      DataObserverBlock dataObserver,
      ConnectionObserverBlock connectionObserver,
      CompletionBlock completion,
      platform::Dictionary options);

  DataObserverBlock dataObserverBlock;
  ConnectionObserverBlock connectionObserverBlock;
  CompletionBlock completionBlock;
  ConnectionTimeoutHandler connectionTimeoutHandler;
  platform::Dictionary options;
  std::shared_ptr<ZKMDevice> device;
};

}  // namespace vantaline::sdk
