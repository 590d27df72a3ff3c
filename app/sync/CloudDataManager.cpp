#include "sync/CloudDataManager.h"

#include "network/TokenRefreshQueueManager.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "ui/UserDefaultsStore.h"

namespace vantaline {

void CloudDataManager::performRequest(const std::shared_ptr<WebService>& webService,
                                      std::shared_ptr<const RequestTypeProtocol> request,
                                      ResponseCompletion completion) {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    platform::DispatchQueue::main()->async(
        [webService, request = std::move(request), completion = std::move(completion)] {
          webService->respondOffline(*request, completion);
        });
    return;
  }
  if (UserDefaultsStore::isUserLoggedIn()) {
    TokenRefreshQueueManager::shared().addRequest(std::move(request), webService,
                                                  std::move(completion));
    return;
  }
  webService->perform(std::move(request), std::move(completion));
}

std::map<std::string, std::string> CloudDataManager::loadErrorCodes() {
  std::map<std::string, std::string> codes;
  auto path = platform::Bundle::main().pathForResource("ErrorCodes", "plist");
  if (!path)
    return codes;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isDictionary())
    return codes;
  for (const auto& [code, key] : *table->asDictionary()) {
    const std::string* text = key.asString();
    if (!text)
      return {};
    codes.emplace(code, *text);
  }
  return codes;
}

}  // namespace vantaline
