/*
 * Builds a session record by moving the three closures and the options into a new shared object.
 */
#include "devices/sdk/ZKMSessionInfo.h"

#include "devices/sdk/ZKMDevice.h"

namespace vantaline::sdk {

std::shared_ptr<ZKMSessionInfo> ZKMSessionInfo::sessionInfoWithDataObserver(
    DataObserverBlock dataObserver,
    ConnectionObserverBlock connectionObserver,
    CompletionBlock completion,
    platform::Dictionary options) {
  // connectionTimeoutHandler and device are not set here, so they stay empty until someone assigns
  // them.
  auto info = std::make_shared<ZKMSessionInfo>();
  info->dataObserverBlock = std::move(dataObserver);
  info->connectionObserverBlock = std::move(connectionObserver);
  info->completionBlock = std::move(completion);
  info->options = std::move(options);
  return info;
}

}  // namespace vantaline::sdk
