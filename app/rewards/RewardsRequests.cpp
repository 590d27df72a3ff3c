#include "rewards/RewardsRequests.h"

#include "network/TokenRefreshQueueManager.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "ui/UserDefaultsStore.h"

namespace vantaline {

void sendRewardsRequest(std::shared_ptr<const RequestTypeProtocol> sent,
                        ResponseCompletion completion,
                        std::shared_ptr<RequestPerformer> performer) {
  if (!completion)
    completion = [](const platform::Dictionary&) {};
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    platform::DispatchQueue::main()->async([sent, completion = std::move(completion)] {
      WebService::create()->respondOffline(*sent, completion);
    });
    return;
  }
  if (!performer)
    performer = WebService::create();
  if (UserDefaultsStore::isUserLoggedIn()) {
    TokenRefreshQueueManager::shared().addRequest(sent, std::move(performer),
                                                  std::move(completion));
    return;
  }
  performer->perform(sent, std::move(completion));
}

}  // namespace vantaline
