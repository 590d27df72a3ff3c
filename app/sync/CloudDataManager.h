// CloudDataManager: the app's cloud operations. Every request of a request family goes the same
// road (performRequest; each family's dispatch operation calls it with its own request type):
//  - the network cannot be reached (or no reachability monitor can be made): nothing is sent;
//    the web service's offline answer comes later on the main queue, also for a caller on the
//    main thread;
//  - the user default "isUserLoggedIn" is true: the request waits its turn in the signed-in queue
//    of TokenRefreshQueueManager (three at a time);
//  - otherwise it is sent at once.
// Whatever the road, the completion gets one response dictionary, on the main queue.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "network/RequestPerformer.h"

namespace vantaline {

class WebService;

class CloudDataManager {
 public:
  static void performRequest(const std::shared_ptr<WebService>& webService,
                             std::shared_ptr<const RequestTypeProtocol> request,
                             ResponseCompletion completion);

  // The bundle's "ErrorCodes.plist": server error code (upper case) to localisation key, read on
  // every call; empty when the file is missing, unreadable or not such a table.
  static std::map<std::string, std::string> loadErrorCodes();
};

}  // namespace vantaline
