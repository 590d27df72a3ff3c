/*
 * Runs one token refresh as an asynchronous operation: main() starts it, and the callback stores
 * the outcome under the mutex before finishing. Each path through main() that ends early also
 * calls finish().
 */
#include "network/TokenRefreshOperation.h"

namespace vantaline {

TokenRefreshOperation::TokenRefreshOperation(Token, std::shared_ptr<RequestPerformer> performer)
    : performer_(std::move(performer)) {}

std::shared_ptr<TokenRefreshOperation> TokenRefreshOperation::create(
    std::shared_ptr<RequestPerformer> performer) {
  return std::make_shared<TokenRefreshOperation>(Token{}, std::move(performer));
}

bool TokenRefreshOperation::isSuccessful() const {
  std::lock_guard lock(mutex_);
  return result_.succeeded;
}

TokenRefreshResult TokenRefreshOperation::result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

void TokenRefreshOperation::main() {
  // Cancelled before it started: result_ keeps its initial value.
  if (isCancelled()) {
    finish();
    return;
  }
  auto webService = std::dynamic_pointer_cast<WebService>(performer_);
  if (!webService) {
    {
      std::lock_guard lock(mutex_);
      result_ = TokenRefreshResult::refusedResult();
    }
    finish();
    return;
  }
  // The callback holds no ownership, so a pending refresh doesn't keep the operation alive; if it
  // is gone, the outcome is dropped.
  std::weak_ptr<TokenRefreshOperation> weak =
      std::static_pointer_cast<TokenRefreshOperation>(shared_from_this());
  webService->refreshAuthentication([weak](const TokenRefreshResult& result) {
    auto operation = weak.lock();
    if (!operation)
      return;
    {
      // The result is stored before finish(), so whoever reacts to the end reads the real outcome.
      // The lock's scope closes first because std::mutex isn't recursive and result() takes it
      // again.
      std::lock_guard lock(operation->mutex_);
      operation->result_ = result;
    }
    operation->finish();
  });
}

}  // namespace vantaline
