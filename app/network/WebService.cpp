#include "network/WebService.h"

#include "account/Authentication.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

void WebService::forceLogoutIfLoggedIn() {
  if (!Authentication::isUserLoggedIn())
    return;
  platform::DispatchQueue::main()->async(
      [] { platform::NotificationCenter::defaultCenter().post(forceLogoutUserNotification); });
}

}  // namespace vantaline
