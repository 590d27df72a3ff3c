// TokenRefreshQueueManager: the one queue of every signed-in web request, and the renewal of the
// access token that holds it. Requests wait in its operation queue as RequestOperations and are
// sent at most three at a time, higher priority first.
//
// No signed-in request leaves with a stale token: marking a refresh and holding the queue are one
// step under the manager's lock (startTokenRefresh), taken together with the test whether a
// refresh already runs, so a request added after it waits for the new token. The refresh itself
// (TokenRefreshOperation) starts on the main queue (beginRefresh) and, once finished, settles the
// queue there (finishRefresh):
//  - success: the queue resumes with the new token, repeated requests first;
//  - the service refused the refresh token: every waiting request is answered once with the
//    cancelled answer of RequestOperation, the queue resumes empty and a signed-in user is signed
//    out ("forceLogoutUser");
//  - the attempts failed in transport or with a status of 500 and above: every waiting request is
//    answered with that failure, the user and the tokens stay, and the next request that finds
//    the token expiring, or is answered "INVALID_TOKEN", starts a new refresh.
// A sign-out ends the session (endSession): a refresh still out is forgotten and what waited for
// it is answered as cancelled, so the next user's requests neither wait for it nor go out with it.
// One process-wide instance, made on first use and never freed; between tests a fresh queue takes
// the place of the old one, whose waiting callers are each answered once, and a refresh in flight
// is forgotten.
#pragma once

#include <memory>
#include <mutex>

#include "network/RequestPerformer.h"

namespace platform {
class OperationQueue;
}

namespace vantaline {

class TokenRefreshOperation;

class TokenRefreshQueueManager {
 public:
  static constexpr int maximumConcurrentRequests = 3;

  static TokenRefreshQueueManager& shared();

  const std::shared_ptr<platform::OperationQueue>& operationQueue() const { return queue_; }
  // The refresh in progress: set from the moment it is marked until it has been settled.
  std::shared_ptr<TokenRefreshOperation> tokenRefreshOperation() const;

  // The signed-in road of a request: when the stored access token is about to expire
  // (TokenManager) and no refresh runs, a refresh starts and the request enters the held queue at
  // very high priority; otherwise it enters at normal priority.
  void addRequest(std::shared_ptr<const RequestTypeProtocol> request,
                  std::shared_ptr<RequestPerformer> performer,
                  ResponseCompletion completion);

  // Marks a refresh by this performer and holds the queue (nothing when one runs already), then
  // schedules beginRefresh() on the main queue.
  void startTokenRefresh(std::shared_ptr<RequestPerformer> performer);

  // A request answered "INVALID_TOKEN": a refresh is started (or joined) and the request enters
  // the queue once more at very high priority, to be sent after the refresh with the caller's
  // completion; that second sending hands any answer to the caller.
  void retryAfterRefresh(std::shared_ptr<const RequestTypeProtocol> request,
                         std::shared_ptr<RequestPerformer> performer,
                         ResponseCompletion completion);

  // The signed-in session ended (a sign-out): a refresh still on its way is forgotten, so that its
  // end changes nothing, every request still waiting behind it is answered once with the
  // cancelled answer of RequestOperation, and the queue runs again for the next session. Nothing
  // when no refresh is marked.
  void endSession();

  // On the main queue: holds the queue (again), and starts the marked refresh with
  // refreshOperationFinished as its completion block. Nothing when no refresh is marked.
  void beginRefresh();
  // The refresh's completion block, on any thread: schedules finishRefresh on the main queue.
  void refreshOperationFinished(const std::shared_ptr<TokenRefreshOperation>& operation);
  // On the main queue: settles the queue after the refresh, as above. A refresh that is no
  // longer the marked one (forgotten between tests) changes nothing.
  void finishRefresh(const std::shared_ptr<TokenRefreshOperation>& operation);

 private:
  TokenRefreshQueueManager();
  static std::shared_ptr<platform::OperationQueue> makeQueue();
  void reset();
  // Under mutex_: marks a refresh and holds the queue; false when one is marked already.
  bool markRefreshLocked(std::shared_ptr<RequestPerformer> performer);
  void enqueue(std::shared_ptr<const RequestTypeProtocol> request,
               std::shared_ptr<RequestPerformer> performer,
               ResponseCompletion completion,
               bool afterRefresh);

  std::shared_ptr<platform::OperationQueue> queue_;
  mutable std::mutex mutex_;
  std::shared_ptr<TokenRefreshOperation> tokenRefreshOperation_;
};

}  // namespace vantaline
