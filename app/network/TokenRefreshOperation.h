// TokenRefreshOperation: one renewal of the access token, run by TokenRefreshQueueManager while
// its queue of signed-in requests is held. It asks its performer, a WebService, to exchange the
// stored refresh token (WebService::refreshAuthentication: four attempts at most) and finishes
// with the outcome: isSuccessful, and for a failure whether the service refused the refresh
// token or the attempts failed in transport. A performer that is not a WebService fails it at
// once, as refused. Started directly (it is in no queue), on the main queue.
#pragma once

#include <memory>
#include <mutex>

#include "network/RequestPerformer.h"
#include "network/WebService.h"
#include "platform/dispatch/AsyncOperation.h"

namespace vantaline {

class TokenRefreshOperation : public platform::AsyncOperation {
 public:
  static std::shared_ptr<TokenRefreshOperation> create(std::shared_ptr<RequestPerformer> performer);

  const std::shared_ptr<RequestPerformer>& performer() const { return performer_; }
  bool isSuccessful() const;
  // The outcome once finished; before (or when it never ran) a failure in transport with the
  // cancelled answer.
  TokenRefreshResult result() const;

  void main() override;

 private:
  struct Token {};

 public:
  TokenRefreshOperation(Token, std::shared_ptr<RequestPerformer> performer);

 private:
  std::shared_ptr<RequestPerformer> performer_;
  mutable std::mutex mutex_;
  TokenRefreshResult result_;
};

}  // namespace vantaline
