#include "rewards/RewardsBalance.h"

#include <cstdint>
#include <limits>

#include "network/ContentRequestTypes.h"
#include "rewards/RewardsRequests.h"
#include "rewards/RewardsValues.h"

namespace vantaline {

namespace rewardsbalance {

using rewardsvalues::wholeNumber;

std::optional<RewardsBalanceInfo> read(const platform::Dictionary& response) {
  const platform::Value success = response["success"];
  if (!success.isBool() || !success.boolValue())
    return std::nullopt;
  const platform::Dictionary* data = response["data"].asDictionary();
  if (!data)
    return std::nullopt;
  const platform::Dictionary* calculation = (*data)["rewardsCalculation"].asDictionary();
  if (!calculation)
    return std::nullopt;
  auto balance = wholeNumber((*data)["balance"]);
  auto cash = wholeNumber((*calculation)["cashValue"]);
  auto points = wholeNumber((*calculation)["points"]);
  if (!balance || !cash || !points || *points == 0)
    return std::nullopt;
  // The one quotient beyond 64 bits.
  if (*points == -1 && *balance == std::numeric_limits<int64_t>::min())
    return std::nullopt;
  const int64_t quotient = *balance / *points;
  const int64_t remainder = *balance % *points;
  int64_t worth = 0;
  int64_t pending = 0;
  if (__builtin_mul_overflow(quotient, *cash, &worth) ||
      __builtin_sub_overflow(*points, remainder, &pending))
    return std::nullopt;
  RewardsBalanceInfo info;
  info.rewardsBalance = *balance;
  info.cashValue = *cash;
  info.minimumPoints = *points;
  info.currency = (*calculation)["currency"].isString() ? *(*calculation)["currency"].asString()
                                                        : std::string();
  info.pendingPointsForMilestone = pending;
  info.pointsWorthValue = worth;
  const float share = static_cast<float>(remainder) / static_cast<float>(*points) * 100.0f;
  info.percentOfMilestoneReached = static_cast<int64_t>(share);
  return info;
}

}  // namespace rewardsbalance

void RewardsBalanceViewModel::parseBalance(const platform::Dictionary& response,
                                           const Completion& completion) {
  auto info = rewardsbalance::read(response);
  if (!info) {
    if (completion)
      completion(std::nullopt, response);
    return;
  }
  dataSource = *info;
  if (completion)
    completion(dataSource, std::nullopt);
}

void RewardsBalanceViewModel::loadBalance(Completion completion) {
  sendRewardsRequest(
      RewardsRequestType(RewardsRequestType::Case::getRewardsDetails),
      [weak = weak_from_this(),
       completion = std::move(completion)](const platform::Dictionary& answer) {
        if (auto self = weak.lock())
          self->parseBalance(answer, completion);
      },
      performer);
}

}  // namespace vantaline
