#include "rewards/HistoryRewardsRedemption.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/AppLanguage.h"
#include "data/UserProfile.h"
#include "network/ContentRequestTypes.h"
#include "rewards/RewardsFormatting.h"
#include "rewards/RewardsRequests.h"
#include "rewards/RewardsValues.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

using platform::Date;
using platform::Dictionary;

// The signed-in user's offset from GMT in seconds; 0 without a profile or a number.
int userOffset() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return 0;
  const std::string text = profile->userTimeZone();
  int offset = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
  return error == std::errc() && end == text.data() + text.size() ? offset : 0;
}

}  // namespace

std::string shortestDecimalText(double value, bool withFraction) {
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc())
    return {};
  std::string text(buffer, end);
  if (withFraction && text.find('.') == std::string::npos)
    text += ".0";
  return text;
}

HistoryRewardsRedemptionViewModel::HistoryRewardsRedemptionViewModel() {
  const Date now = Date::now();
  startDate = now;
  endDate = now;
  previousSearchedStartDate = now;
  previousSearchedEndDate = now;
}

bool HistoryRewardsRedemptionViewModel::hasDateRangeChanged() {
  if (rewardsvalues::roundedMilliseconds(previousSearchedStartDate) ==
          rewardsvalues::roundedMilliseconds(startDate) &&
      rewardsvalues::roundedMilliseconds(previousSearchedEndDate) ==
          rewardsvalues::roundedMilliseconds(endDate))
    return false;
  previousSearchedEndDate = endDate;
  previousSearchedStartDate = startDate;
  return true;
}

void HistoryRewardsRedemptionViewModel::fetchRedemptionHistory(Date start,
                                                               Date end,
                                                               Completion completion) {
  const double from = static_cast<double>(rewardsvalues::roundedMilliseconds(startOfDay(start)));
  const double to = static_cast<double>(rewardsvalues::roundedMilliseconds(endOfDay(end)));
  sendRewardsRequest(
      RewardHistoryRequestType::redemptionHistory(from, to),
      [weak = weak_from_this(), completion = std::move(completion)](const Dictionary& answer) {
        if (auto self = weak.lock())
          self->parseRedemptionHistory(answer, completion);
      },
      performer);
}

RedemptionInfo HistoryRewardsRedemptionViewModel::redemption(const Dictionary& element,
                                                             int secondsFromGMT) {
  RedemptionInfo info;
  if (auto cash = rewardsvalues::anyNumber(element["cashValue"]))
    info.cashValue = moneyText(*cash);
  else
    info.cashValue = "--";
  if (const std::string* unit = element["unit"].asString())
    info.currencyUnits = rewardsCurrencySymbol(*unit);
  if (auto points = rewardsvalues::anyNumber(element["totalRewardsRedeemed"]))
    info.redeemedPoints = shortestDecimalText(*points, false);
  else
    info.redeemedPoints = "--";
  const int64_t milliseconds = rewardsvalues::wholeNumber(element["date"]).value_or(0);
  const std::string language = appLocalizedLanguage();
  const std::string day =
      formatDate(Date(static_cast<double>(milliseconds / 1000)), secondsFromGMT, language, false);
  info.date = reformatDateString(day, language, false, false, false, false);
  return info;
}

void HistoryRewardsRedemptionViewModel::parseRedemptionHistory(const Dictionary& answer,
                                                               const Completion& completion) {
  dataSource.clear();
  const platform::Value success = answer["success"];
  if (!success.isBool() || !success.boolValue()) {
    if (completion)
      completion({}, answer);
    return;
  }
  const Dictionary* data = answer["data"].asDictionary();
  const platform::Array* list = data ? (*data)["redemptionList"].asArray() : nullptr;
  if (list && !list->empty()) {
    const int offset = userOffset();
    for (const platform::Value& element : *list)
      if (const Dictionary* entry = element.asDictionary())
        dataSource.push_back(redemption(*entry, offset));
  }
  if (completion)
    completion(dataSource, std::nullopt);
}

}  // namespace vantaline
