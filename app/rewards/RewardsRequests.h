// sendRewardsRequest: the road of a rewards request to the web service, as every signed-in request
// goes: without a network the no-connection answer comes back at once (on the main queue); a
// signed-in user's request waits in the token queue for a live token; the answer reaches the
// completion on the main queue.
#pragma once

#include <memory>
#include <utility>

#include "network/ContentRequestTypes.h"
#include "network/RequestPerformer.h"

namespace vantaline {

// The performer sends the request (WebService::create() when none is given).
void sendRewardsRequest(std::shared_ptr<const RequestTypeProtocol> request,
                        ResponseCompletion completion,
                        std::shared_ptr<RequestPerformer> performer = nullptr);

inline void sendRewardsRequest(RewardsRequestType request,
                               ResponseCompletion completion,
                               std::shared_ptr<RequestPerformer> performer = nullptr) {
  sendRewardsRequest(std::make_shared<const RewardsRequestType>(std::move(request)),
                     std::move(completion), std::move(performer));
}

// The earnings and redemption history requests, the same road.
inline void sendRewardsRequest(RewardHistoryRequestType request,
                               ResponseCompletion completion,
                               std::shared_ptr<RequestPerformer> performer = nullptr) {
  sendRewardsRequest(std::make_shared<const RewardHistoryRequestType>(std::move(request)),
                     std::move(completion), std::move(performer));
}

}  // namespace vantaline
