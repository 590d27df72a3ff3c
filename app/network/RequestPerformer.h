// RequestPerformer: what sends a request description and answers it with one response dictionary
// on the main queue. WebService is the one that the app uses; the queued requests of
// TokenRefreshQueueManager hold their sender as a RequestPerformer.
#pragma once

#include <functional>
#include <memory>

#include "network/RequestTypeProtocol.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// Receives the response dictionary of a request.
using ResponseCompletion = std::function<void(const platform::Dictionary&)>;

class RequestPerformer {
 public:
  virtual ~RequestPerformer() = default;
  virtual void perform(std::shared_ptr<const RequestTypeProtocol> request,
                       ResponseCompletion completion) = 0;
};

}  // namespace vantaline
