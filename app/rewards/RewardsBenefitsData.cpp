#include "rewards/RewardsBenefitsData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "network/ContentRequestTypes.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "rewards/RewardsFormatting.h"
#include "rewards/RewardsRequests.h"
#include "rewards/RewardsValues.h"

namespace vantaline {

namespace rewardsbenefits {

std::string text(const platform::Dictionary& dictionary, const char* key) {
  const platform::Value* value = dictionary.find(key);
  return value && value->isString() ? value->stringValue() : std::string();
}

int64_t whole(const platform::Dictionary& dictionary, const char* key) {
  const platform::Value* value = dictionary.find(key);
  return value ? rewardsvalues::wholeNumber(*value).value_or(0) : 0;
}

std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace rewardsbenefits

using rewardsbenefits::text;
using rewardsbenefits::whole;

RewardsBenefitUnderstanding::RewardsBenefitUnderstanding(const platform::Dictionary& dictionary)
    : rewardsBenefitsUnderstandingCountry(text(dictionary, "country")),
      rewardsBenefitsUnderstandingCurrency(text(dictionary, "currency")),
      rewardsBenefitsUnderstandingCashValue(whole(dictionary, "cashValue")),
      rewardsBenefitsUnderstandingPoints(whole(dictionary, "points")) {}

RewardsBenefitsIntroductoryPoints::RewardsBenefitsIntroductoryPoints(
    const platform::Dictionary& dictionary)
    : rewardBenefitsIntroductoryPointsKey(whole(dictionary, "key")),
      rewardBenefitsIntroductoryPointsMessage(text(dictionary, "msg")),
      rewardBenefitsIntroductoryPoints(whole(dictionary, "points")) {}

RewardsHowToEarnMeasuring::RewardsHowToEarnMeasuring(const platform::Dictionary& dictionary)
    : rewardsHowToEarnMeasuringKey(whole(dictionary, "key")),
      rewardsHowToEarnMeasuringTitle(text(dictionary, "title")),
      rewardsHowToEarnMeasuringPoints(whole(dictionary, "points")) {}

RewardsBenefitsHowToEarn::RewardsBenefitsHowToEarn(const platform::Dictionary& dictionary,
                                                   std::string category)
    : rewardsBenefitsHowToEarnCategory(std::move(category)),
      rewardsBenefitsHowToEarnTitle(text(dictionary, "title")),
      rewardsBenefitsHowToEarnHeader(text(dictionary, "header")),
      rewardsBenefitsHowToEarnFooter(text(dictionary, "footer")) {
  const platform::Array* list = dictionary["moreInfo"].asArray();
  if (!list ||
      !std::all_of(list->begin(), list->end(), [](const auto& v) { return v.isDictionary(); }))
    return;
  for (const platform::Value& entry : *list)
    rewardsHowToEarnMeasuringList.push_back(
        std::make_shared<RewardsHowToEarnMeasuring>(*entry.asDictionary()));
}

std::vector<std::map<std::string, std::string>> RewardsBenefitsHowToEarn::rewardsIntroItems() {
  auto path = platform::Bundle::main().pathForResource("RewardsIntroItems", "plist");
  if (!path)
    return {};
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->isArray())
    return {};
  std::vector<std::map<std::string, std::string>> rows;
  for (const platform::Value& entry : *parsed->asArray()) {
    const platform::Dictionary* row = entry.asDictionary();
    if (!row)
      return {};
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : *row) {
      if (!value.isString())
        return {};
      texts[key] = value.stringValue();
    }
    rows.push_back(std::move(texts));
  }
  return rows;
}

std::string RewardsBenefitsHowToEarn::imageName() const {
  const std::string key = rewardsbenefits::lowerCased(rewardsBenefitsHowToEarnCategory);
  for (const auto& row : rewardsIntroItems()) {
    auto category = row.find("category");
    if (category == row.end() || category->second != key)
      continue;
    auto image = row.find("image");
    return image == row.end() ? "Rewards_Star" : image->second;
  }
  return "Rewards_Star";
}

void RewardsBenefitsPageViewModel::fetchRewardsBenefitsIntroduction(
    std::function<void(std::optional<platform::Dictionary>)> completion) {
  auto done = std::make_shared<std::function<void(std::optional<platform::Dictionary>)>>(
      std::move(completion));
  sendRewardsRequest(
      std::make_shared<const RewardsBenefitsIntroductionType>(),
      [weak = weak_from_this(), done](const platform::Dictionary& answer) {
        auto self = weak.lock();
        if (!self)
          return;
        const platform::Value* success = answer.find("success");
        const platform::Dictionary* data = answer["data"].asDictionary();
        if (success && success->isBool() && success->boolValue() && data) {
          self->parseRewardsBenefitsIntroduction(*data);
          if (*done)
            (*done)(std::nullopt);
          return;
        }
        if (*done)
          (*done)(answer);
      },
      performer);
}

void RewardsBenefitsPageViewModel::parseRewardsBenefitsIntroduction(
    const platform::Dictionary& data) {
  if (const std::string* info = data["rewardsInfo"].asString())
    rewardsBenefitUnderstandingInfoMessage = *info;
  if (const platform::Dictionary* rewards = data["rewards"].asDictionary()) {
    RewardsBenefitUnderstanding step(*rewards);
    rewardsBenefitUnderstandingPoint = std::to_string(step.rewardsBenefitsUnderstandingPoints);
    rewardsBenefitUnderstandingCashValue =
        std::to_string(step.rewardsBenefitsUnderstandingCashValue);
    rewardsBenefitUnderstandingCashSymbol =
        rewardsCurrencySymbol(step.rewardsBenefitsUnderstandingCurrency);
  }
  rewardsBenefitsIntroductoryPointsList.clear();
  if (const platform::Array* started = data["getStarted"].asArray())
    if (std::all_of(started->begin(), started->end(),
                    [](const platform::Value& v) { return v.isDictionary(); }))
      for (const platform::Value& entry : *started)
        rewardsBenefitsIntroductoryPointsList.push_back(
            std::make_shared<RewardsBenefitsIntroductoryPoints>(*entry.asDictionary()));
  rewardsBenefitsHowToEarnList.clear();
  const platform::Array* categories = data["categories"].asArray();
  const platform::Dictionary* earnMore = data["earnMore"].asDictionary();
  if (!categories || !earnMore ||
      !std::all_of(categories->begin(), categories->end(),
                   [](const platform::Value& v) { return v.isString(); }))
    return;
  for (const platform::Value& key : *categories)
    if (const platform::Dictionary* category = (*earnMore)[key.stringValue()].asDictionary())
      rewardsBenefitsHowToEarnList.push_back(
          std::make_shared<RewardsBenefitsHowToEarn>(*category, key.stringValue()));
}

std::string RewardsBenefitsPageViewModel::totalIntroductoryPoints() const {
  int64_t total = 0;
  for (const auto& item : rewardsBenefitsIntroductoryPointsList) {
    const int64_t points = item->rewardBenefitsIntroductoryPoints;
    if (__builtin_add_overflow(total, points, &total))
      total =
          points > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return std::to_string(total);
}

std::string rewardsBenefitsPointsText(const std::string& decimal) {
  int64_t number = 0;
  std::from_chars(decimal.data(), decimal.data() + decimal.size(), number);
  return rewardsPointsText(number);
}

}  // namespace vantaline
